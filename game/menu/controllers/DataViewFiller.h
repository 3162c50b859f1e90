// Copies database records and event results into the data-view records the set-up, result
// and standings pages bind by member name. It holds only the working results of the rally
// tables, reused from one fill to the next: a controller that needs it keeps one by value,
// and every operation writes only the record it is given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/dataviews/OnlineRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/dataviews/VehicleRecords.h"

namespace DB {
class Category;
class Rally;
class Track;
class Vehicle;
struct Terrain;
struct TrackTerrain;
} // namespace DB
class CAbsVehicleResults;
namespace GameData {
class EventContainer;
class EventHistoryItem;
class EventResult;
class ItemResults;
class OLChampionship;
class OLSingleStageItemResult;
struct OLStanding;
} // namespace GameData
namespace ONLINE {
class MatchData;
class SearchManagerBase;
} // namespace ONLINE
class ICareerProgram;
class IGameStatsModule;
class ParticipantId;
class IInRaceResults;
class IPlayerChoices;
namespace DB {
struct RosterEntry;
}
class IPhantomModule;
namespace DataView {
class GhostRowMov;
class TimeAttackResultsDataView;
class TournamentPhaseResults;
class TournamentBasePhaseResults;
class TournamentResultsDataView;
class TournamentStandingsDataView;
} // namespace DataView

class DataViewFiller {
public:
    // The icons of a rally's stages by their place: the first seven have one each; a later
    // stage shows none (the empty name).
    static constexpr const char* kStageIcons[] = {"special_01", "special_02", "special_03", "special_04",
                                                  "special_05", "special_06", "special_07"};
    static const char* StageIconAt(size_t index);
    // The kinds of content the database's lock lists name.
    static constexpr const char* kRallyContent = "Rally";
    static constexpr const char* kStageContent = "Stage";

    // How many ghosts of the rally's stage at that place are stored, online or local ones.
    using GhostCount = int32_t (*)(const ZUN::CObjectId& rally, int32_t stage, bool online);
    // The save system's count of the player's stored ghosts.
    static int32_t CountStoredGhosts(const ZUN::CObjectId& rally, int32_t stage, bool online);

