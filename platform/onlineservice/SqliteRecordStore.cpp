// Record tables and files of the local online service in SQLite.
#include "platform/onlineservice/SqliteRecordStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace OnlineService {

// Gate for the type byte a write brings: CheckWrite refuses what this does not know, so such a
// byte gets no column. SqlType would otherwise treat it as text, so a new value type has to be
// added here and, if it is stored as an integer, in IsIntegerRecordValueType too.
bool IsRecordValueType(uint8_t type)
{
    switch (type) {
    case kRecordValueInt:
    case kRecordValueFloat:
    case kRecordValueText:
    case kRecordValueWideText:
    case kRecordValueBool:
    case kRecordValueDateTime:
    case kRecordValueInt64: return true;
    default: return false;
    }
}

// Decides which member of a RecordValue carries the value: `integer` for these four types, `real`
// for a float, `text` for the rest. Binding, reading, column types and filters all branch on it,
// so the answer for a type must stay the same once columns of it exist.
bool IsIntegerRecordValueType(uint8_t type)
{
    return type == kRecordValueInt || type == kRecordValueInt64 || type == kRecordValueBool ||
           type == kRecordValueDateTime;
}

namespace {

// Booleans and date-times share INTEGER with the two integer types. The exact type is kept in
// record_columns, because the SQL column alone could not tell them apart when a record is read.
const char* SqlType(uint8_t type)
{
    if (IsIntegerRecordValueType(type)) return "INTEGER";
    return type == kRecordValueFloat ? "REAL" : "TEXT";
}

// What a column holds where a record has no value of it: records made before the column
// was added, or without the field.
const char* SqlZero(uint8_t type)
{
    // The text goes straight into the column's DEFAULT, so it must be an SQL literal that fits the
    // type SqlType names for the same value type.
    if (IsIntegerRecordValueType(type)) return "0";
    return type == kRecordValueFloat ? "0.0" : "''";
}

// Folds the letters of `a` but not those of `b`, so `b` must be given in lower case: "DESC"
// matches "desc", while a `b` of "Desc" would match nothing. Letters outside A to Z are compared
// as they are.
bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

bool IsTableName(const std::string& name)
{
    // A table name obeys the rule for field names plus a length limit of its own. It reaches SQL
    // as a bound value of the catalogue, while statements use the "records_<id>" name.
    return name.size() <= kMaxTableNameLength && IsRecordFieldName(name);
}

} // namespace

