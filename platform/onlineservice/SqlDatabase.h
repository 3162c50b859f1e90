// The database the online service keeps everything in, as its storage code sees it: prepared
// statements with numbered values, write transactions that several service processes take one
// at a time, and the few words in which the two back ends differ. A SQLite file serves the
// processes of one machine; a PostgreSQL server serves processes anywhere it is reached.
// Statements are written with '?' or '?N' for their values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OnlineService {

enum class SqlStep : uint8_t {
    Row,        // a row is there to read
    Done,       // the statement has run to its end
    Constraint, // refused by a unique key or another constraint
    Error,      // anything else: the database's error text says what
};

// The column types the storage asks for.
enum class SqlType : uint8_t { Integer, Real, Text, Blob, IdKey };

class SqlStatement {
public:
    virtual ~SqlStatement() = default;
    // Values by their number in the statement, 1 first.
    virtual void BindInt(int index, int64_t value) = 0;
    virtual void BindReal(int index, double value) = 0;
    virtual void BindText(int index, const std::string& value) = 0;
    virtual void BindBlob(int index, const uint8_t* data, size_t size) = 0;
    // Runs the statement on the first call, then moves to the next row.
    virtual SqlStep Step() = 0;
    // Columns of the current row, 0 first.
    virtual int64_t Int(int column) = 0;
    virtual double Real(int column) = 0;
    virtual std::string Text(int column) = 0;
    virtual std::vector<uint8_t> Blob(int column) = 0;
    // Rows the last write changed.
    virtual int64_t Changes() = 0;
    // Ready to run again: values and results cleared.
    virtual void Reset() = 0;
};

// What a keyed write transaction holds, each space numbered apart: an account's records,
// files, statistics, listing and login; a competition session's intentions and reports; a
// record table's layout (its making and its columns); a share of the count of all
// competition sessions (a key a share, taken after an account's: creates of one share go one
// at a time, and a create that finds its share full takes every share's key in order).
enum class SqlLock : int32_t { Account = 1, Competition = 2, Table = 3, SessionCount = 4 };

// The number a text is held by in a lock space (FNV-1a): two texts may share one, which only
// makes their writers wait for each other.
uint32_t SqlLockKey(const std::string& text);

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    // A SQLite file path, or a PostgreSQL connection text starting with "postgresql:" or
    // "postgres:" (a URI) or holding "host=" / "dbname=" (key words). Null with the reason
    // when it cannot be opened.
    static std::unique_ptr<SqlDatabase> Open(const std::string& location, std::string& error);
    static bool IsPostgresLocation(const std::string& location);

    // A statement kept ready for later calls (owned by the database); null when it does not
    // prepare (the error text says why).
    virtual SqlStatement* Prepare(const std::string& sql) = 0;
    // Runs a statement without values; false on any failure.
    virtual bool Execute(const std::string& sql) = 0;
    // A write transaction that holds the whole database: one process at a time holds it,
    // the others wait (bounded).
    virtual bool Begin() = 0;
    // A write transaction that holds only the keys it takes (Lock): transactions of other
    // keys run beside it, a whole-database one waits for it and holds it off. SQLite has
    // one writer at a time whatever the keys, so there it is Begin.
    virtual bool BeginKeyed() { return Begin(); }
    // Inside a keyed transaction, the key held until it ends; another holder makes it wait
    // (bounded). Taken again by the same transaction it is held already.
    virtual bool Lock(SqlLock space, uint32_t key)
    {
        (void)space;
        (void)key;
        return true;
    }
    // Every key of the list held, taken in the list's order (callers keep one order, so that
    // two such takers never wait for each other in a circle).
    virtual bool LockEach(SqlLock space, const std::vector<uint32_t>& keys)
    {
        for (uint32_t key : keys)
            if (!Lock(space, key)) return false;
        return true;
    }
    // A statement that takes a key of a keyed transaction when run (its values: the space's
    // number and the key, as Lock's), for a batch (RunEach) that goes on under the key; one
    // that does nothing where keys are not taken apart (SQLite).
    virtual SqlStatement* PrepareLock() { return Prepare("SELECT ?1 + ?2"); }
    // Statements prepared here, their values bound, run in their order: on PostgreSQL in one
    // round trip. Every one but the last is run to its end (its Changes() kept); the last is
    // left for the caller's Step, which gives its rows or its failure. False when one before
    // the last failed (or, on PostgreSQL, the last did).
    virtual bool RunEach(const std::vector<SqlStatement*>& statements)
    {
        for (size_t i = 0; i + 1 < statements.size(); ++i) {
            SqlStep step;
            while ((step = statements[i]->Step()) == SqlStep::Row) {
            }
            if (step != SqlStep::Done) return false;
        }
        return true;
    }
    // A keyed transaction turned into one that holds the whole database (a whole-database
    // transaction opened inside it).
    virtual bool HoldWhole() { return true; }
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    virtual std::string Error() const = 0;
    virtual const char* TypeName(SqlType type) const = 0;
    // "sqlite" or "postgresql", for the log.
    virtual const char* Kind() const = 0;

