/*
 * Sets up the base championship controller with a party configuration and ties a party save helper
 * to that same configuration.
 */
#include "game/flow/ChampionshipPartyMacroController.h"

ChampionshipPartyMacroController::ChampionshipPartyMacroController(void* package)
    : BaseChampionshipMacroController(std::make_unique<GameData::ChampionshipPartyConfig>(),
                                      Names{SaveGame::ChampPartySaveHelper::kPackageId, "EXIT_TO_RACE_PCHAMP", true},
                                      package),
      m_pSaveHelper(std::make_unique<SaveGame::ChampPartySaveHelper>())
{
    // The base constructor has already taken the configuration, so its pointer can be handed over
    // here, before the helper is registered.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::ChampPartySaveHelper::kHelperName, m_pSaveHelper.get());
}

ChampionshipPartyMacroController::~ChampionshipPartyMacroController() = default;

void ChampionshipPartyMacroController::ResetGhosts()
{
    GetPartyConfig().ClearHotSeatPhantoms();
    ClearGhostSlots();
}
