/*
 * Runs one question across the session's machines: each keeps a record of answers per listed
 * player, and the host alone decides. Start fills the records and asks for answers already given;
 * SetAnswer and OnMsgRematch then change them, and the host looks after each final answer whether
 * it can decide. Update gives the other way to a decision, once the second deadline passes. A
 * value in m_Result closes the question: final answers arriving later are dropped and no second
 * decision is made. Deadlines are milliseconds on the session's network clock.
 */
#include "libs/onlinelib/RematchTask.h"

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace ONLINE {

namespace {
constexpr int32_t kEventRematch = OnlineSessionBase::kEventRematch;
}

RematchTask::RematchTask(NET::MessageDispatcher& dispatcher) : OnlineTask(kKey), NET::MessageListener(dispatcher)
{
    ListenCast(kMsgRematch, &RematchTask::OnMsgRematch);
}

uint32_t RematchTask::NetTime() const { return m_pSession ? m_pSession->GetNetTime() : 0; }

// A sender the session does not know counts as not being the host, so its result or deadlines are
// ignored.
bool RematchTask::FromHost(uint64_t sender) const
{
    const NET::CGS_NetPlayer* p = m_pSession ? m_pSession->FindNetPlayer(sender) : nullptr;
    return p && p->IsPlayerHost();
}

void RematchTask::SendToAll(const MsgRematch& message)
{
    if (!m_pSession) return;
    NET::BitStream stream(MsgRematch::kSize);
    message.Write(stream);
    m_pSession->SendToAll(stream);
}

void RematchTask::SendResendRequest() { SendToAll(MsgRematch{MsgRematch::kResend}); }

// The ids given here fix whose answers count. Only the host goes on to set deadlines; with the
// clock at 100000 and phases of 15 and 5 seconds they are 115000 and 120000. The other machines
// take theirs from the kDeadlines message.
void RematchTask::Start(const std::vector<uint64_t>& playerIds, uint32_t firstSeconds, uint32_t secondSeconds)
{
    m_iState = kRunning;
    for (uint64_t id : playerIds) m_aAnswers[id].m_uiPlayerId = id;
    SendResendRequest();
    if (!m_pSession || !m_pSession->IsHost()) return;
    m_Resend.StartMilliseconds(kResendMilliseconds);
    m_bHostResend = true;
    m_uiFirstDeadline = NetTime() + firstSeconds * 1000;
    m_uiSecondDeadline = m_uiFirstDeadline + secondSeconds * 1000;
    m_bDeadlinesKnown = true;
    m_bDeadlineArmed = true;
    SendDeadlines();
}

void RematchTask::SendDeadlines()
{
    // The casts keep all 32 bits and the receiver casts back, so a clock value above the signed
    // range survives the trip.
    SendToAll(MsgRematch{MsgRematch::kDeadlines, 0, int32_t(m_uiFirstDeadline), int32_t(m_uiSecondDeadline)});
}

void RematchTask::SendResult() { SendToAll(m_Result); }

// Does nothing when the local player is not listed. The stored record already carries its kind, so
// only the value changes before it is sent.
void RematchTask::SetAnswer(bool final, bool accept)
{
    if (!m_pSession) return;
    auto it = m_aAnswers.find(m_pSession->GetLocalPlayerId());
    if (it == m_aAnswers.end()) return;
    MsgRematch& answer = final ? it->second.m_Final : it->second.m_Tentative;
    answer.m_iValue = accept ? kAccept : kDecline;
    SendToAll(answer);
    // The host's own answer may be the last one missing, and this call is what notices it.
    CheckAllAnswered();
}

void RematchTask::SetTentativeAnswer(bool accept) { SetAnswer(false, accept); }
void RematchTask::SetFinalAnswer(bool accept) { SetAnswer(true, accept); }

void RematchTask::Decide()
{
    bool all = true;
    for (const auto& [id, answers] : m_aAnswers) all = all && answers.m_Final.m_iValue == kAccept;
    m_bDeadlineArmed = false;
    // A missing answer weighs like a refusal: accept, accept, none gives kDecline. The value is
    // set before observers are notified, so they can read it.
    m_Result.m_iValue = all ? kAccept : kDecline;
    if (m_pSession) m_pSession->NotifyValue(kEventRematch, MsgRematch::kResult);
    SendResult();
}

// Waits for every final answer, even when one player has already declined.
void RematchTask::CheckAllAnswered()
{
    if (!m_pSession || !m_pSession->IsHost() || m_Result.m_iValue != kNoAnswer) return;
    for (const auto& [id, answers] : m_aAnswers)
        if (answers.m_Final.m_iValue == kNoAnswer) return;
    Decide();
}

void RematchTask::OnMsgRematch(const MsgRematch* message, uint64_t sender)
{
    if (!message || !m_pSession) return;
    auto own = m_aAnswers.find(sender);
    switch (message->m_iKind) {
    case MsgRematch::kTentative:
        // The whole message is kept, so a later kResend can send it on unchanged. Observers are
        // notified even when the sender is not listed.
        if (own != m_aAnswers.end()) own->second.m_Tentative = *message;
        m_pSession->NotifyValue(kEventRematch, MsgRematch::kTentative);
        break;
    case MsgRematch::kFinal:
        if (m_Result.m_iValue != kNoAnswer) break;
        if (own != m_aAnswers.end()) own->second.m_Final = *message;
        m_pSession->NotifyValue(kEventRematch, MsgRematch::kFinal);
        CheckAllAnswered();
        break;
    case MsgRematch::kResult:
        // Only the host decides.
        if (!FromHost(sender)) break;
        m_Result = *message;
        m_bDeadlineArmed = false;
        m_pSession->NotifyValue(kEventRematch, MsgRematch::kResult);
        break;
    case MsgRematch::kResend: {
        // A machine that started its question after the host decided hears the result again.
        if (m_pSession->IsHost() && m_Result.m_iValue != kNoAnswer) SendResult();
        auto mine = m_aAnswers.find(m_pSession->GetLocalPlayerId());
        if (mine == m_aAnswers.end()) break;
        if (mine->second.m_Tentative.m_iValue != kNoAnswer) SendToAll(mine->second.m_Tentative);
        if (mine->second.m_Final.m_iValue != kNoAnswer) SendToAll(mine->second.m_Final);
        break;
    }
    case MsgRematch::kDeadlines:
        // The host repeats its deadlines, so only the first copy is taken and observers hear of
        // them once.
        if (m_bDeadlinesKnown || !FromHost(sender)) break;
        m_uiFirstDeadline = uint32_t(message->m_iA);
        m_uiSecondDeadline = uint32_t(message->m_iB);
        m_bDeadlinesKnown = true;
        m_bDeadlineArmed = true;
        m_pSession->NotifyValue(kEventRematch, MsgRematch::kDeadlines);
        break;
    default: break;
    }
}

int32_t RematchTask::Update()
{
    // The signed difference survives the clock's wrap: a deadline of 4294967290 and a time of 4
    // give 10, which is past. A plain comparison would call it still to come.
    if (m_bDeadlinesKnown && m_bDeadlineArmed && int32_t(NetTime() - m_uiSecondDeadline) >= 0) {
        m_bDeadlineArmed = false;
        if (m_pSession && m_pSession->IsHost() && m_Result.m_iValue == kNoAnswer) Decide();
    }
    // The repeat reaches machines that were not yet listening when Start sent the deadlines.
    if (m_bHostResend && m_Resend.HasExpired()) {
        SendDeadlines();
        m_Resend.StartMilliseconds(kResendMilliseconds);
    }
    return kRunning;
}

void RematchTask::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    auto it = m_aAnswers.find(player->GetId());
    if (it == m_aAnswers.end()) return;
    // The record stays in the map, so the indices used by GetOther do not shift when someone
    // leaves.
    it->second.m_Final.m_iValue = kDecline;
    CheckAllAnswered();
}

