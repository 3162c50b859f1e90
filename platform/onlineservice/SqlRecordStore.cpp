// Record tables and files of the online service in its SQL database.
#include "platform/onlineservice/SqlRecordStore.h"

#include <algorithm>
#include <cstring>

namespace OnlineService {

// CheckWrite refuses other types before anything is stored. That matters because Bind, ColumnType
// and SqlZero take whatever is neither integer nor float for text, so an unknown number let
// through would silently become a text column.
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

// Bool and date-time values travel in the integer member of RecordValue just as int and int64 do,
// and this test decides which member Bind and ReadColumn use. A new type kept as a number has to
// be added both here and in IsRecordValueType.
bool IsIntegerRecordValueType(uint8_t type)
{
    return type == kRecordValueInt || type == kRecordValueInt64 || type == kRecordValueBool ||
           type == kRecordValueDateTime;
}

// With keepLarger the value is a candidate for a best mark: stored 70 and value 50 stay 70.
// Otherwise it is a difference to add, and the sum stops at the ends of the 64-bit range instead
// of wrapping.
int64_t StatisticChange::Apply(int64_t stored) const
{
    if (keepLarger) return value > stored ? value : stored;
    int64_t sum = 0;
    if (!__builtin_add_overflow(stored, value, &sum)) return sum;
    // A sum of two signed numbers overflows just when both have the same sign, so the sign of
    // value tells which end was passed: INT64_MAX - 1 plus 5 gives INT64_MAX, INT64_MIN + 2 plus
    // -5 gives INT64_MIN.
    return value > 0 ? INT64_MAX : INT64_MIN;
}

namespace {

SqlType ColumnType(uint8_t type)
{
    if (IsIntegerRecordValueType(type)) return SqlType::Integer;
    return type == kRecordValueFloat ? SqlType::Real : SqlType::Text;
}

// What a column holds where a record has no value of it: records made before the column
// was added, or without the field.
const char* SqlZero(uint8_t type)
{
    // The result is pasted into the column's DEFAULT clause, so it must be an SQL literal: the
    // text case is two single quotes, the empty SQL string, and not an empty C string.
    if (IsIntegerRecordValueType(type)) return "0";
    return type == kRecordValueFloat ? "0.0" : "''";
}

// Just a is folded, so b has to be given in lower case: "DESC" matches "desc", but nothing with a
// capital letter could match a b of "Desc". The folding covers A to Z alone and does not depend on
// the locale.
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

// The name is bound as a value, hashed for its lock key or quoted in messages, but it does not
// become an SQL identifier: statements name a table by its catalogue id, as in records_12.
bool IsTableName(const std::string& name)
{
    return name.size() <= kMaxTableNameLength && IsRecordFieldName(name);
}

std::vector<std::string> Names(const RecordValues& fields)
{
    std::vector<std::string> names;
    for (const RecordValue& f : fields) names.push_back(f.name);
    return names;
}

// A nameless value for the conditions of a statement; the 64-bit type makes Bind take its integer
// member, whatever the width of the column it is compared with.
RecordValue IntegerValue(int64_t value)
{
    RecordValue v;
    v.type = kRecordValueInt64;
    v.integer = value;
    return v;
}

// Where a record's text stops being one every back end keeps as it is: the first zero byte
// or byte of no well-formed UTF-8 sequence (overlong forms, surrogates and code points past
// U+10FFFF included); npos when it is sound throughout.
size_t FirstBadTextByte(const std::string& text)
{
    // The bytes are read as unsigned because plain char may be signed, and then a byte such as
    // 0xE2 would be negative and pass the b < 0x80 test as ASCII.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b == 0) return i;
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t cp = 0, least = 0;
        // The lead byte's high bits give the length, its low bits start the code point, and least
        // is the smallest code point that needs so many bytes. E2 82 AC has length 3 and grows
        // from 0x2 over 0x82 to 0x20AC, which is above 0x800 and passes; C0 80 gives 0, below
        // 0x80, and is refused as overlong.
        if ((b & 0xE0) == 0xC0) length = 2, cp = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0) length = 3, cp = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0) length = 4, cp = b & 0x07, least = 0x10000;
        else return i;
        // A sequence cut off by the end of the text is refused here, which also keeps the loop
        // below from reading past the end. The subtraction cannot wrap, as i is below n inside the
        // loop.
        if (n - i < length) return i;
        for (size_t k = 1; k < length; ++k) {
            // A wrong follow-on byte is reported at the lead byte of its sequence, so the position
            // in CheckWrite's message is where the unsound character begins.
            if ((s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += length;
    }
    return std::string::npos;
}

} // namespace

// Conditions are joined without parentheses, so one that holds an OR must bring its own. The
// caller pushes the values for the '?' marks itself, in the order the marks appear in the text,
// since they are bound by position. With no condition added sql stays empty and the statement
// covers the whole table.
void SqlRecordStore::Conditions::Add(const std::string& condition)
{
    sql += sql.empty() ? " WHERE " : " AND ";
    sql += condition;
}

// The value's own type picks the call, not the column's, so the two have to agree beforehand.
// CheckWrite sees to that for written fields, and conditions on fields use integers against
// integer fields.
void SqlRecordStore::Bind(SqlStatement* statement, int index, const RecordValue& value)
{
    if (IsIntegerRecordValueType(value.type)) statement->BindInt(index, value.integer);
    else if (value.type == kRecordValueFloat) statement->BindReal(index, value.real);
    else statement->BindText(index, value.text);
}

// The type comes from the catalogue or from Select, not from the row, and must fit the column's
// expression. The name is left empty; RunSelect fills it in with the name the caller asked for.
RecordValue SqlRecordStore::ReadColumn(SqlStatement* statement, int column, uint8_t type)
{
    RecordValue v;
    v.type = type;
    if (IsIntegerRecordValueType(type)) v.integer = statement->Int(column);
    else if (type == kRecordValueFloat) v.real = float(statement->Real(column));
    else v.text = statement->Text(column);
    return v;
}

SqlRecordStore::SqlRecordStore() = default;

SqlRecordStore::~SqlRecordStore()
{
    Close();
}

// The cached tables carry ids of this one database, so they go with it. m_own is set just when the
// store opened the database itself; an attached one belongs to somebody else and is merely
// forgotten. Calling it again does no harm, which OpenOwnDatabase relies on when it closes the
// store before opening and again after a failure.
void SqlRecordStore::Close()
{
    m_tables.clear();
    m_db = nullptr;
    m_own.reset();
}

bool SqlRecordStore::Open(const std::string& location, std::string& error)
{
    return OpenOwnDatabase(*this, m_own, location, error);
}

// The database is borrowed: it must stay alive until Close or another Attach. After a failure m_db
// is null, so later calls end in Fault with "not open" instead of working on half a catalogue.
bool SqlRecordStore::Attach(SqlDatabase* database, std::string& error)
{
    m_tables.clear();
    m_db = database;
    if (!m_db || !MakeCatalogue(error)) {
        if (error.empty()) error = "no database";
        m_db = nullptr;
        return false;
    }
    return true;
}

bool SqlRecordStore::MakeCatalogue(std::string& error)
{
    SqlDatabase& db = *m_db;
    const std::string integer = db.TypeName(SqlType::Integer);
    // The transaction holds the whole database, so several service processes starting together
    // make the catalogue one after the other. The later ones find the tables there, and IF NOT
    // EXISTS turns their statements into nothing.
    SqlTransaction transaction(m_db);
    bool ok = transaction.Open() &&
              db.Execute("CREATE TABLE IF NOT EXISTS record_tables (id " + std::string(db.TypeName(SqlType::IdKey)) +
                         ", name TEXT NOT NULL UNIQUE, creator " + integer + " NOT NULL DEFAULT 0)") &&
              db.Execute("CREATE TABLE IF NOT EXISTS record_columns (table_id " + integer + " NOT NULL, position " +
                         integer + " NOT NULL, name TEXT NOT NULL, type " + integer +
                         " NOT NULL, PRIMARY KEY (table_id, position), UNIQUE (table_id, name))") &&
              db.Execute("CREATE TABLE IF NOT EXISTS record_files (fileid " +
                         std::string(db.TypeName(SqlType::IdKey)) + ", ownerid " + integer +
                         " NOT NULL, name TEXT NOT NULL, content_type TEXT NOT NULL, size " + integer +
                         " NOT NULL, data " + db.TypeName(SqlType::Blob) + " NOT NULL)") &&
              db.Execute("CREATE INDEX IF NOT EXISTS record_files_owner ON record_files (ownerid)") &&
              // Each record's bytes as its owner's quota counts them (records written before
              // this count nothing until they are written again).
              db.Execute("CREATE TABLE IF NOT EXISTS record_sizes (table_id " + integer + " NOT NULL, recordid " +
                         integer + " NOT NULL, ownerid " + integer + " NOT NULL, bytes " + integer +
                         " NOT NULL, PRIMARY KEY (table_id, recordid))") &&
              db.Execute("CREATE INDEX IF NOT EXISTS record_sizes_owner ON record_sizes (ownerid)");
    // A catalogue of an earlier version has no table makers: its tables count for nobody.
    if (ok && !db.Prepare("SELECT creator FROM record_tables WHERE id = 0"))
        ok = db.Execute("ALTER TABLE record_tables ADD COLUMN creator " + integer + " NOT NULL DEFAULT 0");
    // This index comes after the check above because the column it covers may only just have been
    // added to an older catalogue. CreateFor uses it to count the tables an account has made.
    if (ok) ok = db.Execute("CREATE INDEX IF NOT EXISTS record_tables_creator ON record_tables (creator)");
    // When a step failed, Commit is not called and the transaction is still open here; the error
    // text is taken first, and the destructor rolls back afterwards.
    if (!ok || !transaction.Commit()) {
        error = db.Error();
        return false;
    }
    return true;
}

// Adds the sizes of the owner's files to the counted bytes of his records. SUM over no rows is
// NULL, which COALESCE turns into 0, so an owner with nothing yet gets 0. The outer SELECT has no
// FROM and gives exactly one row, so a step without a row is a failure. StoreFileFor calls this
// under the owner's key, so the sum still holds when the file is inserted.
int32_t SqlRecordStore::GetHeldBytes(int32_t owner, int64_t& bytes)
{
    bytes = 0;
    if (!m_db) return Fault();
    SqlUse held(m_db->Prepare("SELECT (SELECT COALESCE(SUM(size), 0) FROM record_files WHERE ownerid = ?1) + "
                              "(SELECT COALESCE(SUM(bytes), 0) FROM record_sizes WHERE ownerid = ?1)"));
    if (!held) return Fault();
    held->BindInt(1, owner);
    if (held->Step() != SqlStep::Row) return Fault();
    bytes = held->Int(0);
    return kRecordOk;
}

// Builds a query whose row has the table's columns in catalogue order and, behind them, the bytes
// the owner holds apart from this record; KeepRecordBytes counts on that layout. With columns at
// positions 0 and 1 it begins "SELECT c0, c1, " and ends "FROM records_7 WHERE recordid = ?1".
// Leaving the record's own old count out of the sum keeps a rewritten record from being counted
// twice.
std::string SqlRecordStore::RecordBytesQuery(const Table& table)
{
    // The record's columns and what the owner holds besides it (?1 the record, ?2 the owner,
    // ?3 the table).
    const std::string held = "(SELECT COALESCE(SUM(size), 0) FROM record_files WHERE ownerid = ?2) + (SELECT "
                             "COALESCE(SUM(bytes), 0) FROM record_sizes WHERE ownerid = ?2 AND NOT (table_id = ?3 AND "
                             "recordid = ?1))";
    std::string sql = "SELECT ";
    for (size_t i = 0; i < table.columns.size(); ++i) sql += "c" + std::to_string(table.columns[i].position) + ", ";
    sql += held;
    if (!table.columns.empty()) sql += " FROM " + table.sqlName + " WHERE recordid = ?1";
    else sql += " WHERE ?1 = ?1"; // every value of the statement used
    return sql;
}

void SqlRecordStore::BindRecordBytesQuery(SqlStatement* query, const Table& table, int64_t recordId, int32_t owner)
{
    query->BindInt(1, recordId);
    query->BindInt(2, owner);
    query->BindInt(3, table.id);
}

// Used by CreateFor once the record is inserted, inside its transaction and under the owner's key.
// The service's own records have no quota and get no row in record_sizes. UpdateFor runs the same
// query itself, batched with its UPDATE.
int32_t SqlRecordStore::CountRecordBytes(const Table& table, int64_t recordId, int32_t owner)
{
    if (owner == kServiceOwner) return kRecordOk;
    SqlUse select(m_db->Prepare(RecordBytesQuery(table)));
    if (!select) return Fault();
    BindRecordBytesQuery(select.operator->(), table, recordId, owner);
    return KeepRecordBytes(table, recordId, owner, select.operator->());
}

// Expects the query of RecordBytesQuery with its values bound and its row not yet read, either
// fresh or as the last statement of RunEach. The record has already been written when this runs,
// so a refusal here takes effect because the caller leaves the transaction uncommitted.
int32_t SqlRecordStore::KeepRecordBytes(const Table& table, int64_t recordId, int32_t owner, SqlStatement* select)
{
    // The record's count is written over whatever it counted before.
    if (select->Step() != SqlStep::Row) return Fault();
    // A text counts its length in bytes and any other value 8. An int, a float and the text
    // "hello" come to the overhead plus 21. Columns the record was given no value for count too,
    // since the row holds their zero: 8 for a number, nothing for an empty text.
    int64_t bytes = kRecordOverhead;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const uint8_t type = table.columns[i].type;
        bytes += type == kRecordValueText || type == kRecordValueWideText
                     ? int64_t(ReadColumn(select, int(i), type).text.size())
                     : 8;
    }
    // The sum stands right behind the table's columns, so its index equals their number: with two
    // columns at 0 and 1 it is column 2.
    const int64_t others = select->Int(int(table.columns.size()));
    // The quota itself may be reached: with a quota of 1000 and 900 held elsewhere, a record of
    // 100 bytes passes and one of 101 is refused.
    if (others + bytes > m_quotas.bytes)
        return Refuse(kRecordLimitReached, "owner " + std::to_string(owner) + " keeps " + std::to_string(others) +
                                               " bytes of records and files; this record's " + std::to_string(bytes) +
                                               " would pass the " + std::to_string(m_quotas.bytes));
    SqlUse keep(m_db->Prepare("INSERT INTO record_sizes (table_id, recordid, ownerid, bytes) VALUES (?1, ?2, ?3, ?4) ON "
                              "CONFLICT (table_id, recordid) DO UPDATE SET ownerid = excluded.ownerid, bytes = "
                              "excluded.bytes"));
    if (!keep) return Fault();
    keep->BindInt(1, table.id);
    keep->BindInt(2, recordId);
    keep->BindInt(3, owner);
    keep->BindInt(4, bytes);
    if (keep->Step() != SqlStep::Done) return Fault();
    return kRecordOk;
}

