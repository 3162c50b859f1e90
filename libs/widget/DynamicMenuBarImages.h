// The pictures of one dynamic menu-bar item: the file names the bar streams in for it, and
// for an item that shows a plain colour instead (a paint swatch), that colour: four bytes,
// blue, green, red and alpha from the lowest up (0xAARRGGBB read as one number).
#pragma once
#include <cstdint>

#include "libs/widget/Model.h"
#include "libs/widget/WrappedArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

class DynamicMenuBarImages : public IModel {
public:
    DynamicMenuBarImages();

    WrappedArrayProperty<const char*, WrappedProperty<const char*>> Images;
    // Whether "Color" holds the item's colour (false: the item shows pictures only).
    WrappedProperty<bool> HasColor;
    WrappedProperty<uint32_t> Color;
};

} // namespace Widgets::DataView
