// The online kit's record storage: record searches over one table (a page, the records
// around one owner, the records of listed owners, the caller's own, given ids), counts,
// creating, updating and deleting records, the record limit, and the file server's
// transfers. Replies come back through the handlers on the thread that pumps the kit; a
// request that could not be sent answers handle 0 (a transfer: request id -1) and its
// handler never runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace OnlineKit {

// The kit's value types in a returned record.
enum RecordFieldType : int32_t {
    kRecordInt = 2,
    kRecordFloat = 3,
    kRecordText = 4,
    kRecordWideText = 5, // UTF-8 in m_sText
    kRecordBool = 6,     // 0 or 1 in m_iInt
    kRecordDateTime = 7, // seconds since 1970 (UTC) in m_iInt64
    kRecordInt64 = 9,
};

struct RecordField {
    std::string m_sName;
    int32_t m_iType = kRecordInt;
    int32_t m_iInt = 0;
    float m_fFloat = 0.0f;
    int64_t m_iInt64 = 0;
    std::string m_sText;
};

// One returned record: normally one field per requested name, in the same order.
using Record = std::vector<RecordField>;

struct RecordSearchInput {
    std::string m_sTableName;
    std::vector<std::string> m_aFieldNames;
    std::string m_sFilter;
    std::string m_sSort;
    int32_t m_iOffset = 0;
    int32_t m_iMaxRecords = 0;
    std::string m_sTargetFilter;
    uint32_t m_uiSurroundingCount = 0;
    std::vector<uint32_t> m_aOwnerIds;
    bool m_bCache = false;
};

struct RecordSearchOutput {
    std::vector<Record> m_aRecords;
};

struct RecordCountInput {
    std::string m_sTableName;
    std::string m_sFilter;
    bool m_bCache = false;
};

// The record storage's results the game tells apart (0 success; any other is a failure).
constexpr int32_t kRecordResultServiceDisabled = 2;
constexpr int32_t kRecordResultTimedOut = 3;
constexpr int32_t kRecordResultOutOfMemory = 6;
constexpr int32_t kRecordResultDatabaseUnavailable = 7;
constexpr int32_t kRecordResultNoPermission = 14;
constexpr int32_t kRecordResultRecordLimitReached = 15;
// The request could not be sent.
constexpr int32_t kRecordResultNotSent = 22;

struct RecordWriteInput {
    std::string m_sTableName;
    int32_t m_iRecordId = -1; // update only
    std::vector<RecordField> m_aFields;
};

struct RecordGetInput {
    std::string m_sTableName;
    std::vector<int32_t> m_aRecordIds; // specific records only
    std::vector<std::string> m_aFieldNames;
};

// The kit's HTTP results of a file transfer.
constexpr int32_t kHttpSuccess = 0;
constexpr int32_t kHttpOutOfMemory = 1;
constexpr int32_t kHttpBufferOverflow = 2;
constexpr int32_t kHttpFailed = 7;
constexpr int32_t kHttpFileTooBig = 16;
constexpr int32_t kHttpRequestCancelled = 18;

// One file of an upload, sent from memory.
struct FilePost {
    std::string m_sPartName;
    std::string m_sFileName;
    std::string m_sContentType; // empty for none
    std::vector<uint8_t> m_aData;
};

class RecordStorage {
public:
    // Result 0 is success.
    using SearchHandler = std::function<void(int32_t result, const RecordSearchOutput& output)>;
    using CountHandler = std::function<void(int32_t result, int32_t count)>;
    using CreateHandler = std::function<void(int32_t result, int32_t recordId)>;
    using DoneHandler = std::function<void(int32_t result)>;
    using LimitHandler = std::function<void(int32_t result, int32_t limitPerOwner, int32_t numberOwned)>;
    using ProgressHandler = std::function<void(int32_t request, uint32_t received, uint32_t total)>;
    using CompletedHandler = std::function<void(int32_t request, int32_t httpResult)>;

    virtual ~RecordStorage() = default;
    // A request handle, 0 when the request was not sent.
    virtual uint32_t SearchForRecords(const RecordSearchInput& input, SearchHandler handler) = 0;
    virtual uint32_t GetRecordCount(const RecordCountInput& input, CountHandler handler) = 0;
    virtual uint32_t CreateRecord(const RecordWriteInput& input, CreateHandler handler) { return 0; }
    virtual uint32_t UpdateRecord(const RecordWriteInput& input, DoneHandler handler) { return 0; }
    virtual uint32_t DeleteRecord(const std::string& table, int32_t recordId, DoneHandler handler) { return 0; }
    virtual uint32_t GetMyRecords(const RecordGetInput& input, SearchHandler handler) { return 0; }
    virtual uint32_t GetSpecificRecords(const RecordGetInput& input, SearchHandler handler) { return 0; }
    virtual uint32_t GetRecordLimit(const std::string& table, LimitHandler handler) { return 0; }

    // The file server's addresses: false when the storage gives none.
    virtual bool GetFileDownloadUrl(int32_t fileId, std::string& url) { return false; }
    virtual bool GetFileUploadUrl(std::string& url) { return false; }
    // Downloads the file of a download address into the buffer (at most size bytes): the
    // progress handler hears what arrived, then the completion handler the result. A request
    // id, negative when the request was not started.
    virtual int32_t HttpGetFile(const std::string& url, uint8_t* buffer, uint32_t size, ProgressHandler progress,
                                CompletedHandler completed)
    {
        return -1;
    }
    virtual int32_t HttpPostFile(const std::string& url, const FilePost& file, CompletedHandler completed) { return -1; }
    // No completion follows a cancelled request.
    virtual void HttpCancel(int32_t request) {}
    // The response headers of a completed transfer (empty before and for an unknown id).
    virtual std::string GetReplyHeaders(int32_t request) { return std::string(); }
};

} // namespace OnlineKit
