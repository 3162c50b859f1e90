// The service's record storage as its request handlers see it: tables of records, each
// record owned by the account that made it, and the file server's files. One interface, so
// that a database shared by several service processes can stand behind it later. Every
// operation answers one of the record results below; the owner and the limits are the
// storage's to enforce, whatever the request says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace OnlineService {

// Record results, as the kit reports them (0 success).
constexpr int32_t kRecordOk = 0;
constexpr int32_t kRecordDatabaseUnavailable = 7;
constexpr int32_t kRecordNoPermission = 14;
constexpr int32_t kRecordLimitReached = 15;
// A request the storage refuses: unknown field, bad filter or sort, wrong value type,
// out-of-range numbers.
constexpr int32_t kRecordBadRequest = 23;
constexpr int32_t kRecordNotFound = 24;
// A file beyond kMaxStoredFileSize.
constexpr int32_t kRecordFileTooLarge = 25;

// Value types of a record field, numbered as the kit numbers them.
constexpr uint8_t kRecordValueInt = 2;
constexpr uint8_t kRecordValueFloat = 3;
constexpr uint8_t kRecordValueText = 4;
constexpr uint8_t kRecordValueWideText = 5; // carried as UTF-8
constexpr uint8_t kRecordValueBool = 6;
constexpr uint8_t kRecordValueDateTime = 7; // seconds since 1970, UTC
constexpr uint8_t kRecordValueInt64 = 9;
bool IsRecordValueType(uint8_t type);
bool IsIntegerRecordValueType(uint8_t type);

struct RecordValue {
    std::string name;
    uint8_t type = kRecordValueInt;
    int64_t integer = 0; // int, int64, bool, date and time
    float real = 0.0f;
    std::string text; // text and wide text
    bool operator==(const RecordValue&) const = default;
};
using RecordValues = std::vector<RecordValue>;

// Limits of one request.
constexpr size_t kMaxRecordFields = 256;   // field names of a search, fields of a write
constexpr size_t kMaxRecordColumns = 64;   // columns a table may grow to
constexpr size_t kMaxServiceColumns = 512; // columns a table the service keeps may grow to
constexpr size_t kMaxSearchOwners = 101;
constexpr size_t kMaxSpecificRecords = 256;
constexpr int32_t kMaxSearchRecords = 1000;
constexpr int32_t kMaxSurroundingRecords = 100;
constexpr size_t kMaxTableNameLength = 64;
// The largest file the file server takes.
constexpr size_t kMaxStoredFileSize = 2u * 1024u * 1024u;
// The file server's results, in its "Sake-File-Result:" header.
constexpr int32_t kFileResultSuccess = 0;
constexpr int32_t kFileResultFailed = 1; // no login, a damaged store
constexpr int32_t kFileResultNotFound = 4;
constexpr int32_t kFileResultTooLarge = 5;
// Records one owner may keep in a table unless the service is told otherwise.
constexpr int32_t kDefaultRecordLimit = 10;

// The built-in fields every table has: the record's id and its owner's profile id.
constexpr const char* kRecordIdField = "recordid";
constexpr const char* kOwnerIdField = "ownerid";
// A search name: the record's place (1 first) in the search's order among the records its
// filter picks, whichever owners the search lists. Never written, as the two above.
constexpr const char* kRowField = "row";
// A search name "X.size" answers the size of the file whose id field X holds.
constexpr const char* kFileSizeSuffix = ".size";

// The field of a player's statistics record that holds his nick.
constexpr const char* kStatisticsNickField = "STAT_NICK";

// One statistics field's change: its value added (a sum that stops at the 64-bit limits), or
// the larger of the two kept.
struct StatisticChange {
    std::string field;
    int64_t value = 0;
    bool keepLarger = false;
    // The field's new value from the stored one.
    int64_t Apply(int64_t stored) const;
};

struct RecordSearch {
    std::string table;
    std::vector<std::string> fieldNames;
    std::string filter;        // empty or "[NOT ]field op integer"
    std::string sort = "recordid asc";
    int32_t offset = 0;
    int32_t maxRecords = 1;
    std::string targetFilter;  // when set: the first record it picks, with surrounding records
    int32_t surroundingCount = 0;
    std::vector<int32_t> ownerIds; // empty: every owner
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    // The table is made on its first write; a field it does not have yet adds a column of
    // the value's type. "recordid" and "ownerid" are the storage's, never written.
    virtual int32_t Create(const std::string& table, int32_t owner, const RecordValues& fields, int32_t& recordId) = 0;
    // Update and delete: the record's owner only (kRecordNoPermission for another).
    virtual int32_t Update(const std::string& table, int32_t owner, int32_t recordId, const RecordValues& fields) = 0;
    virtual int32_t Delete(const std::string& table, int32_t owner, int32_t recordId) = 0;
    // Each found record holds one value per asked name, in the asked order.
    virtual int32_t Search(const RecordSearch& search, std::vector<RecordValues>& out) = 0;
    virtual int32_t GetOwnRecords(const std::string& table, int32_t owner, const std::vector<std::string>& fieldNames,
                                  std::vector<RecordValues>& out) = 0;
    virtual int32_t GetSpecificRecords(const std::string& table, const std::vector<int32_t>& recordIds,
                                       const std::vector<std::string>& fieldNames, std::vector<RecordValues>& out) = 0;
    virtual int32_t Count(const std::string& table, const std::string& filter, int32_t& count) = 0;
    // The records one owner may keep in the table, and how many he has.
    virtual int32_t GetLimit(const std::string& table, int32_t owner, int32_t& limit, int32_t& owned) = 0;

    // Files of the file server: at most kMaxStoredFileSize bytes each.
    virtual int32_t StoreFile(int32_t owner, const std::string& name, const std::string& contentType,
                              const std::vector<uint8_t>& data, int32_t& fileId) = 0;
    // kRecordNotFound for an unknown id.
    virtual int32_t LoadFile(int32_t fileId, std::vector<uint8_t>& data) = 0;

    // Why the last operation was refused, for the service's log.
    const std::string& GetLastError() const { return m_lastError; }

protected:
    std::string m_lastError;
};

} // namespace OnlineService
