/*
 * Sets up the single-player rally by handing the shared rally base its config, names and save
 * helper.
 */
#include "game/flow/SinglePlayerRallyMacroController.h"

SinglePlayerRallyMacroController::SinglePlayerRallyMacroController(void* package)
    : BaseRallyMacroController(std::make_unique<GameData::SinglePlayerRallyConfig>(),
                               Names{SaveGame::RallySaveHelper::kPackageId, "SAVE_GoToNewRally", "EXIT_TO_RACE_RALLY", false},
                               package),
      m_pSaveHelper(std::make_unique<SaveGame::RallySaveHelper>())
{
    // The helper gets a plain pointer to the config, which stays owned by m_pConfig.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::RallySaveHelper::kHelperName, m_pSaveHelper.get());
}

SinglePlayerRallyMacroController::~SinglePlayerRallyMacroController() = default;
