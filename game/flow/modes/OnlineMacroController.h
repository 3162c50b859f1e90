// The online game mode's controller: it owns the online race configuration and the modules
// the online pages and the online race reach, and turns the online manager's and the
// session's notifications into the menu flow's labels: the wait and vote-countdown dialogs,
// the jump to the voting page, the start of the race and the way back after it. While a
// save runs (the menus are busy) error reporting is held back and the session's requests
// to wait or to start the race are queued until the menus are ready again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <memory>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/menu/controllers/DefaultPhantomUploadFromResultsHelper.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameModeRaceBehaviourContainerModule.h"
#include "game/flow/modules/IOnlineModeHost.h"
#include "game/flow/modules/OnlineErrorModule.h"
#include "game/flow/modules/OnlineModule.h"
#include "game/flow/modules/OnlineRaceEventModule.h"
#include "game/flow/modules/PlayerStatsFetcher.h"
#include "game/flow/modules/PlayerStatsModule.h"
#include "game/flow/modules/SequenceModule.h"
#include "libs/onlinelib/RankWriteStatsHelper.h"
#include "game/gamedata/containers/OnlineSingleStageConfig.h"
#include "game/online/controllers/OL_StartingGridController.h"
#include "game/savegame/PhantomSaveHelper.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"
#include "libs/onlinelib/OLCheatExperience.h"
#include "libs/onlinelib/OLConsolationExperience.h"
#include "libs/onlinelib/OLMalusExperience.h"
#include "libs/onlinelib/OLRaceStatsExperience.h"
#include "libs/onlinelib/OLRallyChampExperience.h"
#include "libs/onlinelib/OLSSExperience.h"
#include "libs/onlinelib/OLSSSWinExperience.h"
#include "libs/onlinelib/UnfinishedRaceRecords.h"

namespace DB {
class Category;
class ExperienceGainList;
class Track;
}
namespace NET {
struct GameClipHelperResult;
}
namespace ONLINE {
class CXR_OnlineManager;
class OnlineSessionBase;
}
class IInviteModule;
class PhantomUploadFlowHelper;
namespace SaveSystem {
class SaveSystemLayer;
}

inline constexpr ZUN::TypeDescriptor kOnlineMacroControllerTypeDescriptor{"OnlineMacroController",
                                                                         &ZUN::kGameModeMacroControllerTypeDescriptor};

class OnlineMacroController : public GameModeMacroController, public IObject, public IOnlineModeHost {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOnlineMacroControllerTypeDescriptor;
    // Pending actions, run when the menus are ready again.
    static constexpr int32_t kActionShowWait = 1;
    static constexpr int32_t kActionStartRace = 2;
    static constexpr uint32_t kStatsRefreshSeconds = 600;
    // The race-result state while no result of the current race was handled.
    static constexpr int32_t kRaceResultOpen = 2;
    // The match closed under the race: with no race running here (its results are written
    // at once), or with a race that had begun (its own end writes them).
    static constexpr int32_t kRaceResultClosed = 0;
    static constexpr int32_t kRaceResultClosedRunning = 1;
    static constexpr int32_t kGhostSlots = 2;
    // The match type of super special stage matches, and the vote that, in a series,
    // opens only between its races.
    static constexpr int32_t kSuperSpecialStageMatch = 104;
    static constexpr int32_t kSeriesVote = 1001;
    static constexpr int32_t kSeriesOnlineMode = 102;

    // The dialogs the controller asks the online pages to show.
    struct Dialogs {
        int32_t waitShown = 0;
        bool votingCountdownOpen = false;
        int32_t votingCountdownOpened = 0;
    };

