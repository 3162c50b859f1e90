// The player's lifetime statistics: races, stages, rallies, championships, cars, drivers,
// surfaces, the records of each stage and the achievement counters. Member names are the
// keys the saves store them under, the statistics pages bind and the unlock conditions
// query ("GameStats_StatsContainer/Race/Position").
#pragma once
#include <cstdint>
#include <vector>

#include "game/gamedata/stats/StatsArray.h"
#include "libs/db/progression/Statistic.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace TextLib {
class TextEntry;
}

namespace GameStats {

// Races an item needs before its win ratio can make it the favourite.
inline constexpr int32_t kMinRacesForRatioFavourite = 5;

// A current run and the best run of something (stages won in a row ...).
struct StatsStreak {
    int32_t& current;
    int32_t& best;
    // One more on success, back to 0 otherwise; the best keeps the longest run.
    void Update(bool success)
    {
        current = success ? current + 1 : 0;
        if (current > best) best = current;
    }
};

// A favourite item (stage, car, driver ...): its id, its name and how favoured it is.
struct FavouriteInfo {
    uint64_t m_uiFavoriteHash = 0;
    char16_t m_zsFavouriteName[128] = {};
    int32_t m_uiFavouritionValue = 0;
    // Takes the id and the shown form of the name (at most 127 characters).
    void Set(uint64_t id, const TextLib::TextEntry& name);
    void Clear() { *this = FavouriteInfo(); }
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

// The time a record holds before any is set: every valid race time (below an hour) beats it.
inline constexpr float kNoRecordTime = 3600.0f;

struct TrackRecord {
    char16_t PlayerName[19] = {};
    uint64_t UsedCar = ZUN::CObjectId::kEmpty;
    float RecordTime = kNoRecordTime;
    // At most 18 characters of the name are kept, the rest zero; null empties the name.
    void SetPlayerName(const char16_t* name);
    ZUN_METADATA_DECLARE(TrackRecord);
};

struct SingleTrackRecordStats {
    // The best times a stage keeps.
    static constexpr size_t kMaxRecords = 10;
    uint64_t Id = ZUN::CObjectId::kEmpty;
    TrackRecord Records[kMaxRecords];
    // Entries counted as held, 0 to 10; a new table counts all ten.
    int32_t m_iRecordCount = int32_t(kMaxRecords);

    // Moves the entries from the position on one place down and writes the entry there; a
    // table holding ten entries (or a position past the count) ignores it.
    void InsertRecord(size_t position, const TrackRecord& entry);
    // One entry fewer (none stays none); answers the new count.
    int32_t DropLast();
    // The track's ranking as the menus show it: the database's default records of the track,
    // then this table's own entries, fastest first, at most ten.
    void GetRanking(std::vector<TrackRecord>& ranking) const;
    // Whether `run` with `time` takes a place in the ranking; `rank` gets the ranking's size
    // with the run, then, when it does, its place counted from 1.
    bool FindRank(float time, int32_t& rank, const TrackRecord& run = TrackRecord()) const;
    // Keeps the run among the table's own entries, in time order, when it ranks; the slowest
    // of a full table makes room. False when it does not rank.
    bool Record(const TrackRecord& run);
    ZUN_METADATA_DECLARE(SingleTrackRecordStats);
};

struct TracksRecordStats : dblib::Statistic {
    // Room for every track of the game.
    static constexpr size_t kTrackRoom = 142;
    const uint64_t* GetTypeId() const override;
    // The track's table, claimed on first use; null when every place holds another track.
    // The places are made on the first claim.
    SingleTrackRecordStats* GetTrack(uint64_t track)
    {
        if (TrackRecords.m_oValues.Empty()) TrackRecords.Init(kTrackRoom);
        return TrackRecords.FindOrClaim(track, true);
    }
    StatsArray<SingleTrackRecordStats> TrackRecords;
    ZUN_METADATA_DECLARE(TracksRecordStats);
};

struct RaceStats : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    RaceStats() = default;
    RaceStats(const RaceStats& other) : dblib::Statistic() { *this = other; }
    // Copies every reflected member (of "TrackTime" the name's first 19 characters); the
    // statistic base part stays.
    RaceStats& operator=(const RaceStats& other);
    // Back to the state of a new record (the race observer's reset).
    void Clear() { *this = RaceStats(); }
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

    static constexpr size_t kRallies = 22;
    void Init();
    // Totals to 0 and "Rallies" emptied; without `keep` the streak and the favourite too.
    void Reset(bool keep);
    void AddFrom(const EventExtendedStats& other);
    // Totals from "Rallies", the victory ratio and the favourite rally.
    void Recompute();
    StatsStreak RalliesWonStreak() { return {CurrentRalliesWonInARow, RalliesWonInARow}; }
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

