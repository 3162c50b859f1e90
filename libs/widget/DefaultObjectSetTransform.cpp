// Item colours by index.
#include "libs/widget/DefaultObjectSetTransform.h"

#include <algorithm>

#include "libs/widget/Widget.h"

namespace Widgets {

// Inserting at the lower bound keeps the table sorted, which the binary search here and in Apply
// relies on. With indices 1 and 4 listed, index 3 goes between them, while index 4 only has its
// colour replaced.
void DefaultObjectSetTransform::Set(std::vector<Entry>& table, int32_t index, uint32_t argb)
{
    auto it = std::lower_bound(table.begin(), table.end(), index,
                               [](const Entry& e, int32_t i) { return e.index < i; });
    if (it != table.end() && it->index == index) it->argb = argb;
    else table.insert(it, Entry{index, argb});
}

void DefaultObjectSetTransform::Apply(const std::vector<Entry>& table, int32_t index, Widget* widget)
{
    if (!widget) return;
    auto it = std::lower_bound(table.begin(), table.end(), index,
                               [](const Entry& e, int32_t i) { return e.index < i; });
    // The reset matters when a widget is reused for another index: without it the colour set for
    // the earlier item would stay.
    if (it != table.end() && it->index == index) widget->SetColor(it->argb);
    else widget->ResetColorTransform();
}

void DefaultObjectSetTransform::ApplyToItem(uint32_t, int32_t index, Widget* widget) { Apply(m_aItems, index, widget); }

// The sub-item index is the first argument here, while ApplyToItem takes its index second.
void DefaultObjectSetTransform::ApplyToSubItem(int32_t index, uint32_t, Widget* widget)
{
    Apply(m_aSubItems, index, widget);
}

void DefaultObjectSetTransform::Reset()
{
    m_aItems.clear();
    m_aSubItems.clear();
}

void DefaultObjectSetTransform::SetItemColor(int32_t index, uint32_t argb) { Set(m_aItems, index, argb); }
void DefaultObjectSetTransform::SetSubItemColor(int32_t index, uint32_t argb) { Set(m_aSubItems, index, argb); }

} // namespace Widgets
