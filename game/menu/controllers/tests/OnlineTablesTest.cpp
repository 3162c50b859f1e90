// The online result pages' tables on the sample installation's database: the event
// counters by match mode, a player's row, the stage results, the rally and championship
// standings with the podium and the local player, the sector tables, the rally's stage
// overview and the championship's points per race.
#include "game/menu/controllers/DataViewFiller.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "EventSetupTestSupport.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "libs/db/ChampionshipPoints.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/MatchData.h"

namespace onlinetables {

using GameData::OLChampionship;
using GameData::OLSingleStageItemResult;
using Match = DataViewFiller::OLMatch;
using Competitor = DataViewFiller::OLCompetitor;

// Row marks the row with this key as local, and Run hands the same key to the series as its local
// participant. Both must use one value, or the pages would mark one player while the series
// follows another.
constexpr uint64_t kLocal = 7;

// Adds the id to the letter A and puts a P in front, so 3 gives "PD" and 7 gives "PH". One
// character is enough for the single-digit ids that pass through here.
std::u16string Name(uint64_t id) { return u"P" + std::u16string(1, char16_t(u'A' + id)); }

// A finished (time above 0) or unfinished row of player `id`, the local one marked.
OLSingleStageItemResult Row(uint64_t id, float total, bool disconnected = false)
{
    OLSingleStageItemResult r;
    GameData::OLPlayerData& p = r.GetPlayer();
    p.m_uiPlayerId = id;
    p.SetName(Name(id).c_str());
    p.m_bIsLocal = id == kLocal;
    p.m_bDisconnected = disconnected;
    // Every row gets the same car so that the brand picture a page should show is known in
    // advance. Tests that need a row without a car set the pointer to null afterwards.
    p.m_pCar = DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_A1"));
    r.GetLapResults().SetTotalLapTime(total);
    // The finished flag follows from the time, so 100.0 means finished while 0 and -1 mean
    // unfinished. The disconnected flag is independent of it: a row may have a good time and still
    // be marked as dropped out.
    r.SetFinished(total > 0.0f);
    return r;
}

using Rows = std::vector<OLSingleStageItemResult>;

// The tests share one pattern: Run plays the races into the series, OfSeries wraps that series for
// a filler, and the test then reads the filled table. Both members are built anew for each test,
// but a second Run within one test works on the same objects.
class OnlineTables : public EventSetupTest::EventSetupPages {
protected:
    // Runs the races in order under the rule; each race is run on the sample rally.
    void Run(uint32_t raceCount, uint32_t rule, const std::vector<Rows>& races)
    {
        // Every Run sets the series up afresh. A test may therefore call Run again with other
        // races or another rule and expect results from the later call alone, as the trend and
        // podium tests do.
        series.SetLocalParticipant(kLocal);
        series.Setup(raceCount, 0, true, rule);
        // All planned races get a description, including those that are not going to be run.
        // Events still to come thus already name a stage and a rally.
        for (uint32_t r = 0; r < raceCount; ++r)
            series.SetRaceDescription(r, GameData::OLRaceDescription{ZUN::CObjectId("TRACK_TEST_UP"),
                                                                     ZUN::CObjectId("RALLY_SAMPLE")});
        series.SetCurrentRaceToFirst();
        for (size_t i = 0; i < races.size(); ++i) {
            // The step forward comes before each race except the first, so the series stays at the
            // last race run when the loop ends. With two races it rests at index 1, which the
            // event counters and trends rely on.
            if (i) series.AdvanceRace();
            result.Clear(false);
            // The sixteen items are created just when the result has no capacity yet, so later
            // races reuse what is there. A failed ASSERT leaves Run but not the calling test,
            // which goes on with the series as it stands.
            if (result.GetMaxDim() == 0) ASSERT_TRUE(result.CreateOLSingleStageItems(16));
            for (const OLSingleStageItemResult& row : races[i]) {
                ASSERT_TRUE(result.AddParticipantResult(row.GetPlayer()));
                // Adding a participant takes the player's data alone, and the new item is the last
                // one. Its lap results and finished flag have to be copied in by hand, or the
                // series would get a player without a time.
                auto* item = static_cast<OLSingleStageItemResult*>(result.GetResult(result.GetCount() - 1));
                item->GetLapResults() = row.GetLapResults();
                item->SetFinished(row.IsFinished());
                // The player's data is written once more after adding, so the item carries every
                // field of the row, whatever the adding itself filled in.
                item->GetPlayer() = row.GetPlayer();
            }
            // The same result object is cleared and refilled for the next race, so the series has
            // to take what it needs from it during this call.
            series.OnRaceFinished(result);
        }
    }
    // Players 0 .. n-1 finishing in that order, one second apart.
    static Rows InOrder(const std::vector<uint64_t>& ids)
    {
        Rows rows;
        // The order of the ids is the finishing order. For {1, 2, 7} player 1 gets 100 s, player 2
        // gets 101 s and the local player 102 s, so expected totals can be added up by hand.
        for (size_t i = 0; i < ids.size(); ++i) rows.push_back(Row(ids[i], 100.0f + float(i)));
        return rows;
    }
    // The returned match points at the fixture's own series, so it must not outlive the test, and
    // it sees races added after it was made. The attributes are not set here; the rally overview
    // test adds its own.
    Match OfSeries(int32_t mode) const
    {
        Match m;
        m.mode = mode;
        m.series = &series;
        m.track = DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP"));
        m.rally = DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"));
        return m;
    }

