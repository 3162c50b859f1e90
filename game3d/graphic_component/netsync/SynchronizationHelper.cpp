/*
 * Runs the start handshake as a state machine: Update moves it by timer, host role and ready
 * marks, while the message handlers set those marks and carry a client into its second pass and
 * then its wait. The host goes through kBegin, kHostFirstPass, kSecondPass and kWaitStart; a
 * client has kClientAnnounce in place of kHostFirstPass. Both return to kIdle once the network
 * clock reaches the start time. Init has to come before Reset, because without a manager no marks
 * are set and Update returns at once.
 */
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"

#include <algorithm>
#include <cmath>

#include "game/race/AbsSemaphoreRaceState.h"
#include "game3d/graphic_component/netsync/MatchMakerSyncClock.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/network/base/BitStream.h"

using Participant = NetRaceMng::ParticipantState;

void SynchronizationHelper::StartInfo::Write(NET::BitStream& s) const
{
    // The field order must match Read; five 32-bit integers make a 20-byte payload.
    s.WriteInt32(hostTime);
    s.WriteInt32(delay);
    s.WriteInt32(phaseEnd);
    s.WriteInt32(countdownEnd);
    s.WriteInt32(raceValue);
}

bool SynchronizationHelper::StartInfo::Read(NET::BitStream& s)
{
    StartInfo in;
    in.hostTime = s.ReadInt32();
    in.delay = s.ReadInt32();
    in.phaseEnd = s.ReadInt32();
    in.countdownEnd = s.ReadInt32();
    in.raceValue = s.ReadInt32();
    // One test after all five reads is enough, because the values sit in a local record until they
    // are known to be complete.
    if (s.ReadFailed()) return false;
    *this = in;
    return true;
}

SynchronizationHelper::SynchronizationHelper(NET::MessageDispatcher& dispatcher) : NET::MessageListener(dispatcher) {}

SynchronizationHelper::~SynchronizationHelper() = default;

void SynchronizationHelper::Init(NetRaceMng* mng, Clock* clock)
{
    m_pMng = mng;
    m_pClock = clock;
    m_iState = kIdle;
    // A repeated Init replaces the manager and clock and returns to idle, but files the handlers
    // only the first time.
    if (m_bFiled) return;
    m_bFiled = true;
    Listen(kMsgReady, &SynchronizationHelper::OnReady);
    Listen(kMsgStartInfo, &SynchronizationHelper::OnStartInfo);
    // Filed with the sender, so that only the host's all-ready counts.
    Listen(kMsgAllReady, &SynchronizationHelper::OnAllReady);
}

void SynchronizationHelper::Init(NetRaceMng* mng, std::unique_ptr<Clock> clock)
{
    // Stored before the raw pointer is handed on, so the clock lives as long as this object holds
    // it.
    m_pOwnedClock = std::move(clock);
    Init(mng, m_pOwnedClock.get());
}

std::unique_ptr<INetStartHandshake> SynchronizationHelper::MakeForRace(NetRaceMng& mng, NET::MessageDispatcher& dispatcher)
{
    auto helper = std::make_unique<SynchronizationHelper>(dispatcher);
    ONLINE::OnlineSessionBase* session = mng.GetSession();
    helper->Init(&mng, std::make_unique<MatchMakerSyncClock>(session ? session->GetMatchMaker() : nullptr));
    return helper;
}

void SynchronizationHelper::InstallForRaces() { NetRaceMng::SetStartHandshakeFactory(&SynchronizationHelper::MakeForRace); }

void SynchronizationHelper::Reset(int32_t value)
{
    m_iState = kBegin;
    m_iReportValue = value;
    m_bLateStart = false;
    // Drops marks left by an earlier handshake, which would otherwise let the first pass finish
    // too soon.
    PresetReadyMarks();
}

void SynchronizationHelper::Tell(int32_t event, uintptr_t argument)
{
    if (m_pMng) m_pMng->Notify(event, argument);
}

