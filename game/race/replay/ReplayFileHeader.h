// The fixed start of a replay file: which game, format version and file kind wrote it (as
// hashes of the three identity texts), a format tag, and where the race settings end.
#pragma once
#include <cstdint>

namespace ZUN {
class InputStream;
class OutputStream;
} // namespace ZUN

namespace Replay {

struct ReplayFileHeader {
    static constexpr uint32_t kFormatTagLow = 0x37B34732u;
    static constexpr uint32_t kFormatTagHigh = 0x9B53EEB9u;
    static constexpr uint64_t kFormatTag = (uint64_t(kFormatTagHigh) << 32) | kFormatTagLow;
    // The race-settings block a replay may carry, in bytes.
    static constexpr uint32_t kMinSettingsSize = 257;
    static constexpr uint32_t kMaxSettingsSize = 8191;

    uint64_t m_uMagicId = 0;
    uint64_t m_uVersionId = 0;
    uint64_t m_uGameId = 0;
    uint32_t m_auReserved[3] = {};
    uint64_t m_uFormatTag = kFormatTag;
    uint32_t m_uSettingsSize = 0;
    uint32_t m_uReservedSize = 0;
    uint32_t m_uDataOffset = 0;

    bool Write(ZUN::OutputStream& out) const;
    // False, with the header as it was, when the stream ends first.
    bool Read(ZUN::InputStream& in);

    // Bytes a header takes in a file, measured once by writing a default one.
    static uint32_t GetSize();
};

} // namespace Replay
