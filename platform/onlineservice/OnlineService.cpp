// The local online service: a poll loop over the listening socket and its connections.
#include "platform/onlineservice/OnlineService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <vector>

#include "platform/engine/SecureWipe.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/LoopbackPeers.h"
#include "platform/onlineservice/PasswordWorkers.h"
#include "platform/onlineservice/RecordWorkers.h"
#include "platform/onlineservice/RecordFrame.h"
#include "platform/onlineservice/ServerFilter.h"
#include "platform/onlineservice/ServiceFrame.h"
#include "platform/onlineservice/SqlRecordStore.h"
#include "platform/onlineservice/TlsChannel.h"
#include "platform/onlineservice/TlsContext.h"

namespace OnlineService {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from a connection at a time.
constexpr size_t kReadChunk = 16384;
// The longest frame a connection without a login may send.
constexpr uint32_t kMaxUnloggedFrameLength = 16384;
// A client that leaves this much unread is dropped rather than held in memory.
constexpr size_t kMaxQueuedOutput = 8u * 1024u * 1024u;
// A connection takes no more requests while this much of its answers is unsent, nor one of
// a source whose connections together hold kMaxSourceOutput unsent: a client that asks and
// never reads (downloads on many connections) holds that much of the service, not more.
constexpr size_t kPausedOutput = 2u * 1024u * 1024u;
constexpr size_t kMaxSourceOutput = 16u * 1024u * 1024u;
constexpr int kSendBufferBytes = 256 * 1024;
// The service time a costly request may take for the price of one (PayCostly).
constexpr double kCostlyUnitMs = 10.0;
// How often the service looks for logins made in other processes, and says it is alive.
constexpr auto kLoginPoll = std::chrono::milliseconds(100);
constexpr auto kHeartbeat = std::chrono::seconds(5);
// Descriptors kept free below the process's limit (the database, the log, pipes).
constexpr int kReservedDescriptors = 32;
// After a failed login a connection is served again at once; after the next ones it waits,
// twice as long each time up to the most.
constexpr auto kFirstLoginPause = std::chrono::milliseconds(250);
constexpr auto kMostLoginPause = std::chrono::seconds(8);
// An account whose password failed this often within the window from one source (the
// client: the user on loopback, else the address) is checked at most once per spacing for
// that source: another source's right password is not held up by one that guesses.
constexpr int kAccountFailures = 5;
constexpr auto kAccountWindow = std::chrono::seconds(60);
constexpr auto kAccountSpacing = std::chrono::seconds(1);
// Checks of one account waiting, from one source and in all; past them a login is told to
// try later at once, without a check.
constexpr size_t kSourceQueue = 4;
constexpr size_t kAccountQueue = 32;

// Whose a connection is (ClientLink::client): over loopback the user that holds its other
// end (every loopback address is this machine, so a client cannot take more shares by
// binding its sockets to 127.0.0.2, 127.0.0.3, ...), else its address. A loopback peer whose
// socket is no longer in the table (it closed at once) counts by its address.
class LoopbackTable {
public:
    uint64_t ClientKey(int fd, const sockaddr_in& peer)
    {
        const uint32_t address = peer.sin_family == AF_INET ? ntohl(peer.sin_addr.s_addr) : 0;
        if (!LoopbackPeers::IsLoopback(address)) return address;
        sockaddr_in own{};
        socklen_t ownLength = sizeof own;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 || own.sin_family != AF_INET)
            return address;
        const LoopbackPeers::Endpoint them{address, ntohs(peer.sin_port)};
        const LoopbackPeers::Endpoint us{ntohl(own.sin_addr.s_addr), ntohs(own.sin_port)};
        uint32_t uid = 0;
        bool found = m_read && LoopbackPeers::FindOwner(m_table, them, us, uid);
        if (!found) {
            m_table = LoopbackPeers::ReadTable();
            m_read = true;
            found = LoopbackPeers::FindOwner(m_table, them, us, uid);
        }
        return found ? (uint64_t(1) << 32) | uid : address;
    }

private:
    std::string m_table;
    bool m_read = false;
};

// A client's text as the log shows it: printable ASCII, a backslash doubled, any other byte
// as \xNN, cut short; a line break or a terminal's escape never reaches the log.
std::string LoggedText(const std::string& text)
{
    constexpr size_t kMostShown = 200;
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kMostShown; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\\') shown += "\\\\";
        else if (ch >= 0x20 && ch < 0x7f) shown += char(ch);
        else shown += std::string("\\x") + kHex[ch >> 4] + kHex[ch & 15];
    }
    if (text.size() > kMostShown) shown += "...";
    return shown;
}
// The lines one connection may have logged in a second; past them its lines are counted,
// and the count logged when the second is over.
constexpr int kLogLinesPerSecond = 20;

