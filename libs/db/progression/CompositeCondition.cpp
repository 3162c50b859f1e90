/*
 * Builds the child conditions from the element's children in file order, owns them until
 * destruction, and passes the manager and resets on to each.
 */
#include "libs/db/progression/CompositeCondition.h"

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

namespace dblib {

CompositeCondition::~CompositeCondition()
{
    for (Condition* child : m_children) MemDeleteObject(child);
}

void CompositeCondition::LoadFromXml(const CXR_XmlElement* element, LoadContext& context)
{
    for (const CXR_XmlElement* child = element ? element->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        Condition* condition = CreateCondition(child, context);
        // A condition the array could not take has no owner, so it is freed here; a null from
        // CreateCondition is skipped.
        if (condition && !m_children.PushBack(condition)) MemDeleteObject(condition);
    }
    m_bFillInfo = ReadTrueAttribute(element, "FillInfo");
}

void CompositeCondition::SetManager(UnlockableMng* manager)
{
    for (Condition* child : m_children) child->SetManager(manager);
}

void CompositeCondition::Reset()
{
    for (Condition* child : m_children) child->Reset();
}

} // namespace dblib
