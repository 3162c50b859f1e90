// The offline result and standings records as views reach them: every member in its order
// and kind, and the overviews' columns and rows as their holders name them.
#include "game/dataviews/ResultRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

using namespace dataviewtest;
using namespace DataView;

// The braces give a record's members in the order expected of its class, with name and kind, so a
// member that is added, moved or retyped in a record needs the same change here. Members that hold
// another record also name its class, which ties the entries below to one another.
TEST(ResultRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // Position and RaceTime are texts here, while the result row below holds the same two names as
    // an integer and a float. Code that reads these members by name has to know which of the two
    // records it was given.
    ExpectRecord<StageTime>("DataView::StageTime", {{"Position", 8, "GString", "GString"}, {"RaceTime", 8, "GString", "GString"}});
    // This row is the common part of the standings: the rally, party and championship rows nest it
    // as BaseInfo and the championship overview row as DriverInfo. A change to its members
    // therefore reaches all of those.
    ExpectRecord<BaseResultRow>("DataView::BaseResultRow", {Int("Position"), Record("Pilot", "DataView::Driver"), Float("RaceTime"), Float("PenaltyTime"), Bool("Retired"), Int("PlayerNumber"), State("State")});
    // The list is a record of its own around one growable member, so its users nest it as a Record
    // and reach the rows one level further down, as Results and then Result.
    ExpectRecord<BaseResultRowList>("DataView::BaseResultRowList", {Growable("Result", "DataView::BaseResultRow")});
    ExpectRecord<ChallengeResults>("DataView::ChallengeResults", {Bool("Passed"), Bool("PassedFirstTime"), Bool("Mastered"), Bool("MasteredFirstTime"), Float("TimeToBeat"), Text("CarName"), Record("Results", "DataView::BaseResultRowList")});
    ExpectRecord<SpecialStageStandings>("DataView::SpecialStageStandings", {Record("CurrentRally", "DataView::Rally"), Record("CurrentStage", "DataView::Stage"), Int("StageNumber"), Record("Results", "DataView::BaseResultRowList")});
    ExpectRecord<RallyStandingsRow>("DataView::RallyStandingsRow", {Record("BaseInfo", "DataView::BaseResultRow"), StringPointer("DriverTrend"), Float("RallyTime"), Float("PenaltyTime"), Bool("HasPenalty")});
    ExpectRecord<RallyStandingsRowList>("DataView::RallyStandingsRowList", {Growable("Result", "DataView::RallyStandingsRow")});
    ExpectRecord<RallyStandings>("DataView::RallyStandings", {Record("CurrentRally", "DataView::Rally"), Record("CurrentStage", "DataView::Stage"), Int("CurrentStageNum"), Record("Results", "DataView::RallyStandingsRowList")});
    ExpectRecord<RallyPartyStandingsRow>("DataView::RallyPartyStandingsRow", {Record("BaseInfo", "DataView::BaseResultRow")});
    ExpectRecord<RallyPartyStandingsRowList>("DataView::RallyPartyStandingsRowList", {Growable("Result", "DataView::RallyPartyStandingsRow")});
    ExpectRecord<RallyPartyStandings>("DataView::RallyPartyStandings", {Record("Results", "DataView::RallyPartyStandingsRowList")});
    ExpectRecord<ChampionshipStandingsRow>("DataView::ChampionshipStandingsRow", {Record("BaseInfo", "DataView::BaseResultRow"), StringPointer("DriverGlobalTrend"), Int("Score"), Int("PowerStagePosition")});
    ExpectRecord<ChampionshipStandingsRowList>("DataView::ChampionshipStandingsRowList", {Growable("Result", "DataView::ChampionshipStandingsRow")});
    ExpectRecord<ChampionshipStandings>("DataView::ChampionshipStandings", {Text("EventName"), Text("CurrentCategory"), Record("CurrentRally", "DataView::Rally"), Int("NumRallies"), Int("CurrentRallyID"), Record("Results", "DataView::ChampionshipStandingsRowList")});
    ExpectRecord<ChampionshipOverviewPoint>("DataView::ChampionshipOverviewPoint", {Int("Point"), Bool("HasRaced"), Bool("IsIncluded")});
    ExpectRecord<ChampionshipOverviewPointList>("DataView::ChampionshipOverviewPointList", {Growable("Point", "DataView::ChampionshipOverviewPoint")});
    // A column nests one whole Point and adds the flag and the power stage position. It does not
    // go through the point list above, which stays a separate record.
    ExpectRecord<ChampionshipOverviewColumn>("DataView::ChampionshipOverviewColumn", {Record("Point", "DataView::ChampionshipOverviewPoint"), StringPointer("RallyFlag"), Int("PowerStagePosition")});
    ExpectRecord<ChampionshipOverviewColumnList>("DataView::ChampionshipOverviewColumnList", {Growable("Column", "DataView::ChampionshipOverviewColumn")});
    ExpectRecord<ChampionshipOverviewRow>("DataView::ChampionshipOverviewRow", {Record("DriverInfo", "DataView::BaseResultRow"), Record("Columns", "DataView::ChampionshipOverviewColumnList"), Int("TotalPoints")});
    ExpectRecord<ChampionshipOverviewRowList>("DataView::ChampionshipOverviewRowList", {Growable("Standing", "DataView::ChampionshipOverviewRow")});
    ExpectRecord<ChampionshipOverview>("DataView::ChampionshipOverview", {Record("Results", "DataView::ChampionshipOverviewRowList")});
    ExpectRecord<RallyStandingsOverviewColumn>("DataView::RallyStandingsOverviewColumn", {Record("Results", "DataView::RallyStandings")});
    // The elements are whole RallyStandings, not the RallyStandingsOverviewColumn of the entry
    // above, although the list bears that record's name. The next test checks the same through the
    // class pointer.
    ExpectRecord<RallyStandingsOverviewColumnList>("DataView::RallyStandingsOverviewColumnList", {Growable("Standing", "DataView::RallyStandings")});
    ExpectRecord<RallyStandingsOverview>("DataView::RallyStandingsOverview", {Record("CurrentRally", "DataView::Rally"), Int("SelectedStage"), Int("CurrentStage"), Int("StageCount"), StringPointer("CurrentStageLogo"), Record("Standings", "DataView::RallyStandingsOverviewColumnList")});
    ExpectRecord<GameStatsPage>("DataView::GameStatsPage", {{"LabelsNames", 8, "TextEntry", nullptr, false, true, 0}, {"Values", 8, "TextEntry", nullptr, false, true, 0}});
    ExpectRecord<GameStatsContainer>("DataView::GameStatsContainer", {Record("StatsOne", "DataView::GameStatsPage"), Record("StatsTwo", "DataView::GameStatsPage"), Record("StatsThree", "DataView::GameStatsPage"), Bool("IsDataSet")});
}

