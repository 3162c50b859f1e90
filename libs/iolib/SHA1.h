// The SHA-1 digest (FIPS 180-1) that proves the game's main archive untouched.
#pragma once
#include <cstddef>
#include <cstdint>

class SHA1 {
public:
    SHA1() { Reset(); }

    // Back to the initial hash values, no input, flags cleared.
    void Reset();
    // Adds bytes; nothing for a count of 0. Adding after the result was taken, or past 2^64
    // bits, marks the digest corrupted.
    void Input(const void* bytes, size_t count);
    // The five hash words H0..H4 in host order; pads and finishes on the first call. False
    // when corrupted.
    bool Result(uint32_t out[5]);

    // The digest as 40 upper-case hexadecimal characters, every word with its leading zeros.
    static void FormatDigest(const uint32_t words[5], char out[41]);

private:
    void ProcessBlock() { ProcessBlock(m_block); }
    // One 64-byte block of the message, wherever it lies.
    void ProcessBlock(const uint8_t* block);
    void PadMessage();

    uint32_t m_hash[5];
    uint64_t m_lengthBits;
    uint8_t m_block[64];
    int m_blockIndex;
    bool m_computed;
    bool m_corrupted;
};
