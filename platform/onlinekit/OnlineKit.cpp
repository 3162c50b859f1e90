// The online kit over the local online service.
#include "platform/onlinekit/OnlineKit.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/engine/SecureWipe.h"
#include "platform/onlineservice/RecordFrame.h"

namespace OnlineKit {

using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

// How long connecting to the service may take before the request is refused.
constexpr int kConnectWaitMs = 2000;
// The kit's own presence error for a connection the service dropped: below 0x100, so
// the game treats it as a failed session.
constexpr int32_t kConnectionLost = 1;

// The steady clock does not follow changes to the system time, so a deadline cannot jump.
int64_t KitClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Guards g_resolver, which is shared by all kit objects.
std::mutex g_resolverLock;
HostResolver g_resolver;

// Blocking IPv4 lookup that takes the first address found. Asking for AF_INET alone is what makes
// the cast to sockaddr_in valid. On failure dotted keeps its old value.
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

// Accepts ids from 1 to kMaxReportKeyId, and at most that many entries. A repeated id is accepted
// and uses up a place.
bool KeyBuffer::AddKey(uint32_t id)
{
    if (id < 1 || id > kMaxReportKeyId || m_keys.size() >= kMaxReportKeyId) return false;
    m_keys.push_back(id);
    return true;
}

bool ResolveHostName(const std::string& name, std::string& dotted)
{
    // The resolver is copied under the lock and called after its release, so a slow lookup does
    // not hold up SetHostResolver, and a resolver that calls it does not deadlock.
    HostResolver resolver;
    {
        std::lock_guard<std::mutex> hold(g_resolverLock);
        resolver = g_resolver;
    }
    return resolver ? resolver(name, dotted) : SystemResolve(name, dotted);
}

// An empty function brings back the system lookup.
void SetHostResolver(HostResolver resolver)
{
    std::lock_guard<std::mutex> hold(g_resolverLock);
    g_resolver = std::move(resolver);
}

OnlineKit::OnlineKit(uint32_t address, uint16_t port)
{
    m_endpoint.host = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
                      std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
    m_endpoint.port = port;
}

// Opens the connection on demand and can block for up to kConnectWaitMs. An open connection
// returns at once, so callers may ask before every request.
bool OnlineKit::EnsureConnected()
{
    if (m_connection.IsOpen()) return true;
    std::string error;
    if (m_connection.Connect(m_endpoint, kConnectWaitMs, error)) {
        m_ownAddress = m_connection.LocalAddress();
        return true;
    }
    std::fprintf(stderr, "online kit: %s\n", error.c_str());
    return false;
}

// Sends a finished frame and notes which part of the kit its reply belongs to. Returns the id, or
// 0 on failure, so callers can test the result directly. They store their handler after this
// returns: replies are handed out later, from a think call, so none can be missed in between.
uint32_t OnlineKit::Send(FrameWriter& frame, uint32_t id, Role role)
{
    std::vector<uint8_t> bytes = frame.Finish();
    std::string error;
    const bool sent = m_connection.Send(bytes, error);
    // A login frame carries the password: nothing of it stays behind in memory.
    ZUN::SecureWipe(bytes.data(), bytes.size());
    if (!sent) return 0;
    m_lastSent = std::chrono::steady_clock::now();
    // Pump asks the connection for replies by the ids listed here; a request that is not listed
    // would never have its answer collected.
    m_pending[id] = role;
    return id;
}

// Moves what has come in from the connection to m_arrived, labelled with the role that asked. It
// does not wait for data and calls no handlers; the think methods do that through TakeRole.
void OnlineKit::Pump()
{
    // Replies already in m_arrived stay there and can still be taken after the connection closes.
    if (!m_connection.IsOpen()) return;
    std::string error;
    if (!m_connection.Receive(0, error)) {
        // The service went away: a presence error tells the game its session failed.
        KitReply lost;
        lost.kind = FrameKind::PresenceError;
        lost.result = kConnectionLost;
        // PresenceProcess picks this up like an error sent by the service. The code below still
        // collects replies that came in before the loss.
        m_arrived.emplace_back(Role::Presence, lost);
    }
    // Replies with id 0 answer no request: they are pushed by the service and go to the presence
    // part.
    KitReply reply;
    while (m_connection.Take(0, reply)) m_arrived.emplace_back(Role::Presence, reply);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        bool finished = false;
        while (m_connection.Take(it->first, reply)) {
            // A list update gets many replies: three ServerAdded and then UpdateComplete keep the
            // request pending until the last. Any other kind ends its request at once.
            finished = finished || reply.kind != FrameKind::ServerAdded;
            m_arrived.emplace_back(it->second, reply);
        }
        it = finished ? m_pending.erase(it) : std::next(it);
    }
}

