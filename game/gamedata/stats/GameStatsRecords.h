// The player's lifetime statistics: races, stages, rallies, championships, cars, drivers,
// surfaces, the records of each stage and the achievement counters. Member names are the
// keys the saves store them under, the statistics pages bind and the unlock conditions
// query ("GameStats_StatsContainer/Race/Position").
#pragma once
#include <cstdint>

#include "game/gamedata/stats/StatsArray.h"
#include "libs/db/progression/Statistic.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameStats {

// A favourite item (stage, car, driver ...): its id, its name and how favoured it is.
struct FavouriteInfo {
    uint64_t m_uiFavoriteHash = 0;
    char16_t m_zsFavouriteName[128] = {};
    int32_t m_uiFavouritionValue = 0;
    ZUN_METADATA_DECLARE(FavouriteInfo);
};

struct PilotStats {
    uint64_t Id = 0;
    int32_t RacedTimes = 0;
    int32_t Won = 0;
    float DistanceRun = 0.0f;
    uint64_t m_CategoryID = 0;
    ZUN_METADATA_DECLARE(PilotStats);
};

struct VehicleStats {
    uint64_t Id = 0;
    int32_t RacedTimes = 0;
    int32_t Won = 0;
    float DistanceRun = 0.0f;
    ZUN_METADATA_DECLARE(VehicleStats);
};

struct SurfaceStats {
    uint64_t Id = 0;
    int32_t RacedTimes = 0;
    int32_t WonTimes = 0;
    ZUN_METADATA_DECLARE(SurfaceStats);
};

struct TrackStats {
    uint64_t Id = 0;
    int32_t RacedTimes = 0;
    int32_t Won = 0;
    ZUN_METADATA_DECLARE(TrackStats);
};

struct RallyStats {
    uint64_t Id = 0;
    int32_t StagesRacedOnRally = 0;
    int32_t CompletedRallies = 0;
    int32_t RalliesWon = 0;
    ZUN_METADATA_DECLARE(RallyStats);
};

struct TrackRecord {
    char16_t PlayerName[19] = {};
    uint64_t UsedCar = 0;
    float RecordTime = 0.0f;
    ZUN_METADATA_DECLARE(TrackRecord);
};

struct SingleTrackRecordStats {
    // The best times a stage keeps.
    static constexpr size_t kMaxRecords = 10;
    uint64_t Id = 0;
    TrackRecord Records[kMaxRecords];
    ZUN_METADATA_DECLARE(SingleTrackRecordStats);
};

struct TracksRecordStats : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    StatsArray<SingleTrackRecordStats> TrackRecords;
    ZUN_METADATA_DECLARE(TracksRecordStats);
};

struct RaceStats : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    uint64_t Pilot = 0;
    uint64_t Track = 0;
    uint64_t Vehicle = 0;
    TrackRecord TrackTime;
    bool PlayerFinished = false;
    bool HasCrossedFinishLine = false;
    int32_t Position = 0;
    float BestLapTime = 0.0f;
    float RaceResultTime = 0.0f;
    float RacedTime = 0.0f;
    float DistanceRun = 0.0f;
    float LongestSkid = 0.0f;
    float LongestJump = 0.0f;
    float HighestJump = 0.0f;
    bool VehicleDamaged = false;
    int32_t GreenSectors = 0;
    int32_t MaxGainedPositionsInSector = 0;
    int32_t UsedRespawns = 0;
    int32_t UsedRewind = 0;
    float MaxVelocity = 0.0f;
    ZUN_METADATA_DECLARE(RaceStats);
};

struct EventExtendedStats {
    int32_t CurrentRalliesWonInARow = 0;
    int32_t RalliesWonInARow = 0;
    int32_t CompletedChamps = 0;
    int32_t ChampsWon = 0;
    int32_t ChampsPoints = 0;
    StatsArray<RallyStats> Rallies;
    int32_t RacedRallies = 0;
    int32_t WonRallies = 0;
    int32_t DifferentRacedRallies = 0;
    float RallyVictoryPercentage = 0.0f;
    FavouriteInfo FavouriteRally;
    ZUN_METADATA_DECLARE(EventExtendedStats);
};

