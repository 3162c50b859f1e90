// The service's database on a PostgreSQL server, for service processes on several machines:
// statements are prepared once per connection, values go as text (files as bytes), a
// whole-database write transaction takes one advisory lock alone, so that such writers of
// every process follow each other as they do on a SQLite file, and a keyed one shares it and
// holds advisory locks of its keys (its opening sent with its first key, and a key it holds
// not asked again, so that a keyed write costs as few round trips as it can); a statement, a lock wait and a transaction standing
// idle each have their most time, so that one stopped process cannot hold the others. A connection the server dropped (a restart) is made
// again before the next transaction or statement outside one, its statements prepared again
// as they are next used, and a statement outside a transaction that found it dropped runs
// once more on the new one.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/onlineservice/SqlDatabase.h"

struct pg_conn;

namespace OnlineService {

class PostgresDatabase : public SqlDatabase {
public:
    // How long a statement may wait for a lock before it gives up.
    static constexpr int kLockTimeoutMs = 10000;
    // How long one statement may run, and how long a transaction may stand idle before the
    // server ends its session: a service process stopped inside a transaction (frozen,
    // debugged, swapped out) lets go of the write lock within that, not holding the others.
    static constexpr int kStatementTimeoutMs = 10000;
    static constexpr int kIdleInTransactionTimeoutMs = 2000;
    struct Timeouts {
        int lockMs = kLockTimeoutMs;
        int statementMs = kStatementTimeoutMs;
        int idleInTransactionMs = kIdleInTransactionTimeoutMs;
    };
    // Before Open (and kept for every connection made again).
    void SetTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }

    PostgresDatabase();
    ~PostgresDatabase() override;
    // Connects with the connection text; false with the reason.
    bool Open(const std::string& connection, std::string& error);

    SqlStatement* Prepare(const std::string& sql) override;
    bool Execute(const std::string& sql) override;
    bool Begin() override;
    bool BeginKeyed() override;
    bool Lock(SqlLock space, uint32_t key) override;
    bool LockEach(SqlLock space, const std::vector<uint32_t>& keys) override;
    // The statements go to the server in one batch (libpq's pipeline mode).
    bool RunEach(const std::vector<SqlStatement*>& statements) override;
    SqlStatement* PrepareLock() override;
    bool HoldWhole() override;
    bool Commit() override;
    void Rollback() override;
    std::string Error() const override;
    const char* TypeName(SqlType type) const override;
    const char* Kind() const override { return "postgresql"; }

    // '?' and '?N' as PostgreSQL's '$N' (none inside quotes).
    static std::string Numbered(const std::string& sql);

    // Times the connection was made again after the server dropped it.
    uint64_t GetReconnectCount() const { return m_reconnects; }

private:
    class Statement;
    // A keyed transaction's opening (BEGIN and the whole database's shared lock), with what
    // follows it in the same round trip.
    bool OpenPending(const std::string& then);
    // A command run as it is (Execute first opens a keyed transaction not yet sent).
    bool Send(const std::string& sql);
    void Forget();
    // The session's own settings, on every connection.
    bool SetUpSession();
    // A dropped connection made again (outside a transaction only); whether it is up.
    bool EnsureConnection();
    bool Reconnect();
    pg_conn* m_conn = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
    uint64_t m_nextName = 0;
    bool m_inTransaction = false;
    bool m_beginPending = false; // a keyed transaction begun here, not yet on the server
    std::set<std::pair<int32_t, uint32_t>> m_held; // the keys this transaction holds
    uint64_t m_generation = 0; // bumped at each new connection: statements prepare again
    uint64_t m_reconnects = 0;
    bool m_lostConnection = false; // the last Execute failed for the connection
    Timeouts m_timeouts;
    std::string m_error;
};

} // namespace OnlineService
