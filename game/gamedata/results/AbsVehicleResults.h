// One participant's results as the race keeps them: times, splits, finish and wreck
// state, counters and damage. The race fills it; the game data reads it into its result
// records at the finish and writes the event's values back for the result screens.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

enum EXR_WreckReason : int32_t {
    EXR_WR_INVALID = -1,
    EXR_WR_RIDER_INJURED = 0,
    EXR_WR_BIKE_DAMAGED = 1,
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_WreckReason);

// A race time at or past an hour counts as none.
inline constexpr float kNoRaceTime = 3600.0f;

class CAbsVehicleResults {
public:
    // Sends a race event (wrecked with a reason, or rider injured) to the current race.
    // The race core installs it; without one a notified wreck is only recorded.
    using RaceEventSender = void (*)(int32_t eventCode);
    static constexpr int32_t kEventWrecked = 238;
    static constexpr int32_t kEventRiderInjured = 239;
    static void SetRaceEventSender(RaceEventSender sender);

    CAbsVehicleResults() { Clear(); }

    // Every member back to zero.
    void Clear();
    // Marks the vehicle wrecked for the reason; with notify, tells the race. Answers the reason.
    int32_t SetWreck(bool notify, int32_t reason);
    void ClearWreck();
    // The race time when it is a real one (strictly between 0 and an hour), else -1.
    float GetValidRaceTime() const;

    int32_t iLap;
    float fRaceTime;
    float fPrevRaceTime;
    float fLapTime;
    float fPrevLapTime;
    float fBestLap;
    float fBestLapBackup;
    float fPartialRaceTime[4];
    float fPartialLapTime[4];
    float fBestPartialTime[4];
    float fLapTimeHistory[16];
    float fLapRaceTimeHistory[16];
    float fPenaltyTime;
    int32_t iPos;
    bool bFinish;
    bool bOut;
    bool bDisconnected;
    float fDistanceRun;
    bool bBlackFlag;
    bool bFastForwardUsed;
    uint8_t eChallengeReason;
    uint8_t iNOfOvertakes;
    uint8_t iNOfSufferedOvertakes;
    uint8_t iFallCount;
    uint8_t iNOfCuts;
    uint8_t iNOfSectors;
    int16_t iNOfZeroBurnOuts;
    int16_t iMaxWrongWayLapsDone;
    float fSecondsWheelie;
    float fSecondsStoppie;
    float fSecondsPowerSlide;
    // The damage the challenge rules compare with a challenge's limit.
    float fChallengeDamage;
    float fDriverDamage;
    float fEngineDamage;
    float fBrakeDamage;
    float fDamperDamage;
    float fSteerDamage;
    float fDistanceFromEnd;
    float fMaxSpeed;
    float fChallengeSpeed[15];
    float fRealDistanceFromEnd;
    bool bWreck;
    EXR_WreckReason eWreckReason;

    ZUN_METADATA_DECLARE(CAbsVehicleResults);
};
