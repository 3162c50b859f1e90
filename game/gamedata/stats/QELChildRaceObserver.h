// What the race observer tells the statistics that ride along with it (a game mode's
// player statistics, the career's stage statistics): every race frame, the start of a
// race, the race's notices and the player's finish.
#pragma once
#include <cstdint>

class CAbsRace;
class CXR_BaseVehicle;

class QELChildRaceObserver {
public:
    virtual ~QELChildRaceObserver() = default;
    // One race frame; the player's vehicle may be null.
    virtual void Update(float frameTime, CXR_BaseVehicle* player, CAbsRace* race) {}
    virtual void OnStatsReset() {}
    virtual void OnRaceStarted() {}
    virtual void OnRaceNotice(int32_t a, int32_t b, int32_t c, CAbsRace* race) {}
    virtual void OnPlayerFinished(int32_t position, bool crossedFinishLine) {}
};
