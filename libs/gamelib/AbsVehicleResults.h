// One participant's results, filled by the race while it runs and handed back to the game
// data, the saves and the online layer. Member names are the keys of the data.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

enum EXR_WreckReason : int32_t {
    EXR_WR_INVALID = -1,
    EXR_WR_RIDER_INJURED = 0,
    EXR_WR_BIKE_DAMAGED = 1,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_WreckReason);

// The "no time" value of best laps and split times.
inline constexpr float kNoRaceTime = 3600.0f;

struct CAbsVehicleResults {
    CAbsVehicleResults() { Clear(); }

    // Everything to zero (a cleared record is not wrecked, with reason 0).
    void Clear();
    // Marks the vehicle wrecked; with notify set the current race tells its listeners
    // (238 for a non-zero reason, 239 for reason 0). Returns the reason.
    int32_t SetWreck(bool notify, int32_t reason);
    void ClearWreck()
    {
        bWreck = false;
        eWreckReason = EXR_WR_INVALID;
    }
    // The race time when it is a real one (strictly between 0 and an hour), else -1.
    float GetValidRaceTime() const { return fRaceTime > 0.0f && fRaceTime < kNoRaceTime ? fRaceTime : -1.0f; }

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
    // Race time at the end of each of the first 16 laps.
    float fRaceTimeHistory[16];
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
    // The damage a challenge compares with its damage limit.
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