// Pumps first, so whichever think method runs also collects replies for the others; those wait in
// m_arrived, in order, until their own method runs. The result is a separate list, so a handler
// that causes another pump does not disturb the caller's loop.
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

// Delivers authentication results, discards acknowledgements and keeps an idle login alive. It has
// to be called regularly, as nothing here runs on its own.
void OnlineKit::CoreThink()
{
    for (const KitReply& r : TakeRole(Role::Auth)) {
        const auto handler = m_authHandlers.find(r.requestId);
        if (handler == m_authHandlers.end()) continue;
        // Taken out and erased before the call, so it fires once and may start another login from
        // inside.
        const AuthHandler call = std::move(handler->second);
        m_authHandlers.erase(handler);
        const uint32_t tag = m_tags[r.requestId];
        m_tags.erase(r.requestId);
        const bool ok = r.result == 0;
        // The certificate and private data belong to the reply, so the pointers hold only during
        // the call; a handler that needs them later must copy them. Both are null on a failure.
        if (call) call(0, r.result, ok ? r.certificate.data() : nullptr, ok ? r.privateData.data() : nullptr, tag);
    }
    TakeRole(Role::Other); // acknowledgements nobody waits for
    // A login that asks nothing for a while (a long race) is not taken for a dead client.
    const auto now = std::chrono::steady_clock::now();
    // A non-empty ticket means logged in. Send also updates m_lastSent, so ordinary requests put
    // the next keep-alive off.
    if (!m_ticket.empty() && m_connection.IsOpen() && now - m_lastSent >= std::chrono::milliseconds(m_keepAliveMs)) {
        std::string error;
        // Sent directly with id 0, so no reply is expected. The time moves on success only, and a
        // failed send is tried again on the next think.
        if (m_connection.Send(FrameWriter(FrameKind::KeepAlive, 0).Finish(), error)) m_lastSent = now;
    }
}

// Closes the connection and forgets all waiting work without calling its handlers, so callers must
// not count on a last callback. Buffers given to HttpGetFile are no longer referenced afterwards.
void OnlineKit::CoreShutdown()
{
    m_connection.Close();
    m_pending.clear();
    m_arrived.clear();
    m_connectHandlers.clear();
    m_authHandlers.clear();
    m_competitionHandlers.clear();
    m_reportHandlers.clear();
    m_storageRequests.clear();
    m_transfers.clear();
    m_replyHeaders.clear();
    m_tags.clear();
    m_ticket.clear();
    m_reporting = m_reportStarted = m_stateChanged = false;
    m_listRequest = 0;
}

// Starts the check; the answer is polled with AvailabilityThink. No error is returned, as a
// failure to connect or send shows up there as kUnavailable.
void OnlineKit::AvailabilityStart(const std::string& gameName)
{
    m_availability = kAvailabilityWaiting;
    // Set before connecting, so the time spent on that counts towards the wait.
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

// A settled answer is kept and returned on later calls until AvailabilityStart runs again.
int OnlineKit::AvailabilityThink()
{
    if (m_availability != kAvailabilityWaiting) return m_availability;
    for (const KitReply& r : TakeRole(Role::Availability))
        if (r.requestId == m_availabilityRequest) m_availability = r.result;
    // Tested after the replies are read, so an answer that is already here wins over the deadline.
    if (m_availability == kAvailabilityWaiting && KitClockMs() >= m_availabilityDeadline) m_availability = kUnavailable;
    return m_availability;
}

// Returns 0 once the login is sent, not once it is accepted; PresenceProcess calls the handler
// with the result. When 1 is returned the handler is never called.
int OnlineKit::PresenceConnect(const std::string& nick, const std::string& email, const std::string& password,
                               ConnectHandler handler, uint32_t tag)
{
    if (!EnsureConnected()) return 1;
    // Cleared before the send, so even an attempt that fails leaves the kit logged out.
    m_ticket.clear();
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::PresenceConnect, id).Text(nick).Text(email).Text(password), id, Role::Presence))
        return 1;
    m_connectHandlers[id] = std::move(handler);
    m_tags[id] = tag;
    return 0;
}

