// Holds when every child holds (no children: holds).
#pragma once

#include "libs/db/progression/CompositeCondition.h"

namespace dblib {

class AndCondition : public CompositeCondition {
public:
    bool Evaluate(InfoList* info) override;
    uint32_t Collect(CollectLists& lists) override;
};

} // namespace dblib