// A cached statement, reset and its bindings cleared when the scope ends.
class SqliteRecordStore::Cached {
public:
    // Borrows the statement; m_statements keeps owning it and finalizes it. Prepare gives the same
    // statement for the same text, so two of these with equal SQL must not be in use at once: the
    // second would bind and step over the first one's rows.
    explicit Cached(sqlite3_stmt* statement) : m_stmt(statement) {}
    ~Cached()
    {
        // Resetting ends a read that stopped at a row, so it holds no lock on the database any
        // longer. Clearing the bindings keeps one call's values from turning up in the next call
        // that finds this statement in the cache.
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    // A copy would reset the statement a second time, perhaps while a later user is stepping
    // through it.
    Cached(const Cached&) = delete;
    Cached& operator=(const Cached&) = delete;
    // False when Prepare gave nothing. Callers test this first and report Fault before they bind
    // or step.
    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* Get() const { return m_stmt; }
    bool BindInt(int index, int64_t value) { return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK; }
    bool BindText(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the string may be gone before
        // the step. The length is passed along, so a zero byte inside the text does not end it.
        return sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindValue(int index, const RecordValue& value)
    {
        // The value's own type picks the member to bind, not the column's type. The two agree
        // because CheckWrite refuses a field whose type differs from its column's.
        if (IsIntegerRecordValueType(value.type)) return BindInt(index, value.integer);
        if (value.type == kRecordValueFloat) return sqlite3_bind_double(m_stmt, index, value.real) == SQLITE_OK;
        return BindText(index, value.text);
    }
    int Step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt;
};

SqliteRecordStore::SqliteRecordStore() = default;

SqliteRecordStore::~SqliteRecordStore()
{
    Close();
}

// The statements go before the connection: sqlite3_close refuses to close while prepared
// statements remain. The cached tables go as well, since their ids and columns belong to the
// database being left. Calling it twice, or with nothing open, does no harm, which Open and the
// destructor rely on.
void SqliteRecordStore::Close()
{
    for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    m_statements.clear();
    m_tables.clear();
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqliteRecordStore::Open(const std::string& path, std::string& error)
{
    // Opening again on the same object starts afresh, so neither statements nor table ids of the
    // former database survive into the new one.
    Close();
    // The file is made with the owner's permissions only, before SQLite writes into it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    // Without the create flag SQLite opens just the file made above, with the permissions it got
    // there. An empty file counts as a new, empty database.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open may still leave a handle that holds the reason. The message is therefore
        // read first, and Close then releases the handle.
        error = path + ": " + (m_db ? sqlite3_errmsg(m_db) : "cannot open the database");
        Close();
        return false;
    }
    // A statement that meets another connection's lock retries for up to two seconds before it
    // fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // The catalogue and the file table are made on the first start and left as they are on later
    // ones. A name is unique among the tables, and a field name and a position are each unique
    // within a table. AUTOINCREMENT keeps the id of a removed file from being given out again, so
    // a record still holding it does not come to point at a newer file.
    if (!Execute("CREATE TABLE IF NOT EXISTS record_tables (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)") ||
        !Execute("CREATE TABLE IF NOT EXISTS record_columns (table_id INTEGER NOT NULL, position INTEGER NOT NULL, "
                 "name TEXT NOT NULL, type INTEGER NOT NULL, PRIMARY KEY (table_id, position), UNIQUE (table_id, name))") ||
        !Execute("CREATE TABLE IF NOT EXISTS record_files (fileid INTEGER PRIMARY KEY AUTOINCREMENT, ownerid INTEGER "
                 "NOT NULL, name TEXT NOT NULL, content_type TEXT NOT NULL, size INTEGER NOT NULL, data BLOB NOT NULL)")) {
        error = path + ": " + sqlite3_errmsg(m_db);
        Close();
        return false;
    }
    return true;
}

// Runs one statement that takes no values and whose rows do not matter; the first row already
// counts as success. SQLite compiles just the first statement of a text, so two joined by a
// semicolon would lose the second. It bypasses the cache, as the table-making texts seldom recur.
bool SqliteRecordStore::Execute(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Looks the statement up by its whole text and compiles it on the first use. The pointer belongs
// to m_statements, so callers must not finalize it; they wrap it in Cached, which leaves it reset
// for the next use. Null means that the database is not open or the text did not compile.
sqlite3_stmt* SqliteRecordStore::Prepare(const std::string& sql)
{
    if (!m_db) return nullptr;
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Statements differ by table, column and condition shape only; a long-running service
    // meets a bounded number of them, but a bound keeps a flood of shapes from growing it.
    if (m_statements.size() >= 512) {
        for (auto& [text, s] : m_statements) sqlite3_finalize(s);
        m_statements.clear();
    }
    m_statements.emplace(sql, statement);
    return statement;
}

// Keeps the reason and hands the result back, so a caller can refuse in a single return. Used for
// what the request got wrong; failures of the database go through Fault.
int32_t SqliteRecordStore::Refuse(int32_t result, std::string reason)
{
    m_lastError = std::move(reason);
    return result;
}

int32_t SqliteRecordStore::Fault()
{
    // SQLite keeps just the latest error of a connection, so this has to run before another call
    // on it replaces the message. Without a connection it says "not open", which is why methods
    // can return Fault straight from their check of m_db.
    m_lastError = std::string("database: ") + (m_db ? sqlite3_errmsg(m_db) : "not open");
    return kRecordDatabaseUnavailable;
}

int32_t SqliteRecordStore::GetRecordLimit(const std::string& table) const
{
    // A limit set for the table wins even when it is 0, which then lets no account add a record
    // there.
    const auto it = m_limits.find(table);
    return it == m_limits.end() ? m_defaultLimit : it->second;
}

// Gives the cached entry, or builds it from the two catalogue tables. A name that is not found is
// not remembered, so the next call asks again. The pointer leads into a std::map and stays good
// while other tables are added, but not after this name is erased or Close is called.
SqliteRecordStore::Table* SqliteRecordStore::FindTable(const std::string& name)
{
    const auto known = m_tables.find(name);
    if (known != m_tables.end()) return &known->second;
    Cached find(Prepare("SELECT id FROM record_tables WHERE name = ?1"));
    if (!find || !find.BindText(1, name) || find.Step() != SQLITE_ROW) return nullptr;
    Table table;
    table.id = sqlite3_column_int64(find.Get(), 0);
    table.sqlName = "records_" + std::to_string(table.id);
    // Read in position order, so that the vector's index equals the position. AddColumn depends on
    // this when it takes the vector's size as the next position.
    Cached columns(Prepare("SELECT position, name, type FROM record_columns WHERE table_id = ?1 ORDER BY position"));
    if (!columns || !columns.BindInt(1, table.id)) return nullptr;
    int rc;
    while ((rc = columns.Step()) == SQLITE_ROW) {
        Column c;
        c.position = sqlite3_column_int(columns.Get(), 0);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns.Get(), 1));
        c.name = text ? text : "";
        c.type = uint8_t(sqlite3_column_int(columns.Get(), 2));
        table.columns.push_back(std::move(c));
    }
    // A listing that broke off is not cached: a table with some of its columns missing would make
    // later writes add fields that exist already.
    if (rc != SQLITE_DONE) return nullptr;
    return &m_tables.emplace(name, std::move(table)).first->second;
}

// Must run inside the caller's transaction, as the catalogue row, the table and its index belong
// together. The entry is cached before the commit, so the caller has to erase it from m_tables
// when the transaction is rolled back.
SqliteRecordStore::Table* SqliteRecordStore::MakeTable(const std::string& name)
{
    {
        Cached insert(Prepare("INSERT INTO record_tables (name) VALUES (?1)"));
        if (!insert || !insert.BindText(1, name) || insert.Step() != SQLITE_DONE) return nullptr;
    }
    // The id SQLite just gave the catalogue row names the table: row 7 becomes "records_7". It has
    // to be read before another insert on this connection replaces it.
    const int64_t id = sqlite3_last_insert_rowid(m_db);
    const std::string sqlName = "records_" + std::to_string(id);
    // Starts with the record's id and owner only; AddColumn brings the fields. AUTOINCREMENT keeps
    // a deleted record's id from passing to a new record, so an id a client still holds cannot
    // come to mean somebody else's. The index on the owner serves the count in GetLimit and the
    // search for an account's own records.
    const std::string create = "CREATE TABLE " + sqlName +
                               " (recordid INTEGER PRIMARY KEY AUTOINCREMENT, ownerid INTEGER NOT NULL)";
    const std::string index = "CREATE INDEX " + sqlName + "_owner ON " + sqlName + " (ownerid)";
    if (!Execute(create.c_str()) || !Execute(index.c_str())) return nullptr;
    Table table;
    table.id = id;
    table.sqlName = sqlName;
    return &m_tables.emplace(name, std::move(table)).first->second;
}

// Adds the field to the catalogue, the SQL table and the cached entry, in this order, within the
// caller's transaction. On false some of the SQL steps may have run, so the caller must let the
// transaction roll back and erase the cached table.
bool SqliteRecordStore::AddColumn(Table& table, const std::string& name, uint8_t type)
{
    // Positions run from 0 without gaps, since fields are only ever added here. A table with two
    // fields gives the third position 2 and so the column "c2". The primary key on table and
    // position refuses a position that is already taken.
    const int32_t position = int32_t(table.columns.size());
    {
        Cached insert(Prepare("INSERT INTO record_columns (table_id, position, name, type) VALUES (?1, ?2, ?3, ?4)"));
        if (!insert || !insert.BindInt(1, table.id) || !insert.BindInt(2, position) || !insert.BindText(3, name) ||
            !insert.BindInt(4, type) || insert.Step() != SQLITE_DONE)
            return false;
    }
    const std::string column = "c" + std::to_string(position);
    // Records made before the column read its zero; the plain column (no NULL to guard
    // against) is what its index serves.
    const std::string alter = "ALTER TABLE " + table.sqlName + " ADD COLUMN " + column + " " + SqlType(type) +
                              " NOT NULL DEFAULT " + SqlZero(type);
    // Searches sort and filter on any column: each has its index, so a page of a large
    // table is read in index order instead of sorting the whole table.
    const std::string index =
        "CREATE INDEX " + table.sqlName + "_" + column + " ON " + table.sqlName + " (" + column + ")";
    if (!Execute(alter.c_str()) || !Execute(index.c_str())) return false;
    // The cached entry learns of the column only after every SQL step has succeeded. Growing the
    // vector may move its elements, so a Column pointer taken earlier must not be used after this.
    table.columns.push_back({name, type, position});
    return true;
}

// Compares names exactly, letter case included. The pointer leads into the table's vector and is
// good until the next AddColumn; the writers look each field up again for that reason.
const SqliteRecordStore::Column* SqliteRecordStore::FindColumn(const Table& table, const std::string& name)
{
    for (const Column& c : table.columns)
        if (c.name == name) return &c;
    return nullptr;
}

// Turns a requested name into SQL built from constants and column numbers, so text of the request
// does not get into a statement. Three kinds are tried in turn: the id and owner, a field of the
// table, and the size of a file whose id a field holds.
bool SqliteRecordStore::Select(const Table& table, const std::string& name, Selected& out) const
{
    if (name == kRecordIdField || name == kOwnerIdField) {
        // Here the constant itself becomes SQL, so kRecordIdField and kOwnerIdField must stay
        // equal to the column names that MakeTable writes.
        out = {name, kRecordValueInt};
        return true;
    }
    if (const Column* c = FindColumn(table, name)) {
        out = {"c" + std::to_string(c->position), c->type};
        return true;
    }
    // Reached only when no field has the whole name, so a real field ending in the suffix wins.
    // The name must be longer than the suffix, as something has to remain to name the file field.
    const size_t suffix = std::strlen(kFileSizeSuffix);
    if (name.size() > suffix && name.compare(name.size() - suffix, suffix, kFileSizeSuffix) == 0) {
        const Column* file = FindColumn(table, name.substr(0, name.size() - suffix));
        if (!file || !IsIntegerRecordValueType(file->type)) return false;
        // For a file field at position 4 the inner query compares fileid with c4. The file table
        // has no column of that name, so SQLite takes it from the record's row. An id without a
        // file gives no row, which COALESCE turns into 0.
        out = {"COALESCE((SELECT size FROM record_files WHERE fileid = c" + std::to_string(file->position) + "), 0)",
               kRecordValueInt};
        return true;
    }
    return false;
}

bool SqliteRecordStore::AddFilter(const Table& table, const RecordFilter& filter, Conditions& where)
{
    // An empty filter adds no condition and succeeds. Otherwise the condition joins those already
    // there by AND, and its value goes to the end of `values`; the order of values must match that
    // of the question marks, because they are bound by counting.
    if (filter.IsEmpty()) return true;
    Selected field;
    if (!Select(table, filter.Field(), field) || !IsIntegerRecordValueType(field.type)) {
        // Leaves the reason but no result code; callers return kRecordBadRequest themselves.
        // CheckNames works the same way.
        m_lastError = "filter: \"" + filter.Field() + "\" is no integer field of the table";
        return false;
    }
    where.sql += where.sql.empty() ? " WHERE " : " AND ";
    where.sql += std::string(filter.IsNegated() ? "NOT " : "") + "(" + field.sql + " " + filter.SqlOperator() + " ?)";
    where.values.push_back(filter.Value());
    return true;
}

// Checks count and form only. Whether the table has such a field is found out later by Select,
// since the table may not exist yet, and a read of a missing table succeeds with no records.
bool SqliteRecordStore::CheckNames(const std::vector<std::string>& names)
{
    if (names.size() > kMaxRecordFields) {
        m_lastError = "at most " + std::to_string(kMaxRecordFields) + " field names";
        return false;
    }
    for (const std::string& n : names)
        if (!IsRecordFieldName(n)) {
            m_lastError = "\"" + n + "\" is no field name";
            return false;
        }
    return true;
}

// Checks the whole write before anything is changed. With a null table, one not made yet, every
// field counts as new. CreateFor and UpdateFor pass mayGrow as true, so a name the table lacks is
// no error there but a column to add.
int32_t SqliteRecordStore::CheckWrite(Table* table, const RecordValues& fields, bool mayGrow, size_t columnLimit)
{
    if (fields.size() > kMaxRecordFields) return Refuse(kRecordBadRequest, "too many fields");
    size_t added = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordValue& f = fields[i];
        // The id and owner are set by the storage itself, and kRowField is the name under which a
        // search returns a record's place. A field with one of these names could not be told apart
        // from them when read.
        if (!IsRecordFieldName(f.name) || f.name == kRecordIdField || f.name == kOwnerIdField || f.name == kRowField)
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" cannot be written");
        if (!IsRecordValueType(f.type)) return Refuse(kRecordBadRequest, "\"" + f.name + "\" has an unknown type");
        // The member is 64 bits wide, so a kRecordValueInt value may hold more than its type
        // allows. 2147483648 is refused here, while the same number passes as kRecordValueInt64.
        if (f.type == kRecordValueInt && (f.integer < INT32_MIN || f.integer > INT32_MAX))
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" is out of range");
        // A name given twice would put the same column twice into the INSERT or UPDATE. Comparing
        // every pair stays cheap, as the number of fields was limited above.
        for (size_t j = 0; j < i; ++j)
            if (fields[j].name == f.name) return Refuse(kRecordBadRequest, "\"" + f.name + "\" given twice");
        const Column* c = table ? FindColumn(*table, f.name) : nullptr;
        if (c && c->type != f.type) return Refuse(kRecordBadRequest, "\"" + f.name + "\" has another type");
        if (!c) {
            if (!mayGrow) return Refuse(kRecordBadRequest, "\"" + f.name + "\" is no field of the table");
            ++added;
        }
    }
    // Counts what the table would have after the write: 10 columns and 2 new names make 12, which
    // passes with a limit of 12. Names that already have a column add nothing.
    if ((table ? table->columns.size() : 0) + added > columnLimit)
        return Refuse(kRecordBadRequest, "a table takes at most " + std::to_string(columnLimit) + " fields");
    return kRecordOk;
}

