// The split standings over a race's field: which rows a split shows, how long the table
// stands, what a rewind holds back, the gap widget's clips, and the limits on what the
// table and the online names take.
#include <gtest/gtest.h>

#include <memory>

#include "HudRaceSupport.h"
#include "game/overprints/DefaultStandingsDataProvider.h"
#include "game/overprints/GapWidget.h"
#include "game/overprints/HotSeatStandingsController.h"
#include "game/overprints/NamesSource.h"
#include "game/overprints/SingleStageStandingsController.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/genericlib/PerformanceClock.h"
#include "platform/engine/Log.h"

namespace {

// Counts the engine's assert reports while CountAssert is installed as the hook. It is shared by
// the tests in this file, so a test sets it to zero before installing the hook.
int g_asserts = 0;
void CountAssert(const char*, const char*) { ++g_asserts; }

// Wires a controller to a field, a table, a gap widget, a provider and a rewind source, so a test
// only sets times, sends a split and calls Update. Members are built in the order they are
// declared, whatever the initialiser list says, and destroyed in reverse. The controller therefore
// goes before the objects whose addresses it was given.
struct StandingsRig {
    // The single stage's split standings, or the hot seat's.
    explicit StandingsRig(int n, int rows = 5, bool hotSeat = false)
        : field(n), table("TABLE", rows),
          owned(hotSeat ? std::make_unique<HotSeatStandingsController>() : std::make_unique<SingleStageStandingsController>()),
          controller(*owned)
    {
        // Gives the roster entries distinct ids, P0, P1 and so on, before the provider receives
        // the roster.
        for (int i = 0; i < n; ++i)
            field.settings.Partecipant[size_t(i)]->SetParticipantId(ParticipantId(ZUN::CObjectId(("P" + std::to_string(i)).c_str())));
        provider.SetParticipants(field.settings.Partecipant);
        controller.SetWidget(&table);
        controller.SetTarget(field.Car(0));
        controller.SetProvider(&provider);
        controller.SetGapWidget(&gap);
        controller.SetRaceViewManager(&views);
    }
    // Split k's times: the player's, then the others' in roster order.
    void Times(int k, float player, std::initializer_list<float> others)
    {
        // Roster entry 0 is the player and the list fills entries 1 onward, so it may hold at most
        // n - 1 times. Entries past a shorter list keep the time they had.
        field.Results(0).fPartialLapTime[k] = player;
        int i = 1;
        for (float t : others) field.Results(i++).fPartialLapTime[k] = t;
    }
    std::vector<int> ShownPositions() const
    {
        // Hidden rows are skipped and the rest keep their row order, so one comparison checks both
        // which places show and where. An empty result means that no row is shown.
        std::vector<int> out;
        for (int r = 0; r < table.GetRowCount(); ++r)
            if (table.IsRowShown(r)) out.push_back(table.GetRow(r).position);
        return out;
    }

