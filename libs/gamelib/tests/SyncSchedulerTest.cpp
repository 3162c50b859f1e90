// Who gets the shared objects' states: each destination's queue of due objects served in
// order of their waiting, one message per destination while the frame's bytes last, and
// each object due again for a destination a sixth of a second after its entry went there.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "OnlineRaceSupport.h"
#include "libs/gamelib/SynchronizableScheduler.h"

namespace OnlineTest {
namespace {

NetParticipantKey K(uint64_t id) { return NetParticipantKey{id, 0, 0}; }

TEST(SynchronizableScheduler, DestinationsAreServedOldestFirstUntilOneHasNothingQueued)
{
    SynchronizableScheduler s;
    s.Init(4);
    EXPECT_TRUE(s.AddRequest(1, K(7), 100));
    EXPECT_FALSE(s.AddRequest(1, K(7), 101)) << "an object queued once per destination";
    EXPECT_TRUE(s.AddRequest(1, K(8), 104));
    EXPECT_TRUE(s.AddRequest(3, K(7), 90));
    s.BeginFrame(110, 1000);
    EXPECT_EQ(s.GetRequests(1).GetSortValue(), 10 + 6);
    EXPECT_EQ(s.GetRequests(3).GetPendingFrames(), 20);
    EXPECT_EQ(s.NextDestination(), 3) << "the longest wait first";
    EXPECT_EQ(s.NextDestination(), 1);
    EXPECT_EQ(s.NextDestination(), -1) << "an empty queue ends the scan";

    // A queue emptied ahead of one that was filled in this very step ends the scan too.
    s.RemoveRequest(3, K(7));
    s.RemoveRequest(1, K(7));
    s.RemoveRequest(1, K(8));
    EXPECT_EQ(s.GetRequests(1).GetCount(), 0u);
    s.BeginFrame(120, 1000);
    ASSERT_TRUE(s.AddRequest(2, K(9), 120));
    int reached = 0;
    for (int d = s.NextDestination(); d >= 0; d = s.NextDestination()) reached += d == 2;
    EXPECT_EQ(reached, 0) << "queued after the frame's order was made; it goes in a later frame";
    s.EndFrame();
    s.BeginFrame(121, 1000);
    EXPECT_EQ(s.NextDestination(), 2);
    s.Init(4);
    EXPECT_EQ(s.GetRequests(2).GetCount(), 0u) << "a new race starts with nothing queued";
}

TEST(SynchronizableScheduler, TheBudgetIsTheFramesAndWhatIsLeftIsDropped)
{
    SynchronizableScheduler s;
    s.Init(2);
    s.BeginFrame(1, 50);
    EXPECT_TRUE(s.HasBandwidth());
    s.ConsumeBandwidth(0, 120 + SynchronizableScheduler::kMessageOverhead);
    EXPECT_FALSE(s.HasBandwidth()) << "the message crossing the budget went; nothing more";
    EXPECT_EQ(s.GetFrameConsumedBandwidth(), 156);
    EXPECT_EQ(s.GetNumSentDestinations(), 1);
    s.EndFrame();
    s.BeginFrame(2, 50);
    EXPECT_EQ(s.GetAvailableBandwidth(), 50) << "neither debt nor savings carry over";
    EXPECT_EQ(s.GetFrameAvailableBandwidth(), 50);
}

// The 141 messages the local machine sent, by destination, frame by frame.
struct SendLog {
    std::map<uint64_t, std::vector<int>> frames;
    void Take(OnlineRig& rig, int frame)
    {
        for (const Sent& s : rig.session.sent)
            if (s.Id() == Synchronizer::kMessageId) frames[s.to].push_back(frame);
        rig.session.sent.clear();
    }
};

TEST(Synchronizer, EachDestinationGetsTheLocalCarAboutEveryTenthFrameAt60Hz)
{
    OnlineRig rig(3, 0, 0);
    rig.race.Notify(RaceEvent_StateChanged, 3);
    rig.race.Flow().type = 3; // the race's "Game" state
    SendLog log;
    for (int frame = 0; frame < 120; ++frame) {
        rig.race.StepRaceClock();
        rig.Manager().PreUpdate(1.0f / 60.0f);
        log.Take(rig, frame);
    }
    for (int other : {1, 2}) {
        const std::vector<int>& at = log.frames[PlayerId(other)];
        ASSERT_GE(at.size(), 10u) << other;
        // Queued in the first frame at age 0, behind this machine's own empty queue (which
        // ends that scan): sent in the second.
        EXPECT_EQ(at.front(), 1) << "due from the start";
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], 10) << "a sixth of a second after the last entry went";
            EXPECT_LE(at[i] - at[i - 1], 11);
        }
    }
    EXPECT_TRUE(log.frames[PlayerId(0)].empty()) << "never to itself";
}

TEST(Synchronizer, ABudgetSmallerThanOneMessageStillSendsItThenStops)
{
    OnlineRig rig(4, 0, 0);
    rig.race.Notify(RaceEvent_StateChanged, 3);
    rig.race.Flow().type = 3; // the race's "Game" state
    rig.Manager().GetSynchronizer().SetSendRate(60); // a byte a frame at 60 Hz
    SendLog log;
    auto frame = [&](int n) {
        rig.race.StepRaceClock();
        rig.Manager().PreUpdate(1.0f / 60.0f);
        log.Take(rig, n);
    };
    frame(0); // every other participant's request made, none old enough to go
    frame(1);
    size_t sent = 0;
    for (const auto& d : log.frames) sent += d.second.size();
    EXPECT_EQ(sent, 1u) << "one message goes however small the budget";
    const SynchronizableScheduler& scheduler = rig.Manager().GetSynchronizer().GetScheduler();
    EXPECT_EQ(scheduler.GetFrameAvailableBandwidth(), 1);
    EXPECT_GT(scheduler.GetFrameConsumedBandwidth(), SynchronizableScheduler::kMessageOverhead)
        << "the message's bytes and 36 more";
    EXPECT_EQ(scheduler.GetNumSentDestinations(), 1);
    // The frames after serve the destinations still waiting, one a frame.
    frame(2);
    frame(3);
    EXPECT_EQ(log.frames.size(), 3u) << "each of the three others once, a frame each";
    for (const auto& d : log.frames) EXPECT_EQ(d.second.size(), 1u);
}

} // namespace
} // namespace OnlineTest
