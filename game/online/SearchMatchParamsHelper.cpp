#include "game/online/SearchMatchParamsHelper.h"

#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OLMatchOptions.h"

ONLINE::MatchData& SearchMatchParamsHelper::GetOptions()
{
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    if (config.m_pMatchOptions) return config.m_pMatchOptions->GetCurrent();
    static ONLINE::MatchData s_own;
    return s_own;
}

const ONLINE::MatchData& SearchMatchParamsHelper::LoadFromOptions()
{
    m_oDescription.Copy(GetOptions());
    m_oDescription.m_iKind = 1;
    if (m_oDescription.m_iMatchType == ONLINE::MatchData::kTypeNone)
        m_oDescription.m_iMatchType = ONLINE::MatchData::kTypeAny;
    return m_oDescription;
}

void SearchMatchParamsHelper::ReadFromSwitches(const std::vector<std::pair<std::string_view, int32_t>>& values)
{
    ONLINE::MatchData& options = GetOptions();
    for (const auto& [key, value] : values) {
        if (key == kGameModeKey)
            options.m_iMatchType = value == -1 ? ONLINE::MatchData::kTypeAny : value;
        else
            options.SetUInt(key, uint32_t(value));
    }
}
