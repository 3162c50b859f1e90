// The state a running race's flow sits in: the player's pause and rewind requests and the
// race macro controller's finish and wreck become the flow's labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "fsm/LayerManager.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/states/CareerInRaceMessage.h"
#include "game/flow/states/GameState.h"
#include "game/flow/states/OnlineGameState.h"
#include "game/flow/states/StartRaceState.h"
#include "game/flow/states/WaitPendingWorks.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/race/GameRaceState.h"
#include "game/race/RaceConfigManager.h"
#include "game/race/RaceFsm.h"
#include "game/race/WreckEffectRaceElement.h"
#include "game/components/DamageComponent.h"
#include "game/flow/modules/VehicleStatusModule.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/genericlib/Memory.h"

namespace {

// Overrides the vehicle step with an empty body, so these tests work on the race's pause and
// finish state without any driving.
struct PausableRace : CAbsRace {
    void StepVehicle(int) override {}
};

// Stands in for the flow: it keeps the labels in the order fired and changes no state, so a state
// under test stays entered until the test calls Exit.
struct InRaceLabels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        // A null label is kept as an empty string, since building a std::string from null is
        // undefined; the call still shows up in the count.
        labels.emplace_back(label ? label : "");
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> labels;
};

// A second observer beside the state, recording event codes while dropping the sender and the
// argument. It shows what was sent even when the state fires no label.
struct InRaceHeard : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

// Members that must outlive others come first: the race, then its controllers, then the
// state listening to them.
class InRace : public ::testing::Test {
protected:
    // States and controllers reach the race through the global CurrentRace, so it is set before a
    // test body runs. TearDown clears it before the fixture's race member is destroyed.
    void SetUp() override { CurrentRace = &race; }
    void TearDown() override
    {
        CurrentRace = nullptr;
        // The pauses hid the HUD of a race that goes with the test.
        Overprints::ResetVisibility();
    }

    PausableRace race;
    // No test hands this object to a state, yet a state hears its requests once entered.
    RaceController raceController;
    InRaceLabels flow;
    RaceMacroController controller{nullptr, 0};
    // Both states share one flow and one controller. A test enters at most one of them, so each
    // recorded label has a single possible source.
    GameState state{&flow, "Game", &controller};
    OnlineGameState online{&flow, "OnlineGame", &controller};
};

// The online state's clock, in microseconds.
uint64_t s_nowMicros = 0;
// A plain function over a file-level variable, so its address can be passed to SetClock and a test
// can move time by assigning s_nowMicros.
uint64_t TestNow() { return s_nowMicros; }

TEST_F(InRace, APauseRequestPausesTheRaceOnceAndLeadsToThePausePage)
{
    state.Enter();
    ASSERT_EQ(state.GetRaceController(), &controller);
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_TRUE(race.IsPaused());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_PAUSE"});
    // A pause while paused fires nothing.
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_EQ(flow.labels.size(), 1u);
    // "back" from the pause page lets the race run; the next request pauses again.
    controller.ResumeRace();
    // The pause flag has to be down again for the next request to count, as a request during a
    // pause is dropped.
    EXPECT_FALSE(race.IsPaused());
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"GOTO_PAUSE", "GOTO_PAUSE"}));
}

