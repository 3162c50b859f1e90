/*
 * Runs an action, looked up by name in the target's class, when the button goes down or up.
 * RunAction works on the context's target if there is one; otherwise it evaluates the query that
 * BindActionMap compiled earlier and invokes the action on the results.
 */
#include "game/input/MetaActionInputItem.h"

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Input {

QEL_INPUT_ITEM_CLASS_ID(MetaActionInputItem, "MetaActionInputItem")

ZUN_METADATA_DEFINE(MetaActionInputItem, "MetaActionInputItem")
{
    c.Parent<ImpulsiveInputItem>().StructId(ZUN::Hash64("MetaActionInputItem"));
    c.Member("DoActionOnUp", &MetaActionInputItem::DoActionOnUp);
    c.Member("ObjectsQuery", &MetaActionInputItem::ObjectsQuery);
    c.Member("ActionName", &MetaActionInputItem::ActionName);
}

int MetaActionInputItem::BindActionMap(ZUN::CInputManager* inputManager)
{
    const int index = InputItem::BindActionMap(inputManager);
    // The flag is set whatever the parse returns, so text assigned to ObjectsQuery after that is
    // not compiled.
    if (!ObjectsQuery.empty() && !m_bQueryCompiled) {
        m_oQuery.ParseRegistered(ObjectsQuery.c_str());
        m_bQueryCompiled = true;
    }
    return index;
}

void MetaActionInputItem::OnPress(InputItemEvent* event)
{
    if (!DoActionOnUp) RunAction(event);
}

void MetaActionInputItem::OnRelease(InputItemEvent* event)
{
    if (DoActionOnUp) RunAction(event);
}

void MetaActionInputItem::RunAction(const InputItemEvent* event)
{
    const InputProcessContext& context = event->m_context;
    if (context.m_pTarget && context.m_pTargetClass) {
        // A target whose class lacks the action ends the run; the query is not tried instead.
        m_pLastAction = context.m_pTargetClass->FindActionInHierarchy(ActionName.c_str());
        if (m_pLastAction) m_pLastAction->Invoke(context.m_pTarget);
        return;
    }
    m_oResults.Clear();
    if (!m_oQuery.Evaluate(m_oResults)) return;
    // The result list has one item class, so a single lookup serves all its objects.
    const ZUN::Metadata::Class* cls = m_oResults.GetItemClass();
    m_pLastAction = cls ? cls->FindActionInHierarchy(ActionName.c_str()) : nullptr;
    if (!m_pLastAction) return;
    for (size_t i = 0; i < m_oResults.GetCount(); ++i) m_pLastAction->Invoke(m_oResults.GetObject(i));
}

} // namespace Input
