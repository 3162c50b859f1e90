// Link figures, round-trip smoothing and the loss estimate.
#include "libs/network/transport/NetStatistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace NET {

// Each traffic call applies one change to both the running totals and the newest one-second
// sample, so events count toward the second opened by the latest Tick. AddRoundTrip turns pongs
// into the smoothed time and variance behind the retransmit timeout and ping interval, and into
// the spread that IsPingDue reads from the totals. EstimateLoss sets the peer's sent count against
// the received total, so it relies on OnDatagramReceived having counted the arrivals. The due
// checks leave their timers alone; MarkPing and MarkReport restart them.
void NetStatistics::Reset()
{
    std::fill(std::begin(m_aRtt), std::end(m_aRtt), -1);
    m_uiRingIndex = 0;
    m_uiMinRtt = 16777215;
    m_uiAverageRtt = 0;
    m_oTotals = NetStatsSample();
    m_uiSampleCount = 0;
    PushSample();
    m_fSmoothedRtt = 0.5f;
    m_fRttVariance = 0.5f;
    m_oClock.Restart();
    m_uiLastReceiveSecond = uint32_t(m_oClock.GetElapsedSeconds());
    m_uiLastSampleSecond = 0;
    m_uiLastPingMs = 0;
    m_uiLastReportMs = 0;
    m_uiReportCount = 0;
    m_uiPreviousEstimateMs = 0;
    m_uiLostSoFar = 0;
    m_fLossRate = 0.0f;
}

// Reset clears the sample count but not m_uiNewest: the ring may start at any slot, since samples
// are addressed by their age from the newest. Once 16 are held, the oldest is overwritten.
void NetStatistics::PushSample()
{
    m_uiNewest = (m_uiNewest + 1) % kMaxSamples;
    m_aSamples[m_uiNewest] = NetStatsSample();
    if (m_uiSampleCount < kMaxSamples) ++m_uiSampleCount;
}

void NetStatistics::Tick()
{
    const uint32_t now = uint32_t(m_oClock.GetElapsedSeconds());
    if (now <= m_uiLastSampleSecond) return;
    // More seconds than the ring holds leave it full of empty seconds either way.
    const uint32_t passed = std::min(now - m_uiLastSampleSecond, kMaxSamples);
    // Going from second 2 to second 5 opens three samples, so GetLastSecond then returns an empty
    // one.
    for (uint32_t i = 0; i < passed; ++i) PushSample();
    m_uiLastSampleSecond = now;
}

const NetStatsSample& NetStatistics::GetLastSecond() const { return Sample(m_uiSampleCount > 1 ? 1 : 0); }

void NetStatistics::OnDatagramSent(uint32_t bytes)
{
    Count([bytes](NetStatsSample& s) {
        ++s.m_uiDatagramsSent;
        s.m_uiBytesSent += bytes;
    });
}

void NetStatistics::OnDatagramReceived(uint32_t bytes)
{
    Count([bytes](NetStatsSample& s) {
        ++s.m_uiDatagramsReceived;
        s.m_uiBytesReceived += bytes;
    });
    m_uiLastReceiveSecond = uint32_t(m_oClock.GetElapsedSeconds());
}

void NetStatistics::OnPacketReceived() { Count([](NetStatsSample& s) { ++s.m_uiPacketsReceived; }); }
void NetStatistics::OnAckReceived() { Count([](NetStatsSample& s) { ++s.m_uiAcksReceived; }); }
void NetStatistics::OnDataPacketSent() { Count([](NetStatsSample& s) { ++s.m_uiDataPacketsSent; }); }
void NetStatistics::OnAckSent() { Count([](NetStatsSample& s) { ++s.m_uiAcksSent; }); }
void NetStatistics::OnPacketResent() { Count([](NetStatsSample& s) { ++s.m_uiPacketsResent; }); }
void NetStatistics::OnPacketExpired() { Count([](NetStatsSample& s) { ++s.m_uiPacketsExpired; }); }
void NetStatistics::SetPacketsQueued(uint32_t n) { Count([n](NetStatsSample& s) { s.m_uiPacketsQueued = n; }); }
void NetStatistics::SetResendQueueLength(uint32_t n) { Count([n](NetStatsSample& s) { s.m_uiResendQueueLength = n; }); }
void NetStatistics::SetByteRate(uint32_t rate) { Count([rate](NetStatsSample& s) { s.m_uiByteRate = rate; }); }

uint32_t NetStatistics::SecondsSinceReceive() const
{
    const uint32_t now = uint32_t(m_oClock.GetElapsedSeconds());
    return now > m_uiLastReceiveSecond ? now - m_uiLastReceiveSecond : 0;
}

