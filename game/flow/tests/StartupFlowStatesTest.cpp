// The start-up flow's states as the game registers them: labels fired and taken once, the
// task polls, the legal screens' and the loading step's minimum times, the post-intro
// preload, the intro movie, the loading pages, and InitFlow run from its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/tests/SteppedClocks.h"
#include "game/flow/program/App.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/states/LoadingManager.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/flow/director/InitPhasePostIntro.h"
#include "game/flow/director/InitPhaseStates.h"
#include "game/flow/states/LegalsViewState.h"
#include "game/flow/states/LoadingDuringLegalsState.h"
#include "game/flow/states/LoadingPageCloseState.h"
#include "game/flow/states/LoadingPageOpenState.h"
#include "game/flow/states/PollingPreLegalsState.h"
#include "game/flow/states/TaskPollingState.h"
#include "game/flow/states/VideoState.h"
#include "game/flow/modules/IRandomObjectModule.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/GameConfig.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/Random.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/savesystem/AchievementWrapper.h"
#include "game3d/resources/WorkingThread.h"
#include "game/flow/tests/MenuPreloadTestSupport.h"
#include "platform/engine/Threads.h"
#include "platform/engine/ThreadManager.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataProperty.h"
#include "fsm/DataPackage.h"
#include "fsm/LayerManager.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/Threads.h"
#include "platform/render/VideoPlayer.h"

using namespace FlowTest;

namespace {

// The factory with the director's rows: the menu flows' own, then the game-flow states'.
std::unique_ptr<CFSMFactory> MakeGameFactory()
{
    auto factory = MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    return factory;
}

// Reads a flow file of the test's folder (outside the installation, so the whole disk is the
// root while it is read).
bool ReadFlow(CFSMFactory& factory, const std::string& name, const std::string& xml)
{
    // The root is copied into a string before it is changed, and put back whether or not the read
    // succeeds, so a bad flow file does not leave later tests with the whole disk as their root.
    const std::string saved = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot("/");
    const bool read = Read(factory, name, xml);
    ZUN::SetInstallRoot(saved.c_str());
    return read;
}

// A flow of one state of that class with its properties, leading to "Done" on `label`.
FlowPtr OneStateFlow(CFSMFactory& factory, const std::string& type, const std::string& properties,
                     const std::string& label, CMacroController* owner)
{
    // The label is pasted into the transition's value: "PROCEED" gives "PROCEED,Done", so firing
    // PROCEED in S leads to Done. The properties go in as raw XML inside the state element, so
    // callers must pass whole Property elements or an empty string.
    const std::string xml = R"(<F><FSM Type="MenuFSM" Name="Flow"><Property Name="EntryPoint" Value="S"/>
        <State Type=")" + type + R"(" Name="S">)" + properties + R"(<Property Name="Transition" Value=")" + label +
                            R"(,Done"/></State><State Type="DefaultState" Name="Done"/></FSM></F>)";
    if (!ReadFlow(factory, "One.xml", xml)) {
        // A flow that does not read puts the factory's reports into the test's failures and gives
        // null, so callers must check the pointer before they use it.
        for (const std::string& report : factory.GetReports()) ADD_FAILURE() << report;
        return nullptr;
    }
    return FlowPtr(factory.CreateFSM("Flow", owner, nullptr));
}

// Counts every label a state fires; a label takes the state's transition as a machine
// would (the state stops staying), when the state is given.
class CountingMachine : public IFSMTransitionHandler {
public:
    std::vector<std::string> labels;
    // Left null, the state stays where it is however often it fires, which lets a test count
    // repeated labels. Set, the first label ends the state's stay and a later Tick carries out the
    // exit. A test driving two states must point this at the one being run.
    State* taker = nullptr;
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label ? label : "");
        if (taker) taker->SetStay(false);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

using FlowTest::g_tick;
using FlowTest::SteppedClocks;

class DoneTask : public IMacroTask {
public:
    bool done = false;
    bool IsComplete() const override { return done; }
};

// The assert hook is a plain function and can carry no state of its own, so the count is a global;
// a test that reads it sets it to zero first.
int g_asserts = 0;
void CountAssert(const char*, const char*) { ++g_asserts; }

// An input package holding the task id as the member "Job/Id" is reached by "Id".
struct TaskPackage {
    ZUN::Metadata::DataPackageClass package{"InputDataPackage"};
    explicit TaskPackage(uint32_t id)
    {
        ZUN::Metadata::Property member;
        // The order matters: the member is described, then appended, then storage is allocated for
        // the finished layout, and the value is written by name last, when there is a place for
        // it.
        ZUN::Metadata::Property::InitInt(member, "Id");
        package.AppendMember(member);
        package.AllocateStorage();
        const int32_t value = int32_t(id);
        DataPackage(&package).SetValue("Id", &value);
    }
};

// An application object published without its start-up, for the loading mark.
class MarkOnlyApp : public CXR_App {
public:
    // The states are not handed this object. They reach it because binding publishes it, so it has
    // to be constructed before the state that sets or clears the loading mark is entered.
    MarkOnlyApp() { BindToEngine(nullptr, nullptr); }
    void Initialize() override {}
};

} // namespace

