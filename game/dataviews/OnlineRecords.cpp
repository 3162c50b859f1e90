// The online match and standings records as the menus see them: members in the order the
// pages list them, none saved, no instancer, no actions.
#include "game/dataviews/OnlineRecords.h"

namespace DataView {

// The macro supplies c, the description being filled in. Each entry pairs a quoted name with a
// pointer to a member. The compiler checks the pointer but not the text, so renaming a field
// leaves the published name as it was until the string is changed too.
ZUN_METADATA_DEFINE(OLMatchOptions, "DataView::OLMatchOptions")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("GameMode", &OLMatchOptions::GameMode);
    c.Member("CurrentCategory", &OLMatchOptions::CurrentCategory);
    c.Member("NumOfStages", &OLMatchOptions::NumOfStages);
    c.Member("NumOfRallies", &OLMatchOptions::NumOfRallies);
}

// ValidInfo is published beside the details, so a page can tell a filled record from a default
// one, whose numbers are 0 and whose picture is null.
ZUN_METADATA_DEFINE(OLMatchInfo, "DataView::OLMatchInfo")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("ValidInfo", &OLMatchInfo::ValidInfo);
    c.Member("RallyPicture", &OLMatchInfo::RallyPicture);
    c.Member("RallyName", &OLMatchInfo::RallyName);
    c.Member("StageName", &OLMatchInfo::StageName);
    c.Member("StageNumOf", &OLMatchInfo::StageNumOf);
    c.Member("SelPolicy", &OLMatchInfo::SelPolicy);
    c.Member("Damages", &OLMatchInfo::Damages);
    c.Member("MatchStatus", &OLMatchInfo::MatchStatus);
    c.Member("Dlc", &OLMatchInfo::Dlc);
    c.Member("RaceInfo", &OLMatchInfo::RaceInfo);
}

// Ready and BigReady are strings, not flags, unlike the two Is members, which are bool. A page
// that binds to them gets a string pointer or null.
ZUN_METADATA_DEFINE(OLStartingGridRow, "DataView::OLStartingGridRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("PlayerNick", &OLStartingGridRow::PlayerNick);
    c.Member("Ready", &OLStartingGridRow::Ready);
    c.Member("BigReady", &OLStartingGridRow::BigReady);
    c.Member("CarLogo", &OLStartingGridRow::CarLogo);
    c.Member("Position", &OLStartingGridRow::Position);
    c.Member("IsLocalPlayer", &OLStartingGridRow::IsLocalPlayer);
    c.Member("IsSpecialOpponent", &OLStartingGridRow::IsSpecialOpponent);
}

// The array is published under the same word as its row type. A page goes through StartingGridRow
// to a row and from there uses the row's own names.
ZUN_METADATA_DEFINE(OLStartingGrid, "DataView::OLStartingGrid")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("StartingGridRow", &OLStartingGrid::StartingGridRow);
}

// This description is shared: stage and sector lists use it as the row itself, while rally and
// championship rows nest it as BaseInfo. A name added or changed here therefore shows in all of
// those standings.
ZUN_METADATA_DEFINE(OLBaseResultRow, "DataView::OLBaseResultRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &OLBaseResultRow::Position);
    c.Member("PowerPos", &OLBaseResultRow::PowerPos);
    c.Member("PlayerName", &OLBaseResultRow::PlayerName);
    // Goes out as a raw float in seconds or whatever unit the writer used, not as text, so the
    // formatting is left to the reader.
    c.Member("RaceTime", &OLBaseResultRow::RaceTime);
    c.Member("CarLogo", &OLBaseResultRow::CarLogo);
    c.Member("CarLogoSmall", &OLBaseResultRow::CarLogoSmall);
    c.Member("IsSpecialOpponent", &OLBaseResultRow::IsSpecialOpponent);
    // Disconnected and DidNotFinish are independent flags. The record lets both be set at once,
    // and RaceTime holds a number whatever they say, so a reader has to look at the flags first.
    c.Member("Disconnected", &OLBaseResultRow::Disconnected);
    c.Member("DidNotFinish", &OLBaseResultRow::DidNotFinish);
    c.Member("IsLocalPlayer", &OLBaseResultRow::IsLocalPlayer);
}