// Handles errors pushed by the service and answers to logins, in the order they came.
void OnlineKit::PresenceProcess()
{
    for (const KitReply& r : TakeRole(Role::Presence)) {
        if (r.kind == FrameKind::PresenceError) {
            // These two codes end the login, and with the ticket gone the keep-alives stop as
            // well. Other codes reach the handler with the login kept.
            if (r.result == 6 || r.result == kConnectionLost) m_ticket.clear();
            if (m_presenceError) m_presenceError(r.result);
            continue;
        }
        if (r.kind != FrameKind::ConnectReply) continue;
        const auto handler = m_connectHandlers.find(r.requestId);
        // PresenceDisconnect drops the handlers, so the late answer to an abandoned login stops
        // here and its ticket is not stored.
        if (handler == m_connectHandlers.end()) continue;
        const ConnectHandler call = std::move(handler->second);
        m_connectHandlers.erase(handler);
        const uint32_t tag = m_tags[r.requestId];
        m_tags.erase(r.requestId);
        // Stored before the handler is called, so the handler already finds the kit logged in.
        if (r.result == 0) m_ticket = r.text;
        // The kit tells a refused login through the error handler first, then the result.
        if (r.result != 0 && m_presenceError) m_presenceError(r.result);
        if (call) call(r.result, r.profileId, tag);
    }
}

// Returns 0 when the status was sent. Its acknowledgement is dropped by CoreThink, so a refusal by
// the service goes unreported.
int OnlineKit::PresenceStatus(int32_t status, const std::string& statusText, const std::string& location)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    return Send(FrameWriter(FrameKind::PresenceStatus, id).I32(status).Text(statusText).Text(location), id, Role::Other)
               ? 0
               : 1;
}

// Ends the login but leaves the connection open for the rest of the kit. The local state is
// cleared even when there is no connection to tell.
void OnlineKit::PresenceDisconnect()
{
    m_ticket.clear();
    m_connectHandlers.clear();
    if (!m_connection.IsOpen()) return;
    const uint32_t id = m_connection.NextRequestId();
    Send(FrameWriter(FrameKind::PresenceDisconnect, id), id, Role::Other);
}

// Does not connect by itself, unlike PresenceConnect: the login it vouches for belongs to an open
// connection. The result comes through CoreThink.
int OnlineKit::AuthenticationLogin(AuthHandler handler, uint32_t tag)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::AuthLogin, id), id, Role::Auth)) return 1;
    m_authHandlers[id] = std::move(handler);
    m_tags[id] = tag;
    return 0;
}

// Frame order: key count, the keys, then the filter. One update is current at a time, and a new
// one makes BrowserThink ignore what is left of the old. If this returns 1, the earlier update and
// its handlers stay as they were.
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

// Calls the added handler once per host and the done handler once at the end.
void OnlineKit::BrowserThink()
{
    for (const KitReply& r : TakeRole(Role::Browser)) {
        if (r.requestId != m_listRequest) continue; // a halted update's late replies
        if (r.kind == FrameKind::ServerAdded) {
            if (m_added) m_added(r.server);
            continue;
        }
        // Any reply but ServerAdded ends the update. Only UpdateComplete counts as success and
        // brings the public address; otherwise the text holds the reason.
        m_listRequest = 0;
        if (r.kind == FrameKind::UpdateComplete) m_publicAddress = r.publicAddress;
        if (m_browserDone) m_browserDone(r.kind == FrameKind::UpdateComplete, r.text);
    }
}

// The service is not told, and neither handler is called. Replies still come in and fail the id
// check in BrowserThink.
void OnlineKit::BrowserHalt()
{
    m_listRequest = 0;
}

