// SortMeshesByEffect: items with materials first, by effect, then technique, then far
// first, so that the drawer changes effect and technique as seldom as it can.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/Sorter.h"

namespace RenderLib {

class CSortMeshesByEffect : public CSorter {
public:
    static constexpr uint32_t kClassId = kSorterMeshesByEffect;
    uint32_t GetClassId() const override { return kClassId; }
    void Sort(SectionDrawItem** first, SectionDrawItem** last) override;
    SectionDrawItem** GetSortRange(SectionDrawItem** first, SectionDrawItem** last) override
    {
        return PartitionByMaterial(first, last);
    }
    static bool Before(const SectionDrawItem* a, const SectionDrawItem* b);
};

// The priority section's order: by effect and technique as above, then by group order.
bool CompareByEffectThenGroupOrder(const SectionDrawItem* a, const SectionDrawItem* b);

} // namespace RenderLib
