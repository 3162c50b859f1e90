/*
 * Picks the view class for a movie by matching its name against the dialog movie families, the
 * on-screen keyboard's family first.
 */
#include "game/dialogs/DialogViewFactory.h"

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/InputDialogKeyboard.h"
#include "libs/plixplayer/PlayerCfg.h"

namespace DialogViewFactory {

CXR_ZView* MakeDialogView(CXR_ZFlashFile* movie, const char* name)
{
    const DialogManager::DialogDefinition* keyboard =
        DialogManager::GetInstance() ? DialogManager::GetInstance()->FindDefinition(ZUN::CObjectId("VIRTUAL_KEYBOARD"))
                                     : nullptr;
    // This test must precede the general one below, which would give a keyboard movie the standard
    // view.
    if (keyboard && !keyboard->description.m_szFamily.empty() &&
        CXR_ZPlayerCfg::IsDialogMovie(name, keyboard->description.m_szFamily.c_str()))
        return new InputDialogKeyboard(movie);
    if (CXR_ZPlayerCfg::IsDialogMovie(name)) return new Widgets::DialogView(movie);
    return nullptr;
}

} // namespace DialogViewFactory
