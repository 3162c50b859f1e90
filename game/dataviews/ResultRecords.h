// The records of the offline result and standings pages: stage times, result rows with
// their driver, challenge results, stage, rally, party and championship standings, the
// championship and rally overviews, and the statistics pages.
#pragma once
#include <cstdint>

#include "game/dataviews/DataViewStates.h"
#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace DataView {

// A stage's position and time as texts.
struct StageTime {
    // Both are texts here, unlike the integer place and float time of BaseResultRow, so formatting
    // must happen before they are stored.
    ZUN::TString Position;
    ZUN::TString RaceTime;
    ZUN_METADATA_DECLARE(StageTime);
};

// One driver's row of a result or standings page.
struct BaseResultRow {
    // The fillers count from 1, so the default 0 is no real place.
    int32_t Position = 0;
    DataView::Driver Pilot;
    // On a challenge page this is compared directly with TimeToBeat, so both must be in the same
    // unit.
    float RaceTime = 0.0f;
    float PenaltyTime = 0.0f;
    bool Retired = false;
    // FillPartyStandings stores the index of the human's configuration, counted from 0, or 5 for a
    // driver no player drives.
    int32_t PlayerNumber = 0;
    // HIGHLIGHTED marks a player's own row; the fillers set DEFAULT on the others.
    ItemState State = DEFAULT;
    ZUN_METADATA_DECLARE(BaseResultRow);
};

// The array sits in a record of its own so that it can be described and nested like any other
// record.
struct BaseResultRowList {
    ZUN::CGrowableArray<DataView::BaseResultRow> Result;
    ZUN_METADATA_DECLARE(BaseResultRowList);
};

// An academy challenge's outcome and the result rows.
struct ChallengeResults {
    bool Passed = false;
    // True only together with Passed, and only if neither a pass nor a mastery was saved before.
    bool PassedFirstTime = false;
    bool Mastered = false;
    // An earlier pass does not prevent this; only a saved mastery does.
    bool MasteredFirstTime = false;
    float TimeToBeat = 0.0f;
    // Written when the player's row is found, from that row's car.
    TextLib::TextEntry CarName;
    DataView::BaseResultRowList Results;
    ZUN_METADATA_DECLARE(ChallengeResults);
};

// A rally, one of its stages and the common rows for that stage.
struct SpecialStageStandings {
    DataView::Rally CurrentRally;
    DataView::Stage CurrentStage;
    int32_t StageNumber = 0;
    DataView::BaseResultRowList Results;
    ZUN_METADATA_DECLARE(SpecialStageStandings);
};

// Extends the common row by embedding, not by inheritance, so common fields are reached through
// BaseInfo.
struct RallyStandingsRow {
    DataView::BaseResultRow BaseInfo;
    // A bare pointer: the record does not own the text, which must live at least as long as the
    // record uses it.
    const char* DriverTrend = nullptr;
    float RallyTime = 0.0f;
    // Separate from BaseInfo.PenaltyTime; writing one does not change the other.
    float PenaltyTime = 0.0f;
    bool HasPenalty = false;
    ZUN_METADATA_DECLARE(RallyStandingsRow);
};

struct RallyStandingsRowList {
    ZUN::CGrowableArray<DataView::RallyStandingsRow> Result;
    ZUN_METADATA_DECLARE(RallyStandingsRowList);
};

// Complete in itself, which lets the rally overview hold several of them as columns.
struct RallyStandings {
    DataView::Rally CurrentRally;
    DataView::Stage CurrentStage;
    int32_t CurrentStageNum = 0;
    DataView::RallyStandingsRowList Results;
    ZUN_METADATA_DECLARE(RallyStandings);
};

// Adds no field to the common row, but keeps the BaseInfo step that the other standings rows have.
struct RallyPartyStandingsRow {
    DataView::BaseResultRow BaseInfo;
    ZUN_METADATA_DECLARE(RallyPartyStandingsRow);
};

// FillPartyStandings takes this array directly, not the list record around it.
struct RallyPartyStandingsRowList {
    ZUN::CGrowableArray<DataView::RallyPartyStandingsRow> Result;
    ZUN_METADATA_DECLARE(RallyPartyStandingsRowList);
};

struct RallyPartyStandings {
    DataView::RallyPartyStandingsRowList Results;
    ZUN_METADATA_DECLARE(RallyPartyStandings);
};

// The common row with the championship's own score and power stage place.
struct ChampionshipStandingsRow {
    DataView::BaseResultRow BaseInfo;
    // Not owned by the record, like the rally row's trend text.
    const char* DriverGlobalTrend = nullptr;
    int32_t Score = 0;
    int32_t PowerStagePosition = 0;
    ZUN_METADATA_DECLARE(ChampionshipStandingsRow);
};

