// What a content browser (the sliding window over a list of items: a picture gallery, a
// dynamic menu bar) asks of whoever holds the items' contents as items enter and leave it.
#pragma once
#include <cstdint>

namespace UI {

class IBrowserContentManagement {
public:
    virtual ~IBrowserContentManagement() = default;
    // A run of consecutive items: the first index and how many. A load may name items
    // already held (they are skipped) and a release items never loaded (ignored).
    virtual void LoadItems(int32_t first, int32_t count) = 0;
    virtual void ReleaseItems(int32_t first, int32_t count) = 0;
};

} // namespace UI