// Builds one state of each class from XML and reads its properties back. The flow is not started,
// so the states need neither transitions nor a controller. The second states of a class (G2, J2,
// K2, L2) set a property the first leaves out, or the other way round, to tell defaults from
// values read.
TEST(GameFlowStates, EveryClassIsMadeByNameWithItsParameters)
{
    auto factory = MakeGameFactory();
    ASSERT_TRUE(ReadFlow(*factory, "All.xml", R"(<F><FSM Type="MenuFSM" Name="All"><Property Name="EntryPoint" Value="A"/>
        <State Type="InitPhasePreIntro" Name="A"/><State Type="InitPhasePreLegals" Name="B"/>
        <State Type="InitPhasePostLegals" Name="C"/><State Type="InitPhasePostIntro" Name="D"/>
        <State Type="PollingPreLegalsState" Name="E"><Property Name="Task" Value="Id"/></State>
        <State Type="LegalsViewState" Name="F"><Property Name="View" Value="LegalsView"/></State>
        <State Type="LoadingDuringLegalsState" Name="G"/>
        <State Type="LoadingDuringLegalsState" Name="G2"><Property Name="MinDurationMillis" Value="250"/></State>
        <State Type="CheckInviteState" Name="H"/><State Type="EnableOnlineErrorState" Name="I"/>
        <State Type="Trigger3dState" Name="J"><Property Name="Trigger" Value="Start3d"/></State>
        <State Type="Trigger3dState" Name="J2"><Property Name="Trigger" Value=""/></State>
        <State Type="VideoState" Name="K"><Property Name="MovieList" Value="Intro"/><Property Name="MovieList" Value="Logo"/>
          <Property Name="ExitTransition" Value="END"/><Property Name="Loop" Value="true"/><Property Name="SkipAction" Value="OK"/></State>
        <State Type="VideoState" Name="K2"/>
        <State Type="LoadingPageOpenState" Name="L"/>
        <State Type="LoadingPageOpenState" Name="L2"><Property Name="ViewControllerPair" Value="Default"/></State>
        <State Type="LoadingPageCloseState" Name="M"/>
        <State Type="TaskPollingState" Name="N"/><State Type="TaskPollingViewState" Name="O"/>
        </FSM></F>)")) << (factory->GetReports().empty() ? std::string() : factory->GetReports().front());
    FlowPtr flow(factory->CreateFSM("All", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const std::pair<const char*, const char*> classes[] = {
        {"A", "InitPhasePreIntro"},     {"B", "InitPhasePreLegals"},       {"C", "InitPhasePostLegals"},
        {"D", "InitPhasePostIntro"},    {"E", "PollingPreLegalsState"},    {"F", "LegalsViewState"},
        {"G", "LoadingDuringLegalsState"}, {"H", "CheckInviteState"},      {"I", "EnableOnlineErrorState"},
        {"J", "Trigger3dState"},        {"K", "VideoState"},               {"L", "LoadingPageOpenState"},
        {"M", "LoadingPageCloseState"}, {"N", "TaskPollingState"},         {"O", "TaskPollingViewState"}};
    // The type id is compared with the class name asked for in the XML, which shows that the
    // factory's row makes the right class. A missing state stops the test before it is
    // dereferenced; the casts below count on these classes.
    for (const auto& [name, type] : classes) {
        State* state = flow->FindState(name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_TRUE(state->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(type))) << name;
    }
    EXPECT_EQ(static_cast<ViewState*>(flow->FindState("F"))->GetView(), "LegalsView");
    // G gives no duration and gets the default of 5000 ms, while G2 shows that the property
    // replaces it.
    EXPECT_EQ(static_cast<LoadingDuringLegalsState*>(flow->FindState("G"))->GetMinDurationMillis(), 5000u);
    EXPECT_EQ(static_cast<LoadingDuringLegalsState*>(flow->FindState("G2"))->GetMinDurationMillis(), 250u);
    auto* trigger = static_cast<Trigger3dState*>(flow->FindState("J"));
    EXPECT_TRUE(trigger->HasTrigger());
    EXPECT_TRUE(trigger->GetTrigger().IsEqual(ZUN::CObjectId("Start3d")));
    // A Trigger property that is present but empty counts as no trigger, the same as leaving it
    // unset would for a caller asking HasTrigger().
    EXPECT_FALSE(static_cast<Trigger3dState*>(flow->FindState("J2"))->HasTrigger());
    auto* video = static_cast<VideoState*>(flow->FindState("K"));
    // A repeated MovieList property adds to the list in file order, so Intro is entry 0 and Logo
    // entry 1. The size is asserted first because the next line reads entry 1.
    ASSERT_EQ(video->GetMovies().size(), 2u);
    EXPECT_EQ(video->GetMovies()[1].view(), "Logo");
    EXPECT_EQ(video->GetExitLabel().view(), "END");
    EXPECT_TRUE(video->IsLooping());
    EXPECT_TRUE(video->HasAudio());
    EXPECT_STREQ(video->GetSkipAction(), "OK");
    auto* plain = static_cast<VideoState*>(flow->FindState("K2"));
    EXPECT_TRUE(plain->GetMovies().empty());
    EXPECT_TRUE(plain->GetExitLabel().empty());
    EXPECT_FALSE(plain->IsLooping());
    EXPECT_TRUE(static_cast<LoadingPageOpenState*>(flow->FindState("L"))->GetPageId().IsEqual(ZUN::CObjectId("QuickLoading")));
    EXPECT_TRUE(static_cast<LoadingPageOpenState*>(flow->FindState("L2"))->GetPageId().IsEqual(ZUN::CObjectId("Default")));
}

TEST(GameFlowStates, ALabelFiredOnEveryUpdateMakesOneTransition)
{
    // The post-intro step fires "PROCEED" on every update until the machine switches.
    CInitPhaseMacroController startUp;
    // The state waits for the game data before it does anything else; setting the mark here leaves
    // the menu preload as the thing it waits for.
    startUp.SetGameDataLoaded(true);
    auto factory = MakeGameFactory();
    FlowPtr flow = OneStateFlow(*factory, "InitPhasePostIntro", "", "PROCEED", &startUp);
    ASSERT_NE(flow, nullptr);
    Recorder recorder;
    SubscriberHelper<MenuFSMEventsObserver> link(&recorder);
    // The recorder is attached before Start, so that no change of state in the run can escape the
    // count below.
    link.SetPublisher(&flow->GetPublisher());
    // The menus' preload runs on the worker; the state waits for it, then fires.
    ZUN::CThreadManager engine;
    ASSERT_TRUE(WorkingThread::GetInstance().Start(&engine));
    flow->Start("");
    // Each round updates the flow, gives the worker a millisecond and runs an engine frame. The
    // limit of 2000 rounds turns a preload that does not finish into a failed check on the state's
    // name instead of a hang.
    for (int i = 0; i < 2000 && flow->GetCurrentState()->GetName() != std::string("Done"); ++i) {
        flow->Update(0.04f);
        ZUN::Sleep(1);
        engine.RunFrame();
    }
    // Ten more updates after Done give a label left over from the last state the chance to cause a
    // second change, which the count would show.
    for (int i = 0; i < 10; ++i) flow->Update(0.04f);
    // The worker is a shared object that was started with the local engine, so it has to stop
    // before the engine goes out of scope.
    WorkingThread::GetInstance().Stop();
    EXPECT_EQ(flow->GetCurrentState()->GetName(), std::string("Done"));
    int changes = 0;
    // Searching backwards from position 0 can match only at the very start, so this counts the
    // lines that begin with "started " and not those that merely contain it.
    for (const std::string& line : recorder.log) changes += line.rfind("started ", 0) == 0 ? 1 : 0;
    std::string all;
    for (const std::string& line : recorder.log) all += line + "; ";
    EXPECT_EQ(changes, 1) << all;
}

TEST(GameFlowStates, TheTypedControllerIsNullForAnotherLevel)
{
    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    CountingMachine machine;
    // The same class is built with three owners: its own level's controller, a controller of
    // another level, and none. A wrong owner has to come out as null rather than as a badly cast
    // pointer, since the step's code uses the result as its own controller type.
    InitPhasePreLegals own(&machine, "PreLegals", &startUp);
    InitPhasePreLegals other(&machine, "PreLegals", &menu);
    InitPhasePreLegals none(&machine, "PreLegals", nullptr);
    EXPECT_EQ(own.GetController(), &startUp);
    EXPECT_EQ(other.GetController(), nullptr);
    EXPECT_EQ(none.GetController(), nullptr);
    // Without its controller the step still announces itself, starting no loading.
    other.BeginEnter();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"INIT_PHASE_PRE_LEGALS"});
}

TEST(TaskPolling, FiresOnceWhenTheTaskCompletesAndPollsItsOldIdWhenReentered)
{
    CInitPhaseMacroController controller;
    DoneTask task;
    ASSERT_TRUE(controller.AddTask(7, &task));
    CountingMachine machine;
    TaskPollingState state(&machine, "Poll", &controller);
    // SetTask stores just the path; the id is looked up when the input package is read, so the
    // path must be set before ReadInputPackage.
    state.SetTask("Id");
    TaskPackage package(7);
    state.ReadInputPackage(&package.package);
    EXPECT_EQ(state.GetTaskId(), 7u);
    state.BeginEnter();
    state.Tick(); // phase 3 -> 7
    for (int i = 0; i < 3; ++i) state.Tick();
    EXPECT_TRUE(machine.labels.empty());
    // The machine has no taker, so the state goes on being updated after it fires. Three updates
    // with a finished task still give one label, which shows that the state's own fired flag holds
    // back the rest.
    task.done = true;
    for (int i = 0; i < 3; ++i) state.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"TASK_COMPLETE"});
    EXPECT_TRUE(state.HasFired());

    // Entered again: it polls again, still with id 7 (no new package was read).
    machine.labels.clear();
    // Entering clears the fired flag, so the finished task is announced a second time, and again
    // just once over two updates.
    state.BeginEnter();
    EXPECT_FALSE(state.HasFired());
    state.Tick();
    state.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"TASK_COMPLETE"});
    EXPECT_EQ(state.GetTaskId(), 7u);
}

