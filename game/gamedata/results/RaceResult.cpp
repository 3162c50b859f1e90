// Between a race's vehicle results and its participants' records.
#include "game/gamedata/results/RaceResult.h"

namespace GameData {

bool RaceResult::SetResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                           const CAbsVehicleResults& vehicleResults, bool isStatic)
{
    ItemResults* item = FindResult(participant);
    if (!item) return false;
    item->SetStatic(isStatic);
    // The record's class decides what is kept: a stage record takes times and flags, a challenge
    // record the whole vehicle results.
    item->SetFromVehicleResults(participant, gameObjId, vehicleResults);
    return true;
}

bool RaceResult::WriteResult(const ParticipantId& participant, CAbsVehicleResults& vehicleResults) const
{
    const ItemResults* item = FindResult(participant);
    if (!item) return false;
    // True means only that an item was found; a tournament or challenge record writes nothing
    // here.
    item->WriteVehicleResults(vehicleResults);
    return true;
}

} // namespace GameData
