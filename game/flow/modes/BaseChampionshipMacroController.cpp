/*
 * Walks a championship through its three levels, the players' turns in a stage, the stages of a
 * rally and the rallies of the calendar, and steers the menu flow between races. The position
 * lives in the configuration object; the controller moves it with StartNextRace and EndRace and
 * then reads the current stage, rally and player back from it. Flow events arrive in OnEvent,
 * which drives the chain of ghost steps before a race, and OnRaceExit picks the label the flow
 * returns with. The ghost helper's stage id has to follow the position, so the order of these
 * calls matters.
 */
#include "game/flow/modes/BaseChampionshipMacroController.h"

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/PublishNamedObject.h"
#include "libs/savesystem/SaveSystemLayer.h"

using Champ = BaseChampionshipMacroController;

ZUN_METADATA_DEFINE(Champ::CompletedRally, "Champ_AchievementData_CompletedRally")
{
    c.Member("RallyID", &Champ::CompletedRally::RallyID);
}

ZUN_METADATA_DEFINE(Champ::CompletedRallies, "Champ_AchievementData_CompletedRallies")
{
    c.Member("m_CompletedRallies", &Champ::CompletedRallies::m_CompletedRallies);
}

ZUN_METADATA_DEFINE(Champ::AchievementData, "Champ_AchievementData")
{
    using A = Champ::AchievementData;
    // The quoted strings are the registered member names and stay as they are when a C++ field is
    // renamed, so a change to either has to keep the pair in step.
    c.Member("m_CompletedRalliesByPlayer", &A::m_CompletedRalliesByPlayer);
    c.Member("m_aWonPowerStagesByPlayer", &A::m_aWonPowerStagesByPlayer);
    c.Member("m_bIsOfficialCalendar", &A::m_bIsOfficialCalendar);
    c.Member("m_uiLeadingPlayerCount", &A::m_uiLeadingPlayerCount);
}

namespace {

// Only the first `players` configurations are compared, so in a two-player game entries of the
// third and fourth do not count. A null item is no player's.
bool IsPlayerEntry(const GameData::ItemResults* item, int32_t players)
{
    if (!item) return false;
    for (int32_t i = 0; i < players; ++i)
        if (item->GetParticipant() == ParticipantId(DB::GetPlayerConfigByNumber(i))) return true;
    return false;
}

} // namespace

// The room matches the cap in RebuildRallyAchievements, which stops adding at the same constant.
Champ::CompletedRallies::CompletedRallies() { m_CompletedRallies.Reserve(kCompletedRallyRoom); }

// Both arrays get all four entries even for a single player, because later loops index them by
// player number up to kPlayers.
Champ::AchievementData::AchievementData()
{
    m_CompletedRalliesByPlayer.Resize(kPlayers);
    m_aWonPowerStagesByPlayer.Resize(kPlayers);
}

// The base constructor runs before m_names exists, so it reads the package id from the parameter.
// `config` is moved from here; the body has to use m_pConfig.
BaseChampionshipMacroController::BaseChampionshipMacroController(std::unique_ptr<GameData::BaseChampionshipConfig> config,
                                                                 const Names& names, void* package)
    : SavingGameModeMacroController(package, names.package, "SAVE_GoToNewChamp"), m_pConfig(std::move(config)), m_names(names)
{
    // The player's display and race options: every stage of every rally is raced with them.
    // Of the package's records the championship takes these two only: its choices start
    // from a fresh record (its category page and calendar make them), and the player's last
    // choices are not written by it.
    TakePlayerOptions(*m_pConfig, package);
    // The module works on the configuration's own record through a pointer. m_pConfig is declared
    // before m_playerChoices and is therefore destroyed after it.
    m_playerChoices.SetCurrentRecord(&m_pConfig->GetPlayerChoice());
    m_playerChoices.SetCustomCalendarConfig(&m_pConfig->GetChampConfig());
    RegisterModule(&m_playerChoices);
    // A championship set up without a category page runs the official category.
    if (m_pConfig->GetPlayerChoice().m_oTeamCategoryKey.IsEmpty() && DB::FindCategory(kOfficialCategory))
        m_playerChoices.SetTeamCategory(kOfficialCategory);
    CreateInRaceResults();
    // The registry is given the address of a member, so the entry must not outlive this object;
    // the destructor removes it by the same name.
    ZUN::PublishNamedObject(::GetGlobalMetadataRegistry(), kAchievementName, &m_achievement);
}

