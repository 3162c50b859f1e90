// The race controller: the race's events, the in-race actions read from "GameActionMap"
// (presses, repeats, releases, an action held from the start), and what they command.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/flow/program/App.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/race/RewindModule.h"
#include "game/race/RaceStepController.h"
#include "game/flow/race/VCR.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "game/input/InputActionTable.h"
#include "game/overprints/RewindOverprintController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/widget/racing/Rewind.h"
#include "platform/engine/Allocator.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/tests/SizeRefusingAllocator.h"

namespace RaceControllerTest {

using RaceStepTest::ScriptedRace;

// An observer that keeps what it hears in the order of arrival. It is added to a controller or to
// a race, and whoever adds it to something that outlives it must remove it again.
class EventLog : public IObject {
public:
    // The argument is narrowed to int, which is enough for the counts and states compared here but
    // not for reading back a pointer.
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.emplace_back(event, int(argument)); }
    // Counts from the creation of the log. Nothing empties it between the steps of a test, so an
    // expectation such as 1 after several steps means no further event came.
    int Count(int32_t event) const
    {
        int n = 0;
        for (auto& e : events) n += e.first == event;
        return n;
    }
    std::vector<std::pair<int32_t, int>> events;
};

// Logs the commands the actions become, with the frame time at which they came.
class LoggingController : public RaceController {
public:
    using RaceController::RaceController;
    // Logged before the base class decides, so a command shows up here even if the controller then
    // ignores it. What it led to has to be read from the EventLog.
    void OnInputAction(int kind, const InputEvent& event) override
    {
        commands.push_back({event.command, event.wasHeld, event.release, now});
        RaceController::OnInputAction(kind, event);
    }
    struct Logged {
        int command, wasHeld, release;
        float at;
    };
    std::vector<Logged> commands;
    // Advanced by Rig::Frames. A test that calls UpdateInput or UpdateWreckTimer itself does not
    // move it.
    float now = 0.0f;
};

// The keys are needed for a complete map but are not pressed: the tests write the action values
// directly through Rig::Set.
const char* const kMaps = "map GameActionMap keyboard\n"
                          "MODE0_CAMERA_BACK key B\nMODE0_CAMERA_CYCLE key C\nMODE0_GOTO_PAUSE key ESCAPE\n"
                          "MODE0_REWIND key W\nMODE0_SHOW_GHOST key G\nMODE0_SHOW_SPLINE key S\n";

// Holds a current race, an input manager with the map above and a place for one controller. The
// controller is not made in SetUp, because several tests must first change the settings, hold an
// action or start the race.
struct Rig : ::testing::Test {
    void SetUp() override
    {
        BuildInputActionTable();
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        map = input.FindActionMap("GameActionMap", 0);
        ASSERT_GE(map, 0);
        // A controller picks up the race while it is constructed, so the race has to be current
        // before Make or StartRecordedRace.
        CurrentRace = &race;
    }
    void TearDown() override
    {
        // Runs while the race and the log still exist, since the controller observes the one and
        // notifies the other. A test that deletes the controller itself must set the pointer to
        // null or to a new controller.
        delete controller;
        CurrentRace = nullptr;
    }
    void Make()
    {
        controller = new LoggingController();
        controller->AddObserver(&log);
    }
    // 127 stands for pressed and 0 for released. The controller notices the change at its next
    // update, so a release followed by a press needs an update in between to count as two events.
    void Set(int inputId, int value) { input.SetActionValue(map, *GetInputActionHash(inputId, 0), value); }
    // A race allowing one rewind, under a controller that records it, its count-down started.
    void StartRecordedRace()
    {
        settings.NumRewind = 1;
        race.SetComponentsFile(nullptr);
        // The race goes on reading these settings through the pointer. Tests rely on that when
        // they change NumRewind later and expect CanRewind to follow.
        ASSERT_TRUE(race.Init(&settings));
        controller = new LoggingController(RaceStepTest::MakeSettings(&recordFrame, 10));
        controller->AddObserver(&log);
        race.NotifyCountdownStarted();
    }
    void RecordFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The settings were given the address of recordFrame, so it is brought up to the
            // recorder's frame before each step. The cast holds for an offline race only: an
            // online race steps through a controller that is not a VCR.
            recordFrame = static_cast<VCR*>(controller->GetStepController())->GetPlaybackFrame();
            Frames(1, 0.04f);
        }
    }
    void Frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so a logged command carries the time that
            // UpdateFrame was given.
            controller->now += dt;
            controller->UpdateFrame(controller->now, dt);
        }
    }

    ZUN::CInputManager input;
    int map = -1;
    uint32_t recordFrame = 0;
    CAbsRaceSettings settings;
    ScriptedRace race;
    LoggingController* controller = nullptr;
    EventLog log;
};

