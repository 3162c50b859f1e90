/*
 * Carries a rally from its first stage to its end by turning flow events into labels. OnEvent
 * answers the loading steps and readies colours and ghosts, OnExitToRace hands the race over, and
 * OnRaceExit decides what follows it. They all work on the configuration behind m_pConfig, which
 * knows the current stage and player, so the place of its StartNextRace and EndRace calls among
 * the code that reads those two matters.
 */
#include "game/flow/modes/BaseRallyMacroController.h"

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "libs/savesystem/SaveSystemLayer.h"

ZUN_METADATA_DEFINE(BaseRallyMacroController::AchievementData, "Rally_AchievementData")
{
    using A = BaseRallyMacroController::AchievementData;
    c.Member("m_aSelectedPilot", &A::m_aSelectedPilot);
    c.Member("m_aSelectedVehicle", &A::m_aSelectedVehicle);
    c.Member("m_aWonSpecialStages", &A::m_aWonSpecialStages);
    c.Member("m_auPlayerPosition", &A::m_auPlayerPosition);
    c.Member("m_uiNotRetiredPlayerCount", &A::m_uiNotRetiredPlayerCount);
}

BaseRallyMacroController::AchievementData::AchievementData()
{
    // Each array is reserved for kPlayers entries, the largest number the two rebuild methods
    // push.
    m_auPlayerPosition.Reserve(kPlayers);
    m_aSelectedPilot.Reserve(kPlayers);
    m_aSelectedVehicle.Reserve(kPlayers);
    m_aWonSpecialStages.Reserve(kPlayers);
}

BaseRallyMacroController::BaseRallyMacroController(std::unique_ptr<GameData::BaseRallyConfig> config,
                                                   const Names& names, void* package)
    : SavingGameModeMacroController(package, names.package, names.newGameStep), m_pConfig(std::move(config)), m_names(names)
{
    // The player's display and race options: every stage of the rally is raced with them.
    TakePlayerOptions(*m_pConfig, package);
    // The module works on a record inside the configuration. m_pConfig is declared before
    // m_playerChoices and so is destroyed after it; keep that order.
    m_playerChoices.SetCurrentRecord(&m_pConfig->GetPlayerChoice());
    // The rally starts from the player's last choices (his category, rally and driver, his
    // set-ups), and the choices made on its pages become his last ones: the main menu saves
    // them with the progression. Without the package the rally starts from a fresh record.
    if (auto* last = static_cast<GameData::PlayerChoice*>(FindConfigBlock(package, "PlayerChoice")))
        m_playerChoices.SetChoices(last);
    // The stage list the menus store is the rally's own.
    m_playerChoices.SetCustomRallyConfig(&m_pConfig->GetRallyConfig());
    RegisterModule(&m_playerChoices);
    CreateInRaceResults();
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
}

BaseRallyMacroController::~BaseRallyMacroController()
{
    // The published object is a member of this controller, so its name has to leave the registry
    // before the member is destroyed.
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
}

bool BaseRallyMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    // The event itself is the default label; for EXIT_TO_RACE, OnExitToRace later replaces it with
    // the mode's race kind.
    o_label = event;
    const std::string_view text = event.view();
    if (text == "HEADERS_LOADED") {
        OnHeadersLoaded();
        return false;
    }
    if (text == "LOADED_RALLY") {
        m_pConfig->OnPostLoad();
        // The stage the event was saved before is prepared again (a loaded stage keeps no
        // race of its own: it starts over from its idle state).
        m_pConfig->StartNextRace();
        // This follows StartNextRace because a party's ghosts are set up for the configuration's
        // current player.
        SetupPlayerGhosts();
        FireLabel("SAVE_GoToPhantomLoadHeaders");
        return false;
    }
    if (text == "PHANTOM_HEADERS_LOADED") {
        m_pPhantomSaveHelper->SetStageId(m_pConfig->GetCurrentStageTrack());
        ClearGhostSlots();
        // A ghost is loaded only when the stage about to be driven names a track.
        const bool ghostToLoad = m_pConfig->GetSavePhantomOption() != GameData::SavePhantomNoSave &&
                                 !m_pConfig->GetCurrentStageTrack().IsEmpty();
        // With saving switched off, or with an empty track id, the ghost load is skipped and the
        // flow goes straight to its next event.
        FireLabel(ghostToLoad ? "SAVE_GoToPhantomLoad" : "GoToNextEvent");
        return GameModeMacroController::OnEvent(event, o_label);
    }
    if (text == "EXIT_TO_RACE") {
        // Colours and ghosts are prepared before the base class runs, since its EXIT_TO_RACE
        // branch calls OnExitToRace, which hands the race over.
        ApplyPartyColours();
        PrepareRaceGhosts();
    }
    return GameModeMacroController::OnEvent(event, o_label);
}