    // A rally and its stages: nothing for a rally the database lacks (false). `stageCount`
    // other than 0 lists that many of its stages (never more than it has); with
    // `ghostFlags` each stage says whether a local and an online ghost of it are stored.
    bool FillRally(DataView::Rally& rally, const ZUN::CObjectId& id, bool ghostFlags, size_t stageCount,
                   GhostCount ghosts = &CountStoredGhosts) const;
    // The big logo of the rally raced: the chosen rally, or for a lone stage the rally holding
    // it; "" without the player's choices, such a rally or a logo. The name is the database's.
    const char* RaceRallyBigLogo(const IPlayerChoices* choices) const;
    // The stage from its track record: key, the rally that runs it (kept when none does),
    // name, description, difficulty, length, picture, no icon, number 0, whether it is
    // locked away, its pictures and its surfaces with their shares in the track's order.
    void FillStage(DataView::Stage& stage, const DB::Track& track) const;
    // The same from the track's id; false, and nothing written, for a track the database
    // does not hold.
    bool FillStageById(DataView::Stage& stage, const ZUN::CObjectId& track) const;
    // One surface from its record (nothing without one).
    void FillStageTerrain(DataView::Terrain& entry, const DB::Terrain* terrain) const;
    // The nation of that id, none marked in use but `selected`; nothing for an unknown one.
    void FillNationById(DataView::Nation& nation, const ZUN::CObjectId& id, const ZUN::CObjectId& selected) const;
    // Whether the database's lock list of that kind ("Rally", "Stage") leaves the item open.
    bool IsContentEnabled(const ZUN::CObjectId& kind, const ZUN::CObjectId& item) const;
    // A car with its category card; a null car clears its five pictures only.
    void FillVehicle(DataView::Vehicle& vehicle, const DB::Vehicle* record) const;
    void FillVehicleById(DataView::Vehicle& vehicle, const ZUN::CObjectId& id) const;
    // A driver with that car.
    void FillDriver(DataView::Driver& driver, const ZUN::CObjectId& driverId, const ZUN::CObjectId& vehicleId) const;
    // A result row of a stage: its place (index + 1), the driver of the result's roster
    // entry, and for a stage result its time, penalty and retirement (other kinds keep
    // those three as they were).
    void FillStageResultRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                            const ZUN::CObjectId& roster) const;
    // The same with the time only: never retired.
    void FillStageTimeRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                          const ZUN::CObjectId& roster) const;

    // The trend arrows of a standings row: places gained, lost, kept.
    static constexpr const char* kTrendUp = "freccia_su";
    static constexpr const char* kTrendDown = "freccia_giu";
    static constexpr const char* kTrendSame = "freccia_uguale";
    // A stage whose every driver behind the winner retired has no slowest classified time:
    // the super-rally rows count from this one.
    static constexpr double kNoSlowestTime = 3600.0;
    // The row marks of the data-view states: a human player's row, and no player's number.
    static constexpr int32_t kNoPlayerNumber = 4;

    DataViewFiller();
    ~DataViewFiller();
    DataViewFiller(const DataViewFiller&) = delete;
    DataViewFiller& operator=(const DataViewFiller&) = delete;
    DataViewFiller(DataViewFiller&&) noexcept;
    DataViewFiller& operator=(DataViewFiller&&) noexcept;

    // The trend of the participant at `index` in the current table against the table before
    // the latest race (none: the empty string). Absent before, he counts as gaining.
    static const char* TrendArrow(const GameData::EventResult* earlier, const ParticipantId& participant, size_t index);
    // A human player's row is highlighted; its player number is his configuration's when
    // more than one plays and the database knows it, else 4.
    void MarkPlayerRow(DataView::BaseResultRow& row, const ParticipantId& participant,
                       const IPlayerChoices& choices) const;
    // The time of a stage result under the super-rally rule: the slowest classified time
    // plus the wrecked-vehicle penalty of the damage configuration.
    static float SuperRallyTime(double slowest);
    // The slowest classified time of the stage: walking from the last result down to the
    // second (the winner's is never read), the first neither retired nor under the
    // super-rally rule; 3600 s when none is.
    static double SlowestClassifiedTime(const GameData::EventResult& stage);

    // The standings of the stage container named by `container` ("SingleStageContainer",
    // "SuperSingleStageContainer", "PowerStageContainer"): the rally and stage chosen, the
    // stage's number in its rally (1 of 1 for a lone stage), one row per result in ranked
    // order (the stage's own ranking, also before the stage has ended), drivers from the current roster, players marked, a result under the
    // super-rally rule timed from the slowest classified driver. The rows are replaced;
    // false, with the rows emptied, when the results module holds no such container.
    bool FillSpecialStageStandings(DataView::SpecialStageStandings& standings, const IInRaceResults& results,
                                   const IPlayerChoices& choices, const ZUN::CObjectId& container) const;
    // The same from a lone stage's own results: its rally and stage chosen, number 1 of 1,
    // one row per result in their order.
    void FillLoneStageStandings(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                const IPlayerChoices& choices) const;
    // The stage container's standings from the results module, ranked as the stage ranks
    // them; false when the module holds no such container.
    static bool CopyRankedStageStandings(const IInRaceResults& results, const ZUN::CObjectId& container,
                                         GameData::EventResult& stage);
    // The row indexes (0-based, in ranked order) of the first four results under the super-rally rule into
    // `rows`; the slots after them keep their values. Nothing without `rows`.
    void FindSuperRallyRows(int32_t* rows, const IInRaceResults& results, const ZUN::CObjectId& container) const;
    // The rally's standings after its latest stage: the stage just run, its number, one row
    // per driver of the standings (counted over the stage just run once every driver of it is
    // through) with the stage's time, penalty and trend. The rows are replaced.
    void FillRallyStandings(DataView::RallyStandings& standings, const IInRaceResults& results,
                            const ZUN::CObjectId& roster, const IPlayerChoices& choices);
    // One rally row: driver, place, rally time and, when the driver has a result of the
    // stage, its time (a super-rally one with the penalty), penalty and retirement.
    void FillRallyStandingsRow(DataView::RallyStandingsRow& row, const DB::RosterEntry& entry,
                               const GameData::EventResult& current, const GameData::EventResult* earlier,
                               const GameData::EventResult& stage, size_t index) const;
    // The overview of the rally: one column of rally standings per stage run so far, the last
    // of them selected.
    void FillRallyStandingsOverview(DataView::RallyStandingsOverview& overview, const IInRaceResults& results,
                                    const ZUN::CObjectId& roster, const IPlayerChoices& choices);
    // The record rank ("%u") and the time ("%02u:%02u:%u", milliseconds unpadded) of the last
    // race, from the statistics; nothing without them.
    void FillStageTimeTexts(DataView::StageTime& texts, const IGameStatsModule& stats) const;
    // The time text alone.
    static void FormatStageTime(ZUN::TString& out, float seconds);
    // The championship's table between its rallies: the event's name (the career event's, else
    // the official or a custom calendar's title), the category, the rally, and one row per
    // driver with his points, trend and power-stage place in the rally just run.
    // Given the event chain the results follow, a rally the players have all left before its
    // last stage is counted as the mode will count it (RallyLeftByEveryPlayer).
    void FillChampionshipStandings(DataView::ChampionshipStandings& standings, const IInRaceResults& results,
                                   const ZUN::CObjectId& roster, const IPlayerChoices& choices,
                                   const ICareerProgram* career,
                                   const GameData::EventContainer* chain = nullptr) const;
    // The championship's item of the rally at that place when the rally's last stage has just
    // been run and the mode has not yet taken the rally into the championship (the table then
    // counts the rally with that stage); null otherwise.
    static GameData::EventHistoryItem* RallyJustEnded(const IInRaceResults& results, int32_t completed);
    // The championship's standings once the rally under way is counted (on a copy of the
    // event chain), when the stage just run left every player out of it before its last stage (the mode then runs the rest of
    // the rally without them, its stages simulated as it will simulate them, and counts it):
    // into `out` (championship items), the rally's own standings into `rally` (rally items).
    // False, with both as they were, in any other case.
    static bool RallyLeftByEveryPlayer(const GameData::EventContainer& chain, const IInRaceResults& results,
                                       const IPlayerChoices& choices, GameData::EventResult& out,
                                       GameData::EventResult& rally);
    void FillChampionshipStandingsRow(DataView::ChampionshipStandingsRow& row, const DB::RosterEntry& entry,
                                      const GameData::EventResult& current, const GameData::EventResult* earlier,
                                      size_t index) const;
    // A championship row whose score is the points gained since the earlier standings.
    void FillChampionshipGainRow(DataView::ChampionshipStandingsRow& row, const ZUN::CObjectId& driver,
                                 const ZUN::CObjectId& vehicle, const GameData::EventResult& current,
                                 const GameData::EventResult* earlier, size_t index) const;
    // The duel just run of a tournament: the rally's logo and name, the stage's name, and
    // one row per driver of the duel, faster first, with his pictures, flag, time and gap to
    // the winner, the human players marked. Rows past the duel's drivers are cleared (no
    // driver, picture, time or gap shown), so no row keeps an earlier duel's driver.
    void FillTournamentResults(DataView::TournamentResultsDataView& view, const IInRaceResults& results,
                               const IPlayerChoices& choices) const;
    // The time attack's comparison of the player's run (player configuration 0's) with the
    // ghost's (slot 0's, else slot 1's): totals, the gap, five sector times (a super special
    // stage's lap times, as many as its laps) with a green or red mark each, the car
    // pictures. Nothing without the roster; no ghost's result: "HasPhantom" false and
    // "Won" true.
    void FillTimeAttackResults(DataView::TimeAttackResultsDataView& view, const IInRaceResults& results,
                               const IPhantomModule* ghosts, const ZUN::CObjectId& roster,
                               const ZUN::CObjectId& track) const;
    // A sector's gap with its marks: the player's "sector_green" when the ghost was not
    // faster, else "sector_red" (and the ghost's the other).
    void FillSectorGap(DataView::GhostRowMov& row, float player, float ghost) const;
    // The run's time of sector `k` of `count` (a lap on a super special stage).
    static float SectorTime(const CAbsVehicleResults& run, size_t k, bool lapTimes);

    // Whether the participant is one of the human players' (player configurations 0 to the
    // number of players - 1).
    static bool IsHumanParticipant(const ParticipantId& participant, int32_t players);

    // The bracket of a knockout of `n` drivers (a power of two, 2^L): races in bracket order,
    // the first level's n/2 (level L) first, down to the final (level 1); level 0 past it.
    // A count that is no power of two has no levels.
    static int32_t TournamentLevelOfRace(int32_t race, int32_t n);
    static int32_t TournamentFirstRaceOfLevel(int32_t level, int32_t n);
    // What an entry of the bracket shows before it is filled: drawn in full, no flag up.
    static constexpr uint8_t kEntryAlpha = 0;
    // An eliminated or waiting driver is drawn faded.
    static constexpr uint8_t kFadedAlpha = 100;
    // The tournament's bracket: the first level's pairs, who went through from each race so
    // far, the human players' entries, and the winner once the final is decided. Every entry
    // starts again from its reset flags and its full drawing, so a bracket shown after an
    // earlier tournament of the run keeps nothing of it. `complete` resolves the races still
    // to run: to the end of the current level while a human player is still in, else to the
    // final.
    void FillTournamentStandings(DataView::TournamentStandingsDataView& view, IInRaceResults* results,
                                 const IPlayerChoices& choices, bool complete) const;

    // What the online result pages read of the match: its mode (101 single stage, 102
    // rally, 103 championship, 104 super special stage), its series, the stage, rally and
    // category chosen, and the session's match attributes ("category", "rally",
    // "policy"). Any of them may be missing.
    struct OLMatch {
        int32_t mode = 0;
        const GameData::OLChampionship* series = nullptr;
        const DB::Track* track = nullptr;
        const DB::Rally* rally = nullptr;
        const DB::Category* category = nullptr;
        const ONLINE::MatchData* attributes = nullptr;
    };
    // One online player in the race just run, as the sectors page reads him: the
    // cumulative split times at the ends of sectors 1 to 4 (0: none), his total time, the
    // distance still to run (0 once finished) and his car.
    struct OLCompetitor {
        const char16_t* name = nullptr;
        uint64_t key = 0;
        bool isLocal = false;
        bool disconnected = false;
        float splits[4] = {};
        float totalTime = 0.0f;
        float distanceToEnd = 0.0f;
        const DB::Vehicle* vehicle = nullptr;
    };
    static constexpr int32_t kOLWholeRace = 5;
    static constexpr size_t kOLRaceSlots = 7;
    static constexpr size_t kOLPointColumns = 13;
    // The online tables' marks: a race the player has no points in, and a race not run.
    static constexpr int32_t kOLNoPoints = -1;
    static constexpr int32_t kOLNotRun = -2;
    static constexpr const char* kNoRallyPicture = "no_rally";
    static constexpr const char* kWorldFlag = "world";
    // The starting grid's readiness icons (the second of each pair for the two-player
    // layout) and its empty slot's name.
    static constexpr const char* kOLGridNotReady = "ol_NOready";
    static constexpr const char* kOLGridNotReady2P = "ol_NOready_2P";
    static constexpr const char* kOLGridExit = "ol_exit";
    static constexpr const char* kOLGridExit2P = "ol_exit_2P";
    static constexpr const char* kOLEmptySlotName = "EMPTY_STRING";
    static constexpr uint16_t kOLEmptySlotRow = 3;

    // The competitor of a race's result row: its player, its split times (the lap's four
    // sector times), its total time and distance to the end.
    static OLCompetitor OLCompetitorOf(const GameData::OLSingleStageItemResult& item);
    // A player's row of an online result: place, power-stage place (position - 1 on a
    // power stage, else -1), name (32 units at most), time, whether he did not finish (no
    // time, or distance still to run), his car's brand logos, his marks and key.
    static void FillOLBaseResultRow(DataView::OLBaseResultRow& row, const GameData::OLSingleStageItemResult& item,
                                    int32_t position, bool powerStage);
    // The stage's results: the rows of the results in the order given, counted from 1 over
    // every result, those without an outcome (neither finished nor dropped out) skipped.
    // In mode 104 the event counter shows 0 of 0 until a second race is recorded.
    static void FillOLSpecialStageStandings(DataView::OLSpecialStageStandings& standings,
                                            const GameData::OLSingleStageItemResult* const* items, size_t count,
                                            const OLMatch& match, bool powerStage);
    static void FillOLSectorsHeader(DataView::OLSectorsStandings& standings, const OLMatch& match);
    // The rally's (the current race's total-time table) and the championship's (points)
    // standings: every row, or with `podiumAndOwn` the first three and the local player's;
    // each row's trend against the order before the latest race.
    static void FillOLRallyStandings(DataView::OLRallyStandings& standings, const OLMatch& match, bool podiumAndOwn);
    static void FillOLChampionshipStandings(DataView::OLChampionshipStandings& standings, const OLMatch& match,
                                            bool podiumAndOwn);
    // The trend of a row at 1-based place `position` whose previous place (0-based) was
    // `previous` (negative: none, shown as unchanged).
    static const char* OLTrend(int32_t position, int32_t previous);
    // One sector's table (sector 0 to 4, or 5 for the whole race) of the competitors
    // (reordered by the sector's times): the leaders and the local player, `limit` rows
    // when he is among the first `limit`, else the first `limit` - 1 and his.
    static void FillOLSectorTable(int32_t sector, DataView::OLBaseResultRowList& rows, OLCompetitor* competitors,
                                  size_t count, size_t limit, bool powerStage);
    // The five sectors' tables (2 rows each) and the totals of sector `totalsSector` (16).
    static void FillOLSectorsStandings(DataView::OLSectorsStandings& standings, const OLCompetitor* competitors,
                                       size_t count, int32_t totalsSector);
    // The rally's stage by stage overview: stage `selected` (0-based) of the series'
    // total-time tables, or, past the last stage raced, its name only ("RALLY_OVERVIEW_EMPTY").
    static void FillOLRallyStandingsOverview(DataView::OLRallyStandingsOverview& overview, int32_t selected,
                                             const OLMatch& match);
    // The head-to-head header of the first two results in `items`: the first one's driver's
    // left car picture and his championship points, the second one's right picture and
    // points. Pictures start empty; a side without a result keeps the empty picture, a
    // participant without a standings entry leaves his score as it was.
    static void FillOLDuelHeader(ZUN::TString& leftPicture, ZUN::TString& rightPicture, int32_t& leftScore,
                                 int32_t& rightScore, const OLMatch& match,
                                 const GameData::OLSingleStageItemResult* const* items, size_t count);
    // The same over the online results of the match's event result, in their stored order.
    static void FillOLDuelHeaderFromResult(ZUN::TString& leftPicture, ZUN::TString& rightPicture, int32_t& leftScore,
                                           int32_t& rightScore, const OLMatch& match,
                                           const GameData::EventResult& result);
    // The starting grid: one row per player slot of the online race, in slot order
    // (`slotPlayers[i]` the id of the player in slot i, 0 for an empty slot). A slot whose
    // player has an online result in `result` shows his name (cut to 32 characters), his
    // grid place counted from 1, not ready (exited when he has left), his car's maker and
    // his flags; any other slot shows as empty ("EMPTY_STRING", place 0, exited).
    static void FillOLStartingGrid(DataView::OLStartingGrid& grid, const uint64_t* slotPlayers, size_t slotCount,
                                   const GameData::EventResult* result);
    // The championship's overview: a flag per race run and, per player of the standings,
    // his points in each race (-1: none or dropped out), padded with -2 to 13 races.
    static void FillOLChampionshipStandingsOverview(DataView::OLChampionshipStandingsOverview& overview,
                                                    const OLMatch& match);

    // The rally and stage names of a match found or joined: the installed records the
    // match's "rally" and "track" name, the online content table's entry for a record this
    // installation lacks, and before they are chosen the voting texts ("policy" 1) or the
    // host-choice ones. The stage is named only with its rally. Returns the rally record
    // (the stand-in "NODLC_RALLY" for a missing one; null when none is chosen).
    static const DB::Rally* FillOLMatchPlaceNames(TextLib::TextEntry& rallyName, TextLib::TextEntry& stageName,
                                                  const ONLINE::MatchData& match);
    // One row of the search results: `position` counted from 1, the host's name (32 units
    // at most), its players (at least 1) of the match's room, mode, whether its race runs,
    // the category's left logo, privacy, its packs ("dlc", locked unless every one is in
    // `installedPacks`), rally and stage names, policy, the series' progress (modes 102 and
    // 103; 1 of 1 otherwise) and damage.
    static void FillOLSearchResultsRow(DataView::OLSearchResultsRow& row, int32_t position,
                                       std::u16string_view hostName, int32_t players, const ONLINE::MatchData& match,
                                       uint32_t installedPacks);
    // The search's results, a row per match found in the search's order; while the search
    // has no result list yet the record says it is being retrieved and holds no rows.
    static void FillOLSearchResults(DataView::OLSearchResults& results, ONLINE::SearchManagerBase& search,
                                    uint32_t installedPacks);

private:
    // Kept between fills so that a page refilled often reuses their room.
    struct Scratch;
    void FillRallyColumn(DataView::RallyStandings& column, const GameData::EventResult& current,
                         const GameData::EventResult* earlier, const GameData::EventResult& stage,
                         const ZUN::CObjectId& roster, const IPlayerChoices& choices) const;
    void FillStandingsRows(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                           const IPlayerChoices& choices) const;
    std::unique_ptr<Scratch> m_pScratch;
    void FillRowDriver(DataView::BaseResultRow& row, const GameData::ItemResults& item,
                       const ZUN::CObjectId& roster) const;
};