namespace {

// Holds a write transaction; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db)
    {
        // IMMEDIATE takes the write lock at the start instead of at the first write. What the
        // caller then reads, such as the number of records an owner has, cannot be changed by
        // another process before the caller writes.
        m_open = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        if (m_open) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Open() const { return m_open; }
    bool Commit()
    {
        m_open = false;
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

} // namespace

int32_t SqliteRecordStore::Create(const std::string& tableName, int32_t owner, const RecordValues& fields,
                                  int32_t& recordId)
{
    // Owner 0 is the service itself, which no limit applies to, so an account's call must be
    // stopped here before CreateFor.
    if (owner <= 0) return Refuse(kRecordNoPermission, "records belong to an account");
    return CreateFor(tableName, owner, fields, recordId);
}

// Makes the record and, where needed, its table and columns, all in one transaction. The checks
// come before MakeTable, so a refused request leaves no table behind. Once a table or column may
// have been made, a failure must also erase the cached entry, or the cache would name things the
// rollback took away; `table` is not usable after that. `recordId` is set only on success.
int32_t SqliteRecordStore::CreateFor(const std::string& tableName, int32_t owner, const RecordValues& fields,
                                     int32_t& recordId, size_t columnLimit)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    Transaction transaction(m_db);
    if (!transaction.Open()) return Fault();
    Table* table = FindTable(tableName);
    if (const int32_t refused = CheckWrite(table, fields, true, columnLimit); refused != kRecordOk) return refused;
    if (!table && !(table = MakeTable(tableName))) {
        m_tables.erase(tableName);
        return Fault();
    }
    // Counted inside the transaction, so two processes cannot both take the last free place. With
    // a limit of 3, an owner of 2 records may add one and an owner of 3 is refused. The service's
    // own owner id skips the comparison.
    int32_t limit = 0, owned = 0;
    if (const int32_t result = GetLimit(tableName, owner, limit, owned); result != kRecordOk) return result;
    if (owner != kServiceOwner && owned >= limit) {
        m_tables.erase(tableName); // a table made just now goes with the rollback
        return Refuse(kRecordLimitReached, "owner " + std::to_string(owner) + " keeps " + std::to_string(owned) +
                                               " of " + std::to_string(limit) + " records in \"" + tableName + "\"");
    }
    for (const RecordValue& f : fields)
        if (!FindColumn(*table, f.name) && !AddColumn(*table, f.name, f.type)) {
            m_tables.erase(tableName); // the catalogue is read again after the rollback
            return Fault();
        }
    // The two halves grow together, so columns and question marks keep the same order. Fields at
    // positions 0 and 3 of table 7 give "INSERT INTO records_7 (ownerid, c0, c3) VALUES (?, ?,
    // ?)". Columns not named take their default.
    std::string sql = "INSERT INTO " + table->sqlName + " (ownerid";
    std::string values = ") VALUES (?";
    for (const RecordValue& f : fields) {
        sql += ", c" + std::to_string(FindColumn(*table, f.name)->position);
        values += ", ?";
    }
    {
        Cached insert(Prepare(sql + values + ")"));
        bool bound = insert && insert.BindInt(1, owner);
        // Parameter 1 is the owner, so field i goes to parameter i + 2. The loop stops at the
        // first bind that fails.
        for (size_t i = 0; bound && i < fields.size(); ++i) bound = insert.BindValue(int(i) + 2, fields[i]);
        if (!bound || insert.Step() != SQLITE_DONE) {
            m_tables.erase(tableName);
            return Fault();
        }
    }
    const int64_t id = sqlite3_last_insert_rowid(m_db);
    // Record ids are 32 bits wide for callers. A larger one skips the commit, and the
    // transaction's destructor then removes the row again.
    if (id > INT32_MAX || !transaction.Commit()) {
        m_tables.erase(tableName);
        return Fault();
    }
    recordId = int32_t(id);
    return kRecordOk;
}

int32_t SqliteRecordStore::Update(const std::string& tableName, int32_t owner, int32_t recordId,
                                  const RecordValues& fields)
{
    return UpdateFor(tableName, owner, recordId, fields, kMaxRecordColumns);
}

// Also adds columns for names the table lacks, up to columnLimit, but unlike CreateFor it makes no
// table. The fields are checked before the record is looked for, so a malformed request is refused
// as such even when the record does not exist.
int32_t SqliteRecordStore::UpdateFor(const std::string& tableName, int32_t owner, int32_t recordId,
                                     const RecordValues& fields, size_t columnLimit)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    Transaction transaction(m_db);
    if (!transaction.Open()) return Fault();
    Table* table = FindTable(tableName);
    if (!table) return Refuse(kRecordNotFound, "no table \"" + tableName + "\"");
    if (const int32_t refused = CheckWrite(table, fields, true, columnLimit); refused != kRecordOk) return refused;
    {
        // This scope matters: the query stops at its row and stays active until Cached resets it,
        // which should happen before the table is altered and written below.
        Cached find(Prepare("SELECT ownerid FROM " + table->sqlName + " WHERE recordid = ?1"));
        if (!find || !find.BindInt(1, recordId)) return Fault();
        const int rc = find.Step();
        if (rc == SQLITE_DONE) return Refuse(kRecordNotFound, "no record " + std::to_string(recordId));
        if (rc != SQLITE_ROW) return Fault();
        // An owner of 0 or less is refused even where the stored owner is the same, so what the
        // service published cannot be changed this way.
        if (owner <= 0 || sqlite3_column_int64(find.Get(), 0) != owner)
            return Refuse(kRecordNoPermission, "record " + std::to_string(recordId) + " belongs to another account");
    }
    // With no fields there is nothing to put after SET. The call still reports whether the record
    // exists and belongs to the owner, and the transaction ends without a change.
    if (fields.empty()) return kRecordOk;
    for (const RecordValue& f : fields)
        if (!FindColumn(*table, f.name) && !AddColumn(*table, f.name, f.type)) {
            m_tables.erase(tableName);
            return Fault();
        }
    // Fields at positions 0 and 3 give "SET c0 = ?, c3 = ? WHERE recordid = ?". The fields take
    // parameters 1 and 2, and the record's id takes the one after the last field, here 3.
    std::string sql = "UPDATE " + table->sqlName + " SET ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i ? ", c" : "c") + std::to_string(FindColumn(*table, fields[i].name)->position) + " = ?";
    sql += " WHERE recordid = ?";
    {
        Cached update(Prepare(sql));
        bool bound = bool(update);
        for (size_t i = 0; bound && i < fields.size(); ++i) bound = update.BindValue(int(i) + 1, fields[i]);
        if (!bound || !update.BindInt(int(fields.size()) + 1, recordId) || update.Step() != SQLITE_DONE) {
            m_tables.erase(tableName);
            return Fault();
        }
    }
    if (!transaction.Commit()) {
        m_tables.erase(tableName);
        return Fault();
    }
    return kRecordOk;
}