BaseChampionshipMacroController::~BaseChampionshipMacroController()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kAchievementName);
}

ZUN::CObjectId BaseChampionshipMacroController::GetCurrentStageTrack() const
{
    if (!m_pConfig->GetCurrentRally()) return ZUN::CObjectId();
    const GameData::ChampionshipContainer::RallyItem* rally =
        m_pConfig->GetChampConfig().GetRallyItem(m_pConfig->GetCurrentRallyIndex());
    return rally ? rally->GetStage(m_pConfig->GetCurrentStageIndex()) : ZUN::CObjectId();
}

// The output label starts as a copy of the event. Loading events are finished here and return
// false; the ghost events fire their own label and then still go to the base class, as does
// everything else.
bool BaseChampionshipMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    o_label = event;
    const std::string_view text = event.view();
    if (text == "HEADERS_LOADED") {
        OnHeadersLoaded();
        return false;
    }
    if (text == "LOADED_CHAMP") {
        m_pConfig->OnPostLoad();
        // The stage the event was saved before is prepared again (a loaded stage keeps no
        // race of its own: it starts over from its idle state).
        m_pConfig->StartNextRace();
        SetupPlayerGhosts();
        FireLabel("SAVE_GoToPhantomLoadHeaders");
        return false;
    }
    // Ghosts of an earlier stage are cleared before the choice. Loading needs both a ghost option
    // other than SavePhantomNoSave and a known track; if either is lacking, the flow goes straight
    // on to the race.
    if (text == "PHANTOM_HEADERS_LOADED") {
        m_pPhantomSaveHelper->SetStageId(GetCurrentStageTrack());
        ClearGhostSlots();
        const bool ghostToLoad =
            m_pConfig->GetSavePhantomOption() != GameData::SavePhantomNoSave && !GetCurrentStageTrack().IsEmpty();
        FireLabel(ghostToLoad ? "SAVE_GoToPhantomLoad" : "GoToExitToRace");
        return GameModeMacroController::OnEvent(event, o_label);
    }
    // The saved ghost belonged to the stage just driven, while the championship may already stand
    // at the next one. The helper is pointed at the current stage before its headers are loaded.
    if (text == "PHANTOM_SAVED") {
        m_pPhantomSaveHelper->SetStageId(GetCurrentStageTrack());
        FireLabel("SAVE_GoToPhantomLoadHeaders");
        return GameModeMacroController::OnEvent(event, o_label);
    }
    if (text == "EXIT_TO_RACE") {
        ApplyPartyColours();
        PrepareRaceGhosts();
    }
    return GameModeMacroController::OnEvent(event, o_label);
}

void BaseChampionshipMacroController::OnStartGame()
{
    // StartNextRace is called twice because a rally and then a stage in it must be opened, the
    // same pair OnRaceExit uses for a new rally. Only then does GetCurrentStageTrack name the
    // first stage for the ghost helper.
    m_pConfig->StartChampionship();
    m_pConfig->StartNextRace();
    m_pConfig->StartNextRace();
    m_pPhantomSaveHelper->SetStageId(GetCurrentStageTrack());
    FireLabel("SAVE_GoToPhantomLoadHeaders");
}