// The matches listed beside a hosted one that no process hosts: `count` copies of it, the
// Nth named "listedNN" (two digits at least) with a host id of its own, all on a port
// where nothing answers.
std::vector<ServiceStore::Listing> ListedCopies(const ServiceStore::Listing& model, int32_t count)
{
    constexpr int64_t kListedHostIdBase = 0x7100000000LL;
    std::vector<ServiceStore::Listing> copies;
    for (int32_t n = 1; n <= count; ++n) {
        ServiceStore::Listing copy = model;
        copy.owner = -n;
        copy.gamePort = OnlineService::OnlineService::kUnservedPort;
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", OnlineService::OnlineService::kListedMatchPrefix, int(n));
        for (ServiceStore::ListingKey& k : copy.keys) {
            if (k.name == "hostname") k.value = name;
            else if (k.name == "hostuid") k.value = std::to_string(kListedHostIdBase + n);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

// An IPv4 address (host order) as dotted text; 0, a listing from before addresses were
// kept, is this machine's loopback.
std::string DottedAddress(uint32_t a)
{
    if (a == 0) a = INADDR_LOOPBACK;
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

int64_t UnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

struct ClientLink;
// What the service does with a task's result, on its own thread: the connection is null when
// it has closed meanwhile (or the task was no connection's).
using TaskAnswer = std::function<void(ClientLink*, const RecordWorkers::Result&)>;

// A job handed to the workers: whose (serial 0: the service's own), and what it answers.
struct PendingRead {
    int64_t serial = 0;
    uint32_t requestId = 0;
    RecordWorkers::Kind kind = RecordWorkers::Kind::Search;
    TaskAnswer answer; // a task's
    bool costly = false; // its time is paid as a costly request's
};

// A job waiting for the connection's earlier one to be answered.
struct DeferredJob {
    RecordWorkers* pool = nullptr;
    RecordWorkers::Job job;
    PendingRead read;
};

// One client's connection and what the service knows of it.
struct ClientLink {
    int fd = -1;
    // The connection's encryption, when the service has a certificate (null: plain TCP).
    std::unique_ptr<TlsChannel> tls;
    int64_t serial = 0; // the connection's number in this process
    uint32_t source = 0; // the client's IPv4 address (host order)
    // Whose connection it is, for the shares of connections, unsent answers and login
    // checks: the user holding its other end when it comes over loopback (ClientKey), else
    // its address.
    uint64_t client = 0;
    FrameAssembler input;
    std::vector<uint8_t> output;
    bool backed = false; // takes no requests until its answers are read (State::Backed)
    bool closing = false;
    int32_t profileId = 0; // logged-in account, 0 none
    // Its login's claim (ServiceStore::ClaimLogin): only a later claim of the account ends it.
    int64_t loginClaim = 0;
    std::string nick;
    int32_t status = 0;
    bool reporting = false;
    uint16_t gamePort = 0;
    uint32_t ownAddress = 0; // the host's own address as its kit reported it (host order)
    std::vector<ServiceStore::ListingKey> keys;
    std::string competition; // the competition session made or set, empty none
    // A password check under way: the connection's next frames wait for its answer.
    bool checking = false;
    // Database work under way at the workers (a record read or write, its login's claim, its
    // listing, its session), likewise; more of it waits here in order (State::Defer).
    bool reading = false;
    std::deque<DeferredJob> deferred;
    int failures = 0; // failed logins in a row
    Clock::time_point resumeAt;
    // Costly requests it may still ask at once, and when that count last grew.
    // What the connection may still ask of costly requests; below zero its next frame waits.
    double costlyTokens = 0;
    bool costlyStarted = false; // its first costly request gets a full burst
    Clock::time_point costlyCounted;
    Clock::time_point lastHeard;
    // The connection's login is to be dropped at that time (Settings::dropLoginTable or
    // Settings::dropHostDelayMs or Settings::dropReportDelayMs), for the reason told when it goes.
    bool dropping = false;
    Clock::time_point dropAt;
    std::string dropReason;
    // The connection's log lines this second (kLogLinesPerSecond), and those held back.
    Clock::time_point logSecond;
    int logLines = 0;
    int64_t logHeld = 0;
    // An answer held back (Settings::holdSearchMs): it goes out at releaseAt.
    bool holding = false;
    Clock::time_point releaseAt;
    std::vector<uint8_t> held;
};

// A login or account check waiting for its turn at the password workers.
struct PendingCheck {
    uint64_t ticket = 0;
    int64_t serial = 0;
    uint32_t requestId = 0;
    bool login = true; // else an account check
    uint64_t client = 0; // whose it is (ClientLink::client)
    PasswordWorkers::Job job;
};

// What the service knows of an account's recent failed logins.
struct AccountThrottle {
    int failures = 0;
    Clock::time_point windowStart;
    Clock::time_point nextCheck;
    Clock::time_point lastServed; // the sources of an account take turns, the least recent first
    bool checking = false;
};

namespace {

// An id of kCompetitionIdSize characters of [A-Za-z0-9] from the system's random numbers,
// each character equally likely; false when the system gives none.
bool RandomIdText(std::string& out)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    out.clear();
    uint8_t random[64];
    while (out.size() < kCompetitionIdSize) {
        if (!FillRandom(random, sizeof random)) return false;
        for (uint8_t r : random)
            // 248 = 4 x 62: bytes above it would make the first characters likelier.
            if (r < 248 && out.size() < kCompetitionIdSize) out += kChars[r % 62];
    }
    return true;
}

void WipeText(std::string& text)
{
    if (!text.empty()) ZUN::SecureWipe(text.data(), text.size());
    text.clear();
}

} // namespace

struct OnlineService::State {
    Settings settings;
    ServiceStore store;
    SqlRecordStore& records = store.Records();
    StatisticsTables statistics;
    PasswordWorkers workers;
    RecordWorkers recordWorkers; // not running: this thread reads and writes the records
    // The rest of the database work (logins, sessions, listings, presence, the process's own
    // heartbeat); not running: this thread does it.
    RecordWorkers serviceWorkers;
    // The master server's listings, on one thread: a listing made, or gone with its
    // connection, is in every host list asked after it.
    RecordWorkers listingWorkers;
    std::map<uint64_t, PendingRead> runningReads;
    bool pollingLogins = false; // a look at the logins claimed is under way
    // A look held back (Settings::holdLoginPoll): the claims it read, answered at the next login.
    std::shared_ptr<std::vector<ServiceStore::LoginClaim>> heldLoginClaims;
    bool loginPollHoldArmed = false;
    std::atomic<int> heldLoginPolls{0};
    bool beating = false;       // so is a heartbeat
    TlsContext tls; // loaded: every connection is TLS
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int doneRead = -1; // the password workers' results
    int doneWrite = -1;
    std::list<ClientLink> connections;
    int64_t nextSerial = 0;
    int maxConnections = 0;
    // Unsent answers by client, counted again each round of the loop.
    std::map<uint64_t, size_t> sourceOutput;
    bool Backed(const ClientLink& c) const
    {
        const auto it = sourceOutput.find(c.client);
        return c.output.size() >= kPausedOutput || (it != sourceOutput.end() && it->second >= kMaxSourceOutput);
    }
    // Connections closed at accept for their source's share, told once a second.
    int64_t refusedForShare = 0;
    uint32_t lastRefusedSource = 0;
    Clock::time_point nextShareLog{};
    bool listening = true;          // the listening socket is polled
    Clock::time_point listenAgain;  // after the descriptors ran out
    int64_t loginGeneration = 0;    // the latest login claim looked at
    Clock::time_point nextLoginPoll, nextHeartbeat;
    std::vector<PendingCheck> waitingChecks; // for their account's turn
    std::map<uint64_t, PendingCheck> runningChecks;
    // By nick (asked for or held) and client; an account's checks run one at a time.
    std::map<std::pair<std::string, uint64_t>, AccountThrottle> throttles;
    std::map<std::string, bool> accountsChecking;
    uint64_t nextTicket = 0;
    int64_t loginsAsked = 0;
    bool loginDropArmed = false; // a connection has been picked for Settings::dropLoginTable
    bool hostDropArmed = false;  // a connection has been picked for Settings::dropHostDelayMs
    bool searchDropArmed = false; // a connection has been picked for Settings::dropSearch
    bool searchHoldArmed = false; // a connection has been picked for Settings::holdSearchMs
    bool reportDropArmed = false; // a connection has been picked for Settings::dropReportNick

    ClientLink* FindLink(int64_t serial)
    {
        for (ClientLink& c : connections)
            if (c.serial == serial) return &c;
        return nullptr;
    }
    // Whether the connection may log a line now; a connection asking for many refusals
    // writes a few lines a second, then one that counts the rest.
    bool MayLog(ClientLink& c)
    {
        const Clock::time_point now = Clock::now();
        if (now - c.logSecond >= std::chrono::seconds(1)) {
            if (c.logHeld > 0)
                std::fprintf(stderr, "olservice: connection %lld: %lld more line(s) not logged within a second\n",
                             static_cast<long long>(c.serial), static_cast<long long>(c.logHeld));
            c.logSecond = now;
            c.logLines = 0;
            c.logHeld = 0;
        }
        if (++c.logLines <= kLogLinesPerSecond) return true;
        ++c.logHeld;
        return false;
    }
    void LogStore(const char* what)
    {
        std::fprintf(stderr, "olservice: %s: %s\n", what, store.GetLastError().c_str());
    }
    // The statistics tables are the service's: accounts read them but never write them.
    bool IsStatisticsTable(const std::string& table) const
    {
        const StatisticsTables::Description& description = statistics.GetDescription();
        return !table.empty() && (table == description.playerTable || table == description.gameTable);
    }

    void CompetitionReply(ClientLink& c, uint32_t id, const std::string* competitionId)
    {
        FrameWriter w(FrameKind::CompetitionReply, id);
        w.I32(competitionId ? 0 : 1);
        if (competitionId) w.Bytes(competitionId->data(), kCompetitionIdSize);
        Send(c, w.Finish());
    }

    // Reads what the connection has (decrypted when it is TLS): the count, 0 at its end, -1
    // nothing for now, -2 a failure (the connection goes).
    ssize_t ReadSome(ClientLink& c, uint8_t* into, size_t size)
    {
        if (!c.tls) {
            const ssize_t n = ::recv(c.fd, into, size, 0);
            if (n >= 0) return n;
            return errno == EAGAIN || errno == EINTR ? -1 : -2;
        }
        size_t moved = 0;
        switch (c.tls->Read(into, size, moved)) {
        case TlsChannel::Outcome::Moved: return ssize_t(moved);
        case TlsChannel::Outcome::Again: return -1;
        case TlsChannel::Outcome::Closed: return 0;
        case TlsChannel::Outcome::Failed: break;
        }
        if (MayLog(c))
            std::fprintf(stderr, "olservice: connection %lld: %s; closed\n", static_cast<long long>(c.serial),
                         LoggedText(c.tls->Error()).c_str());
        return -2;
    }
    // Sends what it can of the connection's unsent answers: the count, -1 none for now, -2 a
    // failure.
    ssize_t WriteSome(ClientLink& c)
    {
        if (!c.tls) {
            const ssize_t n = ::send(c.fd, c.output.data(), c.output.size(), MSG_NOSIGNAL);
            if (n >= 0) return n;
            return errno == EAGAIN || errno == EINTR ? -1 : -2;
        }
        size_t moved = 0;
        switch (c.tls->Write(c.output.data(), c.output.size(), moved)) {
        case TlsChannel::Outcome::Moved: return ssize_t(moved);
        case TlsChannel::Outcome::Again: return -1;
        case TlsChannel::Outcome::Closed:
        case TlsChannel::Outcome::Failed: break;
        }
        return -2;
    }
    void Send(ClientLink& c, std::vector<uint8_t> bytes)
    {
        if (c.output.size() + bytes.size() > kMaxQueuedOutput) {
            c.closing = true;
            return;
        }
        c.output.insert(c.output.end(), bytes.begin(), bytes.end());
    }
    void Done(ClientLink& c, uint32_t id, int32_t result) { Send(c, FrameWriter(FrameKind::Done, id).I32(result).Finish()); }

    // Runs the task on a worker of the pool (at once on this thread's connection when none
    // run) and hands its result to `answer` here. A connection's tasks run one at a time in
    // the order they came, and it reads no more frames meanwhile: its answers keep their order.
    // With no connection (null) it is the service's own.
    void Defer(RecordWorkers& pool, ClientLink* c, RecordWorkers::Task task, TaskAnswer answer, bool costly = false);
    // The task's refusal in the log, with its reason.
    static void LogTask(const char* what, const RecordWorkers::Result& r)
    {
        if (r.result != kRecordOk) std::fprintf(stderr, "olservice: %s: %s\n", what, LoggedText(r.error).c_str());
    }
    // A task calling one of the store's writes: its code, and the store's reason when refused.
    static void Settle(ServiceStore& store, RecordWorkers::Result& r, int32_t result)
    {
        r.result = result;
        if (result != kRecordOk) r.error = store.GetLastError();
    }
    // The connection's login and listing go from the database (its login ended, or it closed).
    void ForgetLogin(ClientLink* c, int32_t profileId, bool listed, int64_t serial, TaskAnswer then = {})
    {
        Defer(listingWorkers, c,
              [profileId, listed, serial](ServiceStore& store, RecordWorkers::Result& r) {
                  int32_t result = profileId != 0 ? store.ReleaseLogin(profileId, serial) : kRecordOk;
                  if (result == kRecordOk && listed) result = store.RemoveListing(serial);
                  Settle(store, r, result);
              },
              [then](ClientLink* c, const RecordWorkers::Result& r) {
                  LogTask("logout", r);
                  if (then) then(c, r);
              });
    }
    // The connection's login ends (a logout, a login elsewhere, the close): its listing goes.
    void EndLogin(ClientLink& c, TaskAnswer then = {})
    {
        if (c.profileId == 0) {
            RecordWorkers::Result none;
            none.result = kRecordOk;
            if (then) then(&c, none);
            return;
        }
        ForgetLogin(&c, c.profileId, c.reporting, c.serial, std::move(then));
        c.profileId = 0;
        c.reporting = false;
    }
    // Told unasked that the account logged in elsewhere (the kit's code 6).
    void LoggedInElsewhere(ClientLink& c)
    {
        EndLogin(c);
        Send(c, FrameWriter(FrameKind::PresenceError, 0).I32(6).Finish());
    }
    // Logins other processes (or other connections here) claimed since the last look.
    void PollLogins()
    {
        if (pollingLogins) return;
        pollingLogins = true;
        auto claims = std::make_shared<std::vector<ServiceStore::LoginClaim>>();
        const int64_t since = loginGeneration;
        Defer(serviceWorkers, nullptr,
              [claims, since](ServiceStore& store, RecordWorkers::Result& r) { Settle(store, r, store.ReadLoginsSince(since, *claims)); },
              [this, claims](ClientLink*, const RecordWorkers::Result& r) {
                  LogTask("logins", r);
                  if (r.result == kRecordOk && settings.holdLoginPoll && !loginPollHoldArmed && !claims->empty()) {
                      loginPollHoldArmed = true;
                      heldLoginClaims = claims;
                      ++heldLoginPolls;
                      return; // still polling: no other look starts meanwhile
                  }
                  pollingLogins = false;
                  if (r.result == kRecordOk) EndLoginsClaimedElsewhere(*claims);
              });
    }
    // The logins a look found claimed: each ends the account's login on any other connection
    // here whose own claim came before it. A look may be answered after a later login of the
    // account (its read came first, on another worker), and that claim is not for it to end.
    void EndLoginsClaimedElsewhere(const std::vector<ServiceStore::LoginClaim>& claims)
    {
        for (const ServiceStore::LoginClaim& claim : claims) {
            loginGeneration = std::max(loginGeneration, claim.generation);
            for (ClientLink& c : connections)
                if (c.profileId == claim.profileId && claim.generation > c.loginClaim &&
                    !(claim.instance == store.Instance() && claim.connection == c.serial))
                    LoggedInElsewhere(c);
        }
    }
    // The held look's claims, now that a login came after it.
    void ReleaseHeldLoginPoll()
    {
        if (!heldLoginClaims) return;
        const auto claims = std::move(heldLoginClaims); // leaves none held
        pollingLogins = false;
        EndLoginsClaimedElsewhere(*claims);
    }

    // Handles one frame; false when it is damaged (unknown kind, fields that do not read).
    bool Handle(ClientLink& c, const Frame& frame);
    // Handles the frames that have arrived, while the connection is not waiting.
    void Serve(ClientLink& c, Clock::time_point now);
    static bool IsCostly(FrameKind kind);
    // One costly request paid for; false when the connection must wait before its next frame.
    // The request's token (with `request`) and one more for each 10 ms it took.
    bool PayCostly(ClientLink& c, Clock::time_point now, Clock::duration took, bool request = true);
    // A login or account check: the account looked up, its password checked on a worker.
    bool HandleLogin(ClientLink& c, const Frame& frame, bool login);
    // The check of an account looked up, queued for its turn (or answered at once).
    void QueueCheck(ClientLink& c, PendingCheck& check, int32_t found);
    void FinishCheck(const PendingCheck& check, int32_t result);
    void AnswerCheck(ClientLink& c, const PendingCheck& check, int32_t result, const AccountStore::Account& account);
    // Hands waiting checks whose account's turn it is to the workers.
    void DispatchChecks(Clock::time_point now);
    // The record storage's and the file server's requests.
    bool HandleRecords(ClientLink& c, const Frame& frame);
    bool HandleFiles(ClientLink& c, const Frame& frame);
    bool HandleCompetition(ClientLink& c, const Frame& frame);
    // A race's report answered (taken or refused), with what became of it or why.
    void AnswerReport(ClientLink& c, uint32_t id, int32_t result, const std::string& said);
    void RecordReply(ClientLink& c, uint32_t id, int32_t result, int32_t first = 0, int32_t second = 0);
    void RecordsReply(ClientLink& c, uint32_t id, int32_t result, const std::vector<RecordValues>& found);
    void LogRefusal(ClientLink& c, const char* what, int32_t result, const std::string* reason = nullptr);
    // A record job to the record workers (false: none run, the caller does it itself).
    bool HandRead(ClientLink& c, uint32_t id, RecordWorkers::Job job);
    // A job to the pool, or to the end of the connection's waiting ones while it has one
    // under way or waiting.
    void HandJob(RecordWorkers& pool, ClientLink* c, PendingRead read, RecordWorkers::Job job);
    // The job to the pool now (or done on this thread when none runs).
    void Dispatch(RecordWorkers& pool, ClientLink* c, PendingRead read, RecordWorkers::Job job);
    void AnswerRead(const RecordWorkers::Result& result, Clock::time_point now);
    // A record job's reply (the storage's own requests).
    void AnswerRecords(ClientLink& c, const PendingRead& read, const RecordWorkers::Result& result, Clock::time_point now);
    bool ReadKeys(FieldReader& in, std::vector<ServiceStore::ListingKey>& keys);
    // The host list asked for, from the listings read (null: they could not be).
    void AnswerHostList(ClientLink& c, uint32_t id, const std::vector<uint32_t>& wanted, const std::string& filterText,
                        const std::vector<ServiceStore::Listing>* read, const RecordWorkers::Result& r);
    void Close(ClientLink& c);
};

bool OnlineService::State::ReadKeys(FieldReader& in, std::vector<ServiceStore::ListingKey>& keys)
{
    const uint32_t count = in.U32();
    if (!in.Ok() || count > kMaxKeys) return false;
    std::vector<ServiceStore::ListingKey> read;
    for (uint32_t i = 0; i < count; ++i) {
        ServiceStore::ListingKey k;
        k.id = in.U32();
        k.name = in.Text();
        k.value = in.Text();
        if (!in.Ok()) return false;
        read.push_back(std::move(k));
    }
    if (!in.Done()) return false;
    // A key named again takes its new value; the others keep theirs.
    for (ServiceStore::ListingKey& k : read) {
        auto it = std::find_if(keys.begin(), keys.end(), [&](const ServiceStore::ListingKey& held) {
            return held.id == k.id || held.name == k.name;
        });
        if (it == keys.end()) keys.push_back(std::move(k));
        else *it = std::move(k);
    }
    if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
    return true;
}

bool OnlineService::State::HandleLogin(ClientLink& c, const Frame& frame, bool login)
{
    FieldReader in(frame);
    std::string nick = in.Text();
    std::string email = in.Text();
    std::string password = in.Text();
    if (!in.Done()) {
        WipeText(password);
        WipeText(email);
        return false;
    }
    PendingCheck check;
    check.serial = c.serial;
    check.requestId = frame.requestId;
    check.login = login;
    if (login && ++loginsAsked == settings.refusedLogin) {
        WipeText(password);
        WipeText(email);
        std::fprintf(stderr, "olservice: login %lld (\"%s\") refused as asked, result 0x%x\n",
                     static_cast<long long>(loginsAsked), LoggedText(nick).c_str(), unsigned(settings.refusedLoginResult));
        AnswerCheck(c, check, settings.refusedLoginResult, check.job.account);
        return true;
    }
    // The account is looked up on a worker; the texts wait here meanwhile, wiped whatever
    // becomes of them.
    check.job.email = std::move(email);
    check.job.password = std::move(password);
    std::shared_ptr<PendingCheck> held(new PendingCheck(std::move(check)), [](PendingCheck* p) {
        WipeText(p->job.password);
        WipeText(p->job.email);
        delete p;
    });
    auto account = std::make_shared<AccountStore::Account>();
    Defer(serviceWorkers, &c,
          [nick, account](ServiceStore& store, RecordWorkers::Result& r) {
              r.result = store.Accounts().FindAccount(nick, *account);
          },
          [this, held, account, nick](ClientLink* c, const RecordWorkers::Result& r) {
              if (!c) return;
              held->job.account = *account;
              // A nick without an account is checked like any other, against a hash that
              // never matches: its answer and its time say nothing of which accounts exist.
              if (r.result == kLoginBadNick) held->job.account = AccountStore::DecoyAccount(nick);
              QueueCheck(*c, *held, r.result == kLoginBadNick ? kLoginOk : r.result);
          });
    return true;
}

void OnlineService::State::QueueCheck(ClientLink& c, PendingCheck& check, int32_t found)
{
    if (found != kLoginOk) {
        WipeText(check.job.password);
        WipeText(check.job.email);
        AnswerCheck(c, check, found, check.job.account);
        return;
    }
    const std::string& nick = check.job.account.nick;
    check.client = c.client;
    // A bounded queue per account, and a share of it per source: a flood of guesses is
    // told to try later rather than held up in front of the account's owner.
    size_t fromSource = 0, forAccount = 0;
    for (const PendingCheck& w : waitingChecks)
        if (w.job.account.nick == check.job.account.nick) {
            ++forAccount;
            fromSource += w.client == check.client;
        }
    if (fromSource >= kSourceQueue || forAccount >= kAccountQueue) {
        WipeText(check.job.password);
        WipeText(check.job.email);
        if (MayLog(c))
            std::fprintf(stderr, "olservice: login for nick \"%s\" told to try later (%zu waiting, %zu from its source)\n",
                         LoggedText(nick).c_str(), forAccount, fromSource);
        AnswerCheck(c, check, kLoginTryLater, check.job.account);
        return;
    }
    check.ticket = ++nextTicket;
    check.job.ticket = check.ticket;
    c.checking = true;
    waitingChecks.push_back(std::move(check));
    DispatchChecks(Clock::now());
}

void OnlineService::State::DispatchChecks(Clock::time_point now)
{
    for (auto it = waitingChecks.begin(); it != waitingChecks.end();) {
        if (!FindLink(it->serial)) { // its connection closed
            WipeText(it->job.password);
            WipeText(it->job.email);
            it = waitingChecks.erase(it);
        } else {
            ++it;
        }
    }
    // Each account free to check takes, of its waiting checks whose source may be checked
    // now, the one of the source served least recently (the oldest among equals).
    for (;;) {
        auto chosen = waitingChecks.end();
        Clock::time_point chosenServed;
        for (auto it = waitingChecks.begin(); it != waitingChecks.end(); ++it) {
            const std::string& nick = it->job.account.nick;
            if (accountsChecking.count(nick)) continue;
            if (chosen != waitingChecks.end() && chosen->job.account.nick != nick) continue; // one account a pass
            const auto held = throttles.find({nick, it->client});
            const Clock::time_point served = held == throttles.end() ? Clock::time_point() : held->second.lastServed;
            if (held != throttles.end() && now < held->second.nextCheck) continue;
            if (chosen != waitingChecks.end() && served >= chosenServed) continue;
            chosen = it;
            chosenServed = served;
        }
        if (chosen == waitingChecks.end()) return;
        AccountThrottle& t = throttles[{chosen->job.account.nick, chosen->client}];
        t.checking = true;
        t.lastServed = now;
        accountsChecking[chosen->job.account.nick] = true;
        PendingCheck check = std::move(*chosen);
        waitingChecks.erase(chosen);
        PasswordWorkers::Job job = std::move(check.job);
        check.job.account = job.account;
        workers.Submit(std::move(job));
        runningChecks.emplace(check.ticket, std::move(check));
    }
}

void OnlineService::State::FinishCheck(const PendingCheck& check, int32_t result)
{
    const Clock::time_point now = Clock::now();
    AccountThrottle& t = throttles[{check.job.account.nick, check.client}];
    t.checking = false;
    accountsChecking.erase(check.job.account.nick);
    if (result == kLoginOk) {
        throttles.erase({check.job.account.nick, check.client});
    } else {
        if (now - t.windowStart > kAccountWindow) {
            t.windowStart = now;
            t.failures = 0;
        }
        if (++t.failures >= kAccountFailures) {
            t.nextCheck = now + kAccountSpacing;
            if (t.failures == kAccountFailures)
                std::fprintf(stderr, "olservice: nick \"%s\": %d failed logins from one source within %lld s; its checks are spaced\n",
                             LoggedText(check.job.account.nick).c_str(), t.failures,
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kAccountWindow).count()));
        }
    }
    if (ClientLink* c = FindLink(check.serial)) {
        c->checking = false;
        AnswerCheck(*c, check, result, check.job.account);
        Serve(*c, now);
    }
}

void OnlineService::State::AnswerCheck(ClientLink& c, const PendingCheck& check, int32_t result,
                                       const AccountStore::Account& account)
{
    const Clock::time_point now = Clock::now();
    if (result == kLoginOk) {
        c.failures = 0;
    } else if (result != kLoginServiceFault) {
        // A connection that keeps failing waits longer before each next frame of its own.
        ++c.failures;
        if (c.failures >= 2) {
            auto pause = kFirstLoginPause * (1 << std::min(c.failures - 2, 6));
            if (pause > kMostLoginPause) pause = std::chrono::duration_cast<decltype(pause)>(kMostLoginPause);
            c.resumeAt = now + pause;
        }
    }
    if (!check.login) {
        // Like a login, a failed check says only that the three did not match.
        const int32_t answer = result == kLoginOk                                      ? kCheckUserOk
                               : result == kLoginBadEmail || result == kLoginBadNick ||
                                         result == kLoginBadPassword                   ? kCheckUserBadPassword
                                                                                       : result;
        Send(c, FrameWriter(FrameKind::Done, check.requestId).I32(answer).Finish());
        return;
    }
    if (result != kLoginOk) {
        Send(c, FrameWriter(FrameKind::ConnectReply, check.requestId).I32(result).I32(0).Text("").Finish());
        return;
    }
    static const char kTicketChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t random[24];
    if (!FillRandom(random, sizeof random)) {
        Send(c, FrameWriter(FrameKind::ConnectReply, check.requestId).I32(kLoginServiceFault).I32(0).Text("").Finish());
        return;
    }
    std::string ticket;
    for (uint8_t r : random) ticket += kTicketChars[r % 62];
    // The connection's earlier login ends first (its tasks run in order), then the account
    // claims it.
    EndLogin(c);
    const int32_t profileId = account.profileId;
    const int64_t serial = c.serial;
    const uint32_t requestId = check.requestId;
    auto generation = std::make_shared<int64_t>(0);
    Defer(serviceWorkers, &c,
          [profileId, serial, generation](ServiceStore& store, RecordWorkers::Result& r) {
              Settle(store, r, store.ClaimLogin(profileId, serial, *generation));
          },
          [this, profileId, serial, requestId, ticket, generation, nick = account.nick](ClientLink* c,
                                                                                        const RecordWorkers::Result& r) {
              if (!c) {
                  // Closed meanwhile: the claim it made goes.
                  if (r.result == kRecordOk) ForgetLogin(nullptr, profileId, false, serial);
                  return;
              }
              if (r.result != kRecordOk) {
                  LogTask("login", r);
                  Send(*c, FrameWriter(FrameKind::ConnectReply, requestId).I32(kLoginServiceFault).I32(0).Text("").Finish());
                  return;
              }
              c->profileId = profileId;
              c->loginClaim = *generation;
              c->nick = nick;
              // One login per account: the earlier one, on any connection of any service
              // process, is told it logged in elsewhere. Two claims answered out of their
              // order here leave the later one logged in.
              bool overtaken = false;
              for (ClientLink& other : connections) {
                  if (&other == c || other.profileId != profileId) continue;
                  if (other.loginClaim < c->loginClaim)
                      LoggedInElsewhere(other);
                  else
                      overtaken = true;
              }
              Send(*c, FrameWriter(FrameKind::ConnectReply, requestId).I32(kLoginOk).I32(profileId).Text(ticket).Finish());
              if (overtaken) LoggedInElsewhere(*c);
              ReleaseHeldLoginPoll();
          });
}

void OnlineService::State::Serve(ClientLink& c, Clock::time_point now)
{
    Frame frame;
    if (Backed(c) && !c.backed) {
        c.backed = true;
        const size_t fromSource = sourceOutput[c.client];
        if (MayLog(c))
            std::fprintf(stderr, "olservice: connection %lld waits for %s answers to be read (%zu bytes unsent, %zu from its source)\n",
                         static_cast<long long>(c.serial), fromSource >= kMaxSourceOutput ? "its source's" : "its",
                         c.output.size(), fromSource);
    } else if (!Backed(c)) {
        c.backed = false;
    }
    while (!c.closing && !c.checking && !c.reading && now >= c.resumeAt && !Backed(c) && c.input.Next(frame)) {
        c.lastHeard = now;
        const Clock::time_point began = Clock::now();
        if (!Handle(c, frame)) {
            std::fprintf(stderr, "olservice: frame of kind %u at request %u damaged; connection closed\n",
                         unsigned(frame.kind), frame.requestId);
            c.closing = true;
        }
        if (IsCostly(frame.kind) && !PayCostly(c, now, Clock::now() - began)) break;
    }
    if (c.input.Damaged()) {
        std::fprintf(stderr, "olservice: %s; connection closed\n", LoggedText(c.input.Error()).c_str());
        c.closing = true;
    }
}

bool OnlineService::State::IsCostly(FrameKind kind)
{
    switch (kind) {
    case FrameKind::ListUpdate:
    case FrameKind::RecordSearch:
    case FrameKind::RecordOwn:
    case FrameKind::RecordSpecific:
    case FrameKind::RecordCount:
    case FrameKind::FileDownload: return true;
    default: return false;
    }
}

bool OnlineService::State::PayCostly(ClientLink& c, Clock::time_point now, Clock::duration took, bool request)
{
    const double rate = std::max(1, settings.costlyRequestsPerSecond);
    const double burst = 2 * rate;
    if (!c.costlyStarted) {
        c.costlyStarted = true;
        c.costlyTokens = burst;
    } else {
        const double seconds = std::chrono::duration<double>(now - c.costlyCounted).count();
        c.costlyTokens = std::min(burst, c.costlyTokens + seconds * rate);
    }
    c.costlyCounted = now;
    // One for the request, and one more for each 10 ms of the service's time it took: a
    // client's slow reads leave it a small share of the service, whatever their number.
    c.costlyTokens -= (request ? 1 : 0) + std::chrono::duration<double, std::milli>(took).count() / kCostlyUnitMs;
    if (c.costlyTokens >= 0) return true;
    // Its next frame waits until the count is back at zero.
    c.resumeAt = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(-c.costlyTokens / rate));
    if (MayLog(c))
        std::fprintf(stderr, "olservice: connection %lld asks more than %d costly requests a second; it waits\n",
                     static_cast<long long>(c.serial), settings.costlyRequestsPerSecond);
    return false;
}

