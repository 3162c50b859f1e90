#include "game/flow/PhaseMacroControllers.h"

#include <new>

CInitPhaseMacroController::CInitPhaseMacroController(void* package)
    : CMacroController(package), m_pSaveSystem(new (std::nothrow) SaveSystemModule())
{
    // A save-system module that could not be made is refused and its steps are skipped.
    RegisterModule(m_pSaveSystem);
    m_menuPreload.EnableAll();
    RegisterModule(&m_profileChange);
    RegisterModule(&m_invite);
    RegisterModule(&m_menuPreload);
    RegisterModule(&m_music);
    RegisterModule(&m_gameAudio);
    RegisterModule(&m_resources3d);
}

CInitPhaseMacroController::~CInitPhaseMacroController()
{
    delete m_pSaveSystem;
    m_pSaveSystem = nullptr;
}
