// The race controller: one exists while a race runs under the director, which hands it every
// frame. It reads the in-race actions (pause, ghost and spline display, camera back and
// cycle, rewind), turns them into commands, and has its step controller advance the race.
// Offline races step through the recording controller with its replay and rewind modules.
#pragma once
#include <cstdint>

#include "game/overprints/RaceControllerLink.h"
#include "game/race/RaceSteppingHost.h"
#include "libs/genericlib/IObject.h"

class CAbsRace;
class RaceStepController;
class ReplayModule;
class RewindModule;
namespace Replay {
class ReplaySettings;
}

class RaceController : public IObject, public RaceRewindState, public RaceSteppingHost {
public:
    // In-race commands the actions become.
    enum Command : int32_t {
        kCommandShowGhost = 2,
        kCommandShowSpline = 3,
        kCommandPause = 24,
        kCommandRewind = 28,
        kCommandCameraBack = 31,
        kCommandCameraCycle = 32,
    };
    // Events the controller sends its own observers.
    enum Event : int32_t {
        kEventPauseRequest = 216,
        // argument: the rewinds used so far (RequestRewind), or the states the rewind holds
        // (AnnounceRewind)
        kEventRewindRequest = 217,
        kEventGhostVisibility = 249, // argument: 1 shown, 0 hidden
    };
    // One in-race action and what the controller last saw of it.
    struct ActionRecord {
        uint64_t hash = 0;
        float spare = 0.0f;
        // -1 when the map lacks the action: such an action never acts.
        float value = 0.0f;
        float repeat = 0.0f;
        bool held = false;
    };
    // {state, command, was held, is release}
    struct InputEvent {
        uint8_t state = 0;
        uint8_t command = 0;
        uint8_t wasHeld = 0;
        uint8_t release = 0;
    };
    // A held action repeats its command after 0.15 s, then every 0.075 s.
    static constexpr float kFirstRepeat = 0.15f;
    static constexpr float kNextRepeat = 0.075f;
    // An action counts as pressed above this value.
    static constexpr int kPressedAbove = 32;
    static constexpr int kActionCount = 6;

    // Binds the actions; with a current race, observes it and makes its step controller. An
    // offline race records with the replay settings given (owned from here on), or else with
    // the installation's.
    explicit RaceController(Replay::ReplaySettings* replaySettings = nullptr);
    ~RaceController() override;
    RaceController(const RaceController&) = delete;
    RaceController& operator=(const RaceController&) = delete;

    // Makes the controller when none exists (its constructor makes it the current one) and
    // answers the current one: null when none existed and no memory could be had for it.
    static RaceController* CreateIfMissing();
    // The current race controller; null outside a race.
    static RaceController* GetInstance();

    // An online race steps without replay; every other race records through the VCR.
    virtual void SetupStepController(CAbsRace* race, Replay::ReplaySettings* replaySettings = nullptr);
    // One frame of the race: the frame's time and its length, in seconds.
    virtual void UpdateFrame(float time, float dt);

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override { OnCommand(source, event, argument); }
    // The current race's events; 0 when handled.
    int OnCommand(IObject* sender, int32_t code, uintptr_t value);
    virtual void OnInputAction(int kind, const InputEvent& event);
    // One action's press, repeats and release for this frame.
    void ProcessAction(ActionRecord& record, int32_t command, float dt);
    // The frame's input step, in this order: unless the overlay holds the actions or the
    // wreck blocks them, the pause, then (the race not paused) the ghost and spline toggles
    // and the rewind hold (UpdateWreckTimer); nothing more while the race is paused; the two
    // camera actions unless the overlay holds them; last, a pause request when the game
    // action map has lost its device while the race runs.
    void UpdateInput(float dt);
    // The rewind hold, one step of `step` seconds: a pressed rewind arms a timer; once it
    // has run for the hold delay it is disarmed, and the rewind is asked for (RequestRewind)
    // only when the race is there, neither paused nor over, and the rewind module allows a
    // rewind now; otherwise the hold ends with nothing sent. Then the rewind action itself
    // is read (it arms the timer).
    void UpdateWreckTimer(float step);
    bool IsWreckTimerArmed() const { return m_bRewindHeld; }
    float GetWreckTimerElapsed() const { return m_fRewindHoldTime; }
    void BindActions();

    int SetGhostVisible(bool shown);
    bool IsGhostVisible() const override { return m_bGhostShown; }
    bool IsSplineVisible() const { return m_bSplineShown; }
    bool RequestPause();
    bool RequestRewind();
    // The wreck dialog's rewind is coming: the controller's observers and the current race
    // hear event 217 with the number of states the rewind module holds (0 without one).
    bool AnnounceRewind();
    bool CanRewind() const;
    // The rewind state the HUD reads through the race controller link.
    bool HasRewindStep() const override;
    bool IsRewindPossible() const override { return CanRewind(); }
    void SetWreckEffectActive(bool on) override { m_bInputBlocked = on; }
    bool IsWreckEffectActive() const { return m_bInputBlocked; }
    void SetInputSuspended(bool on);
    bool IsInputSuspended() const { return m_bInputSuspended; }
    void SetRewindHoldDelay(float seconds) { m_fRewindHoldDelay = seconds; }

    RaceStepController* GetStepController() const override { return m_pStepController; }
    // The step controller when it is the recording one, and its rewind.
    RaceStepController* GetRecordingStepController() const override;
    Replay::RewindModeLogic* GetRecordingRewindLogic() const override;
    ReplayModule* GetReplayModule() const { return m_pReplayModule; }
    RewindModule* GetRewindModule() const { return m_pRewindModule; }
    const ActionRecord& GetAction(int i) const { return m_aActions[i]; }
    ActionRecord& GetAction(int i) { return m_aActions[i]; }
    bool IsRaceEnded() const { return m_bRaceEnded; }
    bool IsRunning() const { return m_bRunning; }
    bool IsRewindHeld() const { return m_bRewindHeld; }
    bool AreHudTogglesAllowed() const { return m_bHudTogglesAllowed; }
    // The camera-back action is held: the race's cameras look back (when they follow a drawn
    // car) until the frame after its release. The camera-cycle action, pressed or repeating,
    // steps them to the next of the player's cameras.
    bool IsLookingBack() const { return m_bLookingBack; }

    uint32_t GetFrameCount() const { return m_uiFrames; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastStep() const { return m_fLastStep; }

private:
    // Whether the rewind the hold asks for may be sent now.
    bool IsRewindRequestAllowed() const;
    // Whether a device reads the game action map (true without an input system or map).
    bool HasActionMapDevice() const;

    CAbsRace* m_pRace = nullptr;
    bool m_bRaceEnded = false;
    bool m_bRunning = false;
    bool m_bSuspensionAllowed = true;
    bool m_bInputSuspended = false;
    bool m_bRewindHeld = false;
    bool m_bLookBackReleasePending = false;
    bool m_bGhostShown = true;
    bool m_bSplineShown = true;
    bool m_bInputBlocked = false;
    ActionRecord m_aActions[kActionCount];
    int m_iActionMap = -1;
    RaceStepController* m_pStepController = nullptr;
    ReplayModule* m_pReplayModule = nullptr;
    RewindModule* m_pRewindModule = nullptr;
    float m_fRewindHoldTime = 0.0f;
    float m_fRewindHoldDelay = 1.0f;
    bool m_bHudTogglesAllowed = true;
    bool m_bLookingBack = false;

    uint32_t m_uiFrames = 0;
    float m_fLastTime = 0.0f;
    float m_fLastStep = 0.0f;
};