void BaseChampionshipMacroController::OnExitToRace(FSMLabel& o_label)
{
    HandOverRace(m_pConfig->GetRaceEvent());
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    const int32_t player = m_pConfig->GetCurrentPlayerIndex();
    // The pages of the race (menu, set-up, standings) ask the choices whose turn it is.
    m_playerChoices.SetCurrentSlot(player);
    // Without a parameter handler the flags are skipped and the race is still handed over. Indices
    // count from 0: stage 4 of 5 gives 4 + 1 >= 5, the last stage. In a rally of one stage, both
    // first and last are true.
    if (IFSMParameterHandler* params = GetFsmParams()) {
        const int32_t stage = m_pConfig->GetCurrentStageIndex();
        params->SetParameter("IsLastStage", stage + 1 >= m_pConfig->GetStageCount());
        params->SetParameter("IsFirstStage", stage == 0);
        params->SetParameter("IsLastRally", m_pConfig->GetCurrentRallyIndex() + 1 >= m_pConfig->GetRallyCount());
        params->SetParameter("IsCarDamaged", m_pConfig->GetCurrentVehicleDamages() && m_pConfig->GetCurrentVehicleDamages()->HasDamage());
        if (m_names.party) {
            params->SetParameter("IsLastPlayer", player + 1 >= PlayerCount());
            params->SetParameter("AreAllOthersRetired", m_pConfig->AllOtherPlayersRetired());
            params->SetParameter("AreAllRetired", m_pConfig->AllPlayersRetired());
        }
    }
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupToRaceBackground(*roster, DB::GetPlayerConfigByNumber(player), GetCurrentStageTrack());
    o_label = std::string_view(m_names.raceKind);
}

// Player and stage are read from the configuration, so this must run after EndRace or
// StartNextRace has moved it: the background then shows who drives next, not who has just driven.
// An unknown roster leaves the background alone.
void BaseChampionshipMacroController::SetupFromRaceForCurrentPlayer()
{
    GameData::PlayerChoice& choice = m_pConfig->GetPlayerChoice();
    if (const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey))
        SetupFromRaceBackgroundForPlayer(*roster, DB::GetPlayerConfigByNumber(m_pConfig->GetCurrentPlayerIndex()),
                                         GetCurrentStageTrack(), true);
}

void BaseChampionshipMacroController::SetContinuationStep()
{
    // With a new ghost to save, the helper keeps the id OnRaceExit gave it, that of the stage just
    // driven. Setting the next stage here would file the ghost under the wrong track; the
    // PHANTOM_SAVED event moves the id on later.
    if (TakeNewGhost()) {
        SetReturnLabel("Save_Phantom_GoToExitToRace");
        return;
    }
    m_pPhantomSaveHelper->SetStageId(GetCurrentStageTrack());
    SetReturnLabel("SAVE_GoToPhantomLoadHeaders");
}

// Compares the category, the number of rallies and the rally at each position. The same rallies
// with the first two swapped already fail at r = 0. The stages within a rally are not compared.
bool BaseChampionshipMacroController::IsOfficialCalendar()
{
    if (!(m_pConfig->GetPlayerChoice().m_oTeamCategoryKey == kOfficialCategory)) return false;
    const DB::Championship* official = DB::FindChampionship(kOfficialChampionship);
    if (!official) return false;
    const GameData::ChampionshipContainer::Config& calendar = m_pConfig->GetChampConfig();
    if (size_t(calendar.Count) != official->m_aRally.Count()) return false;
    for (int32_t r = 0; r < calendar.Count; ++r) {
        const GameData::ChampionshipContainer::RallyItem* item = calendar.GetRallyItem(r);
        if (!item || !(item->Rally == official->m_aRally[size_t(r)])) return false;
    }
    return true;
}

// The lists are cleared and refilled from rally 0 each time, so repeated calls add no duplicates,
// and the lists of absent players end up empty. The loop includes the current rally, the one that
// has just ended, so this must run before the championship moves on to the next.
void BaseChampionshipMacroController::RebuildRallyAchievements()
{
    const int32_t current = m_pConfig->GetCurrentRallyIndex();
    const GameData::ChampionshipContainer::Config& calendar = m_pConfig->GetChampConfig();
    for (int32_t p = 0; p < kPlayers; ++p) {
        ZUN::CGrowableArray<CompletedRally>& list = m_achievement.m_CompletedRalliesByPlayer[size_t(p)].m_CompletedRallies;
        list.Clear();
        if (p >= PlayerCount()) continue;
        for (int32_t r = 0; r <= current && int32_t(list.Count()) < kCompletedRallyRoom; ++r) {
            const GameData::ChampionshipContainer::RallyItem* item = calendar.GetRallyItem(r);
            if (item && m_pConfig->FinishedRally(r, p)) list.PushBack(CompletedRally{item->Rally});
        }
    }
    m_achievement.m_bIsOfficialCalendar = IsOfficialCalendar();
    ReportEvent("END_CHAMP_RALLY");
}

