// The macro controller of one race, pushed on top of the game mode's for the race's life:
// it takes over the mode's HUD settings, flow switches and "ToRace" background, turns the
// ways of leaving the race into the director's events and the mode's return label, and
// switches the director in and out of race mode. It observes the running race and hands the
// race's end on to the mode's race-behaviour listeners. It owns the race's photo camera and
// its handling of online errors.
#pragma once
#include <cstdint>
#include <string>

#include "fsm/FSMParameterList.h"
#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/machine/IReplayPageHost.h"
#include "game/flow/machine/IPauseDialogHost.h"
#include "game/flow/machine/IPhotoModeHost.h"
#include "game/flow/machine/IRaceErrorHost.h"
#include "game/flow/machine/IRewindPageHost.h"
#include "game/flow/machine/IWreckDialogHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/FreeCameraModule.h"
#include "game/flow/modules/OnlineRaceErrorModule.h"
#include "game/flow/modules/VehicleStatusModule.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/race/WreckEffectRaceElement.h"
#include "libs/genericlib/IObject.h"

namespace ZUN::Metadata {
class DataPackageClass;
}
namespace RenderLib {
class Base3dWorld;
}
class CAbsRace;
class CAbsVehicleResults;
class IGameFlowHost;
class IPlayerChoices;
namespace GameData {
class EventContainer;
class RaceEvent;
}
class ReplayModule;
class RewindModule;
class SaveScreenshotsRaceElement;

class RaceController;

