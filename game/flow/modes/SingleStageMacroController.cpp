/*
 * Runs a single stage for one player or for a party taking turns, from the menu's choices to the
 * label that follows the last race. Menu events choose the ghost handling and the stage,
 * OnExitToRace prepares and hands over each turn's race, and OnRaceExit closes it and chooses
 * between the next player, saving the ghost and leaving. The configuration holds the turn and the
 * results, while one ghost slot is shared by the save helper and the stage ghost. Finishing places
 * and beaten drivers are published for the achievements.
 */
#include "game/flow/modes/SingleStageMacroController.h"

#include <algorithm>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/flow/modes/SavingGameModeMacroController.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/Roster.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/genericlib/ColourPacking.h"
#include "libs/genericlib/PublishNamedObject.h"

using Stage = SingleStageMacroController;

ZUN_METADATA_DEFINE(Stage::BeatDriver, "Stage_AchievementData_BeatDriver")
{
    c.Member("DriverID", &Stage::BeatDriver::DriverID);
}

ZUN_METADATA_DEFINE(Stage::BeatDrivers, "Stage_AchievementData_BeatDrivers")
{
    c.Member("m_aBeatDrivers", &Stage::BeatDrivers::m_aBeatDrivers);
}

ZUN_METADATA_DEFINE(Stage::AchievementData, "Stage_AchievementData")
{
    c.Member("m_aBeatDriversByPlayer", &Stage::AchievementData::m_aBeatDriversByPlayer);
    c.Member("m_auPlayerPosition", &Stage::AchievementData::m_auPlayerPosition);
}

// Reserve makes room without adding entries: the list starts empty, and RebuildAchievements stops
// at the same kBeatDriverRoom.
Stage::BeatDrivers::BeatDrivers() { m_aBeatDrivers.Reserve(kBeatDriverRoom); }

// Both arrays get their kPlayers entries here, which RebuildAchievements relies on when it indexes
// them without adding any.
Stage::AchievementData::AchievementData()
{
    m_auPlayerPosition.Resize(kPlayers);
    m_aBeatDriversByPlayer.Resize(kPlayers);
}

// The stage ghost is built from the slot object, so m_pGhostSlots has to be declared before
// m_pStageGhost: members are initialised in declaration order, whatever the order written here.
SingleStageMacroController::SingleStageMacroController(void* package)
    : GameModeMacroController(package),
      m_pConfig(std::make_unique<GameData::SingleStageConfig>()),
      m_pGhostSlots(std::make_unique<GameData::PhantomDataSlots>(1)),
      m_pPhantomSaveHelper(std::make_unique<SaveGame::PhantomSaveHelper>()),
      m_pStageGhost(std::make_unique<StageGhost>(*m_pGhostSlots))
{
    // The ghost saved and loaded for the stage is the mode's ghost slot.
    m_pPhantomSaveHelper->SetGhostSlot(0, m_pGhostSlots.get());
    // The flow's ghost states load and save it through the helper the save system knows.
    m_phantomProvider.SetHelper(m_pPhantomSaveHelper.get());
    // The mode also runs without a save system; the destructor makes the same check before
    // withdrawing the provider.
    m_pSaveSystem = GetModule<ISaveSystemModule>();
    if (m_pSaveSystem) m_pSaveSystem->RegisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_phantomProvider);
    // The player's race options (the rewinds a race allows, the opponents' level) and display
    // options (the race's overlays: the rev gauge, the stage time, the damage) from the main
    // menu's package: without them every stage was raced with none.
    TakePlayerOptions(*m_pConfig, package);
    m_playerChoices.SetCurrentRecord(&m_pConfig->GetPlayerChoice());
    RegisterModule(&m_playerChoices);
    RegisterModule(&m_pStageGhost->GetModule());
    RegisterModule(&m_pStageGhost->GetRaceBehaviours());
    CreateInRaceResults();
    // The registry is given the member itself, so RebuildAchievements refills it in place and the
    // destructor has to unregister the name before the member goes.
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
}

