/*
 * Stacks children downwards and computes the extent they need. Arrange and Measure both skip null
 * children and read each child's Size, so sizes must be set before either runs.
 */
#include "ui/page/VerticalStreamLayout.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "ui/page/Container.h"

ZUN_METADATA_DEFINE(UI::VerticalStreamLayout, "VerticalStreamLayout")
{
    c.Parent<UI::StreamLayout>().StructId(UI::VerticalStreamLayout::ClassId());
    c.Member("Center", &UI::VerticalStreamLayout::Center);
}

namespace UI {

uint64_t VerticalStreamLayout::ClassId()
{
    static const uint64_t id = ZUN::Hash64("VerticalStreamLayout");
    return id;
}

void VerticalStreamLayout::Arrange(Container& container)
{
    // y grows upwards, so the cursor descends: with border 10, gap 5 and heights 20 and 30, the
    // children sit at y -10 and -35.
    ZUN::GVector3 cursor{Border.x, -Border.y, 0.0f};
    for (Widget* child : container.Children) {
        if (!child) continue;
        child->Position = cursor;
        cursor.y -= child->Size.y + Gap.y;
    }
    // The container arranges the children's own content afterwards.
}

ZUN::GVector3 VerticalStreamLayout::Measure(const Container& container) const
{
    ZUN::GVector3 sum{0.0f, 0.0f, 0.0f};
    size_t count = 0;
    for (const Widget* child : container.Children) {
        if (!child) continue;
        ++count;
        sum.x = std::max(sum.x, child->Size.x);
        sum.y += child->Size.y;
        sum.z = std::max(sum.z, child->Size.z);
    }
    sum = sum + Border * 2.0f;
    // The same example measures 20 + 30 + 2 * 10 + 5 = 75. Without the test, an empty column would
    // wrap count - 1 to a huge number.
    if (count) sum.y += float(count - 1) * Gap.y;
    return sum;
}

Layout* VerticalStreamLayout::Clone() const
{
    auto* copy = MemNew<VerticalStreamLayout>();
    if (copy) {
        copy->Border = Border;
        copy->Gap = Gap;
    }
    return copy;
}

} // namespace UI