class RaceMacroController : public CMacroController,
                            public IObject,
                            public IReplayPageHost,
                            public IRewindPageHost,
                            public IPauseDialogHost,
                            public IWreckDialogHost,
                            public IEndRacePageHost,
                            public IPhotoModeHost,
                            public IRaceErrorHost {
public:
    // The HUD's side of the race view: whoever draws the in-race overprints observes the
    // race controller and the race and loads the race overprint from the controller's
    // overprint configuration when the view is set up, hands it the field when the race
    // starts, and releases it when the view is torn down. None installed: the view sets up
    // without overprints.
    class IOverprintHost {
    public:
        virtual ~IOverprintHost() = default;
        virtual void OnRaceViewSetUp(RaceMacroController& controller, CAbsRace* race) = 0;
        virtual void OnRaceStarted(RaceMacroController& /*controller*/) {}
        virtual void OnRaceViewTornDown() = 0;
    };
    static void SetOverprintHost(IOverprintHost* host);
    static IOverprintHost* GetOverprintHost();

    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kRaceMacroControllerTypeDescriptor;

    // How the race is being left.
    enum EExitKind : int32_t {
        kExitNormal = 0,
        kExitForced = 1,
        kExitForcedToMain = 2,
        kExitRetired = 3,
        kExitSuperRallyRule = 4,
        kExitProfileChange = 5,
        kExitInvite = 6,
        kExitError = 7,
    };

    // What the background entry read last asks to show.
    struct BackgroundSelection {
        bool menu2dShown = false;
        bool game2dShown = false;
        ZUN::CObjectId track;
        ZUN::CObjectId driver;
        ZUN::CObjectId vehicle;
    };

    // `package`: the data package the "Race" state was entered with (the game mode's). The
    // online error handling is registered from the start; the photo camera once a race is
    // attached.
    // The host is the application that runs the flow (the published one when none is given).
    RaceMacroController(void* package, int32_t unused, IGameFlowHost* host = nullptr);
    ~RaceMacroController() override;

    const ZUN::TypeDescriptor& GetType() const override { return kType; }
    // While the race state is active its flow hears of online errors.
    void Activate() override;
    void Deactivate() override;
    // Stores the handler, then sets every switch the game mode handed over on it.
    void SetFsmParams(IFSMParameterHandler* params) override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    // A change of the signed-in profile leaves the race for the start page: the exit becomes
    // "EXIT_PROFILE" and, unless the race is already on its way out, the flow is sent to its
    // way out ("ProfileChangeLabel"); on the way out only the exit changes, as for an
    // invitation.
    void OnProfileChange() override;
    // An invitation leaves the race for the friend's match: the exit becomes "EXIT_INVITE"
    // and, unless the race is already on its way out, the flow is sent to its way out
    // ("InviteRequestLabel"). On the way out (the exit phase has run, or an earlier
    // invitation or profile change started it) the way out goes on as it goes and only its
    // exit changes: sending the flow there again would take the race down a second time. A
    // profile change under way stays the exit: the player the invitation was for has gone.
    void OnInviteRequest() override;
    // The race's way out has begun: its exit phase has run, or an invitation or a profile
    // change leads it out.
    bool IsOnWayOut() const
    {
        return m_bExitRun || m_iExitKind == kExitInvite || m_iExitKind == kExitProfileChange;
    }
    // Lets go of the preloaded race or menu resources the return background does not show
    // (ReleaseUnshownContexts); the race itself stays.
    void ReleasePreloadContexts() override;

    // --- Building the race (the initialisation states) ---
    // The current race, when there is one, detaches what it holds and deletes itself.
    void ReleaseCurrentRace();
    // "CONTEXT_RACE" unless game-2D is shown; "CONTEXT_MENU", "CONTEXT_MENU_DLC" unless
    // menu-2D is shown.
    void ReleaseUnshownContexts();
    // Preloads "CONTEXT_RACE" when game-2D is shown, the menu contexts when menu-2D is.
    void PreloadRaceContext();
    void PreloadMenuContexts();
    // The menu preload is still working (false without the module).
    bool IsPreloadBusy() const;
    // The 3D-resources module builds the race of the race settings; false without it.
    bool StartRaceConstruction();
    bool IsRaceConstructed() const;
    // The race asked for will never be built: true, with why (false without the module).
    bool HasRaceConstructionFailed(std::string* o_why) const;
    // The built race joins the game: the race controller is made when there is none, the
    // controller observes the race from here on, the photo camera takes the race's cameras
    // and is registered, the mode's race behaviour hears of the race and of the race event
    // it was built from. The race is released with this controller unless something
    // released it before.
    void AttachRace();
    // The race controller's rewind module makes its sound on the game's rewind sound set
    // (nothing for a race without a rewind module or without the game's audio module).
    void CreateRewindSound();
    // Before the count-down, nothing without a current race: the race is observed and its
    // world switched off until the start; the race observer starts its records for the race;
    // the index of the race cameras' "PhotoModeCameras" set is kept for the photo mode; the
    // camera settings go to the race's cameras; the race options' aids go to the local
    // human's car; the vehicle-damage module takes the car; the vehicle status module
    // watches the car for its wreck; the flow switch "IsSuperSS" tells whether the chosen track is a super special stage (left
    // as it was without the player-choices module).
    void PrepareRace();
    static constexpr const char* kPhotoModeCameraSet = "PhotoModeCameras";
    // The index PrepareRace found among the race cameras' sets; -1 without one.
    int32_t GetPhotoModeCameraSet() const { return m_iPhotoModeCameraSet; }

    // The event chain the mode's in-race results follow (null without the module or a chain).
    GameData::EventContainer* GetEventChain() const override;
    // At the start of an offline race run in a lone-stage container: the current race's
    // participant entries, one per participant in roster order, each with its participant,
    // its split times so far and whether it is out, its rally time before this stage (the
    // rally's standings when it has finished stages) and its championship points (the
    // championship's standings when it has finished rallies); the last-stage mark is set
    // when the rally runs its last stage. Nothing without a race, a chain or such a
    // container.
    void FillRaceEntries();
    // After a lap or a split time of an offline lone-stage race: the entries' count follows
    // the participants and each entry takes its participant's split times again.
    void CopySingleStageEntries();
    // The vehicle-damage module takes the mode's record of the car raced and reaches the
    // current race's local human car through it; the car then carries the damage, dirt and
    // dents the record holds. Nothing without the module or such a car.
    void BindVehicleDamage();
    // The car's damage, dirt and dents read into the record, which then lets go of the car
    // (the race leaves or goes); nothing when no car is bound.
    void ReleaseVehicleDamage();
    // The stage is over: as ReleaseVehicleDamage, and what the car left it with becomes the
    // record's stage-start state, which the service park repairs from and the next stage
    // starts with; nothing when no car is bound and none was taken at the race's end.
    void KeepVehicleDamage();
    // The world of a race, when it has one.
    static RenderLib::Base3dWorld* WorldOf(const CAbsRace* race);
    // The photo mode captures the current race's world, in its race scene ("Race").
    static constexpr const char* kPhotoScene = "Race";
    RenderLib::Base3dWorld* GetPhotoWorld() const override;
    uint64_t GetPhotoSceneId() const override;
    // The race event the game mode handed over for this race (null: none).
    GameData::RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }
    // The photo mode's camera (registered once a race is attached; no cameras before).
    FreeCameraModule& GetFreeCameraModule() { return m_freeCamera; }
    // The online errors while this race runs (registered as the error module).
    OnlineRaceErrorModule& GetOnlineErrorModule() { return m_onlineErrors; }
    // Watches the local human's car from PrepareRace until the race is left or released: its
    // wreck reaches this controller's observers as kEventPlayerWrecked (registered as the
    // vehicle status module).
    VehicleStatusModule& GetVehicleStatusModule() { return m_vehicleStatus; }

    // --- Leaving and restarting ---
    // The race controller's replay and rewind modules; null without a race controller (and
    // for an online race, which has neither).
    ReplayModule* GetReplayModule() const;
    RewindModule* GetRewindModule() const;
    // Stops the finish replay: the player drives live again at the next start. True when a
    // replay module exists (then the replay is no longer shown).
    bool StopReplay();
    // Puts the running race back to its start for another attempt: the world is off and the
    // HUD hidden until the start states run again.
    void RestartStage();

    // The race is built: the HUD is set up hidden (shown again at the race's first rendered
    // frame), the next frame runs with a zero step, the vehicle-damage module the HUD reads
    // is looked up again, the overprint host sets up its race overprint, the menu pads are
    // bound again and the race cameras follow the player.
    void SetUpRaceView();
    // The game mode's vehicle-damage module as the last race view set-up found it; null
    // before one or when no mode offers one.
    IModule* GetViewDamageModule() const { return m_pViewDamageModule; }
    // The race is left: the menu pads are bound again and the overprint host lets go of
    // its race overprint.
    void TearDownRaceView();

    // The count-down is over: the mode hears of the start, the director steps the race.
    // The player's car first takes the player's set-up where it differs from the one it was
    // built with (the race menu's set-up pages change it after the race is built).
    void StartRace();
    // The race is left: the controller stops observing the race, the director stops
    // stepping it and the mode gets its return label and "FromRace" background.
    void ExitRace();

    // Observes the current race (StartRace attaches it; a second call for the same race
    // changes nothing); nothing without a current race.
    void AttachToRace();
    void DetachFromRace();
    // The player's set-up onto the player's car: each slider the set-up names and the car
    // has takes its value, and the car's physics is built again when one changed.
    void ApplyPlayerSetUp();
    IObject* GetObservedRace() const { return m_pObservedRace; }

    // Set while the race flow shows the race's replay: the race's notifications are then
    // ignored.
    void SetReplayShown(bool shown) { m_bReplayShown = shown; }
    bool IsReplayShown() const { return m_bReplayShown; }
    // A notification of the race: acts only on the current race's, outside its replay.
    // 200 (race end): the mode's race-behaviour listeners hear of the end; 247 (final
    // classification): the game observers let go of the race. Any other code changes
    // nothing.
    void OnRaceEvent(IObject* source, int32_t code, uintptr_t data);
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override { OnRaceEvent(source, event, argument); }

    // What the controller tells its observers (the in-race game states).
    enum EControllerEvent : int32_t {
        kEventResultsIn = 0,
        kEventShowFinish = 1,
        kEventPlayerWrecked = 2,
        kEventWreckSequenceOver = 3,
        // Sent by the destructor: observers let go of the controller.
        kEventControllerGone = 4,
    };

    // Pauses the current race for the pause page; true when it was not paused before (and
    // without a race).
    bool PauseRace();
    // Lets the current race run again.
    void ResumeRace();
    // The player asked for a rewind: the race's input is held and its rewind module starts;
    // EndRewind is the mirror.
    void BeginRewind() override;
    // The wreck dialog's way back to the race: the race runs again (ResumeRace).
    void LeavePause() override { ResumeRace(); }
    // The running race controller allows a rewind now; false without one.
    bool CanRewind() const override;
    // The race controller announces the rewind to its observers and the race; nothing
    // without one.
    void AnnounceRewind() override;
    void EndRewind() override;
    // The replay page is shown: the race music plays and the race's HUD hides; it is left:
    // the race's sounds and music stop and the HUD comes back.
    void OnReplayShown() override;
    // The current race's cars in their order (`FinishesBefore`; ghosts and idle cars left
    // out).
    bool GetStageResults(GameData::EventResult& out) const override;
    // Whether a car with results `a` stands before one with `b`: those that crossed the line
    // by their time, then the wrecked, then those still out on the stage or retired, these
    // two by the distance they ran. A car that crossed the line is out of the timing as well
    // (its out flag is set with its finish), so only the finish flag tells it from the rest.
    static bool FinishesBefore(const CAbsVehicleResults& a, const CAbsVehicleResults& b);
    int32_t GetRaceExitKind() const override { return m_iExitKind; }
    void OnReplayLeft() override;
    // The wreck sequence is over: unless the race is over, the race is paused and the
    // observers hear kEventWreckSequenceOver.
    void OnWreckSequenceEnd();
    // The player is wrecked: the wreck effect of the race's current state starts, and its
    // end reaches OnWreckSequenceEnd. False when the state has no such effect or one runs.
    bool StartWreckSequence();
    // The race is over: the HUD goes when the overprint config asks, the car's damage is
    // taken as it crossed the line (the finish replay behind the end pages replays the cars'
    // damage from the start, and the race may be left at any point of it), the finish replay
    // starts.
    void OnRaceOver();
    // The finish replay plays (from the start the first time); false online or without a
    // replay module.
    bool StartFinishReplay();
    // The pause page's view of the race: unless a still camera already shows, the race
    // cameras switch to "Pause Camera", remembering the camera they leave. Hiding it gives
    // that camera back when the still camera still shows; resuming the race hides it.
    static constexpr const char* kPauseCamera = "Pause Camera";
    // The screenshot element of the current race's running state "Game"; null without one.
    // A restart enables it, the finish replay disables it.
    static SaveScreenshotsRaceElement* FindScreenshotElement();
    void ShowPauseCamera() override;
    void HidePauseCamera() override;

    // The pause dialog's debug cheats. Winning (losing) the stage gives the local human's
    // car kCheatWinTime (kCheatLoseTime) as its race, stage and total time and finishes it;
    // nothing without a race or such a car. The rally and championship cheats switch the
    // event's debug switches.
    static constexpr float kCheatWinTime = 10.0f;
    static constexpr float kCheatLoseTime = 3600.0f;
    void CheatWinStage() override;
    void CheatLoseStage() override;
    void CheatWinRally() override;
    void CheatWinChampionship() override;

    // The director's event for leaving the race and the label the mode gets back, by exit
    // kind (null: the mode is not told); one table serves both.
    static const char* ExitEventOf(int32_t exitKind);
    static const char* ReturnLabelOf(int32_t exitKind);

    void SetExitForced() override { m_iExitKind = kExitForced; }
    void SetExitForcedToMain() override { m_iExitKind = kExitForcedToMain; }
    void SetExitRetired() override { m_iExitKind = kExitRetired; }
    // Also ends the player's stage: his car, the race's first local human one, as a wreck
    // that counts as finished.
    void SetExitSuperRallyRule() override;
    // A profile change or an invitation already under way is not overruled.
    void SetExitError() override;
    int32_t GetExitKind() const { return m_iExitKind; }

    // Reads the named entry of the package's "BackGround3dConfig" into the selection
    // (cleared first; nothing more without such a member).
    void ReadBackground3dConfig(ZUN::Metadata::DataPackageClass* package, const ZUN::CObjectId& entry);
    const BackgroundSelection& GetBackgroundSelection() const { return m_background; }
    const GameData::OverprintConfig& GetOverprintConfig() const { return m_overprint; }
    const FSMParameterList& GetFlowParameters() const { return m_flowParameters; }

