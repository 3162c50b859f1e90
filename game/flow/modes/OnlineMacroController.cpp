/*
 * Runs the online game mode between the menus and the race. It observes the online manager and the
 * current session and turns their events into flow labels, dialogs, player choices and race
 * set-ups. Actions that arrive while the menus are busy are queued and run by OnMenusReady.
 * StartRace copies the match into the mode's configuration and fires the exit label; the
 * "EXIT_TO_RACE" event then fills the participants and hands the race event over. After the race
 * the results must be recorded before the statistics are written, and the return label withdraws
 * the hand-over.
 */
#include "game/flow/modes/OnlineMacroController.h"

#include <algorithm>

#include "fsm/FSMParameterList.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/flow/machine/FSMLabelHandler.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/flow/modes/OnlineRaceExperienceOwner.h"
#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/modules/SoundProviderConfig.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "libs/db/Roster.h"
#include "libs/onlinelib/PlayerData.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/playermade/DisplayTexts.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "game/online/session/OLMatchSource.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "platform/engine/Hash.h"
#include "game/online/session/OLSpectatorRaceInfo.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/Database.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/gamelib/VData.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/VehicleRecords.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace {

// The starting value of m_lastTrack. While the database has no stage of this name, ApplyTrackSetup
// finds no previous rally, so the first stage gets its ideal preset.
constexpr const char* kInvalidTrack = "INVALID_TRACK";

void NotifyAchievements(const char* event)
{
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

// The online mode running under the grid's owner: the owner itself or a controller below it.
OnlineMacroController* FindOnlineMode(CMacroController* owner)
{
    // Without an owner the search starts at the top of the controller stack, so a caller that has
    // no controller at hand can still reach the mode.
    for (CMacroController* c = owner ? owner : CMacroController::GetStackTop(); c; c = c->GetNext())
        if (OnlineMacroController* online = OnlineMacroController::CastFrom(c)) return online;
    return nullptr;
}

} // namespace

OnlineMacroController::OnlineMacroController(void* package, ONLINE::CXR_OnlineManager* manager)
    : GameModeMacroController(package),
      m_pManager(manager ? manager : ONLINE::CXR_OnlineManager::GetInstance()),
      m_pConfig(std::make_unique<GameData::OnlineSingleStageConfig>()),
      m_pPhantomSaveHelper(std::make_unique<SaveGame::PhantomSaveHelper>())
{
    m_pendingActions.Reserve(4);
    // The player's display and race options from the main menu's package, as every other
    // mode takes them: the race's HUD (the rev gauge, the start lights, the stage time)
    // shows only what they ask for, and without them it showed neither gauge nor lights.
    TakePlayerOptions(*m_pConfig, package);
    m_playerChoices.SetChoices(&m_pConfig->GetPlayerChoice());
    // The online results pages read the race's rows from here while the series has none.
    OLMatchSource::SetRaceResults(&m_pConfig->GetResults());
    m_online.Bind(this, m_pManager);
    // The modules are of different classes, so each is cast to IModule* to give the braced list
    // one element type.
    for (IModule* module : {static_cast<IModule*>(&m_playerChoices), static_cast<IModule*>(&m_sequence),
                            static_cast<IModule*>(&m_online), static_cast<IModule*>(&m_phantoms),
                            static_cast<IModule*>(&m_raceBehaviours), static_cast<IModule*>(&m_errors),
                            static_cast<IModule*>(&m_raceEvents), static_cast<IModule*>(&m_playerStats)})
        RegisterModule(module);
    m_raceEvents.Bind(this);
    m_playerStats.SetFetcher(&m_statsFetcher);
    m_raceBehaviours.AddListener(&m_phantoms);
    // Starts in the download setting (slot 1, mode 1); StartRace changes to slot 0 and mode 0 for
    // the race.
    SelectGhostSlot(0);
    if (m_pManager) m_pManager->AddObserver(this);
    // The online overlay stays on screen for the whole online game mode.
    if (OLOverprintHolder* overprint = m_pManager ? m_pManager->GetOverprintHolder() : nullptr)
        overprint->Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition);
    m_statsTimer.StartSeconds(kStatsRefreshSeconds);
    m_lastTrack = ZUN::CObjectId(kInvalidTrack);

    // A stage naming no track of the database falls back to the first track and its rally;
    // an empty database leaves it as it was.
    GameData::PlayerChoice& stage = m_pConfig->GetPlayerChoice();
    if (stage.m_oTrackKey.IsEmpty() || !DB::FindTrack(stage.m_oTrackKey)) {
        if (const DB::Track* first = DB::GetTrack(0)) {
            if (const DB::Rally* rally = DB::FindRallyOfStage(first->GetId())) stage.m_oRallyKey = rally->GetId();
            stage.m_oTrackKey = first->GetId();
            // The module was handed these choices before the fallback changed their keys, so it is
            // handed them again.
            m_playerChoices.SetChoices(&stage);
        }
    }
    // The ghost upload after each race tells this mode how it ended.
    m_pUploadFlow = GetGhostUploadFlow();
    // Paired with the RemoveObserver call in the destructor; the flow belongs to the manager and
    // can outlive this mode.
    if (m_pUploadFlow) m_pUploadFlow->AddObserver(this);
    // The in-race starting grid reads this mode's participants and event.
    OL_StartingGridController::SetEventSource(&OnlineMacroController::ReadGridEvent);
}

OnlineMacroController::~OnlineMacroController()
{
    // An invitation the mode never got to (its login failed, or the player left first) is
    // dropped: it must not lead a later visit of the mode to a match it no longer means.
    if (m_bInviteWaiting)
        if (IInviteModule* invite = Invites()) invite->DropInvite();
    // The response dies with the controller: the dispatcher must not write into it later.
    if (m_uiDialogRequest != IMessageDispatcher::kNoRequest &&
        m_dialogResponse.GetResponseId().IsEqual(kWaitingResponseId))
        WithdrawDialog(true);
    // The upload flow, the match source and the session each hold a pointer to this mode or to its
    // configuration, so all three are released before the members are destroyed.
    if (m_pUploadFlow) m_pUploadFlow->RemoveObserver(this);
    OLMatchSource::ClearRaceResults(&m_pConfig->GetResults());
    ForgetSession();
    if (m_pManager) {
        m_pManager->RemoveObserver(this);
        // A session that stays no longer asks this mode for the player's driver or choices.
        if (auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(m_pManager->GetSession())) {
            own->SetDriverChoice(nullptr);
            own->SetOwnChoiceSource(nullptr);
            own->SetStatsProvider(nullptr);
        }
        const ONLINE::OnlineSessionBase* session = m_pManager->GetSession();
        // With no session, or with one in its match phase, the manager is reset and the overlay
        // opened by the constructor is closed. A session in another phase stays, and the overlay
        // stays with it.
        if (!session || session->IsInMatchPhase()) {
            m_pManager->Reset();
            if (OLOverprintHolder* overprint = m_pManager->GetOverprintHolder()) overprint->Close();
        }
    }
}

OnlineMacroController* OnlineMacroController::CastFrom(CMacroController* controller)
{
    // The type descriptor is checked first, because static_cast itself checks nothing and would
    // turn an unrelated controller into a bad pointer.
    if (!controller || !controller->GetType().IsA(kType)) return nullptr;
    return static_cast<OnlineMacroController*>(controller);
}

ONLINE::OnlineSessionBase* OnlineMacroController::Session() const
{
    // Asked of the manager each time and null without one. It can differ from m_pSession, the
    // session being observed, until FollowSession has run.
    return m_pManager ? m_pManager->GetSession() : nullptr;
}

