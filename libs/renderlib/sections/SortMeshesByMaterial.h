// SortMeshesByMaterial: items with materials first, neighbouring by material; self-drawn
// items after them.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/Sorter.h"

namespace RenderLib {

class CSortMeshesByMaterial : public CSorter {
public:
    static constexpr uint32_t kClassId = kSorterMeshesByMaterial;
    uint32_t GetClassId() const override { return kClassId; }
    void Sort(SectionDrawItem** first, SectionDrawItem** last) override;
    SectionDrawItem** GetSortRange(SectionDrawItem** first, SectionDrawItem** last) override
    {
        return PartitionByMaterial(first, last);
    }
    static bool Before(const SectionDrawItem* a, const SectionDrawItem* b);
};

} // namespace RenderLib
