/*
 * Builds the transfer dialog's widgets, hands them the movie's objects and turns the back
 * transition into an answer. A back press runs from OnTransition through Abort to CloseWith, which
 * other answers can use as well, so the check against answering twice sits in one place.
 * SetProgress works apart from this and only drives the bar.
 */
#include "libs/widget/TransmissionDialog.h"

#include <algorithm>
#include <string_view>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/View.h"
#include "platform/engine/String.h"

TransmissionDialog::TransmissionDialog(CXR_ZFlashFile* movie)
    : Widgets::DialogView(movie), m_oBar("IMG_barra", true, 3), m_oLevelBar("MOV_level_bar"), m_oLoading("MOV_load"),
      m_oBack("PCBTN_BACK"), m_oTitleText("TXT_title"), m_oInfo("TXT_info")
{
    // Starts empty: no width, full height. SetProgress later changes the width alone.
    m_oBar.SetPercentage(0.0f, 1.0f);
    m_oBar.SetClipFlag(true);
    m_oBack.SetTextById("CANCEL", 0);
    m_oBack.SetLabelObjectName("PCBTN_back");
    m_oBack.SetImageByName("icon_back");
    m_oBack.SetSelectable(false);
    if (movie) movie->LoadTexture(Widgets::View::GetNavigationIconsLibraryName());
}

TransmissionDialog::~TransmissionDialog() = default;

bool TransmissionDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* widgets[] = {&m_oBar, &m_oLevelBar, &m_oBack, &m_oTitleText, &m_oInfo, &m_oLoading};
    for (Widgets::Widget* w : widgets)
        if (w->Attach(object) || w->Offer(object)) return true;
    return Widgets::DialogView::OnObjectEvent(object);
}

bool TransmissionDialog::IsBackTransition(CXR_ZTransitionSlot& slot)
{
    // The name alone is enough, so the dialog can be given up even while the button is not bound
    // to an object.
    return ZUN::EqualsNoCaseAscii(std::string_view(slot.name), "PCBTN_BACK") ||
           (m_oBack.IsBound() && slot.MatchesInterface(&m_oBack));
}

int32_t TransmissionDialog::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (IsBackTransition(slot)) {
        Abort();
        return 0;
    }
    return Widgets::DialogView::OnTransition(slot);
}

void TransmissionDialog::Abort() { CloseWith(kAborted); }

void TransmissionDialog::CloseWith(const char* answer)
{
    if (HasResponded() || IsClosed()) return;
    const ZUN::CObjectId id(answer);
    // Close receives the addresses of these locals, which end with this call.
    const ZUN::GVariant zero = ZUN::GVariant::FromInt(0);
    Close(&id, &zero);
}

void TransmissionDialog::SetProgress(float fraction)
{
    m_fProgress = std::clamp(fraction, 0.0f, 1.0f);
    m_oBar.SetPercentage(m_fProgress, 1.0f);
}
