/*
 * Sets up the party rally by handing the shared rally base its own config, names and save helper.
 */
#include "game/flow/RallyPartyMacroController.h"

RallyPartyMacroController::RallyPartyMacroController(void* package)
    : BaseRallyMacroController(std::make_unique<GameData::RallyPartyConfig>(),
                               Names{SaveGame::RallyPartySaveHelper::kPackageId, "SAVE_GoToNewRally", "EXIT_TO_RACE_PRALLY",
                                     true},
                               package),
      m_pSaveHelper(std::make_unique<SaveGame::RallyPartySaveHelper>())
{
    // The base already holds the config here. GetPartyConfig's unchecked cast relies on it being
    // the RallyPartyConfig passed above.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::RallyPartySaveHelper::kHelperName, m_pSaveHelper.get());
}

RallyPartyMacroController::~RallyPartyMacroController() = default;

void RallyPartyMacroController::ResetGhosts()
{
    GetPartyConfig().ClearHotSeatPhantoms();
    ClearGhostSlots();
}
