// A widget that turns its movie object: the angle about the screen's normal, which gauges
// drive.
#pragma once
#include "libs/widget/Widget.h"

namespace Widgets {

class TransformWidget : public Widget {
public:
    static constexpr ZUN::TypeDescriptor kType{"TransformWidget", &Widget::kType};

    using Widget::Widget;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    float Z_Angle = 0.0f;
};

} // namespace Widgets
