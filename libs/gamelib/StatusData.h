// The race's status as a replay frame keeps it: where the race flow stands, its clocks and
// every participant's times. A frame's status is read whole into one of these before the
// race takes any of it.
#pragma once
#include <cstdint>

#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/Metadata.h"

struct CXR_StatusData {
    // The race's own draws come from each car's seed, carried in the car's record: a frame's
    // status leaves this 0.
    int32_t iRandSeed = 0;
    // The race's step count (a count of fixed steps, whatever its name says).
    int32_t fFrameCounter = 0;
    // The race clock, seconds.
    float fRaceTime = 0.0f;

    // The count-down's moment when the race was counting down (step, remaining time of the
    // step, trackside clock in seconds of the day), else the flow's current state id.
    bool bCountingDown = false;
    int32_t iCountdownStep = 0;
    float fCountdownRemaining = 0.0f;
    uint32_t uCountdownClock = 0;
    uint64_t uStateId = 0;
    // The vehicle manager's accumulated time, seconds.
    float fAccumulatedTime = 0.0f;

    struct Times {
        float fRaceTime = 0.0f;
        float fLapTime = 0.0f;
        float fBestLap = 0.0f;
        int8_t iLap = 0;
    };
    int32_t iParticipants = 0;
    Times aTimes[kMaxRaceVehicles];

    ZUN_METADATA_DECLARE(CXR_StatusData);
};
