// The local online service the game's kit talks to: accounts and login, presence status,
// a master server listing the hosts that report their keys, NAT cookies and usage reports,
// the competition sessions and statistics of online races, the record storage and its file
// server. Everything it keeps is in one database (ServiceStore), which several service
// processes may share.
// It listens on 127.0.0.1 by default, one TCP connection per client; on any other address
// only with a certificate, every connection then TLS, so that passwords never cross a
// network in clear. It runs on a thread of its own between Start and Stop; passwords are
// checked, and the database read and written, on worker threads, so that no client's login
// or stuck write holds up the others.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/onlineservice/RecordStore.h"
#include "platform/onlineservice/ServiceStore.h"
#include "platform/onlineservice/StatisticsTables.h"

namespace OnlineService {

class OnlineService {
public:
    struct Settings {
        // A SQLite file path, or a PostgreSQL connection text (ServiceStore).
        std::string databasePath;
        uint16_t port = 0;     // 0: any free port, read back with Port()
        // The IPv4 address listened on (host order): loopback by default, 0 every address.
        uint32_t listenAddress = 0x7F000001;
        // The certificate chain and key (PEM files) of TLS connections; empty: plain TCP,
        // which a listening address off loopback refuses.
        std::string certificateFile;
        std::string keyFile;
        int32_t availability = 1; // the availability check's answer: 1 available, 2 not, 3 not for now
        // The competition statistics kept from accepted reports (no tables: none kept).
        StatisticsTables::Description statistics;
        // Records one account may keep in a record table: per table name, else the default.
        int32_t defaultRecordLimit = kDefaultRecordLimit;
        std::map<std::string, int32_t> recordLimits;
        // The service's data folder (empty: none). A downloadable-content table file there
        // (kContentTableFile) is published in "CommonData" under "DLCINFO_ID" at start.
        std::string dataFolder;
        // The schema of the record tables accounts may write (SqlRecordStore::ParseSchema);
        // empty: any table and field.
        std::string schemaPath;
        // The photo site's home page the game's photo pages show (empty: none); published in
        // "CommonData" under "HOMEPAGE", beside the content table when there is one.
        std::string homePage;
        // What one account may keep beyond the record limits.
        StorageQuotas quotas;
        ServiceStore::CompetitionRules competitions;
        // Connections served at once; past it new ones wait in the listening queue (the
        // descriptor limit lowers it).
        int32_t maxConnections = 512;
        // Of them, at most this many from one source (the user holding the other end of a
        // loopback connection, else the client's address): a new one past it is closed at
        // once, so that one machine's or user's silent connections cannot shut others out.
        int32_t maxConnectionsPerSource = 128;
        // Reads that search the storage or the master server, or send a file, one connection
        // may ask a second (after a burst of twice as many), each 10 ms one of them takes
        // counting as one more: past them it waits, so that one client asking them in a loop
        // leaves the service's time to the others.
        int32_t costlyRequestsPerSecond = 8;
        // A connection with no login that sends nothing for this long is closed.
        int32_t idleTimeoutSeconds = 60;
        // So is a logged-in one, after this long (its kit tells it is there every 20 s).
        int32_t loginIdleTimeoutSeconds = 120;
        // Threads that check passwords.
        int32_t passwordWorkers = 2;
        // Threads that read and write the record storage (searches, own and specific records,
        // counts, creates, updates, deletes), each on a database connection of its own; a
        // connection's next frames wait for its answer. 0: the service's own thread does it.
        int32_t recordWorkers = 2;
        // Threads that do the rest of the database work (logins, sessions, listings,
        // presence), likewise each on a connection of its own, so that a write stuck in the
        // database holds up only its client. 0: the service's own thread does it.
        int32_t serviceWorkers = 2;
        // A failing login on purpose, for the game's checks of its login errors: the login
        // of that number (1 the first this process is asked; 0 none) is answered with
        // refusedLoginResult (a login result code) without its password being looked at.
        int32_t refusedLogin = 0;
        int32_t refusedLoginResult = kLoginBadPassword;
        // A login lost on purpose: the first logged-in connection that asks anything of the
        // record table dropLoginTable (empty: none) is closed dropLoginDelayMs later.
        std::string dropLoginTable;
        int32_t dropLoginDelayMs = 0;
        // A hosted match's line lost on purpose: the first logged-in connection that lists a
        // match is closed dropHostDelayMs after its listing (-1: none).
        int32_t dropHostDelayMs = -1;
        // A search lost on purpose: the first logged-in connection that asks for the host
        // list is closed instead of answered.
        bool dropSearch = false;
        // A slow search on purpose: the first logged-in connection that asks for the host
        // list gets its answer holdSearchMs later (-1: none), reading nothing more meanwhile.
        int32_t holdSearchMs = -1;
        // A look at the logins claimed held on purpose, for the checks of a look answered after
        // a later login: the first look that finds a claim keeps its answer until the next
        // login is answered (HeldLoginPolls counts it).
        bool holdLoginPoll = false;
        // Matches listed that no process hosts, for the checks of long result lists: each
        // host list answered holds listMatches copies (0: none) of the first match it
        // found, named "listed01", "listed02" ... and on port kUnservedPort, where nothing
        // answers, so that joining one fails. Without a hosted match there is nothing to copy.
        int32_t listMatches = 0;
        // A race's line lost on purpose: the first connection logged in as dropReportNick
        // (empty: none) that reports a race is closed dropReportDelayMs after its report was
        // answered.
        std::string dropReportNick;
        int32_t dropReportDelayMs = 0;
    };
    static constexpr int32_t kMaxListedMatches = 99;
    static constexpr uint16_t kUnservedPort = 9;
    static constexpr const char* kListedMatchPrefix = "listed";
    static constexpr const char* kContentTableFile = "dlcinfo.bin";
    static constexpr const char* kCommonDataTable = "CommonData";
    static constexpr const char* kContentTableField = "DLCINFO_ID";
    static constexpr const char* kHomePageField = "HOMEPAGE";

