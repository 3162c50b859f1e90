// The database's online configuration.
#include "libs/db/OnlineConfig.h"

#include <algorithm>

#include "libs/db/Queries.h"

namespace DB {

OnlineCategoryEntry& OnlineCategoryEntry::Set(int32_t index, std::string_view name)
{
    m_iIndex = index;
    size_t n = std::min(name.size(), kNameSize);
    std::fill(std::begin(m_szName), std::end(m_szName), '\0');
    std::copy_n(name.data(), n, m_szName);
    m_pCategory = n ? FindCategory(ZUN::CObjectId(std::string_view(m_szName, n))) : nullptr;
    return *this;
}

bool OnlineConfig::LoadValues(const char* path, ZUN::TString* error) { return m_Values.Load(path, error); }

void OnlineConfig::SetDefaultCategories()
{
    static constexpr std::string_view kNames[] = {"QEL", "QEL_Academy", "PQEL", "SQEL", "QEL_GROUP_B", "SAFARI"};
    m_aCategories.Clear();
    for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i) m_aCategories.EmplaceBack()->Set(i, kNames[i]);
}

ExperienceGain OnlineConfig::GetExperienceAward(const ZUN::CObjectId& key) const
{
    for (const Award& a : m_aAwards)
        if (a.key.IsEqual(key)) return a.gain;
    return ExperienceGain();
}

void OnlineConfig::AddExperienceAward(const ZUN::CObjectId& key, const ExperienceGain& gain)
{
    for (const Award& a : m_aAwards)
        if (a.key.IsEqual(key)) return;
    m_aAwards.PushBack(Award{key, gain});
}

OnlineConfig& GetOnlineConfig()
{
    static OnlineConfig s_config;
    return s_config;
}

} // namespace DB