struct ChampionshipStandingsRowList {
    ZUN::CGrowableArray<DataView::ChampionshipStandingsRow> Result;
    ZUN_METADATA_DECLARE(ChampionshipStandingsRowList);
};

// The only standings record here with texts for its event and category.
struct ChampionshipStandings {
    TextLib::TextEntry EventName;
    TextLib::TextEntry CurrentCategory;
    DataView::Rally CurrentRally;
    int32_t NumRallies = 0;
    int32_t CurrentRallyID = 0;
    DataView::ChampionshipStandingsRowList Results;
    ZUN_METADATA_DECLARE(ChampionshipStandings);
};

// HasRaced is kept beside the points, so a cell with 0 points can still tell a rally that was
// driven from one that was not.
struct ChampionshipOverviewPoint {
    int32_t Point = 0;
    bool HasRaced = false;
    bool IsIncluded = false;
    ZUN_METADATA_DECLARE(ChampionshipOverviewPoint);
};

// Registered at start-up; no page holds one.
struct ChampionshipOverviewPointList {
    ZUN::CGrowableArray<DataView::ChampionshipOverviewPoint> Point;
    ZUN_METADATA_DECLARE(ChampionshipOverviewPointList);
};

// One cell plus what belongs to its rally; the flag is a pointer the record does not own.
struct ChampionshipOverviewColumn {
    DataView::ChampionshipOverviewPoint Point;
    const char* RallyFlag = nullptr;
    int32_t PowerStagePosition = 0;
    ZUN_METADATA_DECLARE(ChampionshipOverviewColumn);
};

// Held by each driver's row, so the grid is stored row by row.
struct ChampionshipOverviewColumnList {
    ZUN::CGrowableArray<DataView::ChampionshipOverviewColumn> Column;
    ZUN_METADATA_DECLARE(ChampionshipOverviewColumnList);
};

// A driver's row of the championship overview: the base row is its "DriverInfo".
struct ChampionshipOverviewRow {
    DataView::BaseResultRow DriverInfo;
    DataView::ChampionshipOverviewColumnList Columns;
    int32_t TotalPoints = 0;
    ZUN_METADATA_DECLARE(ChampionshipOverviewRow);
};

struct ChampionshipOverviewRowList {
    ZUN::CGrowableArray<DataView::ChampionshipOverviewRow> Standing;
    ZUN_METADATA_DECLARE(ChampionshipOverviewRowList);
};

// The root of the overview; the rows, columns and cells hang below it by value, so copying it
// copies the whole tree.
struct ChampionshipOverview {
    DataView::ChampionshipOverviewRowList Results;
    ZUN_METADATA_DECLARE(ChampionshipOverview);
};

// Registered at start-up; no page holds one.
struct RallyStandingsOverviewColumn {
    DataView::RallyStandings Results;
    ZUN_METADATA_DECLARE(RallyStandingsOverviewColumn);
};

// The overview's columns are whole rally standings.
struct RallyStandingsOverviewColumnList {
    ZUN::CGrowableArray<DataView::RallyStandings> Standing;
    ZUN_METADATA_DECLARE(RallyStandingsOverviewColumnList);
};

// Stages appear as numbers at this level; the stage records themselves are inside the standings.
struct RallyStandingsOverview {
    DataView::Rally CurrentRally;
    int32_t SelectedStage = 0;
    int32_t CurrentStage = 0;
    int32_t StageCount = 0;
    const char* CurrentStageLogo = nullptr;
    DataView::RallyStandingsOverviewColumnList Standings;
    ZUN_METADATA_DECLARE(RallyStandingsOverview);
};

// One page of the statistics: labels and their values as texts.
struct GameStatsPage {
    ZUN::CGrowableArray<TextLib::TextEntry> LabelsNames;
    // A separate array from the labels: nothing in the type keeps the two lengths equal, so
    // whoever fills them must.
    ZUN::CGrowableArray<TextLib::TextEntry> Values;
    ZUN_METADATA_DECLARE(GameStatsPage);
};

struct GameStatsContainer {
    DataView::GameStatsPage StatsOne;
    DataView::GameStatsPage StatsTwo;
    DataView::GameStatsPage StatsThree;
    // Starts false, so freshly made, empty pages can be told from filled ones.
    bool IsDataSet = false;
    ZUN_METADATA_DECLARE(GameStatsContainer);
};
} // namespace DataView
