// The online split-time strip reads the race's online participant records: a bar per
// participant, placed within the stretch of the stage it is in (between split points, or a
// lap in sector mode), the local player's stretches coloured when he was fastest of all who
// drove them, and his place written as his bar's text.
#include "game/online/race/OLSplitTimeBarDataProvider.h"

#include <gtest/gtest.h>

#include <string>

#include "OnlineRaceRecords.h"

namespace OnlineRecordsTest {

// Split points at 1200, 800, 500 and 300 still to run: they count from 1100, 700, 400, 200.
OLSplitTimeBarDataProvider StageProvider()
{
    OLSplitTimeBarDataProvider p(false, 0);
    const float markers[] = {1200.0f, 800.0f, 500.0f, 300.0f};
    p.SetSplitMarkers(markers, 4);
    p.SetStageLengths(1500.0f, 1500.0f);
    return p;
}

TEST(OLSplitTimeBar, WithoutARaceThereAreSixteenBarsAndNoneActive)
{
    ASSERT_EQ(CurrentRace.Get(), nullptr);
    OLSplitTimeBarDataProvider p(false, 0);
    EXPECT_EQ(p.GetBarCount(), 16);
    EXPECT_FALSE(p.IsBarActive(0));
    EXPECT_EQ(p.GetDistance(0), 0.0f);
    bool valid = true;
    EXPECT_FALSE(p.IsPlayerFastest(0, valid));
    EXPECT_FALSE(valid);
    TextLib::TextEntry text;
    EXPECT_FALSE(p.GetName(0, text, true));
}

TEST(OLSplitTimeBar, ABarPerParticipantThatHasNotRetiredAtTheDistanceHeStillHasToRun)
{
    OnlineField field(3, 0);
    OLSplitTimeBarDataProvider p = StageProvider();
    field.Record(0).progress = 1000.0f;
    field.Record(1).progress = 900.0f;
    field.Record(1).progressCounter = -1; // not started: no progress shown
    field.Record(2).retired = true;
    EXPECT_EQ(p.GetBarCount(), 3);
    EXPECT_TRUE(p.IsBarActive(0));
    EXPECT_TRUE(p.IsBarActive(1));
    EXPECT_FALSE(p.IsBarActive(2)) << "retired";
    EXPECT_FALSE(p.IsBarActive(3));
    EXPECT_EQ(p.GetDistance(0), 1000.0f);
    EXPECT_EQ(p.GetDistance(1), 0.0f);
}

TEST(OLSplitTimeBar, EachBarIsPlacedWithinTheStretchBetweenTheSplitsAroundIt)
{
    struct Case {
        float progress;
        int splitsPassed;
        int group;
        float start, end, inStretch;
    };
    const Case cases[] = {
        {1300.0f, 0, 0, 1500.0f, 1100.0f, 200.0f}, // before the first split: from the start
        {900.0f, 1, 1, 1100.0f, 700.0f, 200.0f},
        {450.0f, 2, 2, 700.0f, 400.0f, 50.0f},
        {150.0f, 3, 4, 200.0f, 0.0f, 150.0f}, // past the last split point's count
        {350.0f, 4, 4, 200.0f, 0.0f, 200.0f}, // every split passed: the last stretch, held at its length
    };
    OnlineField field(2, 0);
    OLSplitTimeBarDataProvider p = StageProvider();
    for (const Case& c : cases) {
        OnlineParticipantRecord& r = field.Record(1);
        r.progress = c.progress;
        for (int s = 0; s < 4; ++s) r.splitTimes[s] = s < c.splitsPassed ? 30.0f * float(s + 1) : 0.0f;
        EXPECT_EQ(p.GetSector(1), c.group) << c.progress;
        EXPECT_EQ(p.GetSectorStart(1), c.start) << c.progress;
        EXPECT_EQ(p.GetSectorEnd(1), c.end) << c.progress;
        EXPECT_EQ(p.GetProgress(1), c.inStretch) << c.progress;
    }
}

TEST(OLSplitTimeBar, InSectorModeTheStretchesAreTheLaps)
{
    OnlineField field(2, 0);
    OLSplitTimeBarDataProvider p(true, 3);
    p.SetStageLengths(3000.0f, 1000.0f);
    OnlineParticipantRecord& r = field.Record(1);
    r.progressCounter = 1; // one lap done
    r.progress = 1800.0f;
    EXPECT_EQ(p.GetSector(1), 1);
    EXPECT_EQ(p.GetSectorStart(1), 2000.0f);
    EXPECT_EQ(p.GetSectorEnd(1), 1000.0f);
    EXPECT_EQ(p.GetProgress(1), 800.0f);
    r.progressCounter = 2;
    r.progress = 600.0f;
    EXPECT_EQ(p.GetSectorStart(1), 1000.0f);
    EXPECT_EQ(p.GetSectorEnd(1), 0.0f) << "past the last lap boundary";
    r.progressCounter = 3;
    EXPECT_EQ(p.GetSectorStart(1), 0.0f);
}

TEST(OLSplitTimeBar, TheLocalPlayerLeadsAStretchWhenNobodyWhoDroveItTookLess)
{
    OnlineField field(3, 0);
    OLSplitTimeBarDataProvider p = StageProvider();
    OnlineParticipantRecord& local = field.Record(0);
    local.splitTimes[0] = 30.0f;
    local.splitTimes[1] = 61.0f;
    OnlineParticipantRecord& other = field.Record(1);
    other.splitTimes[0] = 31.0f;
    other.splitTimes[1] = 60.0f; // 29 for the second stretch
    OnlineParticipantRecord& finisher = field.Record(2);
    finisher.splitTimes[0] = 30.5f;
    finisher.splitTimes[1] = 62.0f;
    finisher.splitTimes[2] = 90.0f;
    finisher.splitTimes[3] = 120.0f;
    finisher.finishTime = 150.0f;
    bool valid = false;
    EXPECT_TRUE(p.IsPlayerFastest(0, valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(p.IsPlayerFastest(1, valid)) << "29 beats 31";
    EXPECT_TRUE(valid);
    EXPECT_FALSE(p.IsPlayerFastest(2, valid));
    EXPECT_FALSE(valid) << "the local player has no time for it yet";
    // Once he has finished every stretch counts; the finisher's last one took 30.
    local.splitTimes[2] = 95.0f;
    local.splitTimes[3] = 130.0f;
    local.finishTime = 159.0f;
    EXPECT_TRUE(p.IsPlayerFastest(4, valid)) << "29 against 30";
    EXPECT_TRUE(valid);
    EXPECT_FALSE(p.IsPlayerFastest(2, valid)) << "34 against 28";
}

TEST(OLSplitTimeBar, InSectorModeLapTimesAreComparedUpToTheLastSector)
{
    OnlineField field(2, 1);
    OLSplitTimeBarDataProvider p(true, 2);
    OnlineParticipantRecord& local = field.Record(1);
    local.progressCounter = 2;
    local.sectorTimes[0] = 60.0f;
    local.sectorTimes[1] = 58.0f;
    OnlineParticipantRecord& other = field.Record(0);
    other.progressCounter = 1;
    other.sectorTimes[0] = 59.0f;
    other.sectorTimes[1] = 50.0f; // a lap under way: not counted
    bool valid = false;
    EXPECT_FALSE(p.IsPlayerFastest(0, valid));
    EXPECT_TRUE(p.IsPlayerFastest(1, valid));
    EXPECT_TRUE(p.IsPlayerFastest(7, valid)) << "held to the last sector";
    EXPECT_TRUE(valid);
}

TEST(OLSplitTimeBar, TheLocalPlayersBarShowsHisPlaceWhenItChangesOrWhenAskedTo)
{
    OnlineField field(3, 1);
    OLSplitTimeBarDataProvider p = StageProvider();
    field.Record(0).progress = 500.0f;
    field.Record(1).progress = 700.0f;
    field.Record(2).progress = 900.0f;
    TextLib::TextEntry text;
    EXPECT_FALSE(p.GetName(0, text, true)) << "another player's bar";
    ASSERT_TRUE(p.GetName(1, text, false));
    EXPECT_EQ(std::u16string(text.GetRawText(nullptr)), u"2");
    EXPECT_FALSE(p.GetName(1, text, false)) << "unchanged";
    EXPECT_TRUE(p.GetName(1, text, true)) << "forced";
    field.Record(1).progress = 400.0f;
    ASSERT_TRUE(p.GetName(1, text, false));
    EXPECT_EQ(std::u16string(text.GetRawText(nullptr)), u"1");
    EXPECT_EQ(p.GetLastPosition(), 1);
}

// The player's own bar is the local participant's slot, the first or not.
TEST(OLSplitTimeBar, ThePlayersBarIsTheLocalParticipantsSlot)
{
    for (const int local : {0, 1, 2}) {
        OnlineField field(3, local);
        OLSplitTimeBarDataProvider p = StageProvider();
        EXPECT_EQ(p.GetPlayerBar(), local);
    }
    ASSERT_EQ(CurrentRace.Get(), nullptr);
    EXPECT_EQ(OLSplitTimeBarDataProvider(false, 0).GetPlayerBar(), 0) << "nobody local: the first bar";
}

} // namespace OnlineRecordsTest
