// A link's figures and its sending budget, on a clock driven by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/transport/BandwidthLimiter.h"
#include "libs/network/transport/NetStatistics.h"

using namespace NET;

TEST(NetStatistics, NewRecordTimesResendsAt4500AndPingsAt200)
{
    // The clock is declared before the statistics, so it is in place while they are built and, as
    // locals are destroyed in reverse order, outlasts them.
    ScopedManualClock clock;
    NetStatistics s;
    EXPECT_EQ(s.GetRetransmitTimeout(), 4500u);
    EXPECT_EQ(s.GetPingInterval(), 200u);
    EXPECT_EQ(s.GetTotals().m_uiPingInterval, 200u);
    EXPECT_EQ(s.GetSampleCount(), 1u);
    // With no round trip recorded, the minimum starts high enough for a real one to replace it;
    // the next test sees it fall to 100.
    EXPECT_EQ(s.GetMinimumRtt(), 16777215u);
}

TEST(NetStatistics, SteadyRoundTripsSmoothTowardTheirValue)
{
    ScopedManualClock clock;
    NetStatistics s;
    // In seconds, these values fit a start of 0.5 with a weight of 0.4 for the new round trip: 0.6
    // × 0.5 + 0.4 × 0.1 = 0.34, then 0.244, then 0.1864.
    const float expected[] = {0.34f, 0.244f, 0.1864f};
    for (float e : expected) {
        s.AddRoundTrip(100);
        EXPECT_NEAR(s.GetSmoothedRtt(), e, 1e-5f);
    }
    for (int i = 0; i < 40; ++i) s.AddRoundTrip(100);
    EXPECT_EQ(s.GetPingInterval(), 100u);
    EXPECT_NEAR(double(s.GetRetransmitTimeout()), 500.0, 2.0);
    EXPECT_EQ(s.GetTotals().m_uiAverageRtt, 100u);
    EXPECT_EQ(s.GetTotals().m_fRttSpread, 0.0f);
    EXPECT_EQ(s.GetMinimumRtt(), 100u);
}

TEST(NetStatistics, SpreadOfTheLastTenSetsThePingRate)
{
    ScopedManualClock clock;
    NetStatistics s;
    // Alternating 50 and 150 gives a mean of 100 and a range of 100, and 100 / 100 is the spread
    // of 1.0 expected below.
    for (int i = 0; i < 10; ++i) s.AddRoundTrip(i % 2 ? 150 : 50);
    EXPECT_EQ(s.GetTotals().m_uiAverageRtt, 100u);
    EXPECT_FLOAT_EQ(s.GetTotals().m_fRttSpread, 1.0f);

    struct Case { std::vector<uint32_t> rtts; uint32_t wait; };
    // Range over mean is 0, 60 / 70 = 0.86, 85 / 57.5 = 1.48 and 90 / 55 = 1.64 for these pairs;
    // the wait shortens as it grows.
    const Case cases[] = {{{100, 100}, 1000}, {{40, 100}, 1000}, {{15, 100}, 667}, {{10, 100}, 334}};
    for (const Case& c : cases) {
        NetStatistics t;
        for (uint32_t r : c.rtts) t.AddRoundTrip(r);
        t.MarkPing();
        // Stopping one millisecond short and then adding it pins the exact moment a ping falls
        // due. The clock runs on from case to case, so each wait counts from its own MarkPing.
        clock.AdvanceMs(c.wait - 1);
        EXPECT_FALSE(t.IsPingDue()) << c.rtts[0];
        clock.AdvanceMs(1);
        EXPECT_TRUE(t.IsPingDue()) << c.rtts[0];
    }
}

TEST(NetStatistics, ReportsEverySecondThenEveryThree)
{
    ScopedManualClock clock;
    NetStatistics s;
    std::vector<uint32_t> times;
    for (uint32_t ms = 0; ms <= 20000; ms += 100) {
        if (s.IsReportDue()) {
            times.push_back(ms);
            s.MarkReport();
        }
        clock.AdvanceMs(100);
    }
    ASSERT_GE(times.size(), 8u);
    // Polling happens every 100 ms and exactly 1000 ms is not yet enough, so the next poll, at
    // 1100, is the first to report.
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(times[i] - times[i - 1], 1100u) << "more than 1000 ms";
    EXPECT_EQ(times[6] - times[5], 3100u);
    EXPECT_EQ(times[7] - times[6], 3100u);
}

