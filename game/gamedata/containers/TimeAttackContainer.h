// A time attack: the player alone on a stage against up to two ghosts, his run recorded
// as a ghost of its own.
#pragma once
#include "game/gamedata/containers/RaceEventContainer.h"

namespace GameData {

class TimeAttackContainer : public RaceEventContainer {
public:
    TimeAttackContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kTimeAttackContainerType; }
    // Time attacks keep no standings.
    StandingsCalculator GetStandingsFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    void OnBegin() override;

    // The player's car and the ghost that records his run.
    void AddPlayerVehicle(const ZUN::CObjectId& driver);

private:
    void ApplyDefaults();
};

} // namespace GameData
