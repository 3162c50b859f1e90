// Colours the items of an object set (menu bars, tables) by index.
#pragma once
#include <cstdint>

namespace Widgets {

class Widget;

class IObjectSetTransform {
public:
    virtual ~IObjectSetTransform() = default;
    // `unused` is carried by callers and means nothing to the transform.
    virtual void ApplyToItem(uint32_t unused, int32_t index, Widget* widget) = 0;
    virtual void ApplyToSubItem(int32_t index, uint32_t unused, Widget* widget) = 0;
    virtual void Reset() = 0;
};

} // namespace Widgets
