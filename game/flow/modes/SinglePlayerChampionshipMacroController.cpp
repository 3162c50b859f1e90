/*
 * Assembles the one-player championship from the shared championship base: its configuration, save
 * helper and save header are tied to the save system, and a stage ghost works on the inherited
 * ghost slot.
 */
#include "game/flow/modes/SinglePlayerChampionshipMacroController.h"

SinglePlayerChampionshipMacroController::SinglePlayerChampionshipMacroController(void* package)
    : BaseChampionshipMacroController(std::make_unique<GameData::SinglePlayerChampionshipConfig>(),
                                      Names{SaveGame::ChampSaveHelper::kPackageId, "EXIT_TO_RACE_CHAMP", false}, package),
      m_pSaveHelper(std::make_unique<SaveGame::ChampSaveHelper>()),
      m_pSaveHeader(std::make_unique<SaveGame::SingleChampSaveHeader>())
{
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::ChampSaveHelper::kHelperName, m_pSaveHelper.get());
    // The base keeps the configuration under a more general type. The cast holds because the
    // initialiser above created exactly this class, and BindSaveFiles deduces the type it binds
    // from this argument.
    BindSaveFiles(m_pSaveHeader.get(), static_cast<GameData::SinglePlayerChampionshipConfig*>(m_pConfig.get()));
    m_pStageGhost = std::make_unique<StageGhost>(GetGhostSlots());
    RegisterModule(&m_pStageGhost->GetModule());
    RegisterModule(&m_pStageGhost->GetRaceBehaviours());
}

SinglePlayerChampionshipMacroController::~SinglePlayerChampionshipMacroController()
{
    // The save files let go of the header and the configuration before they go.
    UnbindSaveFiles();
}

void SinglePlayerChampionshipMacroController::PrepareRaceGhosts() { m_pStageGhost->Show(GetCurrentStageTrack()); }

void SinglePlayerChampionshipMacroController::ResetGhosts() { m_pStageGhost->Reset(); }
