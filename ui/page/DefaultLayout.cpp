/*
 * Leaves the children's positions alone and takes the largest extent along each axis. Children of
 * 100 by 20 and 40 by 50 give 100 by 50, so width and height may come from different children.
 * Without children the size is zero.
 */
#include "ui/page/DefaultLayout.h"

#include <algorithm>

#include "ui/page/Container.h"
#include "ui/page/WidgetVisitor.h"

namespace UI {

DefaultLayout& DefaultLayout::Instance()
{
    static DefaultLayout s_layout;
    return s_layout;
}

void DefaultLayout::Arrange(Container& container)
{
    for (Widget* child : container.Children)
        if (child) child->Arrange();
}

ZUN::GVector3 DefaultLayout::Measure(const Container& container) const
{
    ZUN::GVector3 size{0.0f, 0.0f, 0.0f};
    for (const Widget* child : container.Children) {
        if (!child) continue;
        ZUN::GVector3 extent{0.0f, 0.0f, 0.0f};
        WidgetVisitor::Instance().Measure(extent, *child);
        size.x = std::max(size.x, extent.x);
        size.y = std::max(size.y, extent.y);
        size.z = std::max(size.z, extent.z);
    }
    return size;
}

} // namespace UI
