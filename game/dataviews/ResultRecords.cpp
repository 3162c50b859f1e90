// The offline result and standings records as the menus see them: members in the order the
// pages list them, none saved, no instancer, no actions.
#include "game/dataviews/ResultRecords.h"

namespace DataView {

// Describes each result and standings record to the metadata system, pairing a text name with a
// field. Views and data packages look the classes up by these names, so the texts are an interface
// of their own: renaming a C++ field alone leaves the pages working, while changing a text breaks
// whatever refers to it. The records nest, from a page record through a list record to its rows,
// and a name path follows the same nesting. A field added to a struct stays unknown here until it
// gets its own line.
ZUN_METADATA_DEFINE(StageTime, "DataView::StageTime")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &StageTime::Position);
    c.Member("RaceTime", &StageTime::RaceTime);
}

// The common row that the other standings rows embed, so a name added here becomes reachable in
// the challenge, stage, rally, party and championship pages alike.
ZUN_METADATA_DEFINE(BaseResultRow, "DataView::BaseResultRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &BaseResultRow::Position);
    c.Member("Pilot", &BaseResultRow::Pilot);
    c.Member("RaceTime", &BaseResultRow::RaceTime);
    c.Member("PenaltyTime", &BaseResultRow::PenaltyTime);
    c.Member("Retired", &BaseResultRow::Retired);
    c.Member("PlayerNumber", &BaseResultRow::PlayerNumber);
    c.Member("State", &BaseResultRow::State);
}

// A list record wraps one array under a single name, so a path to a row has two steps: the page's
// "Results", then the list's "Result".
ZUN_METADATA_DEFINE(BaseResultRowList, "DataView::BaseResultRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &BaseResultRowList::Result);
}

// FillChallengeResults in RecordFillers.cpp produces these values; "CarName" repeats the car name
// of the player's own row, so a page need not search the rows for it.
ZUN_METADATA_DEFINE(ChallengeResults, "DataView::ChallengeResults")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Passed", &ChallengeResults::Passed);
    c.Member("PassedFirstTime", &ChallengeResults::PassedFirstTime);
    c.Member("Mastered", &ChallengeResults::Mastered);
    c.Member("MasteredFirstTime", &ChallengeResults::MasteredFirstTime);
    c.Member("TimeToBeat", &ChallengeResults::TimeToBeat);
    c.Member("CarName", &ChallengeResults::CarName);
    c.Member("Results", &ChallengeResults::Results);
}

// Uses the common row list directly, as a special stage adds nothing to the common row.
ZUN_METADATA_DEFINE(SpecialStageStandings, "DataView::SpecialStageStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentRally", &SpecialStageStandings::CurrentRally);
    c.Member("CurrentStage", &SpecialStageStandings::CurrentStage);
    c.Member("StageNumber", &SpecialStageStandings::StageNumber);
    c.Member("Results", &SpecialStageStandings::Results);
}

// "PenaltyTime" exists twice on this row, here and inside "BaseInfo"; they are separate fields,
// and the path decides which one a page reads.
ZUN_METADATA_DEFINE(RallyStandingsRow, "DataView::RallyStandingsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("BaseInfo", &RallyStandingsRow::BaseInfo);
    c.Member("DriverTrend", &RallyStandingsRow::DriverTrend);
    c.Member("RallyTime", &RallyStandingsRow::RallyTime);
    c.Member("PenaltyTime", &RallyStandingsRow::PenaltyTime);
    c.Member("HasPenalty", &RallyStandingsRow::HasPenalty);
}

// Same shape and same member name as the common list, but the elements are rally rows, so the
// driver lies one step deeper, under "BaseInfo".
ZUN_METADATA_DEFINE(RallyStandingsRowList, "DataView::RallyStandingsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &RallyStandingsRowList::Result);
}

// "CurrentStage" is a whole stage record and "CurrentStageNum" a plain number; the two are held
// separately.
ZUN_METADATA_DEFINE(RallyStandings, "DataView::RallyStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentRally", &RallyStandings::CurrentRally);
    c.Member("CurrentStage", &RallyStandings::CurrentStage);
    c.Member("CurrentStageNum", &RallyStandings::CurrentStageNum);
    c.Member("Results", &RallyStandings::Results);
}

// The player number and the highlight state are reached through "BaseInfo", where
// FillPartyStandings writes them.
ZUN_METADATA_DEFINE(RallyPartyStandingsRow, "DataView::RallyPartyStandingsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("BaseInfo", &RallyPartyStandingsRow::BaseInfo);
}

// The array under "Result" is the one FillPartyStandings clears and refills.
ZUN_METADATA_DEFINE(RallyPartyStandingsRowList, "DataView::RallyPartyStandingsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &RallyPartyStandingsRowList::Result);
}

// Carries the rows alone, without a rally or a stage.
ZUN_METADATA_DEFINE(RallyPartyStandings, "DataView::RallyPartyStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Results", &RallyPartyStandings::Results);
}

// Points and power stage place stand beside the embedded common row, not in it.
ZUN_METADATA_DEFINE(ChampionshipStandingsRow, "DataView::ChampionshipStandingsRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("BaseInfo", &ChampionshipStandingsRow::BaseInfo);
    c.Member("DriverGlobalTrend", &ChampionshipStandingsRow::DriverGlobalTrend);
    c.Member("Score", &ChampionshipStandingsRow::Score);
    c.Member("PowerStagePosition", &ChampionshipStandingsRow::PowerStagePosition);
}

