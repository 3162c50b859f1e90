// Reporting of a hosted match, the joiner's copy of its values, and session errors.
#include "libs/network/match/GS_Session.h"

#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/NetProperty.h"
#include "libs/network/service/GS_WriteStatsHelper.h"

#include <ctime>

#include "libs/genericlib/Random.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/service/GS_System.h"

namespace NET {

namespace {

GameSpy::CGS_System* SessionOwner() { return GameSpy::CGS_System::GetInstance(); }

// Without a service owner the report helpers do nothing, so a session can be run through its steps
// with no service present.
void ReportInt(const char* name, int32_t value)
{
    if (GameSpy::CGS_System* s = SessionOwner()) s->SetReportInt(name, value);
}

void ReportInt64(const char* name, uint64_t value)
{
    if (GameSpy::CGS_System* s = SessionOwner()) s->SetReportInt64(name, int64_t(value));
}

void ReportString(const char* name, const char* text)
{
    if (GameSpy::CGS_System* s = SessionOwner()) s->SetReportString(name, text);
}

uint64_t LocalUniqueId()
{
    GameSpy::CGS_System* s = SessionOwner();
    return s ? s->GetLocalUniqueId() : 0;
}

} // namespace

void RegisterSessionReportKeys()
{
    GameSpy::CGS_System* s = SessionOwner();
    if (!s) return;
    // The last argument goes with the helper that writes the key: 1 for ReportInt, 2 for
    // ReportString and 3 for ReportInt64. A new key has to keep to this pairing.
    s->AddReportKeyWithId(1, "hostname", 2);
    s->AddReportKeyWithId(5, "mapname", 2);
    s->AddReportKeyWithId(2, "gamename", 2);
    s->AddReportKeyWithId(11, "gamemode", 2);
    s->AddReportKeyWithId(3, "gamever", 1);
    s->AddReportKeyWithId(6, "gametype", 1);
    s->AddReportKeyWithId(8, "numplayers", 1);
    s->AddReportKeyWithId(9, "numteams", 1);
    s->AddReportKeyWithId(10, "maxplayers", 1);
    s->AddReportKey("xmode", 2);
    s->AddReportKey("hostuid", 3);
    s->AddReportKey("sessionid", 3);
    s->AddReportKey("roomtime", 3);
    s->AddReportKey("joinprog", 1);
    s->AddReportKey("usestats", 1);
}

CGS_Session::~CGS_Session() { Reset(); }

bool CGS_Session::IsCurrentSession(const SessionReference& reference) const
{
    // Host and session id must both agree; the match key that GetSessionReference also fills in is
    // not compared.
    return reference.m_uiHostUid == m_uiHostUid && reference.m_uiSessionId == m_uiSessionId;
}

void CGS_Session::Reset()
{
    // Reporting is stopped at once and the step goes straight to kIdle, without the countdown that
    // follows Close. The host uid and the join and statistics flags keep their values.
    if (GameSpy::CGS_System* s = SessionOwner()) s->StopReporting();
    m_iReportingStep = kIdle;
    m_iMaxPlayers = 0;
    m_iPlayerCount = 0;
    m_iErrorCode = 0;
    m_iCloseCountdown = 0;
    m_oNegotiator.Reset();
    m_uiSessionId = 0;
}

void CGS_Session::Create(const CGS_NetSessionCreateFormat& format)
{
    m_bJoinInProgress = format.m_uiJoinInProgress != 0;
    ReportInt("joinprog", m_bJoinInProgress ? 1 : 0);
    m_bUseStats = format.m_uiUseStats != 0;
    // A full login turns the statistics flag off even when the format asks for it, so m_uiUseStats
    // = 1 is then reported as "usestats" 0.
    if (m_bUseStats && SessionOwner() && SessionOwner()->IsFullLogin()) m_bUseStats = false;
    ReportInt("usestats", m_bUseStats ? 1 : 0);
    m_uiSessionId = MakeRandomSeed();
    m_uiHostUid = LocalUniqueId();
    ReportInt64("sessionid", m_uiSessionId);
    ReportKeys(format);
    // Nothing is started here. The keys are all set first, and the next ReportingStep begins the
    // reporting with them in place.
    m_iReportingStep = kStartRequested;
}

void CGS_Session::ReportKeys(const CGS_NetSessionCreateFormat& format)
{
    ReportInt("maxplayers", format.m_iMaxPlayers);
    m_iMaxPlayers = format.m_iMaxPlayers;
    m_iPlayerCount = 0;
    m_iMode = format.m_iSessionKind;
    // Only kind 1 gets an "xmode" value. AcceptServer demands "std", so a match of another kind is
    // not accepted by the session search.
    if (m_iMode == 1) ReportString("xmode", "std");
    ReportInt("gametype", format.m_iMatchTypeIndex);
    ReportString("gamemode", "openwaiting");
    if (GameSpy::CGS_System* s = SessionOwner()) {
        ReportString("gamename", s->GetServiceData().gameName);
        ReportInt("gamever", int32_t(s->GetGameVersion()));
    }
    // The count starts at 0 and is raised by OnLocalClientAdded and OnClientJoined, so the host's
    // own players must be added after this call.
    ReportInt("numplayers", 0);
    ReportInt("numteams", 0);
    ReportInt64("hostuid", LocalUniqueId());
    ReportInt64("roomtime", uint64_t(std::time(nullptr)));
    for (const NetAttributeContainer::Entry& e : format) ReportValue(e.m_szName, e.m_oValue);
    m_uiHostUid = LocalUniqueId();
}

void CGS_Session::ReportValue(const char* name, const NetAttribute& value)
{
    // Null text is reported as an empty string. Types without a case, such as kTypeFloat, are left
    // out of the report.
    switch (value.GetType()) {
    case NetAttribute::kTypeInt32: ReportInt(name, value.GetInt32()); break;
    case NetAttribute::kTypeInt64: ReportInt64(name, value.GetInt64()); break;
    case NetAttribute::kTypeText: ReportString(name, value.GetText() ? value.GetText() : ""); break;
    default: break;
    }
}

void CGS_Session::ReportProperty(const CNetProperty& property)
{
    ReportValue(property.GetName().c_str(), property);
}

SharedHandle<GameSpy::IGS_Task> CGS_Session::WriteStats(const StatsWriteRequest& request,
                                                        CGS_NetMatchMaker& matchMaker)
{
    SharedHandle<GameSpy::IGS_Task> task = SharedHandle<GameSpy::IGS_Task>::MakeAs<GS_WriteStatsHelper>(&matchMaker);
    auto* helper = static_cast<GS_WriteStatsHelper*>(task.Get());
    // An empty handle means the helper could not be made. The failure is stored at once, and
    // FlushStatsWritten tells the listener at a later frame step.
    if (!helper) {
        matchMaker.SetStatsWritten(-1);
        return task;
    }
    // The helper gets its data before AddTask, because from then on the service may run it.
    helper->Submit(request, m_iReportingStep == kReporting, m_aArbitrationList);
    if (GameSpy::CGS_System* s = GameSpy::CGS_System::GetInstance())
        s->AddTask(task);
    else
        helper->OnServiceError();
    return task;
}

void CGS_Session::SetFromHost(const CGS_NetHost& host)
{
    // Only the local copy changes. Nothing is reported and the reporting step stays as it is, so
    // taking a host's values does not make a joiner advertise the match.
    m_iMaxPlayers = host.GetMaxPlayers();
    m_bJoinInProgress = host.IsJoinInProgressAllowed();
    m_bUseStats = host.UsesStats();
    // Every listed match is of the service's one kind.
    m_iMode = 1;
    m_uiSessionId = host.GetSessionId();
    m_uiHostUid = host.GetHostUid();
}

void CGS_Session::Close()
{
    // Steps 1 to 3 become kStopRequested. kIdle has nothing to stop, and kStopping is left alone
    // so that a second Close does not restart its countdown.
    if (m_iReportingStep >= kStartRequested && m_iReportingStep <= kStopRequested) m_iReportingStep = kStopRequested;
    m_uiSessionId = 0;
}

void CGS_Session::SetPlaying() { ReportString("gamemode", "openplaying"); }

void CGS_Session::SetWaiting() { ReportString("gamemode", "openwaiting"); }

void CGS_Session::OnLocalClientAdded(const CGS_NetClient& client) { OnClientJoined(client); }

void CGS_Session::OnClientJoined(const CGS_NetClient& client)
{
    // The count is of players, not clients: a client with two players takes 3 to 5.
    m_iPlayerCount += client.GetPlayerCount();
    ReportInt("numplayers", m_iPlayerCount);
}

void CGS_Session::OnClientRemoved(const CGS_NetClient& client)
{
    // The client must still hold the same players as when it joined, or the reported count drifts.
    // Remove its players only after this call.
    m_iPlayerCount -= client.GetPlayerCount();
    ReportInt("numplayers", m_iPlayerCount);
}

// The step runs before the error is looked at, so a stop still moves on to kIdle while an error is
// held and -1 is returned.
int32_t CGS_Session::UpdateReporting() { return !ReportingStep() || m_iErrorCode != 0 ? -1 : 0; }

bool CGS_Session::ReportingStep()
{
    switch (m_iReportingStep) {
    case kIdle: return true;
    case kStartRequested:
        m_iReportingStep = kReporting;
        // The port comes from SetSocket, which must have been called before this step. The step
        // moves to kReporting even without a service owner.
        if (GameSpy::CGS_System* s = SessionOwner()) s->StartReporting(m_oBoundAddress.GetPort());
        return true;
    case kReporting: return true;
    case kStopRequested:
        m_iReportingStep = kStopping;
        m_iCloseCountdown = 4;
        if (GameSpy::CGS_System* s = SessionOwner()) s->StopReporting();
        return true;
    case kStopping:
        // The countdown from 4 runs 3, 2, 1, 0, so the fourth call after the stop reaches kIdle.
        // Until then IsReportingBusy stays true.
        if (--m_iCloseCountdown <= 0) m_iReportingStep = kIdle;
        return true;
    default: return false;
    }
}

void CGS_Session::SetSocket(int32_t socket, const UGNetAddress& bound)
{
    m_iSocket = socket;
    m_oBoundAddress = bound;
}

bool CGS_Session::OnRawPacket(const uint8_t* bytes, uint32_t length, const UGNetAddress&)
{
    static const uint8_t kNatMagic[6] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2};
    // A query packet needs at least two bytes, starting with 0x3B or with the pair 0xFE 0xFD. A
    // NAT packet needs all six magic bytes, so 0xFD 0xFC followed by anything else is not taken.
    const bool query = length > 1 && (bytes[0] == 0x3B || (bytes[0] == 0xFE && bytes[1] == 0xFD));
    bool nat = length > 5;
    for (uint32_t i = 0; nat && i < 6; ++i) nat = bytes[i] == kNatMagic[i];
    if (!query && !nat) return false;
    ++m_uiKitPackets;
    return true;
}

void CGS_Session::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (event != GameSpy::ServiceEvent_ServiceError || !SessionOwner()) return;
    GameSpy::SGS_Error e;
    SessionOwner()->GetLastError(e);
    // Only category 3 concerns the running session; CGS_SessionSearch handles category 2.
    if (e.category != 3) return;
    // Code 1 becomes 18, code 2 becomes 14 and any other code 11. The value is held until Reset,
    // and UpdateReporting returns -1 all that time.
    m_iErrorCode = e.code == 1 ? kErrorLoggedInElsewhere : e.code == 2 ? kErrorSessionCode2 : kErrorLineLost;
}

} // namespace NET