// Called once the number of players is known. Two or more get a PartyGhosts over the
// configuration's run buffers; a single player goes back to the stage ghost, and any earlier party
// is dropped.
void SingleStageMacroController::ChooseGhosts()
{
    GameData::SingleStageConfig& config = *m_pConfig;
    // A new party starts with no runs in its buffers.
    config.GetPhantomBuffers().ClearAll();
    std::fill_n(config.GetPhantomsUsed(), kPlayers, uint8_t(0));
    if (PlayerCount() > 1) {
        // The new party is complete and registered before the move assignment destroys the one it
        // replaces.
        auto party = std::make_unique<PartyGhosts>(config.GetPhantomBuffers(), config.GetPhantomsUsed(), PlayerCount());
        RegisterModule(&party->GetModule());
        RegisterModule(&party->GetRaceBehaviours());
        m_pPartyGhosts = std::move(party);
        return;
    }
    RegisterModule(&m_pStageGhost->GetModule());
    RegisterModule(&m_pStageGhost->GetRaceBehaviours());
    m_pPartyGhosts.reset();
}

SingleStageMacroController::~SingleStageMacroController()
{
    // Another mode may own the id by now; only this mode's helper is withdrawn.
    if (m_pSaveSystem) m_pSaveSystem->UnregisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_phantomProvider);
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
}

// Fills the published data from the stage's results. Every one of the kPlayers entries is cleared
// first, so absent players, missing results or a player not found leave position 0 and an empty
// list.
void SingleStageMacroController::RebuildAchievements()
{
    const GameData::EventResult* results = m_pConfig->GetResults();
    const int32_t players = PlayerCount();
    for (int32_t i = 0; i < kPlayers; ++i) {
        ZUN::CGrowableArray<BeatDriver>& beaten = m_achievement.m_aBeatDriversByPlayer[size_t(i)].m_aBeatDrivers;
        beaten.Clear();
        m_achievement.m_auPlayerPosition[size_t(i)] = 0;
        if (i >= players || !results) continue;
        const int32_t place = results->FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(i)));
        if (place < 0) continue;
        // Positions count from 1, which keeps 0 free for no place. A player at index 2 of 6
        // results gets position 3, and the loop below looks at indices 3 to 5; if the driver at 4
        // has retired, two are listed.
        m_achievement.m_auPlayerPosition[size_t(i)] = uint32_t(place + 1);
        // The type is checked before the cast, so a result of another kind counts as not retired.
        auto retired = [](const GameData::ItemResults* item) {
            return item->GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType) &&
                   static_cast<const GameData::SingleStageItemResults*>(item)->IsRetired();
        };
        // A retired player beats nobody; retired drivers are not classified.
        if (retired(results->GetResult(uint32_t(place)))) continue;
        for (uint32_t e = uint32_t(place) + 1; e < results->GetCount() && int32_t(beaten.Count()) < kBeatDriverRoom; ++e) {
            const GameData::ItemResults* item = results->GetResult(e);
            if (item && !retired(item)) beaten.PushBack(BeatDriver{item->GetGameObjHash()});
        }
    }
}

namespace {

void ReportEndStage()
{
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("END_STAGE", true);
}

} // namespace

uint32_t SingleStageMacroController::PackPartyColour(float red, float green, float blue, float alpha)
{
    return PackColourFromFloats(red, green, blue, alpha).ToARGB();
}

// The three menu events handled here answer with FireLabel and return false, leaving o_label
// untouched; anything else goes to the base class.
bool SingleStageMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (text == "NUM_PLAYERS_SELECTED") {
        ChooseGhosts();
        FireLabel("GoToCategorySelection");
        return false;
    }
    if (text == "RALLY_SELECTED") {
        // The rally key is the helper's id while the headers are loaded; STAGE_SELECTED later
        // replaces it with the track key.
        m_pPhantomSaveHelper->SetStageId(choice.m_oRallyKey);
        FireLabel("SAVE_GoToPhantomLoadHeaders");
        return false;
    }
    if (text == "STAGE_SELECTED") {
        // The ghost is loaded and saved under the chosen stage; the slot starts empty.
        m_pPhantomSaveHelper->SetStageId(choice.m_oTrackKey);
        // Cleared together with the slot, or a ghost left from the previous stage would still
        // select a saving label. The slot is assigned in place because the save helper and the
        // stage ghost refer to that object.
        m_bSaveNeeded = false;
        *m_pGhostSlots = GameData::PhantomDataSlots(1);
        // Without a stage there is no ghost to read (its load would fail and tell the
        // player so): the mode starts at once, and the race says what is missing.
        if (choice.m_oTrackKey.IsEmpty() && GetLabelSink()) {
            OnStartGame();
            return false;
        }
        FireLabel("SAVE_GoToPhantomLoad");
        return false;
    }
    return GameModeMacroController::OnEvent(event, o_label);
}

