// The network clock's exchange, filter and slew.
#include "libs/network/match/NetTimeTask.h"

#include "libs/genericlib/PerformanceClock.h"

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "platform/engine/Threads.h"

namespace NET {

namespace {

NetMatchMakerBase::NetTimeTask::TickSource g_pTickSource = nullptr;

// A machine's link to this one is usable for the clock (connected, at the transport).
bool LinkConnected(Peer* peer, uint64_t id)
{
    return peer && peer->GetNetworkManager() && peer->GetNetworkManager()->GetConnectionState(id, nullptr) == 3;
}

} // namespace

// One source serves every task, and each task takes its start tick at construction. A source
// swapped in later would be measured against a start tick from the old one.
void NetMatchMakerBase::NetTimeTask::SetTickSource(TickSource source) { g_pTickSource = source; }

// The real clock's milliseconds: the other machines' clocks run in real time, however fast or
// slow this run's frames pass.
uint32_t NetMatchMakerBase::NetTimeTask::Ticks()
{
    return g_pTickSource ? g_pTickSource() : uint32_t(PerformanceClock::WallMicroseconds() / 1000);
}

NetMatchMakerBase::NetTimeTask::NetTimeTask(NetMatchMakerBase* matchMaker)
    : NetSessionOperation(matchMaker), m_uiStartTick(Ticks())
{
    Reset();
}

void NetMatchMakerBase::NetTimeTask::Reset()
{
    // m_uiStartTick is kept, so the local time runs on across a reset.
    m_fAccumulated = 0.0f;
    m_fInterval = 0.5f;
    m_iTargetOffset = 0;
    m_iAppliedOffset = 0;
    m_bSynchronised = false;
    m_iSnapsLeft = 3;
    m_uiSequence = 0;
    m_uiRingIndex = 0;
    m_uiSmoothedHalfRoundTrip = 0;
    m_uiLastSampleTime = 0;
    m_uiWarmUpCount = 0;
    m_uiSampleCount = 0;
    // Zero is the first real sequence number, so an empty slot needs its own marker.
    for (ClockRequest& r : m_aPending) r = ClockRequest{kFreeSequence, 0};
}

void NetMatchMakerBase::NetTimeTask::RestartClockSync()
{
    // Equal to the interval, so the next UpdateStep may send at once. The offsets, the smoothed
    // delay and the sample count are kept: the clock goes on from its last estimate, and the next
    // sample still has to pass the filter.
    m_fAccumulated = 0.5f;
    m_fInterval = 0.5f;
    m_bSynchronised = false;
    m_iSnapsLeft = 3;
    m_uiWarmUpCount = 0;
}

// Unsigned subtraction survives the wrap of the 32-bit tick count: start 0xFFFFFFF0 and tick 0x10
// give 32.
uint32_t NetMatchMakerBase::NetTimeTask::GetLocalTime() const { return Ticks() - m_uiStartTick; }

void NetMatchMakerBase::NetTimeTask::Slew()
{
    // With a target of 12 and an applied offset of 0, three calls give 5, 10 and 12; the last
    // branch prevents overshoot.
    const int64_t d = m_iTargetOffset - m_iAppliedOffset;
    if (d >= 5)
        m_iAppliedOffset += 5;
    else if (d <= -5)
        m_iAppliedOffset -= 5;
    else
        m_iAppliedOffset = m_iTargetOffset;
}

void NetMatchMakerBase::NetTimeTask::UpdateStep(float dt)
{
    m_fAccumulated += dt;
    // Runs before the early returns, because the offset must move every frame and not just when a
    // request is due.
    Slew();
    if (m_fInterval > m_fAccumulated) return;
    m_fAccumulated = 0.0f;
    const int32_t state = m_pMatchMaker->GetState();
    if (state < kStateInLobby || state > kStateEnded) return;
    if (m_pMatchMaker->IsHost()) {
        m_bSynchronised = true;
        return;
    }
    CGS_NetClient* host = m_pMatchMaker->GetHostClient();
    if (!host || !LinkConnected(m_pMatchMaker->GetPeer(), host->GetClientId())) return;
    // The slot is reused whether or not its reply came. After eight further requests the old
    // sequence is gone, and a reply that late is ignored.
    ClockRequest& request = m_aPending[m_uiRingIndex];
    request.m_uiSendTime = GetLocalTime();
    request.m_uiSequence = m_uiSequence++;
    m_uiRingIndex = (m_uiRingIndex + 1) % kRingSize;
    uint8_t bytes[ClockRequest::kSize];
    request.Write(bytes);
    m_pMatchMaker->SendBytes(host->GetClientId(), bytes, sizeof bytes, kChannelClock, 0, 1);
}

void NetMatchMakerBase::NetTimeTask::OnTimeRequest(uint64_t requesterId, const ClockRequest& request)
{
    if (!LinkConnected(m_pMatchMaker->GetPeer(), requesterId)) return;
    ClockReply reply;
    reply.m_uiSequence = request.m_uiSequence;
    // The requester's own send time is echoed, so it can measure the round trip on its clock
    // alone.
    reply.m_uiRequesterTime = request.m_uiSendTime;
    reply.m_uiHostTime = GetLocalTime();
    uint8_t bytes[ClockReply::kSize];
    reply.Write(bytes);
    m_pMatchMaker->SendBytes(requesterId, bytes, sizeof bytes, kChannelClock, 0, 1);
}

void NetMatchMakerBase::NetTimeTask::OnTimeReply(const ClockReply& reply)
{
    const uint32_t now = GetLocalTime();
    ClockRequest* pending = nullptr;
    for (ClockRequest& r : m_aPending)
        if (r.m_uiSequence == reply.m_uiSequence && r.m_uiSequence != kFreeSequence) pending = &r;
    if (!pending) return;
    // Freed at once, so a duplicate of this reply finds no pending request and is dropped.
    pending->m_uiSequence = kFreeSequence;

    const uint32_t half = (now - reply.m_uiRequesterTime) / 2;
    // The offset is local time minus host time, taking the reply's travel as half the round trip.
    // Sent at 1000, received at 1100 with host time 5050: half is 50, the estimate is -3950 - 50 =
    // -4000, and GetNetTime gives 5100.
    const int64_t estimate = int64_t(int32_t(now - reply.m_uiHostTime)) - int64_t(half);
    const int64_t diff = estimate >= m_iTargetOffset ? estimate - m_iTargetOffset : m_iTargetOffset - estimate;
    const uint32_t smoothed = m_uiSmoothedHalfRoundTrip;
    const uint32_t spacing = uint32_t(int64_t(500) - int64_t(smoothed));
    // The first sample must bypass the filter: the smoothed delay is still 0, and no half of 5 or
    // more could be within three times that.
    const bool accepted = m_uiSampleCount == 0 ||
                          (now - m_uiLastSampleTime >= spacing && uint64_t(half) <= 3ull * smoothed && half >= 5);
    if (accepted) {
        m_uiSmoothedHalfRoundTrip = uint32_t(double(smoothed) * double(0.35f) + double(half) * double(0.65f));
        m_iTargetOffset = estimate;
    } else {
        // A rejected sample still moves the average, so a lasting rise in delay is accepted in
        // time. With 20 smoothed, a half of 70 exceeds 60 and is rejected, but the average becomes
        // 27 and the limit 81.
        m_uiSmoothedHalfRoundTrip = uint32_t(double(smoothed) * double(0.85f) + double(half) * double(0.15f));
    }
    m_uiLastSampleTime = now;
    ++m_uiSampleCount;

    if (!m_bSynchronised && m_uiWarmUpCount < 3) {
        ++m_uiWarmUpCount;
        m_bSynchronised = m_uiWarmUpCount >= 3;
        m_fInterval = 0.5f;
        return;
    }
    // The first replies after warm-up jump straight to the target; once these snaps are used up,
    // Slew alone closes the gap.
    if (m_iSnapsLeft > 0) {
        --m_iSnapsLeft;
        m_iAppliedOffset = m_iTargetOffset;
    }
    double l = 0.0;
    if (diff <= 80)
        l = 1.0;
    else if (diff <= 200)
        l = double(200 - diff) / 120.0;
    // diff was taken against the previous target. Up to 80 ms apart the next request waits 5 s,
    // above 200 ms 0.5 s, and between them it is blended: 140 gives l = 0.5 and 2.75 s.
    m_fInterval = float(l * 5.0 + (1.0 - l) * 0.5);
    m_bSynchronised = true;
}

} // namespace NET