TEST_F(Rig, AnOfflineRaceStepsThroughTheRecordingControllerWithItsModules)
{
    Make();
    EXPECT_EQ(RaceController::GetInstance(), controller);
    ASSERT_NE(dynamic_cast<VCR*>(controller->GetStepController()), nullptr);
    EXPECT_NE(controller->GetReplayModule(), nullptr);
    EXPECT_NE(controller->GetRewindModule(), nullptr);
    Frames(3, 0.04f);
    // One fixed step and one update for each frame of 0.04 s.
    EXPECT_EQ(race.fixedSteps, 3);
    EXPECT_EQ(race.updates, 3);
    // Deleted by hand to see what the destructor undoes. The pointer is cleared so that TearDown
    // does not delete it again.
    delete controller;
    controller = nullptr;
    EXPECT_EQ(RaceController::GetInstance(), nullptr);
    EXPECT_EQ(race.GetObserverCount(), 0u) << "the controller stops observing the race";
}

TEST_F(Rig, TheGameObserversFollowTheRacesTimeFactor)
{
    EXPECT_EQ(CXR_App::GameObserverTimeFactor(), 1.0f) << "no race controller";
    Make();
    controller->GetStepController()->SetTimeFactorUnclamped(0.5f);
    EXPECT_FLOAT_EQ(0.04f * CXR_App::GameObserverTimeFactor(), 0.02f);
}

TEST_F(Rig, HoldingRewindForItsDelayAsksForARewindWhileRewindsAreLeft)
{
    StartRecordedRace();
    EventLog raceLog;
    race.AddObserver(&raceLog);
    // One rewind is allowed at this point, so the refusal comes from the empty recording alone.
    EXPECT_FALSE(controller->CanRewind()) << "nothing recorded";
    RecordFrames(40);
    ASSERT_TRUE(controller->CanRewind());
    Set(Input::kInputRewind, 127);
    // 20 frames of 0.04 s are 0.8 s, still short of the delay. The next 10 bring the hold to 1.2 s
    // and the request goes out.
    Frames(20, 0.04f);
    EXPECT_TRUE(controller->IsRewindHeld());
    EXPECT_EQ(log.Count(RaceController::kEventRewindRequest), 0) << "a tap is not a rewind";
    Frames(10, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventRewindRequest), 1) << "held past a second";
    EXPECT_EQ(raceLog.Count(RaceController::kEventRewindRequest), 1) << "the race hears it too";
    // The rewind page holds the in-race actions while it is up.
    controller->SetInputSuspended(true);
    // The action stays held for another 1.6 s, longer than the first request took, and still no
    // second one comes.
    Frames(40, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventRewindRequest), 1);
    settings.NumRewind = 0;
    EXPECT_FALSE(controller->CanRewind()) << "no rewinds allowed";
    // raceLog is a local while the race is a member of the fixture and lives longer, so the race
    // must not keep a pointer to it.
    race.RemoveObserver(&raceLog);
}

// The wreck dialog's rewind is announced with the number of states the rewind module holds,
// to the controller's observers and to the race; a controller without a module says 0.
TEST_F(Rig, TheAnnouncedRewindCarriesTheStatesTheRewindHolds)
{
    StartRecordedRace();
    EventLog raceLog;
    race.AddObserver(&raceLog);
    RecordFrames(40);
    const uint32_t states = controller->GetRewindModule()->GetLength();
    // More than one state is needed for the check to mean something: the number must not be
    // mistaken for the 0 that a controller without a module sends.
    ASSERT_GT(states, 1u);
    EXPECT_TRUE(controller->AnnounceRewind());
    ASSERT_EQ(log.Count(RaceController::kEventRewindRequest), 1);
    EXPECT_EQ(log.events.back(), std::make_pair(int32_t(RaceController::kEventRewindRequest), int(states)));
    ASSERT_EQ(raceLog.Count(RaceController::kEventRewindRequest), 1);
    EXPECT_EQ(raceLog.events.back(), std::make_pair(int32_t(RaceController::kEventRewindRequest), int(states)));
    race.RemoveObserver(&raceLog);
    delete controller;

    // A controller made without a race has no rewind module.
    CurrentRace = nullptr;
    controller = new LoggingController();
    controller->AddObserver(&log);
    ASSERT_EQ(controller->GetRewindModule(), nullptr);
    EXPECT_TRUE(controller->AnnounceRewind());
    EXPECT_EQ(log.events.back(), std::make_pair(int32_t(RaceController::kEventRewindRequest), 0));
}

