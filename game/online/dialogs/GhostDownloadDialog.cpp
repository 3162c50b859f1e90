/*
 * Shows a clip transfer's progress and lets the player leave it. Showing the dialog subscribes its
 * member listener and empties the bar, reports then reach OnProgress, and a transition on the back
 * button closes the dialog with an answer. Cancel makes no call on the transfer itself.
 */
#include "game/online/dialogs/GhostDownloadDialog.h"

#include "libs/network/files/GameClipHelper.h"
#include "libs/plixplayer/TransitionMng.h"

namespace ONLINE {

GhostDownloadDialog::GhostDownloadDialog(CXR_ZFlashFile* movie, NET::GameClipHelper* clips)
    : DialogView(movie), m_pClips(clips), m_back("PCBTN_back"), m_bar("IMG_barra", false, Widgets::ClippedImage::kHorizontal)
{
    m_back.SetTextById("BACK", 0);
    m_back.SetImageByName("icon_back");
    m_back.SetSelectable(false);
    m_barClip.SetName("MOV_level_bar");
}

GhostDownloadDialog::~GhostDownloadDialog()
{
    // The transfer was given a pointer to a member of this dialog, so it is withdrawn while that
    // member still exists; the flag skips a dialog that was never shown.
    if (m_pClips && m_bListening) m_pClips->RemoveListener(&m_progressListener);
}

void GhostDownloadDialog::OnShow(const Widgets::DialogTextParams& params, int32_t option)
{
    DialogView::OnShow(params, option);
    // Showing the dialog again must not register the same listener twice.
    if (m_pClips && !m_bListening) {
        m_pClips->AddListener(&m_progressListener);
        m_bListening = true;
    }
    m_bar.SetPercentage(0.0f, 1.0f);
}

void GhostDownloadDialog::OnProgress(NET::GameClipHelperResult result)
{
    // A report of 45 sets the bar to 0.45; in any other state it stays where the last report put
    // it.
    if (result.state == 0 || result.state == 1) m_bar.SetPercentage(float(result.progress) / 100.0f, 1.0f);
    // Finished or failed: nothing is left to cancel.
    if (result.state != 1) m_back.DeactivateButton();
}

void GhostDownloadDialog::Cancel()
{
    const ZUN::CObjectId id(kCanceled);
    const ZUN::GVariant none;
    Close(&id, &none);
}

bool GhostDownloadDialog::OnObjectEvent(CXR_ZPlacedObj* object)
{
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&m_back), &m_barClip, static_cast<Widgets::Widget*>(&m_bar)})
        if (w->Attach(object) || w->Offer(object)) return true;
    return DialogView::OnObjectEvent(object);
}

int32_t GhostDownloadDialog::OnTransition(CXR_ZTransitionSlot& slot)
{
    if (m_back.IsBound() && slot.MatchesInterface(&m_back)) {
        Cancel();
        return 0;
    }
    return DialogView::OnTransition(slot);
}

} // namespace ONLINE