struct GenericStats {
    int32_t StageInARowWithoutDamage = 0;
    int32_t CurrentStageInARowWithoutDamage = 0;
    int32_t CurrentStageWonInARow = 0;
    int32_t StageWonInARow = 0;
    int32_t DistanceRun = 0;
    int32_t RacedTime = 0;
    float LongestSkid = 0.0f;
    float LongestJump = 0.0f;
    float HighestJump = 0.0f;
    int32_t GreenSectors = 0;
    int32_t UsedRespawns = 0;
    int32_t UsedRewind = 0;
    StatsArray<TrackStats> Tracks;
    StatsArray<VehicleStats> Vehicles;
    StatsArray<SurfaceStats> Surfaces;
    int32_t RacedStages = 0;
    int32_t RacedSSStages = 0;
    int32_t WonStages = 0;
    int32_t WonSSStages = 0;
    int32_t DifferentRacedStages = 0;
    float StageVictoryPercentage = 0.0f;
    FavouriteInfo FavouriteStage;
    FavouriteInfo FavouriteCar;
    FavouriteInfo FavouriteDriver;
    FavouriteInfo FavouriteSurface;
    ZUN_METADATA_DECLARE(GenericStats);
};

struct CategoryStats {
    uint64_t Id = 0;
    GenericStats General;
    EventExtendedStats SinglePlayerOnlyStats;
    ZUN_METADATA_DECLARE(CategoryStats);
};

struct GlobalStats : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    CategoryStats HallOfFameStats;
    StatsArray<CategoryStats> CategoriesStats;
    FavouriteInfo FavouriteCategory;
    StatsArray<PilotStats> Pilots;
    ZUN_METADATA_DECLARE(GlobalStats);
};

struct AchievementStats {
    int32_t m_uiQelAccademyCompletedChallenges = 0;
    int32_t m_uiCompletedSingleStages = 0;
    int32_t m_uiCompletedSameChampRallies = 0;
    int32_t m_uiCompletedOfficialQelChamps = 0;
    int32_t m_uiWonOfficialQelChamps = 0;
    int32_t m_uiSingleStagePartyCompleted = 0;
    uint64_t m_uiModeHash = 0; // the hash of the game mode keeping the record ("Career"), else 0
    ZUN::CGrowableArray<bool> m_aUnlockedLevels;
    char m_szCustomTeamName[128] = {};
    int32_t m_iCareerEventToComplete = 0;
    int32_t m_iOnlineRankLevel = 0;
    int32_t m_iOnlineSSSRankLevel = 0;
    int32_t m_iOnlineSecondsRaced = 0;
    int32_t m_iOnlineSSSWon = 0;
    int32_t m_iPlayerCount = 0;
    int32_t m_iLeadingPlayerCount = 0;
    ZUN_METADATA_DECLARE(AchievementStats);
};

// Which block of the container the game fills: offline play or online play.
enum class StatsMode : int32_t { Offline = 0, Online = 1 };
const ZUN::Metadata::XmlEnum* GetXmlEnum(StatsMode);

struct StatsContainer : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    // The block the current mode fills.
    GlobalStats& GetActiveStats() { return m_eStatsMode == GameStats::StatsMode::Online ? m_OnlineGameStats : m_OfflineGameStats; }

    RaceStats Race;
    GlobalStats m_OfflineGameStats;
    GlobalStats m_OnlineGameStats;
    GameStats::StatsMode m_eStatsMode = GameStats::StatsMode::Offline;
    AchievementStats m_oAchievementStats;
    int32_t NumOfWonStars = 0;
    ZUN_METADATA_DECLARE(StatsContainer);
};

} // namespace GameStats