void BaseRallyMacroController::OnStartGame()
{
    // The event is started before its first race, and the track for the phantom helper is read
    // only after both calls.
    m_pConfig->StartEvent();
    m_pConfig->StartNextRace();
    m_pPhantomSaveHelper->SetStageId(m_pConfig->GetCurrentStageTrack());
    FireLabel("SAVE_GoToPhantomLoadHeaders");
}

void BaseRallyMacroController::SetPartyParameters(bool lastPlayer, bool othersRetired, bool allRetired)
{
    if (IFSMParameterHandler* params = GetFsmParams()) {
        params->SetParameter("IsLastPlayer", lastPlayer);
        params->SetParameter("AreAllOthersRetired", othersRetired);
        params->SetParameter("AreAllRetired", allRetired);
    }
}

void BaseRallyMacroController::OnExitToRace(FSMLabel& o_label)
{
    HandOverRace(m_pConfig->GetRaceEvent());
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    GameData::VehicleDamages* damages = m_pConfig->GetCurrentVehicleDamages();
    if (IFSMParameterHandler* params = GetFsmParams()) {
        const int32_t stage = m_pConfig->GetCurrentStageIndex();
        params->SetParameter("IsSuperSS", DB::IsTrackSuperSpecialStage(m_pConfig->GetCurrentStageTrack()));
        // Stage indices count from 0: in a rally of 10 stages, index 9 gives 9 + 1 >= 10 and is
        // the last one.
        params->SetParameter("IsLastStage", stage + 1 >= m_pConfig->GetStageCount());
        params->SetParameter("IsFirstStage", stage == 0);
        // A null damage record counts as an undamaged car.
        params->SetParameter("IsCarDamaged", damages && damages->HasDamage());
    }
    const int32_t player = m_pConfig->GetCurrentPlayerIndex();
    // The pages of the race (menu, set-up, standings) ask the choices whose turn it is.
    m_playerChoices.SetCurrentSlot(player);
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    // Without a roster for the chosen key, the background keeps what it had and the race goes on.
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(player), m_pConfig->GetCurrentStageTrack());
    o_label = std::string_view(m_names.raceKind);
    if (m_names.party) {
        SetPartyParameters(player + 1 >= PlayerCount(), m_pConfig->AllOtherPlayersRetired(),
                           m_pConfig->AllPlayersRetired());
    } else if (IFSMParameterHandler* params = GetFsmParams()) {
        // A single player is always the last to drive; the two retirement parameters are set for a
        // party only.
        params->SetParameter("IsLastPlayer", true);
    }
}

void BaseRallyMacroController::SetupFromRaceForCurrentPlayer()
{
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupFromRaceBackgroundForPlayer(*roster, DB::GetPlayerConfigByNumber(m_pConfig->GetCurrentPlayerIndex()),
                                         m_pConfig->GetCurrentStageTrack(), true);
}

// The next race is started first, so the background and LoadPlayerGhost see the player whose turn
// comes. On a new stage the runs are offered and the new ghost is taken before ResetGhosts,
// because a reset may empty the buffers that hold them.
void BaseRallyMacroController::ContinueStage(bool nextStage)
{
    m_pConfig->StartNextRace();
    SetupFromRaceForCurrentPlayer();
    if (nextStage) OfferStageRuns();
    SetReturnLabel(TakeNewGhost() ? "Save_Phantom" : "SAVE_GoToPhantomLoadHeaders");
    if (nextStage)
        ResetGhosts();
    else
        LoadPlayerGhost();
}

