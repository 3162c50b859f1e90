// Frames of one recording behind a cursor: `count` stored out of `capacity` allowed, the
// cursor on a stored frame or, while there is room, on the slot after the last one.
#pragma once
#include <cstdint>

#include "game/phantom/DataSource.h"

namespace replay {

template <typename S>
class FrameBuffer : public DataSource {
public:
    uint32_t GetPosition() const override { return cursor; }
    uint32_t GetCount() const override { return count; }
    uint32_t GetCapacity() const { return capacity; }
    bool IsSized() const { return sized; }

    virtual void SetCapacity(uint32_t frames) = 0;
    virtual void Clear()
    {
        count = 0;
        cursor = 0;
    }
    // The frame at the cursor (a stored frame, or the slot after the last one).
    virtual S& Current() = 0;
    // The slot at the cursor to write a frame into: writing at the end stores one more frame.
    virtual S& WriteSlot() = 0;

protected:
    uint32_t cursor = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
    bool sized = false;
};

} // namespace replay
