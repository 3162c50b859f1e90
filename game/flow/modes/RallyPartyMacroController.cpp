/*
 * Joins the party's configuration, its save files and its hot-seat ghosts to the shared rally
 * flow. The constructor wires them together; after that the overrides mostly pass the current
 * player's index to PartyGhosts, which works directly on the configuration's buffers.
 */
#include "game/flow/modes/RallyPartyMacroController.h"

RallyPartyMacroController::RallyPartyMacroController(void* package)
    : BaseRallyMacroController(std::make_unique<GameData::RallyPartyConfig>(),
                               Names{SaveGame::RallyPartySaveHelper::kPackageId, "SAVE_GoToNewRally", "EXIT_TO_RACE_PRALLY",
                                     true},
                               package),
      m_pSaveHelper(std::make_unique<SaveGame::RallyPartySaveHelper>()),
      m_pSaveHeader(std::make_unique<SaveGame::PartyRallySaveHeader>())
{
    // The base was given a RallyPartyConfig, which is what makes the downcasts to that type here
    // and in GetPartyConfig valid.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::RallyPartySaveHelper::kHelperName, m_pSaveHelper.get());
    BindSaveFiles(m_pSaveHeader.get(), static_cast<GameData::RallyPartyConfig*>(m_pConfig.get()));
    // The party's ghosts live in the configuration's ghost buffers, one a player.
    m_pPartyGhosts = std::make_unique<PartyGhosts>(GetPartyConfig().GetHotSeatPhantoms(),
                                                   GetPartyConfig().GetHotSeatPhantomsUsed(), kPlayers);
    RegisterModule(&m_pPartyGhosts->GetModule());
    RegisterModule(&m_pPartyGhosts->GetRaceBehaviours());
}

RallyPartyMacroController::~RallyPartyMacroController()
{
    // The save files let go of the header and the configuration before they go.
    UnbindSaveFiles();
}

void RallyPartyMacroController::SetupPlayerGhosts()
{
    // The index is read at each call, so the configuration must already point at the player about
    // to drive.
    m_pPartyGhosts->SetupLoaded(m_pConfig->GetCurrentPlayerIndex());
}

void RallyPartyMacroController::PlayCurrentGhost() { m_pPartyGhosts->Play(m_pConfig->GetCurrentPlayerIndex()); }

void RallyPartyMacroController::LoadPlayerGhost() { m_pPartyGhosts->Load(m_pConfig->GetCurrentPlayerIndex()); }

void RallyPartyMacroController::ResetGhosts()
{
    // The ghosts stop being raced against before their buffers are cleared.
    m_pPartyGhosts->Reset();
    GetPartyConfig().ClearHotSeatPhantoms();
    ClearGhostSlots();
}

// Has to run before ResetGhosts, which clears the runs offered here.
void RallyPartyMacroController::OfferStageRuns() { m_pPartyGhosts->OfferRuns(GetGhostSlots()); }

void RallyPartyMacroController::ApplyPartyColours() { GivePartyColours(m_pConfig->GetRaceEvent(), PlayerCount()); }
