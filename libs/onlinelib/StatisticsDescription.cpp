// Loading the competition statistics description for the whole online layer.
#include "libs/onlinelib/StatisticsDescription.h"

#include <memory>

#include "libs/network/AtlasRuleset.h"
#include "libs/network/GS_Stats.h"
#include "libs/network/GS_WriteStatsHelper.h"

namespace ONLINE {

namespace {

std::unique_ptr<NET::AtlasRuleset>& Description()
{
    static std::unique_ptr<NET::AtlasRuleset> s_description = std::make_unique<NET::AtlasRuleset>();
    return s_description;
}

int32_t s_iPlayerTableId = -1;
int32_t s_iGameTableId = -1;

} // namespace

bool LoadStatisticsDescription(const char* path, std::string* error)
{
    // A fresh description: loading twice never doubles the tables.
    auto fresh = std::make_unique<NET::AtlasRuleset>();
    const bool loaded = fresh->Load(path);
    if (!loaded && error) *error = fresh->GetLastError();
    NET::CGS_Stats::SetRuleset(fresh.get());
    Description() = std::move(fresh);
    const NET::AtlasRuleset& ruleset = *Description();
    s_iPlayerTableId = ruleset.GetPlayerTableId();
    s_iGameTableId = ruleset.GetGameTableId();
    NET::GS_WriteStatsHelper::SetReportTables(s_iGameTableId, s_iPlayerTableId, ruleset.GetKeyId("KEY_NICK"));
    return loaded;
}

const NET::AtlasRuleset& GetStatisticsDescription() { return *Description(); }

bool AddGhostTable(const std::string& name)
{
    if (name.empty()) return false;
    NET::AtlasRuleset& ruleset = *Description();
    const NET::AtlasTable* ghostTemplate = ruleset.FindTableByAlias("GHOST_DLCTABLE");
    const std::string table = "GHOST_" + name;
    if (!ghostTemplate || ruleset.FindTableByAlias(table.c_str()) || ruleset.FindTableByName(table.c_str())) return false;
    const uint32_t before = ruleset.GetTableCount();
    ruleset.AddDerivedTable(table.c_str(), ghostTemplate->GetName());
    return ruleset.GetTableCount() > before;
}
int32_t GetStatisticsPlayerTableId() { return s_iPlayerTableId; }
int32_t GetStatisticsGameTableId() { return s_iGameTableId; }

} // namespace ONLINE