// Stores the handlers and sends nothing; the first ReportingThink sends the report. Starting again
// resets the flags, so a full report goes out once more.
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

// Asks the game first which keys it has, then for the value of each. A key left without a value is
// skipped, and one without a registered name is sent with an empty name.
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

// Sends the full key set at the start and after each state change, and passes on refusals of
// earlier reports.
void OnlineKit::ReportingThink()
{
    for (const KitReply& r : TakeRole(Role::Reporting))
        if (r.result != 0 && m_reportingError) m_reportingError(r.result, "the master server refused the report");
    // The handler above may have shut reporting down, so the flag is read after it. Once started,
    // an unchanged state sends nothing.
    if (!m_reporting || (m_reportStarted && !m_stateChanged)) return;
    const auto keys = GatherKeys();
    // The machine's own address goes first: a listing names it beside the one the service sees.
    if (!m_reportStarted) {
        const uint32_t own = m_connection.NextRequestId();
        // The result is not used: the report that follows takes the same connection, and its
        // failure is the one acted on.
        Send(FrameWriter(FrameKind::ReportAddress, own).U32(m_connection.LocalAddress()), own, Role::Other);
    }
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(m_reportStarted ? FrameKind::ReportUpdate : FrameKind::ReportStart, id);
    // Just the first report has the port, so the frame layout depends on its kind.
    if (!m_reportStarted) w.U16(m_gamePort);
    w.U32(uint32_t(keys.size()));
    for (const auto& [key, name, value] : keys) w.U32(key).Text(name).Text(value);
    if (!Send(w, id, Role::Reporting)) {
        if (m_reportingError) m_reportingError(4, "the master server cannot be reached");
        // Reporting stops here, so the error is not repeated on every think; ReportingStart is
        // needed to resume.
        m_reporting = false;
        return;
    }
    m_reportStarted = true;
    m_stateChanged = false;
}

// Tells the service if it can still be reached. The flags are cleared either way, so later thinks
// send nothing.
void OnlineKit::ReportingShutdown()
{
    if (m_reporting && m_connection.IsOpen()) {
        const uint32_t id = m_connection.NextRequestId();
        Send(FrameWriter(FrameKind::ReportStop, id), id, Role::Other);
    }
    m_reporting = m_reportStarted = m_stateChanged = false;
}

// Returns 0 when the cookie was sent to the service, which says nothing about whether it reached
// the address.
int OnlineKit::SendNatCookie(uint32_t address, uint16_t port, int32_t cookie)
{
    if (!EnsureConnected()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    return Send(FrameWriter(FrameKind::NatCookie, id).U32(address).U16(port).I32(cookie), id, Role::Other) ? 0 : 1;
}

// The handler gets the new session id from CompetitionThink, or empty text when the request fails
// or the connection is lost.
int OnlineKit::CompetitionCreateSession(CompetitionHandler handler)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::CompetitionCreate, id), id, Role::Competition)) return 1;
    m_competitionHandlers[id] = std::move(handler);
    return 0;
}

// Shares the handler map with CompetitionCreateSession, so its answer is read the same way.
int OnlineKit::CompetitionReportIntention(bool authoritative, CompetitionHandler handler)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    if (!Send(FrameWriter(FrameKind::CompetitionIntention, id).U8(authoritative ? 1 : 0), id, Role::Competition))
        return 1;
    m_competitionHandlers[id] = std::move(handler);
    return 0;
}

// Blocks for up to waitMs, unlike most calls here, and returns 0 only if the service accepted the
// id. An id of the wrong length is refused without sending.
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

// Blocks for up to waitMs and calls the handler before returning. A 0 means the service answered;
// whether the account is valid is in the handler's result alone.
int OnlineKit::PresenceCheckUser(const std::string& nick, const std::string& email, const std::string& password,
                                 CheckUserHandler handler, int waitMs)
{
    if (!m_connection.IsOpen()) return 1;
    const uint32_t id = m_connection.NextRequestId();
    std::vector<uint8_t> bytes = FrameWriter(FrameKind::PresenceCheckUser, id).Text(nick).Text(email).Text(password).Finish();
    std::string error;
    KitReply reply;
    // Each step runs only if the one before it worked, so a failed send does not wait out the
    // time.
    const bool answered = m_connection.Send(bytes, error) && m_connection.WaitFor(id, FrameKind::Done, waitMs, error) &&
                          m_connection.Take(id, reply);
    // The request held the password: wipe it before the buffer goes.
    std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    if (!answered) return 1;
    if (handler) handler(reply.result);
    return 0;
}