void OnlineMacroController::EnableErrorReporting(bool enable)
{
    if (m_pManager) m_pManager->EnableErrorReporting(enable);
}

bool OnlineMacroController::IsAutosaveOn() const
{
    // A layer set in m_pLayer takes precedence over the shared instance; with neither, autosave
    // counts as off.
    const SaveSystem::SaveSystemLayer* layer = m_pLayer ? m_pLayer : SaveSystem::SaveSystemLayer::GetInstance();
    return layer && layer->IsAutosaveEnabled();
}

void OnlineMacroController::Activate()
{
    // The menu flow hosting the controller hears the online errors while it runs.
    m_errors.Attach(GetLabelSink());
    // An invitation that brought the player here (the main menu took it and left for this
    // mode) is still held, unanswered: the login's end leads to its match.
    if (IInviteModule* invite = Invites())
        if (invite->HasPendingInvite() && !invite->IsInviteForOtherPlayer()) SetInviteWaiting(true);
    GameModeMacroController::Activate();
}

IInviteModule* OnlineMacroController::Invites() const { return m_pInvite ? m_pInvite : GetModule<IInviteModule>(); }

void OnlineMacroController::SetInviteWaiting(bool waiting)
{
    // The member is kept even when the flow has no parameters, since the destructor uses it to
    // decide whether an unused invitation must be dropped.
    m_bInviteWaiting = waiting;
    if (IFSMParameterHandler* params = GetFsmParams()) params->SetParameter("InvitePending", waiting);
}

// Leads the flow to the invited match, or postpones that. At login level 0 the invitation is
// marked as waiting and no label fires; at a higher level "ProcessInviteLabel" fires at once.
void OnlineMacroController::TakeInvite()
{
    // Before the login has ended there is no service to look the friend's match up on.
    if (!m_pManager || m_pManager->GetLoginLevel() == 0) {
        SetInviteWaiting(true);
        return;
    }
    FireLabel("ProcessInviteLabel");
}

void OnlineMacroController::FireInviteRequestLabel()
{
    IInviteModule* invite = Invites();
    if (invite && invite->IsInviteForOtherPlayer()) {
        CMacroController::FireInviteRequestLabel();
        return;
    }
    EnableErrorReporting(true);
    TakeInvite();
}

// An invitation for another player resets the manager and goes to the base. For this player's own,
// clearing m_bReportingWasOff while the menus are busy makes the next OnMenusReady switch error
// reporting on, even if it was off when they became busy.
void OnlineMacroController::OnInviteRequest()
{
    IInviteModule* invite = Invites();
    if (invite && invite->IsInviteForOtherPlayer()) {
        if (m_pManager) m_pManager->Reset();
        GameModeMacroController::OnInviteRequest();
        return;
    }
    // While a save runs reporting stays off; the menus' return switches it on.
    if (m_bMenusReady) EnableErrorReporting(true);
    else m_bReportingWasOff = false;
    m_errors.ForgetMatchError();
    TakeInvite();
}

void OnlineMacroController::Deactivate()
{
    m_errors.Detach();
    GameModeMacroController::Deactivate();
}

IMessageDispatcher* OnlineMacroController::DialogDispatcher() const
{
    return m_pDialogDispatcher ? m_pDialogDispatcher : GetMessageDispatcher();
}

// The destructor passes true for `detach`, since the response object is about to go;
// CancelWaitingDialog passes false, because there the controller lives on. The request id is
// cleared even when no dispatcher exists.
void OnlineMacroController::WithdrawDialog(bool detach)
{
    if (IMessageDispatcher* dispatcher = DialogDispatcher()) dispatcher->CloseMessage(m_uiDialogRequest, nullptr, detach);
    m_uiDialogRequest = IMessageDispatcher::kNoRequest;
}

// Posts one question at a time: an unanswered earlier one is withdrawn first. Returns false when
// there is no dispatcher or the dispatcher gives no request, and then no request id is stored.
bool OnlineMacroController::AskPlayer(const ZUN::CObjectId& dialog)
{
    CancelWaitingDialog();
    IMessageDispatcher* dispatcher = DialogDispatcher();
    if (!dispatcher) return false;
    // The same response object serves one dialog after another, so the previous answer is cleared
    // before the new request can write into it.
    m_dialogResponse.Reset();
    const uint64_t request = dispatcher->PostMessage(dialog, &m_dialogResponse, nullptr, nullptr, 0);
    if (request == IMessageDispatcher::kNoRequest) return false;
    m_uiDialogRequest = request;
    return true;
}

void OnlineMacroController::CancelWaitingDialog()
{
    if (m_uiDialogRequest == IMessageDispatcher::kNoRequest) return;
    // Once the player has answered, the response id is no longer the waiting one. That dialog is
    // left alone, so its answer stays readable.
    if (!m_dialogResponse.GetResponseId().IsEqual(kWaitingResponseId)) return;
    WithdrawDialog(false);
}

// Every label first withdraws an unanswered dialog, because it was asked for the step the flow is
// now leaving. The method returns true for labels it does not know as well.
bool OnlineMacroController::OnLabel(const FSMLabel& label)
{
    CancelWaitingDialog();
    const std::string_view text = label.view();
    if (text == "FromRace" || text == "FromRace_Forced") {
        OnReturnFromRace(label);
    } else if (text == "FromRace_Error") {
        // Both ghost flags are dropped, so a ghost from the failed race cannot choose the level-up
        // label after a later one.
        m_abGhostFlags[0] = m_abGhostFlags[1] = false;
        if (m_pManager) m_pManager->Reset();
        FireLabel("ExitBackLabel");
    } else if (text == "EXIT_INVITE") {
        LetRaceGo();
        // Remembered as the last stage, as after a normal return, so that ApplyTrackSetup compares
        // the next stage with it.
        m_lastTrack = m_playerChoices.GetTrackKey();
    }
    return true;
}

bool OnlineMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    // Answered here without calling the base, whose own handling of "START_GAME" therefore does
    // not run in this mode.
    if (text == "START_GAME") return false;
    if (text == "EXIT_TO_RACE") {
        // Without a session no race can be set up: the event is refused, `o_label` stays as it was
        // and nothing is handed over.
        if (Session()) {
            PrepareExitToRace(o_label);
            return true;
        }
        // The reason the session was lost reaches the error module.
        EnableErrorReporting(true);
        return false;
    }
    return CMacroController::OnEvent(event, o_label);
}

void OnlineMacroController::FireProfileChangeLabel()
{
    // The label goes out before the manager is reset; OnProfileChange does the two in the opposite
    // order, resetting first.
    GameModeMacroController::FireProfileChangeLabel();
    if (m_pManager) m_pManager->Reset();
}

void OnlineMacroController::OnProfileChange()
{
    if (m_pManager) m_pManager->Reset();
    GameModeMacroController::OnProfileChange();
}

void OnlineMacroController::PrepareExitToRace(FSMLabel& o_label)
{
    // Must come first: it calls ResetRace and refills the event, so running it after the track
    // set-up or StartNextRace would undo the race prepared below.
    PrepareParticipants();
    if (Session()) {
        ApplyTrackSetup(DB::FindTrack(m_pConfig->GetPlayerChoice().m_oTrackKey), &m_playerChoices, m_lastTrack);
        m_pConfig->StartNextRace();
    }
    // The hand-over comes last, when the event has its players, track and set-up; LetRaceGo takes
    // it back on the return.
    HandOverRace(m_pConfig->GetRaceEvent());
    o_label = std::string_view("EXIT_TO_RACE_ONLINE");
}