// A record around one array. In the stage standings the first player's position is reached as
// Results, then Result, then index 0, then Position.
ZUN_METADATA_DEFINE(OLBaseResultRowList, "DataView::OLBaseResultRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &OLBaseResultRowList::Result);
}

// BaseInfo is published as one nested record and is not spread out: a rally row's position is
// BaseInfo, then Position, where a stage row has Position directly.
ZUN_METADATA_DEFINE(OLRallyStandingsRow, "DataView::OLRallyStandingsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("BaseInfo", &OLRallyStandingsRow::BaseInfo);
    // A flag of its own, so hiding the trend does not need DriverTrend to be null.
    c.Member("ShowTrend", &OLRallyStandingsRow::ShowTrend);
    c.Member("DriverTrend", &OLRallyStandingsRow::DriverTrend);
    // Stands apart from the RaceTime inside BaseInfo, so one row carries both times.
    c.Member("RallyTime", &OLRallyStandingsRow::RallyTime);
    c.Member("Opponent", &OLRallyStandingsRow::Opponent);
}

// Has the shape of OLBaseResultRowList with another row type, so the way to a player's name is one
// step longer here.
ZUN_METADATA_DEFINE(OLRallyStandingsRowList, "DataView::OLRallyStandingsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &OLRallyStandingsRowList::Result);
}

// Results is a list record and not an array: the rows sit one level further in, under its Result.
ZUN_METADATA_DEFINE(OLRallyStandings, "DataView::OLRallyStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentEvent", &OLRallyStandings::CurrentEvent);
    c.Member("EventsCount", &OLRallyStandings::EventsCount);
    c.Member("CurrentStageName", &OLRallyStandings::CurrentStageName);
    c.Member("CurrentRallyName", &OLRallyStandings::CurrentRallyName);
    c.Member("CurrentRallyLogo", &OLRallyStandings::CurrentRallyLogo);
    c.Member("CurrentCategoryLogo", &OLRallyStandings::CurrentCategoryLogo);
    c.Member("Results", &OLRallyStandings::Results);
}

// The trend string is called DriverGlobalTrend here and DriverTrend in the rally row. The two
// names cannot stand in for each other, so a row layout made for one kind needs its binding
// changed for the other.
ZUN_METADATA_DEFINE(OLChampionshipStandingsRow, "DataView::OLChampionshipStandingsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("BaseInfo", &OLChampionshipStandingsRow::BaseInfo);
    c.Member("ShowTrend", &OLChampionshipStandingsRow::ShowTrend);
    c.Member("DriverGlobalTrend", &OLChampionshipStandingsRow::DriverGlobalTrend);
    // An integer, where the rally row has the float RallyTime. There is no Opponent in this row.
    c.Member("Score", &OLChampionshipStandingsRow::Score);
}

// Keeps the name Result, so the way to a row is the same as in the other standings lists up to the
// index, and only the row's own names differ.
ZUN_METADATA_DEFINE(OLChampionshipStandingsRowList, "DataView::OLChampionshipStandingsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &OLChampionshipStandingsRowList::Result);
}

// Has no CurrentStageName, unlike the rally and special stage standings, so a heading shared by
// the three cannot count on that name.
ZUN_METADATA_DEFINE(OLChampionshipStandings, "DataView::OLChampionshipStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentEvent", &OLChampionshipStandings::CurrentEvent);
    c.Member("EventsCount", &OLChampionshipStandings::EventsCount);
    c.Member("CurrentRallyName", &OLChampionshipStandings::CurrentRallyName);
    c.Member("CurrentRallyLogo", &OLChampionshipStandings::CurrentRallyLogo);
    c.Member("CurrentCategoryLogo", &OLChampionshipStandings::CurrentCategoryLogo);
    c.Member("Results", &OLChampionshipStandings::Results);
}

// Publishes the same seven names as OLRallyStandings, but its Results holds base rows. A heading
// can be bound alike for both, while the row bindings differ, since there is no BaseInfo step
// here.
ZUN_METADATA_DEFINE(OLSpecialStageStandings, "DataView::OLSpecialStageStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentEvent", &OLSpecialStageStandings::CurrentEvent);
    c.Member("EventsCount", &OLSpecialStageStandings::EventsCount);
    c.Member("CurrentStageName", &OLSpecialStageStandings::CurrentStageName);
    c.Member("CurrentRallyName", &OLSpecialStageStandings::CurrentRallyName);
    c.Member("CurrentRallyLogo", &OLSpecialStageStandings::CurrentRallyLogo);
    c.Member("CurrentCategoryLogo", &OLSpecialStageStandings::CurrentCategoryLogo);
    c.Member("Results", &OLSpecialStageStandings::Results);
}

