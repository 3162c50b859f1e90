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

    // --- The player's task, judged by the play rules at each sector of the stage.
    enum TaskKind : int32_t { kNoTask = 0, kSpeedTraps = 1, kMinimumSpeed = 2, kSectionTasks = 3, kCheckpoints = 4 };
    // What a section of a section-task challenge asks for.
    enum SectionTask : int32_t { kPowerSlide = 1, kWheelie = 2, kStoppie = 3, kBurnOuts = 4 };
    static constexpr int kMaxTargets = 15;
    int32_t m_iTaskKind = kNoTask;
    // Traps, sections or checkpoints of the task.
    int32_t m_iCount = 0;
    // The clock runs only while the player is at most this place (0 first); past
    // `m_fTimeLimit` seconds the challenge is lost.
    bool m_bTimeLimit = false;
    int32_t m_iAllowedPosition = 0;
    float m_fTimeLimit = 0.0f;
    // Lost once overtaken, once the damage passes the limit, once further than the limit
    // (m) from the line; won when the count of sectors scored reaches `m_iCount`.
    bool m_bNoOvertaken = false;
    bool m_bDamageLimit = false;
    float m_fDamageLimit = 0.0f;
    bool m_bLateralLimit = false;
    float m_fLateralLimit = 0.0f;
    bool m_bTargetCount = false;
    // Whether each sector passed is told to the race (the split event).
    bool m_bSectorEvents = true;
    // Per trap or section: the speed (m/s) to pass above, the section's task and its target
    // (seconds of the task, or a count of burn-outs).
    float m_afTargetSpeed[kMaxTargets] = {};
    int32_t m_aiSectionTask[kMaxTargets] = {};
    float m_afSectionTarget[kMaxTargets] = {};
};
