/*
 * Extends the standard dialog with a share button that is prepared at construction, bound as the
 * movie's objects arrive and hidden when bound; objects it does not take go to the base view.
 */
#include "game/dialogs/GenericDialogWithSocialShare.h"

#include "libs/plixplayer/FlashFile.h"

GenericDialogWithSocialShare::GenericDialogWithSocialShare(CXR_ZFlashFile* movie) : DialogView(movie)
{
    m_oShare.SetName(kShareButton);
    if (movie) movie->LoadTextureSet(kIconLibrary, false);
    m_oShare.SetTextById(kShareText, 0);
    m_oShare.SetImageByName(kShareIcon);
}

bool GenericDialogWithSocialShare::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oShare.Attach(object)) {
        // Shown only when the dialog's definition asks for it.
        m_oShare.SetVisible(false);
        return true;
    }
    return DialogView::OnObjectEvent(object);
}
