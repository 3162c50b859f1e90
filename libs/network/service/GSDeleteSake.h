// Deletes one of the player's records; on success the record of that id leaves the record
// set given (on failure the set keeps it).
#pragma once
#include <cstdint>

#include "libs/network/service/GSSakeTask.h"

namespace NET {

class GSDeleteSake : public GSSakeTask {
public:
    void Start(const char* table, int32_t recordId, SakeRecordSet* recordSet);
    int32_t GetRecordId();
    void OnSucceeded() override;

protected:
    void SendRequest() override;

private:
    SakeRecordSet* m_pRecordSet = nullptr;
    int32_t m_iRecordId = -1;
};

} // namespace NET
