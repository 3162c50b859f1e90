// A search of the online service's record storage: the player's own records, records by
// id, or a search with filter, sort and page. The records it found arrive in its record set,
// with one column per asked field, which the task's owner reads once the task has
// succeeded; a target record set given receives them too.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/service/GSSakeTask.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

struct SakeSearchParams {
    ZUN::TString m_sFilter;               // empty, or "[NOT ]field op integer"
    ZUN::TString m_sSort = "recordid asc"; // "field asc|desc"
    int32_t m_iOffset = 0;
    int32_t m_iMaxRecords = 1;
    ZUN::TString m_sTargetFilter;         // the record the page is centred on
    int32_t m_iSurroundingCount = 0;
    std::vector<int32_t> m_aOwnerIds;
    bool m_bCache = false;
};

class GSSearchSake : public GSSakeTask {
public:
    // The most field names one search asks for.
    static constexpr size_t kMaxFieldNames = 256;

    void StartMyRecords(const char* table, const std::vector<ZUN::TString>& fieldNames);
    void StartSpecificRecords(const char* table, const std::vector<ZUN::TString>& fieldNames,
                              const std::vector<int32_t>& recordIds);
    // Null parameters search with the defaults.
    void StartSearch(const char* table, const std::vector<ZUN::TString>& fieldNames, const SakeSearchParams* params);

    SakeRecordSet& GetRecordSet() { return m_recordSet; }
    const SakeRecordSet& GetRecordSet() const { return m_recordSet; }
    // A record set that receives the found records on success (its columns stay).
    void SetTarget(SakeRecordSet* target);
    void OnSucceeded() override;

    // The found records into the task's record set: one value per asked name (a field the
    // record lacks is empty), columns named after the asked fields with the first record's
    // values. Public for the reply and its tests.
    void StoreRecords(const std::vector<OnlineKit::Record>& records);
    const std::vector<ZUN::TString>& GetFieldNames() const { return m_aFieldNames; }

protected:
    void SendRequest() override;

private:
    enum class Kind { Mine, Specific, Search };
    void Begin(Kind kind, const char* table, const std::vector<ZUN::TString>& fieldNames);

    Kind m_eKind = Kind::Search;
    std::vector<ZUN::TString> m_aFieldNames;
    std::vector<int32_t> m_aRecordIds;
    SakeSearchParams m_oParams;
    SakeRecordSet m_recordSet;
};

} // namespace NET
