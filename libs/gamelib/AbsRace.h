// The running race: its participants' slots, clock, laps and split times, time limit and
// extra time, pause and phase, and its end. It hears of its vehicles through vehicle events
// and tells the rest of the program through race events and life-cycle notifications.
// Only one race is current at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/phantom/PhantomsRegister.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/gamelib/Overprint3DContainer.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/gamelib/RaceStandings.h"
#include "libs/gamelib/VData.h"
#include "platform/engine/Math.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Publisher.h"

class UpdateScheduler;
namespace ZUN {
class CInputManager;
}
class CXR_BaseVehicleManager;
class IRaceViewManager;
namespace cameralib {
class CXR_CameraMng;
}

struct OnlineParticipantRecord;

class CAbsRace : public IObject {
public:
    // The rows of the phase table: which periodic work runs in each phase.
    enum PhaseSwitch { kSwitchFrame = 0, kSwitchTelemetry, kSwitchListener, kSwitchScheduled, kSwitchFrameClock };
    enum { kPhaseRunning = 0, kPhasePaused = 1, kPhaseOver = 2, kPhaseForcedPause = 3 };

    CAbsRace();
    ~CAbsRace() override;
    CAbsRace(const CAbsRace&) = delete;
    CAbsRace& operator=(const CAbsRace&) = delete;

    // Observers hear OnRaceDestroyed, then the race frees itself.
    void Release() override;

    // The settings (not owned) and a slot record for each of their participants. False,
    // with nothing kept and the reason in GetInitError, when the settings ask for more
    // participants than they list or more than 21, or a car cannot be built from its
    // settings.
    virtual bool Init(CAbsRaceSettings* settings);
    const std::string& GetInitError() const { return m_initError; }
    // Phase rows reset and results cleared: the race waits for its start.
    virtual void Start(int restart);
    // Callbacks (not owned) of two lists; the race calls those of list 0 at the end of each
    // start, restarts included, in the order added. A callback already in the list, a null
    // one and lists other than 0 and 1 are refused.
    bool AddCallback(int list, ZUN::GFunctor* callback);
    // Out of both lists.
    void RemoveCallback(ZUN::GFunctor* callback);
    void CallCallbacks(int list);
    // The last start was a restart (the vehicles' runs started again).
    bool WasStartARestart() const { return m_bStartWasRestart; }

    // Once per rendered frame, after the frame's fixed steps (simulated: the time they
    // covered): observers hear of the frame, the frame's visual update runs, the sound
    // listener takes the camera that update placed, then the flow and the rest of the frame;
    // in the race-over phase the clock checks run.
    virtual void Update(int a, float dt, float simulated);
    // The frame's visuals, while the phase runs them: the race's own camera manager (when
    // it is the one the race is seen through and its cameras are loaded) takes the frame,
    // and its eye and target are handed to the race's view (OnViewUpdated).
    void UpdateVisuals(float dt, float simulated);
    // The race's sound listener from the cameras as they stand, while the phase hears: run
    // right after the frame's visual update, so that what is heard comes from the camera
    // drawn in the same frame, whatever switched cameras before (a replay, the player) or
    // switches them after it (the flow, the pages: heard and drawn from the next frame on).
    void UpdateListener();
    // One fixed step: each slot's vehicle takes its input.
    virtual void FixedStep();
    // The schedule's updaters of this step, when the phase runs them. Always true.
    virtual bool RunScheduledUpdates();

    // Vehicle events from a slot's vehicle components; -1 for an unknown code.
    virtual int HandleVehicleEvent(VData* v, int code, uintptr_t data);
    // A vehicle event from a physics component: -1 when no slot's vehicle owns it.
    virtual int OnObjectEvent(IObject* sender, int code, uintptr_t data);
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override { OnObjectEvent(source, event, argument); }