// The sectors are five named lists and not an array, so a page picks one by its name and not by an
// index. A sixth sector would need a new field and a new line here. CurrentCategoryLogo is not
// among the names.
ZUN_METADATA_DEFINE(OLSectorsStandings, "DataView::OLSectorsStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentEvent", &OLSectorsStandings::CurrentEvent);
    c.Member("EventsCount", &OLSectorsStandings::EventsCount);
    c.Member("CurrentStageName", &OLSectorsStandings::CurrentStageName);
    c.Member("CurrentRallyName", &OLSectorsStandings::CurrentRallyName);
    c.Member("CurrentRallyLogo", &OLSectorsStandings::CurrentRallyLogo);
    c.Member("Sector1", &OLSectorsStandings::Sector1);
    c.Member("Sector2", &OLSectorsStandings::Sector2);
    c.Member("Sector3", &OLSectorsStandings::Sector3);
    c.Member("Sector4", &OLSectorsStandings::Sector4);
    c.Member("Sector5", &OLSectorsStandings::Sector5);
    // Has the same list type as the sectors, so a row layout that shows a sector can show the
    // totals as well.
    c.Member("CurrentSectorTotals", &OLSectorsStandings::CurrentSectorTotals);
}

// The overview row is flat: position, name and logo are fields of its own, with no BaseInfo
// between. A change to OLBaseResultRow does not reach it.
ZUN_METADATA_DEFINE(OLRallyStandingsOverviewRow, "DataView::OLRallyStandingsOverviewRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &OLRallyStandingsOverviewRow::Position);
    c.Member("PlayerName", &OLRallyStandingsOverviewRow::PlayerName);
    c.Member("CarLogo", &OLRallyStandingsOverviewRow::CarLogo);
    c.Member("ShowTrend", &OLRallyStandingsOverviewRow::ShowTrend);
    c.Member("DriverTrend", &OLRallyStandingsOverviewRow::DriverTrend);
    c.Member("RallyTime", &OLRallyStandingsOverviewRow::RallyTime);
    c.Member("IsLocalPlayer", &OLRallyStandingsOverviewRow::IsLocalPlayer);
    c.Member("Opponent", &OLRallyStandingsOverviewRow::Opponent);
}

// The list differs from OLRallyStandingsRowList in its row type, though both call the array
// Result: a binding through BaseInfo finds nothing in these rows.
ZUN_METADATA_DEFINE(OLRallyStandingsOverviewRowList, "DataView::OLRallyStandingsOverviewRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &OLRallyStandingsOverviewRowList::Result);
}

// SelectedStage and LastRacedStage are separate numbers, so the stage on show can differ from the
// last one raced. The stage name goes with the selected one.
ZUN_METADATA_DEFINE(OLRallyStandingsOverview, "DataView::OLRallyStandingsOverview")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("SelectedStage", &OLRallyStandingsOverview::SelectedStage);
    c.Member("LastRacedStage", &OLRallyStandingsOverview::LastRacedStage);
    c.Member("StagesCount", &OLRallyStandingsOverview::StagesCount);
    c.Member("SelectedStageName", &OLRallyStandingsOverview::SelectedStageName);
    c.Member("CurrentRallyName", &OLRallyStandingsOverview::CurrentRallyName);
    c.Member("CurrentRallyLogo", &OLRallyStandingsOverview::CurrentRallyLogo);
    c.Member("CurrentCategoryLogo", &OLRallyStandingsOverview::CurrentCategoryLogo);
    c.Member("Results", &OLRallyStandingsOverview::Results);
}

// An array of plain integers and not of records: an entry is the value itself, with no member name
// below it.
ZUN_METADATA_DEFINE(OLChampionshipStandingsOverviewPoints, "DataView::OLChampionshipStandingsOverviewPoints")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Point", &OLChampionshipStandingsOverviewPoints::Point);
}

