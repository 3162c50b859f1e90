// The engine's byte source for replays, ghosts and saved blocks: the mirror of
// `OutputStream` (little-endian, 32-bit values 4 bytes, 64-bit 8, a bool 1). A read that runs
// past the end fails and leaves its target untouched.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class InputStream {
public:
    virtual ~InputStream() = default;

    // False, with nothing consumed, when fewer than size bytes remain.
    virtual bool Read(void* data, size_t size) = 0;
    // Bytes read so far: offsets for error messages.
    virtual size_t GetPosition() const = 0;

    bool ReadUInt8(uint8_t& value) { return Read(&value, 1); }
    // Any non-zero byte reads as true.
    bool ReadBool(bool& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadFloat(float& value);
};

} // namespace ZUN
