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
    m_keys.clear();
    for (SectionDrawItem** at = first; at != last; ++at) {
        // The meshes lie anywhere in memory: ask for one a few items ahead.
        if (last - at > 4) __builtin_prefetch(at[4]->mesh);
        const SectionDrawItem* item = *at;
        m_keys.push_back({EffectOf(item), TechniqueOf(item), item->entry ? item->entry->depth : 0.0f, *at});
    }
    // The order of Before, on the copied keys.
    std::sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) {
        if (a.effect != b.effect) return b.effect < a.effect;
        if (a.technique != b.technique) return b.technique < a.technique;
        return a.depth > b.depth;
    });
    for (const Key& key : m_keys) *first++ = key.item;
}

} // namespace RenderLib
