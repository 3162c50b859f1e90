// Online race results.
#include "game/gamedata/online/OLRaceResults.h"

#include "game/gamedata/online/OLSingleStageItemResult.h"

namespace GameData {

bool OLRaceResults::SetResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                              const CAbsVehicleResults& vehicleResults, bool)
{
    ItemResults* item = FindResult(participant);
    // The type test makes the cast below valid: a record of another kind is refused like a missing
    // one, before anything is written.
    if (!item || !item->GetTypeDescriptor()->IsA(kOLSingleStageItemResultType)) return false;
    static_cast<OLSingleStageItemResult*>(item)->SetFromOnlineVehicleResults(participant, gameObjId, vehicleResults,
                                                                              m_iLapCount, m_bSectorSource);
    return true;
}

void OLRaceResults::SortByRank()
{
    // Insertion sort through SwapResults: stable, and the race holds at most 16 records.
    const uint32_t n = GetCount();
    // Records 0 to i - 1 are already in order here, and record i moves down one swap at a time.
    // Stage times 95, 90, 92 become 90, 95, 92 and then 90, 92, 95.
    for (uint32_t i = 1; i < n; ++i)
        for (uint32_t j = i; j > 0; --j) {
            auto* a = static_cast<const OLSingleStageItemResult*>(GetResult(j - 1));
            auto* b = static_cast<const OLSingleStageItemResult*>(GetResult(j));
            // A full tie also stops the move, which is what keeps tied records in their order.
            if (!OLSingleStageItemResult::RanksBefore(*b, *a)) break;
            SwapResults(j - 1, j);
        }
}

} // namespace GameData