void OnlineService::State::Close(ClientLink& c)
{
    if (c.logHeld > 0)
        std::fprintf(stderr, "olservice: connection %lld: %lld more line(s) not logged before it closed\n",
                     static_cast<long long>(c.serial), static_cast<long long>(c.logHeld));
    // Its jobs not begun are dropped; the one under way, if any, finds it gone and undoes
    // what it made. Its login and listing go now, as the service's own work.
    c.deferred.clear();
    if (c.profileId != 0 || c.reporting) ForgetLogin(nullptr, c.profileId, c.reporting, c.serial);
    c.profileId = 0;
    c.reporting = false;
    c.tls.reset();
    ::close(c.fd);
    c.fd = -1;
}

bool OnlineService::State::Handle(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    switch (frame.kind) {
    case FrameKind::Availability: {
        in.Text();
        if (!in.Done()) return false;
        Send(c, FrameWriter(FrameKind::AvailabilityReply, id).I32(settings.availability).Finish());
        return true;
    }
    case FrameKind::PresenceConnect: return HandleLogin(c, frame, true);
    case FrameKind::PresenceCheckUser: return HandleLogin(c, frame, false);
    case FrameKind::AuthLogin: {
        if (!in.Done()) return false;
        if (c.profileId == 0) {
            Send(c, FrameWriter(FrameKind::AuthReply, id).I32(1).Finish());
            return true;
        }
        uint8_t certificate[kCertificateSize] = {};
        uint8_t privateData[kPrivateDataSize];
        ZUN::StoreLittleEndian<uint32_t>(certificate, 1);
        ZUN::StoreLittleEndian<uint32_t>(certificate + 4, uint32_t(c.profileId));
        std::memcpy(certificate + 8, c.nick.data(), c.nick.size() < 30 ? c.nick.size() : 30);
        if (!FillRandom(privateData, sizeof privateData)) {
            Send(c, FrameWriter(FrameKind::AuthReply, id).I32(1).Finish());
            return true;
        }
        Send(c, FrameWriter(FrameKind::AuthReply, id)
                    .I32(0)
                    .Bytes(certificate, sizeof certificate)
                    .Bytes(privateData, sizeof privateData)
                    .Finish());
        ZUN::SecureWipe(privateData, sizeof privateData);
        return true;
    }
    case FrameKind::PresenceStatus: {
        const int32_t status = in.I32();
        std::string text = in.Text();
        std::string location = in.Text();
        if (!in.Done()) return false;
        c.status = status;
        if (c.profileId == 0) {
            Done(c, id, 1);
            return true;
        }
        Defer(serviceWorkers, &c,
              [profileId = c.profileId, presence = Presence{status, std::move(text), std::move(location)}](
                  ServiceStore& store, RecordWorkers::Result& r) { Settle(store, r, store.SetPresence(profileId, presence)); },
              [this, id](ClientLink* c, const RecordWorkers::Result& r) {
                  LogTask("presence", r);
                  if (c) Done(*c, id, r.result == kRecordOk ? 0 : 1);
              });
        return true;
    }
    case FrameKind::ReportAddress: {
        const uint32_t own = in.U32();
        if (!in.Done()) return false;
        // A machine's own unicast address: none of 0.0.0.0/8, nor multicast, reserved or
        // broadcast ones (224.0.0.0 and up), which joiners would be sent to.
        const bool unicast = (own >> 24) != 0 && (own >> 24) < 224;
        if (unicast) c.ownAddress = own;
        Done(c, id, unicast ? 0 : 1);
        return true;
    }
    case FrameKind::KeepAlive:
        // Heard, and so no longer idle; nothing to answer.
        return in.Done();
    case FrameKind::PresenceDisconnect:
        if (!in.Done()) return false;
        EndLogin(c, [this, id](ClientLink* c, const RecordWorkers::Result&) {
            if (c) Done(*c, id, 0);
        });
        return true;
    case FrameKind::ReportStart:
    case FrameKind::ReportUpdate: {
        const bool start = frame.kind == FrameKind::ReportStart;
        const uint16_t port = start ? in.U16() : 0;
        std::vector<ServiceStore::ListingKey> keys = start ? std::vector<ServiceStore::ListingKey>() : c.keys;
        if (!ReadKeys(in, keys)) return false;
        // Only a logged-in account lists a host, one host per account.
        if (c.profileId == 0 || (!start && !c.reporting)) {
            Done(c, id, 1);
            return true;
        }
        // The listing names its account as the service knows it, whatever the client wrote:
        // nobody lists a match under another player's name.
        for (ServiceStore::ListingKey& k : keys)
            if (k.name == "hostname") k.value = c.nick;
        ServiceStore::Listing listing;
        listing.owner = c.profileId;
        listing.gamePort = start ? port : c.gamePort;
        // Reached from elsewhere at the address its connection comes from; on its own
        // network at the one it says is its own.
        listing.publicIp = c.source;
        listing.privateIp = c.ownAddress ? c.ownAddress : c.source;
        listing.keys = keys;
        const uint16_t gamePort = listing.gamePort;
        Defer(listingWorkers, &c,
              [serial = c.serial, listing = std::move(listing)](ServiceStore& store, RecordWorkers::Result& r) {
                  Settle(store, r, store.SetListing(serial, listing));
              },
              [this, id, start, gamePort, keys = std::move(keys), serial = c.serial](ClientLink* c,
                                                                                      const RecordWorkers::Result& r) mutable {
                  if (!c) {
                      // Closed meanwhile: the listing it made goes.
                      if (r.result == kRecordOk) ForgetLogin(nullptr, 0, true, serial);
                      return;
                  }
                  if (r.result != kRecordOk) {
                      LogTask("listing", r);
                      Done(*c, id, 1);
                      return;
                  }
                  c->keys = std::move(keys);
                  c->gamePort = gamePort;
                  c->reporting = true;
                  if (start && !hostDropArmed && settings.dropHostDelayMs >= 0) {
                      hostDropArmed = true;
                      c->dropping = true;
                      c->dropAt = Clock::now() + std::chrono::milliseconds(settings.dropHostDelayMs);
                      c->dropReason = std::to_string(settings.dropHostDelayMs) + " ms after it listed its match";
                  }
                  Done(*c, id, 0);
              });
        return true;
    }
    case FrameKind::ReportStop:
        if (!in.Done()) return false;
        if (!c.reporting) {
            Done(c, id, 0);
            return true;
        }
        c.reporting = false;
        ForgetLogin(&c, 0, true, c.serial, [this, id](ClientLink* c, const RecordWorkers::Result&) {
            if (c) Done(*c, id, 0);
        });
        return true;
    case FrameKind::ListUpdate: {
        const uint32_t count = in.U32();
        if (!in.Ok() || count > kMaxKeys) return false;
        std::vector<uint32_t> wanted(count);
        for (uint32_t& k : wanted) k = in.U32();
        const std::string filterText = in.Text();
        if (!in.Done()) return false;
        // What a player's search asked for is logged: the checks read it back.
        if (MayLog(c))
            std::fprintf(stderr, "olservice: host list asked by profile %d, filter \"%s\"\n", c.profileId,
                         LoggedText(filterText).c_str());
        if (settings.dropSearch && !searchDropArmed && c.profileId > 0) {
            searchDropArmed = true;
            std::fprintf(stderr, "olservice: connection %lld of profile %d dropped as asked (its host list unanswered)\n",
                         static_cast<long long>(c.serial), c.profileId);
            c.closing = true;
            return true;
        }
        auto listings = std::make_shared<std::vector<ServiceStore::Listing>>();
        Defer(
            listingWorkers, &c,
            [listings](ServiceStore& store, RecordWorkers::Result& r) {
                Settle(store, r, store.ReadListings(UnixSeconds(), *listings));
            },
            [this, id, wanted, filterText, listings](ClientLink* link, const RecordWorkers::Result& r) {
                if (link) AnswerHostList(*link, id, wanted, filterText, r.result == kRecordOk ? listings.get() : nullptr, r);
            },
            true);
        return true;
    }
    case FrameKind::NatCookie:
        in.U32();
        in.U16();
        in.I32();
        if (!in.Done()) return false;
        Done(c, id, 0);
        return true;
    case FrameKind::CompetitionCreate:
    case FrameKind::CompetitionSetSession:
    case FrameKind::CompetitionIntention:
    case FrameKind::CompetitionReport:
        return HandleCompetition(c, frame);
    case FrameKind::RecordCreate:
    case FrameKind::RecordUpdate:
    case FrameKind::RecordDelete:
    case FrameKind::RecordSearch:
    case FrameKind::RecordOwn:
    case FrameKind::RecordSpecific:
    case FrameKind::RecordCount:
    case FrameKind::RecordLimit:
        return HandleRecords(c, frame);
    case FrameKind::FileUpload:
    case FrameKind::FileDownload:
        return HandleFiles(c, frame);
    case FrameKind::UsageReport:
        in.U32();
        in.I32();
        in.Text();
        in.I32();
        if (!in.Done()) return false;
        Done(c, id, 1);
        return true;
    default:
        return false;
    }
}