// Report handlers have a map of their own, because they take a result code where the session
// handlers take an id.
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

// Request ids are shared by both maps, so each reply is looked up among the reports first and then
// among the session requests.
void OnlineKit::CompetitionThink()
{
    for (const KitReply& r : TakeRole(Role::Competition)) {
        const auto report = m_reportHandlers.find(r.requestId);
        if (report != m_reportHandlers.end()) {
            const ReportHandler call = std::move(report->second);
            m_reportHandlers.erase(report);
            // A reply of any kind but Done counts as a failure, whatever its result field holds.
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
        // The map is emptied before any handler runs, so one that sends a new request adds to a
        // fresh map and not to the one being walked. The clear is needed because a moved-from map
        // is not guaranteed to be empty.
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

// Returns 1 for sent and 0 for failed, the reverse of most calls in this class.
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

namespace {

// Copies the one member that matches the type. Both integer widths and booleans share the 64-bit
// integer; types not listed go over as text.
OnlineService::RecordValue ToServiceValue(const RecordField& f)
{
    OnlineService::RecordValue v;
    v.name = f.m_sName;
    v.type = uint8_t(f.m_iType);
    switch (f.m_iType) {
    case kRecordInt:
    case kRecordBool: v.integer = f.m_iInt; break;
    case kRecordInt64:
    case kRecordDateTime: v.integer = f.m_iInt64; break;
    case kRecordFloat: v.real = f.m_fFloat; break;
    default: v.text = f.m_sText; break;
    }
    return v;
}

// The reverse of ToServiceValue, and its cases must stay in step with it, or a field comes back in
// another member than it was sent from.
RecordField FromServiceValue(const OnlineService::RecordValue& v)
{
    RecordField f;
    f.m_sName = v.name;
    f.m_iType = v.type;
    switch (v.type) {
    case kRecordInt:
    case kRecordBool: f.m_iInt = int32_t(v.integer); break;
    case kRecordInt64:
    case kRecordDateTime: f.m_iInt64 = v.integer; break;
    case kRecordFloat: f.m_fFloat = v.real; break;
    default: f.m_sText = v.text; break;
    }
    return f;
}

// Keeps the order of records and fields, so callers may read fields by position.
RecordSearchOutput ToOutput(const std::vector<OnlineService::RecordValues>& records)
{
    RecordSearchOutput out;
    out.m_aRecords.reserve(records.size());
    for (const OnlineService::RecordValues& r : records) {
        Record record;
        record.reserve(r.size());
        for (const OnlineService::RecordValue& v : r) record.push_back(FromServiceValue(v));
        out.m_aRecords.push_back(std::move(record));
    }
    return out;
}

// Converts all fields first, then writes them with the service's own writer, which keeps the
// layout in one place.
void WriteFields(FrameWriter& w, const std::vector<RecordField>& fields)
{
    OnlineService::RecordValues values;
    values.reserve(fields.size());
    for (const RecordField& f : fields) values.push_back(ToServiceValue(f));
    OnlineService::WriteRecordValues(w, values);
}

// Transfers whose headers are kept for GetReplyHeaders after completion.
constexpr size_t kKeptReplyHeaders = 16;

} // namespace

// Sends a record request and keeps its handler for StorageThink. Returns 0 on failure, in which
// case the handler is dropped without a call.
uint32_t OnlineKit::SendStorage(FrameWriter& frame, uint32_t id, StorageRequest request)
{
    if (!Send(frame, id, Role::Storage)) return 0;
    m_storageRequests[id] = std::move(request);
    return id;
}

// Returns the request id, or 0 when nothing was sent; the handler runs later from StorageThink.
// The writes below follow the frame's field order, so moving one changes what the service reads.
uint32_t OnlineKit::SearchForRecords(const RecordSearchInput& input, SearchHandler handler)
{
    if (!m_connection.IsOpen() || input.m_aOwnerIds.size() > OnlineService::kMaxSearchOwners) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordSearch, id);
    w.Text(input.m_sTableName);
    OnlineService::WriteFieldNames(w, input.m_aFieldNames);
    w.Text(input.m_sFilter).Text(input.m_sSort).I32(input.m_iOffset).I32(input.m_iMaxRecords).Text(input.m_sTargetFilter);
    w.I32(int32_t(input.m_uiSurroundingCount)).U32(uint32_t(input.m_aOwnerIds.size()));
    for (uint32_t owner : input.m_aOwnerIds) w.I32(int32_t(owner));
    w.U8(input.m_bCache ? 1 : 0);
    // The braces set the first member of StorageRequest, the search handler. The other kinds name
    // their member.
    return SendStorage(w, id, {std::move(handler)});
}

uint32_t OnlineKit::GetRecordCount(const RecordCountInput& input, CountHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordCount, id);
    w.Text(input.m_sTableName).Text(input.m_sFilter).U8(input.m_bCache ? 1 : 0);
    StorageRequest request;
    // The member set here decides which call StorageThink makes, so each request sets exactly one.
    request.count = std::move(handler);
    return SendStorage(w, id, std::move(request));
}

uint32_t OnlineKit::CreateRecord(const RecordWriteInput& input, CreateHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordCreate, id);
    w.Text(input.m_sTableName);
    WriteFields(w, input.m_aFields);
    StorageRequest request;
    // On success this handler also gets the new record's id.
    request.create = std::move(handler);
    return SendStorage(w, id, std::move(request));
}

