// The behaviour of a super special stage: the player races one opponent side by side while
// the rest of the field is simulated lap by lap, fitted to the opponent's real laps (on a
// road stage, one lap: the field's times are its splits and finish, as any stage's).
#pragma once
#include "game/gamedata/containers/RaceEventBehaviour.h"

namespace GameData {

class SuperSingleStageRaceBehaviour : public RaceEventBehaviour {
public:
    void GenerateResults(RaceEvent& race) override;
    void FillStandings(LevellingStandings& standings, const ZUN::CObjectId*, int32_t) override
    {
        if (standings.State == LevellingStandings::kNotFilled) standings.State = LevellingStandings::kNone;
    }
    void OnVehicleFinished(RaceEvent& race, CVehicleCfg& vehicle, int32_t lap) override;
    void OnPartialTime(RaceEvent&, CVehicleCfg&, int32_t) override {}
    void OnRaceEnd(RaceEvent&) override {}
    bool PrepareResults(RaceEvent& race) override;
    // The opponent's result when the player retires before the opponent finished.
    void OnPlayerRetired(RaceEvent& race) override;

    bool m_bSinglePlayer = false;
};

} // namespace GameData