    OLChampionship series;
    GameData::OLRaceResults result;
};

// Gathers the places into one vector, so that a single comparison checks the number of rows, their
// order and the place shown in each.
std::vector<int32_t> Positions(const ZUN::CGrowableArray<DataView::OLBaseResultRow>& rows)
{
    std::vector<int32_t> out;
    for (const DataView::OLBaseResultRow& r : rows) out.push_back(r.Position);
    return out;
}


TEST_F(OnlineTables, TheEventCounterFollowsTheMatchMode)
{
    // The first two columns are the match mode and how many of the three planned races are run.
    // The current event counts from 0, so two races run give event 1 of 3.
    const struct Case {
        int32_t mode;
        size_t races;
        int32_t stageEvent, stageCount;     // the stage results' counter
        int32_t sectorsEvent, sectorsCount; // the sectors page's
        int32_t rallyEvent, rallyCount;     // the rally standings'
    } cases[] = {
        {101, 1, 0, 0, 0, 0, 0, 3},
        {102, 2, 1, 3, 1, 3, 1, 3},
        {103, 1, 0, 3, 0, 3, 0, 3},
        {104, 1, 0, 0, 0, 3, 0, 3}, // one race recorded: the stage page waits for a second
        {104, 2, 1, 3, 1, 3, 1, 3},
        {105, 1, 9, 9, 9, 9, 0, 3}, // no such mode: the stage and sector counters stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", races " << c.races);
        // Each case plays its races again from the start with the same two players. Three races
        // are planned each time, which is where the expected count of 3 comes from.
        Run(3, OLChampionship::kRuleTotalTime, std::vector<Rows>(c.races, InOrder({1, kLocal})));
        DataView::OLSpecialStageStandings stage;
        // Nine is a value no counter reaches here, so a 9 that survives shows the filler left the
        // field alone. A plain 0 could not tell "written as 0" from "not written".
        stage.CurrentEvent = stage.EventsCount = 9;
        // No result items are passed, because this test looks at the header alone; the counter and
        // the names have to be filled without any rows.
        DataViewFiller::FillOLSpecialStageStandings(stage, nullptr, 0, OfSeries(c.mode), false);
        EXPECT_EQ(stage.CurrentEvent, c.stageEvent);
        EXPECT_EQ(stage.EventsCount, c.stageCount);
        DataView::OLSectorsStandings sectors;
        sectors.CurrentEvent = sectors.EventsCount = 9;
        DataViewFiller::FillOLSectorsHeader(sectors, OfSeries(c.mode));
        EXPECT_EQ(sectors.CurrentEvent, c.sectorsEvent);
        EXPECT_EQ(sectors.EventsCount, c.sectorsCount);
        DataView::OLRallyStandings rally;
        rally.CurrentEvent = rally.EventsCount = 9;
        DataViewFiller::FillOLRallyStandings(rally, OfSeries(c.mode), false);
        EXPECT_EQ(rally.CurrentEvent, c.rallyEvent);
        EXPECT_EQ(rally.EventsCount, c.rallyCount);
        // The rally and stage names are expected in every case, including mode 105 where the
        // counter is left as it was. They come from the match and do not depend on the mode.
        EXPECT_EQ(stage.CurrentRallyName.GetId(), DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"))->m_Name.GetId());
        EXPECT_EQ(stage.CurrentStageName.GetId(), DB::FindTrack(ZUN::CObjectId("TRACK_TEST_UP"))->m_Texts.GetId());
    }
}

TEST_F(OnlineTables, APlayersRowTellsWhetherHeFinished)
{
    // A row counts as finished only with a time above 0 and no distance left. The third case has a
    // good time of 95.5 s but 120 m to go, so it is still shown as not finished.
    const struct Case {
        float time;
        float toEnd;
        bool didNotFinish;
    } cases[] = {{95.5f, 0.0f, false}, {-1.0f, 0.0f, true}, {95.5f, 120.0f, true}, {0.0f, 30.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " s, " << c.toEnd << " m to go");
        OLSingleStageItemResult item = Row(3, c.time);
        item.GetLapResults().SetDistanceToEnd(c.toEnd);
        // This flag is what the row shows as IsSpecialOpponent. It is set on a player who is not
        // the local one, so the two marks are seen to be separate.
        item.GetPlayer().m_bFlag3 = true;
        DataView::OLBaseResultRow row;
        // The place is handed in by the caller and shown as given. The filler does not work it out
        // from the time.
        DataViewFiller::FillOLBaseResultRow(row, item, 4, false);
        EXPECT_EQ(row.DidNotFinish, c.didNotFinish);
        EXPECT_EQ(row.Position, 4);
        EXPECT_EQ(row.PowerPos, -1) << "not a power stage";
        EXPECT_EQ(std::u16string(row.PlayerName), Name(3));
        EXPECT_EQ(row.PlayerKey, 3u);
        EXPECT_TRUE(row.IsSpecialOpponent);
        EXPECT_FALSE(row.IsLocalPlayer);
        ASSERT_NE(row.CarLogoSmall, nullptr);
        EXPECT_STREQ(row.CarLogoSmall, "Ardena.dds") << "the car's brand";
        ASSERT_NE(row.CarLogo, nullptr);
        // The same row is filled again, now as a power stage. The place 4 becomes a PowerPos of 3,
        // while an ordinary stage gives -1.
        DataViewFiller::FillOLBaseResultRow(row, item, 4, true);
        EXPECT_EQ(row.PowerPos, 3) << "a power stage's place counts from 0";
    }
    OLSingleStageItemResult noCar = Row(kLocal, 90.0f, true);
    // Without a car there is no brand to look up, so both logo pointers have to stay null and the
    // filler must not read through the car pointer.
    noCar.GetPlayer().m_pCar = nullptr;
    DataView::OLBaseResultRow row;
    DataViewFiller::FillOLBaseResultRow(row, noCar, 1, false);
    EXPECT_EQ(row.CarLogo, nullptr);
    EXPECT_EQ(row.CarLogoSmall, nullptr);
    EXPECT_TRUE(row.IsLocalPlayer);
    EXPECT_TRUE(row.Disconnected);
}

TEST_F(OnlineTables, TheStageResultsSkipThoseWithoutAnOutcomeButCountThem)
{
    Rows rows = {Row(1, 100.0f), Row(2, 101.0f), Row(3, -1.0f), Row(4, -1.0f, true)};
    // The pointers lead into the vector above, so no row may be added to it while they are in use:
    // growing the vector could move the rows.
    const OLSingleStageItemResult* items[] = {&rows[0], &rows[1], &rows[2], &rows[3]};
    DataView::OLSpecialStageStandings stage;
    // The match has no series here, and the result rows are still filled from the items. The
    // header and the rows do not depend on each other.
    DataViewFiller::FillOLSpecialStageStandings(stage, items, 4, Match{}, false);
    // A row left out still uses up its place: the fourth item is shown as 4, not 3. Its place
    // comes from its position in the items, not from the number of rows already shown.
    EXPECT_EQ(Positions(stage.Results.Result), (std::vector<int32_t>{1, 2, 4}))
        << "the third neither finished nor dropped out; the fourth dropped out";
    // Row 2 of the table is the fourth item. Having dropped out is an outcome, so it is listed,
    // and without a time it is marked as not finished as well.
    EXPECT_TRUE(stage.Results.Result[2].Disconnected);
    EXPECT_TRUE(stage.Results.Result[2].DidNotFinish);
    // Two items go into the table that held three rows. If the filler did not empty it first, old
    // rows would remain. The power stage flag makes the second place a PowerPos of 1.
    DataViewFiller::FillOLSpecialStageStandings(stage, items, 2, Match{}, true);
    EXPECT_EQ(Positions(stage.Results.Result), (std::vector<int32_t>{1, 2})) << "refilled, not appended";
    EXPECT_EQ(stage.Results.Result[1].PowerPos, 1);
}

TEST_F(OnlineTables, ThePodiumAndTheLocalPlayerInSeventh)
{
    // The local player comes seventh of eight, outside the first three, so the short table has to
    // reach past the podium to include him.
    Run(3, OLChampionship::kRuleChampionship, {InOrder({1, 2, 3, 4, 5, 6, kLocal, 8})});
    DataView::OLChampionshipStandings champ;
    // The last argument asks for the short table: the first three and the local player. His row
    // keeps his real place, so the list runs 1, 2, 3, 7.
    DataViewFiller::FillOLChampionshipStandings(champ, OfSeries(103), true);
    std::vector<int32_t> positions;
    for (const auto& r : champ.Results.Result) positions.push_back(r.BaseInfo.Position);
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3, 7}));
    ASSERT_EQ(champ.Results.Result.Count(), 4u);
    EXPECT_TRUE(champ.Results.Result[3].BaseInfo.IsLocalPlayer);
    EXPECT_EQ(champ.Results.Result[0].Score, DB::GetChampionshipPoints(0));
    // The points table is indexed from 0, so seventh place reads entry 6. With one race run, that
    // entry is his whole score.
    EXPECT_EQ(champ.Results.Result[3].Score, DB::GetChampionshipPoints(6));
    EXPECT_FALSE(champ.Results.Result[0].ShowTrend) << "the first race: no trend";
    DataViewFiller::FillOLChampionshipStandings(champ, OfSeries(103), false);
    EXPECT_EQ(champ.Results.Result.Count(), 8u) << "every player without the flag";

    // The same finishing order is played again under the total time rule on the same series. The
    // championship points of the first run must not carry over into these standings.
    Run(3, OLChampionship::kRuleTotalTime, {InOrder({1, 2, 3, 4, 5, 6, kLocal, 8})});
    DataView::OLRallyStandings rally;
    DataViewFiller::FillOLRallyStandings(rally, OfSeries(102), true);
    positions.clear();
    for (const auto& r : rally.Results.Result) positions.push_back(r.BaseInfo.Position);
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3, 7}));
    // The local player is at index 6 in the finishing order, so his time is 100 + 6 = 106 s, which
    // is also his total after one race.
    EXPECT_FLOAT_EQ(rally.Results.Result[3].RallyTime, 106.0f);
    EXPECT_STREQ(rally.Results.Result[3].Opponent, "");
}