// Needs no transaction of its own, as the removal is a single statement. When it removes nothing,
// a second query finds out why, and its answer affects only the reason given.
int32_t SqliteRecordStore::Delete(const std::string& tableName, int32_t owner, int32_t recordId)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    Table* table = FindTable(tableName);
    if (!table) return Refuse(kRecordNotFound, "no table \"" + tableName + "\"");
    // One statement: the owner check and the removal cannot be split by another process.
    Cached remove(Prepare("DELETE FROM " + table->sqlName + " WHERE recordid = ?1 AND ownerid = ?2"));
    if (!remove || !remove.BindInt(1, recordId) || !remove.BindInt(2, owner) || remove.Step() != SQLITE_DONE)
        return Fault();
    // Must be read right after the DELETE, since the next write on this connection replaces the
    // number. The record's id is the primary key, so it is 0 or 1.
    if (sqlite3_changes(m_db) == 1) return kRecordOk;
    Cached find(Prepare("SELECT 1 FROM " + table->sqlName + " WHERE recordid = ?1"));
    if (!find || !find.BindInt(1, recordId)) return Fault();
    if (find.Step() == SQLITE_ROW)
        return Refuse(kRecordNoPermission, "record " + std::to_string(recordId) + " belongs to another account");
    return Refuse(kRecordNotFound, "no record " + std::to_string(recordId));
}