TEST(TaskPolling, AnIdTheControllerLacksWaitsAndIsReportedOnce)
{
    CInitPhaseMacroController controller;
    DoneTask task;
    task.done = true;
    // Ids 3 and 1 are filed, out of order and both finished, around the absent id 2. A lookup that
    // settled for a neighbour would find a complete task and fire.
    controller.AddTask(3, &task);
    controller.AddTask(1, &task);
    g_asserts = 0;
    ZUN::AssertHookFn saved = ZUN::SetAssertHook(&CountAssert);
    CountingMachine machine;
    TaskPollingViewState state(&machine, "Poll", &controller);
    // The view version of the state works through the shared layer manager, which may still hold
    // layers from an earlier test, so it is reset before the state is entered.
    Layers::LayerManager::GetInstance()->Reset();
    state.SetTask("Id");
    TaskPackage package(2);
    state.ReadInputPackage(&package.package);
    state.BeginEnter();
    for (int i = 0; i < 6; ++i) state.Tick();
    // The hook is put back before the checks, so that asserts raised later go to the previous one.
    // Six updates asked for the missing id and one assert was counted: the report is made once and
    // the wait goes on silently.
    ZUN::SetAssertHook(saved);
    EXPECT_TRUE(machine.labels.empty());
    EXPECT_EQ(g_asserts, 1);
    EXPECT_TRUE(controller.IsTaskComplete(1));
    EXPECT_TRUE(controller.IsTaskComplete(3));
    // A path reaching nothing keeps the id read before.
    state.SetTask("Missing");
    state.ReadInputPackage(&package.package);
    EXPECT_EQ(state.GetTaskId(), 2u);
}

