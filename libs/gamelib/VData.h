// The race's record of one participant's slot: who it is, its vehicle, its results and
// the race's own marks on it.
#pragma once
#include <cstdint>

#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BaseVehicle;

struct VData {
    ZUN::CObjectId id;
    ParticipantId participant;
    CXR_BaseVehicle* vehicle = nullptr;
    CAbsVehicleResults* results = nullptr;
    uint8_t flags = 0;
    int32_t index = 0;
    // The physical controller of a local player's slot; -1 for every other slot.
    int32_t controller = -1;
    // Crossed the start line of a lap race (preset in other races).
    bool started = false;
    // The next completed lap may not become the best lap.
    bool noBestLap = false;
    // The slot's run was started again (a time attack or qualification restart).
    bool restarted = false;

    bool IsHuman() const { return flags & CVehicleCfg::kFlagHuman; }
    bool IsRemote() const { return flags & CVehicleCfg::kFlagRemote; }
    bool IsLocalHuman() const { return IsHuman() && !IsRemote(); }
    // A local human who takes the local player's controls.
    bool IsLocalPlayer() const { return IsLocalHuman() && !(flags & CVehicleCfg::kFlagSpecial); }
    bool NeedNotFinish() const { return flags & CVehicleCfg::kFlagNeedNotFinish; }
};

// The record of race events 204 and 209 (a counter changed) and 208 (a split time).
struct RaceCounterEvent {
    VData* vdata;
    int32_t value;
    int32_t wentBack;
};
struct RacePartialEvent {
    VData* vdata;
    int32_t index;
};