private:
    // The end of the wreck effect reaches the controller.
    class WreckEndHandler : public WreckEffectRaceElement::EndHandler {
    public:
        explicit WreckEndHandler(RaceMacroController& owner) : m_owner(owner) {}
        void OnWreckSequenceEnd(const WreckEffectRaceElement::EndSequenceParams&) override { m_owner.OnWreckSequenceEnd(); }

    private:
        RaceMacroController& m_owner;
    };
    // Unhooks the wreck end handler while the race owning the element is still current.
    void UnhookWreckEnd();
    // What the end of a race or a retirement records: the race event takes the race's
    // results, hears of the end and stores them.
    // `takeRace` false keeps the event's cars as they are: a retirement has already taken the
    // race's results and made up the times of those it left on the road.
    void RunRaceEndBookkeeping(bool takeRace = true);
    // The game statistics take the player's race under his car's category (nothing without
    // the statistics or the player-choices module); a race he did not finish counts nothing.
    void RecordRaceStatistics(CAbsRace* race);
    // The category a race counts under: the chosen one, else the category of the car of the
    // player driving the race (his roster entry's); empty when neither names one.
    static ZUN::CObjectId GetRaceStatsCategory(const IPlayerChoices& choices, const CAbsRace* race);
    // The results the current race wrote into its own copies of the cars reach the race
    // event's cars, where the event stores them from (nothing without a race or an event).
    void TakeRaceResults();
    // Back the other way: the race's copies get the event's results, a retirement's made-up
    // times included, so the race's own results pages show them.
    void GiveRaceResults();
    // The mode's in-race results built again from its event, the race's results stored.
    void RefreshInRaceResults();
    // The race's final classification: the player's place and whether the finish is shown
    // (the flow's "GOTO_FINISH_LINE"), both handed to the game statistics.
    void OnFinalClassification();
    // The 1-based place of the player of that number in the stage the race runs, by the
    // stage's ranking (0 when he is not in it); false when the race runs no stage.
    bool FindPlayerStagePlace(int32_t player, int32_t& position) const;
    // The race event hears of a vehicle's finish or split time (data: the race's record),
    // with the race's results taken first.
    void RecordVehicleEvent(int32_t code, uintptr_t data);

    void SetFlowParameter(std::string_view name, bool value);
    // A switch the flow does not have reads as set.
    bool GetFlowParameterOrTrue(std::string_view name) const;

    // Made before the rest and gone after it: the race's modules are registered while the
    // controller lives.
    OnlineRaceErrorModule m_onlineErrors;
    VehicleStatusModule m_vehicleStatus;
    FreeCameraModule m_freeCamera;
    int32_t m_iExitKind = kExitNormal;
    // ExitRace has handed the outcome back: the race is on its way out.
    bool m_bExitRun = false;
    bool m_bReplayShown = false;
    // The replay page hid the race's HUD (one step of the show count) until the replay is left.
    bool m_bReplayHidesHud = false;
    // The car's damage was taken when the race ended; the race's leave keeps that.
    bool m_bFinishDamageTaken = false;
    IObject* m_pObservedRace = nullptr;
    GameData::OverprintConfig m_overprint;
    FSMParameterList m_flowParameters;
    BackgroundSelection m_background;
    ZUN::Metadata::DataPackageClass* m_pEntryPackage;
    GameData::RaceEvent* m_pRaceEvent = nullptr;
    WreckEndHandler m_wreckEnd{*this};
    WreckEffectRaceElement* m_pWreckElement = nullptr;
    const CAbsRace* m_pWreckRace = nullptr;
    // The race AttachRace took on (null once released).
    CAbsRace* m_pBuiltRace = nullptr;
    // The race controller AttachRace made (none when one was there already); stopped when
    // the race is left, so that the next race gets a controller stepping it.
    RaceController* m_pOwnRaceController = nullptr;
    void StopOwnRaceController();
    // Refreshed at each race view set-up.
    IModule* m_pViewDamageModule = nullptr;
    int32_t m_iPhotoModeCameraSet = -1;
    IGameFlowHost* m_pHost;
};
