// The arbitration steps of the host and of the other machines.
#include "libs/network/match/ArbitrationTask.h"

#include <cstring>

#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/IArbitrationService.h"
#include "libs/network/service/GS_System.h"

namespace NET {

namespace {

GameSpy::CGS_System* ArbitrationOwner() { return GameSpy::CGS_System::GetInstance(); }

// The login certificate this machine proves its player with.
const uint8_t* LocalCertificate(IArbitrationService* service)
{
    // Without a service or a certificate this full-sized block is returned, so callers can copy
    // kCertificateBytes without testing for null.
    static const uint8_t kNone[kCertificateBytes] = {};
    const uint8_t* c = service ? service->GetCertificate() : nullptr;
    return c ? c : kNone;
}

} // namespace

CGS_NetMatchMaker::ArbitrationTask::ArbitrationTask(CGS_NetMatchMaker* matchMaker, IArbitrationService* service)
    : NetSessionOperation(matchMaker), m_pGS(matchMaker), m_pService(service), m_oHelper(service)
{
    // With no system to step the helper, the flag stays false and UpdateStep drives the helper
    // itself.
    if (GameSpy::CGS_System* s = ArbitrationOwner()) {
        s->AddHelper(&m_oHelper);
        m_bHelperListed = true;
    }
}

CGS_NetMatchMaker::ArbitrationTask::~ArbitrationTask()
{
    // The helper is a member and dies with the task, so the system must drop its pointer first.
    // The owner is asked for again because it may be gone by now.
    if (m_bHelperListed && ArbitrationOwner()) ArbitrationOwner()->RemoveHelper(&m_oHelper);
}

void CGS_NetMatchMaker::ArbitrationTask::Reset()
{
    m_iStep = 0;
    m_fCountdown = kCountdownSeconds;
    m_oHelper.ResetStatuses();
}

void CGS_NetMatchMaker::ArbitrationTask::OnStart()
{
    // Data from an earlier arbitration is cleared first; otherwise AllDataComplete could be
    // satisfied by it before the new messages arrive.
    for (CGS_NetClient* c : m_pGS->GetClientList().Connected())
        if (CGS_NetPlayer* p = c->GetPlayer(0)) {
            p->SetCertificate(nullptr);
            p->SetConnectionId(nullptr);
        }
    m_pGS->GetSession()->GetArbitrationList().clear();
    if (m_pGS->IsHost()) {
        m_iStep = 1;
    } else {
        m_iStep = 11;
        // The helper is told to expect the id before the task starts waiting in step 11, where
        // OnSessionId delivers it.
        m_oHelper.ExpectSessionId();
    }
    m_pGS->SetState(kStateArbitrating);
}

void CGS_NetMatchMaker::ArbitrationTask::OnStop()
{
    m_iStep = kIdle;
    m_fCountdown = kCountdownSeconds;
}

// Spectators are not waited for, but a connected client that has no player yet counts as
// incomplete.
bool CGS_NetMatchMaker::ArbitrationTask::AllDataComplete()
{
    for (CGS_NetClient* c : m_pGS->GetClientList().Connected()) {
        const CGS_NetPlayer* p = c->GetPlayer(0);
        if (!c->IsSpectator() && (!p || !p->HasArbitrationData())) return false;
    }
    return true;
}

// The host goes through steps 1, 4, 5, 6, 7, 8, 9 and 15, with 10 only when the countdown runs
// out; the others go through 11, 12, 13, 6, 7, 14 and 15. A case that returns leaves the next step
// to a later call, while one that breaks runs step 15's code below in the same call. Step numbers
// outside the cases do nothing.
void CGS_NetMatchMaker::ArbitrationTask::UpdateStep(float dt)
{
    // Without the service owner's thread the helper is stepped here.
    if (!m_bHelperListed) m_oHelper.Update();
    CGS_NetMatchMaker& m = *m_pGS;
    switch (m_iStep) {
    case 1: {
        const uint8_t start = kMsgArbitrationStart;
        m.m_oSendStream.Rewind();
        m.m_oSendStream.WriteByte(start);
        m.SendToAll(m.m_oSendStream, kChannelMatch, 4, 4);
        m_iStep = 4;
        return;
    }
    case 4:
        m_oHelper.StartCreateSession();
        m_iStep = 5;
        return;
    case 5:
    // The host waits here for the session it creates, the others for the id they set; from step 6
    // on both report their intention alike.
    case 13: {
        const int32_t status = m_oHelper.GetSessionStatus();
        if (status == GS_AtlasArbitrationHelper::kDone)
            m_iStep = 6;
        else if (status == GS_AtlasArbitrationHelper::kFailed)
            Fail(kFailArbitration, 1);
        return;
    }
    case 6:
        m_oHelper.StartReportIntention(false);
        m_iStep = 7;
        return;
    case 7: {
        const int32_t status = m_oHelper.GetConnectionStatus();
        if (status == GS_AtlasArbitrationHelper::kFailed) {
            Fail(kFailArbitration, 1);
            return;
        }
        // Neither failed nor done means still pending, so the step stays and is polled again on
        // the next call.
        if (status != GS_AtlasArbitrationHelper::kDone) return;
        uint8_t connection[kCompetitionIdSize];
        m_oHelper.GetConnectionId(connection);
        // This machine's own player gets its data directly, as no message brings it; on the host,
        // AllDataComplete needs it as well.
        if (CGS_NetPlayer* p = m.GetLocalClient().GetPlayer(0)) {
            p->SetCertificate(LocalCertificate(m_pService));
            p->SetConnectionId(connection);
        }
        m_iStep = m.IsHost() ? 8 : 14;
        return;
    }
    case 8: {
        ArbitrationSessionIdMessage message;
        uint8_t id[kCompetitionIdSize];
        m_oHelper.GetSessionId(id);
        std::memcpy(message.m_aSessionId, id, sizeof id);
        uint8_t bytes[ArbitrationSessionIdMessage::kSize];
        message.Write(bytes);
        m.m_oSendStream.Rewind();
        m.m_oSendStream.WriteBytes(bytes, sizeof bytes);
        m.SendToAll(m.m_oSendStream, kChannelMatch, 4, 4);
        // The countdown starts only after the id is sent, because the other machines cannot report
        // before they have it.
        m_fCountdown = kCountdownSeconds;
        m_iStep = 9;
        return;
    }
    // Complete data ends the wait at once. Otherwise dt is taken off the 25 seconds, so at 0.02
    // per call the wait lasts about 1250 calls, and the call that reaches zero falls through to
    // the removal.
    case 9:
        if (AllDataComplete()) {
            m_iStep = 15;
            break;
        }
        m_fCountdown -= dt;
        if (m_fCountdown > 0.0f) return;
        m_iStep = 10;
        [[fallthrough]];
    case 10: {
        // The silent clients are collected first, so that none is removed while the client list is
        // being walked.
        std::vector<CGS_NetClient*> silent;
        for (CGS_NetClient* c : m.GetClientList().Connected()) {
            const CGS_NetPlayer* p = c->GetPlayer(0);
            if (!c->IsSpectator() && (!p || !p->HasArbitrationData())) silent.push_back(c);
        }
        for (CGS_NetClient* c : silent) m.RemoveClient(c);
        m_iStep = 15;
        break;
    }
    case 11: {
        const int32_t status = m_oHelper.GetSessionStatus();
        if (status == GS_AtlasArbitrationHelper::kDone)
            m_iStep = 12;
        else if (status == GS_AtlasArbitrationHelper::kFailed)
            Fail(kFailArbitration, 1);
        return;
    }
    case 12:
        m_oHelper.StartSetSessionId();
        m_iStep = 13;
        return;
    case 14: {
        ArbitrationPlayerDataMessage message;
        std::memcpy(message.m_aCertificate, LocalCertificate(m_pService), kCertificateBytes);
        uint8_t connection[kCompetitionIdSize];
        m_oHelper.GetConnectionId(connection);
        std::memcpy(message.m_aConnectionId, connection, sizeof connection);
        static uint8_t bytes[ArbitrationPlayerDataMessage::kSize];
        message.Write(bytes);
        // With no host client nothing is sent, yet the task still goes on to build its list and
        // finish.
        if (m.GetHostClient())
            m.SendBytes(m.GetHostClient()->GetClientId(), bytes, sizeof bytes, kChannelMatch, 4, 4);
        m_iStep = 15;
        break;
    }
    default: return;
    }
    // Step 15: the players with complete data make the arbitration list.
    std::vector<CGS_Session::ArbitrationEntry>& list = m.GetSession()->GetArbitrationList();
    // The list is rebuilt from copies of the data, so a later change to a player does not alter
    // it. Players without data are skipped rather than failing the task.
    list.clear();
    std::vector<CGS_NetPlayer*> players;
    m.GetPlayers(players);
    for (CGS_NetPlayer* p : players) {
        if (!p->HasArbitrationData()) continue;
        CGS_Session::ArbitrationEntry e;
        e.m_uiPlayerId = p->GetId();
        std::memcpy(e.m_aCertificate, p->GetCertificate(), kCertificateBytes);
        std::memcpy(e.m_aConnectionId, p->GetConnectionId(), kCompetitionIdSize);
        list.push_back(e);
    }
    // The arbitrated state is set and the task stopped before the host moves on, so ProceedToStart
    // does not run in the middle of a step.
    m.SetState(kStateArbitrated);
    Stop();
    if (m.IsHost()) m.ProceedToStart();
}

void CGS_NetMatchMaker::ArbitrationTask::OnSessionId(const ArbitrationSessionIdMessage& message)
{
    // An id is accepted only while step 11 waits for it; in another step the helper receives null
    // instead.
    m_oHelper.SetSessionIdResult(m_iStep == 11 ? message.m_aSessionId : nullptr);
}

void CGS_NetMatchMaker::ArbitrationTask::OnPlayerData(const ArbitrationPlayerDataMessage& message, CGS_NetPlayer* player)
{
    // A message that matches no player is dropped. A repeated one overwrites the earlier data, and
    // step 9 sees the result on its next check.
    if (!player) return;
    player->SetCertificate(message.m_aCertificate);
    player->SetConnectionId(message.m_aConnectionId);
}

} // namespace NET