    OnlineService();
    ~OnlineService();
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    // Opens the database and starts listening; false with the reason when it cannot.
    bool Start(const Settings& settings, std::string& error);
    // Closes every connection and ends the thread; safe to call twice.
    void Stop();
    uint16_t Port() const { return m_port; }
    // Whether connections are TLS (Settings::certificateFile).
    bool IsEncrypted() const;
    // Connections open now (a damaged frame closes its own only).
    int ConnectionCount() const { return m_connectionCount.load(); }
    // Looks at the logins claimed held back so far (Settings::holdLoginPoll).
    int HeldLoginPolls() const;

    // The latest presence status an account set while logged in; false when it set none.
    using Presence = ServiceStore::Presence;
    bool GetPresence(int32_t profileId, Presence& out) const;
    // Competition sessions made and kept now (at most the rules' most).
    size_t CompetitionSessionCount() const;
    // Reports the service accepted for a competition session.
    size_t CompetitionReportCount(const std::string& sessionId) const;
    // The account and the competition session a reported connection id belongs to; false
    // for an id the service never gave (or dropped with its session).
    bool FindCompetitionConnection(const std::string& connectionId, int32_t& profileId, std::string& sessionId) const;
    // A statistics field of an account's record, as accepted reports left it; false when
    // there is none. The nick is empty for an account no report named. These callers' reads
    // go through a database connection of their own.
    bool GetStatistic(const std::string& table, uint32_t owner, const std::string& field, int64_t& value) const;
    std::string GetStatisticsNick(const std::string& table, uint32_t owner) const;
    // Blocks the calling thread until the process is asked to end (interrupt or terminate).
    static void WaitForEndSignal();
    // Holds the end signals back in the calling thread and every thread it starts after, so
    // that a request to end that comes early waits for WaitForEndSignal instead of killing
    // the process; call it before Start.
    static void BlockEndSignals();

private:
    struct State;
    void Run();
    // The database connection of the callers' reads, opened on first use.
    ServiceStore* Reader() const;

    std::unique_ptr<State> m_state;
    mutable std::mutex m_readerLock;
    mutable std::unique_ptr<ServiceStore> m_reader;
    std::string m_location;
    std::thread m_thread;
    uint16_t m_port = 0;
    std::atomic<int> m_connectionCount{0};
};

} // namespace OnlineService
