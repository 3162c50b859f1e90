// The PostgreSQL back end of the service's database (libpq).
#include "platform/onlineservice/PostgresDatabase.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace OnlineService {

namespace {

// The advisory lock of the whole database, one number of our own: a whole-database write
// transaction holds it alone, a keyed one shares it (and holds its keys, advisory locks of
// two numbers: the key's space and the key).
constexpr const char* kWriteLock = "SELECT pg_advisory_xact_lock(5170021873)";
constexpr const char* kSharedWriteLock = "SELECT pg_advisory_xact_lock_shared(5170021873)";

bool IsConstraintState(const char* state)
{
    return state && std::strncmp(state, "23", 2) == 0; // integrity constraint violation
}

// Whether a failed command failed for the connection rather than for itself: libpq's own
// failures carry no state (a server that closed the line), "08" is a connection exception,
// "57P" a server shutting down or starting, "25P03" a session the server ended for standing
// idle in a transaction. libpq may still call such a connection good until its next command.
bool LostConnection(const PGconn* conn, const PGresult* result)
{
    if (PQstatus(conn) != CONNECTION_OK || !result) return true;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return !state || std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0 ||
           std::strcmp(state, "25P03") == 0;
}

} // namespace

class PostgresDatabase::Statement : public SqlStatement {
public:
    Statement(PostgresDatabase& owner, std::string name, std::string text, int count)
        : m_owner(owner), m_name(std::move(name)), m_text(std::move(text)), m_generation(owner.m_generation)
    {
        m_values.resize(size_t(count));
        m_binary.assign(size_t(count), 0);
        m_set.assign(size_t(count), false);
    }
    ~Statement() override { Clear(); }
    void BindInt(int index, int64_t value) override { Set(index, std::to_string(value), false); }
    void BindReal(int index, double value) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        Set(index, text, false);
    }
    void BindText(int index, const std::string& value) override { Set(index, value, false); }
    void BindBlob(int index, const uint8_t* data, size_t size) override
    {
        Set(index, std::string(reinterpret_cast<const char*>(data), size), true);
    }
    SqlStep Step() override
    {
        if (!m_result) {
            // A keyed transaction not yet sent opens now, in a round trip of its own.
            if (m_owner.m_beginPending && !m_owner.OpenPending(std::string())) {
                m_failed = true;
                return SqlStep::Error;
            }
            std::vector<const char*> values(m_values.size());
            std::vector<int> lengths(m_values.size()), formats(m_values.size());
            for (size_t i = 0; i < m_values.size(); ++i) {
                values[i] = m_set[i] ? m_values[i].data() : nullptr;
                lengths[i] = int(m_values[i].size());
                formats[i] = m_binary[i];
            }
            Run(values, lengths, formats);
            // The server dropped the connection (a restart): outside a transaction nothing
            // was done, so the statement runs once more on a new connection.
            if (!Succeeded() && LostConnection(m_owner.m_conn, m_result) && !m_owner.m_inTransaction &&
                m_owner.Reconnect()) {
                Clear();
                Run(values, lengths, formats);
            }
            if (const SqlStep failed = Take(); failed != SqlStep::Row) return failed;
        }
        if (m_failed) return SqlStep::Error;
        return ++m_row < m_rows ? SqlStep::Row : SqlStep::Done;
    }
    // In a batch: prepared again first where it must be (before the batch, which takes
    // nothing but the statements), then sent without waiting, its result handed in later.
    bool ReadyForBatch()
    {
        if (m_generation == m_owner.m_generation) return true;
        PGresult* made = PQprepare(m_owner.m_conn, m_name.c_str(), m_text.c_str(), 0, nullptr);
        const bool ok = made && PQresultStatus(made) == PGRES_COMMAND_OK;
        if (!ok) m_owner.m_error = made ? PQresultErrorMessage(made) : PQerrorMessage(m_owner.m_conn);
        if (made) PQclear(made);
        if (ok) m_generation = m_owner.m_generation;
        return ok;
    }
    bool SendInBatch()
    {
        Clear();
        std::vector<const char*> values(m_values.size());
        std::vector<int> lengths(m_values.size()), formats(m_values.size());
        for (size_t i = 0; i < m_values.size(); ++i) {
            values[i] = m_set[i] ? m_values[i].data() : nullptr;
            lengths[i] = int(m_values[i].size());
            formats[i] = m_binary[i];
        }
        return PQsendQueryPrepared(m_owner.m_conn, m_name.c_str(), int(values.size()), values.data(), lengths.data(),
                                   formats.data(), 0) == 1;
    }
    // Its result from the batch (null: none came); whether it ran.
    bool Adopt(PGresult* result)
    {
        Clear();
        m_result = result;
        return Take() == SqlStep::Row;
    }
    int64_t Int(int column) override
    {
        const char* text = Value(column);
        if (!text) return 0;
        if (text[0] == 't' && text[1] == 0) return 1; // a boolean
        return std::strtoll(text, nullptr, 10);
    }
    double Real(int column) override
    {
        const char* text = Value(column);
        return text ? std::strtod(text, nullptr) : 0.0;
    }
    std::string Text(int column) override
    {
        const char* text = Value(column);
        return text ? std::string(text, size_t(PQgetlength(m_result, m_row, column))) : std::string();
    }
    std::vector<uint8_t> Blob(int column) override
    {
        const char* text = Value(column);
        if (!text) return {};
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes) return {};
        std::vector<uint8_t> out(bytes, bytes + size);
        PQfreemem(bytes);
        return out;
    }
    int64_t Changes() override { return m_changes; }
    void Reset() override
    {
        Clear();
        m_set.assign(m_set.size(), false);
        m_binary.assign(m_binary.size(), 0);
        for (std::string& v : m_values) v.clear();
    }

