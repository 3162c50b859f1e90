// What an online race shows of its participants: one record per participant in slot order,
// current with his results (the local car's and a phantom's progress, the split and lap
// times that arrive, the finish, a leaver), and the race's order of two records.
#include "libs/gamelib/OnlineParticipantRecord.h"

#include <gtest/gtest.h>

#include "OnlineRaceSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/NetPhantomSlot.h"

namespace OnlineTest {

TEST(OnlineParticipantRecords, AnOnlineRaceKeepsOneRecordPerParticipantInSlotOrder)
{
    // The local car sits in slot 1, not 0, so the check on the local flag shows that it follows
    // the rig's choice and isn't simply set on the first record.
    OnlineRig rig(3, 1, 0);
    ASSERT_EQ(rig.race.GetOnlineParticipantCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const OnlineParticipantRecord* r = rig.race.GetOnlineParticipant(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->playerId, PlayerId(i));
        EXPECT_EQ(r->slot, i);
        EXPECT_EQ(r->local, i == 1);
        // A negative counter means the race has not started; the next test sees it become 0 once
        // the race state changes to 3.
        EXPECT_LT(r->progressCounter, 0) << "before the start";
        EXPECT_FALSE(r->retired);
    }
    // An index just past either end gives null, so a caller must test the pointer before reading a
    // record.
    EXPECT_EQ(rig.race.GetOnlineParticipant(3), nullptr);
    EXPECT_EQ(rig.race.GetOnlineParticipant(-1), nullptr);
    // A race with no online session has no records at all, and even index 0 gives null.
    RaceTest::TestRace offline;
    EXPECT_EQ(offline.GetOnlineParticipantCount(), 0);
    EXPECT_EQ(offline.GetOnlineParticipant(0), nullptr);
}

TEST(OnlineParticipantRecords, RecordsFollowTheResultsAsTheRaceRuns)
{
    OnlineRig rig(3, 0, 0);
    rig.race.Notify(RaceEvent_StateChanged, 3);
    EXPECT_EQ(rig.race.GetOnlineParticipant(1)->progressCounter, 0) << "racing a stage";
    // The local car's play component keeps its distance to go in its results.
    rig.Results(0).fRealDistanceFromEnd = 1200.0f;
    rig.Results(0).fPartialRaceTime[0] = 31.5f;
    // The results were written directly, with no event sent, so the record has to reflect them by
    // the time it is fetched here.
    EXPECT_EQ(rig.race.GetOnlineParticipant(0)->progress, 1200.0f);
    EXPECT_EQ(rig.race.GetOnlineParticipant(0)->splitTimes[0], 31.5f);
    EXPECT_EQ(rig.race.GetOnlineParticipant(0)->GetSplitCount(), 1);
    // A remote car's phantom moves its distance.
    NetPhantomSlot* phantom = rig.Manager().GetPhantomTable().GetSlot(1);
    ASSERT_NE(phantom, nullptr);
    NetPhantomState state;
    state.distance = 900.0f;
    state.position = ZUN::GVector3{40.0f, 2.0f, -15.0f};
    // Five steps of 0.04 s give the phantom 0.2 s to move towards the state. The record is
    // compared with the phantom's own damped distance, not with the 900 that was sent.
    for (int i = 0; i < 5; ++i) phantom->ApplyState(state, 0.04f);
    // Without this check the equality below would also pass if both values had stayed at 0.
    EXPECT_GT(rig.race.GetOnlineParticipant(1)->progress, 0.0f);
    EXPECT_EQ(rig.race.GetOnlineParticipant(1)->progress, phantom->GetDampedDistance());
    // And its place in the world.
    const ZUN::GVector3 place = rig.race.GetOnlineParticipant(1)->position;
    EXPECT_GT(place.x, 0.0f);
    EXPECT_EQ(place.x, phantom->GetPosition().x);
    EXPECT_EQ(place.z, phantom->GetPosition().z);
    // Its split time arrives as a sector message.
    SNetSectorResult sector;
    // The key ties the message to the participant in slot 1, and index 0 picks the entry of
    // splitTimes that it fills.
    sector.key = OnlineRig::Key(1);
    sector.index = 0;
    sector.first = 30.25f;
    rig.Receive(1, NetRaceMng::kMsgSector, &sector);
    EXPECT_EQ(rig.race.GetOnlineParticipant(1)->splitTimes[0], 30.25f);
    // Its result finishes it.
    SNetRaceResult result;
    result.key = OnlineRig::Key(1);
    result.raceTime = 95.5f;
    result.finished = true;
    result.lap = 1;
    result.partialTimes[0] = 30.25f;
    result.lapTimes[0] = 95.5f;
    // Zero distance to go must replace the progress that the phantom gave the record earlier.
    result.distanceFromEnd = result.realDistanceFromEnd = 0.0f;
    rig.Receive(1, NetRaceMng::kMsgRaceResult, &result);
    const OnlineParticipantRecord* finished = rig.race.GetOnlineParticipant(1);
    EXPECT_TRUE(finished->IsFinished());
    EXPECT_EQ(finished->finishTime, 95.5f);
    EXPECT_EQ(finished->progressCounter, 1);
    EXPECT_EQ(finished->progress, 0.0f);
    // Lap times from the result land in sectorTimes, while partial times belong to splitTimes.
    EXPECT_EQ(finished->sectorTimes[0], 95.5f);
    // A leaver retires, without a finish time.
    rig.session.RemovePlayer(PlayerId(2));
    // The leaver's record stays at index 2, so the other participants keep their indexes.
    EXPECT_TRUE(rig.race.GetOnlineParticipant(2)->retired);
    EXPECT_FALSE(rig.race.GetOnlineParticipant(2)->IsFinished());
    EXPECT_FALSE(rig.race.GetOnlineParticipant(1)->retired);
}

// Builds a record with just the fields the race order looks at; a finish time of 0 stands for a
// car still racing.
OnlineParticipantRecord Record(uint8_t slot, uint64_t id, int counter, float progress, float finish = 0.0f,
                               bool retired = false)
{
    OnlineParticipantRecord r;
    r.slot = slot;
    r.playerId = id;
    r.progressCounter = counter;
    r.progress = progress;
    r.finishTime = finish;
    r.retired = retired;
    return r;
}

TEST(OnlineParticipantRecords, TheRaceOrderPutsFinishersByTimeThenLapsThenDistanceThenSlotAndId)
{
    struct Case {
        const char* what;
        OnlineParticipantRecord a, b;
        bool aAhead;
    };
    // In the first five rows the lower slot belongs to the loser, so a comparison that reached the
    // slot too early would fail. The retired car even has a finish time of 80 and still loses to a
    // racer with 900 to go.
    const Case cases[] = {
        {"the faster finisher", Record(3, 1, 1, 0.0f, 90.0f), Record(1, 2, 1, 0.0f, 91.0f), true},
        {"a finisher before a racer", Record(1, 2, 0, 10.0f), Record(3, 1, 1, 0.0f, 91.0f), false},
        {"more laps done", Record(2, 1, 2, 900.0f), Record(1, 2, 1, 100.0f), true},
        {"less to go", Record(2, 1, 0, 300.0f), Record(1, 2, 0, 400.0f), true},
        {"a retired one last", Record(0, 1, 1, 0.0f, 80.0f, true), Record(5, 2, 0, 900.0f), false},
        {"equal: by slot", Record(4, 1, 0, 300.0f), Record(2, 2, 0, 300.0f), false},
        {"equal slot: by id", Record(2, 7, 0, 300.0f), Record(2, 9, 0, 300.0f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnlineParticipantRecord::IsAhead(c.a, c.b), c.aAhead) << c.what;
        // Swapping the two must flip the answer, so exactly one of them is ahead; a sort using
        // this comparison depends on that.
        EXPECT_EQ(OnlineParticipantRecord::IsAhead(c.b, c.a), !c.aAhead) << c.what << " (turned round)";
    }
}

TEST(OnlineParticipantRecords, TimesAtASplitAreSplitTimesOrInSectorModeTheLapsDone)
{
    // The counter of 2 is what limits sector mode: indexes 0 and 1 have a time, index 2 does not,
    // even though sectorTimes[2] is filled below.
    OnlineParticipantRecord r = Record(0, 1, 2, 500.0f);
    r.splitTimes[0] = 20.0f;
    r.splitTimes[1] = 41.0f;
    r.sectorTimes[0] = 60.0f;
    r.sectorTimes[1] = 58.0f;
    r.sectorTimes[2] = 57.0f; // a lap under way keeps no time yet in the count
    EXPECT_TRUE(r.HasTimeAt(1, false));
    // In split mode the stored time decides instead: splitTimes[2] was never set, so there is none
    // at index 2.
    EXPECT_FALSE(r.HasTimeAt(2, false));
    EXPECT_EQ(r.GetTimeAt(1, false), 41.0f);
    EXPECT_EQ(r.GetTimeAt(4, false), 0.0f);
    EXPECT_TRUE(r.HasTimeAt(1, true));
    EXPECT_FALSE(r.HasTimeAt(2, true)) << "two laps done";
    EXPECT_EQ(r.GetTimeAt(1, true), 58.0f);
    EXPECT_FALSE(r.HasTimeAt(-1, false));
    // An index with no time to give yields 0 from GetTimeAt, so HasTimeAt is the way to ask
    // whether a time exists.
    EXPECT_EQ(r.GetTimeAt(16, true), 0.0f);
}

} // namespace OnlineTest