TEST(TaskPolling, PollingPreLegalsFiresTwiceAndTheFlowSwitchesOnce)
{
    CInitPhaseMacroController controller;
    DoneTask task;
    task.done = true;
    // The state is given no path and no package, so the finished task is filed under id 0, where
    // it is found without them.
    controller.AddTask(0, &task);
    CountingMachine machine;
    PollingPreLegalsState direct(&machine, "Poll", &controller);
    direct.BeginEnter();
    direct.Tick();
    direct.Tick();
    // Unlike TaskPollingState, this class has no fired flag to hold it back: with nothing taking
    // the label, two updates give two labels. In a real flow the first one moves the machine on,
    // which the second half of the test shows.
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"TASK_COMPLETE", "TASK_COMPLETE"}));

    auto factory = MakeGameFactory();
    FlowPtr flow = OneStateFlow(*factory, "PollingPreLegalsState", "", "TASK_COMPLETE", &controller);
    ASSERT_NE(flow, nullptr);
    Recorder recorder;
    SubscriberHelper<MenuFSMEventsObserver> link(&recorder);
    link.SetPublisher(&flow->GetPublisher());
    flow->Start("");
    // Eight updates are more than the switch needs; the extra ones run in Done and must not add
    // another change to the log.
    for (int i = 0; i < 8; ++i) flow->Update(0.04f);
    EXPECT_EQ(flow->GetCurrentState()->GetName(), std::string("Done"));
    int changes = 0;
    for (const std::string& line : recorder.log) changes += line.rfind("started ", 0) == 0 ? 1 : 0;
    std::string all;
    for (const std::string& line : recorder.log) all += line + "; ";
    EXPECT_EQ(changes, 1) << all;
}

TEST(StartupStates, TheLegalScreensGoOnlyAfterMoreThanFiveSeconds)
{
    // The stepped clocks replace the real ones for the test's scope, so time moves only when the
    // test writes g_tick or g_micros. They begin at tick 1000, the value the state takes as its
    // start.
    SteppedClocks clocks;
    CountingMachine machine;
    LegalsViewState legals(&machine, "Legals", nullptr);
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    layers->Reset();
    legals.BeginEnter(); // the layer manager compares the layers: nothing to close
    EXPECT_EQ(legals.GetStartTick(), 1000u);
    legals.Tick(); // the change commits (a page the factory does not know shows nothing)
    legals.Tick(); // the pages are shown: running
    EXPECT_EQ(legals.GetPhase(), State::kPhaseRunning);
    // The comparison is strict. The state started at 1000, so tick 6000 is 5000 ms later and fires
    // nothing, while tick 6001 is 5001 ms later and fires.
    g_tick = 1000 + 5000;
    legals.Tick();
    EXPECT_TRUE(machine.labels.empty()) << "5000 ms is not more than five seconds";
    g_tick = 1000 + 5001;
    legals.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"});
    // Entered again later: the start tick and the fired flag stay, nothing fires again.
    g_tick = 90000;
    layers->RequestUpdate(); // as the state's exit asks
    legals.BeginEnter();
    // By now 89000 ms have passed since the first entry, so the time alone would allow a label. It
    // is the fired flag, kept over the second entry, that holds it back.
    EXPECT_EQ(legals.GetStartTick(), 1000u);
    for (int i = 0; i < 3; ++i) legals.Tick();
    EXPECT_EQ(machine.labels.size(), 1u);
}

TEST(StartupStates, TheLoadingStepKeepsItsMinimumTimeAndFiresOnceInItsLife)
{
    SteppedClocks clocks;
    struct Case {
        int minimum;
        int64_t elapsedMicros;
        bool fires;
    };
    // Here the limit itself is enough, unlike the legal screens: with a minimum of 100 ms, 99999
    // us is too early and 100000 us fires. With a minimum of 0 the first update fires.
    const Case cases[] = {{0, 0, true}, {100, 99999, false}, {100, 100000, true}, {5000, 4999000, false}};
    for (const Case& c : cases) {
        CountingMachine machine;
        // Each case needs a new state, because the fired flag lasts as long as the object and
        // would silence the cases after the first one that fires.
        LoadingDuringLegalsState state(&machine, "Loading", nullptr);
        state.SetMinDurationMillis(c.minimum);
        // The clock is set before the entry that records it and starts at 50 rather than 0, so a
        // state that compared the bare reading instead of the difference would be caught: the case
        // of 99999 us reads 100049 and must still wait.
        FlowTest::g_micros = 50;
        state.BeginEnter();
        FlowTest::g_micros = 50 + c.elapsedMicros;
        state.Tick();
        EXPECT_EQ(!machine.labels.empty(), c.fires) << c.minimum << " ms after " << c.elapsedMicros << " us";
    }
    CountingMachine machine;
    LoadingDuringLegalsState state(&machine, "Loading", nullptr);
    state.SetMinDurationMillis(0);
    state.BeginEnter();
    state.Tick();
    // The second entry does not clear the fired flag, so two entries and three updates give one
    // label. TaskPollingState behaves the other way and fires again on each entry.
    state.BeginEnter();
    state.Tick();
    state.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"});
}

