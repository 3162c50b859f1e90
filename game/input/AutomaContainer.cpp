/*
 * Turns button presses and releases into events stamped with the container's own clock and gives
 * each frame's batch to every sequence. In Process the buttons push events, the sequences are
 * checked for timeouts and then fed, and last the batch is emptied and the clock moves on. Init
 * has to come first, as a button without a container drops its events.
 */
#include "game/input/AutomaContainer.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Input {

QEL_INPUT_ITEM_CLASS_ID(AutomaContainer::AutomaContainerInputItem, "AutomaContainerInputItem")

ZUN_METADATA_DEFINE(AutomaContainer::AutomaContainerInputItem, "AutomaContainerInputItem")
{
    c.Parent<ImpulsiveInputItem>().StructId(ZUN::Hash64("AutomaContainerInputItem"));
    c.Member("Name", &AutomaContainer::AutomaContainerInputItem::Name);
}

ZUN_METADATA_DEFINE(AutomaContainer, "AutomaContainer")
{
    c.StructId(ZUN::Hash64("AutomaContainer"));
    c.Member("InputButton", &AutomaContainer::InputButton);
    c.Member("Automa", &AutomaContainer::AutomaList);
}

void AutomaContainer::AutomaContainerInputItem::OnPress(InputItemEvent* event)
{
    // Auto-repeats arrive here too and are pushed as further down events, unless the button has
    // EnableRepetition off.
    if (m_pContainer) m_pContainer->PushEvent(CommandName, 0);
}

void AutomaContainer::AutomaContainerInputItem::OnRelease(InputItemEvent* event)
{
    if (m_pContainer) m_pContainer->PushEvent(CommandName, 1);
}

AutomaContainer::AutomaContainer() { m_pending.Reserve(8); }

AutomaContainer::~AutomaContainer()
{
    for (Automa* automa : AutomaList) MemDeleteObject(automa);
    AutomaList.Destroy();
}

void AutomaContainer::Init()
{
    m_fClock = 0.0f;
    // Buttons keep a plain pointer to this object, so one added to the list later needs
    // SetContainer of its own.
    for (AutomaContainerInputItem& button : InputButton) button.SetContainer(this);
}

void AutomaContainer::PushEvent(const ZUN::CObjectId& actionId, int type)
{
    AutomaInputEvent e;
    e.m_oActionId = actionId;
    e.m_iType = type;
    e.m_fTime = m_fClock;
    m_pending.PushBack(e);
}

void AutomaContainer::ResetAll()
{
    for (Automa* automa : AutomaList)
        if (automa) automa->Reset();
}

void AutomaContainer::Process(InputProcessContext* context)
{
    for (AutomaContainerInputItem& button : InputButton) button.ImpulsiveInputItem::Process(context);
    // Timeouts come before feeding, so a sequence that is reset in OnFailed can still match this
    // frame's events from its first step.
    for (Automa* automa : AutomaList)
        if (automa) automa->CheckTimeout(m_fClock);
    // Without buttons the pending list is neither fed nor emptied.
    if (!InputButton.Empty()) {
        for (Automa* automa : AutomaList)
            if (automa) automa->Feed(m_pending);
        m_pending.Clear();
    }
    // Advancing last gives all events of a frame one time: with 0.1 s frames the first frame
    // stamps 0.0, the second 0.1.
    if (context) m_fClock += context->m_fFrameTime;
}

} // namespace Input
