// SortMeshesByInverseCameraDistance: by priority descending, then far first (transparent
// geometry drawn back to front).
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/Sorter.h"

namespace RenderLib {

class CSortMeshesByInvDist : public CSorter {
public:
    static constexpr uint32_t kClassId = kSorterMeshesByInverseCameraDistance;
    uint32_t GetClassId() const override { return kClassId; }
    void Sort(SectionDrawItem** first, SectionDrawItem** last) override;
    static bool Before(const SectionDrawItem* a, const SectionDrawItem* b);
};

} // namespace RenderLib