void SynchronizationHelper::Update(float dt)
{
    if (!m_pMng) return;
    switch (m_iState) {
    case kBegin:
        if (m_pMng->IsHost()) {
            m_iState = kHostFirstPass;
        } else {
            m_iState = kClientAnnounce;
            // The first announcement goes out a full interval after this. It then repeats until
            // the host's all-ready arrives, since OnReady ignores a ready that reaches the host
            // before its first pass.
            m_fTimer = kAnnounceInterval;
        }
        Tell(kEventBegun, 0);
        break;
    case kHostFirstPass:
        if (AllReady()) {
            m_pMng->SendIdOnly(kMsgReady);
            BeginSecondPass();
            m_iState = kSecondPass;
        }
        break;
    case kClientAnnounce:
        m_fTimer -= dt;
        if (m_fTimer < 0.0f) {
            m_pMng->SendIdOnly(kMsgReady);
            m_fTimer = kAnnounceInterval;
        }
        break;
    case kSecondPass:
        m_fTimer -= dt;
        if (m_pMng->IsHost()) {
            // The timer starts at 1 s and keeps falling below zero. The host therefore waits at
            // least 1 s, and after about 16 s (1 down to -15) it stops waiting and kicks whoever
            // is still unready.
            const bool ready = m_fTimer <= 0.0f && AllReady();
            if (ready || m_fTimer < kKickAfter) {
                if (!ready) KickUnready();
                SendStartInfo();
                m_iState = kWaitStart;
            }
        } else if (!m_bSecondPassSent && m_pClock && m_pClock->IsNetTimeMeasured() && m_fTimer <= 0.0f) {
            // One ready per second pass: OnAllReady clears this flag, and the message waits for
            // both the clock measurement and the 1 s timer.
            m_bSecondPassSent = true;
            m_pMng->SendIdOnly(kMsgReady);
        }
        break;
    case kWaitStart:
        if (m_pClock && m_pClock->GetNetworkTime() >= m_uiStartTime) {
            Tell(kEventStart, uintptr_t(m_iReportValue));
            m_iState = kIdle;
        }
        break;
    default: break;
    }
}

void SynchronizationHelper::BeginSecondPass()
{
    m_fTimer = kSecondPassWait;
    // The marks are cleared again so that the second pass counts only readies received from here
    // on, which clients send after measuring the clock.
    PresetReadyMarks();
    m_pMng->SendIdOnly(kMsgAllReady);
}

void SynchronizationHelper::PresetReadyMarks()
{
    if (!m_pMng) return;
    for (int i = 0; i < m_pMng->GetParticipantCount(); ++i) {
        Participant* p = m_pMng->GetParticipant(i);
        if (!p) continue;
        // These participants are not waited for, so they start out ready; the others must send a
        // ready message.
        if (p->local || p->key.FlagByte() != 0 || p->marker != 0)
            p->flags |= Participant::kReady;
        else
            p->flags &= ~uint32_t(Participant::kReady);
    }
}

bool SynchronizationHelper::AllReady() const
{
    for (int i = 0; i < m_pMng->GetParticipantCount(); ++i) {
        const Participant* p = m_pMng->GetParticipant(i);
        // Empty slots and participants not present never hold up the start, and an empty list
        // counts as ready.
        if (p && (p->flags & Participant::kPresent) && !(p->flags & Participant::kReady) && p->marker == 0) return false;
    }
    return true;
}

void SynchronizationHelper::KickUnready()
{
    if (!m_pMng->IsHost() || !m_pClock) return;
    for (int i = 0; i < m_pMng->GetParticipantCount(); ++i) {
        const Participant* p = m_pMng->GetParticipant(i);
        // The same test as in AllReady, so exactly those blocking the start are kicked, except a
        // local participant.
        if (p && (p->flags & Participant::kPresent) && !(p->flags & Participant::kReady) && p->marker == 0 && !p->local)
            m_pClock->KickPlayer(p->key.id, 0);
    }
}

float SynchronizationHelper::StartDelayFromPing(uint32_t pingMs)
{
    // 100 ms gives 0.8 s, raised to 2; 300 ms gives 2.4 s; 1000 ms gives 8 s, cut to 5.
    return std::clamp(8.0f * float(pingMs) / 1000.0f, 2.0f, 5.0f);
}

uint32_t SynchronizationHelper::RoundUp(uint32_t t, uint32_t rounding) { return rounding ? t + t % rounding : t; }

void SynchronizationHelper::ComputeStartTimes(uint32_t start, const float* durations, int count, int skipped,
                                              uint32_t rounding, uint32_t& phaseEnd, uint32_t& countdownEnd)
{
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        if (i != skipped) total += durations[i];
    // The sum is rounded up to whole seconds, not each phase. With start 10000, durations 1.5, 1.2
    // and 4 and skipped 2, the total 2.7 becomes 3 s, so 13000; the first phase becomes 2 s, so
    // 12000, both before RoundUp.
    countdownEnd = RoundUp(start + uint32_t(1000.0f * std::ceil(total)), rounding);
    phaseEnd = RoundUp(start + uint32_t(1000.0f * std::ceil(count > 0 ? durations[0] : 0.0f)), rounding);
}