void OnlineMacroController::PrepareParticipants()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) return;
    // A player who never got a car of his own races the one he would have been given.
    SendLocalCarIfNone();
    const int32_t mode = DB::GetOnlineConfig().m_iOnlineMode;
    // The first row of kModeKinds is the fallback for a mode that no row names. In that case the
    // sound code is set, but the statistics mode stays as it was.
    int32_t soundCode = kModeKinds[0].soundCode;
    for (const ModeKind& kind : kModeKinds)
        if (kind.onlineMode == mode) {
            soundCode = kind.soundCode;
            SetStatsMode(ZUN::CObjectId(kind.statsGame));
        }
    GetSoundProvider().SetGameModeCode(soundCode);

    // The event and its results start empty; the cars' level labels start with the prefix.
    m_pConfig->ResetRace();
    m_levelPrefix = GameData::GetLocalisedText("OL_LEVEL_VAL");
    GameData::OnlineSingleStageContainer& event = m_pConfig->GetContainer();
    event.SetLevelPrefix(&m_levelPrefix);
    // The cars come from the player's roster.
    event.SetPlayerChoice(&m_pConfig->GetPlayerChoice());
    // The race settings take the stage from the player's choices, which StartRace has already
    // brought in line with the match.
    const ZUN::CObjectId track = m_pConfig->GetPlayerChoice().m_oTrackKey;
    event.GetRaceSettings().Track = track;

    // The players in list order, those the session holds data for counted; spectators watch.
    std::vector<NET::CGS_NetPlayer*> listed;
    session->GetNetPlayers(listed);
    // `counted`, `records` and `names` grow together, so one index means the same player in all
    // three. That index also becomes the player's list index and the one FindPartnerIndex returns.
    std::vector<ListedPlayer> counted;
    std::vector<const ONLINE::PlayerData*> records;
    std::vector<const char16_t*> names;
    for (const NET::CGS_NetPlayer* player : listed) {
        // Spectators, null entries and players without a session record are left out. They take no
        // index, so they do not shift the pairing of those who race.
        if (!player || ONLINE::OnlineSessionBase::IsSpectator(player)) continue;
        const ONLINE::PlayerData* record = session->FindPlayer(player->GetId());
        if (!record) continue;
        counted.push_back({player->GetId(), true});
        records.push_back(record);
        names.push_back(player->GetName());
    }
    const uint64_t localId = session->GetLocalPlayerId();
    const int32_t partner = FindPartnerIndex(counted, localId);
    const bool superSpecialTrack = DB::IsTrackSuperSpecialStage(track);
    // In a super special stage match AddPlayer gets true for each car; in the other modes it gets
    // true just for the local player's car.
    const bool everyCarDriven = mode == kSuperSpecialStageMatch;
    auto* gameSession = dynamic_cast<ONLINE::CXR_OnlineSession*>(session);
    for (size_t i = 0; i < records.size(); ++i) {
        const ONLINE::PlayerData& record = *records[i];
        GameData::OLPlayerData player;
        player.SetName(names[i]);
        player.m_uiPlayerId = record.m_uiPlayerId;
        player.m_bIsLocal = record.m_uiPlayerId == localId;
        player.m_iListIndex = int32_t(i);
        // Set for a single player at most: the one paired with the local player, and just on a
        // super special track outside the match kind in which all cars are driven. A partner of -1
        // matches no index.
        player.m_bFlag3 = superSpecialTrack && !everyCarDriven && int32_t(i) == partner;
        const ONLINE::PlayerGameData* data = gameSession ? gameSession->FindGameData(record.m_uiPlayerId) : nullptr;
        // A player without game data counts as having 0 points, so he still gets a rank and a rank
        // level.
        const int32_t points = data ? int32_t(data->m_ShortStats.GetStatValue("OverallPoints")) : 0;
        const DB::OnlineRanks& ranks = DB::GetOnlineConfig().m_Ranks;
        player.m_iRank = ranks.GetRank(points, nullptr, false);
        player.m_iRankLevel = ranks.GetRankLevelOfRank(player.m_iRank);
        // A record carries its choices as hashes: entry 0 names the driver and entry 1 the car.
        player.m_pDriver = DB::FindPilot(ZUN::CObjectId::FromHash(record.m_aChoiceIds[0]));
        player.m_pCar = DB::FindVehicle(ZUN::CObjectId::FromHash(record.m_aChoiceIds[1]));
        event.AddPlayer(player, player.m_bIsLocal || everyCarDriven);
    }
}

// Static, so that it can be installed as the grid's event source; it finds the mode through the
// controller chain. It returns false and leaves both outputs alone when no online mode runs.
// Otherwise the results and the series are pointers into the mode's configuration, valid while the
// mode lives.
bool OnlineMacroController::ReadGridEvent(CMacroController* owner, OL_StartingGridController::Event& event,
                                          const GameData::EventResult*& result)
{
    OnlineMacroController* online = FindOnlineMode(owner);
    if (!online) return false;
    result = &online->m_pConfig->GetResults();
    const GameData::PlayerChoice& choice = online->m_pConfig->GetPlayerChoice();
    event.mode = DB::GetOnlineConfig().m_iOnlineMode;
    event.stage = DB::FindTrack(choice.m_oTrackKey);
    event.rally = DB::FindRally(choice.m_oRallyKey);
    event.category = online->m_online.GetSelectedCategory();
    // Without a selected category the match data is asked instead; the category stays null if
    // there is no session or the hash is unknown.
    if (!event.category) {
        const ONLINE::OnlineSessionBase* session = online->Session();
        if (session) event.category = DB::FindCategoryByHash32(uint32_t(session->GetMatchData().GetInt("category")), false);
    }
    const GameData::OLChampionship& series = online->m_pConfig->GetChampionship();
    event.championshipRaces = int32_t(series.GetRaceCount());
    event.series = &series;
    return true;
}

void OnlineMacroController::LetRaceGo()
{
    HandOverRace(nullptr);
    // A race the overlay still named would keep it from following the next race built in
    // the same place.
    if (OLOverprintHolder* overprint = m_pManager ? m_pManager->GetOverprintHolder() : nullptr)
        if (OLOverprint* view = overprint->GetView()) view->StopObservingRace();
}

void OnlineMacroController::OnReturnFromRace(const FSMLabel& label)
{
    LetRaceGo();
    // Copied before the flags are cleared, because the choice of label below still depends on it.
    // Without a new ghost, flag 0 keeps its value.
    const bool newGhost = m_abGhostFlags[1];
    if (newGhost) m_abGhostFlags[0] = m_abGhostFlags[1] = false;
    // A forced return goes to the main page whether or not there is a new ghost, and switches
    // reporting on without waiting for an autosave.
    if (label.view() == "FromRace_Forced") {
        FireLabel("BackMainPageLabel");
        EnableErrorReporting(true);
    } else {
        // With autosave on, the menus switch reporting on once the save is over.
        if (!IsAutosaveOn()) EnableErrorReporting(true);
        FireLabel(newGhost ? "BackLevelUPLabel" : "BackLevelUPOnlyProgLabel");
    }
    // Taken once the return is handled, so ApplyTrackSetup can tell whether the next stage belongs
    // to the same rally.
    m_lastTrack = m_playerChoices.GetTrackKey();
}

