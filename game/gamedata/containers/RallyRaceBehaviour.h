// A rally's part in the race of one of its stages: after the first stage, the simulated
// drivers are levelled by their places in the rally so far and by how far the player is
// from the rally's lead.
#pragma once
#include "game/gamedata/containers/RaceEventBehaviour.h"

namespace GameData {

class EventResult;

class RallyRaceBehaviour : public RaceEventBehaviour {
public:
    void GenerateResults(RaceEvent&) override {}
    void FillStandings(LevellingStandings& standings, const ZUN::CObjectId* drivers, int32_t count) override;
    void OnVehicleFinished(RaceEvent&, CVehicleCfg&, int32_t) override {}
    void OnPartialTime(RaceEvent&, CVehicleCfg&, int32_t) override {}
    void OnRaceEnd(RaceEvent&) override {}
    bool PrepareResults(RaceEvent&) override { return true; }
    void OnPlayerRetired(RaceEvent&) override {}

    // Set by the rally: its standings, and whether the stage is its first.
    EventResult* m_pResults = nullptr;
    bool m_bFirstStage = true;
};

} // namespace GameData
