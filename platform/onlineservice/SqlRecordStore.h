// The record storage in the service's database (SQLite or PostgreSQL). Each record table is
// an SQL table of its own, made on the table's first write, with typed columns; the table and
// column names a request gives are looked up in the storage's own catalogue and never reach a
// statement's text (the SQL names are made from catalogue numbers), and every value is a
// bound parameter. Several service processes may share the database: what one adds to the
// catalogue the others read again when they meet a name they do not know yet.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/onlineservice/RecordFilter.h"
#include "platform/onlineservice/RecordStore.h"
#include "platform/onlineservice/SqlDatabase.h"

namespace OnlineService {

// What one account may keep in the storage beyond the record limit of each table.
struct StorageQuotas {
    int32_t tables = 64;                   // tables its first write made
    int32_t files = 500;                   // files it uploaded
    int64_t bytes = 100ll * 1024 * 1024;   // the files' bytes and the records' (RecordBytes) in all
};

class SqlRecordStore : public RecordStore {
public:
    SqlRecordStore();
    ~SqlRecordStore() override;
    SqlRecordStore(const SqlRecordStore&) = delete;
    SqlRecordStore& operator=(const SqlRecordStore&) = delete;

    // Opens a database of its own at the location (a SQLite file, made mode 0600 when
    // missing, or a PostgreSQL connection text) and the catalogue.
    bool Open(const std::string& location, std::string& error);
    // Works in a database its owner keeps open (the service's, shared with its other tables).
    bool Attach(SqlDatabase* database, std::string& error);
    void Close();

    // Records one owner may keep: per table, else the default (kDefaultRecordLimit).
    void SetDefaultRecordLimit(int32_t limit) { m_defaultLimit = limit; }
    void SetRecordLimit(const std::string& table, int32_t limit) { m_limits[table] = limit; }
    int32_t GetRecordLimit(const std::string& table) const;
    void SetQuotas(const StorageQuotas& quotas) { m_quotas = quotas; }
    // The tables accounts may write and each one's fields with their types: with a schema
    // set, a write to any other table or field, or of another type, is refused, so that
    // nobody makes a table the game will write before it, with columns of his choosing. A
    // table "P_DLCTABLE" stands for every "P_<pack>" the game derives per content pack.
    using Schema = std::map<std::string, std::map<std::string, uint8_t>>;
    void SetSchema(Schema schema) { m_schema = std::move(schema); }
    const Schema& GetSchema() const { return m_schema; }
    // The schema text: lines "TABLE FIELD TYPE" (TYPE one of int, float, text, widetext,
    // bool, datetime, int64), blank lines and "#" comments. False with the line and reason.
    static bool ParseSchema(const std::string& text, Schema& out, std::string& error);
    const StorageQuotas& GetQuotas() const { return m_quotas; }

    int32_t Create(const std::string& table, int32_t owner, const RecordValues& fields, int32_t& recordId) override;
    int32_t Update(const std::string& table, int32_t owner, int32_t recordId, const RecordValues& fields) override;
    int32_t Delete(const std::string& table, int32_t owner, int32_t recordId) override;
    int32_t Search(const RecordSearch& search, std::vector<RecordValues>& out) override;
    int32_t GetOwnRecords(const std::string& table, int32_t owner, const std::vector<std::string>& fieldNames,
                          std::vector<RecordValues>& out) override;
    int32_t GetSpecificRecords(const std::string& table, const std::vector<int32_t>& recordIds,
                               const std::vector<std::string>& fieldNames, std::vector<RecordValues>& out) override;
    int32_t Count(const std::string& table, const std::string& filter, int32_t& count) override;
    int32_t GetLimit(const std::string& table, int32_t owner, int32_t& limit, int32_t& owned) override;
    int32_t StoreFile(int32_t owner, const std::string& name, const std::string& contentType,
                      const std::vector<uint8_t>& data, int32_t& fileId) override;
    int32_t LoadFile(int32_t fileId, std::vector<uint8_t>& data) override;

    // Publishes a file of the service's own (the downloadable-content table) as the one
    // record of the table it keeps, whose field holds the file's id; a record and file it
    // published before are replaced. No account owns them, so none can change them.
    // `extra` values go into the same record.
    int32_t PublishServiceFile(const std::string& table, const std::string& field, const std::string& name,
                               const std::vector<uint8_t>& data, const RecordValues& extra = {});
    // Publishes values of the service's own (the photo site's home page) as the one record of
    // the table it keeps, replacing the record it published before.
    int32_t PublishServiceRecord(const std::string& table, const RecordValues& values);
    // The one record the service keeps for an account in a table of its own (the competition
    // statistics): the account's record there takes these values, or is made with them. Such
    // a table may grow to kMaxServiceColumns fields.
    int32_t PublishOwnerRecord(const std::string& table, int32_t owner, const RecordValues& values);
    // Changes the account's one record of a statistics table in one transaction (inside the
    // caller's, when one is open): sums and larger values from what is stored now, however many
    // processes write, and the nick when one is given.
    int32_t ChangeOwnerStatistics(const std::string& table, int32_t owner, const std::vector<StatisticChange>& changes,
                                  const std::string* nick);
    // A field of the account's record in a table the service keeps; kRecordNotFound when the
    // table, the record or the field is not there.
    int32_t ReadOwnerValue(const std::string& table, int32_t owner, const std::string& field, RecordValue& out);
    // The owner id of what the service itself publishes: no account has it.
    static constexpr int32_t kServiceOwner = 0;
    // What a record counts against its owner's byte quota: its texts' bytes, 8 for each other
    // field and kRecordOverhead for the record itself.
    static constexpr int64_t kRecordOverhead = 64;
    // The bytes an owner's records and files hold, as the quota counts them.
    int32_t GetHeldBytes(int32_t owner, int64_t& bytes);