void OnlineMacroController::OnStageEnd(const FSMLabel& /*returnLabel*/)
{
    // Ends the race in the configuration. The win count is then stored before the two
    // notifications, so an achievement that reads it when notified sees the current number.
    // Without a registry or container the count is skipped and the notifications still go out.
    m_pConfig->EndRace();
    static constexpr uint64_t kStatsContainer = ZUN::Hash64("StatsContainer");
    if (const dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry())
        if (auto* stats = static_cast<GameStats::StatsContainer*>(registry->Find(kStatsContainer)))
            stats->m_oAchievementStats.m_iOnlineSSSWon = int32_t(m_playerStats.GetStats().GetStatValue("SSS_WON"));
    NotifyAchievements("END_STAGE");
    NotifyAchievements("END_ONLINE_STAGE");
}

// Brings the mode's configuration in line with the match and then leaves for the race. It runs
// when the session reports its roster complete, or later from the queue if the menus were busy at
// that moment. Without a session it stops before any label is fired.
void OnlineMacroController::StartRace()
{
    m_abGhostFlags[0] = m_abGhostFlags[1] = false;
    // Marks the race as not yet closed by the match. OnRaceClosing changes the state, after which
    // OnRaceFinishedEvent ignores the race and an unfinished local player no longer counts as
    // having completed it.
    m_iRaceResultState = kRaceResultOpen;
    ONLINE::OnlineSessionBase* session = Session();
    if (IFSMParameterHandler* params = GetFsmParams()) params->SetParameter("IsLocalPlayerHost", m_online.IsHost());
    // Errors are kept quiet during the race; OnReturnFromRace or the end of the save afterwards
    // lets them through again.
    EnableErrorReporting(false);
    if (!session) return;
    // The results pages of this race count down as long as the match's kind asks.
    if (auto* game = dynamic_cast<ONLINE::CXR_OnlineSession*>(session)) game->ApplyResultsCountdown();
    session->StartLobbySyncKick();

    const ONLINE::MatchData& match = session->GetMatchData();
    // Match values are signed, while the database looks up unsigned 32-bit hashes. The cast keeps
    // the bits, so a stored -1 is looked up as 4294967295.
    const DB::Track* track = DB::FindTrackByHash32(uint32_t(match.GetInt("track")), false);
    const DB::Rally* rally = DB::FindRallyByHash32(uint32_t(match.GetInt("rally")), false);
    // The stage id set on the next line replaces this one, so the rally's id remains only when the
    // match's track is not found.
    if (rally) m_pPhantomSaveHelper->SetStageId(rally->GetId());
    if (track) m_pPhantomSaveHelper->SetStageId(track->GetId());
    SelectGhostSlot(1);
    if (rally) m_playerChoices.SetRally(rally->GetId());
    if (track) {
        m_playerChoices.SetTrack(track->GetId());
        // An ordinary stage counts as one lap; a super single stage takes the number from the
        // track, so a track with 3 laps sets 3 here.
        m_pConfig->GetResults().SetLapCount(track->m_bIsSuperSingleStage ? track->m_iLapCount : 1);
        m_pConfig->GetResults().SetSectorSource(track->m_bIsSuperSingleStage);
    }
    const int32_t damage = match.GetInt("damage");
    // A negative value leaves the damage setting as it was. The check also keeps the cast to
    // size_t from turning -1 into a huge index.
    if (damage >= 0) m_pConfig->SetDamageSetting(DB::GetGameConfigItem(size_t(damage)));
    m_pConfig->SetStartFlag(match.m_iMatchType == kSuperSpecialStageMatch ? 1 : 0);
    // Fired last: the flow may ask for the race as soon as it gets the label, and the choices,
    // laps and damage must be in place by then.
    FireLabel("GotoRaceExitLabel");
}

void OnlineMacroController::AddPending(int32_t action)
{
    // An action already waiting is not added again. A match start and a race start that both
    // arrive while the menus are busy leave one wait dialog in the queue.
    for (size_t i = 0; i < m_pendingActions.Count(); ++i)
        if (m_pendingActions[i] == action) return;
    m_pendingActions.PushBack(action);
}

void OnlineMacroController::RunPendingAction(int32_t action)
{
    if (action == kActionShowWait) ShowWaitDialog();
    else if (action == kActionStartRace) StartRace();
}

// Runs what was queued while the menus were busy, in the order it arrived. The queue is swapped
// into a local array first, so an action that queues another does not change the array being
// walked.
void OnlineMacroController::RunPendingActions()
{
    // An action may queue others; those wait for the next time.
    ZUN::CGrowableArray<int32_t> actions;
    actions.Swap(m_pendingActions);
    for (size_t i = 0; i < actions.Count(); ++i) RunPendingAction(actions[i]);
    actions.Clear();
    // Hands the emptied array back, with whatever room it still holds, unless an action queued
    // something new that the swap would lose.
    if (m_pendingActions.Count() == 0) m_pendingActions.Swap(actions);
}

// Reporting comes back unless it was already off when the menus became busy. The ready flag is set
// before the queue runs, so events raised by those actions are handled at once and not queued
// behind them.
void OnlineMacroController::OnMenusReady()
{
    if (!m_bReportingWasOff) EnableErrorReporting(true);
    m_bMenusReady = true;
    RunPendingActions();
}

void OnlineMacroController::OnMenusBusy()
{
    // Has to be read before reporting is switched off on the next line; afterwards it would be
    // true whatever the earlier state was. Without a manager it is false.
    m_bReportingWasOff = m_pManager && !m_pManager->IsErrorReportingEnabled();
    EnableErrorReporting(false);
    m_bMenusReady = false;
}

// Kind 1, used for a race, selects slot 0 and mode 0; kind 0, used by the constructor and by the
// ghost page, selects slot 1 and mode 1. Another kind changes neither, but the ghost flags are
// cleared in each case.
void OnlineMacroController::SelectGhostSlot(int32_t kind)
{
    m_abGhostFlags[0] = m_abGhostFlags[1] = false;
    if (kind == 1) {
        m_iGhostSlot = 0;
        m_iGhostMode = 0;
    } else if (kind == 0) {
        m_iGhostSlot = 1;
        m_iGhostMode = 1;
    }
}

void OnlineMacroController::PublishStageKind()
{
    const ONLINE::OnlineSessionBase* session = Session();
    // Without a session the flow is told false, so a value from an earlier match does not linger.
    const bool superStage = session && session->GetMatchData().m_iMatchType == kSuperSpecialStageMatch;
    if (IFSMParameterHandler* params = GetFsmParams()) params->SetParameter("IsSSStage", superStage);
}

// Argument 0 opens the voting count-down and 1 closes it and leads to the voting page. Outside a
// super special stage match the series vote is let through just in the series mode after its first
// race: at race index 0 it is ignored, at index 1 it passes.
void OnlineMacroController::OnVotingEvent(int32_t argument)
{
    const ONLINE::OnlineSessionBase* session = Session();
    if (!session || session->GetCurrentVoteKey() == 0) return;
    // In a series the stage vote opens only between its races.
    if (session->GetCurrentVoteKey() == kSeriesVote && session->GetMatchData().m_iMatchType != kSuperSpecialStageMatch &&
        !(DB::GetOnlineConfig().m_iOnlineMode == kSeriesOnlineMode && m_pConfig->GetChampionship().GetCurrentRaceIndex() > 0))
        return;
    // Votes are dropped and not queued while the menus are busy, unlike the wait dialog and the
    // race start.
    if (!m_bMenusReady) return;
    CXR_OLBaseViewHelper* helper = m_pManager ? m_pManager->GetViewHelper() : nullptr;
    if (argument == 0) {
        // Guards the counter: a second open event before the close shows the count-down again but
        // counts as the same opening.
        if (!m_dialogs.votingCountdownOpen) {
            m_dialogs.votingCountdownOpen = true;
            ++m_dialogs.votingCountdownOpened;
        }
        // The count-down over whatever page is on screen.
        if (helper) helper->ShowVotingCountdown();
    } else if (argument == 1) {
        m_dialogs.votingCountdownOpen = false;
        if (helper) helper->CloseVotingCountdown();
        FireLabel("GotoVotingLabel");
    }
}

