/*
 * Joins its children by a logical and: Evaluate stops at the first child that fails, so later ones
 * are not asked, and Collect gives 0 as soon as it reaches a child that gives 0.
 */
#include "libs/db/progression/AndCondition.h"

#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Condition, AndCondition> s_registerAndCondition(ZUN::Hash32("AndCondition"));
} // namespace

bool AndCondition::Evaluate(InfoList* info)
{
    for (Condition* child : m_children)
        if (!child->Evaluate(info)) return false;
    return true;
}

uint32_t AndCondition::Collect(CollectLists& lists)
{
    uint32_t total = 0;
    for (Condition* child : m_children) {
        uint32_t count = child->Collect(lists);
        if (count == 0) return 0;
        total += count;
        if (total >= m_children.Count()) return total;
    }
    return total;
}

} // namespace dblib
