// The packed flag array.
#include "platform/engine/BitArray.h"

#include <algorithm>
#include <exception>

namespace ZUN {

bool CBitArray::SetByteSize(size_t n)
{
    try {
        m_aBytes.assign(n, 0);
        return true;
    } catch (const std::exception&) {
        // Too large for memory (or for the container): no flags rather than a failure
        // that would leave the caller's table half sized.
        Release();
        return false;
    }
}

bool CBitArray::GetBit(uint64_t index) const
{
    if (index >= GetBitCount()) return false;
    return (m_aBytes[size_t(index / 8)] >> (index % 8)) & 1u;
}

void CBitArray::SetBit(uint64_t index, bool value)
{
    if (index >= GetBitCount()) return;
    uint8_t& byte = m_aBytes[size_t(index / 8)];
    const uint8_t mask = uint8_t(1u << (index % 8));
    byte = value ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

void CBitArray::ClearBits()
{
    std::fill(m_aBytes.begin(), m_aBytes.end(), uint8_t(0));
}

void CBitArray::Release()
{
    std::vector<uint8_t>().swap(m_aBytes);
}

} // namespace ZUN
