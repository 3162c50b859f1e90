// The object-set transform that data views carry: a colour for each listed item index (and
// sub-item index); an item without one shows its own colours.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/widget/ObjectSetTransform.h"

namespace Widgets {

class DefaultObjectSetTransform : public IObjectSetTransform {
public:
    void ApplyToItem(uint32_t unused, int32_t index, Widget* widget) override;
    void ApplyToSubItem(int32_t index, uint32_t unused, Widget* widget) override;
    // Both tables emptied.
    void Reset() override;
    // Inserts or replaces the colour (packed ARGB) of an index.
    void SetItemColor(int32_t index, uint32_t argb);
    void SetSubItemColor(int32_t index, uint32_t argb);
    size_t GetItemColorCount() const { return m_aItems.size(); }
    size_t GetSubItemColorCount() const { return m_aSubItems.size(); }

private:
    struct Entry {
        int32_t index;
        uint32_t argb;
    };
    static void Set(std::vector<Entry>& table, int32_t index, uint32_t argb);
    static void Apply(const std::vector<Entry>& table, int32_t index, Widget* widget);

    std::vector<Entry> m_aItems;    // sorted by index
    std::vector<Entry> m_aSubItems; // sorted by index
};

} // namespace Widgets
