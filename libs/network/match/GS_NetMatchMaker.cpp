// The online service's match maker.
#include "libs/network/match/GS_NetMatchMaker.h"

#include "libs/network/match/ArbitrationTask.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/MatchMessages.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/mesh/NATAddressResolver.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/GS_WriteStatsHelper.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NET {

// The base works through raw pointers to parts this class owns: m_pSession points into
// m_pOwnedSession and m_pRawDatagram at the member functor, which forwards to OnRawPacket. Both
// stay valid only as long as this object does.
CGS_NetMatchMaker::CGS_NetMatchMaker() : m_pOwnedSession(std::make_unique<CGS_Session>())
{
    m_pSession = m_pOwnedSession.get();
    m_pRawDatagram = &m_oRawPacket;
    m_pResolver = std::make_unique<NATAddressResolver>();
}

CGS_NetMatchMaker::~CGS_NetMatchMaker()
{
    // The task handle is shared with the service owner, so the write can outlive this match maker.
    // The helper, which was built with a pointer to it, is therefore detached before anything else
    // is torn down.
    if (auto* helper = static_cast<GS_WriteStatsHelper*>(m_oStatsTask.Get())) helper->Detach();
    Shutdown();
    m_pArbitration.reset();
    // The registered observer is the session, not the match maker. It has to be taken off the
    // service owner's list here, because m_pOwnedSession is destroyed right after this body ends.
    if (m_bObserving && GameSpy::CGS_System::GetInstance()) GameSpy::CGS_System::GetInstance()->RemoveObserver(m_pSession);
    m_pSession = nullptr;
}

void CGS_NetMatchMaker::WriteSessionStats(const StatsWriteRequest& request)
{
    // Only the newest write is tracked. The helper of an earlier one is detached before its handle
    // is replaced, since nothing here could reach it afterwards.
    if (auto* earlier = static_cast<GS_WriteStatsHelper*>(m_oStatsTask.Get())) earlier->Detach();
    m_oStatsTask = m_pSession->WriteStats(request, *this);
}

void CGS_NetMatchMaker::FlushStatsWritten()
{
    // Taking the result and putting back -2 is one atomic step, so a value the service thread
    // stores meanwhile is not lost and each result is told once. A stored 0 gives
    // OnStatsWritten(true), -1 gives false, and the next frame finds -2 and stays silent. Without
    // a listener the result is still used up.
    const int32_t result = m_iStatsWritten.exchange(-2);
    if (result != -2 && m_pListener) m_pListener->OnStatsWritten(result == 0);
}

void CGS_NetMatchMaker::Update(float dt)
{
    FlushStatsWritten();
    NetMatchMakerBase::Update(dt);
}

int32_t CGS_NetMatchMaker::StartHosting()
{
    // The match is reached where this machine meets the service: loopback when the service
    // is on this machine, the machine's own address on the network otherwise.
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    const uint32_t own = system ? system->GetOwnAddress() : 0;
    SetHostingBindIp(own != 0 ? own : 0x7F000001);
    if (NetMatchMakerBase::StartHosting() != 0) return -1;
    UGNetworkManager* manager = m_pPeer->GetNetworkManager();
    // The bound address can be read only after the base has started hosting. The session keeps it
    // because ReportingStep later passes its port to StartReporting, so port 0 counts as a failed
    // start.
    const UGNetAddress& bound = manager->GetLocalAddress();
    m_pSession->SetSocket(0, bound);
    return bound.GetPort() == 0 ? -1 : 0;
}

void CGS_NetMatchMaker::ClearMatch()
{
    NetMatchMakerBase::ClearMatch();
    if (m_pPeer) {
        m_pPeer->DisconnectAll(true);
        m_pPeer->Stop(0);
    }
}

bool CGS_NetMatchMaker::UsesArbitration()
{
    GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance();
    return m_pArbitrationService && (!s || s->IsFullLogin());
}

void CGS_NetMatchMaker::StartArbitration()
{
    // There is no task before CreateExtraOperations or after DeleteExtraOperations. Otherwise the
    // same task serves race after race, hence the Reset before each Start.
    if (!m_pArbitration) return;
    m_pArbitration->Reset();
    m_pArbitration->Start();
}

void CGS_NetMatchMaker::UpdateOperations(float dt)
{
    // During arbitration the task is ticked in place of the base's operations, not beside them.
    if (m_iState == kStateArbitrating && m_pArbitration)
        m_pArbitration->Tick(dt);
    else
        NetMatchMakerBase::UpdateOperations(dt);
}

