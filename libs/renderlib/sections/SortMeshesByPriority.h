// SortMeshesByPriority: by priority ascending.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/Sorter.h"

namespace RenderLib {

class CSortMeshesByPriority : public CSorter {
public:
    static constexpr uint32_t kClassId = kSorterMeshesByPriority;
    uint32_t GetClassId() const override { return kClassId; }
    // Orders the whole range, since the base's GetSortRange is left as it is.
    void Sort(SectionDrawItem** first, SectionDrawItem** last) override;
    // Strict: equal priorities give false both ways, as std::sort requires.
    static bool Before(const SectionDrawItem* a, const SectionDrawItem* b);
};

} // namespace RenderLib
