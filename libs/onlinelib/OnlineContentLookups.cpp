// Installed records first, the online content table for what is not installed.
#include "libs/onlinelib/OnlineContentLookups.h"

#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

namespace {

// Linear search for the entry with that folded id; empty slots are skipped and the first match
// wins. The record still belongs to the table, so the pointer lasts no longer than its entry.
template <typename Record>
const Record* TableEntry(const std::vector<std::unique_ptr<Record>>& entries, uint32_t fold)
{
    for (const std::unique_ptr<Record>& e : entries)
        if (e && e->GetId().Hash32() == fold) return e.get();
    return nullptr;
}

} // namespace

const DB::Rally* FindRallyOrContentEntry(uint32_t fold)
{
    const DB::Rally* rally = DB::FindRallyByHash32(fold, true);
    if (!rally || !rally->GetId().IsEqual(ZUN::CObjectId("NODLC_RALLY"))) return rally;
    return TableEntry(DB::GetOnlineConfig().m_ContentInfo.GetRallies(), fold);
}

const DB::Track* FindTrackOrContentEntry(uint32_t fold)
{
    const DB::Track* track = DB::FindTrackByHash32(fold, true);
    if (!track || !track->GetId().IsEqual(ZUN::CObjectId("NODLC_STAGE"))) return track;
    return TableEntry(DB::GetOnlineConfig().m_ContentInfo.GetTracks(), fold);
}

const DB::Track* FindTrackOrContentEntryById(const ZUN::CObjectId& id) { return FindTrackOrContentEntry(id.Hash32()); }
