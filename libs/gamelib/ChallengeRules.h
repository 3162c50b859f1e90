// What an academy challenge asks of its race: where along the stage it starts and ends,
// and the ghost it is driven against. The challenge container fills it; the race reads it
// through its settings.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

struct ChallengeRules {
    // A point along the stage: its position and the offsets of its two markers.
    struct RoutePoint {
        float m_fPosition = 0.0f;
        float m_fLeftObjOffset = 0.0f;
        float m_fRightObjOffset = 0.0f;
        bool m_bSet = false;
    };
    static constexpr size_t kGhostFileLength = 260;
    // What reaching a time checkpoint does to the time limit.
    enum TimeCheckpointKind : int32_t { kSetTimeLeft = 5, kExtendTimeLeft = 6 };
    struct TimeCheckpoint {
        int32_t m_iKind = 0;
        // Seconds: the new time left, or the time added to what is left.
        float m_fValue = 0.0f;
    };
    static constexpr size_t kMaxTimeCheckpoints = 16;

    RoutePoint m_StartPoint;
    RoutePoint m_EndPoint;
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
    char m_szGhostFile[kGhostFileLength] = {};
    ZUN::CObjectId m_oGhostDriver;
    ZUN::CObjectId m_oGhostVehicle;
    ZUN::CObjectId m_oGhostTeam;
    // The stage's time checkpoints, in the order they are reached.
    int32_t m_iTimeCheckpointCount = 0;
    TimeCheckpoint m_aTimeCheckpoints[kMaxTimeCheckpoints];
    // The time limit a race of time checkpoints ends with when it is ended early.
    float m_fEndTimeLimit = 0.0f;
};