TEST_F(OnlineTables, TrendsCompareWithTheOrderBeforeTheLatestRace)
{
    // Race 1: 1, 2, local; race 2: local wins, 9 comes new. Totals: local 202, 1 203, 2
    // 205, 9 the missed race's charge and 101.
    Run(3, OLChampionship::kRuleTotalTime,
        {InOrder({1, 2, kLocal}), {Row(kLocal, 100.0f), Row(9, 101.0f), Row(1, 103.0f), Row(2, 104.0f)}});
    DataView::OLRallyStandings rally;
    DataViewFiller::FillOLRallyStandings(rally, OfSeries(102), false);
    std::vector<std::string> trends;
    // The local player went from third to first and gets the up arrow. Player 1 fell from first to
    // second and player 2 from second to third, so both get the down arrow. Player 9, new in this
    // race, gets the equal one.
    for (const auto& r : rally.Results.Result) {
        EXPECT_TRUE(r.ShowTrend);
        // Key and arrow are joined into one string, so the comparison also checks which player
        // stands where and not just the set of arrows.
        trends.push_back(std::to_string(r.BaseInfo.PlayerKey) + " " + r.DriverTrend);
    }
    EXPECT_EQ(trends, (std::vector<std::string>{"7 freccia_su", "1 freccia_giu", "2 freccia_giu", "9 freccia_uguale"}));

    // Points: local 15 + 25, 1 25 + 12, 2 18 + 18, 9 15; before the second race 1, 2,
    // local, 9.
    Run(3, OLChampionship::kRuleChampionship, {InOrder({1, 2, kLocal}), InOrder({kLocal, 2, 9, 1})});
    DataView::OLChampionshipStandings champ;
    DataViewFiller::FillOLChampionshipStandings(champ, OfSeries(103), false);
    trends.clear();
    for (const auto& r : champ.Results.Result)
        trends.push_back(std::to_string(r.BaseInfo.PlayerKey) + " " + r.DriverGlobalTrend);
    // The points put the local player first with 40, then 1 with 37, 2 with 36 and 9 with 15. The
    // order matches the rally above, so the arrows are the same under both rules.
    EXPECT_EQ(trends, (std::vector<std::string>{"7 freccia_su", "1 freccia_giu", "2 freccia_giu", "9 freccia_uguale"}));
    EXPECT_TRUE(champ.Results.Result[0].ShowTrend);

    // The new place counts from 1 and the previous one from 0, with -1 for no previous place.
    // Place 2 from index 1 is therefore no change, place 3 from index 0 is a fall and place 1 from
    // index 4 a rise.
    for (const auto& [position, previous, trend] : std::vector<std::tuple<int32_t, int32_t, std::string>>{
             {1, -1, "freccia_uguale"}, {3, 0, "freccia_giu"}, {1, 4, "freccia_su"}, {2, 1, "freccia_uguale"}})
        EXPECT_EQ(DataViewFiller::OLTrend(position, previous), trend) << position << " from " << previous;
}