void CGS_NetMatchMaker::SetArbitrationService(IArbitrationService* service)
{
    m_pArbitrationService = service;
    // The task receives the service in its constructor, so a new service needs a new task. If none
    // exists yet, storing the pointer is enough, as CreateExtraOperations passes it on.
    if (m_pArbitration && m_iState != kStateArbitrating) m_pArbitration = std::make_unique<ArbitrationTask>(this, service);
}

void CGS_NetMatchMaker::CreateExtraOperations()
{
    m_pArbitration = std::make_unique<ArbitrationTask>(this, m_pArbitrationService);
}

void CGS_NetMatchMaker::DeleteExtraOperations() { m_pArbitration.reset(); }

void CGS_NetMatchMaker::HandleMessage(uint64_t senderId, const uint8_t* message, uint32_t length)
{
    // The first byte is the message type. The two arbitration types end here and do not reach the
    // base.
    if (message[0] == kMsgArbitrationSessionId)
        OnArbitrationSessionIdMessage(senderId, message, length);
    else if (message[0] == kMsgArbitrationPlayerData)
        OnArbitrationPlayerDataMessage(senderId, message, length);
    else
        NetMatchMakerBase::HandleMessage(senderId, message, length);
}

void CGS_NetMatchMaker::OnArbitrationSessionIdMessage(uint64_t senderId, const uint8_t* message, uint32_t length)
{
    // Only the host's own machine names the competition session.
    const CGS_NetClient* sender = FindClient(senderId);
    if (m_bIsHost || !sender || sender != m_pHostClient) {
        ++m_oCounters.m_uiWrongSender;
        return;
    }
    ArbitrationSessionIdMessage m;
    if (!m.Read(message, length)) {
        ++m_oCounters.m_uiTooShort;
        return;
    }
    if (m_pArbitration) m_pArbitration->OnSessionId(m);
}

void CGS_NetMatchMaker::OnArbitrationPlayerDataMessage(uint64_t senderId, const uint8_t* message, uint32_t length)
{
    // A machine speaks for its own player only, and only to the host.
    CGS_NetClient* sender = FindClient(senderId);
    if (!m_bIsHost || !sender || sender->IsLocal()) {
        ++m_oCounters.m_uiWrongSender;
        return;
    }
    // One static message is reused by every call, so this handler must not run on two threads at
    // once, and its contents last only until the next player data message is read.
    static ArbitrationPlayerDataMessage m;
    if (!m.Read(message, length)) {
        ++m_oCounters.m_uiTooShort;
        return;
    }
    // The data is credited to the sending client's first player, found through the connection's
    // sender id and not through anything the message says.
    if (m_pArbitration) m_pArbitration->OnPlayerData(m, sender->GetPlayer(0));
}

bool CGS_NetMatchMaker::MayStartWithoutArbitration()
{
    // UsesArbitration can be true without a service owner, so a missing owner is tested
    // separately. A local profile id also lets the race start at once.
    GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance();
    // Without arbitration (no service owner, no competition service, or a login without
    // certificate) a race starts at once.
    return !UsesArbitration() || !s || GameSpy::CGS_System::IsLocalId(s->GetProfileId());
}

void CGS_NetMatchMaker::ApplyLocalProfile()
{
    GetVoice().SetEnabled(true);
    GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance();
    if (!s) return;
    // A unique id of 0 means there is none to use, and the client then keeps the id it has.
    if (s->GetLocalUniqueId() != 0) GetLocalClient().SetClientId(s->GetLocalUniqueId());
    // The flag keeps repeated calls from registering the session twice and tells the destructor
    // whether there is a registration to remove.
    if (!m_bObserving) m_bObserving = s->AddObserver(m_pSession);
}

bool CGS_NetMatchMaker::OnRawPacket(const UGNetAddress* sender, const uint8_t* bytes, uint32_t length)
{
    if (!m_pSession || !bytes) return false;
    return m_pSession->OnRawPacket(bytes, length, sender ? *sender : UGNetAddress());
}

SessionReference CGS_NetMatchMaker::GetSessionReference() const
{
    SessionReference r;
    // Without a session or a known host the reference keeps its default values.
    if (m_pSession && m_pHostClient) r = {m_pHostClient->GetClientId(), m_pSession->GetSessionId(), m_uiMatchKey};
    return r;
}

} // namespace NET