TEST(StartupStates, AfterTheIntroTheGameDataAndTheMenuSceneComeBeforeThePreload)
{
    MenuPreloadTest::Contexts contexts;
    ZUN::CThreadManager engine;
    WorkingThread& worker = WorkingThread::GetInstance();
    // Waits for the worker's queue to empty and its current job to end, for at most about 5000
    // short sleeps, then sleeps a little longer and runs an engine frame before the test looks at
    // the preload's state again.
    const auto settle = [&] {
        for (int i = 0; i < 5000 && (worker.GetQueuedCount() || worker.IsBusy()); ++i) ZUN::Sleep(1);
        ZUN::Sleep(2);
        engine.RunFrame();
    };
    CInitPhaseMacroController startUp;
    DefaultMenuResourcesPreload& preload = startUp.GetMenuPreload();
    // The scene is marked as not ready so that the two waits can be seen one at a time: first for
    // the game data, then for the scene.
    startUp.GetResources3d().SetMenuSceneReady(false);
    CountingMachine machine;
    InitPhasePostIntro state(&machine, "PostIntro", &startUp);
    state.BeginEnter();
    state.Tick();
    EXPECT_FALSE(state.IsPostIntroDone()) << "waits for the game data";
    startUp.SetGameDataLoaded(true);
    state.Tick();
    EXPECT_TRUE(state.IsPostIntroDone());
    EXPECT_FALSE(preload.IsPreloading()) << "waits for the menu scene";
    startUp.GetResources3d().SetMenuSceneReady(true);
    state.Tick();
    EXPECT_TRUE(preload.IsPreloading()) << "posted to the worker";
    EXPECT_TRUE(machine.labels.empty()) << "the preload is busy";
    // The worker is started only now. Until here the posted preload could not run, so the checks
    // that it is pending and that no label was fired do not depend on thread timing.
    ASSERT_TRUE(worker.Start(&engine));
    settle();
    EXPECT_FALSE(preload.IsPreloading());
    EXPECT_TRUE(contexts.Common());
    EXPECT_TRUE(contexts.Menu());
    state.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"});

    // Entered again after the menu became ready: the scene may be rebuilding, the 3D-ready
    // flag stays, the preload is asked again and the state fires once it is idle.
    machine.labels.clear();
    // With the scene marked as not ready again, a state that tested it afresh would stop here. The
    // preload is asked for all the same, so the readiness seen on the first entry has been kept.
    startUp.GetResources3d().SetMenuSceneReady(false);
    state.BeginEnter();
    state.Tick();
    EXPECT_TRUE(preload.IsPreloading()) << "asked again";
    EXPECT_TRUE(machine.labels.empty());
    settle();
    state.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"});
    // The worker stops before the local engine is destroyed, and the two contexts the preload
    // brought in are unloaded so that they do not stay behind for later tests.
    worker.Stop();
    preload.Unload(ZUN::CObjectId("CONTEXT_COMMON"));
    preload.Unload(ZUN::CObjectId("CONTEXT_MENU"));
}

TEST(VideoState, OneMovieIsAlwaysPicked)
{
    // With one movie the index has to be 0 whatever the seed, including zero and the largest
    // value, where signed or rounding arithmetic would be most likely to leave the range.
    for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(VideoState::PickIndex(seed, 1), 0u);
    std::vector<int> seen(3, 0);
    // The multiplication wraps in 32 bits and spreads the neighbouring seeds widely. The loop
    // makes 429 draws, so an even share is 143 for each movie; asking for more than 60 leaves wide
    // room and still catches a movie that is hardly picked. The index is used unchecked, so it
    // must be below 3.
    for (uint32_t seed = 1; seed < 3000; seed += 7) ++seen[VideoState::PickIndex(seed * 2654435761u, 3)];
    for (int count : seen) EXPECT_GT(count, 60) << "each of three movies is picked";
}

TEST(VideoState, TheMovieKeepsItsShapeWithBars)
{
    struct Case {
        uint32_t width, height;
        float left, top, right, bottom;
    };
    // The edges are fractions of the screen for a 16:9 picture. On 800x600 the full width needs
    // 450 of the 600 lines, 0.75 of the height, which leaves 0.125 above and below. On 2560x1080
    // the full height needs 1920 of the 2560 columns, so the bars stand at the sides.
    const Case cases[] = {
        {1280, 720, 0.0f, 0.0f, 1.0f, 1.0f},
        {1920, 1080, 0.0f, 0.0f, 1.0f, 1.0f},
        {800, 600, 0.0f, 0.125f, 1.0f, 0.875f},
        {2560, 1080, 0.125f, 0.0f, 0.875f, 1.0f},
    };
    for (const Case& c : cases) {
        float rect[4];
        VideoState::ComputeOutputRect(c.width, c.height, false, rect);
        EXPECT_NEAR(rect[0], c.left, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect[1], c.top, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect[2], c.right, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect[3], c.bottom, 1e-5f) << c.width << "x" << c.height;
    }
}

namespace {

// A movie file in the test's folder, found as the game finds "movies\NAME.WMV".
class MovieFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is saved before the first step that can fail, because TearDown runs even when
        // SetUp stops at an assertion and then puts this value back.
        m_saved = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "movieroot";
        std::filesystem::create_directories(root + "/movies");
        if (std::FILE* f = std::fopen((root + "/movies/Intro.wmv").c_str(), "wb")) {
            // The content is a word and not a film. The tests need a file that can be found and
            // opened; they end the movie themselves through EndMovie().
            std::fputs("movie", f);
            std::fclose(f);
        }
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        ASSERT_TRUE(m_input.LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\nXR_BUTTON_OK key ENTER\n"));
    }
    void TearDown() override
    {
        ZUN::SetInstallRoot(m_saved.c_str());
    }
    void Press(bool down)
    {
        m_input.SetKey("ENTER", down);
    }
    std::string m_saved;
    ZUN::CInputManager m_input;
};

} // namespace

