/*
 * Runs the player's side of a race frame: UpdateFrame reads the bound actions, ends a look-back
 * that is due to finish, then advances the step controller and the rewind module. ProcessAction
 * turns action values into press, repeat and release events, and OnInputAction answers those by
 * changing flags, driving the cameras or notifying observers. Race events come in through
 * OnCommand and set the flags that decide what the input may do. The constructor publishes the
 * object to the process and the destructor withdraws it.
 */
#include "game/flow/race/RaceController.h"

#include "game/flow/race/OnlineStepController.h"
#include "game/flow/race/ReplayModule.h"
#include "game/flow/race/RewindModule.h"
#include "game/flow/race/VCR.h"
#include "game/input/InputActionTable.h"
#include "game/race/replay/ReplaySettings.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputManager.h"

namespace {

// Set by the constructor and cleared by the destructor, which leaves it alone if another
// controller has taken the place since.
RaceController* g_raceController = nullptr;

constexpr const char* kActionMapName = "GameActionMap";
// The pause also answers the keyboard's map.
constexpr int kKeyboardPlayer = 4;

// UpdateInput picks the records by fixed index, so a row moved in the table below has to be moved
// there too.
struct BoundAction {
    int input;
    int32_t command;
};
// In the order of the controller's records.
constexpr BoundAction kBoundActions[RaceController::kActionCount] = {
    {Input::kInputCameraBack, RaceController::kCommandCameraBack},
    {Input::kInputCameraCycle, RaceController::kCommandCameraCycle},
    {Input::kInputPause, RaceController::kCommandPause},
    {Input::kInputRewind, RaceController::kCommandRewind},
    {Input::kInputShowGhost, RaceController::kCommandShowGhost},
    {Input::kInputShowSpline, RaceController::kCommandShowSpline},
};

// The current race's cameras while they follow a car that is drawn; null otherwise.
IRaceViewManager* FollowingCameras()
{
    CAbsRace* race = CurrentRace.Get();
    IRaceViewManager* views = race ? race->GetRaceViewManager() : nullptr;
    const CXR_BaseVehicle* followed = views ? views->GetTargetVehicle() : nullptr;
    return followed && followed->GetGraphicComponent() ? views : nullptr;
}

} // namespace

RaceController::RaceController(Replay::ReplaySettings* replaySettings)
{
    g_raceController = this;
    RaceControllerLink::Publish(this, this);
    RaceSteppingHost::Publish(this);
    BindActions();
    if (CAbsRace* race = CurrentRace.Get()) {
        race->AddObserver(this);
        // Seeds the flag from the state the race is in now; later changes arrive through
        // OnCommand.
        m_bRunning = race->GetCurrentStateType() == 3;
        SetupStepController(race, replaySettings);
        // SetupStepController has taken the settings over, so the pointer is cleared and the
        // delete below frees only settings that no race took.
        replaySettings = nullptr;
    }
    MemDeleteObject(replaySettings);
}

RaceController::~RaceController()
{
    if (CAbsRace* race = CurrentRace.Get()) race->RemoveObserver(this);
    // The modules are withdrawn before they are deleted, so nobody can fetch a freed one through
    // the interfaces. They were built on the recording controller and therefore go before it.
    IRewindModule::Withdraw(m_pRewindModule);
    IReplayModule::Withdraw(m_pReplayModule);
    MemDeleteObject(m_pReplayModule);
    MemDeleteObject(m_pRewindModule);
    MemDeleteObject(m_pStepController);
    m_pReplayModule = nullptr;
    m_pRewindModule = nullptr;
    m_pStepController = nullptr;
    if (g_raceController == this) g_raceController = nullptr;
    RaceControllerLink::Withdraw(this);
    RaceSteppingHost::Withdraw(this);
}

RaceController* RaceController::CreateIfMissing()
{
    // The result can be dropped because the constructor stores itself in the global.
    if (!g_raceController) MemNew<RaceController>();
    return g_raceController;
}

RaceController* RaceController::GetInstance() { return g_raceController; }

RaceStepController* RaceController::GetRecordingStepController() const { return dynamic_cast<VCR*>(m_pStepController); }