TEST(NetStatistics, KeepsTheSixteenNewestSeconds)
{
    ScopedManualClock clock;
    NetStatistics s;
    s.OnDatagramSent(10);
    clock.AdvanceMs(1000);
    s.Tick();
    EXPECT_EQ(s.GetSampleCount(), 2u);
    EXPECT_EQ(s.GetLastSecond().m_uiBytesSent, 10u);
    s.OnDatagramSent(20);
    EXPECT_EQ(s.GetCurrent().m_uiBytesSent, 20u);
    EXPECT_EQ(s.GetTotals().m_uiBytesSent, 30u);
    clock.AdvanceMs(20000);
    // One Tick catches up on all twenty seconds that passed. The second holding the 20 bytes is no
    // longer the last one, and the idle seconds still carry the ping interval of 200.
    s.Tick();
    EXPECT_EQ(s.GetSampleCount(), 16u);
    EXPECT_EQ(s.GetLastSecond().m_uiBytesSent, 0u);
    EXPECT_EQ(s.GetLastSecond().m_uiPingInterval, 200u);
    EXPECT_EQ(s.SecondsSinceReceive(), 21u);
    s.OnDatagramReceived(5);
    EXPECT_EQ(s.SecondsSinceReceive(), 0u);
}

TEST(NetStatistics, LossIsEstimatedFromThePeersCount)
{
    ScopedManualClock clock;
    NetStatistics s;
    for (int i = 0; i < 90; ++i) s.OnDatagramReceived(100);
    // The peer sent 100 in its first second: 10 lost.
    s.EstimateLoss(1000, 100);
    // The new figure weighs 0.55 and the old one 0.45. Here 10 lost of 100 is 10 percent and the
    // old rate is 0, which gives 5.5.
    EXPECT_FLOAT_EQ(s.GetTotals().m_fLossRate, 0.55f * 10.0f);
    // An older or repeated peer time changes nothing.
    s.EstimateLoss(1000, 200);
    EXPECT_FLOAT_EQ(s.GetTotals().m_fLossRate, 5.5f);
    // Fewer sent than accounted for: ignored.
    s.EstimateLoss(1500, 50);
    EXPECT_FLOAT_EQ(s.GetTotals().m_fLossRate, 5.5f);
    // Nothing lost over the next second.
    for (int i = 0; i < 50; ++i) s.OnDatagramReceived(100);
    // The peer's count is a running total: 150 - 100 = 50 sent against 50 received. This works
    // only if the ignored calls left the baseline at 100.
    s.EstimateLoss(2000, 150);
    EXPECT_FLOAT_EQ(s.GetTotals().m_fLossRate, 0.45f * 5.5f);
}

TEST(NetStatsSample, TravelsAsSeventySixBytesInFieldOrder)
{
    NetStatsSample a;
    a.m_uiDatagramsSent = 0x01020304;
    a.m_uiPingInterval = 150;
    a.m_fRttSpread = 1.0f;
    a.m_fLossRate = -2.0f;
    a.m_uiByteRate = 52000;
    BitStream s;
    a.WriteTo(s);
    ASSERT_EQ(s.GetByteLength(), NetStatsSample::kWireSize);
    const uint8_t* b = s.GetData();
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[20], 150);
    EXPECT_EQ(b[56 + 3], 0x3F) << "1.0f is 00 00 80 3F";
    EXPECT_EQ(b[56 + 2], 0x80);
    EXPECT_EQ(b[68 + 3], 0xC0) << "-2.0f is 00 00 00 C0";
    // The low byte comes first: 52000 is 0xCB20, so byte 72 holds 0x20 and byte 73 holds 0xCB.
    // These four bytes end the 76.
    EXPECT_EQ(b[72] | b[73] << 8, 52000);
    NetStatsSample back;
    s.SetCursor(0);
    ASSERT_TRUE(back.ReadFrom(s));
    EXPECT_EQ(back.m_uiByteRate, 52000u);
    EXPECT_EQ(back.m_fRttSpread, 1.0f);
    BitStream shortStream(b, 40);
    EXPECT_FALSE(back.ReadFrom(shortStream));
}