private:
    // Reads the result that came: Row when it ran (its rows to step through), else how it
    // failed.
    SqlStep Take()
    {
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            m_owner.m_error = m_result ? PQresultErrorMessage(m_result) : PQerrorMessage(m_owner.m_conn);
            if (status == PGRES_PIPELINE_ABORTED) m_owner.m_error = "a statement before it in its batch failed";
            const bool constraint = m_result && IsConstraintState(PQresultErrorField(m_result, PG_DIAG_SQLSTATE));
            m_failed = true;
            return constraint ? SqlStep::Constraint : SqlStep::Error;
        }
        m_rows = PQntuples(m_result);
        const char* changed = PQcmdTuples(m_result);
        m_changes = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        m_row = -1;
        return SqlStep::Row;
    }
    bool Succeeded() const
    {
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    }
    // Prepared again first on a connection made since it was last.
    void Run(const std::vector<const char*>& values, const std::vector<int>& lengths, const std::vector<int>& formats)
    {
        if (m_generation != m_owner.m_generation) {
            PGresult* made = PQprepare(m_owner.m_conn, m_name.c_str(), m_text.c_str(), 0, nullptr);
            const bool ok = made && PQresultStatus(made) == PGRES_COMMAND_OK;
            if (made) PQclear(made);
            if (ok) m_generation = m_owner.m_generation;
        }
        m_result = PQexecPrepared(m_owner.m_conn, m_name.c_str(), int(values.size()), values.data(), lengths.data(),
                                  formats.data(), 0);
    }
    void Set(int index, std::string value, bool binary)
    {
        if (index < 1 || size_t(index) > m_values.size()) return;
        m_values[size_t(index) - 1] = std::move(value);
        m_binary[size_t(index) - 1] = binary ? 1 : 0;
        m_set[size_t(index) - 1] = true;
    }
    const char* Value(int column) const
    {
        if (!m_result || m_row < 0 || m_row >= m_rows || column < 0 || column >= PQnfields(m_result) ||
            PQgetisnull(m_result, m_row, column))
            return nullptr;
        return PQgetvalue(m_result, m_row, column);
    }
    void Clear()
    {
        if (m_result) PQclear(m_result);
        m_result = nullptr;
        m_failed = false;
        m_rows = 0;
        m_row = -1;
    }

    PostgresDatabase& m_owner;
    std::string m_name;
    std::string m_text;      // as prepared
    uint64_t m_generation;   // the connection it was prepared on
    std::vector<std::string> m_values;
    std::vector<int> m_binary;
    std::vector<bool> m_set;
    PGresult* m_result = nullptr;
    bool m_failed = false;
    int m_rows = 0;
    int m_row = -1;
    int64_t m_changes = 0;
};

PostgresDatabase::PostgresDatabase() = default;

PostgresDatabase::~PostgresDatabase()
{
    m_statements.clear();
    if (m_conn) PQfinish(m_conn);
}

bool PostgresDatabase::Open(const std::string& connection, std::string& error)
{
    m_conn = PQconnectdb(connection.c_str());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        error = "postgresql: " + std::string(m_conn ? PQerrorMessage(m_conn) : "cannot connect");
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    // Notices (a table already there) are not the service's log's business.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    if (!SetUpSession()) {
        error = "postgresql: " + Error();
        return false;
    }
    return true;
}

