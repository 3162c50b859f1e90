// The records of the online pages: match options and information, the starting grid, the
// online result rows and the stage, sector, rally and championship standings with their
// overviews, and the match search results.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

namespace DataView {

// The fields start at 0, so a default-made record has defined values. Mode and category are plain
// numbers, and the type does not check their range.
struct OLMatchOptions {
    int32_t GameMode = 0;
    int32_t CurrentCategory = 0;
    int32_t NumOfStages = 0;
    int32_t NumOfRallies = 0;
    ZUN_METADATA_DECLARE(OLMatchOptions);
};

// What the search page shows of a match found.
struct OLMatchInfo {
    // Starts false, so a fresh record does not pass for a filled one until its writer sets this
    // along with the rest.
    bool ValidInfo = false;
    // Like the other const char* fields of these records, a bare pointer: the record neither
    // copies nor frees the string, and copying the record copies only the pointer. Whoever sets it
    // must keep the string alive for as long as a copy may be read. It starts as null.
    const char* RallyPicture = nullptr;
    TextLib::TextEntry RallyName;
    TextLib::TextEntry StageName;
    TextLib::TextEntry StageNumOf;
    int32_t SelPolicy = 0;
    int32_t Damages = 0;
    TextLib::TextEntry MatchStatus;
    int32_t Dlc = 0;
    int32_t RaceInfo = 0;
    ZUN_METADATA_DECLARE(OLMatchInfo);
};

struct OLStartingGridRow {
    TextLib::TextEntry PlayerNick;
    const char* Ready = nullptr;
    const char* BigReady = nullptr;
    const char* CarLogo = nullptr;
    int32_t Position = 0;
    // The type does not limit this to one row and gives the local player no fixed index, so a
    // reader has to scan the rows for it.
    bool IsLocalPlayer = false;
    bool IsSpecialOpponent = false;
    ZUN_METADATA_DECLARE(OLStartingGridRow);
};

struct OLStartingGrid {
    // The qualified type lets the member bear the type's own name. Unqualified, the same word
    // would mean first the type and then the member within one class, which C++ does not allow.
    ZUN::CGrowableArray<DataView::OLStartingGridRow> StartingGridRow;
    ZUN_METADATA_DECLARE(OLStartingGrid);
};

// One player's row of an online result page.
struct OLBaseResultRow {
    int32_t Position = 0;
    // A second number beside Position; the record sets no relation between the two.
    int32_t PowerPos = 0;
    // Held in the row itself, so a copied row takes its text along. There is room for 31 UTF-16
    // units and a closing zero, and a character outside the basic plane takes two units. The
    // initialiser zeroes the buffer, so an unset name reads as empty.
    char16_t PlayerName[32] = {};
    // 0 is also the starting value, so the number alone does not show whether a time was written.
    float RaceTime = 0.0f;
    const char* CarLogo = nullptr;
    const char* CarLogoSmall = nullptr;
    bool IsSpecialOpponent = false;
    bool Disconnected = false;
    bool DidNotFinish = false;
    bool IsLocalPlayer = false;
    // Not published: the first 64 bits of the player's participant key.
    uint64_t PlayerKey = 0;
    ZUN_METADATA_DECLARE(OLBaseResultRow);
};

// Used by the special stage standings and by six lists of the sector standings, so a change of the
// row type reaches them all.
struct OLBaseResultRowList {
    ZUN::CGrowableArray<DataView::OLBaseResultRow> Result;
    ZUN_METADATA_DECLARE(OLBaseResultRowList);
};

// Holds the base row as a member and does not inherit from it: code reaches the shared fields
// through BaseInfo, PlayerKey among them.
struct OLRallyStandingsRow {
    DataView::OLBaseResultRow BaseInfo;
    bool ShowTrend = false;
    const char* DriverTrend = nullptr;
    float RallyTime = 0.0f;
    const char* Opponent = nullptr;
    ZUN_METADATA_DECLARE(OLRallyStandingsRow);
};

struct OLRallyStandingsRowList {
    ZUN::CGrowableArray<DataView::OLRallyStandingsRow> Result;
    ZUN_METADATA_DECLARE(OLRallyStandingsRowList);
};

// The heading fields and the rows are written separately, and the type does not check CurrentEvent
// against EventsCount.
struct OLRallyStandings {
    int32_t CurrentEvent = 0;
    int32_t EventsCount = 0;
    TextLib::TextEntry CurrentStageName;
    TextLib::TextEntry CurrentRallyName;
    const char* CurrentRallyLogo = nullptr;
    const char* CurrentCategoryLogo = nullptr;
    DataView::OLRallyStandingsRowList Results;
    ZUN_METADATA_DECLARE(OLRallyStandings);
};

// Built like OLRallyStandingsRow, with whole points in place of the rally time.
struct OLChampionshipStandingsRow {
    DataView::OLBaseResultRow BaseInfo;
    bool ShowTrend = false;
    const char* DriverGlobalTrend = nullptr;
    int32_t Score = 0;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsRow);
};