// Splits at spaces into a field and an optional order word. "score" and "score " sort ascending, "
// score  DESC " descending, while "score up" and "score desc x" give false. An empty text is false
// too, so Search tests for that first. The outputs may have been set even when the result is
// false.
bool SqliteRecordStore::ParseSort(const std::string& text, std::string& field, bool& descending)
{
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    size_t end = text.find(' ', begin);
    field = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    descending = false;
    if (!IsRecordFieldName(field)) return false;
    if (end == std::string::npos) return true;
    begin = text.find_first_not_of(' ', end);
    if (begin == std::string::npos) return true;
    end = text.find(' ', begin);
    const std::string order = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (EqualsNoCase(order, "desc")) descending = true;
    else if (!EqualsNoCase(order, "asc")) return false;
    // Only spaces may follow the order word.
    return end == std::string::npos || text.find_first_not_of(' ', end) == std::string::npos;
}

// Builds, runs and reads the one SELECT behind every call that returns records. Rows are appended
// to `out`, and a failure midway leaves those already read, so callers clear it before and, where
// they hand it on, after a failure. `order` must be made from SQL names, as it goes into the text
// unchanged.
int32_t SqliteRecordStore::RunSelect(const Table& table, const std::vector<std::string>& names,
                                     const Conditions& where, const std::string& order, int64_t limit, int64_t offset,
                                     std::vector<RecordValues>& out, const Conditions* ranking)
{
    std::vector<Selected> selected(names.size());
    // The record's id comes first whatever was asked for, so the statement is valid even with no
    // names; each row then gives an empty record.
    std::string sql = "SELECT recordid";
    for (size_t i = 0; i < names.size(); ++i) {
        // The place exists only in the ranked form below. Without a ranking the name falls through
        // to Select, which refuses it, as CheckWrite allows no field to be called so.
        if (ranking && names[i] == kRowField) selected[i] = {"rowplace", kRecordValueInt};
        else if (!Select(table, names[i], selected[i]))
            return Refuse(kRecordBadRequest, "\"" + names[i] + "\" is no field of the table");
        sql += ", " + selected[i].sql;
    }
    // Places are given in the inner query, before `where` narrows the rows. If the filter picks
    // 100 records and the listed owner's only one is 40th in the order, the outer query returns
    // that single row with place 40. Numbering after the owner condition would call it 1.
    const std::string from = ranking ? "(SELECT *, ROW_NUMBER() OVER (ORDER BY " + order + ") AS rowplace FROM " +
                                           table.sqlName + ranking->sql + ")"
                                     : table.sqlName;
    sql += " FROM " + from + where.sql + " ORDER BY " + order + " LIMIT ? OFFSET ?";
    Cached select(Prepare(sql));
    if (!select) return Fault();
    // The marks are numbered in the order they stand in the text: the inner query's first, then
    // the outer conditions, then limit and offset. Moving a part of the statement means moving its
    // binds too.
    int index = 1;
    if (ranking)
        for (int64_t v : ranking->values) select.BindInt(index++, v);
    for (int64_t v : where.values) select.BindInt(index++, v);
    select.BindInt(index++, limit);
    select.BindInt(index, offset);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        RecordValues record(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            RecordValue& v = record[i];
            // Column 0 is the record's id added above, so the name at i is read from column i + 1.
            const int column = int(i) + 1;
            v.name = names[i];
            v.type = selected[i].type;
            if (IsIntegerRecordValueType(v.type)) v.integer = sqlite3_column_int64(select.Get(), column);
            else if (v.type == kRecordValueFloat) v.real = float(sqlite3_column_double(select.Get(), column));
            else {
                // The text is fetched before its length, so that the length is that of the UTF-8
                // form. Assigning by length keeps zero bytes inside the text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), column));
                v.text.assign(text ? text : "", size_t(sqlite3_column_bytes(select.Get(), column)));
            }
        }
        out.push_back(std::move(record));
    }
    return rc == SQLITE_DONE ? kRecordOk : Fault();
}

