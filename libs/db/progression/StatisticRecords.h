// The progression library's own statistics records: what the unlock conditions and the
// statistics pages read about the player's races, championships, career and challenges.
// Each is reflected under its short name; members are their save and query keys.
#pragma once
#include <cstdint>

#include "libs/db/progression/Statistic.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace dblib {

// Texts of the records are fixed narrow strings of this many characters.
constexpr size_t kStatisticTextLength = 260;

// Held by value inside a TrackStats, so the counts are for one pilot on one track, not for the
// pilot overall.
struct PilotStats : Statistic {
    const uint64_t* GetTypeId() const override { return TypeIdOfStatistic(); }
    uint64_t Id = 0;
    int32_t Won = 0;
    int32_t Raced = 0;
    ZUN_METADATA_DECLARE(PilotStats);
};

// One element of GenericStats::Tracks. It owns its pilots' records by value, so copying or
// dropping a track takes them with it.
struct TrackStats : Statistic {
    const uint64_t* GetTypeId() const override { return TypeIdOfStatistic(); }
    uint64_t Id = 0;
    ZUN::CGrowableArray<PilotStats> Pilots;
    int32_t iRacedTimes = 0;
    int32_t HumanWon = 0;
    ZUN_METADATA_DECLARE(TrackStats);
};

struct TeamStats : Statistic {
    const uint64_t* GetTypeId() const override { return TypeIdOfStatistic(); }
    uint64_t Id = 0;
    int32_t HumanWonRaces = 0;
    ZUN_METADATA_DECLARE(TeamStats);
};

// A plain part of GlobalStats, not a Statistic: it has no type id of its own and is reached only
// as a member.
struct GenericStats {
    int32_t WonInARowWithoutFall = 0;
    int32_t WonInARow = 0;
    ZUN::CGrowableArray<TrackStats> Tracks;
    ZUN::CGrowableArray<TeamStats> Teams;
    ZUN_METADATA_DECLARE(GenericStats);
};

// Repeats several measures of RaceStats, such as BrakeTime and MaxSpeed, under the same names, so
// a path needs the "Lap" step to read these rather than the race's.
struct RaceLapStats {
    float BrakeTime = 0.0f;
    float MaxSpeed = 0.0f;
    float LapTime = 0.0f;
    float MinSpeed = 0.0f;
    float TrajectoryDistance = 0.0f;
    float SkidTime = 0.0f;
    ZUN_METADATA_DECLARE(RaceLapStats);
};

struct PilotRaceStats {
    uint64_t HumanTireHash = 0;
    float DistanceFromPrevious = 0.0f;
    float DistanceFromNext = 0.0f;
    float DamagePercent = 0.0f;
    float WingInclination = 0.0f;
    bool Aid_Abs = false;
    bool Aid_Esp = false;
    bool Aid_Tcs = false;
    ZUN_METADATA_DECLARE(PilotRaceStats);
};

struct RaceStats {
    // The 64-bit form of an object id made from the pilot's name, which is what a text operand is
    // hashed to for comparison.
    uint64_t Pilot = 0;
    uint64_t Track = 0;
    int32_t Position = 0;
    float BrakeTime = 0.0f;
    int32_t Laps = 0;
    // Zero-filled, so each text reads as empty until it is written. The 260 characters include the
    // terminator, which leaves 259 for the text, and a writer must stay within that.
    char RaceType[kStatisticTextLength] = {};
    char DifficultyLevel[kStatisticTextLength] = {};
    char Weather[kStatisticTextLength] = {};
    char WeatherType[kStatisticTextLength] = {};
    char VehicleCategory[kStatisticTextLength] = {};
    float MaxSpeed = 0.0f;
    float TrajectoryDistance = 0.0f;
    float SkidTime = 0.0f;
    PilotRaceStats HumanPilot;
    RaceLapStats Lap;
    ZUN_METADATA_DECLARE(RaceStats);
};

// Per-track results of one race weekend of a championship.
struct Weekend {
    uint64_t Track = 0;
    int32_t RacesWon = 0;
    int32_t WonPoints = 0;
    int32_t Superpole = 0;
    int32_t FastestLapsInRaces = 0;
    bool Race1Won = false;
    bool Race2Won = false;
    ZUN_METADATA_DECLARE(Weekend);
};

struct ChampionshipStats {
    // Not ranked yet: any real position is better.
    static constexpr int32_t kUnranked = 999;

    ZUN::CGrowableArray<Weekend> Weekends;
    int32_t RemainingWeekends = 0;
    int32_t CurrWeekend = 0;
    char DifficultyLevel[kStatisticTextLength] = {};
    // Starting at 999 keeps "at most" tests false before there is a ranking: 999 <= 3 fails,
    // whereas a start of 0 would pass as if it were a podium place.
    int32_t RankingPostion = kUnranked;
    uint64_t Pilot = 0;
    bool Aid_Abs = false;
    bool Aid_Esp = false;
    bool Aid_Tcs = false;
    bool Finished = false;
    char VehicleCategory[kStatisticTextLength] = {};
    bool TiresWearEnabled = false;
    bool BikeDamagesEnabled = false;
    bool RulesEnabled = false;
    bool IsOfficialChampionship = false;
    ZUN_METADATA_DECLARE(ChampionshipStats);
};

struct CareerStats {
    int32_t Empty = 0;
    ZUN::CGrowableArray<ChampionshipStats> Championships;
    ZUN_METADATA_DECLARE(CareerStats);
};

// Medal counts for the one category given by its hash. GlobalStats keeps an array of these, and
// while it is empty a query into it fails, even "count equals 0".
struct ChallengeStats {
    uint64_t CategoryHash = 0;
    int32_t WonBronzes = 0;
    int32_t WonSilvers = 0;
    int32_t WonGolds = 0;
    int32_t WonPlatinums = 0;
    ZUN_METADATA_DECLARE(ChallengeStats);
};

// A car set-up preset and how often the player raced with it.
struct VehicleSettingsPreset {
    uint64_t Id = 0;
    int32_t TimesUsed = 0;
    ZUN_METADATA_DECLARE(VehicleSettingsPreset);
};

// The root record that gets published by address for queries to read live, so it must outlive its
// use there. Its parts are held by value, but array elements may move when an array is resized.
struct GlobalStats {
    GenericStats General;
    RaceStats Race;
    ChampionshipStats Championship;
    CareerStats Career;
    ZUN::CGrowableArray<ChallengeStats> Challenges;
    int32_t OnlineQuickraceWon = 0;
    int32_t OnlineChampionshipWon = 0;
    int32_t OnlineTimeAttackWon = 0;
    int32_t ReversedOrderWonRaces = 0;
    int32_t PlayedChallenges = 0;
    ZUN::CGrowableArray<VehicleSettingsPreset> SettingsPresets;
    int32_t WonDecorations = 0;
    int32_t DecorationsToWin = 0;
    float HumanRanDistance = 0.0f;
    char RealismMode[kStatisticTextLength] = {};
    ZUN_METADATA_DECLARE(GlobalStats);
};

} // namespace dblib
