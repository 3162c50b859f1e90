/*
 * Binds the championship flow to the party's save package and to its hot-seat ghosts. The
 * constructor wires the save helper, the header and the ghosts to one configuration. The ghost
 * overrides then act for that configuration's current player, except ResetGhosts, which clears the
 * ghosts of the whole party.
 */
#include "game/flow/modes/ChampionshipPartyMacroController.h"

ChampionshipPartyMacroController::ChampionshipPartyMacroController(void* package)
    : BaseChampionshipMacroController(std::make_unique<GameData::ChampionshipPartyConfig>(),
                                      Names{SaveGame::ChampPartySaveHelper::kPackageId, "EXIT_TO_RACE_PCHAMP", true},
                                      package),
      m_pSaveHelper(std::make_unique<SaveGame::ChampPartySaveHelper>()),
      m_pSaveHeader(std::make_unique<SaveGame::PartyChampSaveHeader>())
{
    // The base class owns the configuration, so it outlives the helper, header and ghosts declared
    // in this class, which are destroyed first.
    m_pSaveHelper->SetConfig(m_pConfig.get());
    RegisterModeSaveHelper(SaveGame::ChampPartySaveHelper::kHelperName, m_pSaveHelper.get());
    BindSaveFiles(m_pSaveHeader.get(), static_cast<GameData::ChampionshipPartyConfig*>(m_pConfig.get()));
    // The party's ghosts live in the configuration's ghost buffers, one a player.
    m_pPartyGhosts = std::make_unique<PartyGhosts>(GetPartyConfig().GetHotSeatPhantoms(),
                                                   GetPartyConfig().GetHotSeatPhantomsUsed(), kPlayers);
    RegisterModule(&m_pPartyGhosts->GetModule());
    RegisterModule(&m_pPartyGhosts->GetRaceBehaviours());
}

ChampionshipPartyMacroController::~ChampionshipPartyMacroController()
{
    // The save files let go of the header and the configuration before they go.
    UnbindSaveFiles();
}

void ChampionshipPartyMacroController::SetupPlayerGhosts()
{
    m_pPartyGhosts->SetupLoaded(m_pConfig->GetCurrentPlayerIndex());
}

void ChampionshipPartyMacroController::PlayCurrentGhost() { m_pPartyGhosts->Play(m_pConfig->GetCurrentPlayerIndex()); }

void ChampionshipPartyMacroController::LoadPlayerGhost() { m_pPartyGhosts->Load(m_pConfig->GetCurrentPlayerIndex()); }

void ChampionshipPartyMacroController::ResetGhosts()
{
    // PartyGhosts was built over the configuration's buffers, so it is reset before those buffers
    // are cleared.
    m_pPartyGhosts->Reset();
    GetPartyConfig().ClearHotSeatPhantoms();
    ClearGhostSlots();
}

void ChampionshipPartyMacroController::ApplyPartyColours() { GivePartyColours(m_pConfig->GetRaceEvent(), PlayerCount()); }
