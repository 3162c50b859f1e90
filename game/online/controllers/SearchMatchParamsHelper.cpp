/*
 * Moves search filters between the online configuration's stored description and the helper's own
 * copy. ReadFromSwitches writes the switch values into the stored one; LoadFromOptions copies that
 * and relaxes only the copy, so the stored choices survive a search.
 */
#include "game/online/controllers/SearchMatchParamsHelper.h"

#include "libs/db/OnlineConfig.h"
#include "libs/onlinelib/OLMatchOptions.h"
#include "platform/engine/Variant.h"

ONLINE::MatchData& SearchMatchParamsHelper::GetOptions()
{
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    if (config.m_pMatchOptions) return config.m_pMatchOptions->GetCurrent();
    // A static, so every helper shares this fallback: filters stored through one are read by
    // another.
    static ONLINE::MatchData s_own;
    return s_own;
}

const ONLINE::MatchData& SearchMatchParamsHelper::LoadFromOptions()
{
    m_oDescription.Copy(GetOptions());
    // Only what the filter switches offer is asked of the hosts: the description's other
    // values (the content mask, the stage, the damage) are any value.
    for (NamedParameterList& parameter : m_oDescription.GetRoot().GetChildren()) {
        const std::string_view key(parameter.GetName());
        bool offered = false;
        for (const char* filter : kFilterKeys) offered = offered || key == filter;
        if (!offered && parameter.GetValue().GetType() == ZUN::GVariant::kUInt)
            m_oDescription.SetUInt(key, ONLINE::MatchData::kUnset);
    }
    m_oDescription.m_iKind = 1;
    if (m_oDescription.m_iMatchType == ONLINE::MatchData::kTypeNone)
        m_oDescription.m_iMatchType = ONLINE::MatchData::kTypeAny;
    return m_oDescription;
}

void SearchMatchParamsHelper::ReadFromSwitches(const std::vector<std::pair<std::string_view, int32_t>>& values)
{
    ONLINE::MatchData& options = GetOptions();
    for (const auto& [key, value] : values) {
        // The game mode is a member of its own, not an attribute under its key; for the other keys
        // the cast stores -1 as 4294967295.
        if (key == kGameModeKey)
            options.m_iMatchType = value == -1 ? ONLINE::MatchData::kTypeAny : value;
        else
            options.SetUInt(key, uint32_t(value));
    }
}
