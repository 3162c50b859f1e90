// Updates fields of one of the player's records; on success the record set given takes the
// same values in the record of that id.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/service/GSSakeTask.h"
#include "platform/onlinekit/RecordStorage.h"

namespace NET {

class GSUpdateSake : public GSSakeTask {
public:
    void Start(const char* table, int32_t recordId, const NamedVariantArray& fields, SakeRecordSet* recordSet);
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