TEST_F(MovieFolder, AMovieEndsByItselfOrBySkipButASkipHeldAtEntryIsIgnored)
{
    CountingMachine machine;
    VideoState video(&machine, "Intro", nullptr);
    machine.taker = &video;
    video.AddMovie("Intro");
    video.SetExitTransition("INTRO_END");
    video.SetSkipAction("XR_BUTTON_OK");
    // The key goes down before the entry, as when the player is still holding the button that
    // closed the previous screen. The state notes this on entry and ignores the skip until it has
    // seen the key released.
    Press(true);
    video.BeginEnter();
    ASSERT_NE(video.GetPlayer(), nullptr);
    EXPECT_TRUE(video.IsSkipHeldAtEntry());
    EXPECT_EQ(video.GetPlayer()->GetStatus(), ZUN::IVideoPlayer::kPlaying);
    EXPECT_NE(video.GetCurrentMovieId(), 0u);
    video.Tick();
    EXPECT_TRUE(machine.labels.empty()) << "the skip held since entry does not count";
    Press(false);
    video.Tick();
    EXPECT_FALSE(video.IsSkipHeldAtEntry());
    EXPECT_TRUE(machine.labels.empty());
    // The release on the update before cleared the held mark, so this new press counts and fires
    // the exit label.
    Press(true);
    video.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"INTRO_END"});

    // Next entry: a new player; the movie ending by itself ends the state.
    Press(false);
    video.Tick(); // leaves: the exit hands the player on for release
    EXPECT_EQ(video.GetPlayer(), nullptr);
    machine.labels.clear();
    video.BeginEnter();
    ASSERT_NE(video.GetPlayer(), nullptr);
    video.Tick();
    EXPECT_TRUE(machine.labels.empty());
    // A movie that ends by itself fires the same label as a skip, so the flow needs one transition
    // for both. The label comes at the next update, not from within EndMovie().
    video.GetPlayer()->EndMovie();
    video.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"INTRO_END"});
}

TEST_F(MovieFolder, ALoopingMovieEndsOnlyBySkip)
{
    CountingMachine machine;
    VideoState video(&machine, "Loop", nullptr);
    machine.taker = &video;
    // The file was written as "Intro.wmv"; the name in small letters finds it too, so a movie list
    // need not match the case on disk.
    video.AddMovie("intro");
    video.SetExitTransition("LOOP_END");
    video.SetSkipAction("XR_BUTTON_OK");
    video.SetLoop(true);
    video.BeginEnter();
    ASSERT_NE(video.GetPlayer(), nullptr);
    EXPECT_TRUE(video.GetPlayer()->IsLooping());
    // Even when the player is told that the movie has ended, five updates fire nothing, so with
    // looping on the skip is the way out of the state.
    video.GetPlayer()->EndMovie();
    for (int i = 0; i < 5; ++i) video.Tick();
    EXPECT_TRUE(machine.labels.empty());
    Press(true);
    video.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"LOOP_END"});
}

TEST_F(MovieFolder, AMissingOrUnsafeMovieEndsAtTheFirstUpdate)
{
    // The second name would lead back to the existing Intro file if it were simply joined to the
    // movies folder, so it is the form of the name that is refused and not a file that is lacking.
    // In the three cases the movie id is 0 and the label waits for the first update.
    for (const char* name : {"NoSuchMovie", "../movies/Intro", "/etc/passwd"}) {
        CountingMachine machine;
        VideoState video(&machine, "Intro", nullptr);
        machine.taker = &video;
        video.AddMovie(name);
        video.SetExitTransition("INTRO_END");
        video.BeginEnter();
        EXPECT_EQ(video.GetCurrentMovieId(), 0u) << name;
        EXPECT_TRUE(machine.labels.empty()) << name;
        video.Tick();
        EXPECT_EQ(machine.labels, std::vector<std::string>{"INTRO_END"}) << name;
    }
    // No list: it ends on entry.
    CountingMachine machine;
    VideoState empty(&machine, "Empty", nullptr);
    empty.SetExitTransition("END");
    // With no movie listed the label is fired during the entry itself, without an update, so the
    // machine must be ready to take a label while the state is still being entered.
    empty.BeginEnter();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"END"});
}

TEST(LoadingPageStates, OpenThenCloseRestoresTheMarkAndTheCount)
{
    MarkOnlyApp app;
    CXR_LoadingManager::Create();
    CInitPhaseMacroController startUp;
    // Profile changes are unblocked first, so that the blocked state seen after the page opens is
    // known to come from opening it.
    startUp.GetProfileChange().Unblock();
    CountingMachine machine;
    LoadingPageOpenState open(&machine, "Open", &startUp);
    LoadingPageCloseState close(&machine, "Close", &startUp);
    // The count is shared by the whole program and other tests change it too, so the checks
    // compare with the value found here and not with zero.
    const int32_t before = LoadingPageOpenState::GetOpenPageCount();
    machine.taker = &open;
    open.BeginEnter();
    EXPECT_TRUE(app.IsLoading());
    EXPECT_EQ(LoadingPageOpenState::GetOpenPageCount(), before + 1);
    EXPECT_TRUE(startUp.GetProfileChange().IsBlocked());
    // Without a page factory the manager still reports the page up.
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"});
    open.Tick(); // leaves
    open.Tick();
    machine.labels.clear();
    // The open state has left by now, so the machine's taker is moved to the closing one;
    // otherwise its PROCEED would end the stay of the wrong state.
    machine.taker = &close;
    close.BeginEnter();
    EXPECT_FALSE(app.IsLoading());
    // The steps of closing are spread out: the loading mark goes on entry, profile changes are
    // unblocked on the first update, and PROCEED is fired on the second. The count is checked
    // after the state has left.
    close.Tick();
    EXPECT_FALSE(startUp.GetProfileChange().IsBlocked()) << "closing and closed came in one frame: modules first";
    EXPECT_TRUE(machine.labels.empty());
    close.Tick();
    EXPECT_EQ(machine.labels, std::vector<std::string>{"PROCEED"}) << "then PROCEED on the second update";
    close.Tick(); // leaves
    EXPECT_EQ(LoadingPageOpenState::GetOpenPageCount(), before);
    CXR_LoadingManager::Destroy();
}

