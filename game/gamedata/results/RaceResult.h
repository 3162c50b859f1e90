// The result of one race: the race's finish hands each participant's vehicle results to
// his record, and the event's values go back into the vehicle results for the screens.
#pragma once

#include "game/gamedata/results/EventResult.h"

namespace GameData {

class RaceResult : public EventResult {
public:
    // False, nothing changed, for a participant without an item.
    bool SetResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                   const CAbsVehicleResults& vehicleResults, bool isStatic) override;
    virtual bool WriteResult(const ParticipantId& participant, CAbsVehicleResults& vehicleResults) const;
};

} // namespace GameData
