// The online kit's record storage as the statistics readers use it: a record search over one
// table (a page, the records around one owner, or the records of listed owners) and a record
// count. Replies come back through the handlers on the thread that pumps the kit; a request
// that could not be sent answers handle 0 and its handler never runs.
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

class RecordStorage {
public:
    // Result 0 is success.
    using SearchHandler = std::function<void(int32_t result, const RecordSearchOutput& output)>;
    using CountHandler = std::function<void(int32_t result, int32_t count)>;

    virtual ~RecordStorage() = default;
    // A request handle, 0 when the request was not sent.
    virtual uint32_t SearchForRecords(const RecordSearchInput& input, SearchHandler handler) = 0;
    virtual uint32_t GetRecordCount(const RecordCountInput& input, CountHandler handler) = 0;
};

} // namespace OnlineKit