void OnlineService::State::AnswerHostList(ClientLink& c, uint32_t id, const std::vector<uint32_t>& wanted,
                                          const std::string& filterText, const std::vector<ServiceStore::Listing>* read,
                                          const RecordWorkers::Result& r)
{
    // The answer of a search held back leaves the output as it is, for later.
    const size_t queued = c.output.size();
    const bool hold = settings.holdSearchMs >= 0 && !searchHoldArmed && c.profileId > 0;
    if (hold) searchHoldArmed = true;
    struct Holder {
        ClientLink& c;
        size_t queued;
        bool hold;
        int32_t ms;
        ~Holder()
        {
            if (!hold) return;
            c.held.assign(c.output.begin() + std::ptrdiff_t(queued), c.output.end());
            c.output.resize(queued);
            c.holding = true;
            c.releaseAt = Clock::now() + std::chrono::milliseconds(ms);
            c.resumeAt = c.releaseAt;
            std::fprintf(stderr, "olservice: host list of profile %d held back %d ms as asked\n", c.profileId,
                         int(ms));
        }
    } holder{c, queued, hold, settings.holdSearchMs};
    ServerFilter filter;
    std::string error;
    if (!filter.Parse(filterText, error)) {
        Send(c, FrameWriter(FrameKind::QueryError, id).Text(error).Finish());
        return;
    }
    if (!read) {
        LogTask("listings", r);
        Send(c, FrameWriter(FrameKind::QueryError, id).Text("the master server cannot read its list").Finish());
        return;
    }
    std::vector<ServiceStore::Listing> listings = *read;
    // The listed matches nobody hosts: copies of the first match found, renamed.
    if (settings.listMatches > 0) {
        for (const ServiceStore::Listing& host : listings) {
            std::map<std::string, std::string> values;
            for (const ServiceStore::ListingKey& k : host.keys) values[k.name] = k.value;
            if (!filter.Matches(values)) continue;
            const std::vector<ServiceStore::Listing> copies = ListedCopies(host, settings.listMatches);
            listings.insert(listings.end(), copies.begin(), copies.end());
            std::fprintf(stderr, "olservice: %d listed match(es) nobody hosts answered beside %zu hosted, as asked\n",
                         settings.listMatches, listings.size() - copies.size());
            break;
        }
    }
    for (const ServiceStore::Listing& host : listings) {
        std::map<std::string, std::string> values;
        for (const ServiceStore::ListingKey& k : host.keys) values[k.name] = k.value;
        if (!filter.Matches(values)) continue;
        FrameWriter w(FrameKind::ServerAdded, id);
        // The owner's profile id is the service's own word, so that an invitation names
        // the account whose match it is, not a name a listing could carry.
        w.Text(DottedAddress(host.publicIp)).U16(host.gamePort).Text(DottedAddress(host.privateIp)).U16(host.gamePort);
        w.U8(1).I32(host.owner);
        std::vector<const ServiceStore::ListingKey*> found;
        for (uint32_t k : wanted)
            for (const ServiceStore::ListingKey& held : host.keys)
                if (held.id == k) {
                    found.push_back(&held);
                    break;
                }
        w.U32(uint32_t(found.size()));
        for (const ServiceStore::ListingKey* k : found) w.U32(k->id).Text(k->value);
        Send(c, w.Finish());
    }
    // The asker's public address as the master server sees it: where its connection comes from.
    Send(c, FrameWriter(FrameKind::UpdateComplete, id).U32(htonl(c.source ? c.source : INADDR_LOOPBACK)).Finish());
}