    static constexpr size_t kTracks = 142;
    static constexpr size_t kSurfaces = 20;
    static constexpr size_t kVehicles = 26;
    void Init();
    // Totals and derived values to 0 and the tables emptied; without `keep` the streaks and
    // the favourites too.
    void Reset(bool keep);
    void AddFrom(const GenericStats& other);
    // Stage totals from "Tracks", the victory ratio, the distinct stages, the favourite
    // stage and the favourite surface.
    void Recompute();
    // The entry of the vehicle's statistics key, claimed when missing; null for a vehicle the
    // database lacks or a full table.
    VehicleStats* ClaimVehicle(const ZUN::CObjectId& vehicle);
    void UpdateFavouriteCar();
    // Over the drivers of the category (all drivers for 0 or the empty id).
    void UpdateFavouriteDriver(const StatsArray<PilotStats>& pilots, uint64_t category);
    StatsStreak StageWonStreak() { return {CurrentStageWonInARow, StageWonInARow}; }
    StatsStreak NoDamageStreak() { return {CurrentStageInARowWithoutDamage, StageInARowWithoutDamage}; }
    ZUN_METADATA_DECLARE(GenericStats);
};

struct CategoryStats {
    uint64_t Id = 0;
    GenericStats General;
    EventExtendedStats SinglePlayerOnlyStats;
    void Init()
    {
        General.Init();
        SinglePlayerOnlyStats.Init();
    }
    void Reset(bool keep)
    {
        General.Reset(keep);
        SinglePlayerOnlyStats.Reset(keep);
    }
    ZUN_METADATA_DECLARE(CategoryStats);
};

struct GlobalStats : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    CategoryStats HallOfFameStats;
    StatsArray<CategoryStats> CategoriesStats;
    FavouriteInfo FavouriteCategory;
    StatsArray<PilotStats> Pilots;

    // The hall of fame and every category entry get their tables; room for that many
    // categories and drivers.
    void Init(size_t categories, size_t pilots);
    // The category's entry under its statistics key (its "StatisticsRefCategory" or its own
    // id); null when the database lacks the category or (claiming) the table is full.
    CategoryStats* FindCategory(const ZUN::CObjectId& category);
    CategoryStats* ClaimCategory(const ZUN::CObjectId& category);
    // An entry for each category the database lists for single-player play, in its order.
    void ClaimCategoriesOfMode();
    // The hall of fame adds every claimed category, then recomputes.
    void AggregateHallOfFame();
    // The hall of fame summed afresh (its streaks and favourites kept) and its favourite
    // driver over all drivers.
    void RecomputeAll();
    // The block's own derived values after a race or a rally: the hall of fame summed afresh,
    // then the favourite category (by stages raced in its cars) and the favourite car (by
    // distance over every category).
    void RecomputeOwn();
    // Seconds raced over all categories, each cut to whole minutes.
    float GetTotalRacedTime() const;
    // Metres over all categories, each cut to whole kilometres.
    float GetTotalDistanceRun() const;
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

// What a merge of two tables adds up per entry kind.
void AddCounters(TrackStats& to, const TrackStats& from);
void AddCounters(SurfaceStats& to, const SurfaceStats& from);
void AddCounters(RallyStats& to, const RallyStats& from);

// Which block of the container the game fills: offline play or online play.
enum class StatsMode : int32_t { Offline = 0, Online = 1 };
const ZUN::Metadata::XmlEnum* GetXmlEnum(StatsMode);

// What the statistics are told of a race besides its record.
struct RaceOutcome {
    // An online race: its counters count without crossing the line, and it keeps no record.
    bool online = false;
    // The race had a car for the player.
    bool hasPlayerVehicle = true;
    // The driver's shown name, for the track records.
    const char16_t* driverName = nullptr;
};

// One event of a category the game modes report (a championship of that category ended):
// outcome 1 is a win, the value its points.
struct CategoryEventRecord {
    ZUN::CObjectId category;
    int32_t outcome = 0;
    int32_t value = 0;
};

struct StatsContainer : dblib::Statistic {
    const uint64_t* GetTypeId() const override;
    // Folds the "Race" record into the active block under the category (or the category it
    // counts under): the category's counters, streaks, track, driver, car, rally and surface
    // tables, the track's records for an offline race, then the derived values. A race the
    // player did not finish sets "Position" to -1 and counts nothing; "Academy" races count
    // nothing either. False when the category has no record to count in (the database
    // lacks it): the race's end goes no further.
    bool UpdateRaceStatistics(const ZUN::CObjectId& category, const RaceOutcome& race, TracksRecordStats* records);
    // The run of the "Race" record, under the driver's shown name, enters its track's table
    // when it crossed the line and ranks there; false when it did not enter.
    bool UpdateTrackRecord(TracksRecordStats& records, const char16_t* driverName);
    // Every category's derived values and then the block's own, in the active block.
    void RefreshDerivedStatistics();
    // In the active block, the category (or the one it counts under) counts one more event,
    // one more win for outcome 1, and adds the value to its points; then the block's own
    // derived values. False, nothing counted, for a category the database lacks.
    bool RecordCategoryEvent(const CategoryEventRecord& event);
    // The block the current mode fills.
    GlobalStats& GetActiveStats() { return m_eStatsMode == GameStats::StatsMode::Online ? m_OnlineGameStats : m_OfflineGameStats; }

    RaceStats Race;
    GlobalStats m_OfflineGameStats;
    GlobalStats m_OnlineGameStats;
    GameStats::StatsMode m_eStatsMode = GameStats::StatsMode::Offline;
    AchievementStats m_oAchievementStats;
    int32_t NumOfWonStars = 0;
    // The game mode being played ("Rally", "SingleStage" ...); empty outside a mode. Not
    // saved: the running mode sets it and clears it when it ends.
    ZUN::CObjectId m_oGameModeId;
    ZUN_METADATA_DECLARE(StatsContainer);
};

} // namespace GameStats
