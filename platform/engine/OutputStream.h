// The engine's byte sink for replays, ghosts and saved blocks: values go out little-endian
// (32-bit values 4 bytes, 64-bit values 8, a bool 1) whatever the machine, so a file written
// here reads the same everywhere.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class OutputStream {
public:
    virtual ~OutputStream() = default;

    // False, with nothing written, when the bytes do not fit.
    virtual bool Write(const void* data, size_t size) = 0;

    bool WriteUInt8(uint8_t value) { return Write(&value, 1); }
    bool WriteBool(bool value) { return WriteUInt8(value ? 1 : 0); }
    bool WriteUInt32(uint32_t value);
    bool WriteInt32(int32_t value) { return WriteUInt32(uint32_t(value)); }
    bool WriteUInt64(uint64_t value);
    bool WriteFloat(float value);
};

} // namespace ZUN