// Checks the request's form first, then finds the table, turns the filters into conditions, works
// out the page and leaves the reading to RunSelect. Because of this order a malformed request is
// refused even when the table does not exist.
int32_t SqliteRecordStore::Search(const RecordSearch& search, std::vector<RecordValues>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(search.table)) return Refuse(kRecordBadRequest, "\"" + search.table + "\" is no table name");
    if (!CheckNames(search.fieldNames)) return kRecordBadRequest;
    RecordFilter filter, target;
    std::string error;
    if (!filter.Parse(search.filter, error)) return Refuse(kRecordBadRequest, error);
    if (!target.Parse(search.targetFilter, error)) return Refuse(kRecordBadRequest, "target " + error);
    std::string sortField;
    bool descending = false;
    if (!search.sort.empty() && !ParseSort(search.sort, sortField, descending))
        return Refuse(kRecordBadRequest, "sort: \"" + search.sort + "\" is not \"field asc|desc\"");
    if (search.sort.empty()) sortField = kRecordIdField;
    if (search.offset < 0 || search.maxRecords < 0 || search.surroundingCount < 0 ||
        search.surroundingCount > kMaxSurroundingRecords || search.ownerIds.size() > kMaxSearchOwners)
        return Refuse(kRecordBadRequest, "offset, maximum, surrounding count or owners out of range");
    const Table* table = FindTable(search.table);
    if (!table) return kRecordOk; // a table nobody wrote yet holds no records
    Conditions where;
    if (!AddFilter(*table, filter, where)) return kRecordBadRequest;
    // A record's place counts among the records the filter picks, not only the listed owners'.
    const Conditions ranking = where;
    // Kept apart from `where` as well as merged into it: a ranked search needs the owners alone
    // outside the numbering, while the plain search and the target need both conditions together.
    Conditions owners;
    if (!search.ownerIds.empty()) {
        owners.sql = " WHERE ownerid IN (";
        for (size_t i = 0; i < search.ownerIds.size(); ++i) {
            owners.sql += i ? ", ?" : "?";
            owners.values.push_back(search.ownerIds[i]);
        }
        // The merge below cuts the first six characters, the " WHERE" this text starts with, and
        // puts " AND" in their place. The text must keep that exact beginning.
        owners.sql += ")";
        where.sql += where.sql.empty() ? owners.sql : " AND" + owners.sql.substr(6);
        where.values.insert(where.values.end(), owners.values.begin(), owners.values.end());
    }
    const bool ranked =
        std::find(search.fieldNames.begin(), search.fieldNames.end(), std::string(kRowField)) != search.fieldNames.end();
    Selected sort;
    if (!Select(*table, sortField, sort)) return Refuse(kRecordBadRequest, "sort: \"" + sortField + "\" is no field");
    const char* direction = descending ? " DESC" : " ASC";
    // The id settles ties, which makes the order complete. Without it records of equal value could
    // change places between two pages, and the count of records before the target would not match
    // the page read afterwards.
    const std::string order = sort.sql + direction + ", recordid ASC";
    int64_t offset = search.offset;
    int64_t limit = std::min(search.maxRecords, kMaxSearchRecords);
    if (!target.IsEmpty()) {
        // The target is the first record the target filter picks in the search's order; the
        // page is that record with the surrounding count of records on each side.
        Conditions targetWhere = where;
        if (!AddFilter(*table, target, targetWhere)) return kRecordBadRequest;
        // Fetches the target's sort value along with its id, since both are needed to count what
        // comes before it. No match is a success with an empty result.
        Cached find(Prepare("SELECT recordid, " + sort.sql + " FROM " + table->sqlName + targetWhere.sql +
                            " ORDER BY " + order + " LIMIT 1"));
        if (!find) return Fault();
        int index = 1;
        for (int64_t v : targetWhere.values) find.BindInt(index++, v);
        const int rc = find.Step();
        if (rc == SQLITE_DONE) return kRecordOk;
        if (rc != SQLITE_ROW) return Fault();
        const int64_t targetId = sqlite3_column_int64(find.Get(), 0);
        // Before the target stand the records with a better sort value and those of equal value
        // with a smaller id, the same rule as in `order`. With scores 90 (id 4), 80 (id 2) and 80
        // (id 7) descending and id 7 as target, one record is greater and one ties with a smaller
        // id, so the position is 2, counted from 0.
        const std::string before = std::string(descending ? " > " : " < ");
        Cached rank(Prepare("SELECT COUNT(*) FROM " + table->sqlName + (where.sql.empty() ? " WHERE (" : where.sql + " AND (") +
                            sort.sql + before + "?" + " OR (" + sort.sql + " = ? AND recordid < ?))"));
        if (!rank) return Fault();
        index = 1;
        for (int64_t v : where.values) rank.BindInt(index++, v);
        // The value passes from one statement to the other in its stored type, so no conversion
        // can shift the comparison. It belongs to the row `find` stands on, so `find` must not be
        // stepped or reset before both binds are done.
        sqlite3_value* sortValue = sqlite3_column_value(find.Get(), 1);
        if (sqlite3_bind_value(rank.Get(), index++, sortValue) != SQLITE_OK ||
            sqlite3_bind_value(rank.Get(), index++, sortValue) != SQLITE_OK || !rank.BindInt(index, targetId) ||
            rank.Step() != SQLITE_ROW)
            return Fault();
        const int64_t position = sqlite3_column_int64(rank.Get(), 0);
        // These replace the request's own offset and maximum. Position 10 with 2 on each side
        // gives offset 8 and limit 5. Near the start, position 3 with 5 on each side gives offset
        // 0 and limit 9: the three before it, the target and five after.
        offset = std::max<int64_t>(0, position - search.surroundingCount);
        limit = position - offset + 1 + search.surroundingCount;
    }
    // Both forms pick the same records in the same order, so the offset found above holds for
    // either. In the ranked one the filter sits in the inner query and only the owners remain
    // outside.
    const int32_t result = ranked ? RunSelect(*table, search.fieldNames, owners, order, limit, offset, out, &ranking)
                                  : RunSelect(*table, search.fieldNames, where, order, limit, offset, out);
    if (result != kRecordOk) out.clear();
    return result;
}

