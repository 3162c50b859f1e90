// The online match and standings records as views reach them: every member in its order
// and kind, the overview's points of their current count, and a search row by path.
#include "game/dataviews/OnlineRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "libs/genericlib/MetadataPath.h"

using namespace dataviewtest;
using namespace DataView;

// Compares the online records with written-out member lists and then uses the same metadata to
// reach live data. Rows sit in small list records, and the standings hold those lists under
// members such as Results, so a path has to name both levels. The two tests after the member lists
// resize arrays, read text through a property, and evaluate paths on a search result. The paths
// are resolved against the class first and run on an object afterwards.
TEST(OnlineRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // These records register with the DataView:: prefix, and members that hold them must give the
    // prefixed name as well.
    ExpectRecord<OLMatchOptions>("DataView::OLMatchOptions", {Int("GameMode"), Int("CurrentCategory"), Int("NumOfStages"), Int("NumOfRallies")});
    ExpectRecord<OLMatchInfo>("DataView::OLMatchInfo", {Bool("ValidInfo"), StringPointer("RallyPicture"), Text("RallyName"), Text("StageName"), Text("StageNumOf"), Int("SelPolicy"), Int("Damages"), Text("MatchStatus"), Int("Dlc"), Int("RaceInfo")});
    ExpectRecord<OLStartingGridRow>("DataView::OLStartingGridRow", {Text("PlayerNick"), StringPointer("Ready"), StringPointer("BigReady"), StringPointer("CarLogo"), Int("Position"), Bool("IsLocalPlayer"), Bool("IsSpecialOpponent")});
    ExpectRecord<OLStartingGrid>("DataView::OLStartingGrid", {Growable("StartingGridRow", "DataView::OLStartingGridRow")});
    // This row is shared: the rally and championship rows embed it, and the special stage and
    // sector standings list it directly. A change here reaches all of them.
    ExpectRecord<OLBaseResultRow>("DataView::OLBaseResultRow", {Int("Position"), Int("PowerPos"), WideChars("PlayerName", 32), Float("RaceTime"), StringPointer("CarLogo"), StringPointer("CarLogoSmall"), Bool("IsSpecialOpponent"), Bool("Disconnected"), Bool("DidNotFinish"), Bool("IsLocalPlayer")});
    ExpectRecord<OLBaseResultRowList>("DataView::OLBaseResultRowList", {Growable("Result", "DataView::OLBaseResultRow")});
    // The common columns lie in the nested BaseInfo record and are not members of this row, so the
    // position is reached as BaseInfo/Position.
    ExpectRecord<OLRallyStandingsRow>("DataView::OLRallyStandingsRow", {Record("BaseInfo", "DataView::OLBaseResultRow"), Bool("ShowTrend"), StringPointer("DriverTrend"), Float("RallyTime"), StringPointer("Opponent")});
    ExpectRecord<OLRallyStandingsRowList>("DataView::OLRallyStandingsRowList", {Growable("Result", "DataView::OLRallyStandingsRow")});
    // Results is a record that holds the growable Result, so a row is found at Results/Result[i]
    // and not directly under Results.
    ExpectRecord<OLRallyStandings>("DataView::OLRallyStandings", {Int("CurrentEvent"), Int("EventsCount"), Text("CurrentStageName"), Text("CurrentRallyName"), StringPointer("CurrentRallyLogo"), StringPointer("CurrentCategoryLogo"), Record("Results", "DataView::OLRallyStandingsRowList")});
    // The trend member is named DriverGlobalTrend here but DriverTrend in the rally row, so a path
    // written for one does not fit the other.
    ExpectRecord<OLChampionshipStandingsRow>("DataView::OLChampionshipStandingsRow", {Record("BaseInfo", "DataView::OLBaseResultRow"), Bool("ShowTrend"), StringPointer("DriverGlobalTrend"), Int("Score")});
    ExpectRecord<OLChampionshipStandingsRowList>("DataView::OLChampionshipStandingsRowList", {Growable("Result", "DataView::OLChampionshipStandingsRow")});
    ExpectRecord<OLChampionshipStandings>("DataView::OLChampionshipStandings", {Int("CurrentEvent"), Int("EventsCount"), Text("CurrentRallyName"), StringPointer("CurrentRallyLogo"), StringPointer("CurrentCategoryLogo"), Record("Results", "DataView::OLChampionshipStandingsRowList")});
    // This uses the plain result rows, without the BaseInfo level and the trend members of the
    // rally standings.
    ExpectRecord<OLSpecialStageStandings>("DataView::OLSpecialStageStandings", {Int("CurrentEvent"), Int("EventsCount"), Text("CurrentStageName"), Text("CurrentRallyName"), StringPointer("CurrentRallyLogo"), StringPointer("CurrentCategoryLogo"), Record("Results", "DataView::OLBaseResultRowList")});
    // The five sectors are separate named members and not an array, so a path spells out Sector1
    // to Sector5 and cannot index them. The totals use the same list record.
    ExpectRecord<OLSectorsStandings>("DataView::OLSectorsStandings", {Int("CurrentEvent"), Int("EventsCount"), Text("CurrentStageName"), Text("CurrentRallyName"), StringPointer("CurrentRallyLogo"), Record("Sector1", "DataView::OLBaseResultRowList"), Record("Sector2", "DataView::OLBaseResultRowList"), Record("Sector3", "DataView::OLBaseResultRowList"), Record("Sector4", "DataView::OLBaseResultRowList"), Record("Sector5", "DataView::OLBaseResultRowList"), Record("CurrentSectorTotals", "DataView::OLBaseResultRowList")});
    // The overview row has Position, PlayerName and CarLogo as its own members, with no BaseInfo
    // in between, unlike the rally standings row.
    ExpectRecord<OLRallyStandingsOverviewRow>("DataView::OLRallyStandingsOverviewRow", {Int("Position"), WideChars("PlayerName", 32), StringPointer("CarLogo"), Bool("ShowTrend"), StringPointer("DriverTrend"), Float("RallyTime"), Bool("IsLocalPlayer"), StringPointer("Opponent")});
    ExpectRecord<OLRallyStandingsOverviewRowList>("DataView::OLRallyStandingsOverviewRowList", {Growable("Result", "DataView::OLRallyStandingsOverviewRow")});
    ExpectRecord<OLRallyStandingsOverview>("DataView::OLRallyStandingsOverview", {Int("SelectedStage"), Int("LastRacedStage"), Int("StagesCount"), Text("SelectedStageName"), Text("CurrentRallyName"), StringPointer("CurrentRallyLogo"), StringPointer("CurrentCategoryLogo"), Record("Results", "DataView::OLRallyStandingsOverviewRowList")});
    // Point holds plain integers instead of records, so it has no record name, and its spec gives
    // 0 as element count: the real count belongs to each object, as the next test shows.
    ExpectRecord<OLChampionshipStandingsOverviewPoints>("DataView::OLChampionshipStandingsOverviewPoints", {{"Point", 0, nullptr, "GInt", false, true, 0}});
    ExpectRecord<OLChampionshipStandingsOverviewRow>("DataView::OLChampionshipStandingsOverviewRow", {Int("Position"), WideChars("PlayerName", 32), StringPointer("CarLogo"), Record("Points", "DataView::OLChampionshipStandingsOverviewPoints"), Int("TotalPoints"), Bool("IsLocalPlayer")});
    ExpectRecord<OLChampionshipStandingsOverviewRowList>("DataView::OLChampionshipStandingsOverviewRowList", {Growable("Result", "DataView::OLChampionshipStandingsOverviewRow")});
    ExpectRecord<OLChampionshipFlag>("DataView::OLChampionshipFlag", {StringPointer("FlagName")});
    ExpectRecord<OLChampionshipFlagList>("DataView::OLChampionshipFlagList", {Growable("Flag", "DataView::OLChampionshipFlag")});
    // Flags and Results are two lists side by side, each in its own list record, and their rows
    // are reached as Flags/Flag and Results/Result.
    ExpectRecord<OLChampionshipStandingsOverview>("DataView::OLChampionshipStandingsOverview", {StringPointer("CurrentCategoryLogo"), Record("Flags", "DataView::OLChampionshipFlagList"), Record("Results", "DataView::OLChampionshipStandingsOverviewRowList")});
    ExpectRecord<OLSearchResultsRow>("DataView::OLSearchResultsRow", {Int("Position"), WideChars("MatchName", 32), Int("NumberOfPlayers"), Int("MaxNumberOfPlayers"), Int("GameMode"), Bool("RaceStarted"), StringPointer("CategoryLogo"), Bool("PrivateMatch"), Bool("DLCLocked"), Int("DLCMask"), Text("RallyName"), Text("StageName"), Int("VotingStyle"), Int("RacedStages"), Int("TotalStages"), Int("Damages")});
    // The growable is called Match here, where the standings lists call theirs Result; the path
    // test below depends on that name.
    ExpectRecord<OLSearchResultsRowList>("DataView::OLSearchResultsRowList", {Growable("Match", "DataView::OLSearchResultsRow")});
    ExpectRecord<OLSearchResults>("DataView::OLSearchResults", {Bool("Retrieving"), Record("Results", "DataView::OLSearchResultsRowList")});
}