bool OnlineService::State::HandleCompetition(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    const int64_t now = UnixSeconds();
    const ServiceStore::CompetitionRules& rules = settings.competitions;
    switch (frame.kind) {
    case FrameKind::CompetitionCreate: {
        if (!in.Done()) return false;
        std::string made;
        if (c.profileId == 0 || !RandomIdText(made)) {
            CompetitionReply(c, id, nullptr);
            return true;
        }
        Defer(serviceWorkers, &c,
              [made, creator = c.profileId, now, rules](ServiceStore& store, RecordWorkers::Result& r) {
                  Settle(store, r, store.CreateCompetition(made, creator, now, rules));
              },
              [this, id, made](ClientLink* c, const RecordWorkers::Result& r) {
                  if (!c) return;
                  if (r.result != kRecordOk) {
                      if (MayLog(*c))
                          std::fprintf(stderr, "olservice: competition session of profile %d refused: %s\n", c->profileId,
                                       LoggedText(r.error).c_str());
                      CompetitionReply(*c, id, nullptr);
                      return;
                  }
                  c->competition = made;
                  CompetitionReply(*c, id, &made);
              });
        return true;
    }
    case FrameKind::CompetitionSetSession: {
        std::string wanted(kCompetitionIdSize, '\0');
        in.Bytes(wanted.data(), wanted.size());
        if (!in.Done()) return false;
        if (c.profileId == 0) {
            Done(c, id, 1);
            return true;
        }
        auto known = std::make_shared<bool>(false);
        Defer(serviceWorkers, &c,
              [wanted, now, rules, known](ServiceStore& store, RecordWorkers::Result& r) {
                  Settle(store, r, store.CompetitionExists(wanted, now, rules, *known));
              },
              [this, id, wanted, known](ClientLink* c, const RecordWorkers::Result& r) {
                  LogTask("session", r);
                  if (!c) return;
                  if (*known) c->competition = wanted;
                  Done(*c, id, *known ? 0 : 1);
              });
        return true;
    }
    case FrameKind::CompetitionIntention: {
        in.U8(); // authoritative or not: every intention is recorded alike
        if (!in.Done()) return false;
        std::string connection;
        if (c.profileId == 0 || c.competition.empty() || !RandomIdText(connection)) {
            CompetitionReply(c, id, nullptr);
            return true;
        }
        Defer(serviceWorkers, &c,
              [session = c.competition, connection, account = c.profileId, now, rules](ServiceStore& store,
                                                                                        RecordWorkers::Result& r) {
                  Settle(store, r, store.AddCompetitionConnection(session, connection, account, now, rules));
              },
              [this, id, connection](ClientLink* c, const RecordWorkers::Result& r) {
                  if (c) CompetitionReply(*c, id, r.result == kRecordOk ? &connection : nullptr);
              });
        return true;
    }
    case FrameKind::CompetitionReport: {
        CompetitionReport report;
        std::string error;
        if (!ReadCompetitionReport(in, report, error)) {
            std::fprintf(stderr, "olservice: %s\n", LoggedText(error).c_str()); // the connection closes
            return false;
        }
        // A machine reports its own player's race once, in the session it took, with values
        // one race can give; the record takes the account's nick, not the report's.
        // A taken report is answered 0 whatever becomes of its session: the other machines'
        // word decides whether it counts, and a writer refused would be logged out.
        StatisticsTables::Changes changes;
        if (c.profileId == 0 || c.competition.empty()) error = "no login or no session";
        else if (statistics.Plan(report, uint32_t(c.profileId), changes, error)) {
            auto outcome = std::make_shared<std::string>();
            Defer(serviceWorkers, &c,
                  [session = c.competition, account = c.profileId, nick = c.nick, now, rules,
                   tables = statistics.GetDescription(), changes, outcome](ServiceStore& store, RecordWorkers::Result& r) {
                      Settle(store, r,
                             store.SubmitCompetitionReport(session, account, changes.connectionId, nick, now, rules, tables,
                                                           changes, outcome.get()));
                  },
                  [this, id, outcome](ClientLink* c, const RecordWorkers::Result& r) {
                      if (c) AnswerReport(*c, id, r.result, r.result == kRecordOk ? *outcome : r.error);
                  });
            return true;
        }
        AnswerReport(c, id, kRecordNoPermission, error);
        return true;
    }
    default:
        return false;
    }
}

void OnlineService::State::AnswerReport(ClientLink& c, uint32_t id, int32_t result, const std::string& said)
{
    if (!MayLog(c)) {
    } else if (result != kRecordOk) {
        std::fprintf(stderr, "olservice: report of profile %d refused: %s\n", c.profileId, LoggedText(said).c_str());
    } else {
        std::fprintf(stderr, "olservice: report of profile %d taken; its session %s\n", c.profileId, said.c_str());
    }
    // The line goes after the answer, taken or refused: the race is over on that machine.
    if (c.profileId != 0 && !reportDropArmed && !settings.dropReportNick.empty() && c.nick == settings.dropReportNick) {
        reportDropArmed = true;
        c.dropping = true;
        c.dropAt = Clock::now() + std::chrono::milliseconds(settings.dropReportDelayMs);
        c.dropReason = std::to_string(settings.dropReportDelayMs) + " ms after it reported its race";
    }
    Done(c, id, result == kRecordOk ? 0 : 1);
}

void OnlineService::State::RecordReply(ClientLink& c, uint32_t id, int32_t result, int32_t first, int32_t second)
{
    Send(c, FrameWriter(FrameKind::RecordReply, id).I32(result).I32(first).I32(second).Finish());
}

void OnlineService::State::RecordsReply(ClientLink& c, uint32_t id, int32_t result,
                                        const std::vector<RecordValues>& found)
{
    FrameWriter w(FrameKind::RecordsReply, id);
    w.I32(result);
    WriteRecords(w, found);
    std::vector<uint8_t> bytes = w.Finish();
    // A page of long texts may outgrow a frame: the asker gets a refusal, not a cut reply.
    if (bytes.size() - 4 > kMaxFrameLength) {
        LogRefusal(c, "search reply beyond a frame", kRecordBadRequest);
        FrameWriter refusal(FrameKind::RecordsReply, id);
        refusal.I32(kRecordBadRequest).U32(0);
        bytes = refusal.Finish();
    }
    Send(c, std::move(bytes));
}