// Like the other standings lists, with championship rows under "Result".
ZUN_METADATA_DEFINE(ChampionshipStandingsRowList, "DataView::ChampionshipStandingsRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Result", &ChampionshipStandingsRowList::Result);
}

// "CurrentRally" is a rally record, whereas "CurrentRallyID" is an integer; the similar names lead
// to different types.
ZUN_METADATA_DEFINE(ChampionshipStandings, "DataView::ChampionshipStandings")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("EventName", &ChampionshipStandings::EventName);
    c.Member("CurrentCategory", &ChampionshipStandings::CurrentCategory);
    c.Member("CurrentRally", &ChampionshipStandings::CurrentRally);
    c.Member("NumRallies", &ChampionshipStandings::NumRallies);
    c.Member("CurrentRallyID", &ChampionshipStandings::CurrentRallyID);
    c.Member("Results", &ChampionshipStandings::Results);
}

// The innermost record of the overview grid: one cell with its points and two flags.
ZUN_METADATA_DEFINE(ChampionshipOverviewPoint, "DataView::ChampionshipOverviewPoint")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Point", &ChampionshipOverviewPoint::Point);
    c.Member("HasRaced", &ChampionshipOverviewPoint::HasRaced);
    c.Member("IsIncluded", &ChampionshipOverviewPoint::IsIncluded);
}

// Here "Point" names an array of cells, while in the column record the same text names a single
// cell.
ZUN_METADATA_DEFINE(ChampionshipOverviewPointList, "DataView::ChampionshipOverviewPointList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Point", &ChampionshipOverviewPointList::Point);
}

// The cell is itself a record with a member "Point", so the number is reached as "Point" twice in
// a row.
ZUN_METADATA_DEFINE(ChampionshipOverviewColumn, "DataView::ChampionshipOverviewColumn")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Point", &ChampionshipOverviewColumn::Point);
    c.Member("RallyFlag", &ChampionshipOverviewColumn::RallyFlag);
    c.Member("PowerStagePosition", &ChampionshipOverviewColumn::PowerStagePosition);
}

// Mind the singular: the array is "Column", and the row holds this list under "Columns".
ZUN_METADATA_DEFINE(ChampionshipOverviewColumnList, "DataView::ChampionshipOverviewColumnList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Column", &ChampionshipOverviewColumnList::Column);
}

// The common row is called "DriverInfo" here, not "BaseInfo" as in the standings rows, so paths
// cannot be carried over unchanged.
ZUN_METADATA_DEFINE(ChampionshipOverviewRow, "DataView::ChampionshipOverviewRow")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DriverInfo", &ChampionshipOverviewRow::DriverInfo);
    c.Member("Columns", &ChampionshipOverviewRow::Columns);
    c.Member("TotalPoints", &ChampionshipOverviewRow::TotalPoints);
}

// The array is named "Standing" here, not "Result".
ZUN_METADATA_DEFINE(ChampionshipOverviewRowList, "DataView::ChampionshipOverviewRowList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Standing", &ChampionshipOverviewRowList::Standing);
}

// The full path to a cell's points runs "Results", "Standing", "Columns", "Column", "Point",
// "Point".
ZUN_METADATA_DEFINE(ChampionshipOverview, "DataView::ChampionshipOverview")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Results", &ChampionshipOverview::Results);
}

// Wraps one whole rally standings record; the column list below does not use this type.
ZUN_METADATA_DEFINE(RallyStandingsOverviewColumn, "DataView::RallyStandingsOverviewColumn")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Results", &RallyStandingsOverviewColumn::Results);
}

// The elements are RallyStandings records, so each one brings its own rally, stage and rows.
ZUN_METADATA_DEFINE(RallyStandingsOverviewColumnList, "DataView::RallyStandingsOverviewColumnList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Standing", &RallyStandingsOverviewColumnList::Standing);
}

// "CurrentStage" is a number here, unlike the stage record of that name in RallyStandings.
ZUN_METADATA_DEFINE(RallyStandingsOverview, "DataView::RallyStandingsOverview")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CurrentRally", &RallyStandingsOverview::CurrentRally);
    c.Member("SelectedStage", &RallyStandingsOverview::SelectedStage);
    c.Member("CurrentStage", &RallyStandingsOverview::CurrentStage);
    c.Member("StageCount", &RallyStandingsOverview::StageCount);
    c.Member("CurrentStageLogo", &RallyStandingsOverview::CurrentStageLogo);
    c.Member("Standings", &RallyStandingsOverview::Standings);
}

// Labels and values are two arrays side by side, not one array of pairs.
ZUN_METADATA_DEFINE(GameStatsPage, "DataView::GameStatsPage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("LabelsNames", &GameStatsPage::LabelsNames);
    c.Member("Values", &GameStatsPage::Values);
}

// The pages are three named members, not a list, so a fourth page would need a new field and a new
// line here.
ZUN_METADATA_DEFINE(GameStatsContainer, "DataView::GameStatsContainer")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("StatsOne", &GameStatsContainer::StatsOne);
    c.Member("StatsTwo", &GameStatsContainer::StatsTwo);
    c.Member("StatsThree", &GameStatsContainer::StatsThree);
    c.Member("IsDataSet", &GameStatsContainer::IsDataSet);
}
} // namespace DataView