// Returns the result it was given, so that a caller can set the reason and leave in one statement.
// The database is not touched; a transaction the caller has open is rolled back by its destructor
// on the way out.
int32_t SqlRecordStore::Refuse(int32_t result, std::string reason)
{
    m_lastError = std::move(reason);
    return result;
}

// Reads the database's error text at the moment of the call. In "return Fault();" the operand is
// evaluated before the scope's SqlUse and SqlTransaction are destroyed, so the text is copied
// before they reset the statement and roll back. Keep that order when adding cleanup to a failing
// path.
int32_t SqlRecordStore::Fault()
{
    m_lastError = std::string("database: ") + (m_db ? m_db->Error() : "not open");
    return kRecordDatabaseUnavailable;
}

int32_t SqlRecordStore::GetRecordLimit(const std::string& table) const
{
    const auto it = m_limits.find(table);
    return it == m_limits.end() ? m_defaultLimit : it->second;
}

// Answers from the cache unless a fresh read is asked for, which drops the cached entry first;
// pointers handed out earlier for that name then dangle. Null stands both for a table nobody has
// made and for a failed read. A missing table is not cached, so it is looked up again on each call
// and found once another process has made it.
SqlRecordStore::Table* SqlRecordStore::FindTable(const std::string& name, bool fresh)
{
    const auto known = m_tables.find(name);
    if (known != m_tables.end() && !fresh) return &known->second;
    if (known != m_tables.end()) m_tables.erase(known);
    Table table;
    {
        // The block ends this statement's use before the next one is prepared; without a database
        // the use is empty and the lookup gives null.
        SqlUse find(m_db ? m_db->Prepare("SELECT id FROM record_tables WHERE name = ?1") : nullptr);
        if (!find) return nullptr;
        find->BindText(1, name);
        if (find->Step() != SqlStep::Row) return nullptr;
        table.id = find->Int(0);
    }
    table.sqlName = "records_" + std::to_string(table.id);
    SqlUse columns(m_db->Prepare("SELECT position, name, type FROM record_columns WHERE table_id = ?1 ORDER BY position"));
    if (!columns) return nullptr;
    columns->BindInt(1, table.id);
    SqlStep step;
    while ((step = columns->Step()) == SqlStep::Row) {
        Column c;
        c.position = int32_t(columns->Int(0));
        c.name = columns->Text(1);
        c.type = uint8_t(columns->Int(2));
        table.columns.push_back(std::move(c));
    }
    // A read that broke off is not cached: a table with some columns missing would let AddColumn
    // take a position that is already used.
    if (step != SqlStep::Done) return nullptr;
    return &m_tables.emplace(name, std::move(table)).first->second;
}

// The cache may lag behind columns that other processes have added, so a name it cannot resolve
// causes one fresh read. If the name is still unknown afterwards, the table is returned all the
// same and the caller refuses the name or makes the column. Select does the test, so record id,
// owner id and file sizes count as known; the place field is skipped, being no column at all.
SqlRecordStore::Table* SqlRecordStore::FindTableWith(const std::string& name, const std::vector<std::string>& names)
{
    Table* table = FindTable(name);
    if (!table) return nullptr;
    Selected unused;
    for (const std::string& n : names)
        if (n != kRowField && !Select(*table, n, unused)) return FindTable(name, true);
    return table;
}