// Points nests the list of single scores, and TotalPoints is an integer beside it. Nothing here
// adds the scores up, so whoever fills the row writes both.
ZUN_METADATA_DEFINE(OLChampionshipStandingsOverviewRow, "DataView::OLChampionshipStandingsOverviewRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &OLChampionshipStandingsOverviewRow::Position);
    c.Member("PlayerName", &OLChampionshipStandingsOverviewRow::PlayerName);
    c.Member("CarLogo", &OLChampionshipStandingsOverviewRow::CarLogo);
    c.Member("Points", &OLChampionshipStandingsOverviewRow::Points);
    c.Member("TotalPoints", &OLChampionshipStandingsOverviewRow::TotalPoints);
    c.Member("IsLocalPlayer", &OLChampionshipStandingsOverviewRow::IsLocalPlayer);
}

// A single score is reached as Result, then the row's index, then Points, then Point, then the
// score's index.
ZUN_METADATA_DEFINE(OLChampionshipStandingsOverviewRowList, "DataView::OLChampionshipStandingsOverviewRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &OLChampionshipStandingsOverviewRowList::Result);
}

// One string, still wrapped in a record, so the way to it ends in FlagName and not in an array
// index.
ZUN_METADATA_DEFINE(OLChampionshipFlag, "DataView::OLChampionshipFlag")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("FlagName", &OLChampionshipFlag::FlagName);
}

// Reached from the overview as Flags, then Flag, then the index: the plural is the record and the
// singular its array.
ZUN_METADATA_DEFINE(OLChampionshipFlagList, "DataView::OLChampionshipFlagList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Flag", &OLChampionshipFlagList::Flag);
}

// Carries no stage, rally or count, unlike the rally overview, so a reader has to take the number
// of entries from the arrays themselves.
ZUN_METADATA_DEFINE(OLChampionshipStandingsOverview, "DataView::OLChampionshipStandingsOverview")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentCategoryLogo", &OLChampionshipStandingsOverview::CurrentCategoryLogo);
    c.Member("Flags", &OLChampionshipStandingsOverview::Flags);
    c.Member("Results", &OLChampionshipStandingsOverview::Results);
}

// RacedStages and TotalStages are plain numbers here, whereas OLMatchInfo offers StageNumOf as a
// text. The two records need different bindings for the stage count.
ZUN_METADATA_DEFINE(OLSearchResultsRow, "DataView::OLSearchResultsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &OLSearchResultsRow::Position);
    c.Member("MatchName", &OLSearchResultsRow::MatchName);
    c.Member("NumberOfPlayers", &OLSearchResultsRow::NumberOfPlayers);
    c.Member("MaxNumberOfPlayers", &OLSearchResultsRow::MaxNumberOfPlayers);
    c.Member("GameMode", &OLSearchResultsRow::GameMode);
    c.Member("RaceStarted", &OLSearchResultsRow::RaceStarted);
    c.Member("CategoryLogo", &OLSearchResultsRow::CategoryLogo);
    c.Member("PrivateMatch", &OLSearchResultsRow::PrivateMatch);
    // Stored beside DLCMask and not derived from it here, so setting the mask alone leaves this
    // flag as it was.
    c.Member("DLCLocked", &OLSearchResultsRow::DLCLocked);
    c.Member("DLCMask", &OLSearchResultsRow::DLCMask);
    c.Member("RallyName", &OLSearchResultsRow::RallyName);
    c.Member("StageName", &OLSearchResultsRow::StageName);
    c.Member("VotingStyle", &OLSearchResultsRow::VotingStyle);
    c.Member("RacedStages", &OLSearchResultsRow::RacedStages);
    c.Member("TotalStages", &OLSearchResultsRow::TotalStages);
    c.Member("Damages", &OLSearchResultsRow::Damages);
}

// The array is called Match, not Result as in the standings lists.
ZUN_METADATA_DEFINE(OLSearchResultsRowList, "DataView::OLSearchResultsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Match", &OLSearchResultsRowList::Match);
}

// An empty list alone does not tell a running search from a fruitless one; Retrieving is there to
// tell them apart.
ZUN_METADATA_DEFINE(OLSearchResults, "DataView::OLSearchResults")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Retrieving", &OLSearchResults::Retrieving);
    c.Member("Results", &OLSearchResults::Results);
}
} // namespace DataView
