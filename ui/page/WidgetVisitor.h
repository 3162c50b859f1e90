// How containers reach their children: the default layout measures a child through it and
// containers draw each visible child through it. A child's extent is its Size; drawing a
// child is its own Draw.
#pragma once
#include "platform/engine/Math.h"

namespace UI {

class MT_Renderer;
class Widget;

class WidgetVisitor {
public:
    static WidgetVisitor& Instance();

    void Measure(ZUN::GVector3& extent, const Widget& child) const;
    void DrawChild(Widget& child, MT_Renderer& renderer) const;
};

} // namespace UI