void OnlineMacroController::RefreshStatisticsIfDue()
{
    // Several events can ask within a short time. The constructor starts the timer, so the first
    // refresh comes no sooner than kStatsRefreshSeconds after that, and each later one at least as
    // long after the one before.
    if (m_statsTimer.GetElapsedSeconds() < kStatsRefreshSeconds) return;
    m_statsTimer.StartSeconds(kStatsRefreshSeconds);
    ++m_iStatsRefreshes;
}

// Puts the stage's ideal preset into the player's set-up unless he should keep his own. It does
// nothing for a null track or null choices, for a track that belongs to no rally, or for choices
// that are not the default module, since the preset is written through that class.
void OnlineMacroController::ApplyTrackSetup(const DB::Track* track, IPlayerChoices* choices,
                                            const ZUN::CObjectId& lastTrack)
{
    if (!track || !choices) return;
    const DB::Rally* rally = DB::FindRallyOfStage(track->GetId());
    if (!rally) return;
    auto* concrete = dynamic_cast<DefaultPlayerChoicesModule*>(choices);
    if (!concrete) return;
    GameData::PlayerChoice& current = concrete->GetCurrent();
    const DB::Rally* lastRally = lastTrack.IsEmpty() ? nullptr : DB::FindRallyOfStage(lastTrack);
    const bool sameRally = lastRally && lastRally->GetId() == rally->GetId();
    const bool anotherSuperStage = track->m_bIsSuperSingleStage && !(track->GetId() == lastTrack);
    // A set-up is kept from one stage to the next within a rally. Going from stage A to stage B of
    // the same rally changes nothing; another rally, an empty preset or a different super single
    // stage brings the ideal preset in.
    if (sameRally && !current.GetPreset(0)->IsEmpty() && !anotherSuperStage) return;
    if (const DB::IIdealSettings* ideal = DB::FindIdealSettings(track->m_oIdealPreset)) {
        const GameData::DynamicPreset preset(*ideal);
        current.SetPreset(preset, 0);
        // The module's source gets the same preset as its current choices, so the two do not
        // disagree about the set-up.
        if (GameData::PlayerChoice* source = concrete->GetSource()) source->SetPreset(preset, 0);
    }
}

void OnlineMacroController::SendLocalCarIfNone()
{
    ONLINE::OnlineSessionBase* session = Session();
    const ONLINE::PlayerData* local =
        session && session->IsLocalPlayerListed() ? session->GetLocalPlayerRecord() : nullptr;
    // A car id of 0 means that no car has been sent yet; a record with another value is left as it
    // is.
    if (!local || local->m_aChoiceIds[1] != 0) return;
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(session->GetMatchData().GetInt("category")), false);
    const DB::Roster* roster = category ? DB::GetOfficialRoster(category->GetId()) : nullptr;
    if (!roster) return;
    ZUN::CObjectId driver = m_playerChoices.GetPilotKey(0);
    // A driver without a car in the category's official roster is replaced by the first entry of
    // that roster. An empty roster gives an empty id, and then nothing is sent.
    if (driver.IsEmpty() || !DB::GetRosterEntryVehicle(roster->GetId(), driver))
        driver = roster->GetCount(false) > 0 ? roster->GetAt(0).m_oDriver : ZUN::CObjectId();
    if (!driver.IsEmpty()) OnlineModule::SendPlayerCar(session, driver, roster->GetId());
}

void OnlineMacroController::FollowSession()
{
    ONLINE::OnlineSessionBase* session = Session();
    // Several manager events call this, so an unchanged session returns at once and is not
    // observed twice. A changed one is let go before the new one is taken, so one session at most
    // is observed.
    if (session == m_pSession) return;
    ForgetSession();
    m_pSession = session;
    if (m_pSession) m_pSession->AddObserver(this);
}

void OnlineMacroController::ForgetSession()
{
    // Also called when the session reports that it closed, so that m_pSession does not go on
    // pointing at a session that is gone.
    if (m_pSession) m_pSession->RemoveObserver(this);
    m_pSession = nullptr;
}

// Copies the category, rally and track of the match into the player's choices. Each is looked up
// separately, and one the database does not know leaves the matching choice unchanged.
void OnlineMacroController::RefreshChoicesFromMatch()
{
    const ONLINE::OnlineSessionBase* session = Session();
    if (!session) return;
    const ONLINE::MatchData& match = session->GetMatchData();
    // The match's category first: its official roster is where the menus (the set-up pages
    // among them) find the player's car.
    if (const DB::Category* category = DB::FindCategoryByHash32(uint32_t(match.GetInt("category")), false))
        m_playerChoices.SetTeamCategory(category->GetId());
    if (const DB::Rally* rally = DB::FindRallyByHash32(uint32_t(match.GetInt("rally")), false))
        m_playerChoices.SetRally(rally->GetId());
    if (const DB::Track* track = DB::FindTrackByHash32(uint32_t(match.GetInt("track")), false)) {
        m_playerChoices.SetTrack(track->GetId());
        ApplyTrackSetup(track, &m_playerChoices, m_lastTrack);
        // The menu's scene stands on the surface of the match's stage.
        const CTrackGfxZunMng* graphics = CTrackGfxZunMng::GetInstance();
        // The showroom keeps its surface when the track has no graphics entry or the 3D resources
        // module is not there.
        const CTrackGfxZun* entry = graphics ? graphics->FindTrackGfx(track->GetId()) : nullptr;
        IResources3dModule* resources = GetModule<IResources3dModule>();
        if (entry && resources) resources->SetShowRoomSurface(entry->m_szId.c_str());
    }
}