void OnlineService::State::LogRefusal(ClientLink& c, const char* what, int32_t result, const std::string* reason)
{
    if (!MayLog(c)) return;
    std::fprintf(stderr, "olservice: %s of profile %d refused (%d): %s\n", what, c.profileId, result,
                 LoggedText(reason ? *reason : records.GetLastError()).c_str());
}

bool OnlineService::State::HandRead(ClientLink& c, uint32_t id, RecordWorkers::Job job)
{
    if (!recordWorkers.IsRunning()) return false;
    PendingRead read;
    read.serial = c.serial;
    read.requestId = id;
    read.kind = job.kind;
    HandJob(recordWorkers, &c, std::move(read), std::move(job));
    return true;
}

void OnlineService::State::Defer(RecordWorkers& pool, ClientLink* c, RecordWorkers::Task task, TaskAnswer answer,
                                 bool costly)
{
    RecordWorkers::Job job;
    job.kind = RecordWorkers::Kind::Task;
    job.task = std::move(task);
    PendingRead read;
    read.serial = c ? c->serial : 0;
    read.kind = job.kind;
    read.answer = std::move(answer);
    read.costly = costly;
    HandJob(pool, c, std::move(read), std::move(job));
}

void OnlineService::State::HandJob(RecordWorkers& pool, ClientLink* c, PendingRead read, RecordWorkers::Job job)
{
    if (c && (c->reading || !c->deferred.empty())) {
        c->deferred.push_back({&pool, std::move(job), std::move(read)});
        return;
    }
    Dispatch(pool, c, std::move(read), std::move(job));
}

void OnlineService::State::Dispatch(RecordWorkers& pool, ClientLink* c, PendingRead read, RecordWorkers::Job job)
{
    if (!pool.IsRunning()) {
        // No workers: this thread's own connection does it now.
        job.ticket = ++nextTicket;
        runningReads[job.ticket] = std::move(read);
        if (c) c->reading = true;
        AnswerRead(RecordWorkers::Run(store, job), Clock::now());
        return;
    }
    job.ticket = ++nextTicket;
    runningReads[job.ticket] = std::move(read);
    if (c) c->reading = true;
    pool.Submit(std::move(job));
}

void OnlineService::State::AnswerRead(const RecordWorkers::Result& r, Clock::time_point now)
{
    const auto it = runningReads.find(r.ticket);
    if (it == runningReads.end()) return;
    PendingRead read = std::move(it->second);
    runningReads.erase(it);
    ClientLink* c = read.serial != 0 ? FindLink(read.serial) : nullptr;
    if (c) {
        c->reading = false;
        c->lastHeard = now;
    }
    if (read.answer) {
        read.answer(c, r);
        if (c && read.costly) PayCostly(*c, now, r.took, false);
    } else if (c) {
        AnswerRecords(*c, read, r, now);
    }
    // The connection's next job, in the order they came.
    if (c && !c->reading && !c->deferred.empty()) {
        DeferredJob next = std::move(c->deferred.front());
        c->deferred.pop_front();
        Dispatch(*next.pool, c, std::move(next.read), std::move(next.job));
    }
}

void OnlineService::State::AnswerRecords(ClientLink& link, const PendingRead& read, const RecordWorkers::Result& r,
                                         Clock::time_point now)
{
    ClientLink* const c = &link;
    static const char* const kWhat[] = {"record search", "own records",   "specific records", "record count",
                                        "record create", "record update", "record delete"};
    if (r.result != kRecordOk) LogRefusal(*c, kWhat[size_t(read.kind)], r.result, &r.error);
    switch (read.kind) {
    case RecordWorkers::Kind::Count:
    case RecordWorkers::Kind::Create: RecordReply(*c, read.requestId, r.result, r.result == kRecordOk ? r.count : -1); break;
    case RecordWorkers::Kind::Update:
    case RecordWorkers::Kind::Delete: RecordReply(*c, read.requestId, r.result); break;
    default: RecordsReply(*c, read.requestId, r.result, r.found); break;
    }
    // The read's time is paid now it is known (the request itself was paid when it came).
    PayCostly(*c, now, r.took, false);
}

bool OnlineService::State::HandleRecords(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    const std::string table = in.Text();
    // Records are the logged-in account's; the kit asks nothing of the storage without a login.
    const bool account = c.profileId > 0;
    if (account && !loginDropArmed && !settings.dropLoginTable.empty() && table == settings.dropLoginTable) {
        loginDropArmed = true;
        c.dropping = true;
        c.dropAt = Clock::now() + std::chrono::milliseconds(settings.dropLoginDelayMs);
        c.dropReason = std::to_string(settings.dropLoginDelayMs) + " ms after its first use of \"" + table + "\"";
    }
    if ((frame.kind == FrameKind::RecordCreate || frame.kind == FrameKind::RecordUpdate ||
         frame.kind == FrameKind::RecordDelete) &&
        IsStatisticsTable(table)) {
        LogRefusal(c, "write to a statistics table", kRecordNoPermission);
        RecordReply(c, id, kRecordNoPermission);
        return true;
    }
    switch (frame.kind) {
    case FrameKind::RecordCreate: {
        RecordValues fields;
        if (!ReadRecordValues(in, fields) || !in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Create;
            job.table = table;
            job.owner = c.profileId;
            job.fields = std::move(fields);
            if (HandRead(c, id, std::move(job))) return true;
        }
        int32_t recordId = -1;
        const int32_t result = account ? records.Create(table, c.profileId, fields, recordId) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record create", result);
        RecordReply(c, id, result, recordId);
        return true;
    }
    case FrameKind::RecordUpdate: {
        const int32_t recordId = in.I32();
        RecordValues fields;
        if (!ReadRecordValues(in, fields) || !in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Update;
            job.table = table;
            job.owner = c.profileId;
            job.recordIds = {recordId};
            job.fields = fields;
            if (HandRead(c, id, std::move(job))) return true;
        }
        const int32_t result = account ? records.Update(table, c.profileId, recordId, fields) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record update", result);
        RecordReply(c, id, result);
        return true;
    }
    case FrameKind::RecordDelete: {
        const int32_t recordId = in.I32();
        if (!in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Delete;
            job.table = table;
            job.owner = c.profileId;
            job.recordIds = {recordId};
            if (HandRead(c, id, std::move(job))) return true;
        }
        const int32_t result = account ? records.Delete(table, c.profileId, recordId) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record delete", result);
        RecordReply(c, id, result);
        return true;
    }
    case FrameKind::RecordSearch: {
        RecordSearch search;
        search.table = table;
        if (!ReadFieldNames(in, search.fieldNames)) return false;
        search.filter = in.Text();
        search.sort = in.Text();
        search.offset = in.I32();
        search.maxRecords = in.I32();
        search.targetFilter = in.Text();
        search.surroundingCount = in.I32();
        const uint32_t owners = in.U32();
        if (!in.Ok() || owners > kMaxSearchOwners) return false;
        for (uint32_t i = 0; i < owners; ++i) search.ownerIds.push_back(in.I32());
        in.U8(); // the cache flag: every search reads the storage
        if (!in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Search;
            job.search = search;
            if (HandRead(c, id, std::move(job))) return true;
        }
        std::vector<RecordValues> found;
        const int32_t result = account ? records.Search(search, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record search", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordOwn: {
        std::vector<std::string> names;
        if (!ReadFieldNames(in, names) || !in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Own;
            job.table = table;
            job.owner = c.profileId;
            job.names = names;
            if (HandRead(c, id, std::move(job))) return true;
        }
        std::vector<RecordValues> found;
        const int32_t result = account ? records.GetOwnRecords(table, c.profileId, names, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "own records", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordSpecific: {
        const uint32_t count = in.U32();
        if (!in.Ok() || count > kMaxSpecificRecords) return false;
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < count; ++i) ids.push_back(in.I32());
        std::vector<std::string> names;
        if (!ReadFieldNames(in, names) || !in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Specific;
            job.table = table;
            job.recordIds = ids;
            job.names = names;
            if (HandRead(c, id, std::move(job))) return true;
        }
        std::vector<RecordValues> found;
        const int32_t result = account ? records.GetSpecificRecords(table, ids, names, found) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "specific records", result);
        RecordsReply(c, id, result, found);
        return true;
    }
    case FrameKind::RecordCount: {
        const std::string filter = in.Text();
        in.U8();
        if (!in.Done()) return false;
        if (account && recordWorkers.IsRunning()) {
            RecordWorkers::Job job;
            job.kind = RecordWorkers::Kind::Count;
            job.table = table;
            job.filter = filter;
            if (HandRead(c, id, std::move(job))) return true;
        }
        int32_t count = 0;
        const int32_t result = account ? records.Count(table, filter, count) : kRecordNoPermission;
        if (result != kRecordOk) LogRefusal(c, "record count", result);
        RecordReply(c, id, result, count);
        return true;
    }
    case FrameKind::RecordLimit: {
        if (!in.Done()) return false;
        if (!account) {
            RecordReply(c, id, kRecordNoPermission);
            return true;
        }
        auto counts = std::make_shared<std::pair<int32_t, int32_t>>(0, 0);
        Defer(recordWorkers, &c,
              [table, owner = c.profileId, counts](ServiceStore& store, RecordWorkers::Result& r) {
                  r.result = store.Records().GetLimit(table, owner, counts->first, counts->second);
                  if (r.result != kRecordOk) r.error = store.Records().GetLastError();
              },
              [this, id, counts](ClientLink* c, const RecordWorkers::Result& r) {
                  if (c) RecordReply(*c, id, r.result, counts->first, counts->second);
              });
        return true;
    }
    default:
        return false;
    }
}

namespace {

std::string FileHeaders(int32_t result, int32_t fileId)
{
    std::string headers = "Sake-File-Result: " + std::to_string(result) + "\r\n";
    if (fileId >= 0) headers += "Sake-File-Id: " + std::to_string(fileId) + "\r\n";
    return headers;
}

} // namespace

bool OnlineService::State::HandleFiles(ClientLink& c, const Frame& frame)
{
    FieldReader in(frame);
    const uint32_t id = frame.requestId;
    if (frame.kind == FrameKind::FileUpload) {
        const std::string name = in.Text();
        const std::string contentType = in.Text();
        const uint32_t size = in.U32();
        if (!in.Ok() || size > frame.fields.size()) return false;
        std::vector<uint8_t> data(size);
        if (!in.Bytes(data.data(), size) || !in.Done()) return false;
        if (c.profileId <= 0) {
            LogRefusal(c, "file upload", kRecordNoPermission);
            Send(c, FrameWriter(FrameKind::FileReply, id).Text(FileHeaders(kFileResultFailed, -1)).U32(0).Finish());
            return true;
        }
        auto fileId = std::make_shared<int32_t>(-1);
        Defer(recordWorkers, &c,
              [owner = c.profileId, name, contentType, data = std::move(data), fileId](ServiceStore& store,
                                                                                       RecordWorkers::Result& r) {
                  r.result = store.Records().StoreFile(owner, name, contentType, data, *fileId);
                  if (r.result != kRecordOk) r.error = store.Records().GetLastError();
              },
              [this, id, fileId](ClientLink* c, const RecordWorkers::Result& r) {
                  if (!c) return;
                  const int32_t fileResult = r.result == kRecordOk            ? kFileResultSuccess
                                             : r.result == kRecordFileTooLarge ? kFileResultTooLarge
                                                                               : kFileResultFailed;
                  if (r.result != kRecordOk) LogRefusal(*c, "file upload", r.result, &r.error);
                  Send(*c, FrameWriter(FrameKind::FileReply, id).Text(FileHeaders(fileResult, *fileId)).U32(0).Finish());
              });
        return true;
    }
    const int32_t fileId = in.I32();
    const uint32_t most = in.U32();
    if (!in.Done()) return false;
    const auto answer = [this, id, most](ClientLink* c, const RecordWorkers::Result& r, std::vector<uint8_t>& data) {
        if (!c) return;
        int32_t fileResult = r.result == kRecordOk         ? kFileResultSuccess
                             : r.result == kRecordNotFound ? kFileResultNotFound
                                                           : kFileResultFailed;
        // The asker's buffer takes no more than it said: a larger file is refused whole.
        if (fileResult == kFileResultSuccess && data.size() > most) fileResult = kFileResultTooLarge;
        if (fileResult != kFileResultSuccess) data.clear();
        FrameWriter w(FrameKind::FileReply, id);
        w.Text(FileHeaders(fileResult, -1)).U32(uint32_t(data.size()));
        if (!data.empty()) w.Bytes(data.data(), data.size());
        Send(*c, w.Finish());
    };
    if (c.profileId <= 0) {
        RecordWorkers::Result refused;
        refused.result = kRecordNoPermission;
        std::vector<uint8_t> none;
        answer(&c, refused, none);
        return true;
    }
    auto data = std::make_shared<std::vector<uint8_t>>();
    Defer(
        recordWorkers, &c,
        [fileId, data](ServiceStore& store, RecordWorkers::Result& r) {
            r.result = store.Records().LoadFile(fileId, *data);
            if (r.result != kRecordOk) r.error = store.Records().GetLastError();
        },
        [answer, data](ClientLink* c, const RecordWorkers::Result& r) { answer(c, r, *data); }, true);
    return true;
}

namespace {

// The "CommonData" record: the folder's content table file, when there is one, and the home
// page, when one is given; false with the reason when the file is there but cannot be read or
// stored. A published record always has both fields, so that the game's searches for either
// find a field (a table without the file has the id 0: the game's fetch stops there).
bool PublishCommonData(const std::string& folder, const std::string& homePage, SqlRecordStore& records,
                       std::string& error)
{
    RecordValue home;
    home.name = OnlineService::kHomePageField;
    home.type = kRecordValueWideText;
    home.text = homePage;
    const std::string path = folder.empty() ? std::string() : folder + "/" + OnlineService::kContentTableFile;
    std::ifstream file;
    if (!path.empty()) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        if (homePage.empty()) return true; // nothing to publish: the table stays unwritten
        RecordValue noTable;
        noTable.name = OnlineService::kContentTableField;
        noTable.type = kRecordValueInt;
        noTable.integer = 0;
        if (records.PublishServiceRecord(OnlineService::kCommonDataTable, {noTable, home}) != kRecordOk) {
            error = "the home page: " + records.GetLastError();
            return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kMaxStoredFileSize) {
            error = path + ": larger than " + std::to_string(kMaxStoredFileSize) + " bytes";
            return false;
        }
    }
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (records.PublishServiceFile(OnlineService::kCommonDataTable, OnlineService::kContentTableField,
                                   OnlineService::kContentTableFile, bytes, {home}) != kRecordOk) {
        error = path + ": " + records.GetLastError();
        return false;
    }
    return true;
}

} // namespace

