/*
 * Ties a confirm button to the text rules of the derived dialog and turns two named transitions
 * into answers. The derived class supplies the text and CanConfirm, which is asked on each Update.
 */
#include "game/dialogs/InputDialogBase.h"

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"

InputDialogBase::InputDialogBase(CXR_ZFlashFile* movie) : Widgets::DialogView(movie), m_oConfirm("PCBTN_CONFIRM")
{
    m_oConfirm.SetResponse("CONFIRM");
    // Hidden until the first Update has asked CanConfirm.
    m_oConfirm.SetVisible(false);
}

void InputDialogBase::Update(float dt)
{
    Widgets::DialogView::Update(dt);
    const bool can = CanConfirm();
    m_oConfirm.SetEnabled(can);
    m_oConfirm.SetVisible(can);
}

bool InputDialogBase::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oConfirm.Attach(object) || m_oConfirm.Offer(object)) return true;
    return Widgets::DialogView::OnObjectEvent(object);
}

int32_t InputDialogBase::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The base sees the slot first, but its result is returned only when neither name below
    // matches.
    const int32_t result = Widgets::DialogView::OnTransition(slot);
    if (PlixName::EqualNoCase(slot.name, "PCBTN_BACK")) {
        Close(&kAbort, nullptr);
        return 0;
    }
    if (PlixName::EqualNoCase(slot.name, "PCBTN_CONFIRM")) {
        const ZUN::GVariant text = ZUN::GVariant::FromWideText(GetText());
        Close(&kTextEntered, &text);
        return 0;
    }
    return result;
}