// Same layout as CreateRecord with the record id added before the fields.
uint32_t OnlineKit::UpdateRecord(const RecordWriteInput& input, DoneHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordUpdate, id);
    w.Text(input.m_sTableName).I32(input.m_iRecordId);
    WriteFields(w, input.m_aFields);
    StorageRequest request;
    request.done = std::move(handler);
    return SendStorage(w, id, std::move(request));
}

// Uses the same handler kind as UpdateRecord: a result code and nothing more.
uint32_t OnlineKit::DeleteRecord(const std::string& table, int32_t recordId, DoneHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordDelete, id);
    w.Text(table).I32(recordId);
    StorageRequest request;
    request.done = std::move(handler);
    return SendStorage(w, id, std::move(request));
}

// The frame has no owner id, and the input's record ids are not sent either.
uint32_t OnlineKit::GetMyRecords(const RecordGetInput& input, SearchHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordOwn, id);
    w.Text(input.m_sTableName);
    OnlineService::WriteFieldNames(w, input.m_aFieldNames);
    return SendStorage(w, id, {std::move(handler)});
}

// Too many ids are refused here with 0; the list is not cut short. The ids come before the field
// names in the frame.
uint32_t OnlineKit::GetSpecificRecords(const RecordGetInput& input, SearchHandler handler)
{
    if (!m_connection.IsOpen() || input.m_aRecordIds.size() > OnlineService::kMaxSpecificRecords) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordSpecific, id);
    w.Text(input.m_sTableName).U32(uint32_t(input.m_aRecordIds.size()));
    for (int32_t recordId : input.m_aRecordIds) w.I32(recordId);
    OnlineService::WriteFieldNames(w, input.m_aFieldNames);
    return SendStorage(w, id, {std::move(handler)});
}

// The reply's first number is the limit and its second the records owned; both go to the handler.
uint32_t OnlineKit::GetRecordLimit(const std::string& table, LimitHandler handler)
{
    if (!m_connection.IsOpen()) return 0;
    const uint32_t id = m_connection.NextRequestId();
    FrameWriter w(FrameKind::RecordLimit, id);
    w.Text(table);
    StorageRequest request;
    request.limit = std::move(handler);
    return SendStorage(w, id, std::move(request));
}