    // `manager`: the online manager followed (none: the process's).
    explicit OnlineMacroController(void* package = nullptr, ONLINE::CXR_OnlineManager* manager = nullptr);
    ~OnlineMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    void Activate() override;
    void Deactivate() override;
    // "FromRace" and "FromRace_Forced" return from the race; "FromRace_Error" leaves the
    // match; "EXIT_INVITE" (the mode entered again from a race left for an invitation, which
    // the race does not return to the mode) lets that race go as a return would, the
    // invitation already told. Always true.
    bool OnLabel(const FSMLabel& label) override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    void FireProfileChangeLabel() override;
    void OnProfileChange() override;
    // An invitation for the active player leads to its match ("ProcessInviteLabel"), once
    // the player is logged in: before that the login's end takes it ("InvitePending"). One
    // for another player leaves the mode as any controller does ("InviteRequestLabel").
    void FireInviteRequestLabel() override;
    void OnInviteRequest() override;
    // "InvitePending" in the flow's parameters: the login's end leads to the invitation's
    // match rather than to the main page.
    void SetInviteWaiting(bool waiting);
    bool IsInviteWaiting() const { return m_bInviteWaiting; }
    void OnReturnFromRace(const FSMLabel& label) override;
    // The race was left (the race controller's return label, not needed here): OnStageEnd.
    void OnRaceExit(const FSMLabel& returnLabel) override { OnStageEnd(returnLabel); }
    // The online stage is over: the stage container ends its race, the achievement
    // statistics take the player's super special stage wins from his online row, and the
    // achievements hear "END_STAGE" then "END_ONLINE_STAGE".
    void OnStageEnd(const FSMLabel& returnLabel);
    GameData::OverprintConfig* GetOverprintConfig() override { return &m_pConfig->GetOverprintConfig(); }