bool NetStatistics::IsPingDue() const
{
    const float spread = m_oTotals.m_fRttSpread;
    const uint32_t wait = spread <= 1.25f ? 1000 : spread <= 1.5f ? 667 : 334;
    // Unsigned subtraction keeps the elapsed time right when the 32-bit millisecond count wraps.
    return GetNowMs() - m_uiLastPingMs >= wait;
}

bool NetStatistics::IsReportDue()
{
    const uint32_t wait = m_uiReportCount > 5 ? 3000 : 1000;
    // Exactly 1000 ms is not yet due. Until MarkReport runs, each further due call counts another
    // report.
    if (GetNowMs() - m_uiLastReportMs <= wait) return false;
    ++m_uiReportCount;
    return true;
}

uint32_t NetStatistics::GetRetransmitTimeout() const
{
    // The starting 0.5 s for both gives 2500 + 2000 = 4500 ms.
    const double ms = (double(m_fSmoothedRtt) * 5.0 + double(m_fRttVariance) * 4.0) * 1000.0;
    return uint32_t(std::clamp(ms, 100.0, 5000.0));
}

uint32_t NetStatistics::GetPingInterval() const
{
    const double ms = double(m_fSmoothedRtt) * 1000.0;
    return uint32_t(std::clamp(ms, 25.0, 200.0));
}

void NetStatistics::AddRoundTrip(uint32_t rttMs)
{
    // Capped to stay non-negative, because -1 marks an unused ring slot that the loop below skips.
    const int32_t rtt = int32_t(std::min<uint32_t>(rttMs, 0x7FFFFFFF));
    m_aRtt[m_uiRingIndex] = rtt;
    m_uiRingIndex = (m_uiRingIndex + 1) % kRttRingSize;
    m_uiMinRtt = std::min(m_uiMinRtt, uint32_t(rtt));
    uint64_t sum = 0;
    uint32_t count = 0;
    int32_t largest = 0;
    int32_t smallest = 0x7FFFFFFF;
    for (int32_t v : m_aRtt) {
        if (v < 0) continue;
        sum += uint64_t(v);
        ++count;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    m_uiAverageRtt = count ? uint32_t(sum / count) : 1;
    // Round trips of 50, 100 and 150 ms average 100 and spread 1.0; an average of 0 would divide
    // by zero, so it gets 1.0.
    const float spread = m_uiAverageRtt > 0 ? float(largest - smallest) / float(m_uiAverageRtt) : 1.0f;
    m_oTotals.m_uiAverageRtt = m_uiAverageRtt;
    m_oTotals.m_fRttSpread = spread;

    const float t = float(rtt) / 1000.0f;
    m_fSmoothedRtt = 0.6f * m_fSmoothedRtt + 0.4f * t;
    // Uses the smoothed time just updated, so the order matters: a first 100 ms gives 0.34 s
    // smoothed, then 0.25 × 0.5 + 0.75 × 0.24 = 0.305 s.
    m_fRttVariance = 0.25f * m_fRttVariance + 0.75f * std::fabs(t - m_fSmoothedRtt);
    const uint32_t interval = GetPingInterval();
    m_oTotals.m_uiPingInterval = interval;
    Sample(0).m_uiPingInterval = interval;
    m_oTotals.m_uiRttVariance = uint32_t(m_fRttVariance * 1000.0f);
}

void NetStatistics::EstimateLoss(uint32_t peerTimeMs, uint32_t peerDatagramsSent)
{
    // Both times are the peer's: the interval between two of its pings on its own clock.
    if (peerTimeMs <= m_uiPreviousEstimateMs) return;
    const uint32_t dt = peerTimeMs - m_uiPreviousEstimateMs;
    const int64_t arrivedOrLost = int64_t(m_oTotals.m_uiDatagramsReceived) + m_uiLostSoFar;
    const int64_t lost = int64_t(peerDatagramsSent) - arrivedOrLost;
    // Negative when datagrams already written off as lost arrive after all; the previous time
    // stays, so the next estimate spans the longer interval.
    if (lost < 0) return;
    m_uiLostSoFar += uint32_t(lost);
    // With 120 sent, 100 received and 10 already lost, 10 are new; over 1000 ms that is 10 per
    // second, lifting a rate of 0 to 5.5.
    m_fLossRate = 0.45f * m_fLossRate + 0.55f * float(double(lost) * 1000.0 / double(dt));
    m_oTotals.m_fLossRate = m_fLossRate;
    Sample(0).m_fLossRate = m_fLossRate;
    m_uiPreviousEstimateMs = peerTimeMs;
}

} // namespace NET
