// A link's figures (and the network manager's): traffic per second and in total, round-trip
// estimates from pings, and the loss of the peer's datagrams. The connection times its
// pings, reports and resends by them and feeds its bandwidth limiter; the mesh weighs its
// links with them.
#pragma once
#include <cstdint>

#include "libs/genericlib/WallTimer.h"
#include "libs/network/transport/NetStatsSample.h"

namespace NET {

class NetStatistics {
public:
    static constexpr uint32_t kMaxSamples = 16;
    static constexpr uint32_t kRttRingSize = 10;

    NetStatistics() { Reset(); }

    void Reset();
    // Opens one new sample per whole second passed since the last (at most 16 kept).
    void Tick();
    // The last complete second (the only sample while there is one).
    const NetStatsSample& GetLastSecond() const;
    const NetStatsSample& GetTotals() const { return m_oTotals; }
    const NetStatsSample& GetCurrent() const { return Sample(0); }
    uint32_t GetSampleCount() const { return m_uiSampleCount; }

    void OnDatagramSent(uint32_t bytes);
    void OnDatagramReceived(uint32_t bytes);
    void OnPacketReceived();
    void OnAckReceived();
    void OnDataPacketSent();
    void OnAckSent();
    void OnPacketResent();
    void OnPacketExpired();
    void SetPacketsQueued(uint32_t n);
    void SetResendQueueLength(uint32_t n);
    void SetByteRate(uint32_t bytesPerSecond);

    uint32_t GetNowMs() const { return uint32_t(m_oClock.GetElapsedMilliseconds()); }
    uint32_t SecondsSinceReceive() const;
    void MarkPing() { m_uiLastPingMs = GetNowMs(); }
    void MarkReport() { m_uiLastReportMs = GetNowMs(); }
    // Every 1000 ms while round trips are steady, 667 or 334 ms as they spread.
    bool IsPingDue() const;
    // After 1000 ms (3000 once six reports went); a due answer counts one report.
    bool IsReportDue();
    // (smoothed × 5 + variance × 4) in ms, held to 100 to 5000.
    uint32_t GetRetransmitTimeout() const;
    // The smoothed round-trip time in ms, held to 25 to 200.
    uint32_t GetPingInterval() const;

    // A round trip measured by a pong, in ms: the ring of the last ten, the average and
    // spread, and the smoothed time and variance.
    void AddRoundTrip(uint32_t rttMs);
    // From a ping: the peer's time and its count of datagrams sent against what arrived here.
    void EstimateLoss(uint32_t peerTimeMs, uint32_t peerDatagramsSent);

    uint32_t GetMinimumRtt() const { return m_uiMinRtt; }
    float GetSmoothedRtt() const { return m_fSmoothedRtt; }
    float GetRttVariance() const { return m_fRttVariance; }
    uint32_t GetReportCount() const { return m_uiReportCount; }

private:
    NetStatsSample& Sample(uint32_t age) { return m_aSamples[(m_uiNewest + kMaxSamples - age) % kMaxSamples]; }
    const NetStatsSample& Sample(uint32_t age) const { return m_aSamples[(m_uiNewest + kMaxSamples - age) % kMaxSamples]; }
    void PushSample();
    template <typename F>
    void Count(F&& f)
    {
        f(m_oTotals);
        f(Sample(0));
    }

    // The samples, newest first: a ring of 16 with the newest at m_uiNewest.
    NetStatsSample m_aSamples[kMaxSamples];
    uint32_t m_uiNewest = 0;
    uint32_t m_uiSampleCount = 0;
    NetStatsSample m_oTotals;
    uint32_t m_uiAverageRtt = 0;
    uint32_t m_uiMinRtt = 16777215;
    uint32_t m_uiRingIndex = 0;
    int32_t m_aRtt[kRttRingSize];
    uint32_t m_uiReportCount = 0;
    float m_fSmoothedRtt = 0.5f;
    float m_fRttVariance = 0.5f;
    uint32_t m_uiLastPingMs = 0;
    uint32_t m_uiLastReportMs = 0;
    WallTimer m_oClock;
    uint32_t m_uiLastSampleSecond = 0;
    uint32_t m_uiLastReceiveSecond = 0;
    uint32_t m_uiPreviousEstimateMs = 0;
    uint32_t m_uiLostSoFar = 0;
    float m_fLossRate = 0.0f;
};

} // namespace NET
