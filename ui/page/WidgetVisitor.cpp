/*
 * Forwards measuring and drawing to the child itself; the shared visitor holds no state, so nested
 * calls cannot disturb each other.
 */
#include "ui/page/WidgetVisitor.h"

#include "ui/page/Widget.h"

namespace UI {

WidgetVisitor& WidgetVisitor::Instance()
{
    static WidgetVisitor s_visitor;
    return s_visitor;
}

void WidgetVisitor::Measure(ZUN::GVector3& extent, const Widget& child) const
{
    extent = child.Size;
}

void WidgetVisitor::DrawChild(Widget& child, MT_Renderer& renderer) const
{
    child.Draw(renderer);
}

} // namespace UI