// The common start of all file URLs. They are not fetched over HTTP here: the transfer calls match
// this prefix and send frames instead, so a URL made for another endpoint is refused.
std::string OnlineKit::FileServerBase() const
{
    return std::string(m_endpoint.IsEncrypted() ? "https://" : "http://") + m_endpoint.Text() + "/SakeFileServer/";
}

// Needs an open connection and a positive profile id; otherwise url is left alone. HttpGetFile
// parses the result, so fileid must stay the first parameter.
bool OnlineKit::GetFileDownloadUrl(int32_t fileId, std::string& url)
{
    if (!m_connection.IsOpen() || m_profileId <= 0) return false;
    url = FileServerBase() + "download.aspx?fileid=" + std::to_string(fileId) + "&gameid=" + std::to_string(m_gameId) +
          "&pid=" + std::to_string(m_profileId);
    return true;
}

bool OnlineKit::GetFileUploadUrl(std::string& url)
{
    if (!m_connection.IsOpen() || m_profileId <= 0) return false;
    url = FileServerBase() + "upload.aspx?gameid=" + std::to_string(m_gameId) + "&pid=" + std::to_string(m_profileId);
    return true;
}

// Reads back the file id from a URL made by GetFileDownloadUrl. Anything after the next '&' is
// ignored, and fileId is set only on success.
bool OnlineKit::ReadDownloadUrl(const std::string& url, int32_t& fileId) const
{
    const std::string base = FileServerBase() + "download.aspx?fileid=";
    if (url.compare(0, base.size(), base) != 0) return false;
    size_t at = base.size();
    const bool negative = at < url.size() && url[at] == '-';
    if (negative) ++at;
    int64_t number = 0;
    size_t digits = 0;
    // Ten digits are enough for 2147483647 and cannot overflow int64_t. An eleventh stays unread
    // and is then refused below for not being '&'.
    for (; at < url.size() && url[at] >= '0' && url[at] <= '9' && digits < 10; ++at, ++digits)
        number = number * 10 + (url[at] - '0');
    if (digits == 0 || (at < url.size() && url[at] != '&')) return false;
    number = negative ? -number : number;
    if (number > INT32_MAX || number < INT32_MIN) return false;
    fileId = int32_t(number);
    return true;
}

// The kit keeps the buffer pointer and StorageThink writes to it, so it must stay valid until
// completed is called, or until HttpCancel or CoreShutdown. Returns the request id as a handle, or
// -1.
int32_t OnlineKit::HttpGetFile(const std::string& url, uint8_t* buffer, uint32_t size, ProgressHandler progress,
                               CompletedHandler completed)
{
    int32_t fileId = 0;
    if (!m_connection.IsOpen() || !buffer || !ReadDownloadUrl(url, fileId)) return -1;
    const uint32_t id = m_connection.NextRequestId();
    // Handles are signed and -1 means failure, so an id that would turn negative is refused.
    if (id > uint32_t(INT32_MAX)) return -1;
    if (!Send(FrameWriter(FrameKind::FileDownload, id).I32(fileId).U32(size), id, Role::Storage)) return -1;
    m_transfers[int32_t(id)] = {buffer, size, std::move(progress), std::move(completed)};
    return int32_t(id);
}

// Only the start of the URL is checked; its parameters are not read or sent. The file's bytes are
// copied into the frame, so the caller may free them on return.
int32_t OnlineKit::HttpPostFile(const std::string& url, const FilePost& file, CompletedHandler completed)
{
    const std::string base = FileServerBase() + "upload.aspx?";
    if (!m_connection.IsOpen() || url.compare(0, base.size(), base) != 0) return -1;
    // A file the frame cannot carry is the file server's to refuse; the kit refuses what
    // no frame holds.
    if (file.m_aData.size() > OnlineService::kMaxStoredFileSize + 1) return -1;
    const uint32_t id = m_connection.NextRequestId();
    if (id > uint32_t(INT32_MAX)) return -1;
    FrameWriter w(FrameKind::FileUpload, id);
    w.Text(file.m_sFileName).Text(file.m_sContentType).U32(uint32_t(file.m_aData.size()));
    if (!file.m_aData.empty()) w.Bytes(file.m_aData.data(), file.m_aData.size());
    if (!Send(w, id, Role::Storage)) return -1;
    // The buffer stays null, which tells StorageThink that there is nothing to copy and no
    // progress to report.
    Transfer t;
    t.completed = std::move(completed);
    m_transfers[int32_t(id)] = std::move(t);
    return int32_t(id);
}

