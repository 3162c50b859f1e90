/*
 * Turns an action's numeric value into press, repeat and release calls, at most one per frame. The
 * state tells a fresh press from a held button, and the timer counts down to the next repeat.
 */
#include "game/input/ImpulsiveInputItem.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Input {

QEL_INPUT_ITEM_CLASS_ID(ImpulsiveInputItem, "ImpulsiveInputItem")

ZUN_METADATA_DEFINE(ImpulsiveInputItem, "ImpulsiveInputItem")
{
    c.Parent<InputItem>().StructId(ZUN::Hash64("ImpulsiveInputItem"));
    c.Member("CommandName", &ImpulsiveInputItem::CommandName);
    c.Member("Thereshold", &ImpulsiveInputItem::Thereshold);
    c.Member("EnableRepetition", &ImpulsiveInputItem::EnableRepetition);
    c.Member("FirstRepetitionDelay", &ImpulsiveInputItem::FirstRepetitionDelay);
    c.Member("NthRepetitionDelay", &ImpulsiveInputItem::NthRepetitionDelay);
}

void ImpulsiveInputItem::Process(InputProcessContext* context)
{
    if (!PrepareFrame(context)) return;
    // A vanished action leaves the button as it was: no release is sent for it.
    const int32_t* value = FindActionValue(CommandName.Get64());
    if (!value) return;
    InputItemEvent event;
    event.m_context = *context;
    event.m_bRepeated = false;
    // The threshold itself counts as up: with the default 64, a value of 64 is up and 65 is down.
    if (!(*value > Thereshold)) {
        if (m_bWasDown) OnRelease(&event);
        m_fTimer = 0.0f;
        m_eState = kIdle;
        m_bWasDown = false;
        return;
    }
    m_bWasDown = true;
    if (m_fTimer > 0.0f) {
        m_fTimer -= context->m_fFrameTime;
        // Clamping to exactly 0 is what lets the repeat test below compare with ==.
        if (m_fTimer <= 0.0f) m_fTimer = 0.0f;
    }
    if (m_eState == kIdle) {
        m_fTimer = FirstRepetitionDelay;
        m_eState = kFirstPress;
        OnPress(&event);
    } else if (m_fTimer == 0.0f && EnableRepetition) {
        // The delay restarts in full and any overshoot is lost: at 0.1 s delay and 0.03 s frames,
        // repeats come every fourth frame, 0.12 s apart.
        m_fTimer = NthRepetitionDelay;
        m_eState = kRepeating;
        event.m_bRepeated = true;
        OnPress(&event);
    }
}

} // namespace Input