Replay::RewindModeLogic* RaceController::GetRecordingRewindLogic() const
{
    const VCR* vcr = dynamic_cast<VCR*>(m_pStepController);
    return vcr ? vcr->GetRewindLogic() : nullptr;
}

void RaceController::SetupStepController(CAbsRace* race, Replay::ReplaySettings* replaySettings)
{
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    // The settings are owned here, so this early way out frees them. A step controller already in
    // place is kept, which makes a second call harmless to it; a race without settings counts as
    // offline.
    if (!race || m_pStepController || (settings && (uint32_t(settings->RaceType) & CAbsRaceSettings::kRaceTypeOnline))) {
        MemDeleteObject(replaySettings);
        if (race && !m_pStepController) m_pStepController = MemNew<OnlineStepController>(race);
        return;
    }
    VCR* vcr = MemNew<VCR>(race, replaySettings);
    m_pStepController = vcr;
    // With no recording controller there is nothing to build the modules on; both stay null, and
    // the callers test for that.
    if (!vcr) return;
    m_pReplayModule = MemNew<ReplayModule>(vcr);
    m_pRewindModule = MemNew<RewindModule>(vcr);
    // The replay and rewind pages reach the modules from below the game flow.
    IReplayModule::Publish(m_pReplayModule);
    IRewindModule::Publish(m_pRewindModule);
}

void RaceController::BindActions()
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    m_iActionMap = input ? input->FindActionMap(kActionMapName, 0) : -1;
    for (int i = 0; i < kActionCount; ++i) {
        ActionRecord& record = m_aActions[i];
        record = ActionRecord{};
        const uint64_t* hash = GetInputActionHash(kBoundActions[i].input, 0);
        record.hash = hash ? *hash : 0;
        const bool exists = input && m_iActionMap >= 0 && hash && input->ActionExist(m_iActionMap, record.hash);
        record.value = exists ? float(GetInputActionValue(m_iActionMap, record.hash)) : -1.0f;
    }
}

void RaceController::UpdateInput(float dt)
{
    const CAbsRace* race = CurrentRace.Get();
    // Read once for the whole step: even if the pause action below pauses the race at once, the
    // rest of this frame's input still runs.
    const bool paused = race && race->IsPaused();
    // Table order of the actions: camera back, camera cycle, pause, rewind, ghost, spline.
    if (!m_bInputSuspended && !m_bInputBlocked) {
        ProcessAction(m_aActions[2], kCommandPause, dt);
        if (!paused) {
            ProcessAction(m_aActions[4], kCommandShowGhost, dt);
            ProcessAction(m_aActions[5], kCommandShowSpline, dt);
            UpdateWreckTimer(dt);
        }
    }
    // The other records are not read during a pause. An action held when it began stays marked as
    // held, and its release is reported on the first unpaused frame that reads it.
    if (paused) return;
    // The wreck sequence leaves the player the cameras; the overlay holds them too.
    if (!m_bInputSuspended) {
        ProcessAction(m_aActions[1], kCommandCameraCycle, dt);
        ProcessAction(m_aActions[0], kCommandCameraBack, dt);
    }
    // Sent directly, without the checks the pause action goes through, and again on each running,
    // unpaused frame until a device is back.
    if (m_bRunning && !HasActionMapDevice()) Notify(kEventPauseRequest, 0);
}

void RaceController::UpdateWreckTimer(float step)
{
    // A rewind needs the button held a moment, so that a tap does not spend one.
    if (m_bRewindHeld) {
        // The timer advances before the action is read, so the frame that arms it adds nothing.
        // With the default delay of 1 s and frames of 0.25 s, the fourth frame after the press
        // reaches 1.0 and ends the hold.
        if (m_fRewindHoldTime < m_fRewindHoldDelay) m_fRewindHoldTime += step;
        if (m_fRewindHoldTime >= m_fRewindHoldDelay) {
            m_bRewindHeld = false;
            // A rewind that may not run now ends the hold quietly: the player presses again.
            if (IsRewindRequestAllowed()) RequestRewind();
        }
    }
    ProcessAction(m_aActions[3], kCommandRewind, step);
}

