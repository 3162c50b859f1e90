// An allocator for the large short-lived buffers of photo mode and texture compression:
// big blocks are carved one after another out of one fixed buffer and reclaimed all at
// once by Reset(); small blocks go on to the engine allocator.
#pragma once
#include <cstddef>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Singleton.h"
#include "platform/engine/Allocator.h"

namespace ZUN {

class CBufferMemoryAllocator : public IAllocator, public TSingleton<CBufferMemoryAllocator> {
public:
    // The photo buffers: three screenshots of up to 1920 x 1200 at 4 bytes a pixel, plus
    // room for compressing one of them.
    static constexpr size_t kDefaultBufferSize = 40u * 1024 * 1024;
    static constexpr size_t kDefaultSmallBlock = 64u * 1024;

    // Small blocks and the buffer itself come from `backing`, by default the engine
    // allocator current at construction. It is kept: once this allocator is installed as
    // the engine allocator, asking the current one would ask itself.
    explicit CBufferMemoryAllocator(IAllocator* backing = nullptr);
    ~CBufferMemoryAllocator() override;

    // Takes the buffer from the engine allocator; false when it could not be had.
    bool Initialise(size_t bufferSize = kDefaultBufferSize, size_t smallBlockThreshold = kDefaultSmallBlock);

    void* Allocate(size_t size, const char* file, int line, const char* tag, int kind) override;
    void* AllocateZeroed(size_t count, size_t size) override;
    void* Reallocate(void* block, size_t size, const char* file, int line, const char* tag) override;
    int Free(void* block, const char* file, int line, const char* tag, int kind) override;
    void* AlignedAllocate(size_t size, size_t alignment, const char* file, int line, const char* tag,
                          int kind) override;
    void* AlignedReallocate(void* block, size_t size, size_t alignment, const char* file, int line,
                            const char* tag) override;
    int AlignedFree(void* block, const char* file, int line, const char* tag, int kind) override;

    // Carves a block from the buffer whatever its size; null when it does not fit.
    void* Carve(size_t size, size_t alignment);
    // Every carved block is given back at once: the next carve starts at the buffer start.
    void Reset();
    size_t GetBufferSize() const { return m_bufferSize; }
    // Whether the buffer was had (photo mode has somewhere to put its pictures).
    bool HasMemory() const { return m_pBuffer != nullptr; }
    bool Contains(const void* block) const;
    IAllocator* GetBackingAllocator() const { return m_pBacking; }

private:
    IAllocator* m_pBacking;
    bool m_bInitialised = false;
    char* m_pBuffer = nullptr;
    char* m_pCarve = nullptr;
    size_t m_bufferSize = 0;
    size_t m_smallBlockThreshold = 0;
    CriticalSection m_lock;
};

// Where photo and texture buffers come from: the buffer allocator when photo mode made it
// current, otherwise the engine allocator.
IAllocator* GetCurrentPhotoAllocator();
void SetCurrentPhotoAllocator(IAllocator* allocator);
void* AllocPhotoBuffer(size_t size);
void FreePhotoBuffer(void* block);

} // namespace ZUN
