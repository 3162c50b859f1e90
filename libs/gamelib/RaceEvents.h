// What the race tells the rest of the program: race events (a code and one data word, sent
// to the race's observers) and the life-cycle notifications of its typed observers.
#pragma once
#include <cstdint>

enum RaceEventCode : int32_t {
    RaceEvent_RaceEnded = 200,
    RaceEvent_VehicleFinished = 201,
    RaceEvent_LapCompleted = 203,
    RaceEvent_LapCounterChanged = 204,
    RaceEvent_LineCrossed = 206,
    RaceEvent_OnlineLapCompleted = 207,
    RaceEvent_PartialTime = 208,
    RaceEvent_SectorCounterChanged = 209,
    RaceEvent_LapRecord = 210,
    RaceEvent_Relayed115 = 211,
    RaceEvent_Relayed110 = 212,
    RaceEvent_Overtake = 213,
    RaceEvent_Relayed116 = 214,
    RaceEvent_WreckDelayOver = 215,
    // A rewind was used (data: the rewinds used before it).
    RaceEvent_RewindUsed = 217,
    RaceEvent_Paused = 218,
    RaceEvent_Resumed = 219,
    RaceEvent_RaceEndedLast = 220,
    RaceEvent_Challenge106 = 221,
    RaceEvent_Challenge107 = 222,
    RaceEvent_Relayed109 = 224,
    // A player's run restarts at the start (data: the vehicle).
    RaceEvent_RunRestartedAtStart = 225,
    // A count-down step began (data: the step's index).
    RaceEvent_CountdownStep = 226,
    RaceEvent_Telemetry = 227,
    // A run restart was asked for.
    RaceEvent_RunRestart = 228,
    RaceEvent_RaceOver = 229,
    RaceEvent_PersonalBestLap = 231,
    RaceEvent_StateChanged = 232,
    RaceEvent_ExtraTimeStarted = 234,
    RaceEvent_ExtraTimeStopped = 235,
    RaceEvent_LapsFixed = 236,
    RaceEvent_VehicleWreckedWithReason = 238,
    RaceEvent_VehicleWrecked = 239,
    RaceEvent_OutOfTrack = 240,
    RaceEvent_OnlineRaceEnded = 241,
    // The finished state's wait is over: the results screens are wanted.
    RaceEvent_ResultsRequested = 241,
    RaceEvent_OnlineResultStored = 242,
    RaceEvent_OnlineFirstFinishTimer = 243,
    RaceEvent_RespawnRequest = 244,
    RaceEvent_PitBox = 245,
    RaceEvent_RaceEnded2 = 246,
    RaceEvent_RaceEnded3 = 247,
    RaceEvent_OnlineManager = 250,
};

// Objects that follow a race's life: ghosts, the replay recorder, the motion seat's data,
// the online race manager. Called on the main thread in the order they subscribed.
class RaceLifeCycleEventsObserver {
public:
    virtual ~RaceLifeCycleEventsObserver() = default;
    virtual void OnFlowRestarted() {}
    virtual void OnCountdownStarted() = 0;
    virtual void OnRaceBegin() = 0;
    virtual void OnRaceStep() = 0;
    virtual void OnRaceFrame() = 0;
    virtual void OnRaceFinished() = 0;
    virtual void OnRaceRestart() = 0;
    virtual void OnRacePaused() {}
    virtual void OnRaceResumed() {}
    virtual void OnRaceDestroyed() {}
    virtual void OnWorldReady() {}
};