// The hold's timer: with no delay the first armed step asks for the rewind; a rewind the
// module refuses (none left) or a race already over still ends the hold, sending nothing.
TEST_F(Rig, TheRewindHoldFiresOnItsFirstArmedStepWithNoDelayAndARefusedRewindEndsItQuietly)
{
    StartRecordedRace();
    RecordFrames(40);
    ASSERT_TRUE(controller->CanRewind());
    controller->SetRewindHoldDelay(0.0f);
    Set(Input::kInputRewind, 127);
    // This update sees the press and arms the timer but does not yet test the limit, so even a
    // delay of 0 needs a second update before the request.
    controller->UpdateWreckTimer(0.0f);
    ASSERT_TRUE(controller->IsWreckTimerArmed()) << "the press arms the timer";
    EXPECT_EQ(log.Count(RaceController::kEventRewindRequest), 0);
    controller->UpdateWreckTimer(0.0f);
    ASSERT_EQ(log.Count(RaceController::kEventRewindRequest), 1) << "a limit of 0 is reached at once";
    ASSERT_EQ(log.events.back().first, RaceController::kEventRewindRequest);
    // The number here is the count of rewinds used, 0 before the first. A rewind sent by
    // AnnounceRewind carries the number of recorded states in the same place.
    EXPECT_EQ(log.events.back().second, 0) << "the rewinds used so far";

    struct Case {
        const char* what;
        int rewinds;
        // FinishAll is not undone between the cases, so the case with the finished race has to
        // come last.
        bool ended;
    } cases[] = {{"no rewind left", 0, false}, {"the race is over", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(Input::kInputRewind, 0);
        // Lets the controller see the release. Without this update the value would go back to 127
        // unnoticed and no new hold would begin.
        controller->UpdateWreckTimer(0.04f);
        settings.NumRewind = c.rewinds;
        if (c.ended) race.FinishAll();
        controller->SetRewindHoldDelay(0.1f);
        Set(Input::kInputRewind, 127);
        // The arming update adds no time. The following ones bring the hold to 0.04, 0.08 and 0.12
        // s, and the last of these passes the limit of 0.1.
        controller->UpdateWreckTimer(0.04f);
        ASSERT_TRUE(controller->IsWreckTimerArmed());
        controller->UpdateWreckTimer(0.04f);
        controller->UpdateWreckTimer(0.04f);
        EXPECT_TRUE(controller->IsWreckTimerArmed()) << "0.08 s of 0.1";
        controller->UpdateWreckTimer(0.04f);
        EXPECT_FALSE(controller->IsWreckTimerArmed()) << "the hold ends at its limit";
        // The one request is the one from the hold with no delay above. Neither case added
        // another.
        EXPECT_EQ(log.Count(RaceController::kEventRewindRequest), 1) << "and sends nothing";
    }
}

TEST_F(Rig, TheRewindIndicatorCountsTheRacesRewindsDownAsThePlayerAsksForThem)
{
    settings.NumRewind = 2;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    uint32_t frame = 0;
    controller = new LoggingController(RaceStepTest::MakeSettings(&frame, 10));
    controller->AddObserver(&log);
    // The base view's indicator, made while the race and its controller exist.
    Widgets::Racing::Rewind indicator("REWIND");
    RewindOverprintController hud;
    hud.SetEnabled(true);
    hud.SetWidget(&indicator);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 2u) << "the race's rewinds";
    // Does what Rig::RecordFrames does, and updates the overprint after every frame so that the
    // indicator follows the controller.
    auto record = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            frame = static_cast<VCR*>(controller->GetStepController())->GetPlaybackFrame();
            Frames(1, 0.04f);
            hud.Update(0.04f);
        }
    };
    // 30 frames are 1.2 s, enough for one request. The 2 frames after the release let the
    // controller see it, so that the next call starts a new hold.
    auto holdRewind = [&] {
        Set(Input::kInputRewind, 127);
        record(30);
        Set(Input::kInputRewind, 0);
        record(2);
    };
    race.NotifyCountdownStarted();
    record(1);
    EXPECT_EQ(indicator.GetAlpha(), RewindOverprintController::kAlphaDimmed) << "nothing recorded to go back to";
    record(40);
    ASSERT_TRUE(controller->CanRewind());
    EXPECT_EQ(indicator.GetAlpha(), RewindOverprintController::kAlphaUsable);
    holdRewind();
    ASSERT_EQ(log.Count(RaceController::kEventRewindRequest), 1);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 1u);
    EXPECT_EQ(indicator.GetAlpha(), RewindOverprintController::kAlphaUsable);
    holdRewind();
    ASSERT_EQ(log.Count(RaceController::kEventRewindRequest), 2);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 0u);
    EXPECT_EQ(indicator.GetAlpha(), RewindOverprintController::kAlphaDimmed) << "none left";
    // The race set back to its start gives the rewinds back.
    race.Notify(RaceEvent_StateChanged, 1);
    EXPECT_EQ(indicator.GetCount()->GetNumber(), 2u);
}

