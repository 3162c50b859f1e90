// The behaviour of a special stage: alone on the stage, the player's own times level the
// simulated field as he reaches each split and the finish.
#pragma once
#include "game/gamedata/containers/DefaultRaceEventBehaviour.h"

namespace GameData {

class SingleStageRaceBehaviour : public DefaultRaceEventBehaviour {
public:
    void OnVehicleFinished(RaceEvent& race, CVehicleCfg& vehicle, int32_t lap) override;
    void OnPartialTime(RaceEvent& race, CVehicleCfg& vehicle, int32_t sector) override;
    // Alone, the field is simulated afresh before each run.
    bool PrepareResults(RaceEvent& race) override;

    // Set by the stage when it hands the behaviour out: one player on the stage.
    bool m_bSinglePlayer = false;

private:
    // Scales one split (4: the total) of the field by the player's time against the best
    // time of the results there, and gives the simulated cars their new results.
    void Level(RaceEvent& race, int32_t split, float playerTime);
};

} // namespace GameData
