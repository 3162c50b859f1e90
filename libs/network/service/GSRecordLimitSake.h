// Asks how many records the player may keep in a table and how many he has; on success the
// record set given learns the limit (the gallery tells the player when it is full).
#pragma once
#include <cstdint>

#include "libs/network/service/GSSakeTask.h"

namespace NET {

class GSRecordLimitSake : public GSSakeTask {
public:
    void Start(const char* table, SakeRecordSet* recordSet);
    void GetLimits(int32_t& limitPerOwner, int32_t& numberOwned);
    void OnSucceeded() override;

protected:
    void SendRequest() override;

private:
    SakeRecordSet* m_pRecordSet = nullptr;
    int32_t m_iLimitPerOwner = 0;
    int32_t m_iNumberOwned = 0;
};

} // namespace NET
