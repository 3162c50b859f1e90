// The online kit over the local online service.
#include "platform/onlinekit/OnlineKit.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <mutex>

#include "platform/engine/SecureWipe.h"

namespace OnlineKit {

using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

// How long connecting to the service may take before the request is refused.
constexpr int kConnectWaitMs = 2000;
// The kit's own presence error for a connection the service dropped: below 0x100, so
// the game treats it as a failed session.
constexpr int32_t kConnectionLost = 1;

int64_t KitClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex g_resolverLock;
HostResolver g_resolver;

bool SystemResolve(const std::string& name, std::string& dotted)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    if (ok) dotted = text;
    return ok;
}

} // namespace

bool KeyBuffer::AddKey(uint32_t id)
{
    if (id < 1 || id > kMaxReportKeyId || m_keys.size() >= kMaxReportKeyId) return false;
    m_keys.push_back(id);
    return true;
}

bool ResolveHostName(const std::string& name, std::string& dotted)
{
    HostResolver resolver;
    {
        std::lock_guard<std::mutex> hold(g_resolverLock);
        resolver = g_resolver;
    }
    return resolver ? resolver(name, dotted) : SystemResolve(name, dotted);
}

void SetHostResolver(HostResolver resolver)
{
    std::lock_guard<std::mutex> hold(g_resolverLock);
    g_resolver = std::move(resolver);
}

bool OnlineKit::EnsureConnected()
{
    if (m_connection.IsOpen()) return true;
    std::string error;
    return m_connection.Connect(m_address, m_port, kConnectWaitMs, error);
}

uint32_t OnlineKit::Send(FrameWriter& frame, uint32_t id, Role role)
{
    std::vector<uint8_t> bytes = frame.Finish();
    std::string error;
    const bool sent = m_connection.Send(bytes, error);
    // A login frame carries the password: nothing of it stays behind in memory.
    ZUN::SecureWipe(bytes.data(), bytes.size());
    if (!sent) return 0;
    m_pending[id] = role;
    return id;
}

void OnlineKit::Pump()
{
    if (!m_connection.IsOpen()) return;
    std::string error;
    if (!m_connection.Receive(0, error)) {
        // The service went away: a presence error tells the game its session failed.
        KitReply lost;
        lost.kind = FrameKind::PresenceError;
        lost.result = kConnectionLost;
        m_arrived.emplace_back(Role::Presence, lost);
    }
    KitReply reply;
    while (m_connection.Take(0, reply)) m_arrived.emplace_back(Role::Presence, reply);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        bool finished = false;
        while (m_connection.Take(it->first, reply)) {
            finished = finished || reply.kind != FrameKind::ServerAdded;
            m_arrived.emplace_back(it->second, reply);
        }
        it = finished ? m_pending.erase(it) : std::next(it);
    }
}

std::vector<KitReply> OnlineKit::TakeRole(Role role)
{
    Pump();
    std::vector<KitReply> mine;
    for (auto it = m_arrived.begin(); it != m_arrived.end();) {
        if (it->first == role) {
            mine.push_back(std::move(it->second));
            it = m_arrived.erase(it);
        } else {
            ++it;
        }
    }
    return mine;
}

void OnlineKit::CoreThink()
{
    for (const KitReply& r : TakeRole(Role::Auth)) {
        const auto handler = m_authHandlers.find(r.requestId);
        if (handler == m_authHandlers.end()) continue;
        const AuthHandler call = std::move(handler->second);
        m_authHandlers.erase(handler);
        const uint32_t tag = m_tags[r.requestId];
        m_tags.erase(r.requestId);
        const bool ok = r.result == 0;
        if (call) call(0, r.result, ok ? r.certificate.data() : nullptr, ok ? r.privateData.data() : nullptr, tag);
    }
    TakeRole(Role::Other); // acknowledgements nobody waits for
}