TEST_F(Rig, TheHudReachesTheRaceControllerAndItsRewindStateThroughTheLink)
{
    EXPECT_EQ(RaceControllerLink::GetController(), nullptr);
    settings.NumRewind = 2;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    Make();
    // The link gives out the controller as an IObject, so the pointer is converted before it is
    // compared.
    EXPECT_EQ(RaceControllerLink::GetController(), static_cast<IObject*>(controller));
    const RaceRewindState* rewind = RaceControllerLink::GetRewindState();
    ASSERT_NE(rewind, nullptr);
    EXPECT_TRUE(rewind->HasRewindStep()) << "an offline race records through its rewind module";
    EXPECT_EQ(rewind->IsRewindPossible(), controller->CanRewind());
    delete controller;
    controller = nullptr;
    EXPECT_EQ(RaceControllerLink::GetController(), nullptr);
    // The state seen above belonged to the controller, so the pointer kept in rewind is dead by
    // now. Users of the link should ask it again and not hold on to the result across races.
    EXPECT_EQ(RaceControllerLink::GetRewindState(), nullptr);
}

TEST_F(Rig, AnOnlineRaceStepsWithoutReplay)
{
    // Set before Init and before the controller is made, because the kind of step controller is
    // chosen at construction.
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
    ASSERT_TRUE(race.Init(&settings));
    Make();
    EXPECT_EQ(dynamic_cast<VCR*>(controller->GetStepController()), nullptr);
    EXPECT_NE(controller->GetStepController(), nullptr);
    EXPECT_EQ(controller->GetReplayModule(), nullptr);
    EXPECT_EQ(controller->GetRewindModule(), nullptr);
    EXPECT_FALSE(controller->CanRewind());
}

TEST_F(Rig, RaceStatesOutsideRacingClearOnlyTheRunningMark)
{
    Make();
    // State 3 is the one that the tests here use for racing.
    race.Notify(RaceEvent_StateChanged, 3);
    EXPECT_TRUE(controller->IsRunning());
    EXPECT_EQ(log.Count(RaceController::kEventGhostVisibility), 1) << "the ghost setting is applied again";
    // Hidden on purpose before the other states are sent. If one of them applied the ghost setting
    // again, as state 3 did, the ghost would not stay hidden.
    controller->SetGhostVisible(false);
    for (int type : {0, 4}) {
        race.Notify(RaceEvent_StateChanged, uintptr_t(type));
        EXPECT_FALSE(controller->IsRunning()) << type;
        EXPECT_TRUE(controller->AreHudTogglesAllowed()) << type;
        EXPECT_FALSE(controller->IsGhostVisible()) << type;
    }
    race.Notify(RaceEvent_RaceEnded, 0);
    EXPECT_TRUE(controller->IsRaceEnded());
    EXPECT_FALSE(controller->AreHudTogglesAllowed());
    // A return of 0 means the change was refused.
    EXPECT_EQ(controller->SetGhostVisible(true), 0) << "no toggles after the end";
    EventLog stranger;
    // Calls the handler directly with a sender that is not the current race, which a notification
    // from the race itself could not show.
    controller->OnCommand(&stranger, RaceEvent_StateChanged, 2);
    EXPECT_FALSE(controller->IsRunning()) << "only the current race is heard";
}

TEST_F(Rig, AHeldToggleActsOnce)
{
    Make();
    Set(Input::kInputShowGhost, 127);
    // 0.8 s is far beyond the first repeat of a held action. A second toggle would have made the
    // ghost visible again, so both the count and the state show that there was one.
    Frames(40, 0.02f);
    EXPECT_EQ(log.Count(RaceController::kEventGhostVisibility), 1);
    EXPECT_FALSE(controller->IsGhostVisible());
    Set(Input::kInputShowGhost, 0);
    Frames(1, 0.02f);
    Set(Input::kInputShowGhost, 127);
    Frames(1, 0.02f);
    EXPECT_TRUE(controller->IsGhostVisible());
}

TEST_F(Rig, AnActionHeldWhenTheControllerIsMadeWaitsForItsRelease)
{
    race.Notify(RaceEvent_StateChanged, 3);
    Set(Input::kInputPause, 127);
    Make();
    // Sent again because the controller did not exist at the first notification. It must be racing
    // here, or the pause would be refused for that reason and the test would prove nothing.
    race.Notify(RaceEvent_StateChanged, 3);
    Frames(20, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 0);
    // Not even a repeat is produced: until its release, the action gives no command at all.
    EXPECT_TRUE(controller->commands.empty());
    Set(Input::kInputPause, 0);
    Frames(1, 0.04f);
    Set(Input::kInputPause, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 1);
}