OnlineService::OnlineService() : m_state(std::make_unique<State>()) {}

OnlineService::~OnlineService()
{
    Stop();
}

namespace {

bool MakePipe(int& readEnd, int& writeEnd, std::string& error)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    readEnd = fds[0];
    writeEnd = fds[1];
    return true;
}

// The connections the descriptor limit leaves room for, at most the wanted number.
int ConnectionRoom(int wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const long room = long(limit.rlim_cur) - kReservedDescriptors;
        if (room < wanted) return room > 1 ? int(room) : 1;
    }
    return wanted > 0 ? wanted : 1;
}

} // namespace

bool OnlineService::Start(const Settings& settings, std::string& error)
{
    Stop();
    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.settings = settings;
    s.statistics.SetDescription(settings.statistics);
    if (!s.store.Open(settings.databasePath, error)) return false;
    {
        std::lock_guard<std::mutex> lock(m_readerLock);
        m_reader.reset();
        m_location = settings.databasePath;
    }
    s.records.SetDefaultRecordLimit(settings.defaultRecordLimit);
    for (const auto& [table, limit] : settings.recordLimits) s.records.SetRecordLimit(table, limit);
    s.records.SetQuotas(settings.quotas);
    if (!settings.schemaPath.empty()) {
        std::ifstream in(settings.schemaPath, std::ios::binary);
        std::string text, why;
        constexpr size_t kMostSchemaBytes = 1u << 20;
        if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        SqlRecordStore::Schema schema;
        if (!in && !in.eof()) why = "cannot be read";
        else if (text.size() > kMostSchemaBytes) why = "is longer than " + std::to_string(kMostSchemaBytes) + " bytes";
        else if (!SqlRecordStore::ParseSchema(text, schema, why)) {
        } else if (schema.empty()) why = "names no table";
        if (!why.empty()) {
            error = "schema " + settings.schemaPath + ": " + why;
            return false;
        }
        s.records.SetSchema(std::move(schema));
    }
    if (s.store.Heartbeat(UnixSeconds()) != kRecordOk) {
        error = s.store.GetLastError();
        return false;
    }
    // Logins made before this process started are not this process's business.
    std::vector<ServiceStore::LoginClaim> earlier;
    if (s.store.ReadLoginsSince(0, earlier) != kRecordOk) {
        error = s.store.GetLastError();
        return false;
    }
    for (const ServiceStore::LoginClaim& claim : earlier) s.loginGeneration = std::max(s.loginGeneration, claim.generation);
    if (!PublishCommonData(settings.dataFolder, settings.homePage, s.records, error)) return false;
    s.maxConnections = ConnectionRoom(settings.maxConnections);
    // (DottedAddress reads 0 as loopback, for listings from before addresses were kept.)
    const std::string listenText = settings.listenAddress == 0 ? "0.0.0.0" : DottedAddress(settings.listenAddress);
    if (!settings.certificateFile.empty() || !settings.keyFile.empty()) {
        if (settings.certificateFile.empty() || settings.keyFile.empty()) {
            error = "TLS needs both a certificate and its key";
            return false;
        }
        if (!s.tls.LoadServer(settings.certificateFile, settings.keyFile, error)) return false;
    } else if ((settings.listenAddress >> 24) != 127) {
        // Logins carry passwords and session ids: in clear only where no network sees them.
        error = listenText + ": a service reachable off this machine needs a TLS certificate and key";
        return false;
    }
    s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s.listenFd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int one = 1;
    ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(settings.listenAddress);
    address.sin_port = htons(settings.port);
    socklen_t length = sizeof address;
    if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.listenFd, 64) != 0 ||
        ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = listenText + ":" + std::to_string(settings.port) + ": " + std::strerror(errno);
        ::close(s.listenFd);
        s.listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    if (!MakePipe(s.wakeRead, s.wakeWrite, error) || !MakePipe(s.doneRead, s.doneWrite, error)) {
        ::close(s.listenFd);
        s.listenFd = -1;
        return false;
    }
    s.workers.Start(settings.passwordWorkers, s.doneWrite);
    if (settings.recordWorkers > 0) {
        std::string why;
        const auto prepare = [&settings, &s](ServiceStore& store) {
            store.ShareInstance(s.store);
            SqlRecordStore& records = store.Records();
            records.SetDefaultRecordLimit(settings.defaultRecordLimit);
            for (const auto& [table, limit] : settings.recordLimits) records.SetRecordLimit(table, limit);
            records.SetQuotas(settings.quotas);
            records.SetSchema(s.records.GetSchema());
        };
        if (!s.recordWorkers.Start(settings.databasePath, settings.recordWorkers, s.doneWrite, prepare, why))
            std::fprintf(stderr, "olservice: no record workers (%s): this process reads and writes the records itself\n",
                         why.c_str());
    }
    if (settings.serviceWorkers > 0) {
        std::string why;
        const auto prepare = [&s](ServiceStore& store) { store.ShareInstance(s.store); };
        if (!s.serviceWorkers.Start(settings.databasePath, settings.serviceWorkers, s.doneWrite, prepare, why) ||
            !s.listingWorkers.Start(settings.databasePath, 1, s.doneWrite, prepare, why)) {
            s.serviceWorkers.Stop();
            std::fprintf(stderr, "olservice: no service workers (%s): this process does its database work itself\n",
                         why.c_str());
        }
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

int OnlineService::HeldLoginPolls() const
{
    return m_state ? m_state->heldLoginPolls.load() : 0;
}

bool OnlineService::IsEncrypted() const
{
    return m_state && m_state->tls.IsLoaded();
}

ServiceStore* OnlineService::Reader() const
{
    if (!m_reader && !m_location.empty()) {
        auto reader = std::make_unique<ServiceStore>();
        std::string error;
        if (!reader->Open(m_location, error)) return nullptr;
        m_reader = std::move(reader);
    }
    return m_reader.get();
}

bool OnlineService::GetPresence(int32_t profileId, Presence& out) const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    return store && store->GetPresence(profileId, out) == kRecordOk;
}

size_t OnlineService::CompetitionSessionCount() const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    size_t count = 0;
    if (!store || !m_state || store->CountCompetitions(UnixSeconds(), m_state->settings.competitions, count) != kRecordOk)
        return 0;
    return count;
}

size_t OnlineService::CompetitionReportCount(const std::string& sessionId) const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    size_t count = 0;
    return store && store->CountCompetitionReports(sessionId, count) == kRecordOk ? count : 0;
}

bool OnlineService::GetStatistic(const std::string& table, uint32_t owner, const std::string& field,
                                 int64_t& value) const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    return store && owner <= uint32_t(INT32_MAX) && store->ReadStatistic(table, int32_t(owner), field, value) == kRecordOk;
}

std::string OnlineService::GetStatisticsNick(const std::string& table, uint32_t owner) const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    std::string nick;
    if (store && owner <= uint32_t(INT32_MAX)) store->ReadStatisticsNick(table, int32_t(owner), nick);
    return nick;
}

bool OnlineService::FindCompetitionConnection(const std::string& connectionId, int32_t& profileId,
                                              std::string& sessionId) const
{
    std::lock_guard<std::mutex> lock(m_readerLock);
    ServiceStore* store = Reader();
    return store && store->FindCompetitionConnection(connectionId, profileId, sessionId) == kRecordOk;
}