TEST(BandwidthLimiter, SliceAllowancesAndCarryOver)
{
    ScopedManualClock clock;
    BandwidthLimiter l;
    EXPECT_EQ(l.GetDatagramAllowance(), 25);
    // A slice lasts 50 ms, so the starting rate of 64000 bytes a second allows 64000 / 20 = 3200.
    EXPECT_EQ(l.GetByteAllowance(), 3200);
    l.OnSent(1200, 1);
    EXPECT_EQ(l.GetByteAllowance(), 2000);
    EXPECT_EQ(l.GetDatagramAllowance(), 24);
    // 1200 + 3800 = 5000 bytes, which is 1800 more than the slice allows.
    l.OnSent(3800, 1);
    EXPECT_EQ(l.GetCarryOver(), 1800u);
    EXPECT_LT(l.GetByteAllowance(), 0);
    clock.AdvanceMs(49);
    l.Advance();
    EXPECT_EQ(l.GetSliceIndex(), 0u) << "still the first slice";
    clock.AdvanceMs(1);
    l.Advance();
    EXPECT_EQ(l.GetSliceIndex(), 1u);
    EXPECT_EQ(l.GetByteAllowance(), 1400) << "1800 carried into the new slice";
    EXPECT_EQ(l.GetDatagramAllowance(), 25);
}

TEST(BandwidthLimiter, CarryOverBeyondASliceSendsNothing)
{
    ScopedManualClock clock;
    BandwidthLimiter l;
    l.OnSent(10000, 1);
    clock.AdvanceMs(50);
    l.Advance();
    EXPECT_EQ(l.GetByteAllowance(), 3200 - 6800);
    clock.AdvanceMs(50);
    l.Advance();
    // The second slice was still 3600 short, but nothing was sent in it, and the third starts with
    // its full 3200.
    EXPECT_EQ(l.GetByteAllowance(), 3200);
}

TEST(BandwidthLimiter, FramesShorterThanAMillisecondStillAddUp)
{
    ScopedManualClock clock;
    BandwidthLimiter l;
    for (int i = 0; i < 100; ++i) {
        // Each step is under a millisecond, so rounding it down to whole milliseconds would lose
        // it; 100 × 600 µs must add up to 60 ms.
        clock.AdvanceUs(600);
        l.Advance();
    }
    EXPECT_EQ(l.GetSliceIndex(), 1u) << "60 ms passed";
    clock.AdvanceMs(1000);
    l.Advance();
    EXPECT_EQ(l.GetSliceIndex(), 1u) << "a new second, 60 ms into it";
}

TEST(BandwidthLimiter, RateFollowsRoundTripAndLoss)
{
    ScopedManualClock clock;
    BandwidthLimiter l;
    // The target at 200 ms is 64000 × 50 / 200 = 16000, and each step down covers a quarter of the
    // gap: 64000 - 48000 / 4 = 52000, then 43000, then 36250.
    const uint32_t down[] = {52000, 43000, 36250};
    for (uint32_t want : down) {
        l.AdjustRate(200, 0.0f);
        EXPECT_EQ(l.GetByteRate(), want);
    }
    for (int i = 0; i < 40; ++i) l.AdjustRate(200, 100.0f);
    EXPECT_EQ(l.GetByteRate(), 10000u) << "never below 10000";
    // Up by a fifth of the way toward 64000 × 50 / 25 = 128000.
    l.AdjustRate(25, 0.0f);
    EXPECT_EQ(l.GetByteRate(), 10000u + (128000u - 10000u) / 5);
    l.Reset();
    EXPECT_EQ(l.GetByteRate(), 64000u);
}