TEST(LoadingPageStates, ARandomPageIsATutorialWhenTheDrawIsAboveTheProbability)
{
    // The first argument is the probability and the second the draw. With 0.25, a draw of 0.3
    // gives the tutorial group and 0.2 the default one; an equal draw goes to the default, so
    // about a quarter of even draws end there.
    EXPECT_TRUE(LoadingPageOpenState::ChooseRandomGroup(0.25f, 0.3f).IsEqual(ZUN::CObjectId("LoadingTutorial")));
    EXPECT_TRUE(LoadingPageOpenState::ChooseRandomGroup(0.25f, 0.2f).IsEqual(ZUN::CObjectId("LoadingDefault")));
    EXPECT_TRUE(LoadingPageOpenState::ChooseRandomGroup(0.25f, 0.25f).IsEqual(ZUN::CObjectId("LoadingDefault")));
}

namespace {

// Answers a page of the group asked for, and keeps the groups asked.
class ScriptedRandomObjects : public IRandomObjectModule {
public:
    // Naming the interface's descriptor as the parent is what lets the controller find this object
    // when it is asked for the random-object module.
    static constexpr ZUN::TypeDescriptor kOwn{"ScriptedRandomObjects", &IRandomObjectModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    ZUN::CObjectId GetRandomItem(const ZUN::CObjectId& group) override
    {
        asked.push_back(group);
        return ZUN::CObjectId(group == ZUN::CObjectId("LoadingTutorial") ? "TutorialPage" : "DefaultPage");
    }
    std::vector<ZUN::CObjectId> asked;
};

// A clock reading (microseconds) whose draw lands within 0.002 of the wanted value; 0 when
// none is found near the start.
uint64_t ReadingThatDraws(float wanted)
{
    // The state seeds its draw from the clock, so the test searches for a reading that gives the
    // draw it wants. The seed is set anew in each round because the draw changes it. The search
    // starts at 1000000, so the 0 returned on failure cannot be a real reading.
    for (uint64_t us = 1000000; us < 50000000; ++us) {
        uint32_t seed = static_cast<uint32_t>(us);
        const float draw = RandomUnitFloat(&seed);
        if (draw > wanted - 0.002f && draw < wanted + 0.002f) return us;
    }
    return 0;
}

// The statistics container filed (or no container, when `file` is false) in the program's
// registry for one scope, the entry it replaced put back afterwards.
struct FiledStats {
    explicit FiledStats(bool file = true)
    {
        dblib::Statistic** slot = dblib::GetGameStatsRegistry()->GetOrAdd(*container.GetTypeId());
        // The old entry is read before it is overwritten. The destructor's body puts it back
        // before the members are destroyed, so the registry does not keep a pointer to a container
        // that is gone.
        previous = *slot;
        *slot = file ? &container : nullptr;
    }
    ~FiledStats() { *dblib::GetGameStatsRegistry()->GetOrAdd(*container.GetTypeId()) = previous; }
    GameStats::StatsContainer container;
    dblib::Statistic* previous = nullptr;
};

} // namespace

TEST(LoadingPageStates, ARandomPageIsDrawnFromTheGroupThePlayTimeAndTheDrawChoose)
{
    // Play time 100 s; the first threshold above it (600 s) gives the probability 0.25.
    const std::string path = QelTest::TempFolder() + "LoadingProbability.xml";
    std::remove((QelTest::TempFolder() + "LoadingProbability.bml").c_str());
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("<GameConfig><LoadingConfig><PlayTimeThreshold PlayTime=\"60\" StageLoadingProbability=\"0.9\"/>"
                   "<PlayTimeThreshold PlayTime=\"600\" StageLoadingProbability=\"0.25\"/></LoadingConfig></GameConfig>",
                   f);
        std::fclose(f);
    }
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    const std::string savedRoot = ZUN::GetInstallRoot();
    // The options and the root are program-wide. Both are changed just for the load and put back
    // before its result is asserted, so a failed load does not spoil the tests that follow.
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    ZUN::SetInstallRoot("/");
    DB::GameConfig config;
    ZUN::TString error;
    const bool loaded = config.Load(path.c_str(), &error);
    ZUN::SetInstallRoot(savedRoot.c_str());
    GetXmlManager()->SetOptions(savedOptions);
    ASSERT_TRUE(loaded) << error.c_str();
    ASSERT_FLOAT_EQ(config.GetStageLoadingProbability(100), 0.25f);

    // The draws lie within 0.002 of 0.3 and 0.2, so neither can cross the probability of 0.25 and
    // the group for each case is certain.
    const uint64_t drawsAbove = ReadingThatDraws(0.3f);
    const uint64_t drawsBelow = ReadingThatDraws(0.2f);
    ASSERT_NE(drawsAbove, 0u);
    ASSERT_NE(drawsBelow, 0u);