// The catalogue row comes first because its id names the SQL table: id 12 makes records_12. It
// must run inside the caller's transaction, with the table's layout key held. The new table is
// cached before the commit, so a caller that fails later has to drop the entry again, as CreateFor
// does with its forget.
SqlRecordStore::Table* SqlRecordStore::MakeTable(const std::string& name, int32_t creator)
{
    Table table;
    {
        SqlUse insert(m_db->Prepare("INSERT INTO record_tables (name, creator) VALUES (?1, ?2) RETURNING id"));
        if (!insert) return nullptr;
        insert->BindText(1, name);
        insert->BindInt(2, creator);
        if (insert->Step() != SqlStep::Row) return nullptr;
        table.id = insert->Int(0);
    }
    table.sqlName = "records_" + std::to_string(table.id);
    const std::string create = "CREATE TABLE " + table.sqlName + " (recordid " + m_db->TypeName(SqlType::IdKey) +
                               ", ownerid " + m_db->TypeName(SqlType::Integer) + " NOT NULL)";
    const std::string index = "CREATE INDEX " + table.sqlName + "_owner ON " + table.sqlName + " (ownerid)";
    if (!m_db->Execute(create) || !m_db->Execute(index)) return nullptr;
    return &m_tables.emplace(name, std::move(table)).first->second;
}

bool SqlRecordStore::AddColumn(Table& table, const std::string& name, uint8_t type)
{
    // Positions run from 0 without gaps, as columns are appended and not removed here, so the next
    // one is the count: a table with c0 to c2 gets c3. This needs an up-to-date column list, which
    // HoldLayout provides by reading the table again under its layout key; with a stale count the
    // primary key on table and position would refuse the row.
    const int32_t position = int32_t(table.columns.size());
    {
        SqlUse insert(m_db->Prepare("INSERT INTO record_columns (table_id, position, name, type) VALUES (?1, ?2, ?3, ?4)"));
        if (!insert) return false;
        insert->BindInt(1, table.id);
        insert->BindInt(2, position);
        insert->BindText(3, name);
        insert->BindInt(4, type);
        if (insert->Step() != SqlStep::Done) return false;
    }
    const std::string column = "c" + std::to_string(position);
    // Records made before the column read its zero; the plain column (no NULL to guard
    // against) is what its index serves.
    const std::string alter = "ALTER TABLE " + table.sqlName + " ADD COLUMN " + column + " " +
                              m_db->TypeName(ColumnType(type)) + " NOT NULL DEFAULT " + SqlZero(type);
    // Searches sort and filter on any column: each has its index, ending in the record id as
    // the order does, so that a page of a large table and a record's place are read in index
    // order instead of sorting the whole table.
    const std::string index = "CREATE INDEX " + table.sqlName + "_" + column + " ON " + table.sqlName + " (" + column +
                              ", recordid)";
    // The cached list grows only once both statements have succeeded. Its vector may move when it
    // does, so a Column pointer taken from FindColumn earlier must not be used after this call.
    if (!m_db->Execute(alter) || !m_db->Execute(index)) return false;
    table.columns.push_back({name, type, position});
    return true;
}

const SqlRecordStore::Column* SqlRecordStore::FindColumn(const Table& table, const std::string& name)
{
    for (const Column& c : table.columns)
        if (c.name == name) return &c;
    return nullptr;
}

// Turns a field name into the SQL expression that reads it and the type to read it as. What goes
// into the statement is one of two fixed names, a column like c3, or a subquery over such a
// column; the caller's own spelling is not copied except where it equals a fixed name. It sets no
// error text, so callers word the refusal themselves.
bool SqlRecordStore::Select(const Table& table, const std::string& name, Selected& out) const
{
    if (name == kRecordIdField || name == kOwnerIdField) {
        out = {name, kRecordValueInt};
        return true;
    }
    if (const Column* c = FindColumn(table, name)) {
        out = {"c" + std::to_string(c->position), c->type};
        return true;
    }
    // A name with this suffix asks for the size of the file whose id the field before the suffix
    // holds. A real column of the full name was tried first and wins. The name must be longer than
    // the suffix, so the bare suffix does not stand for a field with an empty name.
    const size_t suffix = std::strlen(kFileSizeSuffix);
    if (name.size() > suffix && name.compare(name.size() - suffix, suffix, kFileSizeSuffix) == 0) {
        const Column* file = FindColumn(table, name.substr(0, name.size() - suffix));
        if (!file || !IsIntegerRecordValueType(file->type)) return false;
        // COALESCE gives 0 where the id matches no stored file, for example in records made before
        // the column was added, so that sorting and filtering on a size do not meet NULL.
        out = {"COALESCE((SELECT size FROM record_files WHERE fileid = c" + std::to_string(file->position) + "), 0)",
               kRecordValueInt};
        return true;
    }
    return false;
}

// An empty filter adds nothing and succeeds. On failure the reason is already in m_lastError, so
// callers return kRecordBadRequest directly and not through Refuse.
bool SqlRecordStore::AddFilter(const Table& table, const RecordFilter& filter, Conditions& where)
{
    if (filter.IsEmpty()) return true;
    Selected field;
    // The filter's value is an integer and is bound as one, hence the field must be an integer
    // too. A file size passes this test, as Select gives it an integer type. The comparison below
    // is put in parentheses so that a NOT covers all of it.
    if (!Select(table, filter.Field(), field) || !IsIntegerRecordValueType(field.type)) {
        m_lastError = "filter: \"" + filter.Field() + "\" is no integer field of the table";
        return false;
    }
    where.Add(std::string(filter.IsNegated() ? "NOT " : "") + "(" + field.sql + " " + filter.SqlOperator() + " ?)");
    where.values.push_back(IntegerValue(filter.Value()));
    return true;
}

// Checks the number and the spelling of the names alone; whether the table has such fields is
// found out in RunSelect. The limit also bounds the length of the SELECT list built from them.
bool SqlRecordStore::CheckNames(const std::vector<std::string>& names)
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

// Reads one "TABLE FIELD TYPE" per line, with '#' starting a remark: "SCORES points int # best"
// puts points as int under SCORES. The first bad line empties the result and fails the whole text,
// so a half-read schema, which would refuse good writes, cannot come into use.
bool SqlRecordStore::ParseSchema(const std::string& text, Schema& out, std::string& error)
{
    static const std::map<std::string, uint8_t> kTypes = {
        {"int", kRecordValueInt},   {"float", kRecordValueFloat}, {"text", kRecordValueText},
        {"widetext", kRecordValueWideText}, {"bool", kRecordValueBool}, {"datetime", kRecordValueDateTime},
        {"int64", kRecordValueInt64}};
    out.clear();
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        // The last line has no newline, so find gives npos and min cuts it to the end of the text.
        // Start then becomes size + 1, which ends the loop. A text ending in a newline yields one
        // more empty line, which is skipped for having no words.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string row = text.substr(start, end - start);
        start = end + 1;
        if (const size_t hash = row.find('#'); hash != std::string::npos) row.resize(hash);
        std::vector<std::string> words;
        for (size_t at = 0; at < row.size();) {
            // The carriage return counts as a blank, so files with CRLF line ends read the same as
            // those with plain newlines.
            const size_t from = row.find_first_not_of(" \t\r", at);
            if (from == std::string::npos) break;
            const size_t to = std::min(row.find_first_of(" \t\r", from), row.size());
            words.push_back(row.substr(from, to - from));
            at = to;
        }
        if (words.empty()) continue;
        const auto type = words.size() == 3 ? kTypes.find(words[2]) : kTypes.end();
        // The count of words has to be tested first: with one word there is no words[1] to look
        // at. For any count but three the type was not looked up either. Type names are matched
        // exactly, so "Int" is refused.
        if (words.size() != 3 || !IsTableName(words[0]) || !IsRecordFieldName(words[1]) || type == kTypes.end() ||
            words[1] == kRecordIdField || words[1] == kOwnerIdField || words[1] == kRowField) {
            error = "line " + std::to_string(line) + ": not \"TABLE FIELD TYPE\" with a table name, a writable field name "
                    "and one of int, float, text, widetext, bool, datetime, int64";
            out.clear();
            return false;
        }
        // emplace does not overwrite, and its false tells of a repeated field, which is refused
        // even when both lines give the same type.
        if (!out[words[0]].emplace(words[1], type->second).second) {
            error = "line " + std::to_string(line) + ": \"" + words[1] + "\" of \"" + words[0] + "\" given twice";
            out.clear();
            return false;
        }
    }
    return true;
}

// An exact entry wins over the template. Null means the schema does not know the table, and
// CheckSchema then refuses the write.
const std::map<std::string, uint8_t>* SqlRecordStore::SchemaTable(const std::string& table) const
{
    if (const auto it = m_schema.find(table); it != m_schema.end()) return &it->second;
    // "P_<pack>" takes the columns of its template "P_DLCTABLE".
    const size_t cut = table.rfind('_');
    // The cut is at the last underscore: "P_ABC" looks for "P_DLCTABLE" and "P_X_1" for
    // "P_X_DLCTABLE". Names without an underscore, or whose last one stands at either end, have no
    // template.
    if (cut == std::string::npos || cut == 0 || cut + 1 == table.size()) return nullptr;
    const auto model = m_schema.find(table.substr(0, cut) + "_DLCTABLE");
    return model == m_schema.end() ? nullptr : &model->second;
}

