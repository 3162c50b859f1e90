// Loading the competition statistics description for the whole online layer.
#include "libs/onlinelib/StatisticsDescription.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "libs/network/service/GS_Stats.h"
#include "libs/network/service/GS_WriteStatsHelper.h"
#include "libs/network/statistics/AtlasRuleset.h"

namespace ONLINE {

namespace {

// Every description loaded, the current one last. One replaced is kept: a statistics read
// the service thread started over it keeps pointing into its tables until the read ends
// (the description is loaded again once the game database is read, on the loader thread).
struct Descriptions {
    std::mutex lock;
    std::vector<std::unique_ptr<NET::AtlasRuleset>> loaded;
    std::atomic<NET::AtlasRuleset*> current{nullptr};

    Descriptions()
    {
        loaded.push_back(std::make_unique<NET::AtlasRuleset>());
        current.store(loaded.back().get());
    }
};

Descriptions& AllDescriptions()
{
    static Descriptions s_descriptions;
    return s_descriptions;
}

NET::AtlasRuleset& Description() { return *AllDescriptions().current.load(); }

NET::AtlasRuleset& Install(std::unique_ptr<NET::AtlasRuleset> fresh)
{
    Descriptions& all = AllDescriptions();
    std::lock_guard<std::mutex> hold(all.lock);
    all.loaded.push_back(std::move(fresh));
    all.current.store(all.loaded.back().get());
    return *all.loaded.back();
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
    const NET::AtlasRuleset& ruleset = Install(std::move(fresh));
    NET::CGS_Stats::SetRuleset(&ruleset);
    s_iPlayerTableId = ruleset.GetPlayerTableId();
    s_iGameTableId = ruleset.GetGameTableId();
    NET::GS_WriteStatsHelper::SetReportTables(s_iGameTableId, s_iPlayerTableId, ruleset.GetKeyId("KEY_NICK"));
    return loaded;
}

const NET::AtlasRuleset& GetStatisticsDescription() { return Description(); }

bool AddGhostTable(const std::string& name)
{
    if (name.empty()) return false;
    NET::AtlasRuleset& ruleset = Description();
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