    // The preparation of the race: the participants from the session, the player's set-up
    // for the track, then the race; "EXIT_TO_RACE_ONLINE".
    void PrepareExitToRace(FSMLabel& o_label);
    // The sound provider's game-mode code and the statistics' game mode of each online mode;
    // another mode takes the first code and leaves the statistics' mode alone.
    struct ModeKind {
        int32_t onlineMode;
        int32_t soundCode;
        const char* statsGame;
    };
    static constexpr ModeKind kModeKinds[] = {
        {101, 1, "OLSingleStage"}, {102, 3, "OLSingleRally"}, {103, 5, "OLChampionship"}};
    // The online event's participants, from the session's player list in list order: the
    // event and its results start empty, each player the session holds data for becomes a
    // participant record (name, id, local flag, grid index, his partner mark on a super
    // special stage, rank from his "OverallPoints", driver and car) with his car driven when
    // he is the local player or every car is (mode 104), the others as ghosts. Spectators
    // take no place. Nothing without a session.
    void PrepareParticipants();
    // What the starting grid shows of the online event: the event's result (one online
    // result per participant), the event's stage, rally and category, the online mode and
    // the series whose standings give the points. Found from the grid's owner down the
    // controller stack; false when no online mode runs.
    static bool ReadGridEvent(CMacroController* owner, OL_StartingGridController::Event& event,
                              const GameData::EventResult*& result);
    // The session is about to race: the match's rally and track become the choices and
    // the flow leaves for the race ("GotoRaceExitLabel").
    void StartRace();
    // Queues an action once: a value already queued is not added again.
    void AddPending(int32_t action);
    void ClearPendingActions() { m_pendingActions.Clear(); }
    void RunPendingActions();
    const ZUN::CGrowableArray<int32_t>& GetPendingActions() const { return m_pendingActions; }
    bool AreMenusReady() const override { return m_bMenusReady; }
    void SetMenusReady(bool ready) { m_bMenusReady = ready; }
    // The save-system state is left: error reporting on again (unless it was off before),
    // then the queued actions.
    void OnMenusReady() override;
    // The save-system state is entered: error reporting held back.
    void OnMenusBusy() override;
    // Kind 1: the first ghost slot in mode 0; kind 0: the second in mode 1; the ghost flags
    // are cleared whatever the kind.
    void SelectGhostSlot(int32_t kind);
    int32_t GetGhostMode() const { return m_iGhostMode; }
    int32_t GetGhostSlot() const { return m_iGhostSlot; }
    bool GetGhostFlag(int32_t index) const { return m_abGhostFlags[index & 1]; }
    void SetGhostFlag(int32_t index, bool on) { m_abGhostFlags[index & 1] = on; }
    // "IsSSStage" in the flow's parameters: a super special stage match is running.
    void PublishStageKind();
    // Session event 29: 0 the vote announced, 1 the voting open.
    void OnVotingEvent(int32_t argument);
    // Once 600 seconds have passed: the timer restarts and the local player's statistics are
    // read again.
    void RefreshStatisticsIfDue();
    int32_t GetStatisticsRefreshCount() const { return m_iStatsRefreshes; }
    // The player keeps his set-up when the track is of the rally of the last track (unless
    // his set-up is marked or the track is another super special stage); otherwise the
    // track's ideal set-up is taken.
    void ApplyTrackSetup(const DB::Track* track, IPlayerChoices* choices, const ZUN::CObjectId& lastTrack);
    int32_t GetRaceResultState() const { return m_iRaceResultState; }
    void SetRaceResultState(int32_t state) { m_iRaceResultState = state; }
    const ZUN::CObjectId& GetLastTrack() const { return m_lastTrack; }
    bool GetFlagA() const { return m_bFlagA; }
    bool GetFlagB() const { return m_bFlagB; }
    void SetFlagA(bool on) { m_bFlagA = on; }
    void SetFlagB(bool on) { m_bFlagB = on; }
    // What the online login waits for: ready when the second flag is set or the first is
    // clear.
    bool IsLoginReady() const { return m_bFlagB || !m_bFlagA; }
    // The local player's driver and the car of his roster entry are preloaded in the 3D
    // resources (car slot 0); nothing without both modules or without such a pair.
    void PreloadLocalCar() override;
    // In the lobby with no car of his own yet, the local player races the driver he has
    // chosen in the match's category, else the first driver of its roster, with that
    // driver's car: his record tells the session (and the other machines) so.
    void SendLocalCarIfNone();
    const Dialogs& GetDialogs() const { return m_dialogs; }
    // The mode's own question to the player (one at a time: a question still unanswered is
    // withdrawn first), through the dispatcher set (none: the process's). False when
    // nothing was posted.
    bool AskPlayer(const ZUN::CObjectId& dialog);
    // A question still waiting for its answer is answered by the mode itself, so that the
    // dialog goes; an answered one (or none) is left alone. Run on every label and when
    // the mode goes.
    void CancelWaitingDialog();
    uint64_t GetDialogRequest() const { return m_uiDialogRequest; }
    const AsyncMessageResponse& GetDialogResponse() const { return m_dialogResponse; }
    void SetDialogDispatcher(IMessageDispatcher* dispatcher) { m_pDialogDispatcher = dispatcher; }
    bool IsReportingWasOff() const { return m_bReportingWasOff; }
    // The invite module asked (none: the one the controller stack offers).
    void SetInviteModule(IInviteModule* invite) { m_pInvite = invite; }

    GameData::OnlineSingleStageConfig& GetConfig() { return *m_pConfig; }
    DefaultPlayerChoicesModule& GetPlayerChoices() { return m_playerChoices; }
    OnlineModule& GetOnlineModule() { return m_online; }
    // The online races left unfinished that the malus of every race end reads; kept across
    // the matches of this controller, emptied once a race's statistics are written.
    ONLINE::UnfinishedRaceRecords& GetUnfinishedRaceRecords() override { return m_unfinishedRaces; }
    OnlineErrorModule& GetErrorModule() { return m_errors; }
    SaveGame::PhantomSaveHelper& GetPhantomSaveHelper() { return *m_pPhantomSaveHelper; }
    // The save layer asked for the autosave setting (none: the process's).
    void SetSaveLayer(SaveSystem::SaveSystemLayer* layer) { m_pLayer = layer; }
    ONLINE::CXR_OnlineManager* GetManager() const { return m_pManager; }