struct OLChampionshipStandingsRowList {
    ZUN::CGrowableArray<DataView::OLChampionshipStandingsRow> Result;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsRowList);
};

struct OLChampionshipStandings {
    int32_t CurrentEvent = 0;
    int32_t EventsCount = 0;
    TextLib::TextEntry CurrentRallyName;
    const char* CurrentRallyLogo = nullptr;
    const char* CurrentCategoryLogo = nullptr;
    DataView::OLChampionshipStandingsRowList Results;
    ZUN_METADATA_DECLARE(OLChampionshipStandings);
};

struct OLSpecialStageStandings {
    int32_t CurrentEvent = 0;
    int32_t EventsCount = 0;
    TextLib::TextEntry CurrentStageName;
    TextLib::TextEntry CurrentRallyName;
    const char* CurrentRallyLogo = nullptr;
    const char* CurrentCategoryLogo = nullptr;
    DataView::OLBaseResultRowList Results;
    ZUN_METADATA_DECLARE(OLSpecialStageStandings);
};

// The sector standings: five sectors' results and the current totals.
struct OLSectorsStandings {
    int32_t CurrentEvent = 0;
    int32_t EventsCount = 0;
    TextLib::TextEntry CurrentStageName;
    TextLib::TextEntry CurrentRallyName;
    const char* CurrentRallyLogo = nullptr;
    // Each sector has its own rows, and nothing ties their order together: index 0 here and index
    // 0 in Sector2 may be different players. The PlayerKey in the rows is what can match a player
    // across the lists.
    DataView::OLBaseResultRowList Sector1;
    DataView::OLBaseResultRowList Sector2;
    DataView::OLBaseResultRowList Sector3;
    DataView::OLBaseResultRowList Sector4;
    DataView::OLBaseResultRowList Sector5;
    DataView::OLBaseResultRowList CurrentSectorTotals;
    // Not published: the sector the totals were taken at.
    int32_t TotalsSector = 0;
    ZUN_METADATA_DECLARE(OLSectorsStandings);
};

// Has no Disconnected or DidNotFinish, so an overview row alone cannot say why a time is missing.
struct OLRallyStandingsOverviewRow {
    int32_t Position = 0;
    char16_t PlayerName[32] = {};
    const char* CarLogo = nullptr;
    bool ShowTrend = false;
    const char* DriverTrend = nullptr;
    float RallyTime = 0.0f;
    bool IsLocalPlayer = false;
    const char* Opponent = nullptr;
    // Not published: the first 64 bits of the player's participant key.
    uint64_t PlayerKey = 0;
    ZUN_METADATA_DECLARE(OLRallyStandingsOverviewRow);
};

