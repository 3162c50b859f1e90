// The engine's name hashes. Their values are carried by data files, text dictionaries,
// saves and network messages, so they never change: FNV-1a over the name's bytes, case kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZUN {

// FNV-1a of the given width, continued from `h`: each byte folded in, then multiplied by
// the prime.
template <typename H, H kPrime>
constexpr H Fnv1aFrom(H h, const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<uint8_t>(data[i]);
        h *= kPrime;
    }
    return h;
}

constexpr uint32_t Hash32(const char* data, size_t size)
{
    return Fnv1aFrom<uint32_t, 0x01000193u>(0x811C9DC5u, data, size);
}

constexpr uint64_t Hash64(const char* data, size_t size)
{
    return Fnv1aFrom<uint64_t, 0x100000001B3ull>(0xCBF29CE484222325ull, data, size);
}

// The hash of a longer name from the hash of its beginning: Hash64Append(Hash64(a), b) is
// Hash64 of a followed by b, so a composed name is hashed without being built.
constexpr uint64_t Hash64Append(uint64_t hash, std::string_view more)
{
    return Fnv1aFrom<uint64_t, 0x100000001B3ull>(hash, more.data(), more.size());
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
