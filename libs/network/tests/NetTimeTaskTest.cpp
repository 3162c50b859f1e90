// The network clock on a machine that is not the host: warm-up, the first targets taken at
// once, the filter of round trips, the slew of at most 5 ms a frame, and the request
// interval from the spread of the estimates.
#include "libs/network/match/NetTimeTask.h"

#include <gtest/gtest.h>

namespace net_time_test {

using NET::ClockReply;
using Clock = NET::NetMatchMakerBase::NetTimeTask;

uint32_t g_uiNow = 0;
uint32_t Now() { return g_uiNow; }

class NetworkClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_uiNow = 100000;
        Clock::SetTickSource(&Now);
        m_pClock = std::make_unique<Clock>(nullptr);
    }
    void TearDown() override { Clock::SetTickSource(nullptr); }

    // A request sent now and its reply `roundTrip` ms later from a host whose clock reads
    // `hostAhead` ms more than this machine's at the moment of the request's arrival.
    void Exchange(uint32_t roundTrip, int32_t hostAhead)
    {
        const uint32_t sent = m_pClock->GetLocalTime();
        ClockReply reply;
        reply.m_uiSequence = Pend(sent);
        reply.m_uiRequesterTime = sent;
        reply.m_uiHostTime = sent + roundTrip / 2 + uint32_t(hostAhead);
        g_uiNow += roundTrip;
        m_pClock->OnTimeReply(reply);
    }
    // Places a pending request as the frame step would, without a link to send it on.
    uint32_t Pend(uint32_t sent)
    {
        const uint32_t sequence = m_uiNextSequence++;
        const_cast<NET::ClockRequest&>(m_pClock->GetPendingRequest(sequence)) = NET::ClockRequest{sequence, sent};
        return sequence;
    }
    void Wait(uint32_t ms) { g_uiNow += ms; }

    std::unique_ptr<Clock> m_pClock;
    uint32_t m_uiNextSequence = 0;
};

TEST_F(NetworkClock, ThreeWarmUpRepliesSynchroniseTheNextThreeApplyAtOnce)
{
    // The host is 1000 ms ahead: the offset (local minus host) is -1000.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_pClock->IsSynchronised());
        Wait(600);
        Exchange(40, 1000);
        EXPECT_FLOAT_EQ(m_pClock->GetInterval(), 0.5f);
        EXPECT_EQ(m_pClock->GetAppliedOffset(), 0); // warm-up only counts
    }
    EXPECT_TRUE(m_pClock->IsSynchronised());
    EXPECT_EQ(m_pClock->GetTargetOffset(), -1000);

    // The next three accepted estimates are applied at once, even a large jump.
    Wait(600);
    Exchange(40, 1000);
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1000);
    EXPECT_EQ(m_pClock->GetNetTime(), m_pClock->GetLocalTime() + 1000);
    Wait(600);
    Exchange(40, 1300);
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1300);
    Wait(600);
    Exchange(40, 1000);
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1000);
    // The fourth is slewed to: 100 ms close 5 ms a frame, in 20 frames.
    Wait(600);
    Exchange(40, 1100);
    EXPECT_EQ(m_pClock->GetTargetOffset(), -1100);
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1000);
    for (int frame = 1; frame <= 20; ++frame) {
        const uint32_t before = m_pClock->GetNetTime();
        m_pClock->Slew();
        EXPECT_EQ(m_pClock->GetNetTime() - before, 5u) << "frame " << frame;
    }
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1100);
    m_pClock->Slew();
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -1100);
}

TEST_F(NetworkClock, AGapBelowFiveMillisecondsIsTakenInOneFrame)
{
    Wait(600);
    Exchange(40, 3);
    EXPECT_EQ(m_pClock->GetTargetOffset(), -3);
    m_pClock->Slew();
    EXPECT_EQ(m_pClock->GetAppliedOffset(), -3);
}

TEST_F(NetworkClock, AHalfRoundTripBelowFiveOrAboveThreeTimesTheSmoothedKeepsTheTarget)
{
    Wait(600);
    // First sample: accepted; 20 x 0.65 in single precision is just below 13, truncated.
    Exchange(40, 200);
    EXPECT_EQ(m_pClock->GetSmoothedHalfRoundTrip(), 12u);
    EXPECT_EQ(m_pClock->GetTargetOffset(), -200);

    Wait(600);
    Exchange(8, 500); // half 4: below 5
    EXPECT_EQ(m_pClock->GetTargetOffset(), -200);
    EXPECT_EQ(m_pClock->GetSmoothedHalfRoundTrip(), 10u);

    const uint32_t smoothed = m_pClock->GetSmoothedHalfRoundTrip();
    Wait(600);
    Exchange(2 * (3 * smoothed + 1), 500); // more than three times the smoothed value
    EXPECT_EQ(m_pClock->GetTargetOffset(), -200);

    Wait(600);
    Exchange(30, 250); // an ordinary sample moves the target
    EXPECT_EQ(m_pClock->GetTargetOffset(), -250);
    EXPECT_EQ(m_pClock->GetSampleCount(), 4u);
}

TEST_F(NetworkClock, SamplesCloserThanTheSpacingAreNotTargets)
{
    Wait(600);
    Exchange(40, 100);
    Wait(100); // 140 ms after the last sample, below 500 - smoothed
    Exchange(40, 300);
    EXPECT_EQ(m_pClock->GetTargetOffset(), -100);
}

TEST_F(NetworkClock, ARepliedSequenceThatMatchesNoRequestChangesNothing)
{
    ClockReply stray;
    stray.m_uiSequence = 99;
    stray.m_uiRequesterTime = m_pClock->GetLocalTime();
    stray.m_uiHostTime = 5000;
    Wait(40);
    m_pClock->OnTimeReply(stray);
    EXPECT_EQ(m_pClock->GetSampleCount(), 0u);
    EXPECT_EQ(m_pClock->GetTargetOffset(), 0);
    // A free slot's marker is no sequence either.
    stray.m_uiSequence = Clock::kFreeSequence;
    m_pClock->OnTimeReply(stray);
    EXPECT_EQ(m_pClock->GetSampleCount(), 0u);
}

TEST_F(NetworkClock, TheIntervalFollowsTheSpreadOfTheEstimates)
{
    // Warm-up and the three snaps first.
    for (int i = 0; i < 6; ++i) {
        Wait(600);
        Exchange(40, 0);
    }
    struct Case {
        int32_t jump;
        float interval;
    } cases[] = {{50, 5.0f}, {300, 0.5f}, {140, 0.5f + 2.25f}};
    int32_t ahead = 0;
    for (const Case& c : cases) {
        ahead += c.jump;
        Wait(600);
        Exchange(40, ahead);
        EXPECT_NEAR(m_pClock->GetInterval(), c.interval, 1e-4) << "jump " << c.jump;
    }
}

} // namespace net_time_test