private:
    friend class SqlTransaction;
    int m_depth = 0;          // transactions open inside each other
    bool m_failed = false;    // an inner one was not committed: the outer one fails too
    bool m_keyed = false;     // the outermost holds only its keys
};

// A prepared statement for one use: reset, its values cleared, when the scope ends.
class SqlUse {
public:
    explicit SqlUse(SqlStatement* statement) : m_statement(statement) {}
    ~SqlUse()
    {
        if (m_statement) m_statement->Reset();
    }
    SqlUse(const SqlUse&) = delete;
    SqlUse& operator=(const SqlUse&) = delete;
    explicit operator bool() const { return m_statement != nullptr; }
    SqlStatement* operator->() const { return m_statement; }

private:
    SqlStatement* m_statement;
};

// A write transaction rolled back unless committed. One opened inside another is part of it:
// only the outermost commits, and an inner one left uncommitted makes the whole fail. A keyed
// one (kKeyed) holds the keys its code takes (Lock) instead of the whole database: it is for
// writes whose every check reads rows that only holders of the same keys write.
class SqlTransaction {
public:
    enum Keyed { kKeyed };
    explicit SqlTransaction(SqlDatabase* db) : m_db(db) { Open(false); }
    SqlTransaction(SqlDatabase* db, Keyed) : m_db(db) { Open(true); }
    ~SqlTransaction()
    {
        if (!m_open) return;
        m_db->m_failed = true;
        if (--m_db->m_depth == 0) m_db->Rollback();
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool Open() const { return m_open; }
    // The key held until the outermost transaction ends (nothing more in a whole-database one).
    bool Lock(SqlLock space, uint32_t key) { return m_open && (!m_db->m_keyed || m_db->Lock(space, key)); }
    bool LockEach(SqlLock space, const std::vector<uint32_t>& keys)
    {
        return m_open && (!m_db->m_keyed || m_db->LockEach(space, keys));
    }
    bool Commit()
    {
        if (!m_open) return false;
        m_open = false;
        if (--m_db->m_depth > 0) return true;
        if (m_db->m_failed) {
            m_db->Rollback();
            return false;
        }
        return m_db->Commit();
    }

private:
    void Open(bool keyed)
    {
        if (!m_db) return;
        if (m_db->m_depth == 0) {
            if (!(keyed ? m_db->BeginKeyed() : m_db->Begin())) return;
            m_db->m_failed = false;
            m_db->m_keyed = keyed;
        } else if (!keyed && m_db->m_keyed) {
            if (!m_db->HoldWhole()) return;
            m_db->m_keyed = false;
        }
        ++m_db->m_depth;
        m_open = true;
    }

    SqlDatabase* m_db;
    bool m_open = false;
};

// Opens a database of the user's own at the location and attaches the user to it (its
// Attach makes what it needs there); the user's Close forgets both when that fails.
template <typename User>
bool OpenOwnDatabase(User& user, std::unique_ptr<SqlDatabase>& own, const std::string& location, std::string& error)
{
    user.Close();
    own = SqlDatabase::Open(location, error);
    if (!own) return false;
    if (user.Attach(own.get(), error)) return true;
    error = location + ": " + error;
    user.Close();
    return false;
}

} // namespace OnlineService