    virtual bool ForcePause();
    virtual void SetPaused(bool on, int reason);
    virtual bool IsPauseAllowed() const { return true; }
    virtual bool IsPaused() const { return m_bPaused; }
    // The frame time as the race counts it: an online race stretches or shrinks it to keep
    // with its peers; offline it is the frame time itself.
    virtual float AdjustTimeStep(float dt) { return dt; }
    // Set while an online race is frozen by its session's error handling: no time passes.
    virtual bool IsPausedOnline() const { return false; }
    // The display held still (a paused replay, the slow-down and wreck effects): the
    // vehicles are drawn where their bodies are, not between two steps.
    void SetFrozenDisplay(bool on) { m_bFrozenDisplay = on; }
    bool IsFrozenDisplay() const { return m_bFrozenDisplay; }
    // Set while the frame shown is a replay or rewind frame played backwards.
    void SetBackwardPlayback(bool on) { m_bBackwardPlayback = on; }
    bool IsBackwardPlayback() const { return m_bBackwardPlayback; }
    // The vehicles' graphics put where their bodies are; nothing until the race's vehicles
    // have graphics of their own.
    virtual void SyncVehicleGraphics() {}
    // The race graphics' display modes from the race's state: forced (a graphics reset) both
    // off; otherwise the race group runs alone while racing, the pause group alone while
    // paused (phase 1), and the race group is off in the race-over phase.
    void SetGraphicsMode(bool force);
    static void GraphicsModes(bool force, bool paused, int phase, int32_t* raceMode, int32_t* pauseMode);
    // Set while something (a replay, the start) holds the pause as it is: the quit prompt then
    // neither pauses nor resumes the race.
    bool IsPauseLocked() const { return m_bPauseLocked; }
    void SetPauseLocked(bool locked) { m_bPauseLocked = locked; }
    // How far the screen is faded to black: 0 clear, 1 black (values outside are clamped by
    // whoever draws it).
    float GetFadeLevel() const { return m_fFadeLevel; }
    void SetFadeLevel(float level) { m_fFadeLevel = level; }
    virtual void ClearTimingFreeze() { m_bTimingFrozen = false; }
    virtual void Restart(bool restartFlow);
    // The race's world-ready step: a race with a world sets it up and activates it, once, and
    // its observers hear OnWorldReady. Nothing for a race without a world.
    virtual void PrepareWorld() {}
    // The green light: the clock and every car's times start from zero. Once the race has
    // ended its results are the driven ones, and a state entered again afterwards (a replay
    // frame putting the flow back on its racing state) leaves them and the clock alone.
    virtual void BeginRace();
    virtual void RestartFlow();
    virtual VData* CreateVData();
    virtual void FreeVData(VData* v);
    virtual void UpdateVehicleTime(VData* v, float dt);
    virtual void ResetResults();
    // The concrete race's per-slot step (input into the vehicle).
    virtual void StepVehicle(int index) = 0;
    virtual void OnPaused();
    virtual void OnResumed();
    virtual int GetTimingMode() const;
    virtual bool IsLapRace() const;
    virtual bool CheckVehicleFinished(VData* v);
    virtual void UpdatePositions() {}
    virtual void EndRaceNow() { EndRace(0); }
    virtual void EndRace(int mode);
    virtual bool HasTimeLimit() const { return m_fTimeLimit > 0.0f; }
    virtual void ResetPhaseFlags();
    // The concrete race's work before physics.
    virtual void OnPrePhysics() {}
    virtual void FinishAll();
    virtual void FinishVehicleByIndex(int index);
    // The vehicle's play rules write their part of its results (and, when the race finished
    // it, judge a challenge still running as lost).
    void CommitPlayResults(VData& v, bool finished);
    virtual bool IsOver();
    // True when no vehicle that must finish is still running.
    virtual bool CheckAllFinished();
    virtual bool MayEndWhenAllFinished() const { return true; }
    virtual void OnLapPassed(VData* v, int lap);
    virtual void StorePartialTime(VData* v, int index);

    // What the vehicle manager does for the scheduled updaters; the race's vehicles plug in
    // here. The post-physics step accumulates the vehicles' race time.
    virtual void StepVehiclesPhysics(float subStep);
    virtual void VehiclesPrePhysicsUpdate(float cycle);
    virtual void VehiclesPostPhysicsStep(float cycle);
    // Whether a slot's vehicle has finished its race (the vehicle state's finished bit).
    virtual bool IsVehicleRaceFinished(const VData& v) const;
    // Whether a slot's vehicle reports the end of a point-to-point race reached.
    virtual bool HasVehicleReachedEnd(const VData& v) const { return false; }
    // The farthest lap any vehicle has started, at least -1.
    virtual int GetHighestProgress() const;

    // Before physics, each fixed step: the flow's elements and states, then the concrete race.
    void PrePhysicsUpdate();
    // The animators of the race's physics simulation, over one race step; a shown replay
    // frame calls it between fixed steps. Always true.
    virtual bool UpdateAnimators();
    // Where the race stands in its update schedule's cycle (0 at the start of a cycle).
    int GetSchedulerSlotIndex() const;
    // The clock and step count a replay frame carries.
    void RestoreRaceClock(float raceClock, int stepCount)
    {
        m_fRaceClock = raceClock;
        m_iStepCount = stepCount;
    }

