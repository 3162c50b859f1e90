/*
 * Makes EventCondition creatable by class name; loading turns the text of the "Event" attribute
 * into the object id that GetEventId returns.
 */
#include "libs/db/progression/EventCondition.h"

#include "platform/engine/Hash.h"

namespace dblib {

namespace {
const ZUN::TRegistrar<Condition, EventCondition> s_registerEventCondition(ZUN::Hash32("EventCondition"));
} // namespace

void EventCondition::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    m_oEventId = ZUN::CObjectId(ReadAttribute(element, "Event"));
}

} // namespace dblib
