/*
 * The first child to succeed ends the walk in both methods, so children after it add no
 * descriptions and collect nothing; failed ones before it may already have added descriptions.
 */
#include "libs/db/progression/OrCondition.h"

#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Condition, OrCondition> s_registerOrCondition(ZUN::Hash32("OrCondition"));
} // namespace

bool OrCondition::Evaluate(InfoList* info)
{
    for (Condition* child : m_children)
        if (child->Evaluate(info)) return true;
    return false;
}

uint32_t OrCondition::Collect(CollectLists& lists)
{
    uint32_t total = 0;
    for (Condition* child : m_children) {
        total += child->Collect(lists);
        if (total != 0) break;
    }
    return total;
}

} // namespace dblib
