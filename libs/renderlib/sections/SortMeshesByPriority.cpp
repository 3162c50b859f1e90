/*
 * Sorts draw items so that the lowest priority comes first.
 */
#include "libs/renderlib/sections/SortMeshesByPriority.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSorterRegistrar<CSortMeshesByPriority> s_SortMeshesByPriorityKind(CSortMeshesByPriority::kClassId);

bool CSortMeshesByPriority::Before(const SectionDrawItem* a, const SectionDrawItem* b)
{
    // Without an entry the priority is 0, so such an item falls after -1 and before 1; depth plays
    // no part here.
    const int32_t pa = a->entry ? a->entry->priority : 0, pb = b->entry ? b->entry->priority : 0;
    return pa < pb;
}

void CSortMeshesByPriority::Sort(SectionDrawItem** first, SectionDrawItem** last)
{
    std::sort(first, last, [](const SectionDrawItem* a, const SectionDrawItem* b) {
        return Before(a, b);
    });
}

} // namespace RenderLib