// Checks a whole write before anything is changed, so a refusal needs no clean-up. A null table
// means one that is still to be made, and each field then counts as a new column. With mayGrow
// false an unknown field is refused instead of being counted.
int32_t SqlRecordStore::CheckWrite(Table* table, const RecordValues& fields, bool mayGrow, size_t columnLimit)
{
    if (fields.size() > kMaxRecordFields) return Refuse(kRecordBadRequest, "too many fields");
    size_t added = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordValue& f = fields[i];
        if (!IsRecordFieldName(f.name) || f.name == kRecordIdField || f.name == kOwnerIdField || f.name == kRowField)
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" cannot be written");
        if (!IsRecordValueType(f.type)) return Refuse(kRecordBadRequest, "\"" + f.name + "\" has an unknown type");
        // An int value travels in a 64-bit member, so it has to be checked against 32 bits here;
        // the other integer types may use the full width.
        if (f.type == kRecordValueInt && (f.integer < INT32_MIN || f.integer > INT32_MAX))
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" is out of range");
        // Refused here, the same on every back end: PostgreSQL would cut a text at a zero
        // byte and fail on one of no UTF-8, while SQLite would keep either.
        if (f.type == kRecordValueText || f.type == kRecordValueWideText) {
            const size_t bad = FirstBadTextByte(f.text);
            if (bad != std::string::npos)
                return Refuse(kRecordBadRequest, "\"" + f.name + "\" is no UTF-8 text at byte " + std::to_string(bad));
        }
        // Two fields of one name would put the same column into the INSERT or UPDATE twice.
        // Comparing each field with those before it stays cheap, as the number of fields is
        // bounded at the top.
        for (size_t j = 0; j < i; ++j)
            if (fields[j].name == f.name) return Refuse(kRecordBadRequest, "\"" + f.name + "\" given twice");
        const Column* c = table ? FindColumn(*table, f.name) : nullptr;
        if (c && c->type != f.type) return Refuse(kRecordBadRequest, "\"" + f.name + "\" has another type");
        if (!c) {
            if (!mayGrow) return Refuse(kRecordBadRequest, "\"" + f.name + "\" is no field of the table");
            ++added;
        }
    }
    // Columns already there and new ones count together: with 30 columns, 3 new fields and a limit
    // of 32 the sum is 33 and nothing is written.
    if ((table ? table->columns.size() : 0) + added > columnLimit)
        return Refuse(kRecordBadRequest, "a table takes at most " + std::to_string(columnLimit) + " fields");
    return kRecordOk;
}

// The way in for an account's own records: it demands a positive owner and holds the write to the
// schema. The service's publishing calls CreateFor directly, so its tables need not be declared.
int32_t SqlRecordStore::Create(const std::string& tableName, int32_t owner, const RecordValues& fields,
                               int32_t& recordId)
{
    if (owner <= 0) return Refuse(kRecordNoPermission, "records belong to an account");
    if (const int32_t refused = CheckSchema(tableName, fields); refused != kRecordOk) return refused;
    return CreateFor(tableName, owner, fields, recordId);
}

// Without a schema all tables and fields pass, and a write may make what it needs. With one, a
// field's type must be exactly the declared one; int is not accepted for int64.
int32_t SqlRecordStore::CheckSchema(const std::string& tableName, const RecordValues& fields)
{
    if (m_schema.empty()) return kRecordOk;
    const std::map<std::string, uint8_t>* declared = SchemaTable(tableName);
    if (!declared) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table of the service's schema");
    for (const RecordValue& f : fields) {
        const auto it = declared->find(f.name);
        if (it == declared->end())
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" is no field of \"" + tableName + "\" in the service's schema");
        if (it->second != f.type)
            return Refuse(kRecordBadRequest, "\"" + f.name + "\" of \"" + tableName + "\" has another type in the service's schema");
    }
    return kRecordOk;
}

// Takes the layout key only when a table or column is missing, so ordinary writes of different
// accounts to one table do not wait for each other. Both callers hold the account's key already,
// which gives all writers the same order of keys, account before table. False means the key could
// not be had; true may still leave table null.
bool SqlRecordStore::HoldLayout(SqlTransaction& transaction, const std::string& tableName, const RecordValues& fields,
                                Table*& table)
{
    bool complete = table != nullptr;
    for (const RecordValue& f : fields)
        if (complete && !FindColumn(*table, f.name)) complete = false;
    if (complete) return true;
    // The table or a column is to be made: one transaction at a time makes a table's layout,
    // and reads it again once it holds it, as the one before may have made the same.
    if (!transaction.Lock(SqlLock::Table, SqlLockKey(tableName))) return false;
    // The fresh read destroys the cached entry the caller's pointer referred to, which is why the
    // pointer is passed by reference and replaced here.
    table = FindTable(tableName, true);
    return true;
}

// Makes the record together with any table and columns it lacks, all in one transaction, so a
// failure at any step leaves none of them behind. Inside a caller's transaction it becomes a part
// of that one, and the outermost commit decides. The schema is not consulted here.
int32_t SqlRecordStore::CreateFor(const std::string& tableName, int32_t owner, const RecordValues& fields,
                                  int32_t& recordId, size_t columnLimit)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    // The owner's counts and quota are written only under his key.
    SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
    // A name the cached catalogue lacks is read again, as another process may have added it.
    Table* table = FindTableWith(tableName, Names(fields));
    if (!HoldLayout(transaction, tableName, fields, table)) return Fault();
    // Up to here nothing has been made, so a plain return is enough. From MakeTable on, the cache
    // may name tables and columns that the rollback takes away again, and each failing return has
    // to go through forget.
    if (const int32_t refused = CheckWrite(table, fields, true, columnLimit); refused != kRecordOk) return refused;
    const auto forget = [&](int32_t result) {
        m_tables.erase(tableName); // the catalogue is read again after the rollback
        return result;
    };
    if (!table) {
        if (owner != kServiceOwner) {
            SqlUse made(m_db->Prepare("SELECT COUNT(*) FROM record_tables WHERE creator = ?1"));
            if (!made) return Fault();
            made->BindInt(1, owner);
            if (made->Step() != SqlStep::Row) return Fault();
            // The table about to be made would be one more, hence >=: with a quota of 3 the
            // account's third table passes and the fourth is refused. Tables made by others do not
            // count, even when this account writes to them.
            if (made->Int(0) >= m_quotas.tables)
                return Refuse(kRecordLimitReached, "owner " + std::to_string(owner) + " made " +
                                                       std::to_string(m_quotas.tables) + " tables already");
        }
        if (!(table = MakeTable(tableName, owner))) return forget(Fault());
    }
    int32_t limit = 0, owned = 0;
    // For a table made just now GetLimit finds the cached entry and counts 0 records. A limit of 0
    // refuses an account even then, and the new table goes with the rollback.
    if (const int32_t result = GetLimit(tableName, owner, limit, owned); result != kRecordOk) return forget(result);
    if (owner != kServiceOwner && owned >= limit)
        return forget(Refuse(kRecordLimitReached, "owner " + std::to_string(owner) + " keeps " + std::to_string(owned) +
                                                      " of " + std::to_string(limit) + " records in \"" + tableName + "\""));
    // The columns have to exist before the INSERT is put together, because its text uses their
    // positions. AddColumn extends the cached table, so the FindColumn calls below see the new
    // ones.
    for (const RecordValue& f : fields)
        if (!FindColumn(*table, f.name) && !AddColumn(*table, f.name, f.type)) return forget(Fault());
    // For fields at positions 0 and 3 the parts join to "INSERT INTO records_5 (ownerid, c0, c3)
    // VALUES (?, ?, ?) RETURNING recordid". Fields left out take their column's default.
    std::string sql = "INSERT INTO " + table->sqlName + " (ownerid";
    std::string values = ") VALUES (?";
    for (const RecordValue& f : fields) {
        sql += ", c" + std::to_string(FindColumn(*table, f.name)->position);
        values += ", ?";
    }
    int64_t id = 0;
    {
        SqlUse insert(m_db->Prepare(sql + values + ") RETURNING recordid"));
        if (!insert) return forget(Fault());
        insert->BindInt(1, owner);
        // Value 1 is the owner, so field i is bound as value i + 2, in the order the columns were
        // listed.
        for (size_t i = 0; i < fields.size(); ++i) Bind(insert.operator->(), int(i) + 2, fields[i]);
        if (insert->Step() != SqlStep::Row) return forget(Fault());
        id = insert->Int(0);
    }
    // Counted after the insert because the query reads the stored row, including the defaults of
    // columns this write did not name.
    if (const int32_t counted = CountRecordBytes(*table, id, owner); counted != kRecordOk) return forget(counted);
    // Record ids are handed out as 32-bit numbers; a larger one fails here without a commit and
    // the insert is rolled back. The caller's recordId is set last, so it keeps its old value on
    // failure.
    if (id > INT32_MAX || !transaction.Commit()) return forget(Fault());
    recordId = int32_t(id);
    return kRecordOk;
}

int32_t SqlRecordStore::Update(const std::string& tableName, int32_t owner, int32_t recordId,
                               const RecordValues& fields)
{
    if (const int32_t refused = CheckSchema(tableName, fields); refused != kRecordOk) return refused;
    return UpdateFor(tableName, owner, recordId, fields, kMaxRecordColumns);
}

