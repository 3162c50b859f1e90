// Fixed-size block pools.
#include "libs/plixplayer/BlockPool.h"

#include <bit>

#include "libs/genericlib/Memory.h"

namespace {
// Hands out fixed-size blocks from one aligned array with a usage bit per block, and passes what
// it cannot serve down the chain and finally to the heap. The lock guards the bitmap; the array,
// the sizes and the link stay fixed after construction and are read without it.
constexpr size_t kAlignment = 32;
}

// Both sizes round up: 40-byte blocks take 64 bytes, and a capacity of 33 becomes 64.
CXR_ZBlockPool::CXR_ZBlockPool(size_t blockSize, uint32_t capacity, CXR_ZBlockPool* next)
    : m_uiBlockSize((blockSize + kAlignment - 1) / kAlignment * kAlignment), m_uiCapacity((capacity + 31) / 32 * 32),
      m_pNext(next)
{
    m_aUsage.assign(m_uiCapacity / 32, 0u);
    if (m_uiCapacity) m_pBlocks = static_cast<uint8_t*>(MemAllocAligned(m_uiBlockSize * m_uiCapacity, kAlignment));
    if (!m_pBlocks) {
        m_uiCapacity = 0;
        m_aUsage.clear();
    }
}

CXR_ZBlockPool::~CXR_ZBlockPool()
{
    if (m_pBlocks) MemFreeAligned(m_pBlocks);
}

void* CXR_ZBlockPool::Alloc()
{
    {
        std::lock_guard<std::mutex> lock(m_oLock);
        // The lowest clear bit of the last word that is not full.
        for (size_t w = m_aUsage.size(); w-- > 0;) {
            if (m_aUsage[w] == 0xFFFFFFFFu) continue;
            const int bit = std::countr_one(m_aUsage[w]);
            m_aUsage[w] |= 1u << bit;
            // Word 1 with its three lowest bits set gives bit 3, so block 35.
            return m_pBlocks + (w * 32 + size_t(bit)) * m_uiBlockSize;
        }
    }
    // The lock is released by now. No size is passed on, so the next pool's blocks must be at
    // least as large as this one's.
    if (m_pNext) return m_pNext->Alloc();
    return MemAllocAligned(m_uiBlockSize, kAlignment);
}

bool CXR_ZBlockPool::Contains(const void* block) const
{
    const auto* p = static_cast<const uint8_t*>(block);
    return m_pBlocks && p >= m_pBlocks && p < m_pBlocks + m_uiBlockSize * m_uiCapacity;
}

void CXR_ZBlockPool::Free(void* block)
{
    if (!block) return;
    if (Contains(block)) {
        const size_t index = size_t(static_cast<uint8_t*>(block) - m_pBlocks) / m_uiBlockSize;
        std::lock_guard<std::mutex> lock(m_oLock);
        m_aUsage[index / 32] &= ~(1u << (index % 32));
        return;
    }
    if (m_pNext) m_pNext->Free(block);
    else MemFreeAligned(block);
}

uint32_t CXR_ZBlockPool::GetUsed() const
{
    std::lock_guard<std::mutex> lock(m_oLock);
    uint32_t n = 0;
    for (uint32_t w : m_aUsage) n += uint32_t(std::popcount(w));
    return n;
}
