// SHA-1 over the bytes of an archive.
#include "libs/iolib/SHA1.h"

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
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        m_block[m_blockIndex++] = p[i];
        uint64_t before = m_lengthBits;
        m_lengthBits += 8;
        if (m_lengthBits < before) {
            m_corrupted = true;
            return;
        }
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

void SHA1::ProcessBlock()
{
    static const uint32_t k[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t(m_block[4 * t]) << 24 | uint32_t(m_block[4 * t + 1]) << 16 | uint32_t(m_block[4 * t + 2]) << 8 |
               uint32_t(m_block[4 * t + 3]);
    for (int t = 16; t < 80; ++t) w[t] = Rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = m_hash[0], b = m_hash[1], c = m_hash[2], d = m_hash[3], e = m_hash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20) f = (b & c) | (~b & d);
        else if (t < 40) f = b ^ c ^ d;
        else if (t < 60) f = (b & c) | (b & d) | (c & d);
        else f = b ^ c ^ d;
        uint32_t temp = Rol(a, 5) + f + e + w[t] + k[t / 20];
        e = d;
        d = c;
        c = Rol(b, 30);
        b = a;
        a = temp;
    }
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