void BaseChampionshipMacroController::OnChampionshipEventEnd()
{
    // Counts for player 0 and stops at the first gap: rallies 0 and 1 finished, 2 not, 3 finished
    // gives 2.
    m_iFinishedEvents = 0;
    while (m_iFinishedEvents < m_pConfig->GetRallyCount() && m_pConfig->FinishedRally(m_iFinishedEvents, 0))
        ++m_iFinishedEvents;
    const GameData::EventResult& standings = m_pConfig->GetResults();
    // Counts the unbroken run of players from the top of the standings. For player, player,
    // opponent, player the result is 2; with an opponent in first place it is 0.
    uint32_t leading = 0;
    while (leading < standings.GetCount() && IsPlayerEntry(standings.GetResult(leading), PlayerCount())) ++leading;
    m_achievement.m_uiLeadingPlayerCount = leading;
    ReportEvent("END_CHAMP");
    SetReturnLabel(TakeNewGhost() ? "Save_Phantom_GoToEndChamp" : "GoToEndChamp");
    SetupFromRaceBackground();
}

void BaseChampionshipMacroController::OnRaceExit(const FSMLabel& returnLabel)
{
    // Has to come before the first EndRace, while the configuration still names the stage just
    // driven, because a new ghost is saved under this id.
    m_pPhantomSaveHelper->SetStageId(GetCurrentStageTrack());
    // A forced exit aborts the championship and goes to its end page without END_STAGE,
    // END_CHAMP_RALLY or END_CHAMP being reported, and the finished rallies are not counted again.
    if (returnLabel.view() == "FromRace_Forced") {
        m_pConfig->Abort();
        SetupFromRaceBackground();
        SetReturnLabel(TakeNewGhost() ? "Save_Phantom_GoToEndChamp" : "GoToEndChamp");
        return;
    }
    PlayCurrentGhost();
    constexpr int32_t kEnded = GameData::EventContainer::kRaceEndProcessed;
    // EndRace is called up to three times, once per level, and each next call is made only if the
    // one before returned kRaceEndProcessed: first the stage with all its turns, then the rally,
    // then the championship. Calling it more often would close a level that is still running.
    const int32_t stageEnd = m_pConfig->EndRace();
    SetInRaceResultsEvent(m_pConfig->GetRootContainer());
    if (stageEnd != kEnded) {
        // The stage goes on with the next player.
        SetContinuationStep();
        SetupFromRaceForCurrentPlayer();
        LoadPlayerGhost();
        return;
    }
    // All four entries are written, with 0 for absent players, and before END_STAGE is reported,
    // so the achievements find current numbers.
    for (int32_t p = 0; p < kPlayers; ++p)
        m_achievement.m_aWonPowerStagesByPlayer[size_t(p)] =
            p < PlayerCount() ? uint32_t(m_pConfig->CountPowerStageWins(p)) : 0u;
    ReportEvent("END_STAGE");
    if (m_pConfig->EndRace() != kEnded) {
        // The rally has further stages.
        m_pConfig->StartNextRace();
        // Follows StartNextRace because the step without a new ghost takes the current track,
        // which is now the next stage's. The ghosts are reset only after the new one has been
        // asked for.
        SetContinuationStep();
        SetupFromRaceForCurrentPlayer();
        ResetGhosts();
        return;
    }
    // Runs before the third EndRace, so END_CHAMP_RALLY is reported for the last rally too, ahead
    // of END_CHAMP.
    RebuildRallyAchievements();
    if (m_pConfig->EndRace() == kEnded) {
        OnChampionshipEventEnd();
        ResetGhosts();
        return;
    }
    // The next rally: its cars as new, then its first stage.
    m_pConfig->ResetVehicleDamages();
    // A new rally needs two calls, one for the rally and one for its first stage; a further stage
    // of the same rally, above, takes one.
    m_pConfig->StartNextRace();
    m_pConfig->StartNextRace();
    SetContinuationStep();
    SetupFromRaceForCurrentPlayer();
    ResetGhosts();
}