TEST_F(OnlineTables, SectorTablesHoldTheLeadersAndTheLocalPlayer)
{
    // Five competitors; sector times grow with the index, the local one is at `local`.
    auto Field = [](size_t local) {
        std::vector<Competitor> field(5);
        for (size_t i = 0; i < field.size(); ++i) {
            Competitor& c = field[i];
            c.name = u"Driver";
            c.key = i + 1;
            // The local mark is set before the swap below, so `local` names the competitor's rank
            // by time and not his slot in the array.
            c.isLocal = i == local;
            // Splits are running times from the start. The leader has 10, 20, 30, 40 and a total
            // of 50, the last one 14, 28, 42, 56 and 70, so each sector takes 10 s plus the index.
            for (int s = 0; s < 4; ++s) c.splits[s] = float(s + 1) * (10.0f + float(i));
            c.totalTime = 5.0f * (10.0f + float(i));
        }
        // The fastest and the slowest change slots, so a filler that trusted the order it was
        // given would put the wrong driver first.
        std::swap(field[0], field[4]); // not handed over in order
        return field;
    };
    // With room for two rows the leader has the first, and the second goes to the local player if
    // he is further back: rank index 4 gives {1, 5}. If he is first or second himself, the plain
    // top two are shown.
    const struct Case {
        size_t local;
        std::vector<int32_t> positions;
    } cases[] = {{0, {1, 2}}, {1, {1, 2}}, {4, {1, 5}}, {2, {1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        std::vector<Competitor> field = Field(c.local);
        DataView::OLBaseResultRowList rows;
        DataViewFiller::FillOLSectorTable(0, rows, field.data(), field.size(), 2, false);
        EXPECT_EQ(Positions(rows.Result), c.positions);
        // The last row belongs to the local player in each case but the one where he leads, since
        // the runner-up then fills it.
        EXPECT_TRUE(rows.Result[rows.Result.Count() - 1].IsLocalPlayer || c.local == 0);
        EXPECT_FLOAT_EQ(rows.Result[0].RaceTime, 10.0f);
        EXPECT_EQ(rows.Result[0].PowerPos, -1);
    }
    std::vector<Competitor> field = Field(4);
    DataView::OLSectorsStandings sectors;
    DataViewFiller::FillOLSectorsStandings(sectors, field.data(), field.size(), 5);
    EXPECT_EQ(Positions(sectors.CurrentSectorTotals.Result), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // The slowest competitor is last with 5 × 14 = 70 s. The totals use the whole running time,
    // while the sector lists use the difference between two neighbouring splits.
    EXPECT_FLOAT_EQ(sectors.CurrentSectorTotals.Result[4].RaceTime, 70.0f);
    EXPECT_FLOAT_EQ(sectors.Sector2.Result[0].RaceTime, 10.0f) << "the second split less the first";
    EXPECT_FLOAT_EQ(sectors.Sector5.Result[0].RaceTime, 10.0f) << "the total less the fourth split";
    EXPECT_EQ(sectors.TotalsSector, 5);
}

TEST_F(OnlineTables, AMissingSplitShowsNoTimeInItsSectorsAndTheLongNameIsCut)
{
    Competitor fast;
    fast.name = u"An extraordinarily long player name of forty";
    fast.isLocal = true;
    fast.key = 1;
    // A split of 0 means none was recorded, here the second and the fourth. The driver still has a
    // total time and no distance left, so his run as a whole is finished.
    const float splits[4] = {10.0f, 0.0f, 30.0f, 0.0f};
    std::copy(splits, splits + 4, fast.splits);
    fast.totalTime = 50.0f;
    fast.distanceToEnd = 0.0f;
    DataView::OLSectorsStandings sectors;
    DataViewFiller::FillOLSectorsStandings(sectors, &fast, 1, 5);
    // A sector without its own end split shows no time. One whose start split is absent subtracts
    // 0, so the third shows 30 - 0 = 30 s and the fifth 50 - 0 = 50 s.
    const struct Case {
        const DataView::OLBaseResultRowList* list;
        bool didNotFinish;
        float time;
    } cases[] = {{&sectors.Sector1, false, 10.0f}, {&sectors.Sector2, true, 0.0f}, {&sectors.Sector3, false, 30.0f},
                 {&sectors.Sector4, true, 0.0f},   {&sectors.Sector5, false, 50.0f},
                 {&sectors.CurrentSectorTotals, false, 50.0f}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.list->Result.Count(), 1u);
        EXPECT_EQ(c.list->Result[0].DidNotFinish, c.didNotFinish) << &c - cases;
        EXPECT_FLOAT_EQ(c.list->Result[0].RaceTime, c.time) << &c - cases;
    }
    // The text is read by length, exactly 32 units, so the check does not depend on a terminator
    // following the cut name. The cut falls after the first letter of "name".
    const std::u16string shown(sectors.Sector1.Result[0].PlayerName, 32);
    EXPECT_EQ(shown, std::u16string(fast.name).substr(0, 32)) << "cut to 32 units";
    // The total time stays at 50, and the 12 m still to go is enough to mark the last sector and
    // the totals as not finished.
    fast.distanceToEnd = 12.0f;
    DataViewFiller::FillOLSectorsStandings(sectors, &fast, 1, 5);
    EXPECT_TRUE(sectors.Sector5.Result[0].DidNotFinish) << "still running the last sector";
    EXPECT_TRUE(sectors.CurrentSectorTotals.Result[0].DidNotFinish);
}

TEST_F(OnlineTables, TheRallyOverviewShowsARacedStageOrItsEmptyPage)
{
    // Totals after two races are 201 for player 1, 202 for the local player and 203 for player 2.
    // After the first race the order was 1, 2, local, which gives the equal, up and down arrows
    // expected below.
    Run(3, OLChampionship::kRuleTotalTime, {InOrder({1, 2, kLocal}), InOrder({kLocal, 1, 2})});
    // The match attributes' shape is the installation's "Data\Online.xml".
    const uint32_t options = GetXmlManager()->GetOptions();
    // XML parsing is switched on just while the match data is built and then set back, because the
    // XML manager is shared and later tests would inherit the option.
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    ONLINE::MatchData attributes;
    GetXmlManager()->SetOptions(options);
    // Starts with no valid rally chosen, so the empty stage page further down has to fall back to
    // its voting text. The policy of 1 goes with that text.
    ASSERT_TRUE(attributes.SetUInt("rally", DB::kInvalidRallyId.Hash32()));
    ASSERT_TRUE(attributes.SetUInt("policy", 1));
    Match match = OfSeries(102);
    match.attributes = &attributes;

    DataView::OLRallyStandingsOverview overview;
    // The stage is chosen by an index from 0, so 1 is the second and latest stage run. Of the
    // three stages planned, the last is still open.
    DataViewFiller::FillOLRallyStandingsOverview(overview, 1, match);
    EXPECT_EQ(overview.StagesCount, 3);
    EXPECT_EQ(overview.LastRacedStage, 1);
    EXPECT_EQ(overview.SelectedStage, 1);
    ASSERT_EQ(overview.Results.Result.Count(), 3u);
    EXPECT_EQ(overview.Results.Result[0].Position, 1);
    EXPECT_TRUE(overview.Results.Result[0].ShowTrend);
    std::vector<std::string> trends;
    for (const auto& r : overview.Results.Result) trends.push_back(std::to_string(r.PlayerKey) + " " + r.DriverTrend);
    EXPECT_EQ(trends, (std::vector<std::string>{"1 freccia_uguale", "7 freccia_su", "2 freccia_giu"}));
    EXPECT_STREQ(overview.CurrentRallyLogo, DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE"))->m_szLogo.c_str());

    // The same overview is refilled for the first stage. No earlier order exists to compare with,
    // so its rows have to drop the trend they showed a moment ago.
    DataViewFiller::FillOLRallyStandingsOverview(overview, 0, match);
    EXPECT_FALSE(overview.Results.Result[0].ShowTrend) << "the first stage has no trend";

    DataViewFiller::FillOLRallyStandingsOverview(overview, 2, match);
    // The third stage has not been run, so the rows of the earlier fill must be gone and a text
    // entry stands in for the stage name.
    EXPECT_EQ(overview.Results.Result.Count(), 0u);
    EXPECT_EQ(overview.SelectedStageName.GetId(), ZUN::CObjectId("RALLY_OVERVIEW_EMPTY"));
    EXPECT_EQ(overview.SelectedStageName.GetRow(), 1);
    EXPECT_EQ(overview.CurrentRallyName.GetId(), ZUN::CObjectId("OL_VOTING_RALLY")) << "no rally chosen, voting";
    EXPECT_STREQ(overview.CurrentRallyLogo, "no_rally");
    EXPECT_EQ(overview.SelectedStage, 2);

    // The attribute now holds a rally the database knows, and its name takes the place of the
    // voting text. It differs from the rally of the match, which shows that the name comes from
    // the attributes.
    ASSERT_TRUE(attributes.SetUInt("rally", ZUN::CObjectId("RALLY_SAMPLE_COAST").Hash32()));
    DataViewFiller::FillOLRallyStandingsOverview(overview, 2, match);
    EXPECT_EQ(overview.CurrentRallyName.GetId(),
              DB::FindRally(ZUN::CObjectId("RALLY_SAMPLE_COAST"))->m_Name.GetId()) << "the rally chosen next";

    DataView::OLRallyStandingsOverview untouched;
    // A marker value: without a series the filler has to return before it writes anything, so 42
    // must still be there afterwards.
    untouched.StagesCount = 42;
    DataViewFiller::FillOLRallyStandingsOverview(untouched, 0, Match{});
    EXPECT_EQ(untouched.StagesCount, 42) << "no series: nothing written";
}

TEST_F(OnlineTables, TheDuelHeaderShowsTheFirstTwoDriversCarsAndTheirPoints)
{
    // Points: 1 wins the first race, the local player the second.
    Run(3, OLChampionship::kRuleChampionship, {InOrder({1, kLocal}), InOrder({kLocal, 1})});
    // The two drivers are locals whose addresses go into the rows, so they have to live as long as
    // the rows are used. Each has a different picture for either side, so a mix-up of sides would
    // show.
    DB::Pilot left, right;
    left.m_szCarBigLeft = "car_left_1";
    left.m_szCarBigRight = "car_right_1";
    right.m_szCarBigLeft = "car_left_7";
    right.m_szCarBigRight = "car_right_7";
    Rows rows = {Row(1, 90.0f), Row(kLocal, 91.0f), Row(9, 92.0f)};
    rows[0].GetPlayer().m_pDriver = &left;
    rows[1].GetPlayer().m_pDriver = &right;
    const OLSingleStageItemResult* items[] = {&rows[0], &rows[1], &rows[2]};
    // Each of the two players has one win and one second place, so both have the same score: 25 +
    // 18 = 43 with the points noted in the trend test.
    const int32_t points = DB::GetChampionshipPoints(0) + DB::GetChampionshipPoints(1);

    struct Case {
        size_t count;
        const char* left;
        const char* right;
        int32_t leftScore;
        int32_t rightScore;
    };
    // An absent side keeps the empty picture and its score (-5 here).
    const Case cases[] = {{0, "", "", -5, -5}, {1, "car_left_1", "", points, -5}, {3, "car_left_1", "car_right_7", points, points}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The pictures start as "old" to show that an absent side is emptied, whereas its score is
        // left at the value it had.
        ZUN::TString leftPicture = "old", rightPicture = "old";
        int32_t leftScore = -5, rightScore = -5;
        // With three items the third is ignored, as the header has two sides. The first item gives
        // its left picture and the second its right one.
        DataViewFiller::FillOLDuelHeader(leftPicture, rightPicture, leftScore, rightScore, OfSeries(103), items, c.count);
        EXPECT_STREQ(leftPicture.c_str(), c.left);
        EXPECT_STREQ(rightPicture.c_str(), c.right);
        EXPECT_EQ(leftScore, c.leftScore);
        EXPECT_EQ(rightScore, c.rightScore);
    }

    // A participant the standings lack (9) keeps his score; the event result's items in their
    // stored order.
    const OLSingleStageItemResult* newcomer[] = {&rows[2], &rows[0]};
    ZUN::TString leftPicture, rightPicture;
    int32_t leftScore = -5, rightScore = -5;
    DataViewFiller::FillOLDuelHeader(leftPicture, rightPicture, leftScore, rightScore, OfSeries(103), newcomer, 2);
    // Player 9 took part in neither race, so the standings have no entry for him and the -5 stays.
    // The second side is still filled, as one unknown player does not stop the other.
    EXPECT_EQ(leftScore, -5);
    EXPECT_EQ(rightScore, points);
    EXPECT_STREQ(rightPicture.c_str(), "car_right_1");

    result.Clear(false);
    // The local player is added first, the reverse of the rows' order. The left side then has to
    // show his picture, which proves that the stored order decides and not the id.
    for (size_t i : {1u, 0u}) {
        ASSERT_TRUE(result.AddParticipantResult(rows[i].GetPlayer()));
    }
    leftScore = rightScore = -5;
    DataViewFiller::FillOLDuelHeaderFromResult(leftPicture, rightPicture, leftScore, rightScore, OfSeries(103), result);
    EXPECT_STREQ(leftPicture.c_str(), "car_left_7") << "the local player's result is stored first";
    EXPECT_STREQ(rightPicture.c_str(), "car_right_1");
    EXPECT_EQ(leftScore, points);
    EXPECT_EQ(rightScore, points);
}

TEST_F(OnlineTables, TheChampionshipOverviewCountsThirteenRaces)
{
    // Five races are planned and three run. Player 3 is absent from the second and drops out of
    // the third; although he is listed first there, the others score as second and third.
    Run(5, OLChampionship::kRuleChampionship,
        {InOrder({1, kLocal, 3}), InOrder({kLocal, 1}), {Row(3, 90.0f, true), Row(kLocal, 95.0f), Row(1, 99.0f)}});
    // The description is changed after the races are over. It affects the flag of the third race
    // alone, and the points already given stay.
    series.SetRaceDescription(2, GameData::OLRaceDescription{ZUN::CObjectId("TRACK_TEST_UP"), ZUN::CObjectId("NO_SUCH")});
    DataView::OLChampionshipStandingsOverview overview;
    DataViewFiller::FillOLChampionshipStandingsOverview(overview, OfSeries(103));
    ASSERT_EQ(overview.Flags.Flag.Count(), 3u);
    EXPECT_STREQ(overview.Flags.Flag[0].FlagName, "Flag_FRA.dds") << "the sample rally's nation";
    EXPECT_STREQ(overview.Flags.Flag[2].FlagName, "world") << "an unknown rally";
    ASSERT_EQ(overview.Results.Result.Count(), 3u);
    const int32_t p0 = DB::GetChampionshipPoints(0);
    const int32_t p1 = DB::GetChampionshipPoints(1);
    const int32_t p2 = DB::GetChampionshipPoints(2);
    for (const auto& row : overview.Results.Result) {
        SCOPED_TRACE(row.PlayerKey);
        // There are thirteen columns however many races are planned. Of the values that are not
        // points, -2 marks a race not run yet and -1 a race in which the player got no result.
        ASSERT_EQ(row.Points.Point.Count(), 13u);
        for (size_t k = 3; k < 13; ++k) EXPECT_EQ(row.Points.Point[k], -2) << "race " << k << " not run";
        std::vector<int32_t> run(row.Points.Point.begin(), row.Points.Point.begin() + 3);
        // Rows are picked by player key, so these checks hold whatever order the rows come in. The
        // local player's second, first and second place make him the leader.
        if (row.PlayerKey == kLocal) EXPECT_EQ(run, (std::vector<int32_t>{p1, p0, p1}));
        if (row.PlayerKey == 1) EXPECT_EQ(run, (std::vector<int32_t>{p0, p1, p2}));
        if (row.PlayerKey == 3) EXPECT_EQ(run, (std::vector<int32_t>{p2, -1, -1})) << "absent, then dropped out";
        EXPECT_EQ(row.IsLocalPlayer, row.PlayerKey == kLocal);
    }
    EXPECT_EQ(overview.Results.Result[0].Position, 1);
    EXPECT_EQ(overview.Results.Result[0].TotalPoints, series.GetStandings().m_aEntries[0].m_iPoints);
}

TEST_F(OnlineTables, BetweenEventsTheChampionshipOverviewCountsOnlyTheEventsHeld)
{
    Run(5, OLChampionship::kRuleChampionship, {InOrder({1, kLocal}), InOrder({kLocal, 1})});
    // Back in the lobby the series is at its third event, not run yet.
    series.AdvanceRace();
    // The series points at the third event although two were held. A count taken from this index
    // alone would give three flags and a wrong column for an event nobody has driven.
    ASSERT_EQ(series.GetCurrentRaceIndex(), 2);
    DataView::OLChampionshipStandingsOverview overview;
    DataViewFiller::FillOLChampionshipStandingsOverview(overview, OfSeries(103));
    EXPECT_EQ(overview.Flags.Flag.Count(), 2u) << "a flag for each event held";
    ASSERT_EQ(overview.Results.Result.Count(), 2u);
    for (const auto& row : overview.Results.Result) {
        SCOPED_TRACE(row.PlayerKey);
        ASSERT_EQ(row.Points.Point.Count(), 13u);
        EXPECT_NE(row.Points.Point[1], -1) << "the second event's points";
        // The open columns start at index 2 here. They must show -2 for "still to come" and not
        // -1, which would read as if both players had missed the event.
        for (size_t k = 2; k < 13; ++k) EXPECT_EQ(row.Points.Point[k], -2) << "event " << k << " still to come";
    }
}

TEST_F(OnlineTables, TheStartingGridShowsEachSlotsParticipantOrAnEmptySlot)
{
    // 1 races as the fourth of the session's list and has left; the local player is the first.
    Rows rows = {Row(kLocal, 0.0f), Row(1, 0.0f, true)};
    rows[0].GetPlayer().m_iListIndex = 0;
    rows[0].GetPlayer().m_bFlag3 = true;
    rows[1].GetPlayer().m_iListIndex = 3;
    // Forty units are more than the result rows keep. The check below compares with what the
    // player's data returns, so the grid must not shorten the name further.
    const std::u16string longName(40, u'x');
    rows[1].GetPlayer().SetName(longName.c_str());
    rows[1].GetPlayer().m_pCar = nullptr;
    // This test does not call Run, so it has to create the items itself before any participant can
    // be added.
    ASSERT_TRUE(result.CreateOLSingleStageItems(16));
    for (const OLSingleStageItemResult& row : rows) ASSERT_TRUE(result.AddParticipantResult(row.GetPlayer()));
    const DB::Manufacturer* maker = DB::FindManufacturer(rows[0].GetPlayer().m_pCar->m_oManufacturer);
    ASSERT_NE(maker, nullptr);

    // Slots: the rival, nobody, the local player, a player without a result.
    const uint64_t slots[] = {1, 0, kLocal, 42};
    DataView::OLStartingGrid grid;
    // An old row is put in first, so that a filler which appended would end up with five rows
    // instead of four.
    grid.StartingGridRow.PushBack(DataView::OLStartingGridRow{});
    DataViewFiller::FillOLStartingGrid(grid, slots, 4, &result);
    // This is a reference to the grid's own rows, so after the second fill below it shows the new
    // content.
    const auto& out = grid.StartingGridRow;
    ASSERT_EQ(out.Count(), 4u) << "one row per slot, the earlier rows gone";

    EXPECT_EQ(std::u16string(out[0].PlayerNick.GetLiteralText()), std::u16string(rows[1].GetPlayer().GetName()))
        << "the whole name the player's data holds";
    EXPECT_EQ(out[0].Position, 4) << "the list place counted from 1, not the slot";
    EXPECT_STREQ(out[0].Ready, "ol_exit") << "he has left";
    EXPECT_STREQ(out[0].BigReady, "ol_exit_2P");
    EXPECT_STREQ(out[0].CarLogo, "") << "no car";
    EXPECT_FALSE(out[0].IsLocalPlayer || out[0].IsSpecialOpponent);

    EXPECT_EQ(std::u16string(out[2].PlayerNick.GetLiteralText()), Name(kLocal));
    EXPECT_EQ(out[2].Position, 1);
    EXPECT_STREQ(out[2].Ready, "ol_NOready");
    EXPECT_STREQ(out[2].BigReady, "ol_NOready_2P");
    EXPECT_EQ(out[2].CarLogo, maker->m_szBrandTextureNameBig.c_str()) << "the maker's big picture";
    EXPECT_TRUE(out[2].IsLocalPlayer);
    EXPECT_TRUE(out[2].IsSpecialOpponent);

    // A slot without a player and a slot whose player has no result look the same. The key 42 is
    // not found, so that slot must not borrow another player's data.
    for (size_t i : {1u, 3u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].PlayerNick.GetId(), ZUN::CObjectId("EMPTY_STRING"));
        EXPECT_EQ(out[i].PlayerNick.GetRow(), 3);
        EXPECT_EQ(out[i].Position, 0);
        EXPECT_STREQ(out[i].Ready, "ol_exit");
        EXPECT_STREQ(out[i].BigReady, "ol_exit_2P");
        EXPECT_STREQ(out[i].CarLogo, "");
        EXPECT_FALSE(out[i].IsLocalPlayer || out[i].IsSpecialOpponent);
    }

    // Without the event's result every slot is empty.
    DataViewFiller::FillOLStartingGrid(grid, slots, 3, nullptr);
    // The table shrinks from four rows to three, and names filled in before must not survive in
    // the rows that remain.
    ASSERT_EQ(out.Count(), 3u);
    for (const DataView::OLStartingGridRow& row : out) EXPECT_EQ(row.PlayerNick.GetId(), ZUN::CObjectId("EMPTY_STRING"));
}

} // namespace onlinetables
