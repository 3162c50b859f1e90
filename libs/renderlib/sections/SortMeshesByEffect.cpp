#include "libs/renderlib/sections/SortMeshesByEffect.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSorterRegistrar<CSortMeshesByEffect> s_SortMeshesByEffectKind(CSortMeshesByEffect::kClassId);

bool CSortMeshesByEffect::Before(const SectionDrawItem* a, const SectionDrawItem* b)
{
    const void* ea = EffectOf(a);
    const void* eb = EffectOf(b);
    if (ea != eb) return eb < ea;
    const uintptr_t ha = TechniqueOf(a), hb = TechniqueOf(b);
    if (ha != hb) return hb < ha;
    const float da = a->entry ? a->entry->depth : 0.0f, db = b->entry ? b->entry->depth : 0.0f;
    return da > db;
}

bool CompareByEffectThenGroupOrder(const SectionDrawItem* a, const SectionDrawItem* b)
{
    const void* ea = CSorter::EffectOf(a);
    const void* eb = CSorter::EffectOf(b);
    if (ea != eb) return eb < ea;
    const uintptr_t ha = CSorter::TechniqueOf(a), hb = CSorter::TechniqueOf(b);
    if (ha != hb) return hb < ha;
    return a->groupOrder < b->groupOrder;
}

void CSortMeshesByEffect::Sort(SectionDrawItem** first, SectionDrawItem** last)
{
    last = GetSortRange(first, last);
    std::sort(first, last, [](const SectionDrawItem* a, const SectionDrawItem* b) {
        return Before(a, b);
    });
}

} // namespace RenderLib