// The three arrays are cleared and refilled together, so index i means the same player in each.
// Without a roster the vehicle is an empty id, which keeps them aligned.
void BaseRallyMacroController::RebuildStageAchievements()
{
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey);
    m_achievement.m_aSelectedPilot.Clear();
    m_achievement.m_aSelectedVehicle.Clear();
    m_achievement.m_aWonSpecialStages.Clear();
    for (int32_t i = 0; i < PlayerCount() && i < kPlayers; ++i) {
        const ZUN::CObjectId& pilot = choice.m_aoPilotKey[i];
        m_achievement.m_aSelectedPilot.PushBack(pilot);
        m_achievement.m_aSelectedVehicle.PushBack(roster ? roster->FindEntry(pilot).m_oVehicle : ZUN::CObjectId());
        m_achievement.m_aWonSpecialStages.PushBack(uint32_t(m_pConfig->CountStageWins(i)));
    }
}

void BaseRallyMacroController::RebuildRallyAchievements()
{
    const int32_t players = PlayerCount();
    m_achievement.m_auPlayerPosition.Clear();
    // There are always kPlayers entries, with places counted from 1 and 0 for an unused seat: two
    // players at positions 0 and 3 give 1, 4, 0, 0.
    for (int32_t i = 0; i < kPlayers; ++i)
        m_achievement.m_auPlayerPosition.PushBack(i < players ? uint32_t(m_pConfig->GetPlayerPosition(i) + 1) : 0u);
    const GameData::EventResult& results = m_pConfig->GetResults();
    uint32_t classified = 0;
    for (uint32_t e = 0; e < results.GetCount(); ++e) {
        const GameData::ItemResults* item = results.GetResult(e);
        if (!item) continue;
        bool player = false;
        for (int32_t i = 0; i < players && !player; ++i)
            player = item->GetParticipant() == ParticipantId(DB::GetPlayerConfigByNumber(i));
        // Results of participants who are not players are left out of the count.
        if (!player) continue;
        // The type is checked before the cast; a player's result of another type has no retired
        // flag here and counts as classified.
        const bool retired = item->GetTypeDescriptor()->IsA(GameData::kRallyItemResultsType) &&
                             static_cast<const GameData::RallyItemResults*>(item)->IsRetired();
        if (!retired) ++classified;
    }
    m_achievement.m_uiNotRetiredPlayerCount = classified;
}

// EndRace is called up to twice: the first call closes the player's race and tells whether the
// stage is over, the second whether the rally is. Any answer but kRaceEndProcessed means there is
// more to drive, on the same stage after the first call and on the next after the second.
void BaseRallyMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    m_pPhantomSaveHelper->SetStageId(m_pConfig->GetCurrentStageTrack());
    if (returnLabel.view() == "FromRace_Forced") {
        // A forced exit aborts the rally, so no achievement is rebuilt or reported, but a new
        // ghost can still be saved on the way out.
        m_pConfig->Abort();
        SetupFromRaceBackground();
        SetReturnLabel(TakeNewGhost() ? "Save_Phantom_GoToEndRally" : "GoToEndRally");
        return;
    }
    // In a party this acts on the current player's index, so it runs before the rally moves on to
    // the next one.
    PlayCurrentGhost();
    const int32_t stageEnd = m_pConfig->EndRace();
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    if (stageEnd != GameData::EventContainer::kRaceEndProcessed) {
        ContinueStage(false);
        return;
    }
    RebuildStageAchievements();
    // The record is rebuilt before the report so that the achievements read this stage's values.
    // After a retirement from the event the record is still refreshed, but END_STAGE is not
    // reported.
    if (returnLabel.view() != "FromRace_RetiredFromEvent") ReportEvent("END_STAGE");
    if (m_pConfig->EndRace() != GameData::EventContainer::kRaceEndProcessed) {
        ContinueStage(true);
        return;
    }
    RebuildRallyAchievements();
    ReportEvent("END_RALLY");
    SetupFromRaceBackground();
    OfferStageRuns();
    // TakeNewGhost picks the label and must run before ResetGhosts below.
    SetReturnLabel(TakeNewGhost() ? "Save_Phantom_GoToEndRally" : "GoToEndRally");
    ResetGhosts();
}
