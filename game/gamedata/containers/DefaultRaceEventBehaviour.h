// The behaviour of a race event on its own: the computer drivers' cars get their simulated
// results at the start, levelled against what the enclosing events fill in.
#pragma once
#include "game/gamedata/containers/RaceEventBehaviour.h"

namespace GameData {

class DefaultRaceEventBehaviour : public RaceEventBehaviour {
public:
    void GenerateResults(RaceEvent& race) override { Generate(race, this); }
    void FillStandings(LevellingStandings& standings, const ZUN::CObjectId*, int32_t) override
    {
        if (standings.State == LevellingStandings::kNotFilled) standings.State = LevellingStandings::kNone;
    }
    void OnVehicleFinished(RaceEvent&, CVehicleCfg&, int32_t) override {}
    // Stores the notified car's results.
    void OnPartialTime(RaceEvent& race, CVehicleCfg& vehicle, int32_t sector) override;
    void OnRaceEnd(RaceEvent&) override {}
    // Clears every result item that is not static.
    bool PrepareResults(RaceEvent& race) override;
    void OnPlayerRetired(RaceEvent&) override {}

    // Simulates the field and gives every simulated car its result; the chain member (null
    // without a chain) lets the enclosing events level the field.
    static void Generate(RaceEvent& race, RaceEventBehaviour* chainMember);
    // Simulates the field for the drivers, levelled through the chain when there is one.
    static void SimulateField(RaceEvent& race, RaceEventBehaviour* chainMember, const ZUN::CObjectId* drivers,
                              int32_t count, bool level);
    // The simulated cars get their places' results (full stage, or `splits` laps) as static
    // results; then the previous results add in and the event's values go back to the cars.
    static void ApplyToSimulatedCars(RaceEvent& race, bool partial, int32_t splits, bool skipPlayers);
};

} // namespace GameData