void OnlineMacroController::OnManagerEvent(int32_t event)
{
    switch (event) {
    case ONLINE::OnlineManagerBase::kEventSessionCreated:
        // The links made here point at this mode's members or capture `this`. The destructor
        // clears the driver choice, the own-choice source and the statistics provider again if the
        // session outlives the mode.
        if (auto* session = dynamic_cast<ONLINE::CXR_OnlineSession*>(Session())) {
            session->SetChampionshipStandings(&m_pConfig->GetChampionship());
            // The player's own record carries his short statistics (the row read from the
            // service at login): the lobby shows his level from it and the others are sent it.
            session->SetStatsProvider(&m_playerStats.GetStats());
            // A hosted match tells its spectators how the players race the current race.
            OLSpectatorRaceInfo::Install(*session);
            // The player's own record starts with the driver he chose, when the match's
            // category has him.
            session->SetDriverChoice([this](const DB::Category&) { return m_playerChoices.GetPilotKey(0); });
            // The lobby shows the car of the driver and roster the player chose.
            session->SetOwnChoiceSource([this, session] {
                // Tries the chosen driver and roster first and keeps them if they name a car.
                // Otherwise it takes the driver from the player's record with the official roster
                // of the match's category. If the record or that roster is missing, the first
                // choice is returned although it names no car.
                ONLINE::CXR_OnlineSession::OwnChoice own;
                if (const IPlayerChoices* choices = GetModule<IPlayerChoices>())
                    own = {choices->GetPilotKey(0), choices->GetCurrentRosterKey()};
                // Until the player chooses a driver of his roster he races the one his record
                // was born with, in the official roster of the match's category.
                if (DB::GetRosterEntryVehicle(own.roster, own.driver)) return own;
                const ONLINE::PlayerData* record = session->GetLocalPlayerRecord();
                // The category as the session gave the record its car (an unknown one: the first).
                const DB::Category* category =
                    DB::FindCategoryByHash32(uint32_t(session->GetMatchData().GetInt("category")), false);
                const DB::Roster* roster = category ? DB::GetOfficialRoster(category->GetId()) : nullptr;
                if (!record || !roster) return own;
                return ONLINE::CXR_OnlineSession::OwnChoice{ZUN::CObjectId::FromHash(record->m_aChoiceIds[0]),
                                                            roster->GetId()};
            });
        }
        // Done for each new session, whatever its class, so standings of an earlier series do not
        // carry over.
        m_pConfig->GetChampionship().Reset();
        break;
    // Does everything event 1 does and also sends a car for a player without one. That comes
    // before the choices are refreshed. The second FollowSession finds the same session and
    // returns at once.
    case 2:
        NotifyAchievements("IN_LOBBY");
        FollowSession();
        SendLocalCarIfNone();
        [[fallthrough]];
    case 1:
        FollowSession();
        RefreshChoicesFromMatch();
        RefreshStatisticsIfDue();
        PublishStageKind();
        PreloadLocalCar();
        break;
    case ONLINE::OnlineManagerBase::kEventStatsWritten:
        // The written statistics took the malus of the races left unfinished: they cost
        // nothing more.
        m_unfinishedRaces.Clear();
        // After a race the upload runs quietly: no dialogs, no login.
        StartGhostUpload(false);
        break;
    case 5:
    case ONLINE::OnlineManagerBase::kEventErrorWaiting:
        // A wait dialog or race start still queued would otherwise run when the menus come back,
        // after the event that made it pointless.
        ClearPendingActions();
        break;
    default:
        break;
    }
}

void OnlineMacroController::OnSessionEvent(int32_t event, uintptr_t argument)
{
    using Session = ONLINE::OnlineSessionBase;
    switch (event) {
    case Session::kEventSessionClosed:
        // The count-down is marked closed along with the session, so the first vote of the next
        // one counts as a new opening.
        m_dialogs.votingCountdownOpen = false;
        ForgetSession();
        break;
    case Session::kEventMatchDataChanged:
        RefreshChoicesFromMatch();
        break;
    case Session::kEventMatchStarting:
        if (m_bMenusReady) ShowWaitDialog();
        else AddPending(kActionShowWait);
        break;
    case Session::kEventRaceStarting:
        if (m_bMenusReady) {
            ShowWaitDialog();
            PreloadLocalCar();
        } else {
            // Only the dialog is queued. The car preload is left out here; manager events 1 and 2
            // run it too.
            AddPending(kActionShowWait);
        }
        break;
    case Session::kEventRosterComplete:
        // The race starts at once if the menus are ready; a second such event while they are busy
        // does not queue a second start.
        if (m_bMenusReady) StartRace();
        else AddPending(kActionStartRace);
        break;
    case Session::kEventMatchEnded:
        RefreshStatisticsIfDue();
        break;
    case Session::kEventVote:
        OnVotingEvent(int32_t(argument));
        break;
    case Session::kEventRaceClosing:
        OnRaceClosing();
        break;
    default:
        break;
    }
}

void OnlineMacroController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    // Sources are compared as IObject pointers, because a cast to a base class can change the
    // address. The argument is read according to the source: a number from the session, a result
    // pointer from the upload flow.
    if (m_pManager && source == static_cast<IObject*>(m_pManager)) OnManagerEvent(event);
    else if (m_pSession && source == static_cast<IObject*>(m_pSession)) OnSessionEvent(event, argument);
    else if (m_pUploadFlow && source == static_cast<IObject*>(m_pUploadFlow) &&
             (event == PhantomUploadFlowHelper::kGhostUploaded || event == PhantomUploadFlowHelper::kUploadEndedBadly))
        OnGhostUploadEnded(event, reinterpret_cast<const NET::GameClipHelperResult*>(argument));
}

PhantomUploadFlowHelper* OnlineMacroController::GetGhostUploadFlow() const
{
    return m_pManager ? dynamic_cast<PhantomUploadFlowHelper*>(m_pManager->GetGhostUploadFlow()) : nullptr;
}

// Rebuilds the list of experience gains for one race. A finished race in mode 103 applies the
// stage, series, race-statistics and malus rules in that order. An unfinished super special stage
// match applies its win rule and the malus, and other unfinished races take the consolation,
// race-statistics and malus rules.
void OnlineMacroController::ApplyExperienceGains(DB::ExperienceGainList& list, const ONLINE::OLExperienceOwner& owner,
                                                 const DB::Category* category, int32_t mode, bool finished)
{
    list.Clear();
    list.m_pMatchCategory = category;
    list.m_iOnlineMode = mode;
    ONLINE::OLExperienceGain* rules[] = {&m_rallyChampExperience, &m_stageExperience,  &m_sssWinExperience,
                                         &m_consolationExperience, &m_raceStatsExperience, &m_malusExperience,
                                         &m_cheatExperience};
    for (ONLINE::OLExperienceGain* rule : rules) rule->SetOwner(&owner);
    const bool series = mode == 102 || mode == 103;
    if (finished) {
        m_stageExperience.Apply(list);
        if (series) m_rallyChampExperience.Apply(list);
        m_raceStatsExperience.Apply(list);
    } else if (mode == kSuperSpecialStageMatch) {
        m_sssWinExperience.Apply(list);
    } else {
        m_consolationExperience.Apply(list);
        m_raceStatsExperience.Apply(list);
    }
    m_malusExperience.Apply(list);
    ONLINE::CXR_OnlineManager* manager = m_pManager;
    // Levels requested through the manager are granted once: the request is cleared after use, so
    // the next race does not grant them again.
    if (manager && manager->GetGainOneLevel() >= 1) {
        m_cheatExperience.SetSuperSpecialStage(mode == kSuperSpecialStageMatch);
        m_cheatExperience.SetLevels(manager->GetGainOneLevel());
        m_cheatExperience.Apply(list);
        manager->ClearGainOneLevel();
    }
    // The rules read the race only while the list is built.
    for (ONLINE::OLExperienceGain* rule : rules) rule->SetOwner(nullptr);
}