TEST_F(InRace, AFinishedRaceIsNotPausedAndNothingIsHeardOutsideTheState)
{
    state.Enter();
    // With the race over, the offline state drops the pause request altogether: neither the pause
    // nor the label happens.
    race.FinishAll();
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_FALSE(race.IsPaused());
    EXPECT_TRUE(flow.labels.empty());
    // Left: the state no longer listens.
    state.Exit();
    // While entered, this event would give GOTO_FINISH_LINE and the rewind request below
    // GOTO_REWIND, so an empty list shows that both sources were let go of.
    controller.Notify(RaceMacroController::kEventShowFinish, 0);
    raceController.Notify(RaceController::kEventRewindRequest, 0);
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(InRace, TheMacroControllersEventsLeadToTheFinishLineAndTheWreck)
{
    state.Enter();
    struct Case {
        int32_t event;
        const char* label; // null: nothing fired
    } cases[] = {
        {RaceMacroController::kEventShowFinish, "GOTO_FINISH_LINE"},
        {RaceMacroController::kEventWreckSequenceOver, "GOTO_WRECK"},
        {RaceMacroController::kEventResultsIn, nullptr},
        {77, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison covers what this one event fired: one label, or
        // none for the events with a null label.
        flow.labels.clear();
        controller.Notify(c.event, 0);
        EXPECT_EQ(flow.labels, c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{}) << c.event;
    }
    // The same codes from anyone else are ignored.
    flow.labels.clear();
    // Called directly with the race as sender. The code is one that gives GOTO_FINISH_LINE when it
    // comes from the controller, so the sender decides here.
    state.OnNotify(&race, RaceMacroController::kEventShowFinish, 0);
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(InRace, TheEndOfTheWreckSequencePausesTheRaceAndLeadsToTheWreck)
{
    state.Enter();
    InRaceHeard heard;
    controller.AddObserver(&heard);
    // One call has three results: the race is paused, kEventWreckSequenceOver goes to the
    // observers, and the entered state, being one of them, turns it into GOTO_WRECK.
    controller.OnWreckSequenceEnd();
    EXPECT_TRUE(race.IsPaused());
    EXPECT_EQ(heard.events, std::vector<int32_t>{RaceMacroController::kEventWreckSequenceOver});
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_WRECK"});
    // Once the race is over the sequence's end changes nothing.
    race.SetPaused(false, 0);
    // The pause was lifted just before, so a pause made by the second call would show. With the
    // race finished, neither a pause nor another event follows.
    race.FinishAll();
    controller.OnWreckSequenceEnd();
    EXPECT_FALSE(race.IsPaused());
    EXPECT_EQ(heard.events.size(), 1u);
    // heard is a local and goes before the fixture's controller does, so it must be taken off the
    // observer list first.
    controller.RemoveObserver(&heard);
}

// The player's car is watched from the race's preparation on: its wreck reaches the running
// state through the race macro controller's observers, until the race is released.
TEST(WreckWatch, TheLocalHumansWreckReachesTheRunningStateUntilTheRaceIsReleased)
{
    // Two components, one for the player's car and one shared by the other vehicles, let the test
    // raise a wreck for either side. They are declared first so that they outlast the race whose
    // cars point at them.
    DamageComponent damage;
    DamageComponent opponentDamage;
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 2);
    // From the engine allocator: the controller releases the race it is handed.
    auto* race = MemNew<RaceTest::TestRace>();
    ASSERT_NE(race, nullptr);
    race->SetComponentsFile(nullptr);
    ASSERT_TRUE(race->Init(&settings));
    CXR_BaseVehicleManager* vehicles = race->GetVehicleManager();
    CXR_BaseVehicle* car = vehicles->GetLocalHumanVehicle();
    ASSERT_NE(car, nullptr);
    car->SetDamageComponent(&damage);
    for (int i = 0; i < vehicles->GetVehicleCount(); ++i)
        if (vehicles->GetVehicle(i) != car) vehicles->GetVehicle(i)->SetDamageComponent(&opponentDamage);
    {
        InRaceLabels flow;
        RaceMacroController controller{nullptr, 0};
        // Asking by interface type gives the very module the controller holds; the cast makes both
        // sides the same pointer type for the comparison.
        EXPECT_EQ(controller.GetModule<IVehicleStatusModule>(),
                  static_cast<IVehicleStatusModule*>(&controller.GetVehicleStatusModule()));
        GameState state{&flow, "Game", &controller};
        InRaceHeard heard;
        ASSERT_TRUE(controller.AddObserver(&heard));
        // Before the race is prepared a wreck is nobody's business.
        damage.GetObservers().NotifyAll(&DamageObserver::OnWrecked);
        EXPECT_TRUE(heard.events.empty());

        // PrepareRace takes no race argument, so CurrentRace has to be set before it is called.
        CurrentRace = race;
        controller.PrepareRace();
        state.Enter();
        // Exactly one watcher: with two on the same component, a single wreck would be reported
        // twice.
        EXPECT_EQ(damage.GetObservers().Count(), 1u);
        opponentDamage.GetObservers().NotifyAll(&DamageObserver::OnWrecked);
        // A scratch on the player's own car goes through the same observer list but must not be
        // passed on as a wreck.
        damage.GetObservers().NotifyAll(&DamageObserver::OnScratch);
        EXPECT_TRUE(heard.events.empty()) << "only the player's own wreck counts";
        damage.GetObservers().NotifyAll(&DamageObserver::OnWrecked);
        EXPECT_EQ(heard.events, std::vector<int32_t>{RaceMacroController::kEventPlayerWrecked});
        // The race's flow has no wreck effect: nothing more is fired than the wreck's notice.
        EXPECT_TRUE(flow.labels.empty());

        // Released, the race's car is no longer watched.
        state.Exit();
        // The controller releases the race here, so neither race nor car may be used afterwards.
        // The damage components belong to the test and can still be checked.
        controller.ReleaseCurrentRace();
        EXPECT_EQ(CurrentRace.Get(), nullptr);
        EXPECT_EQ(damage.GetObservers().Count(), 0u);
        damage.GetObservers().NotifyAll(&DamageObserver::OnWrecked);
        // Still the one event from the wreck during the race: the notification just sent found no
        // observer.
        EXPECT_EQ(heard.events.size(), 1u);
        controller.RemoveObserver(&heard);
    }
    CurrentRace = nullptr;
    Overprints::ResetVisibility();
}

// The wreck sequence is the wreck effect of the state the race is in: found there it starts
// (once), while one kept for the whole race is not found.
TEST(WreckWatch, TheWreckSequenceIsTheRunningStatesWreckEffect)
{
    // The two passes differ in where the wreck effect is put, in the Game state or in the FSM's
    // own element list, and the expected result of the first start equals inState.
    for (const bool inState : {true, false}) {
        SCOPED_TRACE(inState ? "in the racing state" : "for the whole race");
        RaceConfSet set;
        set.m_aConfigs.Resize(1);
        RaceConfig& config = set.m_aConfigs[0];
        // The same id is set as the settings' GameMode below, which is how the race finds this
        // configuration.
        config.Mode = ZUN::CObjectId("WreckTest");
        GameRaceState::Config game;
        game.Name = ZUN::CObjectId("Game");
        WreckEffectRaceElement::Config wreck;
        if (inState) game.Element.PushBack(&wreck);
        else config.FSM.Element.PushBack(&wreck);
        config.FSM.State.PushBack(&game);
        config.FSM.InitialState = ZUN::CObjectId("Game");
        // Has to come before race.Init, which looks up the configuration of its mode.
        RaceConfigManager::GetInstance()->SetConfigSet(&set);
        CAbsRaceSettings settings;
        settings.GameMode = ZUN::CObjectId("WreckTest");
        settings.NumVehicles = 0;
        {
            PausableRace race;
            ASSERT_TRUE(race.Init(&settings));
            // Puts the flow into its InitialState, Game; the wreck sequence is looked for in the
            // current state, so there must be one before StartWreckSequence is called.
            race.RestartFlow();
            // Gives null if the race runs another kind of flow, which the check below turns into a
            // test failure instead of a crash.
            auto* flow = dynamic_cast<RaceFsm*>(race.GetRaceFlow());
            ASSERT_NE(flow, nullptr);
            ASSERT_NE(flow->GetCurrentState(), nullptr);
            CurrentRace = &race;
            {
                RaceMacroController controller{nullptr, 0};
                // In the first pass the calls give true, then false; in the second both give
                // false.
                EXPECT_EQ(controller.StartWreckSequence(), inState);
                EXPECT_FALSE(controller.StartWreckSequence()) << "one runs already, or none was found";
            }
            CurrentRace = nullptr;
        }
        // The configuration's lists hold what the test owns.
        game.Element.Clear();
        config.FSM.Element.Clear();
        config.FSM.State.Clear();
        // The manager was given the address of a local, so it must drop the set before this pass
        // of the loop ends.
        RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
        Overprints::ResetVisibility();
    }
}

TEST_F(InRace, ARewindRequestOfAnOfflineRaceHoldsTheInputAndLeadsToTheRewindPage)
{
    state.Enter();
    raceController.Notify(RaceController::kEventRewindRequest, 0);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_REWIND"});
    EXPECT_TRUE(raceController.IsInputSuspended());
    // The input stays suspended for as long as the rewind lasts; EndRewind on the macro controller
    // lifts what the state's handling of the request set on the race controller.
    controller.EndRewind();
    EXPECT_FALSE(raceController.IsInputSuspended());
}

TEST_F(InRace, AnOnlineRaceIsFinishedOnlyAfterMoreThanItsEndScene)
{
    // The clock is replaced before Enter, so the state reads test time from the start.
    online.SetClock(&TestNow);
    online.Enter();
    s_nowMicros = 5000;
    controller.Notify(RaceMacroController::kEventShowFinish, 0);
    EXPECT_TRUE(flow.labels.empty()) << "no finish-line scene online";
    // The results start the end scene: the finish becomes pending at 5000 microseconds, and it is
    // left to a later Update to fire the label.
    controller.Notify(RaceMacroController::kEventResultsIn, 0);
    EXPECT_TRUE(online.IsFinishPending());
    s_nowMicros = 5000 + 3000000;
    online.Update();
    EXPECT_TRUE(flow.labels.empty()) << "never at exactly 3000 ms";
    // 3,000,000 microseconds had passed at the last Update, which is not more than 3000 ms; one
    // more makes 3,000,001 and the finish fires.
    s_nowMicros += 1;
    online.Update();
    EXPECT_EQ(flow.labels, std::vector<std::string>{"FINISHED"});
    EXPECT_FALSE(online.IsFinishPending());
    s_nowMicros += 5000000;
    // The pending flag fell when the label was fired, so another five seconds cannot fire it
    // again.
    online.Update();
    EXPECT_EQ(flow.labels.size(), 1u) << "finished once";

    // A shorter scene from the descriptor.
    flow.labels.clear();
    online.SetEndSceneLengthMillis(500);
    EXPECT_EQ(online.GetEndSceneLengthMicros(), 500000u);
    controller.Notify(RaceMacroController::kEventResultsIn, 0);
    // 500 ms is 500,000 microseconds, counted from the results that have just come in, and the
    // step goes one past it.
    s_nowMicros += 500001;
    online.Update();
    EXPECT_EQ(flow.labels, std::vector<std::string>{"FINISHED"});
    online.Exit();
}

// The fixture's race is an offline one, so this covers the online state's handling when the race
// itself is not online.
TEST_F(InRace, AnOnlineStatePausesAnOfflineRaceEvenWhenOverAndLeadsToTheWreckAsOffline)
{
    online.Enter();
    race.FinishAll();
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_TRUE(race.IsPaused()) << "the race-over check is for online races";
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_PAUSE"});
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_EQ(flow.labels.size(), 1u) << "a pause while paused fires nothing";
    controller.Notify(RaceMacroController::kEventWreckSequenceOver, 0);
    EXPECT_EQ(flow.labels.back(), "GOTO_WRECK");
    EXPECT_EQ(online.GetTypeDescriptor()->GetId(), ZUN::CObjectId("OnlineGameState"));
    online.Exit();
}

TEST_F(InRace, ACareerMessagePausesTheRaceAndGivesBackOnlyItsOwnPause)
{
    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        // Sets up both starting points: a running race, where the message makes the pause itself,
        // and one already paused, where it finds the pause in place.
        race.SetPaused(pausedBefore, pausedBefore ? 1 : 0);
        flow.labels.clear();
        CareerInRaceMessage message(&flow, "Message", &controller);
        message.Enter();
        EXPECT_TRUE(race.IsPaused());
        EXPECT_EQ(message.WasPaused(), pausedBefore);
        message.Update();
        message.Update();
        // Each Update fires PROCEED again; the message keeps no note of having fired it.
        EXPECT_EQ(flow.labels, (std::vector<std::string>{"PROCEED", "PROCEED"}));
        message.Exit();
        // Exit goes by what WasPaused recorded on Enter: a race found running runs again, and one
        // found paused stays paused.
        EXPECT_EQ(race.IsPaused(), pausedBefore);
    }
}

TEST(InRaceController, AStateOutlivingItsRaceControllerLetsGoOfIt)
{
    InRaceLabels flow;
    // On the heap so that it can be deleted while the state is still entered, the reverse of the
    // order the fixture keeps.
    auto* controller = new RaceMacroController(nullptr, 0);
    GameState state(&flow, "Game", controller);
    state.Enter();
    delete controller;
    // The state drops its pointer when the controller goes, so the Exit below does not reach into
    // freed memory.
    EXPECT_EQ(state.GetRaceController(), nullptr);
    state.Exit(); // nothing left to let go of
}

// The 3D resources as the race's start states see them: present, nothing more.
class RaceResources : public IResources3dModule {
public:
    // Naming IResources3dModule::kType as the parent type is what lets a look-up by that interface
    // find this module.
    static constexpr ZUN::TypeDescriptor kOwn{"RaceStartTestResources", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t, const ZUN::CGrowableArray<ZUN::CObjectId>&, const ZUN::CGrowableArray<ZUN::CObjectId>&,
                     const ZUN::CGrowableArray<ZUN::CObjectId>&) override
    {
    }
};

// A game mode that counts the preload releases asked of it.
struct ReleasingMode : GameModeMacroController {
    void ReleasePreloadContexts() override { ++releases; }
    int releases = 0;
};

TEST(RaceStartStates, PendingWorksReleaseOnTheThirdUpdateAndProceedOnTheSixthUnderAnyController)
{
    // The layer manager is a singleton, so layers left by another test are cleared before the
    // state looks at them.
    Layers::LayerManager::GetInstance()->Reset();
    ReleasingMode mode;
    RaceResources resources;
    ASSERT_TRUE(mode.RegisterModule(&resources));
    InRaceLabels flow;
    WaitPendingWorks state(&flow, "Wait", &mode);
    state.BeginEnter();
    std::vector<int> releasedAt, proceededAt;
    // Runs three updates past the expected end, so a second release or a repeated PROCEED would
    // show up in the lists.
    for (int update = 1; update <= 9; ++update) {
        const int releasesBefore = mode.releases;
        const size_t labelsBefore = flow.labels.size();
        state.Update();
        // The update's number is noted when the count has moved during it, which gives 3 for the
        // release and 6 for the label.
        if (mode.releases != releasesBefore) releasedAt.push_back(update);
        if (flow.labels.size() != labelsBefore) proceededAt.push_back(update);
    }
    EXPECT_EQ(releasedAt, std::vector<int>{3});
    EXPECT_EQ(proceededAt, std::vector<int>{6});
    EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
    EXPECT_EQ(state.GetStep(), 2);
}

TEST(RaceStartStates, WithoutTheResourcesModuleThereIsNothingToWaitFor)
{
    Layers::LayerManager::GetInstance()->Reset();
    // No module is registered with this mode, so the first Update proceeds at once and no preload
    // release is asked for.
    ReleasingMode mode;
    InRaceLabels flow;
    WaitPendingWorks state(&flow, "Wait", &mode);
    state.BeginEnter();
    state.Update();
    EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
    EXPECT_EQ(mode.releases, 0);
}

TEST(RaceStartStates, StartRaceStartsTheRaceEachTimeItIsEntered)
{
    CGDController director;
    director.Init();
    PausableRace race;
    CurrentRace = &race;
    // The start state is not given this mode, yet its OnRaceStart is called: the start reaches the
    // game mode by way of the flow's director.
    struct CountingMode : GameModeMacroController {
        void OnRaceStart() override { ++starts; }
        int starts = 0;
    } mode;
    {
        RaceMacroController controller(nullptr, 0);
        InRaceLabels flow;
        StartRaceState state(&flow, "Start", &controller);
        state.Enter();
        EXPECT_EQ(mode.starts, 1);
        EXPECT_EQ(director.GetRaceMode(), 2);
        EXPECT_EQ(controller.GetObservedRace(), nullptr) << "the race is observed from its initialisation, not its start";
        // Entered again without an Exit in between: the start is made a second time, so the mode's
        // count goes to 2 and a second START_RACE follows.
        state.Enter();
        EXPECT_EQ(mode.starts, 2);
        EXPECT_EQ(flow.labels, (std::vector<std::string>{"START_RACE", "START_RACE"}));
        // Under another controller only the label.
        InRaceLabels other;
        // Here the state is handed the game mode instead of a RaceMacroController, so the race
        // start is skipped and the count stays at 2.
        StartRaceState underMode(&other, "Start", &mode);
        underMode.Enter();
        EXPECT_EQ(mode.starts, 2);
        EXPECT_EQ(other.labels, std::vector<std::string>{"START_RACE"});
    }
    CurrentRace = nullptr;
}

} // namespace