bool PostgresDatabase::SetUpSession()
{
    // One round trip for them all.
    return Send("SET lock_timeout = " + std::to_string(m_timeouts.lockMs) +
                "; SET statement_timeout = " + std::to_string(m_timeouts.statementMs) +
                "; SET idle_in_transaction_session_timeout = " + std::to_string(m_timeouts.idleInTransactionMs) +
                "; SET client_min_messages = warning");
}

bool PostgresDatabase::Reconnect()
{
    PQreset(m_conn);
    m_inTransaction = false;
    m_beginPending = false;
    m_held.clear();
    ++m_generation;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = PQerrorMessage(m_conn);
        return false;
    }
    ++m_reconnects;
    return SetUpSession();
}

bool PostgresDatabase::EnsureConnection()
{
    if (PQstatus(m_conn) == CONNECTION_OK) return true;
    // A keyed transaction whose opening is not sent yet has done nothing: it opens on the
    // new connection.
    if (m_inTransaction && m_beginPending) {
        if (!Reconnect()) return false;
        m_inTransaction = true;
        m_beginPending = true;
        return true;
    }
    // Inside a transaction its work is lost with the connection: it fails whole.
    if (m_inTransaction) {
        m_error = "the connection to the server was lost in a transaction";
        return false;
    }
    return Reconnect();
}

std::string PostgresDatabase::Numbered(const std::string& sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 0;
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') quoted = !quoted;
        if (c != '?' || quoted) {
            out += c;
            continue;
        }
        out += '$';
        if (i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') continue; // "?N": the number follows
        out += std::to_string(++next);
    }
    return out;
}

void PostgresDatabase::Forget()
{
    m_statements.clear();
    if (m_conn) {
        PGresult* r = PQexec(m_conn, "DEALLOCATE ALL");
        if (r) PQclear(r);
    }
}

SqlStatement* PostgresDatabase::Prepare(const std::string& sql)
{
    if (!m_conn) return nullptr;
    // The connection is looked at before a kept statement is handed out: the server may
    // have dropped it, and a kept statement prepares itself again on the new one.
    if (!EnsureConnection()) return nullptr;
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) return it->second.get();
    if (m_statements.size() >= 512) Forget();
    const std::string text = Numbered(sql);
    const std::string name = "q" + std::to_string(++m_nextName);
    PGresult* r = PQprepare(m_conn, name.c_str(), text.c_str(), 0, nullptr);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) m_error = r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn);
    if (r) PQclear(r);
    if (!ok) return nullptr;
    PGresult* described = PQdescribePrepared(m_conn, name.c_str());
    const int count = described && PQresultStatus(described) == PGRES_COMMAND_OK ? PQnparams(described) : 0;
    if (described) PQclear(described);
    return m_statements.emplace(sql, std::make_unique<Statement>(*this, name, text, count)).first->second.get();
}

bool PostgresDatabase::Execute(const std::string& sql)
{
    if (!m_conn) return false;
    if (m_beginPending && !OpenPending(std::string())) return false;
    return Send(sql);
}

bool PostgresDatabase::Send(const std::string& sql)
{
    if (!m_conn) return false;
    PGresult* r = PQexec(m_conn, sql.c_str());
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) m_error = r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn);
    m_lostConnection = !ok && LostConnection(m_conn, r);
    if (r) PQclear(r);
    return ok;
}

bool PostgresDatabase::Begin()
{
    if (!m_conn || !EnsureConnection()) return false;
    m_held.clear();
    // The BEGIN and the lock go in one round trip to the server. A connection found dropped
    // only by them is made again, once.
    const std::string opening = std::string("BEGIN; ") + kWriteLock;
    const bool begun = Send(opening) || (m_lostConnection && Reconnect() && Send(opening));
    m_inTransaction = true;
    if (begun) return true;
    // Begun but not locked (a lock wait past its time): the transaction is undone.
    if (m_lostConnection) m_inTransaction = false;
    else Rollback();
    return false;
}

bool PostgresDatabase::BeginKeyed()
{
    if (!m_conn || !EnsureConnection()) return false;
    // Nothing goes to the server yet: the opening travels with the transaction's first key
    // (or its first statement), a round trip fewer for every keyed write.
    m_held.clear();
    m_inTransaction = true;
    m_beginPending = true;
    return true;
}

bool PostgresDatabase::OpenPending(const std::string& then)
{
    m_beginPending = false;
    std::string opening = std::string("BEGIN; ") + kSharedWriteLock;
    if (!then.empty()) opening += "; " + then;
    // Nothing of the transaction has reached the server: a connection found dropped by its
    // opening is made again, once. Begun but not locked (a lock wait past its time), the
    // transaction stands failed until its owner rolls it back.
    const bool begun = Send(opening) || (m_lostConnection && Reconnect() && Send(opening));
    m_inTransaction = !(!begun && m_lostConnection);
    return begun;
}

