/*
 * Registers a condition that holds while the unlockable named by "TargetUnlockable" is unlocked,
 * asking the manager afresh at each evaluation.
 */
#include "libs/db/progression/UnlockableUnlockedCondition.h"

#include "libs/db/progression/UnlockableMng.h"
#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Condition, UnlockableUnlockedCondition> s_registerUnlockableUnlockedCondition(ZUN::Hash32("UnlockableUnlockedCondition"));
} // namespace

bool UnlockableUnlockedCondition::Evaluate(InfoList* info)
{
    // False until SetManager has run, and also for an id the manager does not hold.
    return m_pManager && m_pManager->IsUnlockedById(m_oTargetId);
}

void UnlockableUnlockedCondition::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    m_oTargetId = ZUN::CObjectId(ReadAttribute(element, "TargetUnlockable"));
}

} // namespace dblib