bool RaceController::IsRewindRequestAllowed() const
{
    // Asked when the hold runs out, not at the press, because the race can end or be paused in
    // between.
    const CAbsRace* race = CurrentRace.Get();
    if (!race || race->IsPaused() || race->HasEnded() || race->IsOverSent()) return false;
    return m_pRewindModule && CanRewind();
}

bool RaceController::HasActionMapDevice() const
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    // What cannot be determined counts as connected; answering false would make UpdateInput ask
    // for a pause on every running frame.
    if (!input || m_iActionMap < 0) return true;
    // The device the player's map reads now: a swap may have given the map to the keyboard
    // or another pad, and the pad it was written for may never have been plugged in.
    const int device = input->GetPhysicalDevice(m_iActionMap);
    if (device < 0) return true;
    return device == kKeyboardPlayer ? input->IsDeviceConnected(1, 0) : input->IsDeviceConnected(3, device);
}

void RaceController::ProcessAction(ActionRecord& record, int32_t command, float dt)
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    const bool exists = input && m_iActionMap >= 0 && input->ActionExist(m_iActionMap, record.hash);
    if (record.value != 0.0f) {
        // Held (or missing) when the controller was made: nothing until it is seen released.
        if (exists) record.value = float(GetInputActionValue(m_iActionMap, record.hash));
        return;
    }
    bool pressed = exists && GetInputActionValue(m_iActionMap, record.hash) > kPressedAbove;
    // Only the pause looks at the keyboard's map as well, and only once the gate above has opened.
    if (!pressed && command == kCommandPause && input) {
        const int keyboard = input->FindActionMapForDevice(kActionMapName, kKeyboardPlayer);
        pressed = keyboard >= 0 && GetInputActionValue(keyboard, record.hash) > kPressedAbove;
    }
    if (pressed) {
        // Counts down between repeats; the frame that takes the count to zero or below sends
        // nothing, the next one does. At 0.04 s a frame, a press in frame 0 sets 0.15, frame 4
        // leaves -0.01 and frame 5 repeats; 0.075 then runs out in frame 7 and frame 8 repeats
        // again.
        if (record.repeat <= 0.0f) {
            record.repeat = record.held ? kNextRepeat : kFirstRepeat;
            const InputEvent event{0, uint8_t(command), uint8_t(record.held ? 1 : 0), 0};
            // Set after the event is built, so the first event reports a fresh press and later
            // ones report a held action.
            record.held = true;
            OnInputAction(1, event);
        } else {
            record.repeat -= dt;
        }
        return;
    }
    // Clearing the count lets the next press act at once instead of waiting out the old interval.
    record.repeat = 0.0f;
    if (record.held) {
        record.held = false;
        OnInputAction(1, InputEvent{0, uint8_t(command), 0, 1});
    }
}

void RaceController::OnInputAction(int kind, const InputEvent& event)
{
    if (kind != 1 || event.state != 0) return;
    CAbsRace* race = CurrentRace.Get();
    const bool press = !event.wasHeld && !event.release;
    if (event.release) {
        if (event.command == kCommandRewind) m_bRewindHeld = false;
        // Only marked here: UpdateFrame turns the view forward after the input step, and the end
        // of the race uses the same flag.
        if (event.command == kCommandCameraBack) m_bLookBackReleasePending = true;
        return;
    }
    switch (event.command) {
    case kCommandShowGhost:
        // Restricted to the press, since repeats would flip the display back and forth while the
        // button is held.
        if (press) SetGhostVisible(!m_bGhostShown);
        break;
    case kCommandShowSpline:
        if (press) m_bSplineShown = !m_bSplineShown;
        break;
    case kCommandPause:
        if (press && race && race->IsPauseAllowed() && m_bRunning &&
            (!m_pRewindModule || !m_pRewindModule->IsSpeedChanging()))
            RequestPause();
        break;
    case kCommandRewind:
        // Repeats keep arriving while the button is down; without the held test each would reset
        // the time to 0 and the delay would never be reached.
        if (race && !race->IsPaused() && !m_bRewindHeld) {
            m_bRewindHeld = true;
            m_fRewindHoldTime = 0.0f;
        }
        break;
    case kCommandCameraBack:
        if (!press) break;
        m_bLookingBack = true;
        if (IRaceViewManager* cameras = FollowingCameras()) cameras->SetLookBack(true);
        break;
    case kCommandCameraCycle:
        if (IRaceViewManager* cameras = FollowingCameras()) cameras->NextGameCamera();
        break;
    default: break;
    }
}

