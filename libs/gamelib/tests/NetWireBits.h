// An independent writer of the race messages' bit layout for the format tests: each byte
// from its most significant bit down, multi-byte values low byte first, an n-bit value as
// its whole low bytes then the rest of its bits.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace NetWire {

struct Bits {
    std::vector<bool> bits;

    void Bit(bool b) { bits.push_back(b); }
    void Top(uint8_t byte, int count) // the low `count` bits of the byte, high first
    {
        for (int i = count - 1; i >= 0; --i) Bit((byte >> i) & 1);
    }
    void Value(uint64_t v, int n)
    {
        int whole = n / 8;
        for (int i = 0; i < whole; ++i) Top(uint8_t(v >> (8 * i)), 8);
        if (n % 8) Top(uint8_t(v >> (8 * whole)), n % 8);
    }
    void Float(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Value(u, 32);
    }
    void Quantised(float v, float min, float max, int n)
    {
        const uint64_t steps = (uint64_t(1) << n) - 1;
        uint64_t q = v <= min ? 0 : v >= max ? steps : uint64_t(double(steps) * (double(v) - min) / (double(max) - min));
        Value(q, n);
    }
    std::string Bytes() const
    {
        std::string out((bits.size() + 7) / 8, '\0');
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) out[i / 8] = char(uint8_t(out[i / 8]) | (0x80u >> (i % 8)));
        return out;
    }
};

inline std::string Hex(const std::string& bytes)
{
    static const char* d = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

} // namespace NetWire