    // The controller when the one given is an online controller; null otherwise.
    static OnlineMacroController* CastFrom(CMacroController* controller);

    // One entry of the session's player list, in list order.
    struct ListedPlayer {
        uint64_t id = 0;
        // The session holds the player's data; players without it are not counted.
        bool hasData = false;
    };
    // The local player's head-to-head partner on a super special stage, as an index among
    // the counted players: met at an odd index, the player before; otherwise the player
    // after, or the one before when the local player is last. -1 when the local player is
    // not counted or is alone.
    static int32_t FindPartnerIndex(const std::vector<ListedPlayer>& players, uint64_t localId);

    // The race's experience list rebuilt from empty: its header takes the race's category
    // and online mode; a finished race earns the stage's experience, in a rally or a
    // championship (102, 103) the series', then the green sectors'; an unfinished super
    // special stage (104) the head-to-head victory; any other unfinished race the
    // participation bonus and the green sectors'; then the malus of unfinished races; and
    // when the online manager counts levels asked of the cheat, those levels (the count is
    // then cleared). `owner` tells the rules what the race gave.
    void ApplyExperienceGains(DB::ExperienceGainList& list, const ONLINE::OLExperienceOwner& owner,
                              const DB::Category* category, int32_t mode, bool finished);
    // The end of an online race: the race's experience into the online configuration's list,
    // then, while the match maker is in game, the local player's points, race statistics and
    // the match's values go to the competition report (the host first logs the finishing
    // places). `results` in finishing order; the race's category, track and rally are the
    // online module's. False when nothing was submitted.
    bool WriteRaceStatistics(const ONLINE::OLExperienceOwner& race, const std::vector<ONLINE::RaceResultEntry>& results,
                             const ONLINE::RaceStatistics& statistics);
    // The same for the race that just ended, read from the configuration's results (the race
    // module's end of an online race).
    bool WriteRaceStatistics();
    // Every result of the online race in (the race module's end of it): its statistics are
    // written as above, then the host ends the match's game, which takes the match back to
    // its lobby once everyone has left the race for it (a client ends his as he leaves it).
    void OnRaceEnded() override;
    // The final classification: the results into the race's order and, in the series modes,
    // into the series.
    void FinaliseRaceResults() override;
    // The match closes while a race may still run (session event 32); nothing without a
    // session. Without a race, or with one that has not begun, the results are finalised and
    // written here (race-result state 0), and a race not begun then ends its open entrants,
    // retired; a race that has begun closes itself and its end writes (state 1). The host
    // then reports the match's end.
    void OnRaceClosing();
    // A lap or a split in the online race: the race's participant table is refilled, those
    // whose results are in first (as the race's online manager lists them), then the others
    // in slot order; each entry takes the participant, his split times and whether he is out
    // of the race. Nothing without a race.
    void FillRaceParticipantTable() override;
    // The first finish's count-down ran out: while the race's results are open, the local
    // player's result (its place among the results in their order) goes to the race's
    // sounds, and a finish is told to the achievements ("ONLINE_RACE_FINISHED").
    void OnRaceFinishedEvent() override;
    OnlineRaceEventModule& GetRaceEventModule() { return m_raceEvents; }
    PlayerStatsModule& GetPlayerStatsModule() { return m_playerStats; }

    // The match's statistics were written: when the run's ghost is worth uploading (judged
    // with the player choices, the player's stored times and the ghost module), the
    // manager's ghost upload is set up with the ghost module's first ghost and started
    // without a login. False when it was not started.
    bool StartGhostUpload(bool showDialogs);
    // The ghost upload told its end (4 uploaded, 5 failed with the result): the stage's
    // stored upload time becomes the run's time, or, when the run did not improve the
    // stored record (5), the record's time as the service holds it.
    void OnGhostUploadEnded(int32_t event, const NET::GameClipHelperResult* result);
    // The ghost upload the manager steps (none without a manager or before the game handed
    // it one).
    PhantomUploadFlowHelper* GetGhostUploadFlow() const;