// Writes the given fields of an existing record and adds the columns that are missing; the other
// fields keep their values. ownerKnown is for callers that have just found the record by its owner
// while holding his key, and spares them the ownership query.
int32_t SqlRecordStore::UpdateFor(const std::string& tableName, int32_t owner, int32_t recordId,
                                  const RecordValues& fields, size_t columnLimit, bool ownerKnown)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
    Table* table = FindTableWith(tableName, Names(fields));
    if (!HoldLayout(transaction, tableName, fields, table)) return Fault();
    if (!table) return Refuse(kRecordNotFound, "no table \"" + tableName + "\"");
    if (const int32_t refused = CheckWrite(table, fields, true, columnLimit); refused != kRecordOk) return refused;
    if (!ownerKnown) {
        SqlUse find(m_db->Prepare("SELECT ownerid FROM " + table->sqlName + " WHERE recordid = ?1"));
        if (!find) return Fault();
        find->BindInt(1, recordId);
        const SqlStep step = find->Step();
        if (step == SqlStep::Done) return Refuse(kRecordNotFound, "no record " + std::to_string(recordId));
        if (step != SqlStep::Row) return Fault();
        // An owner of zero or less is refused even if the stored number is the same, so the
        // service's kind of records cannot be changed through a call that has not vouched for the
        // owner.
        if (owner <= 0 || find->Int(0) != owner)
            return Refuse(kRecordNoPermission, "record " + std::to_string(recordId) + " belongs to another account");
    }
    // An UPDATE with nothing after SET is no valid SQL. The empty write is answered only after the
    // checks, so a missing or foreign record is still reported.
    if (fields.empty()) return kRecordOk;
    const auto forget = [&](int32_t result) {
        m_tables.erase(tableName);
        return result;
    };
    for (const RecordValue& f : fields)
        if (!FindColumn(*table, f.name) && !AddColumn(*table, f.name, f.type)) return forget(Fault());
    std::string sql = "UPDATE " + table->sqlName + " SET ";
    // Fields at positions 2 and 5 give "c2 = ?, c5 = ?". The record id follows as the last value,
    // here the third.
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i ? ", c" : "c") + std::to_string(FindColumn(*table, fields[i].name)->position) + " = ?";
    sql += " WHERE recordid = ?";
    // The service's records have no quota, so the update runs alone and no bytes are counted.
    if (owner == kServiceOwner) {
        SqlUse update(m_db->Prepare(sql));
        if (!update) return forget(Fault());
        for (size_t i = 0; i < fields.size(); ++i) Bind(update.operator->(), int(i) + 1, fields[i]);
        update->BindInt(int(fields.size()) + 1, recordId);
        if (update->Step() != SqlStep::Done) return forget(Fault());
    } else {
        // The update and the read of the record's bytes in one round trip. Prepared twice: a
        // prepare may let go of the kept statements, so the pointers are taken once both are kept.
        const std::string bytesSql = RecordBytesQuery(*table);
        if (!m_db->Prepare(sql) || !m_db->Prepare(bytesSql)) return forget(Fault());
        SqlUse update(m_db->Prepare(sql));
        SqlUse bytes(m_db->Prepare(bytesSql));
        if (!update || !bytes) return forget(Fault());
        for (size_t i = 0; i < fields.size(); ++i) Bind(update.operator->(), int(i) + 1, fields[i]);
        update->BindInt(int(fields.size()) + 1, recordId);
        BindRecordBytesQuery(bytes.operator->(), *table, recordId, owner);
        // The order matters: the bytes query must see the row as the update left it. RunEach runs
        // the update to its end and leaves the query's row for KeepRecordBytes to read. Were the
        // record gone, that query would give no row and the write would fail instead of passing
        // for done.
        if (!m_db->RunEach({update.operator->(), bytes.operator->()})) return forget(Fault());
        if (const int32_t counted = KeepRecordBytes(*table, recordId, owner, bytes.operator->()); counted != kRecordOk)
            return forget(counted);
    }
    if (!transaction.Commit()) return forget(Fault());
    return kRecordOk;
}

// The owner is part of the DELETE's condition, and the number of rows changed tells whether it
// matched. The owner's key is held because the record's row in record_sizes changes along with it,
// and the quota checks of other writers add up those rows.
int32_t SqlRecordStore::Delete(const std::string& tableName, int32_t owner, int32_t recordId)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    Table* table = FindTable(tableName);
    if (!table) return Refuse(kRecordNotFound, "no table \"" + tableName + "\"");
    // One statement: the owner check and the removal cannot be split by another process.
    {
        SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
        if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
        SqlUse remove(m_db->Prepare("DELETE FROM " + table->sqlName + " WHERE recordid = ?1 AND ownerid = ?2"));
        if (!remove) return Fault();
        remove->BindInt(1, recordId);
        remove->BindInt(2, owner);
        if (remove->Step() != SqlStep::Done) return Fault();
        // The record id is the table's key, so the count is 1 or 0. With 0 nothing was removed;
        // the transaction ends uncommitted with the block, and what follows merely finds out which
        // refusal to give.
        if (remove->Changes() == 1) {
            // Its bytes leave the owner's quota with it.
            SqlUse forget(m_db->Prepare("DELETE FROM record_sizes WHERE table_id = ?1 AND recordid = ?2"));
            if (!forget) return Fault();
            forget->BindInt(1, table->id);
            forget->BindInt(2, recordId);
            if (forget->Step() != SqlStep::Done || !transaction.Commit()) return Fault();
            return kRecordOk;
        }
    }
    SqlUse find(m_db->Prepare("SELECT 1 FROM " + table->sqlName + " WHERE recordid = ?1"));
    if (!find) return Fault();
    find->BindInt(1, recordId);
    if (find->Step() == SqlStep::Row)
        return Refuse(kRecordNoPermission, "record " + std::to_string(recordId) + " belongs to another account");
    return Refuse(kRecordNotFound, "no record " + std::to_string(recordId));
}

// Takes "field", "field asc" or "field desc", with the order in any case and extra spaces allowed:
// "score DESC" sets descending, "score" means ascending, "score desc x" fails. The outputs may
// have been changed even when it returns false.
bool SqlRecordStore::ParseSort(const std::string& text, std::string& field, bool& descending)
{
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    size_t end = text.find(' ', begin);
    field = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    descending = false;
    if (!IsRecordFieldName(field)) return false;
    if (end == std::string::npos) return true;
    begin = text.find_first_not_of(' ', end);
    // Nothing but spaces followed the field, so the order stays ascending.
    if (begin == std::string::npos) return true;
    end = text.find(' ', begin);
    const std::string order = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (EqualsNoCase(order, "desc")) descending = true;
    else if (!EqualsNoCase(order, "asc")) return false;
    return end == std::string::npos || text.find_first_not_of(' ', end) == std::string::npos;
}

// Column 0 of each row is the record id, columns 1 to n are the asked names in their order, and
// column n + 1 is the sort value when a sort is given. Rows are added to out without clearing it,
// and a failure midway leaves those already read, so callers clear. With no names each row still
// adds an empty record. The order text is pasted in as it stands and must come from Select or be
// fixed.
int32_t SqlRecordStore::RunSelect(const Table& table, const std::vector<std::string>& names, const Conditions& where,
                                  const std::string& order, int64_t limit, int64_t offset, std::vector<RecordValues>& out,
                                  const Selected* sort, std::vector<Key>* keys)
{
    std::vector<Selected> selected(names.size());
    std::string sql = "SELECT recordid";
    // With keys the place field is read as a constant 0 of integer type, which reserves its slot
    // in the record. Callers that pass no keys, such as GetOwnRecords, get the field refused, as
    // it is no column.
    for (size_t i = 0; i < names.size(); ++i) {
        // A record's place is the search's to fill in.
        if (keys && names[i] == kRowField) selected[i] = {"0", kRecordValueInt};
        else if (!Select(table, names[i], selected[i]))
            return Refuse(kRecordBadRequest, "\"" + names[i] + "\" is no field of the table");
        sql += ", " + selected[i].sql;
    }
    if (sort) sql += ", " + sort->sql;
    sql += " FROM " + table.sqlName + where.sql + " ORDER BY " + order + " LIMIT ? OFFSET ?";
    SqlUse select(m_db->Prepare(sql));
    if (!select) return Fault();
    // The '?' marks carry no numbers, so values are bound in the order of the text: those of the
    // conditions first, then the limit, then the offset.
    int index = 1;
    for (const RecordValue& v : where.values) Bind(select.operator->(), index++, v);
    select->BindInt(index++, limit);
    select->BindInt(index, offset);
    SqlStep step;
    while ((step = select->Step()) == SqlStep::Row) {
        RecordValues record(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            record[i] = ReadColumn(select.operator->(), int(i) + 1, selected[i].type);
            record[i].name = names[i];
        }
        out.push_back(std::move(record));
        // The keys run parallel to the records added to out. Search needs them to work out places
        // and the neighbours of a target, even when the caller did not ask for the id or the sort
        // field.
        if (sort && keys) keys->push_back({select->Int(0), ReadColumn(select.operator->(), int(names.size()) + 1, sort->type)});
    }
    return step == SqlStep::Done ? kRecordOk : Fault();
}

// Counts the records that stand before the given one in the search's order. Descending with 90 (id
// 4), 80 (id 2), 80 (id 5), 70 (id 1) and the record 80 (id 5), the first part finds the 90 and
// the second finds id 2, so the count is 2 and the place is 3. Ties go by rising record id in both
// directions, as the ORDER BY does.
int32_t SqlRecordStore::CountBefore(const Table& table, const Conditions& where, const Selected& sort, bool descending,
                                    const RecordValue& sortValue, int64_t recordId, int64_t& count)
{
    // Two ranges of the sort field's index: the values ahead, then the same value with a
    // smaller record id.
    count = 0;
    for (int part = 0; part < 2; ++part) {
        Conditions c = where;
        if (part == 0) c.Add(sort.sql + (descending ? " > ?" : " < ?"));
        else c.Add(sort.sql + " = ? AND recordid < ?");
        // Both parts compare with the sort value, which is bound after the conditions' own values;
        // the second part needs the record id as well.
        c.values.push_back(sortValue);
        if (part == 1) c.values.push_back(IntegerValue(recordId));
        SqlUse select(m_db->Prepare("SELECT COUNT(*) FROM " + table.sqlName + c.sql));
        if (!select) return Fault();
        int index = 1;
        for (const RecordValue& v : c.values) Bind(select.operator->(), index++, v);
        if (select->Step() != SqlStep::Row) return Fault();
        count += select->Int(0);
    }
    return kRecordOk;
}

