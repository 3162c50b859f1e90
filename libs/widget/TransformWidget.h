// A widget that turns its movie object about its pivot: the angle about the screen's normal,
// which gauges drive, and a tilt about its own x axis (angles in radians).
#pragma once
#include "libs/widget/Widget.h"

namespace Widgets {

class TransformWidget : public Widget {
public:
    static constexpr ZUN::TypeDescriptor kType{"TransformWidget", &Widget::kType};

    using Widget::Widget;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    ZUN::GVector3 Pivot{0.0f, 0.0f, 0.0f};
    float X_Angle = 0.0f;
    float Z_Angle = 0.0f;
};

} // namespace Widgets
