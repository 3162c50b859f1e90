// Stage keys over the installed records and the online content table.
#include "libs/onlinelib/OnlineTrackKeys.h"

#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/onlinelib/OnlineContentLookups.h"
#include "libs/onlinelib/StatKeys.h"

namespace ONLINE {

namespace {

const DB::Rally* RallyOfStage(const ZUN::CObjectId& stage)
{
    if (const DB::Rally* rally = DB::FindRallyOfStage(stage)) return rally;
    return DB::GetOnlineConfig().FindOnlineRallyOfStage(stage);
}

} // namespace

std::string MakeTrackKey(int32_t track)
{
    if (track == -1) return kUndefinedTrackKey;
    const uint32_t fold = uint32_t(track);
    if (fold == DB::kRandomTrackId.Hash32()) return kUndefinedStageKey;
    const DB::Track* record = FindTrackOrContentEntry(fold);
    if (!record) return kUndefinedStageKey;
    const DB::Rally* rally = RallyOfStage(record->GetId());
    return StatKeys::GetStageName(rally ? rally->m_szGameSpyName.c_str() : nullptr, record->m_szGameSpyName.c_str());
}

} // namespace ONLINE