// Builds the gains, gathers the local player's results into a statistics row and submits it. The
// gains are built before the session is checked, so the list is fresh even when the method returns
// false. Results are expected in finishing order, since the places logged further down come from
// the index.
bool OnlineMacroController::WriteRaceStatistics(const ONLINE::OLExperienceOwner& race,
                                               const std::vector<ONLINE::RaceResultEntry>& results,
                                               const ONLINE::RaceStatistics& statistics)
{
    DB::OnlineConfig& config = DB::GetOnlineConfig();
    const int32_t mode = config.m_iOnlineMode;
    const DB::Category* category = m_online.GetSelectedCategory();
    const auto local = std::find_if(results.begin(), results.end(), [](const ONLINE::RaceResultEntry& r) { return r.m_bLocal; });
    // A local player who is missing from the results counts as not finished.
    const bool finished = local != results.end() && local->m_bFinished;
    ApplyExperienceGains(config.m_ExperienceGains, race, category, mode, finished);
    ONLINE::OnlineSessionBase* session = Session();
    // Without a manager or a session, or outside the racing state, nothing is submitted.
    // OnRaceEnded therefore writes the statistics before it reports the end of the match.
    if (!m_pManager || !session || session->GetMatchMakerState() != ONLINE::OnlineManagerBase::kMMRacing) return false;

    // The category as the statistics name it (the online configuration's entry of the
    // race's category), and every category of the configuration for the points per category.
    const char* categoryName = nullptr;
    std::vector<ONLINE::StatsCategory> categories;
    for (size_t i = 0; i < config.m_aCategories.Count(); ++i) {
        const DB::OnlineCategoryEntry& entry = config.m_aCategories[i];
        categories.push_back({entry.m_szName, entry.m_pCategory});
        // The name stays null if the configuration does not list the race's category; the list of
        // all categories is filled either way.
        if (category && entry.m_pCategory == category) categoryName = entry.m_szName;
    }
    const DB::Track* track = m_online.GetSelectedTrack();
    const DB::Rally* rally = m_online.GetSelectedRally();
    const std::string stage = ONLINE::StatKeys::GetStageName(rally ? rally->m_szGameSpyName.c_str() : nullptr,
                                                             track ? track->m_szGameSpyName.c_str() : "");
    ONLINE::RankWriteStatsHelper writer(categoryName, stage, track && track->m_bIsSuperSingleStage, mode);
    writer.SetCategories(categories);
    const ONLINE::MatchData& match = session->GetMatchData();
    ONLINE::MatchAttributes attributes;
    attributes.m_bPrivate = match.GetInt("privacy") != 0;
    attributes.m_iPolicy = match.GetInt("policy");
    attributes.m_iStageCount = match.GetInt("numstages");
    writer.SetMatchAttributes(&attributes);

    // The race counts as completed while the match has not closed it, or when the local player
    // finished. If the match closed it and he did not finish, it is not completed, and a super
    // special stage match is also marked as such.
    const bool completed = m_iRaceResultState == kRaceResultOpen || finished;
    const bool superSpecialNotCompleted = !completed && mode == kSuperSpecialStageMatch;
    if (finished)
        if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("ONLINE_RACE_FINISHED", true);
    writer.GatherRaceResults(results, statistics, config.m_ExperienceGains, completed, superSpecialNotCompleted);
    // The level-up page after the race counts the player's points up to the row's.
    m_playerStats.MergeRace(config.m_ExperienceGains, category, mode == kSuperSpecialStageMatch);
    if (auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(session))
        own->GetGameData(own->GetLocalPlayerId()).SetShortStats(m_playerStats.GetStats());

    // The host logs the finishing places for every machine: the winner, then each other
    // player still in the match who races.
    if (session->IsHost()) {
        // The current players are fetched because someone may have left since the results were
        // made; those who left or just watch get no place logged, apart from the winner.
        std::vector<NET::CGS_NetPlayer*> players;
        session->GetNetPlayers(players);
        for (size_t i = 0; i < results.size(); ++i) {
            const uint64_t id = results[i].m_uiPlayerId;
            const auto player = std::find_if(players.begin(), players.end(), [id](const NET::CGS_NetPlayer* p) {
                return p && p->GetId() == id;
            });
            // The winner is logged without looking him up, so his line appears even if he has
            // already left. The others log their place as index plus one: index 2 gives place 3.
            if (i == 0) {
                session->SendLogEvent(ONLINE::CXR_OnlineSession::kLogFinishWon, 0, id);
                session->AddPlayerLogLineById(
                    ONLINE::CXR_OnlineSession::LogEventText(ONLINE::CXR_OnlineSession::kLogFinishWon), id);
            } else if (player != players.end() && !ONLINE::OnlineSessionBase::IsSpectator(*player)) {
                session->SendLogEvent(ONLINE::CXR_OnlineSession::kLogFinishPosition, uint8_t(i + 1), id);
                session->AddLogLine(ONLINE::CXR_OnlineSession::LogEventText(ONLINE::CXR_OnlineSession::kLogFinishPosition),
                                    id, int32_t(i + 1));
            }
        }
        // The series' last race: its winner too (the championship's standings, or the
        // rally's standings after this race).
        const GameData::OLChampionship& series = m_pConfig->GetChampionship();
        if ((mode == 102 || mode == 103) && series.HasStarted() && series.IsLastRace()) {
            // Mode 103 reads the standings of the whole championship; mode 102 reads the current
            // snapshot, which can be null. No winner is logged for empty standings.
            const GameData::OLChampionship::Standings* standings =
                mode == 103 ? &series.GetStandings() : series.GetCurrentSnapshot();
            if (standings && standings->m_uiCount > 0) {
                const uint64_t winner = standings->m_aEntries[0].m_Player.m_uiPlayerId;
                const uint8_t kind = mode == 103 ? ONLINE::CXR_OnlineSession::kLogChampionshipWon
                                                 : ONLINE::CXR_OnlineSession::kLogRallyWon;
                session->SendLogEvent(kind, 0, winner);
                session->AddPlayerLogLineById(ONLINE::CXR_OnlineSession::LogEventText(kind), winner);
            }
        }
    }
    // Submitted last, once the writer has its categories, match attributes and results.
    m_pManager->SubmitStatsWrite(writer);
    return true;
}

bool OnlineMacroController::WriteRaceStatistics()
{
    // A race whose match was lost under it ended on this machine alone: nothing of it counts.
    if (const auto* online = dynamic_cast<const CRaceOnline*>(CurrentRace.Get()); online && online->WasSessionLost()) return false;
    const DB::Track* track = m_online.GetSelectedTrack();
    // Lives on the stack for this one write. The gain rules point at it while the list is built
    // and drop it before ApplyExperienceGains returns.
    OnlineRaceExperienceOwner race(m_pConfig->GetResults(), Session(), track && track->m_bIsSuperSingleStage);
    race.SetSeries(&m_pConfig->GetChampionship());
    race.SetUnfinishedRaceRecords(m_online.GetUnfinishedRaceRecords());
    // The local player's race as the game statistics observed it.
    static constexpr uint64_t kRaceStatsContainer = ZUN::Hash64("StatsContainer");
    const dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    const auto* observed =
        registry ? static_cast<const GameStats::StatsContainer*>(registry->Find(kRaceStatsContainer)) : nullptr;
    // Null when the registry or its container does not exist, so the write goes on without the
    // observed race.
    race.SetRaceStats(observed ? &observed->Race : nullptr);
    return WriteRaceStatistics(race, race.GetEntries(), race.GetLocalStatistics());
}

void OnlineMacroController::OnRaceEnded()
{
    // Comes before the report, because the write requires the racing state and reporting the end
    // may change it. The report itself is the host's task and goes out even if nothing was
    // written.
    WriteRaceStatistics();
    if (ONLINE::OnlineSessionBase* session = Session(); session && session->IsHost()) session->ReportMatchEnd();
}

void OnlineMacroController::FinaliseRaceResults() { m_pConfig->RecordRaceResults(); }