TEST_F(Rig, AHeldActionRepeatsAfterAFirstDelayThenFaster)
{
    Make();
    Set(Input::kInputCameraCycle, 127);
    // Steps of 0.01 s make the delays measurable. Over 0.5 s the press, the first repeat after
    // 0.15 s and further ones 0.075 s apart give more than the five commands asked for below.
    Frames(50, 0.01f);
    Set(Input::kInputCameraCycle, 0);
    Frames(1, 0.01f);
    const auto& c = controller->commands;
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0].wasHeld, 0);
    EXPECT_EQ(c[1].wasHeld, 1);
    const float first = c[1].at - c[0].at, next = c[2].at - c[1].at, after = c[3].at - c[2].at;
    // Repeats fall on frames, so a delay of 0.15 s may show as 0.16 and one of 0.075 s as 0.08.
    // The upper bounds leave room for that, and the 1e-4 covers the rounding of the summed time.
    EXPECT_GE(first, 0.15f - 1e-4f);
    EXPECT_LE(first, 0.17f);
    EXPECT_GE(next, 0.075f - 1e-4f);
    EXPECT_LE(next, 0.09f);
    EXPECT_NEAR(after, next, 0.011f);
    EXPECT_EQ(c.back().release, 1);
    EXPECT_EQ(c.back().command, RaceController::kCommandCameraCycle);
}

TEST_F(Rig, ThePauseAsksOnlyWhileRacingAndTheWreckLeavesOnlyTheCameras)
{
    Make();
    Set(Input::kInputPause, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 0) << "not racing";
    // The action is released between the steps of this test because a pause that is still held
    // does not ask again when the state changes.
    Set(Input::kInputPause, 0);
    Frames(1, 0.04f);
    race.Notify(RaceEvent_StateChanged, 3);
    controller->SetWreckEffectActive(true);
    Set(Input::kInputPause, 127);
    Set(Input::kInputCameraBack, 127);
    Frames(1, 0.04f);
    // The race is running now, so the wreck is what stops the pause, while the look back pressed
    // in the same frame goes through.
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 0) << "blocked by the wreck";
    EXPECT_TRUE(controller->IsLookingBack());
    Set(Input::kInputCameraBack, 0);
    Frames(1, 0.04f);
    EXPECT_FALSE(controller->IsLookingBack()) << "the release ends the look back";
    controller->SetWreckEffectActive(false);
    // The pause is still held from the time of the wreck, so it needs a release before it can ask
    // again.
    Set(Input::kInputPause, 0);
    Frames(1, 0.04f);
    Set(Input::kInputPause, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 1);
    controller->SetInputSuspended(true);
    Set(Input::kInputPause, 0);
    Frames(1, 0.04f);
    Set(Input::kInputPause, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 1) << "suspended by the overlay";
}

} // namespace RaceControllerTest