    // A sort text "field", "field asc" or "field desc" (the order words in any letter case);
    // false when it is not one.
    static bool ParseSort(const std::string& text, std::string& field, bool& descending);

private:
    struct Column {
        std::string name;
        uint8_t type = kRecordValueInt;
        int32_t position = 0;
    };
    struct Table {
        int64_t id = 0;
        std::vector<Column> columns;
        std::string sqlName; // "records_<id>"
    };
    // A name a request reads, as the statement reads it.
    struct Selected {
        std::string sql;
        uint8_t type = kRecordValueInt;
    };
    // The conditions of one selection; values bound in order.
    struct Conditions {
        std::string sql; // " WHERE ..." or empty
        std::vector<RecordValue> values;
        void Add(const std::string& condition);
    };

    bool MakeCatalogue(std::string& error);
    // Create and StoreFile for any owner, the service's own included (no limit for it).
    int32_t CreateFor(const std::string& table, int32_t owner, const RecordValues& fields, int32_t& recordId,
                      size_t columnLimit = kMaxRecordColumns);
    // ownerKnown: the caller read the record as the owner's under his key (no look again).
    int32_t UpdateFor(const std::string& table, int32_t owner, int32_t recordId, const RecordValues& fields,
                      size_t columnLimit, bool ownerKnown = false);
    // A table name and field names the service may publish under (never the id or owner).
    static bool IsPublishable(const std::string& table, const RecordValues& values);
    // The service's one record of the table becomes these values.
    int32_t ReplaceServiceRecord(const std::string& table, const RecordValues& values);
    int32_t StoreFileFor(int32_t owner, const std::string& name, const std::string& contentType,
                         const std::vector<uint8_t>& data, int32_t& fileId);
    // The account's first record of the table, 0 when it has none (-1: the database failed).
    int64_t FindOwnerRecord(const Table& table, int32_t owner);
    int32_t Refuse(int32_t result, std::string reason);
    int32_t Fault();
    // The table as the catalogue holds it; `fresh` reads the catalogue again (another process
    // may have added to it).
    Table* FindTable(const std::string& name, bool fresh = false);
    // A table whose cached catalogue lacks one of these names is read again.
    Table* FindTableWith(const std::string& name, const std::vector<std::string>& names);
    // Before a write that makes the table or a column of it (the fields' names the table
    // lacks): the table's layout key held and the table read again. False when the key
    // cannot be had.
    bool HoldLayout(SqlTransaction& transaction, const std::string& tableName, const RecordValues& fields, Table*& table);
    Table* MakeTable(const std::string& name, int32_t creator);
    bool AddColumn(Table& table, const std::string& name, uint8_t type);
    static const Column* FindColumn(const Table& table, const std::string& name);
    // The expression of a readable name; false for a name the table does not have.
    bool Select(const Table& table, const std::string& name, Selected& out) const;
    // The filter as a condition on an integer field; false (refused) otherwise.
    bool AddFilter(const Table& table, const RecordFilter& filter, Conditions& where);
    int32_t CheckWrite(Table* table, const RecordValues& fields, bool mayGrow, size_t columnLimit);
    // Within a write's transaction: the record's bytes counted again as it now stands, and
    // refused (kRecordLimitReached) when its owner's records and files would pass the quota.
    int32_t CountRecordBytes(const Table& table, int64_t recordId, int32_t owner);
    // The read CountRecordBytes makes, for a batch with the write before it; then its count
    // kept from that read (not stepped yet).
    static std::string RecordBytesQuery(const Table& table);
    static void BindRecordBytesQuery(SqlStatement* query, const Table& table, int64_t recordId, int32_t owner);
    int32_t KeepRecordBytes(const Table& table, int64_t recordId, int32_t owner, SqlStatement* select);
    // A record's id and sort value, for the places of a search's records.
    struct Key {
        int64_t recordId = 0;
        RecordValue sortValue;
    };
    // The places (from 1) of the keys' records among those `ranking` picks, in `order`.
    int32_t RankedPlaces(const Table& table, const Conditions& ranking, const std::string& order,
                         const std::vector<Key>& keys, std::map<int64_t, int64_t>& places);
    // "row" reads as 0 here; with `sort`, each record's key goes to `keys`.
    int32_t RunSelect(const Table& table, const std::vector<std::string>& names, const Conditions& where,
                      const std::string& order, int64_t limit, int64_t offset, std::vector<RecordValues>& out,
                      const Selected* sort = nullptr, std::vector<Key>* keys = nullptr);
    // The records of `where` that come before the one with this sort value and id in the
    // order: one count over the sort field's index.
    int32_t CountBefore(const Table& table, const Conditions& where, const Selected& sort, bool descending,
                        const RecordValue& sortValue, int64_t recordId, int64_t& count);
    bool CheckNames(const std::vector<std::string>& names);
    static void Bind(SqlStatement* statement, int index, const RecordValue& value);
    static RecordValue ReadColumn(SqlStatement* statement, int column, uint8_t type);

    std::unique_ptr<SqlDatabase> m_own; // the database when Open made it
    SqlDatabase* m_db = nullptr;
    std::map<std::string, Table> m_tables;
    std::map<std::string, int32_t> m_limits;
    int32_t m_defaultLimit = kDefaultRecordLimit;
    StorageQuotas m_quotas;
    Schema m_schema;
    // An account's write against the schema (none set: every write passes).
    int32_t CheckSchema(const std::string& tableName, const RecordValues& fields);
    // The fields the schema gives the table; null when it names none (or no schema is set).
    const std::map<std::string, uint8_t>* SchemaTable(const std::string& table) const;
};

} // namespace OnlineService