void SynchronizationHelper::SendStartInfo()
{
    const uint32_t now = m_pClock ? m_pClock->GetNetworkTime() : 0;
    uint32_t ping = 0;
    for (int i = 0; i < m_pMng->GetParticipantCount(); ++i) {
        const Participant* p = m_pMng->GetParticipant(i);
        if (p && p->IsActive() && p->key.FlagByte() == 0 && p->marker == 0 && !p->local && m_pClock)
            ping = std::max(ping, m_pClock->GetPlayerPing(p->key.id));
    }
    ping = std::min(ping, kMaxPing);
    const uint32_t delayMs = uint32_t(StartDelayFromPing(ping) * 1000.0f);
    m_uiStartTime = now + delayMs;
    // A step of 0.04 s gives 40 ms, doubled to 80.
    const uint32_t rounding = uint32_t(2.0f * std::ceil(1000.0f * m_fStepLength));

    ZUN::CGrowableArray<float> durations;
    // Matches no index, so nothing is left out when the race has no semaphore state.
    int skipped = -1;
    CAbsRace* race = m_pMng->GetRace();
    if (const AbsSemaphoreRaceState* semaphore = race ? race->GetSemaphoreState() : nullptr) {
        semaphore->GetStepDurations(durations);
        skipped = semaphore->GetStartStepNumber();
    }
    ComputeStartTimes(m_uiStartTime, durations.Data(), int(durations.Count()), skipped, rounding, m_uiPhaseEnd,
                      m_uiCountdownEnd);

    StartInfo info;
    info.hostTime = int32_t(now);
    info.delay = int32_t(delayMs);
    info.phaseEnd = int32_t(m_uiPhaseEnd);
    info.countdownEnd = int32_t(m_uiCountdownEnd);
    info.raceValue = m_iRaceValue;
    // The host sets its own times here, because FromHost refuses every start message on the host
    // itself.
    GiveRaceTheStartTimes();
    NET::BitStream s;
    s.WriteByte(kMsgStartInfo);
    info.Write(s);
    m_pMng->SendToAll(s);
}

bool SynchronizationHelper::FromHost(uint64_t sender) const
{
    const Participant* p = m_pMng ? m_pMng->FindParticipantById(sender) : nullptr;
    // The sender must be a known participant in the host's slot, and this machine must not be the
    // host.
    return p && p->raceIndex == m_pMng->GetHostIndex() && !m_pMng->IsHost();
}

void SynchronizationHelper::OnReady(uint64_t sender)
{
    Participant* p = m_pMng ? m_pMng->FindParticipantById(sender) : nullptr;
    if (!p) return void(++m_uiRefused);
    // A ready outside the two passes is ignored without counting as refused; only an unknown
    // sender is counted.
    if (m_iState != kHostFirstPass && m_iState != kClientAnnounce && m_iState != kSecondPass) return;
    p->flags |= Participant::kReady;
    Tell(kEventReady, uintptr_t(p->raceIndex));
}

void SynchronizationHelper::OnAllReady(uint64_t sender)
{
    if (!FromHost(sender)) return void(++m_uiRefused);
    // A repeated all-ready stops here, so it cannot restart a clock measurement already under way.
    if (m_iState != kClientAnnounce) return;
    if (m_pClock) m_pClock->RestartNetTimeSync();
    m_iState = kSecondPass;
    m_bSecondPassSent = false;
    m_fTimer = kSecondPassWait;
}

void SynchronizationHelper::OnStartInfo(NET::BitStream& stream, uint64_t sender)
{
    StartInfo info;
    if (!info.Read(stream) || !FromHost(sender)) return void(++m_uiRefused);
    const uint32_t start = uint32_t(info.hostTime) + uint32_t(info.delay);
    const uint32_t now = m_pClock ? m_pClock->GetNetworkTime() : 0;
    // The signed difference orders the two times correctly even when the 32-bit millisecond count
    // wraps between them.
    if (int32_t(start - now) < 0) {
        if (m_iState == kSecondPass) m_bLateStart = true;
        return;
    }
    // Only the first timely announcement is taken; once in kWaitStart, a further one cannot move
    // the start time.
    if (m_iState != kSecondPass) return;
    m_iState = kWaitStart;
    m_uiStartTime = start;
    m_iRaceValue = info.raceValue;
    m_uiPhaseEnd = uint32_t(info.phaseEnd);
    m_uiCountdownEnd = uint32_t(info.countdownEnd);
    GiveRaceTheStartTimes();
}

void SynchronizationHelper::GiveRaceTheStartTimes()
{
    if (CRaceOnline* race = m_pMng ? m_pMng->GetRace() : nullptr) race->SetStartTimes(m_uiPhaseEnd, m_uiCountdownEnd);
}