// Numbers all records the filter picks and then keeps the wanted ones. The id condition has to
// stay outside the inner SELECT: inside it, ROW_NUMBER would count just the wanted records and the
// first would get place 1 wherever it stands. The keys must not be empty, as that would leave "IN
// ()"; Search checks this before it calls.
int32_t SqlRecordStore::RankedPlaces(const Table& table, const Conditions& ranking, const std::string& order,
                                     const std::vector<Key>& keys, std::map<int64_t, int64_t>& places)
{
    std::string wanted;
    for (size_t i = 0; i < keys.size(); ++i) wanted += i ? ", ?" : "?";
    SqlUse select(m_db->Prepare("SELECT recordid, place FROM (SELECT recordid, ROW_NUMBER() OVER (ORDER BY " + order +
                                ") AS place FROM " + table.sqlName + ranking.sql + ") AS ranked WHERE recordid IN (" +
                                wanted + ")"));
    if (!select) return Fault();
    // The inner query stands first in the text, so the ranking's values are bound before the
    // record ids.
    int index = 1;
    for (const RecordValue& v : ranking.values) Bind(select.operator->(), index++, v);
    for (const Key& k : keys) select->BindInt(index++, k.recordId);
    SqlStep step;
    while ((step = select->Step()) == SqlStep::Row) places[select->Int(0)] = select->Int(1);
    return step == SqlStep::Done ? kRecordOk : Fault();
}

// Checks and parses the whole request before reading, then fetches one page, either from an offset
// or around a target record, and fills in places last, if they were asked for. The page and its
// places take several statements without a transaction around them. A failure leaves out empty.
int32_t SqlRecordStore::Search(const RecordSearch& search, std::vector<RecordValues>& out)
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
    // Without a sort the records come by rising record id, so the order is defined in this case
    // too.
    if (search.sort.empty()) sortField = kRecordIdField;
    // Negative numbers are refused before they reach LIMIT and OFFSET, and the owners are bounded
    // because each adds a '?' to the statement. A maxRecords above kMaxSearchRecords is no error;
    // it is cut down further below.
    if (search.offset < 0 || search.maxRecords < 0 || search.surroundingCount < 0 ||
        search.surroundingCount > kMaxSurroundingRecords || search.ownerIds.size() > kMaxSearchOwners)
        return Refuse(kRecordBadRequest, "offset, maximum, surrounding count or owners out of range");
    // The sort, filter and target fields join the list so that one added by another process also
    // causes a fresh read of the table. Empty names are left out: no column matches them, and each
    // search would read the catalogue anew.
    std::vector<std::string> named = search.fieldNames;
    for (const std::string* n : std::initializer_list<const std::string*>{&sortField, &filter.Field(), &target.Field()})
        if (!n->empty()) named.push_back(*n);
    const Table* table = FindTableWith(search.table, named);
    if (!table) return kRecordOk; // a table nobody wrote yet holds no records
    // A record's place counts among the records the filter picks, not only the listed owners'.
    Conditions ranking;
    if (!AddFilter(*table, filter, ranking)) return kRecordBadRequest;
    // Copied before the owners are added, since ranking has to keep the filter alone for
    // RankedPlaces while where narrows the page.
    Conditions where = ranking;
    if (!search.ownerIds.empty()) {
        std::string owners = "ownerid IN (";
        for (size_t i = 0; i < search.ownerIds.size(); ++i) {
            owners += i ? ", ?" : "?";
            where.values.push_back(IntegerValue(search.ownerIds[i]));
        }
        where.Add(owners + ")");
    }
    const bool ranked =
        std::find(search.fieldNames.begin(), search.fieldNames.end(), std::string(kRowField)) != search.fieldNames.end();
    Selected sort;
    if (!Select(*table, sortField, sort)) return Refuse(kRecordBadRequest, "sort: \"" + sortField + "\" is no field");
    // The record id as last word makes the order total: records with equal sort values keep fixed
    // neighbours, so successive pages neither repeat nor skip them, and CountBefore can tell a
    // place.
    const std::string order = sort.sql + (descending ? " DESC" : " ASC") + ", recordid ASC";
    std::vector<Key> keys;
    // The place of the first record read, when the places follow each other from there.
    int64_t firstPlace = -1;
    int32_t result = kRecordOk;
    if (target.IsEmpty()) {
        result = RunSelect(*table, search.fieldNames, where, order, std::min(search.maxRecords, kMaxSearchRecords),
                           search.offset, out, &sort, &keys);
        // Places count from 1, so an offset of 20 starts at place 21. With listed owners this
        // number is not used.
        firstPlace = int64_t(search.offset) + 1;
    } else {
        // The target is the first record the target filter picks in the search's order; the
        // page is that record with up to the surrounding count of records on each side, read
        // from the target's place in the sort field's index outward.
        Conditions targetWhere = where;
        // Built on where, so the target is looked for among the listed owners' records and must
        // pass the filter too.
        if (!AddFilter(*table, target, targetWhere)) return kRecordBadRequest;
        std::vector<RecordValues> found;
        std::vector<Key> targetKey;
        result = RunSelect(*table, {}, targetWhere, order, 1, 0, found, &sort, &targetKey);
        // No record fits the target filter: the search succeeds with an empty page.
        if (result != kRecordOk || targetKey.empty()) return result;
        const Key& t = targetKey.front();
        int64_t position = 0;
        if ((result = CountBefore(*table, where, sort, descending, t.sortValue, t.recordId, position)) != kRecordOk)
            return result;
        const int64_t around = search.surroundingCount;
        Conditions before = where, after = where;
        // Both conditions split the order at the target without a gap or an overlap. Descending
        // from 80 with id 5, before takes values >= 80 except the 80s with id 5 or higher, and
        // after takes values <= 80 except the 80s below id 5, so the target itself falls into
        // after. The plain range comes first because the sort field's index can serve it.
        before.Add(sort.sql + (descending ? " >= ?" : " <= ?") + " AND (" + sort.sql + " <> ? OR recordid < ?)");
        after.Add(sort.sql + (descending ? " <= ?" : " >= ?") + " AND (" + sort.sql + " <> ? OR recordid >= ?)");
        // Each condition has three marks: the range, the inequality and the record id. The sort
        // value is therefore pushed twice.
        for (Conditions* c : {&before, &after}) {
            c->values.push_back(t.sortValue);
            c->values.push_back(t.sortValue);
            c->values.push_back(IntegerValue(t.recordId));
        }
        // Both parts of the order are turned round, so LIMIT keeps the records nearest to the
        // target and not those at the far end of the table. The rows arrive nearest first and are
        // reversed below to stand in the search's order.
        const std::string backwards = sort.sql + (descending ? " ASC" : " DESC") + ", recordid DESC";
        std::vector<Key> afterKeys;
        std::vector<RecordValues> following;
        // The second read takes one record more because it begins with the target. The search's
        // offset and maximum play no part around a target.
        if ((result = RunSelect(*table, search.fieldNames, before, backwards, around, 0, out, &sort, &keys)) != kRecordOk ||
            (result = RunSelect(*table, search.fieldNames, after, order, around + 1, 0, following, &sort, &afterKeys)) !=
                kRecordOk) {
            out.clear();
            return result;
        }
        std::reverse(out.begin(), out.end());
        std::reverse(keys.begin(), keys.end());
        out.insert(out.end(), following.begin(), following.end());
        keys.insert(keys.end(), afterKeys.begin(), afterKeys.end());
        // keys now holds both halves, so the difference is the number of records ahead of the
        // target. With position 2, and 2 records found ahead though 5 were allowed, the page
        // starts at 2 + 1 - 2 = 1; with 1 ahead it starts at 2.
        firstPlace = position + 1 - int64_t(keys.size() - afterKeys.size());
    }
    if (result == kRecordOk && ranked) {
        // Among listed owners the records are not neighbours in the filter's order: their
        // places come from one ranking of the filter's records, read for those records only.
        std::map<int64_t, int64_t> places;
        // Without listed owners the page is a run of neighbours, and counting up from firstPlace
        // is enough, which saves ranking the whole table.
        if (!search.ownerIds.empty() && !keys.empty()) result = RankedPlaces(*table, ranking, order, keys, places);
        for (size_t i = 0; i < out.size() && result == kRecordOk; ++i) {
            int64_t place = firstPlace + int64_t(i);
            if (!search.ownerIds.empty()) {
                const auto it = places.find(keys[i].recordId);
                // A record on the page may be deleted or changed before the ranking is read, as no
                // transaction spans the two. The search then fails as a whole and does not hand
                // out a record with a wrong place.
                if (it == places.end()) {
                    result = Fault();
                    break;
                }
                place = it->second;
            }
            // Fills the constant 0 that RunSelect left in the place field. The field is a 32-bit
            // int, so larger places are cut to INT32_MAX.
            for (RecordValue& v : out[i])
                if (v.name == kRowField) v.integer = std::min<int64_t>(place, INT32_MAX);
        }
    }
    if (result != kRecordOk) out.clear();
    return result;
}

