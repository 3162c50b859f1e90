// What a content browser (the sliding window over a list of items: a picture gallery, a
// dynamic menu bar) asks of whoever holds the items' contents as items enter and leave it.
#pragma once
#include <cstdint>

namespace UI {

class IBrowserContentManagement {
public:
    virtual ~IBrowserContentManagement() = default;
    virtual void LoadContent(uint32_t first, uint32_t count) = 0;
    virtual void UnloadContent(uint32_t first, uint32_t count) = 0;
};

} // namespace UI