// Lists the owner's records oldest id first, cut off at kMaxSearchRecords without an error. A
// table not made yet gives an empty list.
int32_t SqliteRecordStore::GetOwnRecords(const std::string& tableName, int32_t owner,
                                         const std::vector<std::string>& fieldNames, std::vector<RecordValues>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    if (!CheckNames(fieldNames)) return kRecordBadRequest;
    const Table* table = FindTable(tableName);
    if (!table) return kRecordOk;
    Conditions where{" WHERE ownerid = ?", {owner}};
    const int32_t result = RunSelect(*table, fieldNames, where, "recordid ASC", kMaxSearchRecords, 0, out);
    if (result != kRecordOk) out.clear();
    return result;
}

int32_t SqliteRecordStore::GetSpecificRecords(const std::string& tableName, const std::vector<int32_t>& recordIds,
                                              const std::vector<std::string>& fieldNames,
                                              std::vector<RecordValues>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    if (!CheckNames(fieldNames)) return kRecordBadRequest;
    if (recordIds.size() > kMaxSpecificRecords) return Refuse(kRecordBadRequest, "too many record ids");
    const Table* table = FindTable(tableName);
    if (!table || recordIds.empty()) return kRecordOk;
    // One question mark per id, each id bound. The records come back in id order, not in the order
    // asked; an id without a record is simply absent, and one given twice yields its record once.
    Conditions where{" WHERE recordid IN (", {}};
    for (size_t i = 0; i < recordIds.size(); ++i) {
        where.sql += i ? ", ?" : "?";
        where.values.push_back(recordIds[i]);
    }
    where.sql += ")";
    const int32_t result = RunSelect(*table, fieldNames, where, "recordid ASC", kMaxSpecificRecords, 0, out);
    if (result != kRecordOk) out.clear();
    return result;
}

// Counts the records of all owners that the filter picks. `count` stays 0 on a failure, so the
// result code has to be looked at to tell that from an empty table.
int32_t SqliteRecordStore::Count(const std::string& tableName, const std::string& filterText, int32_t& count)
{
    count = 0;
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    RecordFilter filter;
    std::string error;
    if (!filter.Parse(filterText, error)) return Refuse(kRecordBadRequest, error);
    const Table* table = FindTable(tableName);
    if (!table) return kRecordOk;
    Conditions where;
    if (!AddFilter(*table, filter, where)) return kRecordBadRequest;
    Cached select(Prepare("SELECT COUNT(*) FROM " + table->sqlName + where.sql));
    if (!select) return Fault();
    int index = 1;
    for (int64_t v : where.values) select.BindInt(index++, v);
    if (select.Step() != SQLITE_ROW) return Fault();
    // Held at the largest 32-bit number instead of wrapping to a negative one.
    count = int32_t(std::min<int64_t>(sqlite3_column_int64(select.Get(), 0), INT32_MAX));
    return kRecordOk;
}

// Sets the limit before any check, so it is filled in even when the call fails. CreateFor calls
// this within its transaction, so it must not begin one itself.
int32_t SqliteRecordStore::GetLimit(const std::string& tableName, int32_t owner, int32_t& limit, int32_t& owned)
{
    limit = GetRecordLimit(tableName);
    owned = 0;
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    const Table* table = FindTable(tableName);
    if (!table) return kRecordOk;
    Cached select(Prepare("SELECT COUNT(*) FROM " + table->sqlName + " WHERE ownerid = ?1"));
    if (!select || !select.BindInt(1, owner) || select.Step() != SQLITE_ROW) return Fault();
    owned = int32_t(std::min<int64_t>(sqlite3_column_int64(select.Get(), 0), INT32_MAX));
    return kRecordOk;
}

int32_t SqliteRecordStore::StoreFile(int32_t owner, const std::string& name, const std::string& contentType,
                                     const std::vector<uint8_t>& data, int32_t& fileId)
{
    fileId = -1;
    // Owner 0 marks the service's own files, which PublishServiceFile replaces by name, so an
    // account must not store under it.
    if (owner <= 0) return Refuse(kRecordNoPermission, "files belong to an account");
    return StoreFileFor(owner, name, contentType, data, fileId);
}

