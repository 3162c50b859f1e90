/*
 * Owns a list of input items and drives them. ProcessFrame gathers the current input manager, the
 * frame time and the target into one context, and ProcessAll passes that same context to the
 * items, so a change one item makes to it reaches the items after it.
 */
#include "game/input/InputItemContainer.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/InputManager.h"

namespace Input {

ZUN_METADATA_DEFINE(InputItemContainer, "InputItemContainer")
{
    c.StructId(ZUN::Hash64("InputItemContainer"));
    c.Member("InputItems", &InputItemContainer::InputItems);
}

InputItemContainer::~InputItemContainer()
{
    // Items are made by their class's instancer from the engine allocator.
    for (InputItem* item : InputItems) MemDeleteObject(item);
    InputItems.Destroy();
}

void InputItemContainer::ProcessFrame(float frameTime, void* target, const ZUN::Metadata::Class* targetClass)
{
    InputProcessContext context;
    context.m_pInputManager = ZUN::CInputManager::GetCurrent();
    context.m_fFrameTime = frameTime;
    context.m_pTarget = target;
    context.m_pTargetClass = targetClass;
    // ProcessAll is virtual, so a derived container's override also handles the frames started
    // here.
    ProcessAll(&context);
}

void InputItemContainer::ProcessAll(InputProcessContext* context)
{
    for (InputItem* item : InputItems)
        if (item) item->Process(context);
}

} // namespace Input
