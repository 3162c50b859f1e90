// The live orders of a running online race: standing, splits and sectors.
#include <gtest/gtest.h>

#include "game/gamedata/online/OLLiveOrder.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/results/AbsVehicleResults.h"

using GameData::OLLiveEntry;

namespace {

// Checks the comparison functions that put two racers of a running race in order. A Racer owns a
// vehicle result and a player record, and Entry() pairs pointers to the two, so an entry is valid
// only while its Racer lives and sees later changes to it. Each test sets the few fields that one
// rule looks at and often asks in both directions, so that a function returning a constant would
// fail.
struct Racer {
    CAbsVehicleResults results;
    GameData::OLBasePlayerData player;

    Racer(uint64_t id, int32_t lap, float toEnd, float raceTime = 0.0f)
    {
        player.m_uiPlayerId = id;
        player.m_iListIndex = int32_t(id);
        results.iLap = lap;
        results.fRealDistanceFromEnd = toEnd;
        results.fRaceTime = raceTime;
    }
    OLLiveEntry Entry() const { return OLLiveEntry{&results, &player}; }
};

} // namespace

TEST(OnlineLiveOrder, StandingByConnectionFinishLapDistanceAndListIndex)
{
    Racer lap2(1, 2, 900.0f), lap1(2, 1, 10.0f);
    EXPECT_TRUE(GameData::CompareLiveStanding(lap2.Entry(), lap1.Entry())) << "a lap ahead wherever they are";
    EXPECT_FALSE(GameData::CompareLiveStanding(lap1.Entry(), lap2.Entry()));

    // Slow has the smaller list index, 3 against 5, so only the race time, 80 against 82, can put
    // fast first.
    Racer fast(5, 1, 0.0f, 80.0f), slow(3, 1, 0.0f, 82.0f);
    EXPECT_TRUE(GameData::CompareLiveStanding(fast.Entry(), slow.Entry())) << "both finished: the race time";
    // An entry must not come before itself: sorting needs a strict order.
    EXPECT_FALSE(GameData::CompareLiveStanding(fast.Entry(), fast.Entry()));

    // Near beats far on 100 m against 300 m despite its larger index. Same ties with near on lap
    // and distance, so index 4 goes before 7.
    Racer near(7, 1, 100.0f), far(6, 1, 300.0f), same(4, 1, 100.0f);
    EXPECT_TRUE(GameData::CompareLiveStanding(near.Entry(), far.Entry()));
    EXPECT_TRUE(GameData::CompareLiveStanding(same.Entry(), near.Entry())) << "same lap and place: the list index";

    lap2.results.bDisconnected = true;
    EXPECT_TRUE(GameData::CompareLiveStanding(lap1.Entry(), lap2.Entry())) << "connected first";
}

TEST(OnlineLiveOrder, SectorTimesAreSplitDifferences)
{
    Racer first(1, 1, 500.0f), second(2, 1, 500.0f);
    first.results.fPartialLapTime[0] = 30.0f;
    first.results.fPartialLapTime[1] = 55.0f;
    second.results.fPartialLapTime[0] = 31.0f;
    second.results.fPartialLapTime[1] = 54.5f;
    // Sector 1: 25.0 against 23.5.
    EXPECT_TRUE(GameData::CompareSectorTime(1, second.Entry(), first.Entry()));
    EXPECT_FALSE(GameData::CompareSectorTime(1, first.Entry(), second.Entry()));
    // Sector 0 has no earlier split to subtract, so the splits themselves count: 30 against 31.
    EXPECT_TRUE(GameData::CompareSectorTime(0, first.Entry(), second.Entry()));
    EXPECT_FALSE(GameData::CompareSectorTime(0, second.Entry(), first.Entry()));
    EXPECT_TRUE(GameData::CompareSplitTime(1, second.Entry(), first.Entry())) << "54.5 before 55 at split 1";

    // Id 0 would win on participant order, so losing sector 1 shows that a missing time is checked
    // first. Neither racer has split 2, and there the id does decide.
    Racer none(0, 1, 500.0f);
    EXPECT_TRUE(GameData::CompareSectorTime(1, second.Entry(), none.Entry())) << "a time before none";
    EXPECT_FALSE(GameData::CompareSectorTime(1, none.Entry(), second.Entry()));
    EXPECT_TRUE(GameData::CompareSectorTime(2, none.Entry(), first.Entry())) << "neither timed: participant order";
}

TEST(OnlineLiveOrder, LastSectorRunsFromTheLastSplitToTheFinish)
{
    // The last sector is race time minus split 3: 100 - 80 = 20 for a, 99 - 70 = 29 for b. So a
    // leads here although b finished the race sooner.
    Racer a(1, 1, 0.0f, 100.0f), b(2, 1, 0.0f, 99.0f), running(3, 1, 50.0f);
    a.results.fPartialLapTime[3] = 80.0f;
    b.results.fPartialLapTime[3] = 70.0f;
    EXPECT_TRUE(GameData::CompareSectorTime(4, a.Entry(), b.Entry())) << "20 s against 29 s";
    EXPECT_TRUE(GameData::CompareSectorTime(4, b.Entry(), running.Entry())) << "finished before still running";
    EXPECT_FALSE(GameData::CompareSectorTime(4, running.Entry(), b.Entry()));
}

TEST(OnlineLiveOrder, SplitsWithinTheToleranceGoByParticipantButTheTableDoesNot)
{
    Racer a(9, 1, 500.0f), b(1, 1, 500.0f);
    // The two values are one float step apart near 40, about 0.0000038, so a is really lower and
    // only the tolerance lets b's smaller id win.
    a.results.fPartialLapTime[2] = 40.000001f;
    b.results.fPartialLapTime[2] = 40.000004f;
    EXPECT_TRUE(GameData::CompareSplitTime(2, b.Entry(), a.Entry())) << "within 0.00001: player 1 first";
    EXPECT_FALSE(GameData::CompareSplitTime(2, a.Entry(), b.Entry()));
    a.results.fLapRaceTimeHistory[2] = 40.0f;
    b.results.fLapRaceTimeHistory[2] = 40.0f;
    EXPECT_FALSE(GameData::CompareSplitTimeFromTable(2, b.Entry(), a.Entry())) << "equal table times: false";
    a.results.fLapRaceTimeHistory[2] = 39.99999f;
    EXPECT_TRUE(GameData::CompareSplitTimeFromTable(2, a.Entry(), b.Entry())) << "no tolerance in the table";
    // Zero in the table means no time, otherwise 0 would beat 39.99999.
    b.results.fLapRaceTimeHistory[2] = 0.0f;
    EXPECT_TRUE(GameData::CompareSplitTimeFromTable(2, a.Entry(), b.Entry()));
}