// Takes any owner, the service's included, so the owner check is the caller's task. `fileId` is -1
// unless the file was stored.
int32_t SqliteRecordStore::StoreFileFor(int32_t owner, const std::string& name, const std::string& contentType,
                                        const std::vector<uint8_t>& data, int32_t& fileId)
{
    fileId = -1;
    if (!m_db) return Fault();
    if (data.size() > kMaxStoredFileSize)
        return Refuse(kRecordFileTooLarge, "a file takes at most " + std::to_string(kMaxStoredFileSize) + " bytes");
    // The size has a column of its own, which lets Select answer a size field without reading the
    // bytes.
    Cached insert(Prepare("INSERT INTO record_files (ownerid, name, content_type, size, data) VALUES (?1, ?2, ?3, ?4, ?5)"));
    // An empty vector may give a null pointer, which SQLite would bind as NULL and the NOT NULL
    // column would refuse. The "" with length 0 stores an empty blob instead.
    if (!insert || !insert.BindInt(1, owner) || !insert.BindText(2, name) || !insert.BindText(3, contentType) ||
        !insert.BindInt(4, int64_t(data.size())) ||
        sqlite3_bind_blob(insert.Get(), 5, data.empty() ? "" : static_cast<const void*>(data.data()), int(data.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK ||
        insert.Step() != SQLITE_DONE)
        return Fault();
    const int64_t id = sqlite3_last_insert_rowid(m_db);
    if (id > INT32_MAX) return Fault();
    fileId = int32_t(id);
    return kRecordOk;
}

// Looks at names only; types, ranges and doubled names are left to CheckWrite when the record is
// made.
bool SqliteRecordStore::IsPublishable(const std::string& tableName, const RecordValues& values)
{
    if (!IsTableName(tableName)) return false;
    for (const RecordValue& v : values)
        if (!IsRecordFieldName(v.name) || v.name == kRecordIdField || v.name == kOwnerIdField || v.name == kRowField)
            return false;
    return true;
}

int32_t SqliteRecordStore::ReplaceServiceRecord(const std::string& tableName, const RecordValues& values)
{
    // The service keeps one record there: that of an earlier start goes.
    if (const Table* table = FindTable(tableName)) {
        // Removes by owner, so records that accounts keep in the same table stay.
        Cached remove(Prepare("DELETE FROM " + table->sqlName + " WHERE ownerid = ?1"));
        if (!remove || !remove.BindInt(1, kServiceOwner) || remove.Step() != SQLITE_DONE) return Fault();
    }
    int32_t recordId = -1;
    // The new record gets a new id, and with kServiceOwner the record limit does not apply.
    // Columns beyond the default limit are refused here, unlike in PublishOwnerRecord.
    return CreateFor(tableName, kServiceOwner, values, recordId);
}

int32_t SqliteRecordStore::PublishServiceFile(const std::string& tableName, const std::string& field,
                                              const std::string& name, const std::vector<uint8_t>& data,
                                              const RecordValues& extra)
{
    if (!m_db) return Fault();
    // The file's field stands first with no id yet, so that the names can be checked before the
    // file is stored. The id is filled in through values[0] further down, so nothing may be put in
    // front of it.
    RecordValue value;
    value.name = field;
    value.type = kRecordValueInt;
    RecordValues values{value};
    values.insert(values.end(), extra.begin(), extra.end());
    if (!IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\" / \"" + field + "\" cannot be published");
    int32_t fileId = -1;
    if (const int32_t result = StoreFileFor(kServiceOwner, name, "", data, fileId); result != kRecordOk) return result;
    // One file of that name: that of an earlier start goes.
    Cached old(Prepare("DELETE FROM record_files WHERE ownerid = ?1 AND name = ?2 AND fileid <> ?3"));
    // Sparing the new file's id is what allows the removal to come after the insert, when the new
    // file already has the same name.
    if (!old || !old.BindInt(1, kServiceOwner) || !old.BindText(2, name) || !old.BindInt(3, fileId) ||
        old.Step() != SQLITE_DONE)
        return Fault();
    values[0].integer = fileId;
    return ReplaceServiceRecord(tableName, values);
}

int32_t SqliteRecordStore::PublishServiceRecord(const std::string& tableName, const RecordValues& values)
{
    if (!m_db) return Fault();
    if (values.empty() || !IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\": those values cannot be published");
    return ReplaceServiceRecord(tableName, values);
}

// Updates the account's record if it has one and makes it otherwise. Both ways use
// kMaxServiceColumns, as such a table may need more columns than one that accounts write.
int32_t SqliteRecordStore::PublishOwnerRecord(const std::string& tableName, int32_t owner, const RecordValues& values)
{
    if (!m_db) return Fault();
    if (owner <= 0 || values.empty() || !IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\": those values cannot be kept for an account");
    int32_t recordId = -1;
    if (const Table* table = FindTable(tableName)) {
        // Should the account have several records there, the one with the smallest id is taken, so
        // repeated calls reach the same record.
        Cached find(Prepare("SELECT recordid FROM " + table->sqlName + " WHERE ownerid = ?1 ORDER BY recordid LIMIT 1"));
        if (!find || !find.BindInt(1, owner)) return Fault();
        const int rc = find.Step();
        if (rc == SQLITE_ROW) recordId = int32_t(sqlite3_column_int64(find.Get(), 0));
        else if (rc != SQLITE_DONE) return Fault();
    }
    // The record keeps its id, so that a read paging through the table meanwhile keeps its order.
    if (recordId > 0) return UpdateFor(tableName, owner, recordId, values, kMaxServiceColumns);
    // Here the account's record limit for the table applies, because the owner is not the service.
    return CreateFor(tableName, owner, values, recordId, kMaxServiceColumns);
}

// Reads every record into memory with its owner beside it. It goes straight to RunSelect, past
// CheckNames, so a table with more columns than a request may name can be read whole.
int32_t SqliteRecordStore::ReadWholeTable(const std::string& tableName,
                                          std::vector<std::pair<int32_t, RecordValues>>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    const Table* table = FindTable(tableName);
    if (!table) return kRecordOk;
    // The owner is asked for first so that it can be taken off the front of each record below;
    // what remains are the table's fields in position order.
    std::vector<std::string> names{kOwnerIdField};
    for (const Column& c : table->columns) names.push_back(c.name);
    std::vector<RecordValues> found;
    const int32_t result = RunSelect(*table, names, {}, "recordid ASC", INT64_MAX, 0, found);
    if (result != kRecordOk) return result;
    for (RecordValues& record : found) {
        const int32_t owner = int32_t(record.front().integer);
        record.erase(record.begin());
        out.emplace_back(owner, std::move(record));
    }
    return kRecordOk;
}

// Tells a missing file (kRecordNotFound) from a failed read. `data` is emptied first, so no
// earlier content remains when the call fails.
int32_t SqliteRecordStore::LoadFile(int32_t fileId, std::vector<uint8_t>& data)
{
    data.clear();
    if (!m_db) return Fault();
    Cached select(Prepare("SELECT data FROM record_files WHERE fileid = ?1"));
    if (!select || !select.BindInt(1, fileId)) return Fault();
    const int rc = select.Step();
    if (rc == SQLITE_DONE) return Refuse(kRecordNotFound, "no file " + std::to_string(fileId));
    if (rc != SQLITE_ROW) return Fault();
    // For an empty file SQLite gives a null pointer and a length of 0, and the assignment then
    // leaves `data` empty. The bytes belong to the statement, so they are copied before it is
    // reset at the end.
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(select.Get(), 0));
    data.assign(bytes, bytes + sqlite3_column_bytes(select.Get(), 0));
    return kRecordOk;
}

} // namespace OnlineService
