// The record storage in the service's SQLite database. Each record table is an SQL table
// of its own, made on the table's first write, with typed columns; the table and column
// names a request gives are looked up in the storage's own catalogue and never reach a
// statement's text (the SQL names are made from catalogue numbers), and every value is a
// bound parameter.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/onlineservice/RecordFilter.h"
#include "platform/onlineservice/RecordStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace OnlineService {

class SqliteRecordStore : public RecordStore {
public:
    SqliteRecordStore();
    ~SqliteRecordStore() override;
    SqliteRecordStore(const SqliteRecordStore&) = delete;
    SqliteRecordStore& operator=(const SqliteRecordStore&) = delete;

    // Opens (making it when missing, mode 0600) the database file and the catalogue.
    bool Open(const std::string& path, std::string& error);
    void Close();

    // Records one owner may keep: per table, else the default (kDefaultRecordLimit).
    void SetDefaultRecordLimit(int32_t limit) { m_defaultLimit = limit; }
    void SetRecordLimit(const std::string& table, int32_t limit) { m_limits[table] = limit; }
    int32_t GetRecordLimit(const std::string& table) const;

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
    // Every record of the table with all its fields (empty for a table nobody wrote), with
    // its owner; the service reads back what it kept.
    int32_t ReadWholeTable(const std::string& table, std::vector<std::pair<int32_t, RecordValues>>& out);
    // The owner id of what the service itself publishes: no account has it.
    static constexpr int32_t kServiceOwner = 0;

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
        std::vector<int64_t> values;
    };
    class Cached;

    // Create and StoreFile for any owner, the service's own included (no limit for it).
    int32_t CreateFor(const std::string& table, int32_t owner, const RecordValues& fields, int32_t& recordId,
                      size_t columnLimit = kMaxRecordColumns);
    int32_t UpdateFor(const std::string& table, int32_t owner, int32_t recordId, const RecordValues& fields,
                      size_t columnLimit);
    // A table name and field names the service may publish under (never the id or owner).
    static bool IsPublishable(const std::string& table, const RecordValues& values);
    // The service's one record of the table becomes these values.
    int32_t ReplaceServiceRecord(const std::string& table, const RecordValues& values);
    int32_t StoreFileFor(int32_t owner, const std::string& name, const std::string& contentType,
                         const std::vector<uint8_t>& data, int32_t& fileId);
    sqlite3_stmt* Prepare(const std::string& sql);
    bool Execute(const char* sql);
    int32_t Refuse(int32_t result, std::string reason);
    int32_t Fault();
    Table* FindTable(const std::string& name);
    Table* MakeTable(const std::string& name);
    bool AddColumn(Table& table, const std::string& name, uint8_t type);
    static const Column* FindColumn(const Table& table, const std::string& name);
    // The expression of a readable name; false for a name the table does not have.
    bool Select(const Table& table, const std::string& name, Selected& out) const;
    // The filter as a condition on an integer field; false (refused) otherwise.
    bool AddFilter(const Table& table, const RecordFilter& filter, Conditions& where);
    int32_t CheckWrite(Table* table, const RecordValues& fields, bool mayGrow, size_t columnLimit);
    // With `ranking`, the records are those its conditions pick, each with its place in the
    // order ("row"); `where` then narrows them further.
    int32_t RunSelect(const Table& table, const std::vector<std::string>& names, const Conditions& where,
                      const std::string& order, int64_t limit, int64_t offset, std::vector<RecordValues>& out,
                      const Conditions* ranking = nullptr);
    bool CheckNames(const std::vector<std::string>& names);

    sqlite3* m_db = nullptr;
    std::map<std::string, Table> m_tables;
    std::map<std::string, sqlite3_stmt*> m_statements;
    std::map<std::string, int32_t> m_limits;
    int32_t m_defaultLimit = kDefaultRecordLimit;
};

} // namespace OnlineService
