// Creates a record in a table of the online service's record storage; on success the new
// record is appended to the record set given, with its id, the player as owner and the
// column values for the fields not sent.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/service/GSSakeTask.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

class GSCreateSake : public GSSakeTask {
public:
    void Start(const char* table, const NamedVariantArray& fields, SakeRecordSet* recordSet);
    // The new record's id after success, -1 before.
    int32_t GetRecordId();
    void OnSucceeded() override;

protected:
    void SendRequest() override;

private:
    NamedVariantArray m_aFields;
    std::vector<OnlineKit::RecordField> m_aKitFields;
    SakeRecordSet* m_pRecordSet = nullptr;
    int32_t m_iRecordId = -1;
};

} // namespace NET
