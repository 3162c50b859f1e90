// A thread-safe pool of fixed-size blocks for the player's small movie objects: one block
// array made at construction and a usage bitmap; a request it cannot serve goes to the next
// pool of its chain and, at the end, to the heap, so it never fails while the heap serves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CXR_ZBlockPool {
public:
    // Capacity is rounded up to a multiple of 32 (one usage word per 32 blocks).
    CXR_ZBlockPool(size_t blockSize, uint32_t capacity, CXR_ZBlockPool* next = nullptr);
    ~CXR_ZBlockPool();
    CXR_ZBlockPool(const CXR_ZBlockPool&) = delete;
    CXR_ZBlockPool& operator=(const CXR_ZBlockPool&) = delete;

    void* Alloc();
    void Free(void* block);
    bool Contains(const void* block) const;
    uint32_t GetUsed() const;
    uint32_t GetCapacity() const { return m_uiCapacity; }
    size_t GetBlockSize() const { return m_uiBlockSize; }

private:
    size_t m_uiBlockSize;
    uint32_t m_uiCapacity;
    uint8_t* m_pBlocks = nullptr;
    std::vector<uint32_t> m_aUsage;
    mutable std::mutex m_oLock;
    CXR_ZBlockPool* m_pNext;
};