// Rebuilds the race's standings with one row for each participant who has results. If B and A
// finished in that order and the race has cars A, B and C, the rows are B, A, C.
void OnlineMacroController::FillRaceParticipantTable()
{
    CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    // Those with results first (in the order they came in), then the race's cars, then the
    // participants raced here as phantoms only.
    struct Row {
        ParticipantId participant;
        const CAbsVehicleResults* results;
    };
    std::vector<Row> order;
    const auto listed = [&order](const ParticipantId& id) {
        return std::any_of(order.begin(), order.end(), [&id](const Row& r) { return r.participant.IsEqual(id); });
    };
    const auto* online = dynamic_cast<const CRaceOnline*>(race);
    const NetRaceMng* manager = online ? online->GetOnlineManager() : nullptr;
    // The id comes from the participant's car where there is one, and otherwise from his network
    // key. The duplicate check compares these ids, so a participant met again through his car is
    // recognised.
    const auto rowOf = [](const NetRaceParticipant& p, const VData* car) {
        return Row{car ? car->participant : ParticipantId::ConstructFromGuid(p.key.id), p.results};
    };
    // This manager is null for a race that is not online; the first and last passes are then
    // skipped and the cars alone fill the table.
    if (manager)
        for (const NetRaceParticipant* p : manager->GetFinishedList())
            if (p && p->results) order.push_back(rowOf(*p, manager->GetParticipantCar(p->raceIndex)));
    for (int i = 0; i < race->GetNumVehicles(); ++i)
        if (const VData* v = race->GetVData(i); v && v->results && !listed(v->participant))
            order.push_back(Row{v->participant, v->results});
    for (int i = 0; manager && i < manager->GetParticipantCount(); ++i)
        if (const NetRaceParticipant* p = manager->GetParticipant(i); p && p->results)
            if (const Row row = rowOf(*p, manager->GetParticipantCar(i)); !listed(row.participant)) order.push_back(row);
    RaceStandings& table = race->GetStandings();
    // Resized to the exact count, so rows left from an earlier, longer list drop off.
    table.Entries.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        RaceStandings::Entry& entry = table.Entries[i];
        const CAbsVehicleResults& results = *order[i].results;
        entry.Participant = order[i].participant;
        for (int k = 0; k < RaceStandings::kMaxSplits; ++k) entry.SplitTimes[k] = results.fPartialRaceTime[k];
        // A disconnected participant counts as out of the race even if his own result does not say
        // so.
        entry.OutOfRace = results.bOut || results.bDisconnected;
    }
}

// The match ends the race from outside. A race that has begun is told to close and nothing is
// written here; one that has not begun, or is not there, has its results recorded and its
// statistics written at once.
void OnlineMacroController::OnRaceClosing()
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session) return;
    CAbsRace* race = CurrentRace.Get();
    auto* online = dynamic_cast<CRaceOnline*>(race);
    if (online && online->HasBegun()) {
        // Set before the race is told to close, so that anything it calls back already sees a race
        // closed by the match.
        m_iRaceResultState = kRaceResultClosedRunning;
        online->CloseForMatchEnd();
    } else {
        m_iRaceResultState = kRaceResultClosed;
        // Recorded first, because WriteRaceStatistics reads the results that this call completes.
        FinaliseRaceResults();
        WriteRaceStatistics();
        if (online) online->EndOpenEntrants(true);
    }
    if (session->IsHost()) session->ReportMatchEnd();
}

void OnlineMacroController::OnRaceFinishedEvent()
{
    ISoundProviderConfig* sounds = GetModule<ISoundProviderConfig>();
    // Skipped once the match has closed the race, so the progress sound and the achievement below
    // belong to races that ended by themselves.
    if (!sounds || m_iRaceResultState != kRaceResultOpen) return;
    GameData::OLRaceResults& results = m_pConfig->GetResults();
    // Sorts a list of pointers, which leaves the stored results in their own order. The stable
    // sort keeps equal rows as they were.
    std::vector<const GameData::OLSingleStageItemResult*> rows;
    for (uint32_t i = 0; i < results.GetCount(); ++i)
        if (const auto* item = dynamic_cast<const GameData::OLSingleStageItemResult*>(results.GetResult(i)))
            rows.push_back(item);
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
        return GameData::OLSingleStageItemResult::RanksBefore(*a, *b);
    });
    const auto local = std::find_if(rows.begin(), rows.end(), [](const auto* r) { return r->GetPlayer().m_bIsLocal; });
    if (local == rows.end()) return;
    const bool finished = (*local)->HasFinished();
    if (finished)
        if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("ONLINE_RACE_FINISHED", true);
    // The place is passed counting from zero: the best row gives 0 and the third gives 2.
    sounds->SetStageProgress(finished, int32_t(local - rows.begin()));
    sounds->ApplyStageProgress();
}

// Uploads the ghost of the last race if there is one to send. It returns false when the phantom
// module or the upload flow is missing or the ghost cannot be uploaded. True means that the upload
// was started; its end arrives through OnNotify.
bool OnlineMacroController::StartGhostUpload(bool showDialogs)
{
    IPlayerChoices* choices = GetModule<IPlayerChoices>();
    IPhantomModule* ghosts = GetModule<IPhantomModule>();
    // The modules are handed over on each call and before CanUpload, whose answer depends on them.
    m_uploadFromResults.SetModules(choices, GetModule<IPlayerCustomDataModule>(), ghosts);
    if (!ghosts || !m_uploadFromResults.CanUpload()) return false;
    PhantomUploadFlowHelper* flow = GetGhostUploadFlow();
    if (!flow) return false;
    flow->Setup(ghosts, choices, showDialogs);
    flow->Start(false);
    return true;
}

void OnlineMacroController::OnGhostUploadEnded(int32_t event, const NET::GameClipHelperResult* result)
{
    PhantomUploadFlowHelper::StoreUploadedTime(GetModule<IPlayerCustomDataModule>(), GetModule<IPhantomModule>(), event,
                                               result);
}

// Loads the player's chosen car for the menu scene ahead of time. It does nothing when the choices
// or the resources module is missing, or when the driver has no car in the current roster.
void OnlineMacroController::PreloadLocalCar()
{
    IPlayerChoices* choices = GetModule<IPlayerChoices>();
    IResources3dModule* resources = GetModule<IResources3dModule>();
    if (!choices || !resources) return;
    const ZUN::CObjectId driver = choices->GetPilotKey(0);
    const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(choices->GetCurrentRosterKey(), driver);
    if (driver.IsEmpty() || !vehicle) return;
    // The three lists are read side by side, one entry per car, so the empty extra id is pushed to
    // keep them the same length.
    ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
    drivers.PushBack(driver);
    vehicles.PushBack(vehicle->GetId());
    extras.PushBack(ZUN::CObjectId());
    resources->SetMenuCars(0, drivers, vehicles, extras);
}

// Pairs the players as 0 with 1, 2 with 3 and so on, and returns the index of the local player's
// partner. Local index 3 gives 2 and index 2 of four gives 3. Index 2 of three has no one after it
// and gives 1. A player alone or not listed gives -1.
int32_t OnlineMacroController::FindPartnerIndex(const std::vector<ListedPlayer>& players, uint64_t localId)
{
    int32_t counted = 0;
    int32_t local = -1;
    for (const ListedPlayer& player : players) {
        // Players without data take no index, so the result counts among those with data and fits
        // the caller's list of records.
        if (!player.hasData) continue;
        if (player.id == localId && local < 0) {
            local = counted;
            // The second of a pair races the first.
            if (local % 2 == 1) return local - 1;
        }
        ++counted;
    }
    // Covers a local player who was not found and one who has no opponent; without this check the
    // line below would also return -1 for a lone player, but an unlisted one could be given index
    // 0.
    if (local < 0 || counted < 2) return -1;
    // The first of a pair races the second; the last of an odd list races the one before.
    return local + 1 < counted ? local + 1 : local - 1;
}
