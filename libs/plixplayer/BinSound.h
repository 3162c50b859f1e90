// The reader of sound tags: sound definitions by name, sound starts (only while playing is
// on: the parser turns it off while it skips frames) and the stream sound format.
#pragma once
#include <memory>

#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/BinBaseParserObj.h"
#include "libs/plixplayer/SoundInfo.h"

class CXR_ZBinSound : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;
    // A SOUNDINFO record; the cursor fails when it runs past the payload.
    static std::unique_ptr<CXR_ZSoundInfo> ReadSoundInfo(ZUN::ByteReader& r);
    void SetPlayEnabled(bool on) { m_bPlay = on; }
    bool IsPlayEnabled() const { return m_bPlay; }

private:
    bool m_bPlay = true;
};
