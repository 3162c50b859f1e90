// Told about the cells an object set filled: a label after it got its text, a bitmap after
// it got its texture.
#pragma once
#include <cstdint>

namespace Widgets {
class Label;
class Bitmap;
} // namespace Widgets

class PTK_CellListener {
public:
    virtual ~PTK_CellListener() = default;
    virtual void OnLabelFilled(int32_t item, uint32_t column, Widgets::Label* label) = 0;
    virtual void OnBitmapFilled(int32_t item, uint32_t column, Widgets::Bitmap* bitmap) = 0;
};
