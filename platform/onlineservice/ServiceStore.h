// Everything the online service keeps, in one database that several service processes may
// share (a SQLite file on one machine, a PostgreSQL server for several): the accounts, the
// record tables and files, the competition statistics, the competition sessions of the races,
// the master server's listings, the presence each account set and who is logged in where. A
// process sees what another wrote as soon as it is committed; the rules (one login per account,
// once per account and session, the session table's size) hold across all of them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/SqlDatabase.h"
#include "platform/onlineservice/SqlRecordStore.h"
#include "platform/onlineservice/StatisticsTables.h"

namespace OnlineService {

class ServiceStore {
public:
    // How competition sessions are kept.
    struct CompetitionRules {
        size_t maxSessions = 1024;    // open at once in all; a full table refuses a new one
        size_t perAccount = 2;        // open per creator; his oldest gives way to a new one
        int64_t maxAgeSeconds = 7200; // a session older than this is closed
        size_t maxConnections = 64;   // intentions one session takes (fewer when its listing says so)
        // A session counts for an account at most once in this long (the game races one
        // session at a time, a race a few minutes long).
        int64_t countSpacingSeconds = 60;
    };
    struct ListingKey {
        uint32_t id = 0;
        std::string name;
        std::string value;
    };
    // One reported host of the master server: the account's game on its port.
    struct Listing {
        int32_t owner = 0;
        uint16_t gamePort = 0;
        std::vector<ListingKey> keys;
        // IPv4, host order: the address the service saw the host's connection come from, and
        // the host's own address as its kit reported it (0: the public one).
        uint32_t publicIp = 0;
        uint32_t privateIp = 0;
    };
    struct Presence {
        int32_t status = 0;
        std::string text;
        std::string location;
    };
    // A login: the account on a connection of a service process; the generation orders them.
    struct LoginClaim {
        int32_t profileId = 0;
        int64_t instance = 0;
        int64_t connection = 0;
        int64_t generation = 0;
    };
    // A process that has not said it is alive for this long is gone: its listings and logins
    // go with it.
    static constexpr int64_t kInstanceTimeoutSeconds = 30;

    ServiceStore() = default;
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // Opens the database at the location (a SQLite file path or a PostgreSQL connection
    // text), makes what is missing and draws this process's instance id.
    bool Open(const std::string& location, std::string& error);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    AccountStore& Accounts() { return m_accounts; }
    SqlRecordStore& Records() { return m_records; }
    const std::string& GetLastError() const { return m_lastError; }
    // This process among the others that share the database.
    int64_t Instance() const { return m_instance; }
    // Another connection of the same process (a worker thread's) writes as the process does:
    // its listings and logins are the process's, gone with it.
    void ShareInstance(const ServiceStore& process) { m_instance = process.m_instance; }
    const char* Kind() const { return m_db ? m_db->Kind() : ""; }

    // Says this process is alive, and forgets processes that stopped saying so.
    int32_t Heartbeat(int64_t now);
    // This process's listings and logins go (it stops).
    int32_t ForgetInstance();

    // A new session made by the account: refused (kRecordLimitReached) when the table holds
    // the most live sessions; the creator's own oldest gives way past his share.
    int32_t CreateCompetition(const std::string& id, int32_t creator, int64_t now, const CompetitionRules& rules);
    // The share of the live sessions' count a session of that id goes in first (each share
    // counted under a key of its own, SqlLock::SessionCount).
    static uint32_t CountShare(const std::string& id, const CompetitionRules& rules);
    int32_t CompetitionExists(const std::string& id, int64_t now, const CompetitionRules& rules, bool& exists);
    // A machine's intention in a live session: kRecordNotFound without one, kRecordLimitReached
    // when the session has taken its most.
    int32_t AddCompetitionConnection(const std::string& session, const std::string& connection, int32_t account,
                                     int64_t now, const CompetitionRules& rules);
    int32_t FindCompetitionConnection(const std::string& connection, int32_t& account, std::string& session);
    int32_t CountCompetitions(int64_t now, const CompetitionRules& rules, size_t& count);
    int32_t CountCompetitionReports(const std::string& session, size_t& count);
    // An account's report in a session, taken whole or not at all: the session is live, the
    // connection id is the account's there, at least two accounts reported their intention,
    // and the account has not reported there before. kRecordNoPermission with the reason
    // when it is refused. A taken report waits for those of the session's other accounts;
    // the last one settles the session: its statistics change, each player record with its
    // account's nick, only when the reports agree (one first place, the others' racing
    // times not below the winner's) and no account of it counted a session within the
    // spacing; otherwise nothing changes. Either way the report was taken (kRecordOk) and
    // `outcome` says what became of the session.
    int32_t SubmitCompetitionReport(const std::string& session, int32_t account, const std::string& connection,
                                    const std::string& nick, int64_t now, const CompetitionRules& rules,
                                    const StatisticsTables::Description& tables, const StatisticsTables::Changes& changes,
                                    std::string* outcome = nullptr);
    // A statistics value and the nick of an account's record.
    int32_t ReadStatistic(const std::string& table, int32_t owner, const std::string& field, int64_t& value);
    int32_t ReadStatisticsNick(const std::string& table, int32_t owner, std::string& nick);

    // The account's one listing (any other of his goes), made by this process's connection.
    int32_t SetListing(int64_t connection, const Listing& listing);
    int32_t RemoveListing(int64_t connection);
    // The listings of live processes, in the order they were made.
    int32_t ReadListings(int64_t now, std::vector<Listing>& out);

    int32_t SetPresence(int32_t profileId, const Presence& presence);
    int32_t GetPresence(int32_t profileId, Presence& out);

    // The account is logged in on this process's connection now; any earlier login of it,
    // here or in another process, is no longer. The claim's generation comes back.
    int32_t ClaimLogin(int32_t profileId, int64_t connection, int64_t& generation);
    int32_t ReleaseLogin(int32_t profileId, int64_t connection);
    // Logins claimed after that generation, oldest first.
    int32_t ReadLoginsSince(int64_t generation, std::vector<LoginClaim>& out);

private:
    bool MakeTables(std::string& error);
    // A create counting its own share (or, countAll, every share); countAllNeeded when its
    // share had no room and it must be made again counting them all.
    int32_t TryCreateCompetition(const std::string& id, int32_t creator, int64_t now, const CompetitionRules& rules,
                                 bool countAll, bool& countAllNeeded);
    // Sessions older than the rules allow go, with their connections and reports.
    bool CloseExpired(int64_t now, const CompetitionRules& rules);
    // Settles a session whose every account reported: counts it or leaves it off the board.
    int32_t SettleSession(const std::string& session, int64_t now, const CompetitionRules& rules,
                          const StatisticsTables::Description& tables, std::string& outcome);
    bool Run(const std::string& sql, const std::vector<RecordValue>& values, int64_t* changes = nullptr);
    // Statements run in their order, in one round trip where the database can (an empty text:
    // the database's statement that takes a key, its values the space and the key); the
    // rows the last changed.
    bool RunAll(const std::vector<std::pair<std::string, std::vector<RecordValue>>>& statements,
                int64_t* changes = nullptr);
    int32_t Fault();
    int32_t Refuse(int32_t result, std::string reason);

    // Sessions past their age are closed by a connection's creates at most this often.
    static constexpr int64_t kExpirySpacingSeconds = 60;
    bool m_expiryRun = false;
    int64_t m_expiredAt = 0;

    std::unique_ptr<SqlDatabase> m_db;
    AccountStore m_accounts;
    SqlRecordStore m_records;
    int64_t m_instance = 0;
    std::string m_lastError;
};

} // namespace OnlineService
