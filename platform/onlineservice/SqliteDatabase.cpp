// The SQLite back end of the service's database.
#include "platform/onlineservice/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>

namespace OnlineService {

class SqliteDatabase::Statement : public SqlStatement {
public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_stmt(statement) {}
    ~Statement() override { sqlite3_finalize(m_stmt); }
    void BindInt(int index, int64_t value) override { sqlite3_bind_int64(m_stmt, index, value); }
    void BindReal(int index, double value) override { sqlite3_bind_double(m_stmt, index, value); }
    void BindText(int index, const std::string& value) override
    {
        sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void BindBlob(int index, const uint8_t* data, size_t size) override
    {
        sqlite3_bind_blob(m_stmt, index, size ? static_cast<const void*>(data) : "", int(size), SQLITE_TRANSIENT);
    }
    SqlStep Step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return SqlStep::Row;
        if (rc == SQLITE_DONE) {
            m_changes = sqlite3_changes(m_db);
            return SqlStep::Done;
        }
        return (rc & 0xFF) == SQLITE_CONSTRAINT ? SqlStep::Constraint : SqlStep::Error;
    }
    int64_t Int(int column) override { return sqlite3_column_int64(m_stmt, column); }
    double Real(int column) override { return sqlite3_column_double(m_stmt, column); }
    std::string Text(int column) override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? std::string(text, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }
    std::vector<uint8_t> Blob(int column) override
    {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(m_stmt, column));
        return bytes ? std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(m_stmt, column)) : std::vector<uint8_t>();
    }
    int64_t Changes() override { return m_changes; }
    void Reset() override
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    int64_t m_changes = 0;
};

SqliteDatabase::SqliteDatabase() = default;

SqliteDatabase::~SqliteDatabase()
{
    m_statements.clear();
    if (m_db) sqlite3_close(m_db);
}

bool SqliteDatabase::Open(const std::string& path, std::string& error)
{
    // The file is made with the owner's permissions only, before SQLite writes into it, so it
    // is never readable by others, not even for a moment. A file already there is not opened
    // here: closing a descriptor of it would drop every lock this process holds on it, those
    // of its other connections too (the service's readers open theirs beside its own), and
    // another process would then take the log for unused and start it afresh under them.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    } else if (errno != EEXIST) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    } else {
        ::chmod(path.c_str(), 0600);
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = path + ": " + (m_db ? sqlite3_errmsg(m_db) : "cannot open the database");
        return false;
    }
    // Another process's write transaction lasts a few milliseconds: its end is waited for in
    // short steps (SQLite's own timeout sleeps up to 50 ms a time, which halves the writes a
    // second two processes make together), up to the timeout.
    sqlite3_busy_handler(
        m_db,
        [](void*, int count) -> int {
            constexpr int kStepMicroseconds = 200;
            if (count >= kBusyTimeoutMs * 1000 / kStepMicroseconds) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(count < 20 ? 20 : kStepMicroseconds));
            return 1;
        },
        nullptr);
    // Readers of other processes do not wait for a writer, nor a writer for them. The log's
    // files take the database file's permissions.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL")) {
        error = path + ": " + sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

SqlStatement* SqliteDatabase::Prepare(const std::string& sql)
{
    if (!m_db) return nullptr;
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) return it->second.get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Statements differ by table, column and condition shape only; a long-running service
    // meets a bounded number of them, but a bound keeps a flood of shapes from growing it.
    if (m_statements.size() >= 512) m_statements.clear();
    return m_statements.emplace(sql, std::make_unique<Statement>(m_db, statement)).first->second.get();
}

bool SqliteDatabase::Execute(const std::string& sql)
{
    if (!m_db) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool SqliteDatabase::Begin()
{
    return Execute("BEGIN IMMEDIATE");
}

bool SqliteDatabase::Commit()
{
    if (Execute("COMMIT")) return true;
    Rollback();
    return false;
}

void SqliteDatabase::Rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::string SqliteDatabase::Error() const
{
    return m_db ? sqlite3_errmsg(m_db) : "not open";
}

const char* SqliteDatabase::TypeName(SqlType type) const
{
    switch (type) {
    case SqlType::Integer: return "INTEGER";
    case SqlType::Real: return "REAL";
    case SqlType::Text: return "TEXT";
    case SqlType::Blob: return "BLOB";
    case SqlType::IdKey: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    return "TEXT";
}

} // namespace OnlineService