namespace RaceControllerTest {

// The frame's input step in its order: while the race is paused only the pause (and the
// rewind hold) are read, the toggles and cameras wait; every action comes in the order pause,
// ghost, spline, camera cycle, camera back.
TEST_F(Rig, APausedRaceReadsOnlyThePauseAndTheActionsComeInTheirOrder)
{
    Make();
    race.Notify(RaceEvent_StateChanged, 3);
    // Pressed in the reverse of the expected order, so the order in the log must come from the
    // controller and not from the order of these calls.
    for (int id : {Input::kInputCameraBack, Input::kInputCameraCycle, Input::kInputShowSpline, Input::kInputShowGhost,
                   Input::kInputPause})
        Set(id, 127);
    Frames(1, 0.04f);
    std::vector<int> order;
    for (const LoggingController::Logged& c : controller->commands) order.push_back(c.command);
    EXPECT_EQ(order, (std::vector<int>{RaceController::kCommandPause, RaceController::kCommandShowGhost,
                                       RaceController::kCommandShowSpline, RaceController::kCommandCameraCycle,
                                       RaceController::kCommandCameraBack}));
    for (int id : {Input::kInputCameraBack, Input::kInputCameraCycle, Input::kInputShowSpline, Input::kInputShowGhost,
                   Input::kInputPause})
        Set(id, 0);
    Frames(1, 0.04f);
    // The releases of the frame before were logged too, so the list is emptied before the paused
    // part.
    controller->commands.clear();
    race.SetPaused(true, 0);
    ASSERT_TRUE(race.IsPaused());
    for (int id : {Input::kInputCameraBack, Input::kInputShowGhost, Input::kInputPause}) Set(id, 127);
    Frames(1, 0.04f);
    // Three actions are pressed but one command arrives. The look back and the ghost are not read
    // while the race is paused.
    ASSERT_EQ(controller->commands.size(), 1u);
    EXPECT_EQ(controller->commands[0].command, RaceController::kCommandPause);
    EXPECT_FALSE(controller->IsLookingBack());
    race.SetPaused(false, 0);
}

// Race cameras that log what the race controller asks of them, following the car it is given.
class LoggedCameras : public IRaceViewManager {
public:
    cameralib::CXR_CameraMng& GetCameraManager() override { return manager; }
    void LoadRaceCameras(CAbsRace*, const CXR_SampledSpline*, const SceneFile*, const char*, const char*,
                         const char*) override
    {
    }
    bool IsLoaded() const override { return true; }
    void UpdateRaceCameras(float) override {}
    void SetViewCamera(ZUN::CCamera*) override {}
    ZUN::CCamera* GetViewCamera() const override { return nullptr; }
    void FollowPlayerVehicle(bool) override {}
    ZUN::GVector3 GetEye() const override { return {0, 0, 0}; }
    ZUN::GVector3 GetTarget() const override { return {0, 0, 1}; }
    // The car is chosen by the test. The controller looks at it to decide whether the cameras may
    // be switched.
    CXR_BaseVehicle* GetTargetVehicle() const override { return followed; }
    void NextGameCamera() override { ++nextCameras; }
    void SetLookBack(bool on) override
    {
        lookBacks.push_back(on);
        lookingBack = on;
    }
    bool IsLookingBack() const override { return lookingBack; }
    void SetReplayCameras(bool on) override { replayCameras.push_back(on); }
    void SetRewindActive(bool on) override { rewindMarks.push_back(on); }
    // The last mark is the state, and with no mark yet the answer is no.
    bool IsRewindActive() const override { return !rewindMarks.empty() && rewindMarks.back(); }

