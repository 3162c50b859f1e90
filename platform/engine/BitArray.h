// A packed array of flags, eight to a byte, the first flag in the lowest bit of the first
// byte. Saves carry its bytes as they lie, so that numbering is part of their format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZUN {

class CBitArray {
public:
    // The bytes that hold n flags.
    static constexpr size_t BytesFor(uint64_t bits) { return size_t(bits / 8 + (bits % 8 != 0)); }

    // Holds n bytes, every flag cleared. False, and empty, when the bytes cannot be had.
    bool SetByteSize(size_t n);
    size_t GetByteSize() const { return m_aBytes.size(); }
    uint64_t GetBitCount() const { return uint64_t(m_aBytes.size()) * 8; }
    // False past the last byte.
    bool GetBit(uint64_t index) const;
    // Ignored past the last byte.
    void SetBit(uint64_t index, bool value);
    // Every flag cleared, the size kept.
    void ClearBits();
    // Empty, the storage given back.
    void Release();

    uint8_t* Data() { return m_aBytes.data(); }
    const uint8_t* Data() const { return m_aBytes.data(); }

private:
    std::vector<uint8_t> m_aBytes;
};

} // namespace ZUN
