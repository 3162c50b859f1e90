// Who gets the shared objects' states: each destination's queue of due objects served in
// order of their waiting, one message per destination while the frame's bytes last, and
// each object due again for a destination a sixth of a second after its entry went there.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "OnlineRaceSupport.h"
#include "libs/gamelib/SynchronizableScheduler.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"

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

TEST(SynchronizableScheduler, ItsBudgetQueuesAndFrameCountersAreReflectedForInspection)
{
    const ZUN::Metadata::Class* c = SynchronizableScheduler::GetMetaClass();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetName(), "SynchronizableScheduler");
    const char* names[] = {"m_iAvailableBandwidth",    "m_aoRequests",           "m_uiNumPendingRemotes",
                           "m_uiNumPendingRequests",   "m_iTotalPendingFrames",  "m_iFrameConsumedBandwidth",
                           "m_iFrameAvailableBandwidth", "m_iNumSentDestinations"};
    ASSERT_EQ(c->GetPropertyCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(c->GetPropertyAt(i)->szName, names[i]) << i;

    SynchronizableScheduler s;
    s.Init(4);
    ASSERT_TRUE(s.AddRequest(2, K(7), 100));
    s.BeginFrame(110, 777);
    s.ConsumeBandwidth(2, 100);
    auto value = [&](const ZUN::Metadata::Class* cls, const void* object, const char* name) {
        const ZUN::Metadata::Property* p = cls->FindProperty(name);
        EXPECT_NE(p, nullptr) << name;
        return p ? *reinterpret_cast<const int32_t*>(static_cast<const char*>(object) + p->iOffset) : -12345;
    };
    EXPECT_EQ(value(c, &s, "m_iAvailableBandwidth"), 677);
    EXPECT_EQ(value(c, &s, "m_iFrameAvailableBandwidth"), 777);
    EXPECT_EQ(value(c, &s, "m_iFrameConsumedBandwidth"), 100);
    EXPECT_EQ(value(c, &s, "m_iNumSentDestinations"), 1);
    EXPECT_EQ(value(c, &s, "m_uiNumPendingRequests"), 0) << "shown, not kept";

    // The queues through their array accessor, element i being destination i's.
    const ZUN::Metadata::Property* queues = c->FindProperty("m_aoRequests");
    ASSERT_NE(queues, nullptr);
    EXPECT_EQ(queues->iCardinality, 16);
    EXPECT_EQ(queues->psStruct, SendRequests::GetMetaClass());
    ASSERT_NE(queues->pAccessor, nullptr);
    EXPECT_EQ(queues->pAccessor->ElementCount(&s), 16u);
    const void* queue = queues->pAccessor->ElementAddress(&s, 2);
    EXPECT_EQ(queue, &s.GetRequests(2));
    const ZUN::Metadata::Class* r = SendRequests::GetMetaClass();
    EXPECT_STREQ(r->GetName(), "SendRequests");
    ASSERT_EQ(r->GetPropertyCount(), 2);
    EXPECT_EQ(value(r, queue, "m_iSortValue"), 10) << "one request waiting ten steps";
    EXPECT_EQ(value(r, queue, "m_iPendingFrames"), 10);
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