struct OLRallyStandingsOverviewRowList {
    ZUN::CGrowableArray<DataView::OLRallyStandingsOverviewRow> Result;
    ZUN_METADATA_DECLARE(OLRallyStandingsOverviewRowList);
};

struct OLRallyStandingsOverview {
    int32_t SelectedStage = 0;
    int32_t LastRacedStage = 0;
    int32_t StagesCount = 0;
    TextLib::TextEntry SelectedStageName;
    TextLib::TextEntry CurrentRallyName;
    const char* CurrentRallyLogo = nullptr;
    const char* CurrentCategoryLogo = nullptr;
    DataView::OLRallyStandingsOverviewRowList Results;
    ZUN_METADATA_DECLARE(OLRallyStandingsOverview);
};

struct OLChampionshipStandingsOverviewPoints {
    // Starts empty. The type does not tie its length to the number of flags in the overview, so a
    // reader has to go by this array's own size.
    ZUN::CGrowableArray<int32_t> Point;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsOverviewPoints);
};

struct OLChampionshipStandingsOverviewRow {
    int32_t Position = 0;
    char16_t PlayerName[32] = {};
    const char* CarLogo = nullptr;
    DataView::OLChampionshipStandingsOverviewPoints Points;
    // Stored, not computed: points of 10, 8 and 6 show a total of 24 only if 24 is written here.
    int32_t TotalPoints = 0;
    bool IsLocalPlayer = false;
    // Not published: the first 64 bits of the player's participant key.
    uint64_t PlayerKey = 0;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsOverviewRow);
};

struct OLChampionshipStandingsOverviewRowList {
    ZUN::CGrowableArray<DataView::OLChampionshipStandingsOverviewRow> Result;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsOverviewRowList);
};

struct OLChampionshipFlag {
    const char* FlagName = nullptr;
    ZUN_METADATA_DECLARE(OLChampionshipFlag);
};

struct OLChampionshipFlagList {
    ZUN::CGrowableArray<DataView::OLChampionshipFlag> Flag;
    ZUN_METADATA_DECLARE(OLChampionshipFlagList);
};

struct OLChampionshipStandingsOverview {
    const char* CurrentCategoryLogo = nullptr;
    DataView::OLChampionshipFlagList Flags;
    DataView::OLChampionshipStandingsOverviewRowList Results;
    ZUN_METADATA_DECLARE(OLChampionshipStandingsOverview);
};

// A match of the search results.
struct OLSearchResultsRow {
    int32_t Position = 0;
    // The same fixed buffer as the player names, so a longer match name has to be cut to 31 units
    // by whoever writes it.
    char16_t MatchName[32] = {};
    int32_t NumberOfPlayers = 0;
    int32_t MaxNumberOfPlayers = 0;
    int32_t GameMode = 0;
    bool RaceStarted = false;
    const char* CategoryLogo = nullptr;
    bool PrivateMatch = false;
    bool DLCLocked = false;
    // Signed, so a mask with bit 31 set reads as a negative number; test it with bit operations
    // and not with "greater than 0".
    int32_t DLCMask = 0;
    TextLib::TextEntry RallyName;
    TextLib::TextEntry StageName;
    int32_t VotingStyle = 0;
    // RacedStages 3 with TotalStages 8 stands for three stages of eight. The type does not keep
    // the first at or below the second.
    int32_t RacedStages = 0;
    int32_t TotalStages = 0;
    int32_t Damages = 0;
    ZUN_METADATA_DECLARE(OLSearchResultsRow);
};

struct OLSearchResultsRowList {
    ZUN::CGrowableArray<DataView::OLSearchResultsRow> Match;
    ZUN_METADATA_DECLARE(OLSearchResultsRowList);
};

struct OLSearchResults {
    // Starts false, so a record made before a search looks the same as one whose search ended with
    // no match.
    bool Retrieving = false;
    DataView::OLSearchResultsRowList Results;
    ZUN_METADATA_DECLARE(OLSearchResults);
};
} // namespace DataView