// Takes the size from the object and not from the class: the property reports 0 elements for a new
// row and 4 after a resize through the metadata.
TEST(OnlineRecords, OverviewPointsReportTheirCurrentCount)
{
    const ZUN::Metadata::Property* points = OLChampionshipStandingsOverviewPoints::GetMetaClass()->FindProperty("Point");
    ASSERT_NE(points, nullptr);
    OLChampionshipStandingsOverviewPoints row;
    EXPECT_EQ(points->GetElementCount(&row), 0u);
    // Resizing through the property changes the row's own array, so the write to Point[3] on the
    // next line needs this to have succeeded.
    ASSERT_TRUE(points->Resize(&row, 4));
    row.Point[3] = 25;
    EXPECT_EQ(points->GetElementCount(&row), 4u);
    // Reads the value set directly in the object back as text, which shows that the property and
    // the member share the same storage.
    EXPECT_EQ(points->GetText(&row, 3), "25");
}

// Resolves three paths against OLSearchResults: one to a single row, one to a member of each row,
// and one that leaves out a level and must be refused.
TEST(OnlineRecords, APathThroughResultsThenMatchReachesASearchRow)
{
    OLSearchResults search;
    // Three rows make index 2 the last valid one, which the first path addresses.
    search.Results.Match.Resize(3);
    search.Results.Match[2].NumberOfPlayers = 5;
    search.Results.Match[2].MatchName[0] = u'Q';
    MetadataPath path;
    // Construct checks the names against the class without needing an object; on failure the
    // path's own error text goes into the test output.
    ASSERT_TRUE(path.Construct("Results/Match[2]", OLSearchResults::GetMetaClass())) << path.GetError().c_str();
    MetadataObjectList found;
    ASSERT_TRUE(path.Evaluate(found, &search));
    ASSERT_EQ(found.GetCount(), 1u);
    // The result is the address of the row inside search, not of a copy, so a caller can work on
    // the live data. It stays valid only while the array is not resized.
    EXPECT_EQ(found.GetObject(0), &search.Results.Match[2]);

    MetadataPath players;
    // Without an index, Match stands for all its rows, so three rows give three values.
    ASSERT_TRUE(players.Construct("Results/Match/NumberOfPlayers", OLSearchResults::GetMetaClass()));
    MetadataObjectList values;
    ASSERT_TRUE(players.Evaluate(values, &search));
    EXPECT_EQ(values.GetCount(), 3u) << "one value per row";
    MetadataPath wrong;
    // Match is a member of the list record and not of OLSearchResults, so the path already fails
    // when it is built and no object is needed.
    EXPECT_FALSE(wrong.Construct("Match[2]", OLSearchResults::GetMetaClass())) << "rows lie under Results";
}