// Forgets the transfer without calling its completed handler, after which the buffer may be freed.
// The service is not told; its reply is dropped on arrival.
void OnlineKit::HttpCancel(int32_t request)
{
    m_transfers.erase(request);
}

// Empty for an unknown, unfinished or cancelled request, and for one whose headers have made way
// for later ones.
std::string OnlineKit::GetReplyHeaders(int32_t request)
{
    const auto it = m_replyHeaders.find(request);
    return it == m_replyHeaders.end() ? std::string() : it->second;
}

// Finishes file transfers and record requests, then fails all that still wait if the connection is
// gone. Replies taken in this call are delivered first, so finished work is not reported as
// failed.
void OnlineKit::StorageThink()
{
    for (KitReply& r : TakeRole(Role::Storage)) {
        if (r.kind == FrameKind::FileReply) {
            const auto it = m_transfers.find(int32_t(r.requestId));
            if (it == m_transfers.end()) continue; // cancelled
            Transfer t = std::move(it->second);
            m_transfers.erase(it);
            // Makes room before adding, which keeps the map at 16 entries or fewer.
            if (m_replyHeaders.size() >= kKeptReplyHeaders) m_replyHeaders.erase(m_replyHeaders.begin());
            // Stored before completed runs, so that handler can already ask for the headers.
            m_replyHeaders[int32_t(r.requestId)] = r.headers;
            // Covers the transfer alone. The file server's own verdict, such as file not found, is
            // in the headers, so success here does not prove that the file exists.
            int32_t httpResult = kHttpSuccess;
            if (t.buffer) {
                // Never past the asker's buffer: a larger file is refused whole.
                if (r.data.size() > t.size) httpResult = kHttpFileTooBig;
                else if (!r.data.empty()) std::memcpy(t.buffer, r.data.data(), r.data.size());
                // The file comes in one piece, so progress is called once, with the full size as
                // both numbers.
                if (httpResult == kHttpSuccess && t.progress)
                    t.progress(int32_t(r.requestId), uint32_t(r.data.size()), uint32_t(r.data.size()));
            }
            if (t.completed) t.completed(int32_t(r.requestId), httpResult);
            continue;
        }
        const auto it = m_storageRequests.find(r.requestId);
        if (it == m_storageRequests.end()) continue;
        StorageRequest request = std::move(it->second);
        m_storageRequests.erase(it);
        const bool records = r.kind == FrameKind::RecordsReply;
        // A reply of any other kind carries no usable result and is reported as not sent.
        const int32_t result = records || r.kind == FrameKind::RecordReply ? r.result : kRecordResultNotSent;
        // A search accepts just a RecordsReply; with any other kind it gets a failure and an empty
        // list.
        if (request.search) request.search(records ? result : kRecordResultNotSent, ToOutput(r.records));
        else if (request.count) request.count(result, r.first);
        else if (request.create) request.create(result, r.first);
        else if (request.done) request.done(result);
        else if (request.limit) request.limit(result, r.first, r.second);
    }
    // A lost connection answers nothing more: whoever still waits hears a failure.
    if (!m_connection.IsOpen()) {
        // Taken out first, as in CompetitionThink, so handlers can make new requests while this
        // loop runs.
        auto waiting = std::move(m_storageRequests);
        m_storageRequests.clear();
        for (auto& [id, request] : waiting) {
            if (request.search) request.search(kRecordResultNotSent, RecordSearchOutput());
            else if (request.count) request.count(kRecordResultNotSent, 0);
            else if (request.create) request.create(kRecordResultNotSent, -1);
            else if (request.done) request.done(kRecordResultNotSent);
            else if (request.limit) request.limit(kRecordResultNotSent, 0, 0);
        }
        auto transfers = std::move(m_transfers);
        m_transfers.clear();
        for (auto& [id, t] : transfers)
            if (t.completed) t.completed(id, kHttpFailed);
    }
}

} // namespace OnlineKit
