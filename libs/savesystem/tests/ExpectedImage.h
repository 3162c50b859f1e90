// Test helper: the bytes the save format prescribes, built field by field, check words
// folded as the format folds them. Tests of stored forms compare a stream's output with it.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/Hash.h"

namespace SaveSystem {

// Builds the bytes the format prescribes, folding check words the way the format does:
// w = ror1(ror1(w ^ hash(name)) ^ size).
struct ExpectedImage {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> words{0u};

    static uint32_t Ror1(uint32_t x) { return (x >> 1) | (x << 31); }
    void Fold(const char* name, uint32_t n) { words.back() = Ror1(Ror1(words.back() ^ ZUN::Hash32(name)) ^ n); }
    template <typename T>
    void Value(const char* name, T v, uint32_t size = sizeof(T))
    {
        Fold(name, size);
        for (uint32_t i = 0; i < size; ++i) bytes.push_back(i < sizeof(T) ? uint8_t(uint64_t(v) >> (8 * i)) : 0);
    }
    void Count(uint32_t n) { Value<uint32_t>("Count", n); }
    void Begin(const char* member, uint32_t id)
    {
        Value<uint32_t>("Unnamed", id);
        words.push_back(ZUN::Hash32(member));
    }
    void End()
    {
        ZUN::AppendLittleEndian<uint32_t>(bytes, words.back());
        words.pop_back();
    }
    void Float(const char* name, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Value<uint32_t>(name, bits);
    }
};

} // namespace SaveSystem
