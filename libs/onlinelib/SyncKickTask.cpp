/*
 * Runs a confirmation round driven by Start, incoming messages and repeated Update calls. The host
 * holds the ids still awaited, strikes them as confirmations arrive or players leave, and ends the
 * round once none remain or time runs out. A client does not end the round on its own clock: it
 * waits for the host's closing message. The host's list must be filled before the first Update
 * after Start, since an empty list ends the round at once.
 */
#include "libs/onlinelib/SyncKickTask.h"

#include <algorithm>

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionMessages.h"

namespace ONLINE {

void SyncKickTask::Start(int32_t taskId, int32_t timeoutSeconds)
{
    m_iTaskId = taskId;
    // A negative time-out would turn into a huge unsigned one (-1 into 4294967295 seconds), so it
    // is held at 0.
    m_iTimeout = std::max(timeoutSeconds, 0);
    m_bConfirmed = false;
    m_Timeout.StartSeconds(uint32_t(m_iTimeout));
    m_iState = kRunning;
}

void SyncKickTask::AddExpectedPlayers(bool skipSpectators)
{
    if (!m_pSession) return;
    std::vector<NET::CGS_NetPlayer*> players;
    m_pSession->GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players) {
        if (!p || (skipSpectators && OnlineSessionBase::IsSpectator(p))) continue;
        if (m_aExpected.size() >= kMaxExpected) break;
        // Duplicates are skipped, so calling this again adds just the newcomers.
        if (!IsExpected(p->GetId())) m_aExpected.push_back(p->GetId());
    }
}

bool SyncKickTask::IsExpected(uint64_t id) const
{
    return std::find(m_aExpected.begin(), m_aExpected.end(), id) != m_aExpected.end();
}

void SyncKickTask::RemoveExpectedPlayer(uint64_t id)
{
    // Only the host strikes ids; on a client, confirming or a player leaving does not change the
    // list.
    if (!m_pSession || !m_pSession->IsHost()) return;
    m_aExpected.erase(std::remove(m_aExpected.begin(), m_aExpected.end(), id), m_aExpected.end());
}

void SyncKickTask::ConfirmLocal()
{
    if (m_iState != kRunning || !m_pSession) return;
    m_bConfirmed = true;
    // Striking the last id does not finish the round here; the host's next Update does.
    RemoveExpectedPlayer(m_pSession->GetLocalPlayerId());
    if (m_pSession->IsHost()) return;
    SendConfirmation();
    m_Resend.StartMilliseconds(kResendMilliseconds);
}

void SyncKickTask::SendConfirmation()
{
    if (!m_pSession) return;
    NET::BitStream stream(MsgSyncKick::kSize);
    MsgSyncKick{m_iTaskId, m_pSession->GetLocalPlayerId()}.Write(stream);
    m_pSession->SendToPlayerId(m_pSession->GetHostPlayerId(), stream);
}

void SyncKickTask::KickUnconfirmed()
{
    NET::INetMatchMaker* mm = m_pSession ? m_pSession->GetMatchMaker() : nullptr;
    const uint64_t local = m_pSession ? m_pSession->GetLocalPlayerId() : 0;
    // The host never kicks itself, even when it has not confirmed. Without a match maker nobody is
    // kicked, yet the list is still emptied.
    for (uint64_t id : m_aExpected)
        if (mm && id != local) mm->KickPlayer(id, 0);
    m_aExpected.clear();
}

int32_t SyncKickTask::Update()
{
    if (m_iState != kRunning || !m_pSession) return m_iState;
    const bool host = m_pSession->IsHost();
    if (host && m_Timeout.GetRemainingSeconds() == 0) {
        KickUnconfirmed();
        Finish();
    } else if (host && m_aExpected.empty()) {
        Finish();
    }
    if (m_iState == kRunning && !host && m_bConfirmed && m_Resend.GetRemainingSeconds() == 0) {
        SendConfirmation();
        m_Resend.StartMilliseconds(kResendMilliseconds);
    }
    return m_iState;
}

void SyncKickTask::OnMsgSyncKick(const MsgSyncKick& message)
{
    // The task id must match, so a late message from round 2 cannot touch round 3.
    if (m_iState != kRunning || !m_pSession || message.m_iTaskKey != m_iTaskId) return;
    if (!m_pSession->IsHost() && message.m_uiPlayerId == 0)
        Finish();
    else if (m_pSession->IsHost() && message.m_uiPlayerId != 0)
        RemoveExpectedPlayer(message.m_uiPlayerId);
}

void SyncKickTask::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (player) RemoveExpectedPlayer(player->GetId());
}

void SyncKickTask::Finish()
{
    // Copied before listeners are notified: one that starts another round changes m_iTaskId, and
    // the closing message must still carry this round's id.
    const int32_t key = m_iTaskId;
    m_iState = kFinished;
    m_bConfirmed = false;
    m_aExpected.clear();
    if (!m_pSession) return;
    m_pSession->NotifyValue(OnlineSessionBase::kEventSyncKickEnded, key);
    if (m_pSession->IsHost()) {
        NET::BitStream stream(MsgSyncKick::kSize);
        MsgSyncKick{key, 0}.Write(stream);
        m_pSession->SendToAll(stream);
    }
}

} // namespace ONLINE