namespace {

// Both numbers are the server's 32-bit integers: the key's bits as a signed one.
std::string LockText(SqlLock space, uint32_t key)
{
    return "SELECT pg_advisory_xact_lock(" + std::to_string(int32_t(space)) + ", " + std::to_string(int32_t(key)) + ")";
}

} // namespace

bool PostgresDatabase::Lock(SqlLock space, uint32_t key) { return LockEach(space, {key}); }

bool PostgresDatabase::LockEach(SqlLock space, const std::vector<uint32_t>& keys)
{
    if (!m_inTransaction) return false;
    // A key this transaction holds is not asked again; the others go in one round trip, one
    // statement each, taken in the list's order.
    std::string text;
    std::vector<std::pair<int32_t, uint32_t>> taken;
    for (uint32_t key : keys) {
        const std::pair<int32_t, uint32_t> held{int32_t(space), key};
        if (m_held.count(held) || std::find(taken.begin(), taken.end(), held) != taken.end()) continue;
        if (!text.empty()) text += "; ";
        text += LockText(space, key);
        taken.push_back(held);
    }
    if (text.empty()) return true;
    if (!(m_beginPending ? OpenPending(text) : Send(text))) return false;
    m_held.insert(taken.begin(), taken.end());
    return true;
}

bool PostgresDatabase::RunEach(const std::vector<SqlStatement*>& statements)
{
    if (statements.size() < 2 || !m_conn) return SqlDatabase::RunEach(statements);
    if (m_beginPending && !OpenPending(std::string())) return false;
    if (!EnsureConnection()) return false;
    std::vector<Statement*> batch;
    for (SqlStatement* s : statements) {
        batch.push_back(static_cast<Statement*>(s));
        if (!batch.back()->ReadyForBatch()) return false;
    }
    // In one round trip: every statement sent, then a sync point; the server runs them in
    // order and, once one fails, none after it.
    if (PQenterPipelineMode(m_conn) != 1) return SqlDatabase::RunEach(statements);
    size_t sent = 0;
    while (sent < batch.size() && batch[sent]->SendInBatch()) ++sent;
    const bool synced = PQpipelineSync(m_conn) == 1;
    if (sent < batch.size() || !synced) m_error = PQerrorMessage(m_conn);
    bool ran = sent == batch.size() && synced;
    for (size_t i = 0; i < sent; ++i) {
        PGresult* result = PQgetResult(m_conn);
        ran = batch[i]->Adopt(result) && ran;
        // The end of that statement's results.
        if (result)
            for (PGresult* more; (more = PQgetResult(m_conn)) != nullptr;) PQclear(more);
    }
    // What is left up to the sync point; a line that breaks meanwhile gives nothing more.
    for (int left = 0; left < 64 && synced; ++left) {
        PGresult* r = PQgetResult(m_conn);
        if (!r) {
            if (PQstatus(m_conn) != CONNECTION_OK) break;
            continue;
        }
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end) break;
    }
    if (PQexitPipelineMode(m_conn) != 1) {
        // The connection is not in a state to go on: it is made again before its next use,
        // and this transaction fails whole.
        m_error = PQerrorMessage(m_conn);
        const std::string kept = m_error;
        Reconnect();
        m_error = kept;
        return false;
    }
    return ran;
}

SqlStatement* PostgresDatabase::PrepareLock()
{
    return Prepare("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), CAST(? AS INTEGER))");
}

bool PostgresDatabase::HoldWhole()
{
    if (!m_inTransaction) return false;
    return m_beginPending ? OpenPending(kWriteLock) : Send(kWriteLock);
}

bool PostgresDatabase::Commit()
{
    m_inTransaction = false;
    m_held.clear();
    // A keyed transaction that sent nothing has nothing to commit.
    if (m_beginPending) {
        m_beginPending = false;
        return true;
    }
    return Send("COMMIT");
}

void PostgresDatabase::Rollback()
{
    m_inTransaction = false;
    m_held.clear();
    if (m_beginPending) {
        m_beginPending = false;
        return;
    }
    const std::string kept = m_error;
    Send("ROLLBACK");
    m_error = kept;
}

std::string PostgresDatabase::Error() const
{
    std::string text = m_error;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

const char* PostgresDatabase::TypeName(SqlType type) const
{
    switch (type) {
    case SqlType::Integer: return "BIGINT";
    case SqlType::Real: return "DOUBLE PRECISION";
    case SqlType::Text: return "TEXT";
    case SqlType::Blob: return "BYTEA";
    case SqlType::IdKey: return "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    }
    return "TEXT";
}

} // namespace OnlineService