    // The manager's, the session's and the ghost upload's notifications.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    ONLINE::OnlineSessionBase* Session() const;
    void EnableErrorReporting(bool enable);
    void FollowSession();
    void ForgetSession();
    void OnManagerEvent(int32_t event);
    void OnSessionEvent(int32_t event, uintptr_t argument);
    void RefreshChoicesFromMatch();
    void ShowWaitDialog() { ++m_dialogs.waitShown; }
    void RunPendingAction(int32_t action);
    IMessageDispatcher* DialogDispatcher() const;
    IInviteModule* Invites() const;
    // The race is over for this mode: its set-up is handed back and the online overlay no
    // longer follows it.
    void LetRaceGo();
    // The invitation for the active player taken now, or at the login's end.
    void TakeInvite();
    // `detach`: the response stops hearing the dispatcher (it is about to go).
    void WithdrawDialog(bool detach);
    bool IsAutosaveOn() const;

    ONLINE::CXR_OnlineManager* m_pManager;
    std::unique_ptr<GameData::OnlineSingleStageConfig> m_pConfig;
    DefaultPlayerChoicesModule m_playerChoices;
    SequenceModule m_sequence;
    OnlineModule m_online;
    DefaultPhantomModule m_phantoms{kGhostSlots};
    GameModeRaceBehaviourContainerModule m_raceBehaviours;
    // The menus' online errors; attached to the menu flow hosting the controller while it is
    // active.
    OnlineErrorModule m_errors{m_pManager};
    OnlineRaceEventModule m_raceEvents;
    // The player's service statistics, read at login through the manager's statistics queue.
    PlayerStatsModule m_playerStats{nullptr, m_pManager};
    PlayerStatsFetcher m_statsFetcher{m_playerStats, m_pManager};
    std::unique_ptr<SaveGame::PhantomSaveHelper> m_pPhantomSaveHelper;
    bool m_abGhostFlags[kGhostSlots] = {false, false};
    int32_t m_iGhostSlot = -1;
    int32_t m_iGhostMode = -1;
    int32_t m_iRaceResultState = kRaceResultOpen;
    QpcTimer m_statsTimer;
    int32_t m_iStatsRefreshes = 0;
    bool m_bMenusReady = true;
    bool m_bReportingWasOff = false;
    bool m_bInviteWaiting = false;
    IInviteModule* m_pInvite = nullptr;
    ZUN::CGrowableArray<int32_t> m_pendingActions;
    ZUN::CObjectId m_lastTrack;
    bool m_bFlagA = false;
    bool m_bFlagB = false;
    Dialogs m_dialogs;
    // The experience rules, in the order they are made.
    ONLINE::OLRallyChampExperience m_rallyChampExperience;
    ONLINE::OLSSExperience m_stageExperience;
    ONLINE::OLSSSWinExperience m_sssWinExperience;
    ONLINE::OLConsolationExperience m_consolationExperience;
    ONLINE::OLRaceStatsExperience m_raceStatsExperience;
    ONLINE::OLMalusExperience m_malusExperience;
    ONLINE::OLCheatExperience m_cheatExperience;
    ONLINE::UnfinishedRaceRecords m_unfinishedRaces;
    IMessageDispatcher* m_pDialogDispatcher = nullptr;
    uint64_t m_uiDialogRequest = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_dialogResponse;
    ONLINE::OnlineSessionBase* m_pSession = nullptr;
    DefaultPhantomUploadFromResultsHelper m_uploadFromResults;
    // The ghost upload followed since construction (the manager's then).
    PhantomUploadFlowHelper* m_pUploadFlow = nullptr;
    SaveSystem::SaveSystemLayer* m_pLayer = nullptr;
    // The text a car's level label starts with, in the current language; the event's
    // container reads it while the participants are added.
    std::u16string m_levelPrefix;
};