    // The flow of the settings' game mode, built at Init (null without one).
    RaceFlow* GetRaceFlow() const { return m_pFlow; }
    // A state asks for a transition: the flow changes (when a state has the id) and race
    // event 232 tells the new current state's type.
    virtual void ChangeRaceState(const ZUN::CObjectId& id);
    int GetCurrentStateType() const { return m_pFlow ? m_pFlow->GetCurrentStateType() : 0; }
    // The race holds its vehicles on the grid (its state is the start's wait or count-down,
    // types 1 and 2): laps are not counted, overtakes not judged.
    bool IsHoldingVehicles() const
    {
        const int type = GetCurrentStateType();
        return type == 1 || type == 2;
    }
    // The race's timing stands still (the online race's away state).
    bool IsTimingFrozen() const { return m_bTimingFrozen; }
    AbsSemaphoreRaceState* GetSemaphoreState() const { return m_pFlow ? m_pFlow->GetSemaphoreState() : nullptr; }
    // A copy of the first local human's physics random seed; false without one.
    virtual bool CopyHumanRandomSeed(uint32_t& seed) const;
    // An online race: whether the common start moment has come (the online race answers).
    virtual bool IsStartTimeReached() const { return true; }
    // An online race: the seconds left to the agreed start (negative once past), false while
    // no start is agreed; and whether one is still awaited (a handshake will agree it). An
    // offline race has neither.
    virtual bool GetSecondsToAgreedStart(float& seconds) const
    {
        (void)seconds;
        return false;
    }
    virtual bool IsAgreedStartAwaited() const { return false; }
    // The hour the trackside start clock shows when the stage starts.
    virtual int GetStartClockHour() const { return 12; }
    // How far (m) a vehicle may stray past the road's edge before it is put back (the
    // track's "RespawnDistance").
    virtual float GetRespawnDistance() const { return 0.0f; }
    // The race's end has been told (every participant finished or the race was ended).
    bool HasEnded() const { return m_bAllFinished; }
    // The race-over event has been sent.
    bool IsOverSent() const { return m_bOverSent; }
    // The race was ended (EndRace) since its last start: its cars' results are final.
    bool AreResultsFinal() const { return m_bResultsFinal; }
    void CheckTimeLimit();
    void CheckLapTarget();
    void StepRaceClock();
    bool StartExtraTime();
    void StepExtraTime();
    void StopExtraTime();

    VData* GetVData(int index) const;
    VData* GetHumanVData(int n) const;
    bool IsOnline() const;
    // An online race's participants as its HUD and match log see them, in slot order, each
    // current when read; an offline race has none.
    virtual int GetOnlineParticipantCount() const { return 0; }
    virtual const OnlineParticipantRecord* GetOnlineParticipant(int) { return nullptr; }
    // The input mode the vehicles' controllers read their actions under ("MODE<n>_<action>"):
    // 1 while a bike rider's trick button is held, 0 for driving. A race with per-slot input
    // controllers hands the mode to every one of them.
    virtual void SetInputMode(int mode) { m_iInputMode = mode; }
    int GetInputMode() const { return m_iInputMode; }
    Publisher<RaceLifeCycleEventsObserver>* GetLifeCycleEventsPublisher() { return &m_publisher; }
    // The race's ghosts on track (the ghost manager's, the challenge ghost); published as the
    // current register while the race is the current one.
    PhantomsRegister& GetPhantoms() { return m_phantoms; }
    void NotifyCountdownStarted();
    void NotifyVehicleFinished(int index);
    float GetTimeLeft() const;

