// A search of the online service's record storage: the records it found arrive in its
// record set, which the task's owner reads once the task has succeeded.
#pragma once
#include "libs/network/GSTask.h"
#include "libs/network/SakeRecordSet.h"

namespace NET {

class GSSearchSake : public GSTask {
public:
    SakeRecordSet& GetRecordSet() { return m_recordSet; }
    const SakeRecordSet& GetRecordSet() const { return m_recordSet; }

private:
    SakeRecordSet m_recordSet;
};

} // namespace NET