void OnlineKit::CoreShutdown()
{
    m_connection.Close();
    m_pending.clear();
    m_arrived.clear();
    m_connectHandlers.clear();
    m_authHandlers.clear();
    m_competitionHandlers.clear();
    m_reportHandlers.clear();
    m_tags.clear();
    m_ticket.clear();
    m_reporting = m_reportStarted = m_stateChanged = false;
    m_listRequest = 0;
}

void OnlineKit::AvailabilityStart(const std::string& gameName)
{
    m_availability = kAvailabilityWaiting;
    m_availabilityDeadline = KitClockMs() + kAvailabilityWaitMs;
    m_availabilityRequest = 0;
    if (!EnsureConnected()) {
        m_availability = kUnavailable;
        return;
    }
    const uint32_t id = m_connection.NextRequestId();
    m_availabilityRequest = Send(FrameWriter(FrameKind::Availability, id).Text(gameName), id, Role::Availability);
    if (!m_availabilityRequest) m_availability = kUnavailable;
}

int OnlineKit::AvailabilityThink()
{
    if (m_availability != kAvailabilityWaiting) return m_availability;
    for (const KitReply& r : TakeRole(Role::Availability))
        if (r.requestId == m_availabilityRequest) m_availability = r.result;
    if (m_availability == kAvailabilityWaiting && KitClockMs() >= m_availabilityDeadline) m_availability = kUnavailable;
    return m_availability;
}

int OnlineKit::PresenceConnect(const std::string& nick, const std::string& email, const std::string& password,
                               ConnectHandler handler, uint32_t tag)
{
    if (!EnsureConnected()) return 1;
    m_ticket.clear();
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::PresenceConnect, id).Text(nick).Text(email).Text(password), id, Role::Presence))
        return 1;
    m_connectHandlers[id] = std::move(handler);
    m_tags[id] = tag;
    return 0;
}

void OnlineKit::PresenceProcess()
{
    for (const KitReply& r : TakeRole(Role::Presence)) {
        if (r.kind == FrameKind::PresenceError) {
            if (r.result == 6 || r.result == kConnectionLost) m_ticket.clear();
            if (m_presenceError) m_presenceError(r.result);
            continue;
        }
        if (r.kind != FrameKind::ConnectReply) continue;
        const auto handler = m_connectHandlers.find(r.requestId);
        if (handler == m_connectHandlers.end()) continue;
        const ConnectHandler call = std::move(handler->second);
        m_connectHandlers.erase(handler);
        const uint32_t tag = m_tags[r.requestId];
        m_tags.erase(r.requestId);
        if (r.result == 0) m_ticket = r.text;
        // The kit tells a refused login through the error handler first, then the result.
        if (r.result != 0 && m_presenceError) m_presenceError(r.result);
        if (call) call(r.result, r.profileId, tag);
    }
}

int OnlineKit::PresenceStatus(int32_t status, const std::string& statusText, const std::string& location)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    return Send(FrameWriter(FrameKind::PresenceStatus, id).I32(status).Text(statusText).Text(location), id, Role::Other)
               ? 0
               : 1;
}

void OnlineKit::PresenceDisconnect()
{
    m_ticket.clear();
    m_connectHandlers.clear();
    if (!m_connection.IsOpen()) return;
    const uint32_t id = m_connection.NextRequestId();
    Send(FrameWriter(FrameKind::PresenceDisconnect, id), id, Role::Other);
}

int OnlineKit::AuthenticationLogin(AuthHandler handler, uint32_t tag)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::AuthLogin, id), id, Role::Auth)) return 1;
    m_authHandlers[id] = std::move(handler);
    m_tags[id] = tag;
    return 0;
}