void SingleStageMacroController::OnStartGame()
{
    m_pConfig->PrepareStage();
    // With a label sink the race is requested through the flow. Without one OnExitToRace is called
    // directly and the label it gives is dropped.
    if (GetLabelSink()) {
        FireLabel("GoToRace");
    } else {
        FSMLabel ignored;
        OnExitToRace(ignored);
    }
    ReportEndStage();
}

void SingleStageMacroController::OnExitToRace(FSMLabel& o_label)
{
    // Has to come first: the container, the player index and the race event used below are read
    // from the configuration after this step.
    m_pConfig->StartNextRace();
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    // The pages of the race (menu, set-up, results) ask the choices whose turn it is.
    m_playerChoices.SetCurrentSlot(m_pConfig->GetCurrentPlayerIndex());
    // The colours go into the race event before HandOverRace passes it on.
    if (PlayerCount() > 1) GivePartyColours(m_pConfig->GetRaceEvent(), PlayerCount());
    if (PartyGhosts* party = Party()) party->Load(m_pConfig->GetCurrentPlayerIndex());
    else m_pStageGhost->Show(m_pConfig->GetPlayerChoice().m_oTrackKey);
    HandOverRace(m_pConfig->GetRaceEvent());
    if (IFSMParameterHandler* params = GetFsmParams()) {
        params->SetParameter("IsLastPlayer", m_pConfig->IsLastPlayer());
        params->SetParameter("AreAllOthersRetired", false);
    }
    o_label = std::string_view(PlayerCount() > 1 ? "EXIT_TO_RACE_PSSTAGE" : "EXIT_TO_RACE_SSTAGE");
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    // A roster key that finds nothing skips the background set-up; the race label is already set
    // by then.
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(m_pConfig->GetCurrentPlayerIndex()),
                              choice.m_oTrackKey);
    ReportEndStage();
}

void SingleStageMacroController::SetupFromRaceForCurrentPlayer()
{
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupFromRaceBackgroundForPlayer(*roster, DB::GetPlayerConfigByNumber(m_pConfig->GetCurrentPlayerIndex()),
                                         choice.m_oTrackKey, true);
}

void SingleStageMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    // The slot's changed flag is moved into m_bSaveNeeded before any label is chosen, so a forced
    // exit and a normal end both take a new ghost into account.
    if (m_pGhostSlots->IsChanged()) {
        m_bSaveNeeded = true;
        m_pGhostSlots->ClearChanged();
    }
    if (returnLabel.view() == "FromRace_Forced") {
        // A forced return aborts the whole stage, even with party players still to drive, and
        // leaves before EndRace and RebuildAchievements.
        m_pConfig->Abort();
        SetupFromRaceBackground();
        SetReturnLabel(m_bSaveNeeded ? "Save_Phantom" : "Exit_Race");
        return;
    }
    m_pPhantomSaveHelper->SetStageId(m_pConfig->GetPlayerChoice().m_oTrackKey);
    // The index is read before EndRace, so it names the player who has just driven, whatever
    // EndRace does to the turn.
    if (PartyGhosts* party = Party()) party->Play(m_pConfig->GetCurrentPlayerIndex());
    m_pConfig->EndRace();
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    // Every player has driven once the stage has ended.
    const GameData::BaseStageContainer* stage = m_pConfig->GetRootContainer();
    // A missing container counts as an ended stage, so the flow still gets a way out. With two
    // players and no new ghost, the first exit gives "GoToNextPlayer" and the second "Exit_Race".
    if (!stage || stage->IsEnded()) {
        if (PartyGhosts* party = Party()) party->Reset();
        else m_pStageGhost->Reset();
        SetupFromRaceBackground();
        RebuildAchievements();
        ReportEndStage();
        SetReturnLabel(m_bSaveNeeded ? "Save_Phantom" : "Exit_Race");
    } else {
        SetupFromRaceForCurrentPlayer();
        SetReturnLabel(m_bSaveNeeded ? "GoSavePhantomAndNextPlayer" : "GoToNextPlayer");
    }
}