    // Declared first, so the manual clock is in place before the other members are built and
    // outlasts them.
    ScopedManualClock clock;
    HudTest::FieldRace field;
    CXR_RaceViewManger views;
    Widgets::Racing::Standings table;
    GapWidget gap{"TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow"};
    DefaultStandingsDataProvider provider;
    std::unique_ptr<SingleStageStandingsController> owned;
    // Binds to *owned, so it must stay declared after it.
    SingleStageStandingsController& controller;
};

TEST(SingleStageStandings, FiveRowsWithThePlayerTenthShowTheLeaderThenSevenToTen)
{
    StandingsRig r(10);
    // Entry i has 10 + i seconds and the player 50, so entries 1 to 9 take places 1 to 9 and the
    // player comes tenth. Five rows then hold the leader and the four places ending at the
    // player's.
    r.Times(0, 50.0f, {11, 12, 13, 14, 15, 16, 17, 18, 19});
    r.field.SendPartial(0, 0);
    // The split's arrival just marks the table as pending; the next Update fills the rows.
    EXPECT_TRUE(r.controller.IsPending());
    r.controller.Update(0.02f);
    EXPECT_EQ(r.ShownPositions(), (std::vector<int>{1, 7, 8, 9, 10}));
    EXPECT_TRUE(r.table.GetRow(4).isPlayer);
    EXPECT_FALSE(r.table.GetRow(3).isPlayer);
    EXPECT_FLOAT_EQ(r.table.GetRow(0).time, 11.0f) << "the leader's own time";
    EXPECT_FALSE(r.table.GetRow(0).showGap);
    // 50 - 11 = 39: rows below the leader carry a difference, while the leader's row carries a
    // full time.
    EXPECT_FLOAT_EQ(r.table.GetRow(4).time, 39.0f) << "the player's gap to the leader";
    EXPECT_TRUE(r.table.GetRow(4).showGap);
    EXPECT_EQ(r.table.GetRow(1).rosterIndex, 7) << "place 7 is the seventh fastest, roster entry 7";
    EXPECT_EQ(r.gap.GetShownPosition(), 10);
}

TEST(SingleStageStandings, AParticipantWithoutATimeAtTheSplitIsLeftOut)
{
    // Zero and a negative time both mean no time. Sorted as plain numbers either would come first,
    // yet entry 2 must land in place 4, behind 11, 12 and 13, and get no row.
    for (float none : {0.0f, -1.0f}) {
        StandingsRig r(4);
        r.Times(0, 12.0f, {11.0f, none, 13.0f});
        r.field.SendPartial(0, 0);
        r.controller.Update(0.02f);
        EXPECT_EQ(r.ShownPositions(), (std::vector<int>{1, 2, 3})) << none;
        EXPECT_EQ(r.provider.GetPosition(r.field.settings.Partecipant[2], 0), 4) << "it sorts last";
    }
}

TEST(SingleStageStandings, TheTableStandsFiveSecondsThenCloses)
{
    StandingsRig r(3);
    r.Times(0, 12.0f, {11.0f, 13.0f});
    r.field.SendPartial(0, 0);
    // A step of zero opens the table without using up any of its five seconds.
    r.controller.Update(0.0f);
    ASSERT_TRUE(r.controller.IsShowing());
    // 49 steps of 0.1 s make 4.9 s, just inside the limit; the 0.2 s step below takes it to 5.1 s.
    // Neither check sits on exactly 5 s, where float rounding could decide the result.
    for (int i = 0; i < 49; ++i) r.controller.Update(0.1f);
    EXPECT_TRUE(r.controller.IsShowing());
    EXPECT_TRUE(r.table.IsTableShown());
    r.controller.Update(0.2f);
    EXPECT_FALSE(r.controller.IsShowing());
    EXPECT_TRUE(r.controller.IsClosed());
    EXPECT_FALSE(r.table.IsTableShown());
    // Its movie reports the table played off: from the next frame the next split may show it.
    r.table.OnLabel("FRM_hidden");
    EXPECT_TRUE(r.controller.IsClosed()) << "not reset inside the movie's report";
    // The closed state is cleared in Update, and a step of zero is enough for it.
    r.controller.Update(0.0f);
    EXPECT_FALSE(r.controller.IsClosed());
}

TEST(SingleStageStandings, ASplitDuringARewindStartsTheStopwatchButShowsNothing)
{
    StandingsRig r(3);
    r.Times(0, 12.0f, {11.0f, 13.0f});
    r.views.SetRewindActive(true);
    r.field.SendPartial(0, 0);
    EXPECT_TRUE(r.controller.IsPending());
    // Update uses up the pending split during the rewind instead of keeping it for later, so the
    // table does not open.
    r.controller.Update(0.02f);
    EXPECT_FALSE(r.controller.IsPending());
    EXPECT_TRUE(r.ShownPositions().empty());
    EXPECT_FALSE(r.controller.IsShowing());
}

TEST(SingleStageStandings, GainingPlacesShowsTheGreenClipOnlyAfterTheFirstSplit)
{
    StandingsRig r(6);
    r.Times(0, 16.0f, {11, 12, 13, 14, 15});
    r.field.SendPartial(0, 0);
    r.controller.Update(0.02f);
    EXPECT_EQ(r.gap.GetShownPosition(), 6);
    EXPECT_FALSE(r.gap.GetGreen().IsVisible());
    EXPECT_FALSE(r.gap.GetRed().IsVisible());
    EXPECT_FALSE(r.gap.GetYellow().IsVisible()) << "before the first split no clip, whatever the positions";
    // Only 23 beats the player's 25, so he moves from sixth to second, with a gap of 25 - 23 = 2
    // seconds.
    r.Times(1, 25.0f, {31, 32, 23, 34, 35});
    r.field.SendPartial(0, 1);
    r.controller.Update(0.02f);
    EXPECT_EQ(r.gap.GetShownPosition(), 2);
    EXPECT_TRUE(r.gap.GetGreen().IsVisible());
    EXPECT_FALSE(r.gap.GetRed().IsVisible());
    EXPECT_EQ(r.gap.GetSplitTime().GetFormat(), "TIME_GAP_FORMAT_1");
    EXPECT_FLOAT_EQ(r.gap.GetSplitTime().GetGap(0), 2.0f);
}

// The race's end hides the gap on the last split's time; the finish replay then moves the
// player's split counter again, which must neither bring the table nor the gap back until the
// race is set back to its start: the single stage's standings and the hot seat's alike.
TEST(SingleStageStandings, AfterTheRaceEndsTheFinishReplaysSplitsShowNoTableNorGap)
{
    for (const bool hotSeat : {false, true}) {
        SCOPED_TRACE(hotSeat ? "hot seat" : "single stage");
        StandingsRig r(3, 5, hotSeat);
        r.Times(0, 12.0f, {11.0f, 13.0f});
        r.field.SendPartial(0, 0);
        r.controller.Update(0.02f);
        // 12 lies between 11 and 13, so the gap shows place 2. The checks below rely on this value
        // staying put.
        ASSERT_EQ(r.gap.GetShownPosition(), 2);
        r.field.race.Notify(RaceEvent_RaceEnded, 0);
        EXPECT_TRUE(r.controller.IsRaceOver());
        EXPECT_FALSE(r.controller.IsShowing());
        EXPECT_FALSE(r.table.IsTableShown()) << "the race's end takes the table down";
        // Its movie then reports the table played off: the race stays over.
        r.table.OnLabel("FRM_hidden");
        r.controller.Update(0.02f);
        EXPECT_TRUE(r.controller.IsRaceOver());
        // Without the race's end, this report and an Update would have cleared the closed state,
        // as in the five-second test.
        EXPECT_TRUE(r.controller.IsClosed());
        // Times that a table shown again would show: the player first.
        r.Times(0, 10.0f, {11.0f, 13.0f});
        for (int kind : {1, 0}) {
            // The event carries the address of this local, which is valid only within this pass of
            // the loop.
            RaceCounterEvent counter{r.field.Entry(0), 0, kind};
            r.field.race.Notify(RaceEvent_SectorCounterChanged, uintptr_t(&counter));
            r.controller.Update(0.02f);
        }
        r.field.SendPartial(0, 0);
        r.controller.Update(0.02f);
        EXPECT_FALSE(r.controller.IsPending());
        EXPECT_FALSE(r.controller.IsShowing()) << "no table after the race's end";
        EXPECT_EQ(r.gap.GetShownPosition(), 2) << "the gap was not shown again";
        // Set back to the start, the next split shows the gap again.
        r.field.race.Notify(RaceEvent_RunRestartedAtStart, 0);
        // The restart event clears the race-over state by itself, with no Update in between.
        EXPECT_FALSE(r.controller.IsRaceOver());
        r.field.SendPartial(0, 0);
        r.controller.Update(0.02f);
        // The times set above, 10 against 11 and 13, put the player first, so a 1 here proves a
        // fresh showing.
        EXPECT_EQ(r.gap.GetShownPosition(), 1) << "the gap shown again";
    }
}

TEST(HotSeatStandings, EveryHumanRowFeedsTheGapAndRowsWithoutAPlayerRecordHaveNoColour)
{
    ScopedManualClock clock;
    HudTest::FieldRace field(3);
    field.settings.Partecipant[1]->Flags = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
    // The times go into split 1, the same split that SendPartial names below; roster order is also
    // finishing order.
    for (int i = 0; i < 3; ++i) field.Results(i).fPartialLapTime[1] = 20.0f + float(i);
    Widgets::Racing::Standings table("TABLE", 3);
    GapWidget gap("TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow");
    DefaultStandingsDataProvider provider;
    provider.SetParticipants(field.settings.Partecipant);
    HotSeatStandingsController controller;
    controller.SetWidget(&table);
    controller.SetTarget(field.Car(0));
    controller.SetProvider(&provider);
    controller.SetGapWidget(&gap);
    field.SendPartial(0, 1);
    controller.Update(0.02f);
    ASSERT_TRUE(table.IsRowShown(2));
    // Each human row overwrites the gap widget's position in turn, so place 2 replaces the
    // target's own place 1.
    EXPECT_EQ(gap.GetShownPosition(), 2) << "the last human row, the remote one, fed the gap widget";
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(table.GetRow(r).hasColour) << r;
    EXPECT_TRUE(table.GetRow(0).isPlayer);
    EXPECT_FALSE(table.GetRow(1).isPlayer) << "a remote human is not the local player";
}

TEST(GapWidget, TheClipTellsWhetherPlacesWereGainedLostOrKept)
{
    const struct {
        int position, previous;
        bool green, red, yellow;
    } cases[] = {{3, 5, true, false, false}, {5, 3, false, true, false}, {4, 4, false, false, true}};
    for (const auto& c : cases) {
        // A new widget for each case, so no clip can still be visible from the case before.
        GapWidget gap("TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow");
        // A lower position is better: going from 5 to 3 gains places and shows green, from 3 to 5
        // loses them and shows red.
        gap.ShowPosition(c.position, c.previous, 1.5f, false, true);
        EXPECT_EQ(gap.GetGreen().IsVisible(), c.green) << c.position << " after " << c.previous;
        EXPECT_EQ(gap.GetRed().IsVisible(), c.red) << c.position << " after " << c.previous;
        EXPECT_EQ(gap.GetYellow().IsVisible(), c.yellow) << c.position << " after " << c.previous;
        EXPECT_EQ(gap.GetSplitTime().GetFormat(), "TIME_FORMAT_2");
        EXPECT_EQ(gap.ShowFrame(2), 0) << "unbound: nothing to move";
    }
    GapWidget gap("TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow");
    gap.ResetGaps();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(gap.GetSplitTime().GetGap(i), 999999.0f);
}

TEST(StandingsController, ATableOfMoreThanThirtyTwoRowsIsCutAndReported)
{
    HudTest::FieldRace field(2);
    g_asserts = 0;
    const ZUN::AssertHookFn before = ZUN::SetAssertHook(CountAssert);
    // One table is over the limit and one exactly on it: 40 rows are cut to 32 with a report,
    // while 32 pass without one, so the count stays at 1.
    Widgets::Racing::Standings big("BIG", 40), fits("FITS", 32);
    SingleStageStandingsController controller;
    controller.SetWidget(&big);
    EXPECT_EQ(controller.GetRowCount(), 32);
    EXPECT_EQ(g_asserts, 1);
    controller.SetWidget(&fits);
    EXPECT_EQ(controller.GetRowCount(), 32);
    EXPECT_EQ(g_asserts, 1);
    // The hook is global, so the earlier one must be put back. The checks above are EXPECTs, which
    // carry on after a failure and so still reach this line.
    ZUN::SetAssertHook(before);
}

TEST(NamesSource, OnlineNamesAreAtMostAFieldAndTheRestIsReported)
{
    HudTest::FieldRace field(21);
    for (int i = 0; i < 21; ++i) field.settings.Partecipant[size_t(i)]->DriverName = "driver" + std::to_string(i);
    OnlineNamesSource online;
    TextLib::TextEntry names[INamesSource::kMaxNames];
    // Starts at a value no list can have, so a count that GetNames left unwritten would show up.
    int count = -1;
    g_asserts = 0;
    const ZUN::AssertHookFn before = ZUN::SetAssertHook(CountAssert);
    online.GetNames(names, count);
    EXPECT_EQ(count, 21);
    EXPECT_EQ(g_asserts, 0);
    // The last of the 21 names is checked, so a full field loses none at the end.
    EXPECT_EQ(std::u16string(names[20].GetRawText(nullptr)), u"driver20");
    // A peer's settings that name more drivers than a race holds.
    for (int i = 0; i < 4; ++i) field.settings.Partecipant.PushBack(MemNew<CVehicleCfg>());
    online.GetNames(names, count);
    // With 25 participants the count stays at 21, and the four extra drivers cause one report
    // between them, not one each.
    EXPECT_EQ(count, 21);
    EXPECT_EQ(g_asserts, 1);
    ZUN::SetAssertHook(before);
    // The time attack's names: its driver and the ghost.
    TimeAttackNamesSource timeAttack{ZUN::CObjectId("NoSuchDriver")};
    timeAttack.GetNames(names, count);
    // The count is two although the race still has 25 participants: this source does not list the
    // field.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names[1].GetId(), ZUN::CObjectId("GHOST_DRIVER"));
}

} // namespace