    cameralib::CXR_CameraMng manager;
    CXR_BaseVehicle* followed = nullptr;
    int nextCameras = 0;
    // A list and not a flag, so that a repeated call with the same value is noticed and the order
    // of the calls can be checked.
    std::vector<bool> lookBacks;
    bool lookingBack = false;
    std::vector<bool> replayCameras;
    std::vector<bool> rewindMarks;
};

// The factory is a plain function without a place for a result, so it leaves the cameras here for
// CameraRig to pick up. The fixture borrows the pointer and does not delete it.
LoggedCameras* g_madeCameras = nullptr;
IRaceViewManager* MakeLoggedCameras() { return g_madeCameras = new LoggedCameras(); }

// A race seen through logged cameras, current while it lives.
struct CameraRig : Rig {
    void SetUp() override
    {
        Rig::SetUp();
        const IRaceViewManager::Factory installed = IRaceViewManager::GetFactory();
        // Put in for the construction of this one race and taken out right after, so that races
        // made later get the usual cameras.
        IRaceViewManager::SetFactory(&MakeLoggedCameras);
        camerasRace = std::make_unique<ScriptedRace>();
        IRaceViewManager::SetFactory(installed);
        cameras = g_madeCameras;
        g_madeCameras = nullptr;
        ASSERT_NE(cameras, nullptr);
        ASSERT_EQ(camerasRace->GetRaceViewManager(), cameras);
        // Replaces the race set by Rig::SetUp. Tests on this fixture must therefore notify
        // camerasRace, as the controller does not listen to the member race.
        CurrentRace = camerasRace.get();
        // With a graphic component the car counts as drawn. Without one the controller would leave
        // the cameras alone.
        car.SetGraphicComponent(&body);
        cameras->followed = &car;
    }
    void TearDown() override
    {
        // Deletes the controller first. If the race went before it, the controller would be left
        // observing a destroyed race.
        Rig::TearDown();
        camerasRace.reset();
    }
    std::unique_ptr<ScriptedRace> camerasRace;
    LoggedCameras* cameras = nullptr;
    GCLib::GraphicComponentInterface body;
    CXR_BaseVehicle car{nullptr};
};

// The camera cycle steps the race's cameras on its press and on every repeat while held; the
// camera back makes them look back on its press, and the frame after its release (or after the
// race ended) look ahead again.
TEST_F(CameraRig, TheCameraActionsReachTheRacesCameras)
{
    Make();
    Set(Input::kInputCameraCycle, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(cameras->nextCameras, 1) << "the press";
    // 0.04 s after the press is still inside the first delay of 0.15 s. The 5 frames that follow
    // bring it to 0.24 s, past the first repeat.
    Frames(1, 0.04f);
    EXPECT_EQ(cameras->nextCameras, 1) << "not yet a repeat";
    Frames(5, 0.04f);
    EXPECT_GE(cameras->nextCameras, 2) << "held past the first repeat's delay";
    Set(Input::kInputCameraCycle, 0);
    Frames(1, 0.04f);
    // The number of repeats is not fixed by the test, so it is read after the release and must
    // then stand still.
    const int cycled = cameras->nextCameras;
    Frames(3, 0.04f);
    EXPECT_EQ(cameras->nextCameras, cycled) << "let go";

    Set(Input::kInputCameraBack, 127);
    Frames(1, 0.04f);
    EXPECT_EQ(cameras->lookBacks, std::vector<bool>{true});
    Frames(10, 0.04f);
    EXPECT_EQ(cameras->lookBacks, std::vector<bool>{true}) << "the repeats of a held look back change nothing";
    EXPECT_TRUE(cameras->IsLookingBack());
    Set(Input::kInputCameraBack, 0);
    Frames(1, 0.04f);
    EXPECT_EQ(cameras->lookBacks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(controller->IsLookingBack());

    Set(Input::kInputCameraBack, 127);
    Frames(1, 0.04f);
    camerasRace->Notify(RaceEvent_RaceEnded, 0);
    // The action is still held here. The race's end alone makes the cameras look ahead, in the
    // update after the notification.
    Frames(1, 0.04f);
    EXPECT_EQ(cameras->lookBacks, (std::vector<bool>{true, false, true, false})) << "the race's end looks ahead";
}

// A rewind marks the race's cameras from its start to its stop, so that they refuse the look
// back and publish it meanwhile.
TEST_F(CameraRig, ARewindMarksTheRacesCamerasWhileItRuns)
{
    controller = new LoggingController(RaceStepTest::MakeSettings(&recordFrame, 10));
    RewindModule* rewind = controller->GetRewindModule();
    ASSERT_NE(rewind, nullptr);
    EXPECT_TRUE(cameras->rewindMarks.empty());
    // Called on the module directly, so the marks come from the module itself and not from a
    // request by the player.
    rewind->StartRewind();
    EXPECT_EQ(cameras->rewindMarks, std::vector<bool>{true});
    EXPECT_TRUE(cameras->IsRewindActive());
    rewind->StopRewind();
    EXPECT_EQ(cameras->rewindMarks, (std::vector<bool>{true, false}));
}

// Cameras that follow no car, or a car nobody draws, are not switched.
TEST_F(CameraRig, CamerasOnNoDrawnCarAreLeftAlone)
{
    Make();
    // Has no graphic component, unlike the fixture's car, and so stands for a car that is not
    // drawn.
    CXR_BaseVehicle undrawn{nullptr};
    for (CXR_BaseVehicle* followed : {static_cast<CXR_BaseVehicle*>(nullptr), &undrawn}) {
        cameras->followed = followed;
        Set(Input::kInputCameraCycle, 127);
        Set(Input::kInputCameraBack, 127);
        Frames(1, 0.04f);
        Set(Input::kInputCameraCycle, 0);
        Set(Input::kInputCameraBack, 0);
        Frames(1, 0.04f);
        EXPECT_EQ(cameras->nextCameras, 0);
        // The press asked nothing of the cameras. The release still sends its "false", with a car
        // or without.
        EXPECT_EQ(cameras->lookBacks, std::vector<bool>{false}) << "only the release's look ahead";
        // Emptied so that the second car is judged by its own calls.
        cameras->lookBacks.clear();
    }
}

// The finish replay is filmed by the replay's cameras, which leave the race's interface out;
// stopping the replay gives the race back its driving cameras.
TEST_F(CameraRig, TheFinishReplayIsShownThroughTheReplaysCameras)
{
    Make();
    RaceMacroController macro(nullptr, 0);
    ASSERT_NE(macro.GetReplayModule(), nullptr);
    EXPECT_TRUE(macro.StartFinishReplay());
    // Just one call is expected: the replay's cameras go on when the replay starts and off again
    // when it is stopped.
    EXPECT_EQ(cameras->replayCameras, std::vector<bool>{true});
    EXPECT_TRUE(macro.IsReplayShown());
    EXPECT_TRUE(macro.StopReplay());
    EXPECT_EQ(cameras->replayCameras, (std::vector<bool>{true, false}));
    EXPECT_FALSE(macro.IsReplayShown());
}

// A pad pulled out of the game action map while racing asks for the pause every frame until
// the race pauses; outside the racing states it asks nothing.
TEST(RaceControllerDevice, ALostPadAsksForThePauseWhileRacing)
{
    BuildInputActionTable();
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_GOTO_PAUSE button START\n"));
    input.SetPadConnected(0, true);
    CAbsRaceSettings settings;
    ScriptedRace race;
    CurrentRace = &race;
    {
        RaceController controller;
        EventLog log;
        controller.AddObserver(&log);
        controller.UpdateInput(0.04f);
        input.SetPadConnected(0, false);
        controller.UpdateInput(0.04f);
        EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 0) << "not racing";
        race.Notify(RaceEvent_StateChanged, 3);
        // Two updates give two requests: the lost pad is asked about in every update and not just
        // at the moment it is pulled out.
        controller.UpdateInput(0.04f);
        controller.UpdateInput(0.04f);
        EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 2);
        race.SetPaused(true, 0);
        controller.UpdateInput(0.04f);
        EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 2) << "paused";
        race.SetPaused(false, 0);
        input.SetPadConnected(0, true);
        controller.UpdateInput(0.04f);
        EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), 2) << "back again";
        // The log is declared after the controller and so is destroyed before it. Removing it
        // keeps the controller from holding a dead observer.
        controller.RemoveObserver(&log);
    }
    CurrentRace = nullptr;
}

