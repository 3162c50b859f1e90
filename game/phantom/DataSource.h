// A sequence of recorded frames with a cursor: what the ghost objects play from.
#pragma once
#include <cstdint>

namespace replay {

class DataSource {
public:
    virtual ~DataSource() = default;

    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetCount() const = 0;
    // True when the frame cannot be reached; the cursor then stays.
    virtual bool Seek(uint32_t index) = 0;
    // True when the frame delta away cannot be reached (before the first one included).
    virtual bool Move(int32_t delta)
    {
        const int64_t target = int64_t(GetPosition()) + delta;
        if (target < 0 || target > int64_t(UINT32_MAX)) return true;
        return Seek(uint32_t(target));
    }
};

} // namespace replay
