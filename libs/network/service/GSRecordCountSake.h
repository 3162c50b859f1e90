// Counts the records of a table that pass a filter.
#pragma once
#include <cstdint>

#include "libs/network/service/GSSakeTask.h"

namespace NET {

class GSRecordCountSake : public GSSakeTask {
public:
    void Start(const char* table, const char* filter, bool cache);
    // The count after success.
    int32_t GetCount();

protected:
    void SendRequest() override;

private:
    ZUN::TString m_sFilter;
    bool m_bCache = false;
    int32_t m_iCount = 0;
};

} // namespace NET
