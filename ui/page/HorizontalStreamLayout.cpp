/*
 * Places children in a row with a moving cursor and computes the matching size. Both methods read
 * the children's current sizes, so these must be known beforehand, and both must count borders and
 * gaps alike. With a border of 10, a gap of 4 and widths 100 and 50, the children start at x 10
 * and 114 and the row is 174 wide.
 */
#include "ui/page/HorizontalStreamLayout.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "ui/page/Container.h"

ZUN_METADATA_DEFINE(UI::HorizontalStreamLayout, "HorizontalStreamLayout")
{
    c.Parent<UI::StreamLayout>().StructId(UI::HorizontalStreamLayout::ClassId());
    c.Member("Center", &UI::HorizontalStreamLayout::Center);
}

namespace UI {

uint64_t HorizontalStreamLayout::ClassId()
{
    static const uint64_t id = ZUN::Hash64("HorizontalStreamLayout");
    return id;
}

void HorizontalStreamLayout::Arrange(Container& container)
{
    // Y grows upwards, so the border below the top edge is negative.
    ZUN::GVector3 cursor{Border.x, -Border.y, 0.0f};
    for (Widget* child : container.Children) {
        if (!child) continue;
        child->Position = cursor;
        cursor.x += child->Size.x + Gap.x;
        child->Arrange();
    }
}

ZUN::GVector3 HorizontalStreamLayout::Measure(const Container& container) const
{
    ZUN::GVector3 sum{0.0f, 0.0f, 0.0f};
    size_t count = 0;
    for (const Widget* child : container.Children) {
        if (!child) continue;
        ++count;
        sum.x += child->Size.x;
        sum.y = std::max(sum.y, child->Size.y);
        sum.z = std::max(sum.z, child->Size.z);
    }
    sum = sum + Border * 2.0f;
    // The unsigned count - 1 would wrap round for an empty row, which measures just its two
    // borders.
    if (count) sum.x += float(count - 1) * Gap.x;
    return sum;
}

Layout* HorizontalStreamLayout::Clone() const
{
    auto* copy = MemNew<HorizontalStreamLayout>();
    if (copy) {
        copy->Border = Border;
        copy->Gap = Gap;
    }
    return copy;
}

} // namespace UI
