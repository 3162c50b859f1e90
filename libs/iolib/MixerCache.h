// The read cache of one open archive; every entry of the archive is read through it.
#pragma once
#include "libs/iolib/AbsMixerCache.h"

class CMixerRTLib;

class CMixerCache : public CAbsMixerCache {
public:
    CMixerCache(int64_t bufferSize, int64_t blockSize, int64_t keepSize, CMixerRTLib* owner)
        : CAbsMixerCache(bufferSize, blockSize, keepSize), m_pOwner(owner)
    {
    }
    // Also keeps the archive's size: it never changes while the archive is open.
    void Attach(IFileWrapper* source) override;
    CMixerRTLib* GetOwner() const { return m_pOwner; }

protected:
    int64_t SourceSize() override { return m_sourceSize; }

private:
    int64_t m_sourceSize = 0;
    CMixerRTLib* m_pOwner;
};