// Gives the owner's records by rising id, at most kMaxSearchRecords of them; what lies beyond is
// left out without a sign. A table that does not exist yet gives an empty list and no error.
int32_t SqlRecordStore::GetOwnRecords(const std::string& tableName, int32_t owner,
                                      const std::vector<std::string>& fieldNames, std::vector<RecordValues>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    if (!CheckNames(fieldNames)) return kRecordBadRequest;
    const Table* table = FindTableWith(tableName, fieldNames);
    if (!table) return kRecordOk;
    Conditions where;
    where.Add("ownerid = ?");
    where.values.push_back(IntegerValue(owner));
    const int32_t result = RunSelect(*table, fieldNames, where, "recordid ASC", kMaxSearchRecords, 0, out);
    if (result != kRecordOk) out.clear();
    return result;
}

// The records come by rising id and not in the order asked for. Ids without a record are simply
// missing from the result, and an id given twice yields its record once, so callers must not match
// results to ids by position.
int32_t SqlRecordStore::GetSpecificRecords(const std::string& tableName, const std::vector<int32_t>& recordIds,
                                           const std::vector<std::string>& fieldNames, std::vector<RecordValues>& out)
{
    out.clear();
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    if (!CheckNames(fieldNames)) return kRecordBadRequest;
    if (recordIds.size() > kMaxSpecificRecords) return Refuse(kRecordBadRequest, "too many record ids");
    const Table* table = FindTableWith(tableName, fieldNames);
    // An empty id list is answered here, as the statement below would otherwise hold "IN ()".
    if (!table || recordIds.empty()) return kRecordOk;
    Conditions where;
    std::string ids = "recordid IN (";
    for (size_t i = 0; i < recordIds.size(); ++i) {
        ids += i ? ", ?" : "?";
        where.values.push_back(IntegerValue(recordIds[i]));
    }
    where.Add(ids + ")");
    const int32_t result = RunSelect(*table, fieldNames, where, "recordid ASC", kMaxSpecificRecords, 0, out);
    if (result != kRecordOk) out.clear();
    return result;
}

int32_t SqlRecordStore::Count(const std::string& tableName, const std::string& filterText, int32_t& count)
{
    count = 0;
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    RecordFilter filter;
    std::string error;
    if (!filter.Parse(filterText, error)) return Refuse(kRecordBadRequest, error);
    // The filter's field goes along so that a column added by another process is seen. An empty
    // filter passes no name, because an empty one would match no column and force a fresh
    // catalogue read on each call.
    const Table* table = FindTableWith(tableName, filter.IsEmpty() ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{filter.Field()});
    if (!table) return kRecordOk;
    Conditions where;
    if (!AddFilter(*table, filter, where)) return kRecordBadRequest;
    SqlUse select(m_db->Prepare("SELECT COUNT(*) FROM " + table->sqlName + where.sql));
    if (!select) return Fault();
    int index = 1;
    for (const RecordValue& v : where.values) Bind(select.operator->(), index++, v);
    if (select->Step() != SqlStep::Row) return Fault();
    // The count is handed out in 32 bits and stops at INT32_MAX instead of wrapping to a negative
    // number.
    count = int32_t(std::min<int64_t>(select->Int(0), INT32_MAX));
    return kRecordOk;
}

// The limit is set before anything can fail, as it depends on the name alone. A table that does
// not exist yet has a limit too, with 0 records owned. CreateFor calls this under the owner's key,
// so the count cannot change through another writer before its insert.
int32_t SqlRecordStore::GetLimit(const std::string& tableName, int32_t owner, int32_t& limit, int32_t& owned)
{
    limit = GetRecordLimit(tableName);
    owned = 0;
    if (!m_db) return Fault();
    if (!IsTableName(tableName)) return Refuse(kRecordBadRequest, "\"" + tableName + "\" is no table name");
    const Table* table = FindTable(tableName);
    if (!table) return kRecordOk;
    SqlUse select(m_db->Prepare("SELECT COUNT(*) FROM " + table->sqlName + " WHERE ownerid = ?1"));
    if (!select) return Fault();
    select->BindInt(1, owner);
    if (select->Step() != SqlStep::Row) return Fault();
    owned = int32_t(std::min<int64_t>(select->Int(0), INT32_MAX));
    return kRecordOk;
}

// The way in for an account's files. The service stores its own through StoreFileFor, which is why
// the check for a positive owner stands here and not there.
int32_t SqlRecordStore::StoreFile(int32_t owner, const std::string& name, const std::string& contentType,
                                  const std::vector<uint8_t>& data, int32_t& fileId)
{
    fileId = -1;
    if (owner <= 0) return Refuse(kRecordNoPermission, "files belong to an account");
    return StoreFileFor(owner, name, contentType, data, fileId);
}

int32_t SqlRecordStore::StoreFileFor(int32_t owner, const std::string& name, const std::string& contentType,
                                     const std::vector<uint8_t>& data, int32_t& fileId)
{
    fileId = -1;
    if (!m_db) return Fault();
    // Tested before the transaction opens, so an oversized file does not make other writers of the
    // account wait. This limit holds for the service's files too; the quotas below do not.
    if (data.size() > kMaxStoredFileSize)
        return Refuse(kRecordFileTooLarge, "a file takes at most " + std::to_string(kMaxStoredFileSize) + " bytes");
    SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
    if (owner != kServiceOwner) {
        int64_t files = 0, bytes = 0;
        {
            SqlUse held(m_db->Prepare("SELECT COUNT(*) FROM record_files WHERE ownerid = ?1"));
            if (!held) return Fault();
            held->BindInt(1, owner);
            if (held->Step() != SqlStep::Row) return Fault();
            files = held->Int(0);
        }
        // The records' bytes count beside the files'.
        if (const int32_t result = GetHeldBytes(owner, bytes); result != kRecordOk) return result;
        // The new file would be one more, hence >= for the number, while the bytes may reach the
        // quota exactly: with 990 of 1000 held, a file of 10 passes and one of 11 is refused. Both
        // figures were read under the owner's key, so two uploads at once cannot both use the same
        // remaining room.
        if (files >= m_quotas.files || bytes + int64_t(data.size()) > m_quotas.bytes)
            return Refuse(kRecordLimitReached, "owner " + std::to_string(owner) + " keeps " + std::to_string(files) +
                                                   " files of " + std::to_string(bytes) + " bytes; at most " +
                                                   std::to_string(m_quotas.files) + " files of " +
                                                   std::to_string(m_quotas.bytes) + " bytes");
    }
    int64_t id = 0;
    {
        SqlUse insert(m_db->Prepare(
            "INSERT INTO record_files (ownerid, name, content_type, size, data) VALUES (?1, ?2, ?3, ?4, ?5) RETURNING fileid"));
        if (!insert) return Fault();
        insert->BindInt(1, owner);
        insert->BindText(2, name);
        insert->BindText(3, contentType);
        // The size is stored beside the data so that quota sums and file-size fields can be read
        // without touching the data column.
        insert->BindInt(4, int64_t(data.size()));
        insert->BindBlob(5, data.data(), data.size());
        if (insert->Step() != SqlStep::Row) return Fault();
        id = insert->Int(0);
    }
    // File ids are kept in 32-bit fields, so a larger id ends without a commit. fileId stays -1 on
    // each failing path.
    if (id > INT32_MAX || !transaction.Commit()) return Fault();
    fileId = int32_t(id);
    return kRecordOk;
}

// Looks at the names alone, and lets the publishing calls refuse a bad one before they open a
// transaction. Types and texts are checked later by CheckWrite.
bool SqlRecordStore::IsPublishable(const std::string& tableName, const RecordValues& values)
{
    if (!IsTableName(tableName)) return false;
    for (const RecordValue& v : values)
        if (!IsRecordFieldName(v.name) || v.name == kRecordIdField || v.name == kOwnerIdField || v.name == kRowField)
            return false;
    return true;
}

// Removes the service's old record and makes the new one in one transaction. CreateFor's own
// transaction nests in this one; when it fails it marks the whole as failed, and the rollback
// brings the old record back. The new record gets an id of its own, unlike PublishOwnerRecord,
// which keeps the id.
int32_t SqlRecordStore::ReplaceServiceRecord(const std::string& tableName, const RecordValues& values)
{
    SqlTransaction transaction(m_db);
    if (!transaction.Open()) return Fault();
    // The service keeps one record there: that of an earlier start goes.
    if (const Table* table = FindTable(tableName, true)) {
        // No row of record_sizes has to go along, as the service's records are not counted there.
        SqlUse remove(m_db->Prepare("DELETE FROM " + table->sqlName + " WHERE ownerid = ?1"));
        if (!remove) return Fault();
        remove->BindInt(1, kServiceOwner);
        if (remove->Step() != SqlStep::Done) return Fault();
    }
    int32_t recordId = -1;
    const int32_t result = CreateFor(tableName, kServiceOwner, values, recordId);
    if (result != kRecordOk) return result;
    return transaction.Commit() ? kRecordOk : Fault();
}

