// Holds when any child holds (no children: does not hold).
#pragma once

#include "libs/db/progression/CompositeCondition.h"

namespace dblib {

class OrCondition : public CompositeCondition {
public:
    bool Evaluate(InfoList* info) override;
    uint32_t Collect(CollectLists& lists) override;
};

} // namespace dblib
