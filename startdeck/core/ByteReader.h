// Bounds-checked reading of the launcher's outside bytes ("Settings.dat"): every read either
// fits in what is left or fails and leaves the target untouched.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Startdeck {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    size_t Remaining() const { return m_size - m_pos; }
    size_t Position() const { return m_pos; }

    bool ReadBytes(void* out, size_t count);
    bool ReadInt32(int32_t& out);    // little-endian
    bool ReadUtf16(char16_t& out);   // one little-endian code unit

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace Startdeck
