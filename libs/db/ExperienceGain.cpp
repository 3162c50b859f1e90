// Experience gains and their sums.
#include "libs/db/ExperienceGain.h"

namespace DB {

// Sums the points of a list's gains, in total or for one category. Clear starts a list afresh, Add
// appends to it, and both sums walk the list on each call, so no total is cached.
ExperienceGain::ExperienceGain() { m_oDetail.SetText(std::u16string_view(u"EMPTY_STRING")); }

void ExperienceGainList::Clear()
{
    m_aGains.Destroy();
    m_pMatchCategory = nullptr;
    m_iOnlineMode = kDefaultOnlineMode;
}

void ExperienceGainList::Add(const ExperienceGain& gain) { m_aGains.PushBack(gain); }

int32_t ExperienceGainList::GetTotalPoints(bool superSpecialOnly) const
{
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. Losses still
    // subtract: 50 and -20 give 30.
    uint32_t sum = 0;
    for (const ExperienceGain& g : m_aGains)
        if (!superSpecialOnly || g.m_bSuperSpecialStage) sum += uint32_t(g.m_iPoints);
    return int32_t(sum);
}

int32_t ExperienceGainList::GetCategoryPoints(const Category* category, bool superSpecialOnly) const
{
    if (!category) return GetTotalPoints(superSpecialOnly);
    uint32_t sum = 0;
    for (const ExperienceGain& g : m_aGains) {
        if (superSpecialOnly && !g.m_bSuperSpecialStage) continue;
        // While no match category is set, gains without a category count for no category, only in
        // the total.
        bool ofCategory = g.m_pCategory == category || (!g.m_pCategory && category == m_pMatchCategory);
        if (ofCategory) sum += uint32_t(g.m_iPoints);
    }
    return int32_t(sum);
}

} // namespace DB