TEST(ResultRecords, TheRallyOverviewListsWholeStandingsAndRowsNameTheirBaseRow)
{
    // The property comes from the list's class, so the object handed to it later has to be the
    // list, overview.Standings, and not the overview around it.
    const ZUN::Metadata::Property* standing = RallyStandingsOverviewColumnList::GetMetaClass()->FindProperty("Standing");
    ASSERT_NE(standing, nullptr);
    // Comparing the pointers asks for the very class object that RallyStandings returns, which is
    // stricter than comparing names.
    EXPECT_EQ(standing->psStruct, RallyStandings::GetMetaClass());
    RallyStandingsOverview overview;
    // The list is grown through its property, as code without the C++ type would do it. The result
    // is asserted because the next line writes to element 1, which exists only once the size is 2.
    ASSERT_TRUE(standing->Resize(&overview.Standings, 2));
    // The write goes through the C++ member and the read below through the property. Using element
    // 1 instead of 0 brings the element size into play: a wrong step would miss the 3 that has to
    // come back as the text "3".
    overview.Standings.Standing[1].CurrentStageNum = 3;
    const auto* column = static_cast<const RallyStandings*>(standing->GetElementAddress(&overview.Standings, 1));
    EXPECT_EQ(RallyStandings::GetMetaClass()->FindProperty("CurrentStageNum")->GetText(column), "3");

    // The party row adds nothing to the shared row, so its single own member is BaseInfo.
    EXPECT_EQ(RallyPartyStandingsRow::GetMetaClass()->GetOwnPropertyCount(), 1);
    EXPECT_NE(ChampionshipOverviewRow::GetMetaClass()->FindProperty("DriverInfo"), nullptr);
    // The overview row calls its shared row DriverInfo, so a lookup of BaseInfo must give null. A
    // view bound to the standings rows by that name cannot be pointed at this row unchanged.
    EXPECT_EQ(ChampionshipOverviewRow::GetMetaClass()->FindProperty("BaseInfo"), nullptr);
    // The three rows share one check, and the streamed class name tells which of them failed.
    for (const ZUN::Metadata::Class* row : {RallyStandingsRow::GetMetaClass(), ChampionshipStandingsRow::GetMetaClass(),
                                            RallyPartyStandingsRow::GetMetaClass()})
        EXPECT_EQ(row->FindProperty("BaseInfo")->psStruct, BaseResultRow::GetMetaClass()) << row->GetName();
}
