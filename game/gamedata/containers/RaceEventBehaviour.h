// The part an event container plays in a running race. The behaviours of the chain of
// events around a race are linked from the outermost event (championship, rally) to the
// leaf (the stage); race notifications run along the chain, and the behaviours produce the
// results of the cars no human drives.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class CVehicleCfg;

namespace GameData {

class RaceEvent;

// What the enclosing events level a simulated field against: each simulated driver's
// place so far and how far the player is from the lead.
struct LevellingStandings {
    static constexpr int32_t kNotFilled = -1;
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kFilled = 1;
    static constexpr int32_t kMaxDrivers = 21;
    int32_t State = kNotFilled;
    int32_t Positions[kMaxDrivers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float Ratio = 1.0f;
};

class RaceEventBehaviour {
public:
    RaceEventBehaviour() = default;
    virtual ~RaceEventBehaviour() = default;
    RaceEventBehaviour(const RaceEventBehaviour&) = delete;
    RaceEventBehaviour& operator=(const RaceEventBehaviour&) = delete;

    virtual void GenerateResults(RaceEvent& race) = 0;
    virtual void FillStandings(LevellingStandings& standings, const ZUN::CObjectId* drivers, int32_t count) = 0;
    // `lap`: the index of the lap the car has just completed.
    virtual void OnVehicleFinished(RaceEvent& race, CVehicleCfg& vehicle, int32_t lap) = 0;
    virtual void OnPartialTime(RaceEvent& race, CVehicleCfg& vehicle, int32_t sector) = 0;
    virtual void OnRaceEnd(RaceEvent& race) = 0;
    virtual bool PrepareResults(RaceEvent& race) = 0;
    virtual void OnPlayerRetired(RaceEvent& race) = 0;

    // The outermost behaviour of the chain this one is in.
    RaceEventBehaviour* Outermost();
    // From the outermost behaviour to the leaf.
    void BroadcastGenerateResults(RaceEvent& race);
    void BroadcastFillStandings(LevellingStandings& standings, const ZUN::CObjectId* drivers, int32_t count);

    // The next inner event's behaviour; null at the leaf.
    RaceEventBehaviour* m_pNext = nullptr;
    // The next outer event's behaviour; null at the outermost.
    RaceEventBehaviour* m_pPrevious = nullptr;
};

} // namespace GameData
