/*
 * Assembles the one-player rally from the shared rally base, adding its save helper, save header
 * and a stage ghost that works on the inherited ghost slot.
 */
#include "game/flow/modes/SinglePlayerRallyMacroController.h"

SinglePlayerRallyMacroController::SinglePlayerRallyMacroController(void* package)
    : BaseRallyMacroController(std::make_unique<GameData::SinglePlayerRallyConfig>(),
                               Names{SaveGame::RallySaveHelper::kPackageId, "SAVE_GoToNewRally", "EXIT_TO_RACE_RALLY", false},
                               package),
      m_pSaveHelper(std::make_unique<SaveGame::RallySaveHelper>()),
      m_pSaveHeader(std::make_unique<SaveGame::SingleRallySaveHeader>())
{
    // The helper gets its configuration before it is registered, so the save system never meets it
    // without one.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::RallySaveHelper::kHelperName, m_pSaveHelper.get());
    BindSaveFiles(m_pSaveHeader.get(), static_cast<GameData::SinglePlayerRallyConfig*>(m_pConfig.get()));
    m_pStageGhost = std::make_unique<StageGhost>(GetGhostSlots());
    RegisterModule(&m_pStageGhost->GetModule());
    RegisterModule(&m_pStageGhost->GetRaceBehaviours());
}

SinglePlayerRallyMacroController::~SinglePlayerRallyMacroController()
{
    // The save files let go of the header and the configuration before they go.
    UnbindSaveFiles();
}

// The track is asked of the configuration at each call, so the ghost follows the rally from stage
// to stage.
void SinglePlayerRallyMacroController::PrepareRaceGhosts() { m_pStageGhost->Show(m_pConfig->GetCurrentStageTrack()); }

void SinglePlayerRallyMacroController::ResetGhosts() { m_pStageGhost->Reset(); }
