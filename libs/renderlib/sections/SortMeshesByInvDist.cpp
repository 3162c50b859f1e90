/*
 * Orders draw items for back to front drawing, with priority ruling over depth.
 */
#include "libs/renderlib/sections/SortMeshesByInvDist.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSorterRegistrar<CSortMeshesByInvDist> s_SortMeshesByInvDistKind(CSortMeshesByInvDist::kClassId);

bool CSortMeshesByInvDist::Before(const SectionDrawItem* a, const SectionDrawItem* b)
{
    // An item without an entry counts as priority 0 and depth 0. Priority 2 at depth 5 goes before
    // priority 1 at depth 90; depth decides among equal priorities.
    const int32_t pa = a->entry ? a->entry->priority : 0, pb = b->entry ? b->entry->priority : 0;
    if (pa != pb) return pa > pb;
    const float da = a->entry ? a->entry->depth : 0.0f, db = b->entry ? b->entry->depth : 0.0f;
    return da > db;
}

void CSortMeshesByInvDist::Sort(SectionDrawItem** first, SectionDrawItem** last)
{
    std::sort(first, last, [](const SectionDrawItem* a, const SectionDrawItem* b) {
        return Before(a, b);
    });
}

} // namespace RenderLib