const RematchAnswers* RematchTask::FindAnswers(uint64_t id) const
{
    auto it = m_aAnswers.find(id);
    return it == m_aAnswers.end() ? nullptr : &it->second;
}

// Counts n down over the records, skipping the local player: with ids 5, 8 and 12 and local id 8,
// n = 1 gives 12 and n = 2 gives null.
const RematchAnswers* RematchTask::GetOther(size_t n) const
{
    const uint64_t local = m_pSession ? m_pSession->GetLocalPlayerId() : 0;
    for (const auto& [id, answers] : m_aAnswers) {
        if (id == local) continue;
        if (n-- == 0) return &answers;
    }
    return nullptr;
}

MsgRematch RematchTask::GetOtherTentativeAnswer(size_t n) const
{
    const RematchAnswers* a = GetOther(n);
    return a ? a->m_Tentative : MsgRematch{MsgRematch::kTentative};
}

MsgRematch RematchTask::GetOtherFinalAnswer(size_t n) const
{
    const RematchAnswers* a = GetOther(n);
    return a ? a->m_Final : MsgRematch{MsgRematch::kFinal};
}

bool RematchTask::IsFirstPhaseOver() const
{
    return m_bDeadlinesKnown && int32_t(NetTime() - m_uiFirstDeadline) >= 0;
}

uint32_t RematchTask::GetSecondsLeft() const
{
    if (!m_bDeadlinesKnown) return kSecondsBeforeDeadlines;
    const int32_t left = int32_t(m_uiSecondDeadline - NetTime());
    // Whole seconds, rounded down: 4999 ms left gives 4, and a passed deadline gives 0 instead of
    // a huge unsigned number.
    return left > 0 ? uint32_t(left) / 1000 : 0;
}

} // namespace ONLINE
