// The engine's name hashes. Their values are carried by data files, text dictionaries,
// saves and network messages, so they never change: FNV-1a over the name's bytes, case kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZUN {

constexpr uint32_t Hash32(const char* data, size_t size)
{
    uint32_t h = 0x811C9DC5u;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<uint8_t>(data[i]);
        h *= 0x01000193u;
    }
    return h;
}

constexpr uint64_t Hash64(const char* data, size_t size)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<uint8_t>(data[i]);
        h *= 0x100000001B3ull;
    }
    return h;
}

// Hash of a zero-terminated name (null hashes like the empty name).
constexpr uint32_t Hash32(const char* name)
{
    return name ? Hash32(name, std::char_traits<char>::length(name)) : Hash32("", 0);
}
constexpr uint64_t Hash64(const char* name)
{
    return name ? Hash64(name, std::char_traits<char>::length(name)) : Hash64("", 0);
}
constexpr uint32_t Hash32(std::string_view s) { return Hash32(s.data(), s.size()); }
constexpr uint64_t Hash64(std::string_view s) { return Hash64(s.data(), s.size()); }

} // namespace ZUN