// The pause is asked for the device the player's map reads after the swaps, not for the pad
// the map was written for: with pad 0 never plugged in, a map swapped onto the keyboard or
// onto pad 2 races on; a map swapped onto a pad that is missing asks.
TEST(RaceControllerDevice, TheDeviceAskedAboutIsTheOneThePlayersMapReadsNow)
{
    BuildInputActionTable();
    constexpr int kKeyboard = ZUN::CInputManager::kKeyboardDevice;
    struct Case {
        int swappedWith; // the slot the player's map is swapped with (0: none)
        bool padTwoPlugged;
        int pauseRequests;
    };
    const Case cases[] = {
        {kKeyboard, false, 0},
        {2, true, 0},
        {2, false, 1},
        {0, false, 1},
    };
    for (const Case& c : cases) {
        // Names the case by one number: pad 2 plugged in gives 21, pad 2 missing gives 20, and no
        // swap gives 0.
        SCOPED_TRACE(c.swappedWith * 10 + int(c.padTwoPlugged));
        // Made anew for each case, so that swaps and connections do not carry over.
        ZUN::CInputManager input;
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_GOTO_PAUSE button START\n"
                                         "map GameActionMap pad 2\nMODE0_GOTO_PAUSE button START\n"
                                         "map GameActionMap keyboard\nMODE0_GOTO_PAUSE key ESCAPE\n"));
        // Nothing is said about pad 0, which stays unplugged. That is why the last case, with no
        // swap, asks for the pause.
        input.SetPadConnected(2, c.padTwoPlugged);
        if (c.swappedWith != 0) ASSERT_TRUE(input.SwapDevice("GameActionMap", 0, c.swappedWith));
        ScriptedRace race;
        CurrentRace = &race;
        {
            RaceController controller;
            EventLog log;
            controller.AddObserver(&log);
            race.Notify(RaceEvent_StateChanged, 3);
            controller.UpdateInput(0.04f);
            EXPECT_EQ(log.Count(RaceController::kEventPauseRequest), c.pauseRequests);
            controller.RemoveObserver(&log);
        }
        CurrentRace = nullptr;
    }
}

TEST(RaceControllerCreation, CreatingTwiceMakesOneControllerAndARefusedAllocationMakesNone)
{
    // A controller left by an earlier test would make CreateIfMissing do nothing, and the refusal
    // would not be reached.
    ASSERT_EQ(RaceController::GetInstance(), nullptr);
    QelTest::SizeRefusingAllocator refusing(ZUN::IAllocator::Instance(), sizeof(RaceController));
    ZUN::IAllocator* previous = ZUN::IAllocator::SetInstance(&refusing);
    RaceController* none = RaceController::CreateIfMissing();
    // The results are kept in variables and checked after the allocator is put back. A failed
    // ASSERT returns at once and would otherwise leave the process using an allocator that is a
    // local of this test.
    const bool currentAfterRefusal = RaceController::GetInstance() != nullptr;
    // From here on requests are served, so the same call that failed above now makes the
    // controller.
    refusing.refusing = false;
    RaceController* made = RaceController::CreateIfMissing();
    RaceController* second = RaceController::CreateIfMissing();
    ZUN::IAllocator::SetInstance(previous);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(currentAfterRefusal) << "no memory: nothing happens";
    EXPECT_EQ(refusing.refused.load(), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(RaceController::GetInstance(), made) << "the new controller is the current one";
    EXPECT_EQ(second, made) << "a controller exists: nothing is made";
    // CreateIfMissing handed out the same controller twice, yet a single Release is enough to end
    // it and to clear the instance.
    made->Release();
    EXPECT_EQ(RaceController::GetInstance(), nullptr);
}

} // namespace RaceControllerTest