// Stores a file and a record whose given field holds the file's id. File, record and the removal
// of their predecessors commit together, so other processes do not see a record that names a file
// already gone.
int32_t SqlRecordStore::PublishServiceFile(const std::string& tableName, const std::string& field,
                                           const std::string& name, const std::vector<uint8_t>& data,
                                           const RecordValues& extra)
{
    if (!m_db) return Fault();
    RecordValue value;
    value.name = field;
    value.type = kRecordValueInt;
    // The file's field has to come first: its value is not known until the file is stored, and
    // values[0] takes it then. Checking the names with the id still unset lets a bad name be
    // refused before any write.
    RecordValues values{value};
    values.insert(values.end(), extra.begin(), extra.end());
    if (!IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\" / \"" + field + "\" cannot be published");
    SqlTransaction transaction(m_db);
    if (!transaction.Open()) return Fault();
    int32_t fileId = -1;
    if (const int32_t result = StoreFileFor(kServiceOwner, name, "", data, fileId); result != kRecordOk) return result;
    {
        // One file of that name: that of an earlier start goes.
        SqlUse old(m_db->Prepare("DELETE FROM record_files WHERE ownerid = ?1 AND name = ?2 AND fileid <> ?3"));
        if (!old) return Fault();
        old->BindInt(1, kServiceOwner);
        old->BindText(2, name);
        old->BindInt(3, fileId);
        if (old->Step() != SqlStep::Done) return Fault();
    }
    values[0].integer = fileId;
    if (const int32_t result = ReplaceServiceRecord(tableName, values); result != kRecordOk) return result;
    return transaction.Commit() ? kRecordOk : Fault();
}

int32_t SqlRecordStore::PublishServiceRecord(const std::string& tableName, const RecordValues& values)
{
    if (!m_db) return Fault();
    if (values.empty() || !IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\": those values cannot be published");
    return ReplaceServiceRecord(tableName, values);
}

// Has three outcomes: a positive record id, 0 when the owner has no record, and -1 when the query
// failed. Callers must keep the last two apart, or a database error would lead to a second record.
// If there are several records, the lowest id is taken each time.
int64_t SqlRecordStore::FindOwnerRecord(const Table& table, int32_t owner)
{
    SqlUse find(m_db->Prepare("SELECT recordid FROM " + table.sqlName + " WHERE ownerid = ?1 ORDER BY recordid LIMIT 1"));
    if (!find) return -1;
    find->BindInt(1, owner);
    const SqlStep step = find->Step();
    if (step == SqlStep::Row) return find->Int(0);
    return step == SqlStep::Done ? 0 : -1;
}

// Keeps one record an account in a table of the service's, updating it if it exists and making it
// otherwise. It may use up to kMaxServiceColumns columns and does not look at the schema.
int32_t SqlRecordStore::PublishOwnerRecord(const std::string& tableName, int32_t owner, const RecordValues& values)
{
    if (!m_db) return Fault();
    if (owner <= 0 || values.empty() || !IsPublishable(tableName, values))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\": those values cannot be kept for an account");
    SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
    // The key is taken before the record is looked for. Otherwise two processes could both find
    // none and both create one.
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
    int32_t recordId = -1;
    if (const Table* table = FindTable(tableName)) {
        const int64_t found = FindOwnerRecord(*table, owner);
        if (found < 0) return Fault();
        // A 0 for "no record" and the -1 of a table that does not exist both lead to CreateFor
        // below. UpdateFor is told that the owner is known, as the record was found by him under
        // his key.
        recordId = int32_t(found);
    }
    // The record keeps its id, so that a read paging through the table meanwhile keeps its order.
    const int32_t result = recordId > 0 ? UpdateFor(tableName, owner, recordId, values, kMaxServiceColumns, true)
                                        : CreateFor(tableName, owner, values, recordId, kMaxServiceColumns);
    if (result != kRecordOk) return result;
    return transaction.Commit() ? kRecordOk : Fault();
}

// Reads the account's record, applies each change to what it holds and writes the result back, all
// under the account's key so that no change gets lost between reading and writing. A stored 10
// with a change of 5 is written as 15. Fields without a stored value start from 0, and a nick, if
// given, is written in the same update.
int32_t SqlRecordStore::ChangeOwnerStatistics(const std::string& tableName, int32_t owner,
                                              const std::vector<StatisticChange>& changes, const std::string* nick)
{
    if (!m_db) return Fault();
    if (owner <= 0 || !IsTableName(tableName))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\": no statistics of owner " + std::to_string(owner));
    if (changes.empty() && !nick) return kRecordOk;
    SqlTransaction transaction(m_db, SqlTransaction::kKeyed);
    if (!transaction.Open() || !transaction.Lock(SqlLock::Account, uint32_t(owner))) return Fault();
    std::vector<std::string> names;
    for (const StatisticChange& c : changes) names.push_back(c.field);
    Table* table = FindTableWith(tableName, names);
    // What the record holds now, read under the owner's key: no other process changes it
    // before this transaction ends.
    RecordValues values;
    int64_t recordId = 0;
    if (table) {
        std::vector<std::string> stored;
        // A field that is no column yet cannot be selected; it is left out here, starts from 0
        // below, and its column is added by the write. A text or float column is refused, as the
        // sums are done in integers.
        for (const StatisticChange& c : changes)
            if (const Column* column = FindColumn(*table, c.field)) {
                if (!IsIntegerRecordValueType(column->type))
                    return Refuse(kRecordBadRequest, "\"" + c.field + "\" holds no integers");
                stored.push_back(c.field);
            }
        Conditions where;
        where.Add("ownerid = ?");
        where.values.push_back(IntegerValue(owner));
        std::vector<RecordValues> found;
        std::vector<Key> keys;
        // RunSelect fills the keys only when it is given a sort as well. The record id serves as
        // one here, because the key is needed to tell which record to update.
        const Selected byId{"recordid", kRecordValueInt};
        if (const int32_t result = RunSelect(*table, stored, where, "recordid ASC", 1, 0, found, &byId, &keys);
            result != kRecordOk)
            return result;
        if (!found.empty()) {
            values = std::move(found.front());
            recordId = keys.front().recordId;
        }
    }
    for (const StatisticChange& c : changes) {
        auto it = std::find_if(values.begin(), values.end(), [&](const RecordValue& v) { return v.name == c.field; });
        const int64_t stored = it == values.end() ? 0 : it->integer;
        RecordValue v;
        v.name = c.field;
        // A value that was read keeps its type, since CheckWrite refuses a write whose type
        // differs from the column's.
        v.type = it == values.end() ? uint8_t(kRecordValueInt64) : it->type;
        v.integer = c.Apply(stored);
        // Apply stops at the 64-bit ends, but CheckWrite would refuse an int beyond 32 bits.
        // Clamping lets the statistic rest at its end instead: 2147483640 plus 20 is stored as
        // 2147483647.
        if (v.type == kRecordValueInt) v.integer = std::clamp<int64_t>(v.integer, INT32_MIN, INT32_MAX);
        if (it == values.end()) values.push_back(std::move(v));
        else *it = std::move(v);
    }
    if (nick) {
        RecordValue n;
        n.name = kStatisticsNickField;
        n.type = kRecordValueText;
        n.text = *nick;
        values.push_back(std::move(n));
    }
    int32_t made = -1;
    const int32_t result = recordId > 0 ? UpdateFor(tableName, owner, int32_t(recordId), values, kMaxServiceColumns, true)
                                        : CreateFor(tableName, owner, values, made, kMaxServiceColumns);
    if (result != kRecordOk) return result;
    return transaction.Commit() ? kRecordOk : Fault();
}

// Reads one field of the account's record, the one with the lowest id if there are several. out is
// changed on success alone. A missing table, field or record gives kRecordNotFound.
int32_t SqlRecordStore::ReadOwnerValue(const std::string& tableName, int32_t owner, const std::string& field,
                                       RecordValue& out)
{
    if (!m_db) return Fault();
    if (!IsTableName(tableName) || !IsRecordFieldName(field))
        return Refuse(kRecordBadRequest, "\"" + tableName + "\" / \"" + field + "\" is no field");
    const Table* table = FindTableWith(tableName, {field});
    // Asks for a real column, so the record id, the owner id and file sizes, which Select would
    // accept, are answered as not found.
    if (!table || !FindColumn(*table, field)) return Refuse(kRecordNotFound, "no field \"" + field + "\"");
    Conditions where;
    where.Add("ownerid = ?");
    where.values.push_back(IntegerValue(owner));
    std::vector<RecordValues> found;
    if (const int32_t result = RunSelect(*table, {field}, where, "recordid ASC", 1, 0, found); result != kRecordOk)
        return result;
    if (found.empty()) return Refuse(kRecordNotFound, "no record of owner " + std::to_string(owner));
    // One field was asked for, so each found record holds exactly one value.
    out = found.front().front();
    return kRecordOk;
}

int32_t SqlRecordStore::LoadFile(int32_t fileId, std::vector<uint8_t>& data)
{
    data.clear();
    if (!m_db) return Fault();
    SqlUse select(m_db->Prepare("SELECT data FROM record_files WHERE fileid = ?1"));
    if (!select) return Fault();
    select->BindInt(1, fileId);
    const SqlStep step = select->Step();
    // The file id is the table's key, so a statement that ends without a row means there is no
    // such file. Other outcomes than a row are database failures and are reported apart.
    if (step == SqlStep::Done) return Refuse(kRecordNotFound, "no file " + std::to_string(fileId));
    if (step != SqlStep::Row) return Fault();
    data = select->Blob(0);
    return kRecordOk;
}

} // namespace OnlineService