int RaceController::OnCommand(IObject* sender, int32_t code, uintptr_t value)
{
    CAbsRace* race = CurrentRace.Get();
    // Compared by identity, so events from anything but the current race are ignored.
    if (!sender || sender != race) return 0;
    switch (code) {
    case RaceEvent_RaceEnded:
    case 202: // the race ended for a local player
        m_bLookBackReleasePending = true;
        m_bRaceEnded = true;
        m_bHudTogglesAllowed = false;
        return 0;
    case RaceEvent_StateChanged:
        // The value is the state entered. States 1 to 3 count as running; any other clears the
        // flag but leaves the ended mark as it is.
        if (value >= 1 && value <= 3) {
            // Must come before SetGhostVisible below, which does nothing while the toggles are
            // barred, as they are after a race end.
            if (m_pReplayModule && !m_pReplayModule->IsPlaying() && !race->IsPaused()) m_bHudTogglesAllowed = true;
            m_bRunning = true;
            m_bRaceEnded = false;
            SetGhostVisible(m_bGhostShown);
        } else {
            m_bRunning = false;
        }
        return 0;
    default: return 0;
    }
}

int RaceController::SetGhostVisible(bool shown)
{
    // While barred, the stored choice is left untouched and observers hear nothing; 0 tells the
    // caller so.
    if (!m_bHudTogglesAllowed) return 0;
    m_bGhostShown = shown;
    Notify(kEventGhostVisibility, shown ? 1 : 0);
    return 1;
}

bool RaceController::RequestPause()
{
    // Only passes the request on; whether a pause is allowed has been checked by the caller in
    // OnInputAction.
    Notify(kEventPauseRequest, 0);
    return true;
}

bool RaceController::RequestRewind()
{
    const uint32_t used = m_pRewindModule ? m_pRewindModule->GetRewindsUsed() : 0;
    Notify(kEventRewindRequest, used);
    if (CAbsRace* race = CurrentRace.Get()) race->Notify(kEventRewindRequest, used);
    return true;
}

bool RaceController::AnnounceRewind()
{
    const uint32_t states = m_pRewindModule ? m_pRewindModule->GetLength() : 0;
    Notify(kEventRewindRequest, states);
    if (CAbsRace* race = CurrentRace.Get()) race->Notify(kEventRewindRequest, states);
    return true;
}

bool RaceController::HasRewindStep() const { return m_pRewindModule != nullptr; }

bool RaceController::CanRewind() const
{
    if (!m_pRewindModule) return false;
    const CAbsRace* race = CurrentRace.Get();
    // No race or no settings means an allowance of 0, which refuses the first rewind. With 3
    // allowed, the rewind is refused once 3 are used, and also whenever nothing has been recorded.
    const int allowed = race && race->GetSettings() ? race->GetSettings()->NumRewind : 0;
    return uint32_t(allowed) != m_pRewindModule->GetRewindsUsed() && m_pRewindModule->HasRecordedData();
}

void RaceController::SetInputSuspended(bool on)
{
    if (m_bSuspensionAllowed) m_bInputSuspended = on;
}

void RaceController::UpdateFrame(float time, float dt)
{
    ++m_uiFrames;
    m_fLastTime = time;
    m_fLastStep = dt;
    // Input goes first, so that a command given in this frame is in force before the race is
    // stepped.
    UpdateInput(dt);
    if (m_bLookBackReleasePending) {
        m_bLookingBack = false;
        m_bLookBackReleasePending = false;
        CAbsRace* race = CurrentRace.Get();
        // Goes to the race's cameras directly rather than through FollowingCameras, so the
        // look-back ends even if the followed car is no longer drawn.
        if (IRaceViewManager* cameras = race ? race->GetRaceViewManager() : nullptr) cameras->SetLookBack(false);
    }
    if (m_pStepController) m_pStepController->Update(time, dt);
    if (m_pRewindModule) m_pRewindModule->Update(time, dt);
}