void OnlineService::Stop()
{
    if (!m_state) return;
    State& s = *m_state;
    if (m_thread.joinable()) {
        const char byte = 1;
        while (::write(s.wakeWrite, &byte, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    s.workers.Stop();
    s.recordWorkers.Stop();
    s.serviceWorkers.Stop();
    s.listingWorkers.Stop();
    s.runningReads.clear();
    for (ClientLink& c : s.connections)
        if (c.fd >= 0) s.Close(c);
    s.connections.clear();
    m_connectionCount = 0;
    if (s.store.IsOpen() && s.store.ForgetInstance() != kRecordOk) s.LogStore("stop");
    for (int* fd : {&s.listenFd, &s.wakeRead, &s.wakeWrite, &s.doneRead, &s.doneWrite})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    s.store.Close();
    std::lock_guard<std::mutex> lock(m_readerLock);
    m_reader.reset();
}

void OnlineService::Run()
{
    State& s = *m_state;
    std::vector<pollfd> fds;
    std::vector<ClientLink*> polled;
    std::vector<bool> readable; // of the polled: not waiting, so read when bytes come
    std::vector<uint8_t> buffer(kReadChunk);
    for (;;) {
        Clock::time_point now = Clock::now();
        // The listening socket is left alone while the connections are at their most, or for
        // a moment after the descriptors ran out: new clients wait in its queue meanwhile.
        const bool full = int(s.connections.size()) >= s.maxConnections;
        const bool listening = !full && now >= s.listenAgain;
        if (listening != s.listening) {
            if (full)
                std::fprintf(stderr, "olservice: %zu connections open, the most it serves: new ones wait\n",
                             s.connections.size());
            else if (listening)
                std::fprintf(stderr, "olservice: %zu connections open: new ones are taken again\n", s.connections.size());
            s.listening = listening;
        }
        Clock::time_point wake = now + kLoginPoll;
        fds.clear();
        polled.clear();
        readable.clear();
        fds.push_back({s.wakeRead, POLLIN, 0});
        fds.push_back({s.doneRead, POLLIN, 0});
        fds.push_back({s.listenFd, short(listening ? POLLIN : 0), 0});
        s.sourceOutput.clear();
        for (const ClientLink& c : s.connections) s.sourceOutput[c.client] += c.output.size();
        for (ClientLink& c : s.connections) {
            // A connection waiting for its password check, its pause or its answers to be
            // read reads nothing more.
            const bool waiting = c.checking || c.reading || now < c.resumeAt || s.Backed(c);
            if (!c.checking && now < c.resumeAt) wake = std::min(wake, c.resumeAt);
            if (c.dropping) wake = std::min(wake, c.dropAt);
            if (c.holding) wake = std::min(wake, c.releaseAt);
            // Decrypted bytes already in the channel show on no socket: the round after this
            // one reads them at once.
            if (!waiting && c.tls && c.tls->Pending()) wake = now;
            const bool wantsOut = !c.output.empty() || (c.tls && c.tls->WantsWrite());
            fds.push_back({c.fd, short((waiting ? 0 : POLLIN) | (wantsOut ? POLLOUT : 0)), 0});
            polled.push_back(&c);
            readable.push_back(!waiting);
        }
        if (!listening && !full) wake = std::min(wake, s.listenAgain);
        const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
        if (::poll(fds.data(), fds.size(), int(std::max<int64_t>(timeout, 0))) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        now = Clock::now();
        if (fds[1].revents & POLLIN) {
            char drain[256];
            while (::read(s.doneRead, drain, sizeof drain) > 0) {
            }
        }
        for (const PasswordWorkers::Result& r : s.workers.Take()) {
            const auto it = s.runningChecks.find(r.ticket);
            if (it == s.runningChecks.end()) continue;
            const PendingCheck check = std::move(it->second);
            s.runningChecks.erase(it);
            s.FinishCheck(check, r.result);
        }
        for (RecordWorkers* pool : {&s.recordWorkers, &s.serviceWorkers, &s.listingWorkers})
            for (const RecordWorkers::Result& r : pool->Take()) s.AnswerRead(r, now);
        s.DispatchChecks(now);
        if (listening && (fds[2].revents & POLLIN)) {
            // The system's socket table, read once for the connections taken this round (and
            // again for one that came after it was read).
            LoopbackTable loopback;
            while (int(s.connections.size()) < s.maxConnections) {
                sockaddr_in peer{};
                socklen_t peerLength = sizeof peer;
                const int fd =
                    ::accept4(s.listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                        std::fprintf(stderr, "olservice: no descriptor for a new connection (%zu open): %s\n",
                                     s.connections.size(), std::strerror(errno));
                        s.listenAgain = now + std::chrono::milliseconds(100);
                    }
                    break;
                }
                const uint32_t source = peer.sin_family == AF_INET ? ntohl(peer.sin_addr.s_addr) : 0;
                const uint64_t client = loopback.ClientKey(fd, peer);
                const auto fromSource = std::count_if(s.connections.begin(), s.connections.end(),
                                                      [&](const ClientLink& other) { return other.client == client; });
                if (fromSource >= s.settings.maxConnectionsPerSource) {
                    ::close(fd);
                    ++s.refusedForShare;
                    s.lastRefusedSource = source;
                    continue;
                }
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // The system's room for unsent answers stays small too (it would grow to
                // megabytes a connection): what a client does not read waits in the service,
                // where its share is counted.
                const int sendRoom = kSendBufferBytes;
                ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendRoom, sizeof sendRoom);
                s.connections.emplace_back();
                ClientLink& c = s.connections.back();
                c.fd = fd;
                c.serial = ++s.nextSerial;
                c.source = source;
                c.client = client;
                c.lastHeard = now;
                if (s.tls.IsLoaded()) {
                    c.tls = std::make_unique<TlsChannel>();
                    std::string why;
                    if (!c.tls->StartServer(s.tls, fd, why)) {
                        std::fprintf(stderr, "olservice: connection %lld: %s; closed\n", static_cast<long long>(c.serial),
                                     why.c_str());
                        c.closing = true;
                    }
                }
            }
        }
        if (s.refusedForShare > 0 && now >= s.nextShareLog) {
            const uint32_t a = s.lastRefusedSource;
            std::fprintf(stderr, "olservice: %lld connection(s) refused, their source's share of %d taken (last from %u.%u.%u.%u)\n",
                         static_cast<long long>(s.refusedForShare), s.settings.maxConnectionsPerSource, a >> 24,
                         (a >> 16) & 255, (a >> 8) & 255, a & 255);
            s.refusedForShare = 0;
            s.nextShareLog = now + std::chrono::seconds(1);
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            ClientLink& c = *polled[i];
            const short events = fds[i + 3].revents;
            // A TLS channel reads on for its handshake when the socket takes bytes again, and
            // gives what it holds decrypted without the socket showing anything.
            const bool tlsReady = c.tls && readable[i] &&
                                  (c.tls->Pending() || (c.tls->WantsWrite() && (events & POLLOUT)));
            // A channel that could not start (or has failed) reads nothing more.
            if (c.closing && c.tls) continue;
            if ((events & (POLLIN | POLLHUP | POLLERR)) || tlsReady) {
                const ssize_t n = s.ReadSome(c, buffer.data(), buffer.size());
                if (n == 0 || n < -1) {
                    c.closing = true;
                    continue;
                }
                // Before a login only small frames come (the login's own texts): nobody
                // unknown makes the service hold a large frame.
                c.input.SetMostFrame(c.profileId > 0 ? kMaxFrameLength : kMaxUnloggedFrameLength);
                if (n > 0) c.input.Feed(buffer.data(), size_t(n));
            }
            const size_t before = c.output.size();
            s.Serve(c, now);
            // What it was answered counts for its source at once.
            size_t& held = s.sourceOutput[c.client];
            held = held + c.output.size() >= before ? held + c.output.size() - before : 0;
        }
        if (now >= s.nextLoginPoll) {
            s.nextLoginPoll = now + kLoginPoll;
            s.PollLogins();
        }
        if (now >= s.nextHeartbeat) {
            s.nextHeartbeat = now + kHeartbeat;
            if (!s.beating) {
                s.beating = true;
                s.Defer(
                    s.serviceWorkers, nullptr,
                    [](ServiceStore& store, RecordWorkers::Result& r) { State::Settle(store, r, store.Heartbeat(UnixSeconds())); },
                    [&s](ClientLink*, const RecordWorkers::Result& r) {
                        s.beating = false;
                        State::LogTask("heartbeat", r);
                    });
            }
            // Accounts whose failures are past are forgotten.
            for (auto it = s.throttles.begin(); it != s.throttles.end();)
                it = !it->second.checking && now - it->second.windowStart > kAccountWindow && now >= it->second.nextCheck
                         ? s.throttles.erase(it)
                         : std::next(it);
        }
        const auto idle = std::chrono::seconds(s.settings.idleTimeoutSeconds);
        for (ClientLink& c : s.connections) {
            if (!c.closing && c.profileId == 0 && !c.checking && !c.reading && now - c.lastHeard > idle && now >= c.resumeAt) {
                std::fprintf(stderr, "olservice: connection %lld idle without a login for %d s; closed\n",
                             static_cast<long long>(c.serial), s.settings.idleTimeoutSeconds);
                c.closing = true;
            }
            if (!c.closing && c.profileId != 0 && !c.checking && !c.reading && !c.holding &&
                now - c.lastHeard > std::chrono::seconds(s.settings.loginIdleTimeoutSeconds)) {
                std::fprintf(stderr, "olservice: connection %lld of profile %d idle for %d s; closed\n",
                             static_cast<long long>(c.serial), c.profileId, s.settings.loginIdleTimeoutSeconds);
                c.closing = true;
            }
            if (c.holding && now >= c.releaseAt) {
                c.output.insert(c.output.end(), c.held.begin(), c.held.end());
                c.held.clear();
                c.holding = false;
            }
            while (!c.closing && !c.output.empty()) {
                const ssize_t n = s.WriteSome(c);
                if (n < 0) {
                    if (n < -1) c.closing = true;
                    break;
                }
                c.output.erase(c.output.begin(), c.output.begin() + n);
            }
            // A large answer's room goes back once it is all out.
            if (c.output.empty() && c.output.capacity() > 4 * kReadChunk) std::vector<uint8_t>().swap(c.output);
            // After what it has been answered has gone out (and the job it asked is answered).
            if (!c.closing && c.dropping && now >= c.dropAt && c.output.empty() && !c.reading && c.deferred.empty()) {
                std::fprintf(stderr, "olservice: connection %lld of profile %d dropped as asked (%s)\n",
                             static_cast<long long>(c.serial), c.profileId, c.dropReason.c_str());
                c.dropping = false;
                c.closing = true;
            }
        }
        // A closed connection takes its login and its listing with it.
        for (auto it = s.connections.begin(); it != s.connections.end();) {
            if (it->closing) {
                s.Close(*it);
                it = s.connections.erase(it);
            } else {
                ++it;
            }
        }
        m_connectionCount = int(s.connections.size());
    }
}

namespace {

sigset_t EndSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void OnlineService::BlockEndSignals()
{
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void OnlineService::WaitForEndSignal()
{
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int signal = 0;
    sigwait(&set, &signal);
}

} // namespace OnlineService
