/*
 * Gives input items their shared base: the link to an input manager and action map, and the lookup
 * of action values. PrepareFrame binds the item on the first frame that brings a manager, and
 * FindActionValue depends on that binding.
 */
#include "game/input/InputItem.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace Input {

QEL_INPUT_ITEM_CLASS_ID(InputItem, "InputItem")

ZUN_METADATA_DEFINE(InputItem, "InputItem")
{
    // The hashed name has to be the one given to QEL_INPUT_ITEM_CLASS_ID, so that the registered
    // id and GetClassIdValue agree. Process is pure virtual, so the class itself cannot be
    // instantiated.
    c.StructIdProperty("ClassID").StructId(ZUN::Hash64("InputItem")).NoInstancer();
    c.Getter("ClassID", &InputItem::GetClassIdValue);
    c.Member("ActionMap", &InputItem::ActionMap);
}

int InputItem::BindActionMap(ZUN::CInputManager* inputManager)
{
    m_pInputManager = inputManager;
    m_iActionMapIndex = inputManager ? inputManager->FindActionMap(ActionMap.c_str(), 0) : -1;
    return m_iActionMapIndex;
}

bool InputItem::PrepareFrame(const InputProcessContext* context)
{
    if (!context) return false;
    if (!m_pInputManager && context->m_pInputManager) BindActionMap(context->m_pInputManager);
    return context->m_pInputManager != nullptr;
}

const int32_t* InputItem::FindActionValue(uint64_t hash) const
{
    if (!m_pInputManager) return nullptr;
    const ZUN::CInputAction* action = m_pInputManager->GetActionByHash(m_iActionMapIndex, hash);
    return action ? &action->m_iValue : nullptr;
}

} // namespace Input
