// The match's common clock: the host's local clock in milliseconds, estimated on every other
// machine from request/reply exchanges with the host, filtered, and approached by at most
// 5 ms a frame once synchronised.
#pragma once
#include <cstdint>

#include "libs/network/match/MatchMessages.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/network/match/NetSessionOperation.h"

namespace NET {

class NetMatchMakerBase::NetTimeTask : public NetSessionOperation {
public:
    // Where the local clock comes from (null: the system tick count); tests replace it.
    using TickSource = uint32_t (*)();
    static void SetTickSource(TickSource source);

    static constexpr uint32_t kFreeSequence = 0xFAFAFAFA;
    static constexpr uint32_t kRingSize = 8;

    explicit NetTimeTask(NetMatchMakerBase* matchMaker);

    void Reset();
    void RestartClockSync();
    void UpdateStep(float dt) override;
    // A machine's request (message 14) answered when its link stands.
    void OnTimeRequest(uint64_t requesterId, const ClockRequest& request);
    void OnTimeReply(const ClockReply& reply);

    uint32_t GetLocalTime() const;
    uint32_t GetNetTime() const { return GetLocalTime() - uint32_t(uint64_t(m_iAppliedOffset)); }
    bool IsSynchronised() const { return m_bSynchronised; }
    float GetInterval() const { return m_fInterval; }
    int64_t GetTargetOffset() const { return m_iTargetOffset; }
    int64_t GetAppliedOffset() const { return m_iAppliedOffset; }
    uint32_t GetSmoothedHalfRoundTrip() const { return m_uiSmoothedHalfRoundTrip; }
    uint32_t GetSampleCount() const { return m_uiSampleCount; }
    // The frame step's first part alone: the applied offset moved towards the target.
    void Slew();
    // The requests waiting for their reply; for tests.
    const ClockRequest& GetPendingRequest(uint32_t index) const { return m_aPending[index % kRingSize]; }

private:
    static uint32_t Ticks();

    float m_fAccumulated = 0.0f;
    float m_fInterval = 0.5f;
    bool m_bSynchronised = false;
    uint32_t m_uiStartTick;
    int64_t m_iTargetOffset = 0;
    int64_t m_iAppliedOffset = 0;
    int32_t m_iSnapsLeft = 3;
    uint32_t m_uiSequence = 0;
    uint32_t m_uiRingIndex = 0;
    uint32_t m_uiSmoothedHalfRoundTrip = 0;
    uint32_t m_uiLastSampleTime = 0;
    uint32_t m_uiWarmUpCount = 0;
    uint32_t m_uiSampleCount = 0;
    ClockRequest m_aPending[kRingSize];
};

} // namespace NET
