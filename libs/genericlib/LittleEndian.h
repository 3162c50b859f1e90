// Little-endian values in byte buffers, as every file format and message of the game stores
// them: decoded by the bounds-checked reader and from records already checked, encoded by
// the writers of images, dictionaries, settings and packets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ZUN {

// The value whose bytes start at `p`, lowest first.
template <typename T>
constexpr T LoadLittleEndian(const uint8_t* p)
{
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= T(T(p[i]) << (8 * i));
    return v;
}

// Writes the value's bytes at `p`, lowest first.
template <typename T>
constexpr void StoreLittleEndian(uint8_t* p, T v)
{
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = uint8_t(uint64_t(v) >> (8 * i));
}

// Appends the value's bytes, lowest first.
template <typename T>
void AppendLittleEndian(std::vector<uint8_t>& out, T v)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    StoreLittleEndian(out.data() + at, v);
}

// Appends each UTF-16 code unit of the text as two bytes, lowest first (no terminator).
inline void AppendUtf16LittleEndian(std::vector<uint8_t>& out, std::u16string_view text)
{
    for (char16_t c : text) AppendLittleEndian<uint16_t>(out, c);
}

} // namespace ZUN