int OnlineKit::ListUpdate(const std::vector<uint32_t>& keys, const std::string& filter, ServerAddedHandler added,
                          BrowserDoneHandler done)
{
    if (!EnsureConnected() || keys.size() > OnlineService::kMaxKeys) return 1;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::ListUpdate, id);
    w.U32(uint32_t(keys.size()));
    for (uint32_t k : keys) w.U32(k);
    w.Text(filter);
    if (!Send(w, id, Role::Browser)) return 1;
    m_listRequest = id;
    m_added = std::move(added);
    m_browserDone = std::move(done);
    return 0;
}

void OnlineKit::BrowserThink()
{
    for (const KitReply& r : TakeRole(Role::Browser)) {
        if (r.requestId != m_listRequest) continue; // a halted update's late replies
        if (r.kind == FrameKind::ServerAdded) {
            if (m_added) m_added(r.server);
            continue;
        }
        m_listRequest = 0;
        if (r.kind == FrameKind::UpdateComplete) m_publicAddress = r.publicAddress;
        if (m_browserDone) m_browserDone(r.kind == FrameKind::UpdateComplete, r.text);
    }
}

void OnlineKit::BrowserHalt()
{
    m_listRequest = 0;
}

int OnlineKit::ReportingStart(uint16_t gamePort, ServerKeyHandler serverKey, KeyListHandler keyList,
                              ReportingErrorHandler error)
{
    if (!EnsureConnected()) return 1;
    m_gamePort = gamePort;
    m_serverKey = std::move(serverKey);
    m_keyList = std::move(keyList);
    m_reportingError = std::move(error);
    m_reporting = true;
    m_reportStarted = false;
    m_stateChanged = false;
    return 0;
}

std::vector<std::tuple<uint32_t, std::string, std::string>> OnlineKit::GatherKeys()
{
    std::vector<std::tuple<uint32_t, std::string, std::string>> keys;
    KeyBuffer list;
    if (m_keyList) m_keyList(list);
    for (uint32_t id : list.Keys()) {
        ReplyBuffer reply;
        if (m_serverKey) m_serverKey(id, reply);
        if (!reply.IsSet()) continue;
        const auto name = m_keyNames.find(id);
        keys.emplace_back(id, name == m_keyNames.end() ? std::string() : name->second, reply.Text());
    }
    return keys;
}

void OnlineKit::ReportingThink()
{
    for (const KitReply& r : TakeRole(Role::Reporting))
        if (r.result != 0 && m_reportingError) m_reportingError(r.result, "the master server refused the report");
    if (!m_reporting || (m_reportStarted && !m_stateChanged)) return;
    const auto keys = GatherKeys();
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(m_reportStarted ? FrameKind::ReportUpdate : FrameKind::ReportStart, id);
    if (!m_reportStarted) w.U16(m_gamePort);
    w.U32(uint32_t(keys.size()));
    for (const auto& [key, name, value] : keys) w.U32(key).Text(name).Text(value);
    if (!Send(w, id, Role::Reporting)) {
        if (m_reportingError) m_reportingError(4, "the master server cannot be reached");
        m_reporting = false;
        return;
    }
    m_reportStarted = true;
    m_stateChanged = false;
}

void OnlineKit::ReportingShutdown()
{
    if (m_reporting && m_connection.IsOpen()) {
        const uint32_t id = m_connection.NextRequestId();
        Send(FrameWriter(FrameKind::ReportStop, id), id, Role::Other);
    }
    m_reporting = m_reportStarted = m_stateChanged = false;
}

int OnlineKit::SendNatCookie(uint32_t address, uint16_t port, int32_t cookie)
{
    if (!EnsureConnected()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    return Send(FrameWriter(FrameKind::NatCookie, id).U32(address).U16(port).I32(cookie), id, Role::Other) ? 0 : 1;
}

int OnlineKit::CompetitionCreateSession(CompetitionHandler handler)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::CompetitionCreate, id), id, Role::Competition)) return 1;
    m_competitionHandlers[id] = std::move(handler);
    return 0;
}

int OnlineKit::CompetitionReportIntention(bool authoritative, CompetitionHandler handler)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::CompetitionIntention, id).U8(authoritative ? 1 : 0), id, Role::Competition))
        return 1;
    m_competitionHandlers[id] = std::move(handler);
    return 0;
}

