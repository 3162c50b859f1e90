#include "game/flow/MainMenuMacroController.h"

#include "game/flow/GDController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/InputManager.h"

CMainMenuMacroController::CMainMenuMacroController(void* package) : CMacroController(package)
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuCreated();
}

CMainMenuMacroController::~CMainMenuMacroController()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuDestroyed();
}

void CMainMenuMacroController::Activate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(true);
}

void CMainMenuMacroController::Deactivate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(false);
}

void CMainMenuMacroController::OnStartPageConfirmed()
{
    if (CGDController* director = CGDController::GetInstance()) director->GetGameModel().SetStartupState(2);
}

bool CMainMenuMacroController::CommitMenuDevice()
{
    CXR_ProfileMng* profiles = GetProfileManager();
    return profiles && FrontEnd::CommitMenuDevice(*profiles, ZUN::CInputManager::GetCurrent());
}
