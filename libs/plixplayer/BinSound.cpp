// Sound tags.
#include "libs/plixplayer/BinSound.h"

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/DefineRule.h"
#include "libs/plixplayer/Sound.h"
#include "libs/plixplayer/SoundMng.h"

// Handles the sound tags: a definition becomes a CXR_ZSound with an id and a name, a start tag
// plays a sound defined earlier, and a stream head sets the movie's stream format. ReadSoundInfo
// reads the optional settings of a start, each present only when its flag is set: flags 0x05 mean
// a 4-byte in point, then a 2-byte loop count. It returns an object even when the cursor fails, so
// its caller must check the cursor before using the result.
std::unique_ptr<CXR_ZSoundInfo> CXR_ZBinSound::ReadSoundInfo(ZUN::ByteReader& r)
{
    auto info = std::make_unique<CXR_ZSoundInfo>();
    const uint8_t flags = r.ReadU8();
    if (flags & 0x01) {
        info->hasInPoint = true;
        info->inPoint = r.ReadU32();
    }
    if (flags & 0x02) {
        info->hasOutPoint = true;
        info->outPoint = r.ReadU32();
    }
    if (flags & 0x04) {
        info->hasLoops = true;
        info->loops = r.ReadU16();
    }
    if (flags & 0x08) {
        info->hasEnvelope = true;
        const uint8_t n = r.ReadU8();
        for (uint8_t i = 0; i < n && r.Ok(); ++i) {
            CXR_ZSoundInfo::EnvelopePoint p;
            p.position = r.ReadU32();
            p.left = r.ReadU16();
            p.right = r.ReadU16();
            if (r.Ok()) info->envelope.push_back(p);
        }
    }
    info->noMultiple = flags & 0x10;
    info->stop = flags & 0x20;
    return info;
}

bool CXR_ZBinSound::ParseTag(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    switch (tag.code) {
    case kTagDefineSound: {
        const uint16_t id = r.ReadU16();
        const char* name = nullptr;
        if (!PlixBin::ReadString(r, &name)) {
            m_pParser->Report(tag.offset, "tag 14: the sound name is not a terminated string inside its payload");
            return true;
        }
        if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
        auto sound = std::make_unique<CXR_ZSound>(id, m_pMovie->GetCharacterMng(), m_pMovie->GetSoundMng());
        sound->SetName(name);
        // The unique_ptr is given up here, so the sound can be reached only through the returned
        // pointer, which may be null.
        CXR_ZSound* s = PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(sound));
        if (s) s->AddRef(); // builds it: its kind reads 7 from now on
        return true;
    }
    case kTagStartSound: {
        // With playing off the tag still counts as handled, but nothing is read or started.
        if (!m_bPlay) return true;
        const uint16_t id = r.ReadU16();
        std::unique_ptr<CXR_ZSoundInfo> info = ReadSoundInfo(r);
        if (!r.Ok()) {
            m_pParser->Report(tag.offset, "tag 15: a field lies past its %u-byte payload", tag.length);
            return true;
        }
        CXR_ZCharacter* c = m_pMovie->GetCharacterMng()->GetCharacter(id);
        // The type check is what makes the cast below valid; an id with no character takes the
        // same way out.
        if (!c || c->GetType() != CXR_ZCharacter::kSound) {
            m_pParser->Report(tag.offset, "tag 15 starts character %u, which is not a sound", id);
            return true;
        }
        m_pMovie->GetSoundMng()->Start(static_cast<CXR_ZSound*>(c), std::move(info));
        return true;
    }
    case kTagSoundStreamHead2: {
        // Filled as a local and copied over at the end, so a truncated tag leaves the movie's
        // present stream format as it was.
        CXR_ZStreamSound s;
        r.ReadU8();
        s.playbackRate = r.ReadU8();
        s.playbackBits = r.ReadU8() ? 16 : 8;
        s.playbackChannels = r.ReadU8() ? 2 : 1;
        s.compression = r.ReadU8();
        s.streamRate = r.ReadU8();
        s.streamBits = r.ReadU8() ? 16 : 8;
        s.streamChannels = r.ReadU8() ? 2 : 1;
        s.sampleCount = int8_t(r.ReadU8());
        // Only compression 2 carries this byte; reading it for another value could run past the
        // payload.
        if (s.compression == 2) s.latencySeek = int8_t(r.ReadU8());
        if (!r.Ok()) {
            m_pParser->Report(tag.offset, "tag 45: a field lies past its %u-byte payload", tag.length);
            return true;
        }
        s.set = true;
        m_pMovie->GetStreamSound() = s;
        return true;
    }
    default:
        return false;
    }
}
