// SHA-1 over the bytes of an archive.
#include "libs/iolib/SHA1.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <cstdio>

namespace {
inline uint32_t Rol(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }
}

void SHA1::Reset()
{
    m_hash[0] = 0x67452301u;
    m_hash[1] = 0xEFCDAB89u;
    m_hash[2] = 0x98BADCFEu;
    m_hash[3] = 0x10325476u;
    m_hash[4] = 0xC3D2E1F0u;
    m_lengthBits = 0;
    m_blockIndex = 0;
    m_computed = false;
    m_corrupted = false;
}

void SHA1::Input(const void* bytes, size_t count)
{
    if (count == 0) return;
    if (m_computed || !bytes) {
        m_corrupted = true;
        return;
    }
    if (m_corrupted) return;
    // A message of 2^64 bits or more has no length field.
    if (uint64_t(count) > (UINT64_MAX - m_lengthBits) / 8) {
        m_corrupted = true;
        return;
    }
    m_lengthBits += uint64_t(count) * 8;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // Whole 64-byte blocks straight from the input once the block is empty: a 1 MiB photo is
    // checked at the speed of the rounds.
    while (count > 0) {
        if (m_blockIndex == 0 && count >= 64) {
            ProcessBlock(p);
            p += 64;
            count -= 64;
            continue;
        }
        const size_t take = std::min<size_t>(size_t(64 - m_blockIndex), count);
        std::memcpy(m_block + m_blockIndex, p, take);
        m_blockIndex += int(take);
        p += take;
        count -= take;
        if (m_blockIndex == 64) ProcessBlock();
    }
}

bool SHA1::Result(uint32_t out[5])
{
    if (m_corrupted) return false;
    if (!m_computed) {
        PadMessage();
        m_computed = true;
    }
    for (int i = 0; i < 5; ++i) out[i] = m_hash[i];
    return true;
}

void SHA1::FormatDigest(const uint32_t words[5], char out[41])
{
    for (int i = 0; i < 5; ++i) std::snprintf(out + 8 * i, 9, "%08X", unsigned(words[i]));
    out[40] = 0;
}

void SHA1::ProcessBlock(const uint8_t* block)
{
    static const uint32_t k[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    // The message schedule kept as the last sixteen words, each next one made as it is used.
    uint32_t w[16];
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t(block[4 * t]) << 24 | uint32_t(block[4 * t + 1]) << 16 | uint32_t(block[4 * t + 2]) << 8 |
               uint32_t(block[4 * t + 3]);
    uint32_t a = m_hash[0], b = m_hash[1], c = m_hash[2], d = m_hash[3], e = m_hash[4];
    const auto word = [&w](int t) {
        if (t < 16) return w[t];
        const uint32_t next = Rol(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
        w[t & 15] = next;
        return next;
    };
    // Five steps at a time with the five words' roles turned instead of moved; each round of
    // twenty steps as a loop of its own, with no choice of function or constant per step.
    const auto ch = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); };
    const auto parity = [](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; };
    const auto maj = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); };
    const auto five = [&](auto f, uint32_t constant, int t) {
        e += Rol(a, 5) + f(b, c, d) + word(t) + constant;
        b = Rol(b, 30);
        d += Rol(e, 5) + f(a, b, c) + word(t + 1) + constant;
        a = Rol(a, 30);
        c += Rol(d, 5) + f(e, a, b) + word(t + 2) + constant;
        e = Rol(e, 30);
        b += Rol(c, 5) + f(d, e, a) + word(t + 3) + constant;
        d = Rol(d, 30);
        a += Rol(b, 5) + f(c, d, e) + word(t + 4) + constant;
        c = Rol(c, 30);
    };
    for (int t = 0; t < 20; t += 5) five(ch, k[0], t);
    for (int t = 20; t < 40; t += 5) five(parity, k[1], t);
    for (int t = 40; t < 60; t += 5) five(maj, k[2], t);
    for (int t = 60; t < 80; t += 5) five(parity, k[3], t);
    m_hash[0] += a;
    m_hash[1] += b;
    m_hash[2] += c;
    m_hash[3] += d;
    m_hash[4] += e;
    m_blockIndex = 0;
}

void SHA1::PadMessage()
{
    uint64_t bits = m_lengthBits;
    m_block[m_blockIndex++] = 0x80;
    if (m_blockIndex > 56) {
        while (m_blockIndex < 64) m_block[m_blockIndex++] = 0;
        ProcessBlock();
    }
    while (m_blockIndex < 56) m_block[m_blockIndex++] = 0;
    for (int i = 0; i < 8; ++i) m_block[56 + i] = uint8_t(bits >> (56 - 8 * i));
    m_blockIndex = 64;
    ProcessBlock();
}
