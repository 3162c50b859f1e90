// The frame buffer of a recording: one array of states made once, 32-byte aligned, never
// grown, so that recording and playing never allocate.
#pragma once
#include <algorithm>
#include <cstdint>
#include <new>

#include "game/phantom/FrameBuffer.h"
#include "libs/genericlib/Memory.h"

namespace replay {

template <typename S>
class SimpleFrameBuffer : public FrameBuffer<S> {
public:
    static constexpr size_t kAlignment = 32;

    SimpleFrameBuffer() = default;
    SimpleFrameBuffer(const SimpleFrameBuffer&) = delete;
    SimpleFrameBuffer& operator=(const SimpleFrameBuffer&) = delete;
    // Every state is destroyed; storage in locked engine memory is not freed.
    ~SimpleFrameBuffer() override
    {
        if (!frames) return;
        for (uint32_t i = 0; i < allocated; ++i) frames[i].~S();
        if (!ZUN::IsMemoryLocked(frames)) MemFreeAligned(frames);
    }

    // Makes the storage for `n` states the first time only. The storage is never made again,
    // so a later call cannot allow more frames than the first one made room for.
    void SetCapacity(uint32_t n) override
    {
        if (!frames && n > 0) {
            void* block = MemAllocAligned(size_t(n) * sizeof(S), kAlignment);
            if (!block) return;
            frames = static_cast<S*>(block);
            for (uint32_t i = 0; i < n; ++i) new (&frames[i]) S();
            allocated = n;
        }
        this->capacity = std::min(n, allocated);
        this->sized = true;
        this->count = std::min(this->count, this->capacity);
        this->cursor = std::min(this->cursor, this->count);
    }

    bool Seek(uint32_t index) override
    {
        if (index < this->count || (index == this->count && this->count < this->capacity)) {
            this->cursor = index;
            return false;
        }
        return true;
    }

    S& Current() override { return Slot(); }

    S& WriteSlot() override
    {
        if (this->cursor == this->count && this->count < this->capacity) ++this->count;
        return Slot();
    }

    // A stored frame by index (below GetCount()).
    const S& At(uint32_t index) const { return frames[index]; }
    // Room the storage was made with.
    uint32_t GetAllocated() const { return allocated; }

private:
    // A buffer without storage (never sized, or its storage could not be made) answers with
    // a spare state rather than no state at all.
    S& Slot() { return this->cursor < allocated ? frames[this->cursor] : spare; }

    S* frames = nullptr;
    uint32_t allocated = 0;
    S spare;
};

} // namespace replay