    MarkOnlyApp app;
    CXR_LoadingManager::Create();
    FiledStats stats;
    stats.container.m_OfflineGameStats.HallOfFameStats.General.RacedTime = 100;
    // No threshold in the file lies above 5000 s, so taking the online block by mistake would not
    // lead to the 600 s entry this test counts on.
    stats.container.m_OnlineGameStats.HallOfFameStats.General.RacedTime = 5000; // not the active block
    CInitPhaseMacroController startUp;
    ScriptedRandomObjects random;
    ASSERT_TRUE(startUp.RegisterModule(&random));
    CountingMachine machine;
    const struct {
        uint64_t reading;
        const char* group;
        const char* page;
    } cases[] = {{drawsAbove, "LoadingTutorial", "TutorialPage"}, {drawsBelow, "LoadingDefault", "DefaultPage"}};
    for (const auto& c : cases) {
        // The clock stands still at the chosen reading while the state is entered, so its seed,
        // and with it the draw, is the one found above.
        ScopedManualClock clock(c.reading);
        LoadingPageOpenState open(&machine, "Open", &startUp);
        open.SetViewControllerPair("LoadingRandom");
        random.asked.clear();
        open.BeginEnter();
        ASSERT_EQ(random.asked.size(), 1u) << c.group;
        EXPECT_TRUE(random.asked[0].IsEqual(ZUN::CObjectId(c.group))) << c.group;
        EXPECT_TRUE(open.GetPageId().IsEqual(ZUN::CObjectId(c.page))) << c.group;
        // The picked page stays: entering again draws nothing.
        open.Tick();
        open.BeginEnter();
        EXPECT_EQ(random.asked.size(), 1u) << c.group;
        open.Tick();
        // The state was entered twice and raised the open-page count each time, and no closing
        // state runs here, so two closings bring the shared count back.
        LoadingPageOpenState::CountPageClosed();
        LoadingPageOpenState::CountPageClosed();
    }
    CXR_LoadingManager::Destroy();
}

TEST(LoadingPageStates, WithoutTheRandomModuleOrTheStatisticsARandomPageIsTheQuickOne)
{
    MarkOnlyApp app;
    CXR_LoadingManager::Create();
    CountingMachine machine;
    // One thing is taken away per round: round 0 has the statistics but no random module, round 1
    // has the module but an empty statistics entry. Either lack leads to the QuickLoading page,
    // and in round 1 the module is not even asked.
    for (int withModule = 0; withModule < 2; ++withModule) {
        CInitPhaseMacroController startUp;
        ScriptedRandomObjects random;
        if (withModule) ASSERT_TRUE(startUp.RegisterModule(&random));
        FiledStats stats(withModule == 0);
        LoadingPageOpenState open(&machine, "Open", &startUp);
        open.SetViewControllerPair("LoadingRandom");
        open.BeginEnter();
        EXPECT_TRUE(open.GetPageId().IsEqual(ZUN::CObjectId("QuickLoading"))) << withModule;
        EXPECT_TRUE(random.asked.empty());
        open.Tick();
        LoadingPageOpenState::CountPageClosed();
    }
    CXR_LoadingManager::Destroy();
}

namespace {

// Answers the statuses given, in order (the last one again once they run out), and logs
// the calls.
class ScriptedAchievements : public IAchievementWrapper {
public:
    explicit ScriptedAchievements(std::vector<int> statuses) : m_statuses(std::move(statuses)) {}
    bool Initialize() override { log.push_back("initialize"); return true; }
    bool Synchronize() override { log.push_back("synchronize"); return true; }
    void AddUnlocked(int32_t) override {}
    bool Commit() override { return true; }
    bool IsUnlocked(int32_t) const override { return false; }
    int GetStatus() const override
    {
        // Once the script runs out, the last status is repeated, so a script of {1} answers 1 to
        // every poll. The script must hold at least one status, as the index of the last one is
        // worked out from the size.
        const int status = m_statuses[m_next < m_statuses.size() ? m_next : m_statuses.size() - 1];
        ++m_next;
        log.push_back(std::to_string(status));
        return status;
    }
    mutable std::vector<std::string> log;

private:
    std::vector<int> m_statuses;
    // GetStatus is const in the interface but has to step through the script and log the call,
    // hence the mutable index and log.
    mutable size_t m_next = 0;
};

// Sets the program's achievement service for one scope.
struct UsedAchievements {
    // The service in use is noted before the new one is set and comes back when the scope ends, so
    // these helpers can follow one another or nest.
    explicit UsedAchievements(IAchievementWrapper* wrapper) : previous(IAchievementWrapper::GetInstance())
    {
        IAchievementWrapper::SetInstance(wrapper);
    }
    ~UsedAchievements() { IAchievementWrapper::SetInstance(previous); }
    IAchievementWrapper* previous;
};

} // namespace

TEST(StartupStates, TheAchievementServiceIsPolledUntilStartedThenUntilReady)
{
    const struct {
        std::vector<int> statuses;
        std::vector<std::string> log;
    } cases[] = {
        {{1}, {"initialize", "1", "synchronize", "1"}},
        {{7, 0, 4, -1}, {"initialize", "7", "0", "synchronize", "4", "-1"}},
        {{-1, 0, 1}, {"initialize", "-1", "synchronize", "0", "1"}},
    };
    for (const auto& c : cases) {
        ScriptedAchievements achievements(c.statuses);
        UsedAchievements use(&achievements);
        EXPECT_TRUE(CInitPhaseMacroController::WaitForAchievements());
        EXPECT_EQ(achievements.log, c.log);
    }
    UsedAchievements none(nullptr);
    EXPECT_TRUE(CInitPhaseMacroController::WaitForAchievements()) << "no service: nothing to wait for";
}

TEST(StartupStates, AnAbandonedAchievementStartEndsTheInitialLoadingWithTheMarkSet)
{
    MarkOnlyApp app;
    // Status 3 keeps the first wait going and 2 breaks it off, so the 1 behind it is not reached:
    // the log holds two polls and no "synchronize".
    ScriptedAchievements achievements({3, 2, 1});
    UsedAchievements use(&achievements);
    CInitPhaseMacroController startUp;
    startUp.StartInitialLoading();
    EXPECT_EQ(achievements.log, (std::vector<std::string>{"initialize", "3", "2"}));
    EXPECT_TRUE(app.IsLoading()) << "the loading mark stays set";
    // StartInitialLoading gives up before it queues the game data, so the work id still has its
    // invalid value. The worker was not started here, and the test does not need it.
    EXPECT_EQ(startUp.GetGameDataWorkId(), WorkingThread::kInvalidWorkId) << "no game-data work queued";
}
