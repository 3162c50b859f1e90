// Stage keys over the installed records and the online content table.
#include "libs/onlinelib/OnlineTrackKeys.h"

#include <functional>
#include <map>

#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/DataContent.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/onlinelib/OnlineContentLookups.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/onlinelib/StatisticsDescription.h"

namespace ONLINE {

namespace {

// The database is asked first, the online table only when the database has no rally for the stage.
// The result may be null, and MakeTrackKey then passes on no rally name.
const DB::Rally* RallyOfStage(const ZUN::CObjectId& stage)
{
    if (const DB::Rally* rally = DB::FindRallyOfStage(stage)) return rally;
    return DB::GetOnlineConfig().FindOnlineRallyOfTrack(stage);
}

// Ordered by text; entries live until the next rebuild.
std::map<std::string, int32_t, std::less<>>& Keys()
{
    static std::map<std::string, int32_t, std::less<>> s_keys;
    return s_keys;
}

} // namespace

// Both special values are settled before any lookup. The id is a hash kept in a signed integer, so
// it may be negative: 0x80000001 arrives as -2147483647 and the cast gives the hash back. The key
// table is not consulted, so RebuildTrackKeys can call this while filling it.
std::string MakeTrackKey(int32_t track)
{
    if (track == -1) return kUndefinedTrackKey;
    const uint32_t fold = uint32_t(track);
    if (fold == DB::kRandomTrackId.Hash32()) return kUndefinedStageKey;
    const DB::Track* record = FindTrackOrContentEntry(fold);
    // Without the database's stand-in for missing content, the online table is asked alone.
    if (!record) record = DB::GetOnlineConfig().FindOnlineTrackByHash32(fold);
    if (!record) return kUndefinedStageKey;
    const DB::Rally* rally = RallyOfStage(record->GetId());
    return StatKeys::GetStageName(rally ? rally->m_szGameSpyName.c_str() : nullptr, record->m_szGameSpyName.c_str());
}

void ClearTrackKeys()
{
    Keys().clear();
}

void RebuildTrackKeys()
{
    std::map<std::string, int32_t, std::less<>>& keys = Keys();
    keys.clear();
    // The installed content packs' rallies, pack by pack.
    for (size_t p = 0, n = DB::GetDataContentCount(); p < n; ++p) {
        const DB::DataContent* pack = DB::GetDataContent(p);
        if (!pack) continue;
        ZUN::CGrowableArray<ZUN::CObjectId> packages;
        packages.PushBack(pack->GetId());
        ZUN::CGrowableArray<ZUN::CObjectId> rallies;
        DB::GetAvailableRallyIdsByPackage(rallies, packages, false);
        for (size_t r = 0; r < rallies.Count(); ++r) {
            const DB::Rally* rally = DB::FindRally(rallies[r]);
            if (!rally) continue;
            for (size_t s = 0; s < rally->m_aStage.Count(); ++s) {
                const DB::Track* track = DB::FindTrack(rally->m_aStage[s]);
                if (!track) continue;
                // Plain assignment lets a later pack's stage replace an earlier one that has the
                // same text.
                keys[StatKeys::GetStageName(rally->m_szGameSpyName.c_str(), track->m_szGameSpyName.c_str())] =
                    int32_t(track->GetId().Hash32());
            }
            AddGhostTable(rally->m_szGameSpyName);
        }
    }
    // The fixed texts are assigned after the installed stages and before the online ones, so they
    // override the former and cannot be displaced by the latter. An online track whose key comes
    // out as the undefined stage text leaves the random stage's id in place.
    keys[kUndefinedTrackKey] = -1;
    keys[kUndefinedStageKey] = int32_t(DB::kRandomTrackId.Hash32());
    const DB::OnlineConfig& config = DB::GetOnlineConfig();
    for (const std::unique_ptr<DB::Track>& track : config.GetOnlineTracks()) {
        if (!track) continue;
        const int32_t id = int32_t(track->GetId().Hash32());
        keys.emplace(MakeTrackKey(id), id);
    }
    for (const std::string& name : config.GetGhostTableNames()) AddGhostTable(name);
}

int32_t FindTrackByKey(std::string_view key)
{
    // A lookup by find adds no entry. An unknown text gives 0 while the text for no stage gives
    // -1, so a caller can tell the two apart.
    const auto& keys = Keys();
    const auto found = keys.find(key);
    return found == keys.end() ? 0 : found->second;
}

size_t GetTrackKeyCount() { return Keys().size(); }

} // namespace ONLINE