int OnlineKit::CompetitionSetSessionId(const std::string& sessionId, int waitMs)
{
    if (!m_connection.IsOpen() || sessionId.size() != OnlineService::kCompetitionIdSize) return 1;
    const uint32_t id = m_connection.NextRequestId();
    std::vector<uint8_t> bytes = FrameWriter(FrameKind::CompetitionSetSession, id)
                                     .Bytes(sessionId.data(), sessionId.size())
                                     .Finish();
    std::string error;
    KitReply reply;
    // Not listed as pending: the answer is taken here, the other replies stay queued.
    if (!m_connection.Send(bytes, error) || !m_connection.WaitFor(id, FrameKind::Done, waitMs, error) ||
        !m_connection.Take(id, reply))
        return 1;
    return reply.result == 0 ? 0 : 1;
}

int OnlineKit::PresenceInitialise(int32_t, int32_t, int32_t) { return EnsureConnected() ? 0 : 1; }

int OnlineKit::PresenceCheckUser(const std::string& nick, const std::string& email, const std::string& password,
                                 CheckUserHandler handler, int waitMs)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    std::vector<uint8_t> bytes = FrameWriter(FrameKind::PresenceCheckUser, id).Text(nick).Text(email).Text(password).Finish();
    std::string error;
    KitReply reply;
    const bool answered = m_connection.Send(bytes, error) && m_connection.WaitFor(id, FrameKind::Done, waitMs, error) &&
                          m_connection.Take(id, reply);
    // The request held the password: wipe it before the buffer goes.
    std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    if (!answered) return 1;
    if (handler) handler(reply.result);
    return 0;
}

int OnlineKit::CompetitionSubmitReport(const OnlineService::CompetitionReport& report, ReportHandler handler)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::CompetitionReport, id);
    OnlineService::WriteCompetitionReport(w, report);
    if (!Send(w, id, Role::Competition)) return 1;
    m_reportHandlers[id] = std::move(handler);
    return 0;
}

void OnlineKit::CompetitionThink()
{
    for (const KitReply& r : TakeRole(Role::Competition)) {
        const auto report = m_reportHandlers.find(r.requestId);
        if (report != m_reportHandlers.end()) {
            const ReportHandler call = std::move(report->second);
            m_reportHandlers.erase(report);
            if (call) call(r.kind == FrameKind::Done ? r.result : 1);
            continue;
        }
        const auto handler = m_competitionHandlers.find(r.requestId);
        if (handler == m_competitionHandlers.end()) continue;
        const CompetitionHandler call = std::move(handler->second);
        m_competitionHandlers.erase(handler);
        const bool ok = r.kind == FrameKind::CompetitionReply && r.result == 0;
        if (call) call(ok ? r.competitionId : std::string());
    }
    // A lost connection answers nothing more: whoever still waits is refused.
    if (!m_connection.IsOpen() && !m_competitionHandlers.empty()) {
        const auto waiting = std::move(m_competitionHandlers);
        m_competitionHandlers.clear();
        for (const auto& [id, call] : waiting)
            if (call) call(std::string());
    }
    if (!m_connection.IsOpen() && !m_reportHandlers.empty()) {
        const auto waiting = std::move(m_reportHandlers);
        m_reportHandlers.clear();
        for (const auto& [id, call] : waiting)
            if (call) call(1);
    }
}

int OnlineKit::UsageReport(uint32_t userId, int32_t productId, const std::string& version, int32_t distributionId)
{
    // The service answers 1 and sends nothing on; the kit's call does not wait for it.
    if (!EnsureConnected()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    return Send(FrameWriter(FrameKind::UsageReport, id).U32(userId).I32(productId).Text(version).I32(distributionId), id,
                Role::Other)
               ? 1
               : 0;
}

} // namespace OnlineKit