    CAbsRaceSettings* GetSettings() const { return m_pSettings; }
    // How many races have been destroyed in this process: whoever keeps a pointer into a race
    // (a label's target car) notes the count and lets the pointer go once it moves on.
    static uint32_t GetEndedRaceCount();
    int GetNumVehicles() const;
    float GetRaceClock() const { return m_fRaceClock; }
    int GetStepCount() const { return m_iStepCount; }
    uint32_t GetSchedulerTick() const { return m_uiSchedulerTick; }
    void AdvanceSchedulerTick() { ++m_uiSchedulerTick; }
    int GetPhase() const { return m_iPhase; }
    bool GetPhaseSwitch(int phase, int sw) const { return m_abPhaseSwitches[phase][sw]; }
    int GetLapsToRun() const { return m_iLapsToRun; }
    void SetLapsToRun(int laps) { m_iLapsToRun = laps; }
    void SetTimeLimit(float seconds) { m_fTimeLimit = seconds; }
    float GetTimeLimit() const { return m_fTimeLimit; }
    // The factor from the play components' speed to the race's (1 unless a mode changes it).
    // The controllers' feedback: run every frame, or held off while the race is frozen.
    void UpdateControllerFeedback();
    void StopControllerFeedback();
    void SetFrozen(bool frozen) { m_bFrozen = frozen; }
    bool IsFrozen() const { return m_bFrozen; }
    void SetInputManager(ZUN::CInputManager* input) { m_pInputManager = input; }
    ZUN::CInputManager* GetInputManager() const { return m_pInputManager; }
    float GetSpeedScale() const { return m_fSpeedScale; }
    void SetSpeedScale(float scale) { m_fSpeedScale = scale; }
    bool IsClockRunning() const { return m_bClockRunning; }
    bool AreAllFinished() const { return m_bAllFinished; }
    bool IsEndPending() const { return m_bEndPending; }
    bool IsExtraTimeRunning() const { return m_bExtraTimeRunning; }
    float GetExtraTimeLeft() const { return m_fExtraTimeLeft; }
    void SetKeepBestLap(bool keep) { m_bKeepBestLap = keep; }
    void SetEndWaitsForVehicles(bool wait) { m_bEndWaitsForVehicles = wait; }
    float GetVehiclesTime() const { return m_fVehiclesTime; }
    CXR_BaseVehicleManager* GetVehicleManager() const { return m_pVehicleManager; }
    // The UI pages drawn in the scene (labels over the cars), updated after the graphics.
    Overprint3DContainer& GetOverprint3D() { return m_oOverprint3D; }
    // The race's participant entries as the co-driver comments them (the game mode fills
    // them at the start and refreshes the split times as the race goes); the standings of
    // the race made last are the current ones.
    RaceStandings& GetStandings() { return m_oStandings; }
    const RaceStandings& GetStandings() const { return m_oStandings; }
    // The catalogue file the race's vehicles read (null: none).
    void SetComponentsFile(const char* file) { m_szComponentsFile = file; }
    // The schedule the race runs (the program's when none is set).
    void SetScheduler(UpdateScheduler* scheduler) { m_pScheduler = scheduler; }
    // The camera manager the race is viewed through: the race's own from its construction
    // (see GetRaceViewManager), or another set here (not owned; null: none). The race's sound
    // listener follows its camera and the car it follows.
    void SetCameraManager(cameralib::CXR_CameraMng* cameras) { m_pCameras = cameras; }
    cameralib::CXR_CameraMng* GetCameraManager() const { return m_pCameras; }
    // The race's own camera manager, made when the race is made (owned; null when the
    // process installed no way to make one): its cameras are loaded with the track
    // (CRace::SetupCameras), it takes every rendered frame and its view drives the race
    // world's camera.
    IRaceViewManager* GetRaceViewManager() const { return m_pViewManager; }

protected:
    // Where the race's camera stands and looks after the frame's camera update; a race with a
    // world hands them to it.
    virtual void OnViewUpdated(const ZUN::GVector3& eye, const ZUN::GVector3& target) {}
    // Life-cycle notifications, in subscription order.
    template <typename... P>
    void NotifyObservers(void (RaceLifeCycleEventsObserver::*method)(P...))
    {
        m_publisher.NotifyAll(method);
    }
    void FreeAllVData();
    // "Race.Settings" and the special opponent go into the named-object registry.
    void Publish();
    void ShutdownFlow();

    VData* m_apVData[kMaxRaceVehicles] = {};
    std::vector<ZUN::GFunctor*> m_callbacks[2];
    PhantomsRegister m_phantoms;
    CAbsRaceSettings* m_pSettings = nullptr;
    bool m_bKeepBestLap = false;
    float m_fRaceClock = 0.0f;
    int m_iStepCount = 0;
    uint32_t m_uiSchedulerTick = 0;
    bool m_bClockRunning = false;
    bool m_bAllFinished = false;
    bool m_bOverSent = false;
    bool m_bEndPending = false;
    bool m_bResultsFinal = false;
    bool m_bPaused = false;
    bool m_bPauseLocked = false;
    bool m_bFrozenDisplay = false;
    bool m_bBackwardPlayback = false;
    float m_fFadeLevel = 0.0f;
    int m_iPhase = kPhaseRunning;
    bool m_bTimingFrozen = false;
    float m_fTimeLimit = 0.0f;
    float m_fSpeedScale = 1.0f;
    bool m_bFrozen = false;
    ZUN::CInputManager* m_pInputManager = nullptr;
    float m_fExtraTimeLeft = 0.0f;
    bool m_bExtraTimeRunning = false;
    bool m_abPhaseSwitches[4][5] = {};
    PublisherHelper<RaceLifeCycleEventsObserver> m_publisher{8};
    int m_iLapsToRun = -1;
    bool m_bEndWaitsForVehicles = false;
    float m_fVehiclesTime = 0.0f;
    UpdateScheduler* m_pScheduler = nullptr;
    CXR_BaseVehicleManager* m_pVehicleManager = nullptr;
    const char* m_szComponentsFile = nullptr;
    std::string m_initError;
    RaceFlow* m_pFlow = nullptr;
    Overprint3DContainer m_oOverprint3D;
    RaceStandings m_oStandings;
    bool m_bStartWasRestart = false;
    cameralib::CXR_CameraMng* m_pCameras = nullptr;
    IRaceViewManager* m_pViewManager = nullptr;
    int m_iInputMode = 0;
};

// The race being run, or null.
extern CurrentRacePointer CurrentRace;
