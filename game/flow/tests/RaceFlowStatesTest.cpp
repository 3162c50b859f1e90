// The race flow's states around a race: building it behind the loading page, preparing and
// starting it, the HUD's show count through pauses, rewinds and the finish line, restarting
// and taking it down again, counted update by update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "platform/engine/FilePaths.h"
#include "fsm/FSMTransitionHandler.h"
#include "fsm/LayerManager.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/states/FinishLineGameState.h"
#include "game/flow/states/GameState.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/flow/states/LeaveRaceState.h"
#include "game/flow/states/OL_GameViewState.h"
#include "game/flow/states/OL_LayeredGameViewState.h"
#include "game/flow/states/OL_PauseRaceGameState.h"
#include "game/flow/states/OL_PrepareRaceState.h"
#include "game/flow/states/PauseRaceGameState.h"
#include "game/flow/states/PrepareRaceState.h"
#include "game/flow/states/RaceExitPhase.h"
#include "game3d/resources/ResourcesManager.h"
#include "platform/render/WorldManager.h"
#include "game/flow/modules/StartReport.h"
#include "game/flow/states/RaceInitPhase.h"
#include "game/flow/states/RestartStageState.h"
#include "game/flow/states/WaitBeforeRace.h"
#include "game/flow/states/WaitPendingWorks.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/race/RaceConfSet.h"
#include "game/race/RaceConfigManager.h"
#include "game/race/RaceState.h"
#include "game/race/SaveScreenshotsRaceElement.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/tests/CameraTestKinds.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Memory.h"

namespace raceflowstatestest {

// The least a race needs to be created: vehicles do not move, so whatever changes on it comes from
// the base race or from the flow states under test. Some tests make it with MemNew and leave its
// end to the flow or to RaceCleanup. Others keep it on the stack, and these must clear CurrentRace
// before the race goes out of scope.
struct FlowRace : CAbsRace {
    void StepVehicle(int) override {}
};

// Records the labels a state fires and moves nowhere. A state under test therefore stays where it
// is after firing, and one that is updated further may fire again: that is why some expectations
// list a label at several consecutive updates, while others stop updating at the first one.
struct Labels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        // A null label is kept as an empty string, since building a std::string from a null
        // pointer is undefined. It still counts as a fired label.
        labels.emplace_back(label ? label : "");
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> labels;
};

// The name of a context the race states know (ids keep no names).
std::string ContextName(const ZUN::CObjectId& id)
{
    // The comparison runs from known names to the id, as an id cannot be turned back into text. A
    // context outside these three comes out as "?", so an unexpected one fails the comparison of
    // the call lists instead of passing unnoticed.
    for (const char* name : {"CONTEXT_RACE", "CONTEXT_MENU", "CONTEXT_MENU_DLC"})
        if (id.EqualsName(name)) return name;
    return "?";
}

// The menu preload as the race states use it: every call logged, busy on demand.
class PreloadLog : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"RaceFlowPreloadLog", &IMenuResourcesPreload::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool Preload(const ZUN::CObjectId& context, bool) override
    {
        calls.push_back("preload " + ContextName(context));
        return true;
    }
    // The whole list becomes one entry, such as "list CONTEXT_MENU CONTEXT_MENU_DLC", with the
    // contexts in the order given. One call with two contexts thus stays distinct from two Preload
    // calls.
    bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, bool) override
    {
        std::string call = "list";
        for (size_t i = 0; i < contexts.Count(); ++i) call += " " + ContextName(contexts[i]);
        calls.push_back(call);
        return true;
    }
    bool Unload(const ZUN::CObjectId& context) override
    {
        calls.push_back("unload " + ContextName(context));
        return true;
    }
    // The calls above never raise this flag, so a preload counts as finished at once unless a test
    // sets busy itself. This keeps the update numbers free of loading time.
    bool IsPreloading() const override { return busy; }
    std::vector<std::string> calls;
    bool busy = false;
};

// The 3D resources building a race at once: a fresh race becomes current.
class RaceBuilder : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"RaceFlowBuilder", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t, const ZUN::CGrowableArray<ZUN::CObjectId>&, const ZUN::CGrowableArray<ZUN::CObjectId>&,
                     const ZUN::CGrowableArray<ZUN::CObjectId>&) override
    {
    }
    void ConstructRace() override
    {
        // Counted before the refusal is looked at, so a refused attempt counts too.
        // HasRaceConstructionFailed needs this: it reports a failure only once something was
        // attempted.
        ++constructions;
        if (!refusal.empty()) return;
        // The raw pointer in built serves to recognise the race later and does not own it. The
        // race is let go through CurrentRace, by a controller, a state or RaceCleanup, so built
        // may outlive what it points to and is only good for comparing then.
        built = MemNew<FlowRace>();
        CurrentRace = built;
    }
    // The first test matters before any construction: built and CurrentRace are both null then and
    // would compare equal. It also turns false again when another race becomes current or the
    // built one is dropped.
    bool IsRaceConstructed() const override { return built && CurrentRace.Get() == built; }
    bool HasRaceConstructionFailed(std::string* o_why) const override
    {
        if (refusal.empty() || constructions == 0) return false;
        if (o_why) *o_why = refusal;
        return true;
    }
    std::string refusal; // set: every construction fails with it
    // Only counted. The restart test expects one call for each restart it makes, three in all.
    void OnRaceRestart() override { ++restarts; }
    FlowRace* built = nullptr;
    int constructions = 0;
    int restarts = 0;
};

// Whatever race is still current at the end goes.
struct RaceCleanup {
    // The hand-over is static and outlives a test, so each test that uses this guard begins
    // without one, whatever ran before.
    RaceCleanup() { GameModeMacroController::SetRaceHandOver(nullptr); }
    // The tests declare this guard ahead of their controllers, so it is destroyed after them and
    // only deals with a race they left current. Release must not reach a race on the stack, which
    // is why tests with such a race set CurrentRace to null as their last step.
    ~RaceCleanup()
    {
        if (CAbsRace* race = CurrentRace.Get()) race->Release();
        CurrentRace = nullptr;
        // The show count and the restore mark are global. Several tests expect a count of 1 right
        // at their start, which holds only if the test before put them back.
        Overprints::ResetVisibility();
    }
};

// A game mode that counts what the race's controller passes down to it. It is never handed to that
// controller: it has to exist before the RaceMacroController is constructed, which then sits on it
// and forwards the start and the exit of the race.
struct CountingMode : GameModeMacroController {
    void OnRaceStart() override { ++starts; }
    void OnRaceExit(const FSMLabel& label) override { exits.emplace_back(label.view()); }
    int starts = 0;
    std::vector<std::string> exits;
};

// A data package whose backgrounds show the given kinds on the way to and from the race.
struct Backgrounds {
    CountingMode mode;
    ZUN::Metadata::DataPackageClass package{"InformationsPackage"};
    Backgrounds(std::vector<const char*> toRace, std::vector<const char*> fromRace)
    {
        // The order counts: the mode's blocks are registered on the package first, then the
        // backgrounds are filled, and the blocks are loaded last. The tests pass the finished
        // package to their RaceMacroController afterwards, so the states find the kinds there. An
        // empty list adds no background for that direction.
        mode.RegisterConfigBlocks(&package);
        for (const char* kind : toRace)
            mode.GetBackgrounds().AddResource(ZUN::CObjectId("ToRace"), ZUN::CObjectId(kind), ZUN::CObjectId(kind));
        for (const char* kind : fromRace)
            mode.GetBackgrounds().AddResource(ZUN::CObjectId("FromRace"), ZUN::CObjectId(kind), ZUN::CObjectId(kind));
        mode.LoadConfigBlocks(&package);
    }
};

// The updates (1-based) at which each watched thing first changed, run for `updates`.
template <typename State, typename Watch>
std::vector<int> UpdatesWhere(State& state, int updates, Watch changed)
{
    std::vector<int> at;
    for (int update = 1; update <= updates; ++update) {
        state.Update();
        if (changed()) at.push_back(update);
    }
    return at;
}

// One run through the whole initialisation with nothing to wait for. The old race goes at update
// 1, the contexts at 7, the construction comes at 15 and the label from 19 on. A change to the
// number or order of the phase's steps shows up here first.
TEST(RaceInit, WithEverythingReadyTheOldRaceGoesFirstTheContextsOnSevenAndPhaseOneFromNineteen)
{
    RaceCleanup cleanup;
    RaceController raceController; // made before any race is current
    RaceMacroController controller(nullptr, 0);
    PreloadLog preload;
    RaceBuilder builder;
    ASSERT_TRUE(controller.RegisterModule(&preload));
    ASSERT_TRUE(controller.RegisterModule(&builder));
    CurrentRace = MemNew<FlowRace>();
    // Kept for comparison only. The race behind it is released during the first update, so the
    // pointer must not be followed after that.
    const CAbsRace* old = CurrentRace.Get();
    Labels flow;
    RaceInitPhase state(&flow, "Init", &controller);
    state.Enter();

    std::vector<int> oldGone, released, built, phaseOne;
    for (int update = 1; update <= 21; ++update) {
        // Each watched value is taken before the update and compared after it, which ties a change
        // to exactly one update. The extra test of old keeps a null pointer from counting as a
        // race that was there.
        const bool wasThere = CurrentRace.Get() == old && old;
        const size_t calls = preload.calls.size();
        const int constructions = builder.constructions;
        const size_t labels = flow.labels.size();
        state.Update();
        if (wasThere && CurrentRace.Get() != old) oldGone.push_back(update);
        if (preload.calls.size() != calls) released.push_back(update);
        if (builder.constructions != constructions) built.push_back(update);
        if (flow.labels.size() != labels) phaseOne.push_back(update);
    }
    EXPECT_EQ(oldGone, std::vector<int>{1});
    // Nothing shown on the way in: every context goes, nothing is preloaded.
    EXPECT_EQ(released, std::vector<int>{7});
    EXPECT_EQ(preload.calls, (std::vector<std::string>{"unload CONTEXT_RACE", "unload CONTEXT_MENU", "unload CONTEXT_MENU_DLC"}));
    EXPECT_EQ(built, std::vector<int>{15});
    // The label comes three times because nothing takes the state out of its last step: at 19 it
    // fires first, and updates 20 and 21 repeat it.
    EXPECT_EQ(phaseOne, (std::vector<int>{19, 20, 21}));
    EXPECT_EQ(flow.labels.front(), "INIT_PHASE_1");
    // The controller hears the built race from the initialisation on, before any start.
    EXPECT_EQ(controller.GetObservedRace(), builder.built);
    // The instance made at the top is still the one in use, so attaching the built race did not
    // put another race controller in its place.
    EXPECT_EQ(RaceController::GetInstance(), &raceController);

    // Entered again, the race is built anew: the one built before goes at once.
    state.Enter();
    // A second Enter begins again from the first step. One update is enough to drop the race built
    // before, and the controller stops observing it at the same moment, so it keeps no pointer to
    // a released race.
    state.Update();
    EXPECT_EQ(CurrentRace.Get(), nullptr);
    EXPECT_EQ(controller.GetObservedRace(), nullptr);
}

TEST(RaceInit, TheRaceBuiltStaysThroughThePendingWorksAndGoesWithItsController)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    RaceController raceController;
    RaceBuilder builder;
    PreloadLog preload;
    // The modules and the label log stand outside the inner block, so they outlive the controller
    // that has them registered. The end of the block then shows what the controller's destruction
    // alone does to the race.
    Labels flow;
    {
        RaceMacroController controller(nullptr, 0);
        ASSERT_TRUE(controller.RegisterModule(&preload));
        ASSERT_TRUE(controller.RegisterModule(&builder));
        RaceInitPhase init(&flow, "Init", &controller);
        init.Enter();
        // Exactly the 19 updates a ready initialisation needs up to its first label, so the
        // pending works begin with the race already built.
        for (int update = 0; update < 19; ++update) init.Update();
        ASSERT_NE(builder.built, nullptr);
        WaitPendingWorks pending(&flow, "Pending", &controller);
        pending.BeginEnter();
        for (int update = 0; update < 6; ++update) pending.Update();
        // The last label is looked at because the list already holds "INIT_PHASE_1" from the
        // initialisation, which shares this log.
        EXPECT_EQ(flow.labels.back(), "PROCEED");
        EXPECT_EQ(CurrentRace.Get(), builder.built);
    }
    // Checked while RaceCleanup is still alive, so it is the controller's destructor that dropped
    // the race and not the guard.
    EXPECT_EQ(CurrentRace.Get(), nullptr);
}

// The HUD's overprint host as the race view sees it.
struct RecordedOverprints : RaceMacroController::IOverprintHost {
    // The host is a static pointer, so it is set for this object's lifetime and taken back in the
    // destructor. Without that, the next race view set up would call into a destroyed object.
    RecordedOverprints() { RaceMacroController::SetOverprintHost(this); }
    ~RecordedOverprints() override { RaceMacroController::SetOverprintHost(nullptr); }
    void OnRaceViewSetUp(RaceMacroController& controller, CAbsRace* race) override
    {
        calls.push_back("set up");
        controllers.push_back(&controller);
        races.push_back(race);
        // Read inside the call, as the count may change before the test looks. It shows what the
        // host itself finds on being told of the view.
        showCounts.push_back(Overprints::GetShowCount());
    }
    void OnRaceViewTornDown() override { calls.push_back("torn down"); }
    std::vector<std::string> calls;
    std::vector<RaceMacroController*> controllers;
    std::vector<CAbsRace*> races;
    std::vector<int32_t> showCounts;
};

// Follows one race view from set-up to tear-down. The view is set up at update 18, the label
// follows at 19, and by then the host has been told the controller, the built race and a show
// count of 0, although one show too many was pending.
TEST(RaceInit, TheRaceViewSetsUpHiddenAtTheLastStepAndTheLeaveTearsItDown)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    RaceController raceController;
    RaceBuilder builder;
    PreloadLog preload;
    RecordedOverprints overprints;
    Labels flow;
    RaceMacroController controller(nullptr, 0);
    ASSERT_TRUE(controller.RegisterModule(&preload));
    ASSERT_TRUE(controller.RegisterModule(&builder));
    // Shows left over from an earlier race do not carry into this one.
    Overprints::IncrementOnlineModalCount(true);
    RaceInitPhase init(&flow, "Init", &controller);
    init.Enter();
    // -1 stands for "not seen yet", so each variable keeps the first update at which its list was
    // no longer empty and later updates leave it alone.
    int setUpAt = -1, labelAt = -1;
    for (int update = 1; update <= 19; ++update) {
        init.Update();
        if (setUpAt < 0 && !overprints.calls.empty()) setUpAt = update;
        if (labelAt < 0 && !flow.labels.empty()) labelAt = update;
    }
    ASSERT_NE(builder.built, nullptr);
    EXPECT_EQ(labelAt, 19);
    EXPECT_EQ(setUpAt, 18) << "the view is the last step before the phase is done";
    EXPECT_EQ(overprints.calls, std::vector<std::string>{"set up"});
    EXPECT_EQ(overprints.controllers, std::vector<RaceMacroController*>{&controller});
    EXPECT_EQ(overprints.races, std::vector<CAbsRace*>{builder.built});
    EXPECT_EQ(overprints.showCounts, std::vector<int32_t>{0}) << "the host finds the HUD hidden";
    EXPECT_EQ(Overprints::GetShowCount(), 0);

    // A count below 0 (a hide nobody gave back) is set right the same way.
    Overprints::IncrementOnlineModalCount(false);
    // Two hides take the count from 0 to -2. The set-up brings it to 0 rather than adding to it,
    // so the result does not depend on how far off the count was.
    Overprints::IncrementOnlineModalCount(false);
    controller.SetUpRaceView();
    EXPECT_EQ(Overprints::GetShowCount(), 0);

    LeaveRaceState leave(&flow, "Leave", &controller);
    // Entering the leave state is enough to tear the view down, no update is needed. The host has
    // then heard three calls: the set-up by the initialisation, the one made by hand above, and
    // the tear-down.
    leave.Enter();
    EXPECT_EQ(overprints.calls.back(), "torn down");
    EXPECT_EQ(overprints.calls.size(), 3u);
}

// A game mode's vehicle-damage module, as the HUD reads it.
struct ModeDamages : IModule, IVehicleDamages {
    // IModule and IVehicleDamages are separate bases here, and the descriptor names the damage
    // interface as its parent. That makes this module recognisable as a damage module when the
    // race view looks for one.
    static constexpr ZUN::TypeDescriptor kOwn{"ModeDamages", &ZUN::kIVehicleDamagesTypeDescriptor};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void UpdateDamages() override {}
    float GetDamage(const char*) const override { return 0.0f; }
};

// The race view keeps the module it found at set-up. A module registered later stays unseen until
// the next set-up, so a mode that changes its damage module needs SetUpRaceView to run again
// before the HUD reads the new one.
TEST(RaceInit, EachRaceViewSetUpLooksTheModesDamageModuleUpAgain)
{
    RaceCleanup cleanup;
    ModeDamages damages;
    // A controller below the race that offers no damage module yet (a game mode has its own
    // from the start).
    CMacroController mode;
    RaceMacroController controller(nullptr, 0);
    controller.SetUpRaceView();
    EXPECT_EQ(controller.GetViewDamageModule(), nullptr) << "the mode offers none yet";

    ASSERT_TRUE(mode.RegisterModule(&damages));
    EXPECT_EQ(controller.GetViewDamageModule(), nullptr) << "kept until the next set-up";
    controller.SetUpRaceView();
    EXPECT_EQ(controller.GetViewDamageModule(), &damages) << "found in the mode below the race";
}

TEST(RaceInit, TheBackgroundDecidesWhichContextsAreKeptAndPreloaded)
{
    // Pairs the background kinds shown on the way to the race with the calls they must cause, in
    // order. "Game2d" keeps the race context and "Menu2d" the two menu contexts: what is not kept
    // is unloaded first, then what is kept is preloaded. With both kinds shown nothing is
    // unloaded.
    struct Case {
        std::vector<const char*> shown;
        std::vector<std::string> calls;
    } cases[] = {
        {{"Game2d"}, {"unload CONTEXT_MENU", "unload CONTEXT_MENU_DLC", "preload CONTEXT_RACE"}},
        {{"Menu2d"}, {"unload CONTEXT_RACE", "list CONTEXT_MENU CONTEXT_MENU_DLC"}},
        {{"Menu2d", "Game2d"}, {"preload CONTEXT_RACE", "list CONTEXT_MENU CONTEXT_MENU_DLC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.back());
        RaceCleanup cleanup;
        RaceController raceController;
        Backgrounds backgrounds(c.shown, {});
        RaceMacroController controller(&backgrounds.package, 0);
        PreloadLog preload;
        RaceBuilder builder;
        ASSERT_TRUE(controller.RegisterModule(&preload));
        ASSERT_TRUE(controller.RegisterModule(&builder));
        Labels flow;
        RaceInitPhase state(&flow, "Init", &controller);
        state.Enter();
        // Stops at the first update that fires the label, so the list below holds it exactly once.
        // Two more updates would add two more.
        for (int update = 0; update < 19; ++update) state.Update();
        EXPECT_EQ(preload.calls, c.calls);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"INIT_PHASE_1"});
    }
}

// Shows the two places where the initialisation waits: for the preload to finish and for a race to
// be constructed. In both the updates go on without a label, and the state continues from the same
// step once the obstacle is gone.
TEST(RaceInit, ABusyPreloadAndARaceNotYetBuiltHoldTheSteps)
{
    RaceCleanup cleanup;
    RaceController raceController;
    RaceMacroController controller(nullptr, 0);
    PreloadLog preload;
    preload.busy = true;
    ASSERT_TRUE(controller.RegisterModule(&preload));
    Labels flow;
    RaceInitPhase state(&flow, "Init", &controller);
    state.Enter();
    // Thirty updates are well over the 19 a free run takes, so standing at step 4 afterwards means
    // being held there and not merely being slow.
    for (int update = 0; update < 30; ++update) state.Update();
    EXPECT_EQ(state.GetStep(), 4);
    preload.busy = false;
    for (int update = 0; update < 30; ++update) state.Update();
    // Nobody builds the race: it waits for ever, and says so once.
    EXPECT_EQ(state.GetStep(), RaceInitPhase::kStepWaitConstructed);
    EXPECT_TRUE(state.HasReportedMissingResources());
    EXPECT_TRUE(flow.labels.empty());
    RaceBuilder builder;
    ASSERT_TRUE(controller.RegisterModule(&builder));
    // The test constructs the race by hand, because the state has already passed the step that
    // asks for it and now only checks for the result. The four updates that follow fire the label
    // just once.
    builder.ConstructRace();
    for (int update = 0; update < 4; ++update) state.Update();
    EXPECT_EQ(flow.labels, std::vector<std::string>{"INIT_PHASE_1"});
}

// A refusal ends in a failed step instead of an endless wait. The reason is kept by the state and
// in the start report, the flow gets "INIT_FAILED", and the controller turns the normal way out
// into an error.
TEST(RaceInit, AFailedConstructionIsReportedAndLeavesTheRaceOnAnError)
{
    RaceCleanup cleanup;
    // The start report is shared by the whole process. It is cleared here so that an older entry
    // cannot be found by mistake, and again at the end so that this failure does not reach another
    // test.
    StartReport::Get().Clear();
    RaceController raceController;
    RaceMacroController controller(nullptr, 0);
    PreloadLog preload;
    RaceBuilder builder;
    // The construction's report, a line a step, is given on one line.
    builder.refusal = "cars: 1 asked\npre-loading: no track graphics for the race's track\n";
    // The two lines of the refusal are joined with "; ", and the line break at the very end leaves
    // nothing behind. The same text is expected from the state and from the report's note.
    const std::string expected = "cars: 1 asked; pre-loading: no track graphics for the race's track";
    ASSERT_TRUE(controller.RegisterModule(&preload));
    ASSERT_TRUE(controller.RegisterModule(&builder));
    Labels flow;
    RaceInitPhase state(&flow, "Init", &controller);
    state.Enter();
    for (int update = 0; update < 21; ++update) state.Update();
    // The failed step does not try again by itself: 21 updates still make one attempt. Only a new
    // Enter starts another.
    EXPECT_EQ(builder.constructions, 1);
    EXPECT_EQ(state.GetStep(), RaceInitPhase::kStepFailed);
    EXPECT_EQ(state.GetFailure(), expected);
    ASSERT_FALSE(flow.labels.empty());
    for (const std::string& label : flow.labels) EXPECT_EQ(label, "INIT_FAILED");
    // Seen where a run is reported, and the race leaves as an error.
    const StartReport::Step* step = StartReport::Get().Find("race construction");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->state, StartReport::State::kFailed);
    EXPECT_EQ(step->note, expected);
    FSMLabel exit;
    // The controller is asked for the way out under the ordinary label and answers with
    // "EXIT_ERROR" through the second argument. Without a failure the same question gives
    // "EXIT_LEAVE_RACE" back unchanged, as the single stage flow's test shows.
    controller.OnEvent(FSMLabel("EXIT_LEAVE_RACE"), exit);
    EXPECT_EQ(exit.view(), "EXIT_ERROR");
    // A new entry tries again: built this time, the race goes on.
    builder.refusal.clear();
    flow.labels.clear();
    // The new entry has to clear the failure text as well as the step, otherwise the race now
    // built would still count as failed. The builder no longer refuses, so the run ends on the
    // usual label.
    state.Enter();
    for (int update = 0; update < 21; ++update) state.Update();
    EXPECT_TRUE(state.GetFailure().empty());
    ASSERT_FALSE(flow.labels.empty());
    EXPECT_EQ(flow.labels.back(), "INIT_PHASE_1");
    StartReport::Get().Clear();
}

// The race controller steps the race it was made for: the one a race's controller made goes
// when the race is left (or the controller ends), so the next race gets its own; one that
// was there before is not the race controller's to stop.
TEST(RaceInit, TheRaceControllerMadeForARaceGoesWhenTheRaceIsLeft)
{
    RaceCleanup cleanup;
    // A precondition: were an instance already there, AttachRace would use it, and the checks
    // below would say nothing about one the controller makes itself.
    ASSERT_EQ(RaceController::GetInstance(), nullptr);
    {
        RaceMacroController controller(nullptr, 0);
        CurrentRace = MemNew<FlowRace>();
        controller.AttachRace();
        ASSERT_NE(RaceController::GetInstance(), nullptr);
        controller.ExitRace();
        EXPECT_EQ(RaceController::GetInstance(), nullptr);
        // Attached a second time after the exit, so that the end of the block meets a race
        // controller that is still running. This covers the destructor's path, where ExitRace was
        // not called first.
        controller.AttachRace();
        ASSERT_NE(RaceController::GetInstance(), nullptr);
    }
    EXPECT_EQ(RaceController::GetInstance(), nullptr) << "the controller's end stops it too";
    // Made before the controller attaches, so AttachRace finds an instance and creates none.
    // Neither ExitRace nor the end of the controller may then remove it, which the two comparisons
    // with its address check.
    RaceController kept;
    {
        RaceMacroController controller(nullptr, 0);
        CurrentRace = MemNew<FlowRace>();
        controller.AttachRace();
        controller.ExitRace();
        EXPECT_EQ(RaceController::GetInstance(), &kept);
    }
    EXPECT_EQ(RaceController::GetInstance(), &kept);
}

// The phase depends on a RaceMacroController. Given a plain game mode it stays without effect,
// even with a builder registered: 40 updates, about twice a full run, cause no construction and no
// label.
TEST(RaceInit, UnderAnotherControllerNoRaceIsEverBuilt)
{
    RaceCleanup cleanup;
    GameModeMacroController mode;
    RaceBuilder builder;
    ASSERT_TRUE(mode.RegisterModule(&builder));
    Labels flow;
    RaceInitPhase state(&flow, "Init", &mode);
    state.Enter();
    for (int update = 0; update < 40; ++update) state.Update();
    EXPECT_EQ(builder.constructions, 0);
    EXPECT_TRUE(flow.labels.empty());
}

// Runs the offline and the online preparation one after the other on the same controller. The
// offline one only proceeds and leaves the start to a later state, while the online one proceeds
// and then starts the race within the same Enter.
TEST(RacePrepare, TheOnlinePreparationProceedsFirstThenStartsTheRaceAndHidesTheHud)
{
    RaceCleanup cleanup;
    // The director is initialised before the preparations because the race mode is read from it at
    // the end.
    CGDController director;
    director.Init();
    CountingMode mode;
    CurrentRace = MemNew<FlowRace>();
    RaceMacroController controller(nullptr, 0);
    // Stores how many starts the mode had heard at the moment a label was fired. The final count
    // alone could not tell whether the start came before or after "PROCEED". The pointer to the
    // mode has to be set before the first label, as it is followed without a check.
    struct StartWatch : Labels {
        int32_t FireLabel(const char* label) override
        {
            startsAtLabel.push_back(mode->starts);
            return Labels::FireLabel(label);
        }
        CountingMode* mode = nullptr;
        std::vector<int> startsAtLabel;
    } flow;
    flow.mode = &mode;
    // The menus' music, stopped by the loading page before the race.
    MusicGame music;
    ASSERT_TRUE(mode.RegisterModule(&music));
    // Played and then stopped, so that track 0 is remembered but silent. The preparation then has
    // something to resume, and the current track read afterwards shows that it did.
    music.PlayTrack(0);
    music.Stop();

    PrepareRaceState offline(&flow, "Prepare", &controller);
    offline.Enter();
    EXPECT_EQ(controller.GetObservedRace(), CurrentRace.Get());
    EXPECT_EQ(mode.starts, 0);
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    EXPECT_EQ(music.GetCurrentTrack(), 0) << "the preparation resumes the music for the pages before the start";

    OL_PrepareRaceState online(&flow, "Prepare", &controller);
    online.Enter();
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PROCEED", "PROCEED"}));
    EXPECT_EQ(flow.startsAtLabel, (std::vector<int>{0, 0})) << "\"PROCEED\" comes before the start";
    // The total after both preparations. The offline one was checked at 0 above, so this single
    // start belongs to the online one.
    EXPECT_EQ(mode.starts, 1);
    EXPECT_EQ(director.GetRaceMode(), 2);
    EXPECT_EQ(music.GetCurrentTrack(), -1) << "the race's start stops the music";
    // The starting grid's view gives the count back when it goes.
    EXPECT_EQ(Overprints::GetShowCount(), 0);
}

TEST(RaceStartWait, ATaskIdWaitsForItsTaskAndIdZeroStartsAtOnce)
{
    class Task : public IMacroTask {
    public:
        // The waiting state asks for this anew with each update, so setting done is enough: the
        // next update fires the label, and the task sends no signal of its own.
        bool IsComplete() const override { return done; }
        bool done = false;
    } task;
    RaceMacroController controller(nullptr, 0);
    ASSERT_TRUE(controller.AddTask(5, &task));
    ZUN::Metadata::DataPackageClass package{"InputDataPackage"};
    // The input package is built by hand: the integer member is added first, then the storage is
    // allocated, and only then can the value be written, since it lives in that storage.
    ZUN::Metadata::Property member;
    ZUN::Metadata::Property::InitInt(member, "TaskID_Meta");
    package.AppendMember(member);
    package.AllocateStorage();
    const int32_t id = 5;
    DataPackage(&package).SetValue("TaskID_Meta", &id);

    Labels flow;
    WaitBeforeRace waiting(&flow, "Wait", &controller);
    // The package is read before the state is entered, so the state knows its task id when it
    // begins to wait. With id 5 it looks up the task added to the controller under that number.
    waiting.ReadInputPackage(&package);
    waiting.BeginEnter();
    for (int update = 0; update < 3; ++update) waiting.Update();
    EXPECT_TRUE(flow.labels.empty());
    task.done = true;
    waiting.Update();
    EXPECT_EQ(flow.labels, std::vector<std::string>{"START_RACE"});

    Labels other;
    // No package is read here, so the task id stays at zero. The first update fires the label
    // although task 5 is registered on the same controller.
    WaitBeforeRace atOnce(&other, "Wait", &controller);
    atOnce.BeginEnter();
    atOnce.Update();
    EXPECT_EQ(other.labels, std::vector<std::string>{"START_RACE"});
}

// Follows the show count through each pair of hide and show. Pause takes it from 1 to 0 and resume
// back to 1, rewind does the same, and the start after an online hide brings it from 0 to 1. A
// step that hid without showing again would shift all later values.
TEST(RaceHud, PausesRewindsAndTheStartMoveTheShowCountInPairs)
{
    RaceCleanup cleanup;
    CGDController director;
    director.Init();
    FlowRace race;
    CurrentRace = &race;
    RaceController raceController;
    Labels flow;
    RaceMacroController controller(nullptr, 0);
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    // PauseRace returns true only when it really paused the race. The second call returns false
    // and leaves the count at 0, so the single resume is enough to return to 1.
    EXPECT_TRUE(controller.PauseRace());
    EXPECT_EQ(Overprints::GetShowCount(), 0);
    // A pause over the pause hides nothing more: one resume brings the HUD back.
    EXPECT_FALSE(controller.PauseRace());
    EXPECT_EQ(Overprints::GetShowCount(), 0);
    controller.ResumeRace();
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    controller.BeginRewind();
    EXPECT_EQ(Overprints::GetShowCount(), 0);
    controller.EndRewind();
    EXPECT_EQ(Overprints::GetShowCount(), 1);

    // The online start hid the HUD; the running state shows it at its first update.
    Overprints::IncrementOnlineModalCount(false);
    // StartRace does not show the HUD itself but sets the restore mark. The running state consumes
    // the mark at its next update, which is why the count is checked only after running.Update().
    controller.StartRace();
    EXPECT_TRUE(Overprints::IsRestoreMarkSet());
    GameState running(&flow, "Game", &controller);
    running.Enter();
    running.Update();
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    EXPECT_FALSE(Overprints::IsRestoreMarkSet());
    running.Update();
    EXPECT_EQ(Overprints::GetShowCount(), 1) << "shown once only";
    running.Exit();
    // The race lives on the stack and is destroyed before RaceCleanup. Clearing CurrentRace keeps
    // the guard from releasing it.
    CurrentRace = nullptr;
}

// The replay page hides the race's HUD once while the replay is watched: shown again after
// photo mode over it, it hides nothing more, and the replay's exit brings the HUD back.
TEST(RaceHud, TheReplayPageHidesTheHudOnceUntilTheReplayIsLeft)
{
    RaceCleanup cleanup;
    CGDController director;
    director.Init();
    FlowRace race;
    CurrentRace = &race;
    RaceController raceController;
    RaceMacroController controller(nullptr, 0);
    // The replay page knows the controller only through this interface, so the calls go the same
    // way here. The first OnReplayShown takes the count from 1 to 0 and the second finds the HUD
    // already hidden. Only the first OnReplayLeft gives the show back.
    IReplayPageHost& host = controller;
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    host.OnReplayShown();
    EXPECT_EQ(Overprints::GetShowCount(), 0);
    host.OnReplayShown();
    EXPECT_EQ(Overprints::GetShowCount(), 0) << "the page back from photo mode";
    host.OnReplayLeft();
    EXPECT_EQ(Overprints::GetShowCount(), 1);
    host.OnReplayLeft();
    EXPECT_EQ(Overprints::GetShowCount(), 1) << "left once only";
    CurrentRace = nullptr;
}

TEST(RaceHud, ANewRaceViewDropsTheHudRestoreTheRaceBeforeLeftPending)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    CGDController director;
    director.Init();
    FlowRace race;
    CurrentRace = &race;
    RaceController raceController;
    Labels flow;
    RaceMacroController controller(nullptr, 0);
    // The race before was left during its finish line: its HUD hidden, the restore pending.
    {
        // The state is entered but never exited. Its entry hides the HUD and leaves the restore
        // pending, and the end of the block destroys it without the Exit and FinishExit that would
        // have settled both.
        FinishLineGameState finish(&flow, "Finish", &controller);
        finish.BeginEnter();
    }
    // The layer manager is a single shared object, and the state above went without its exit. It
    // is reset so that the new race view does not meet layers of the old page.
    Layers::LayerManager::GetInstance()->Reset();
    ASSERT_TRUE(Overprints::IsRestoreMarkSet());
    controller.SetUpRaceView();
    EXPECT_FALSE(Overprints::IsRestoreMarkSet());
    EXPECT_EQ(Overprints::GetShowCount(), 0);
    // The running state does not show the new race's HUD before its start asks for it.
    GameState running(&flow, "Game", &controller);
    running.Enter();
    // With the mark dropped this update has nothing to restore and the count stays at 0. After
    // StartRace has set the mark anew, the same call shows the HUD.
    running.Update();
    EXPECT_EQ(Overprints::GetShowCount(), 0) << "hidden over the loading and the grid";
    controller.StartRace();
    running.Update();
    EXPECT_EQ(Overprints::GetShowCount(), 1) << "the start shows it";
    running.Exit();
    CurrentRace = nullptr;
}

TEST(RaceHud, ThePauseCameraShowsOverTheRaceCameraAndResumingGivesItBack)
{
    // Installed before any camera parameters are made and kept to the end of the test, as the
    // cameras are created from these kinds during Initialise.
    camtest::InstallFactories factories;
    cameralib::CXR_CameraMng::SXR_Params params;
    params.AddEntry(camtest::Place("Chase", {0, 0, -5}));
    auto* still = MemNew<cameralib::CXR_StillCamera::SXR_Params>();
    // The controller finds the pause camera by this name. The race camera was added first and has
    // index 0, so this one gets index 1, which the checks below rely on.
    still->SetName(RaceMacroController::kPauseCamera);
    params.AddEntry(still);
    // Declared before the race that is given its address, so it is still there when the race goes.
    cameralib::CXR_CameraMng cameras;
    cameras.SetParams(&params);
    cameras.Initialise();
    cameras.AttachBehaviours(&cameras);
    cameras.SwitchTo(0);
    // What a rendered frame does with the wish: the requested camera becomes current.
    const auto frame = [&cameras] { cameras.SwitchTo(cameras.GetRequestedIndex()); };
    RaceCleanup cleanup;
    FlowRace race;
    race.SetCameraManager(&cameras);
    RaceMacroController controller(nullptr, 0);
    controller.ShowPauseCamera();
    frame();
    EXPECT_EQ(cameras.GetCurrentIndex(), 0) << "no current race: nothing moves";

    CurrentRace = &race;
    controller.ShowPauseCamera();
    frame();
    ASSERT_EQ(cameras.GetCurrentIndex(), 1);
    // Shown again over itself: the race camera stays the one remembered.
    controller.ShowPauseCamera();
    frame();
    EXPECT_EQ(cameras.GetCurrentIndex(), 1);
    // Only one earlier camera may be in the history. A second ShowPauseCamera that remembered the
    // pause camera itself would make a second entry, and resuming would then lead back to the
    // pause view.
    EXPECT_EQ(cameras.GetHistory(1), nullptr);
    // The pause camera is already showing when the race is paused. ResumeRace both ends the pause
    // and hides the camera, so the next frame is back at index 0.
    EXPECT_TRUE(controller.PauseRace());
    controller.ResumeRace();
    frame();
    EXPECT_EQ(cameras.GetCurrentIndex(), 0) << "resuming hides the pause camera";
    controller.HidePauseCamera();
    frame();
    EXPECT_EQ(cameras.GetCurrentIndex(), 0) << "no still camera shows: nothing to give back";
    EXPECT_EQ(cameras.GetHistory(0), nullptr);
    CurrentRace = nullptr;
}

TEST(RaceHud, ARestartLetsTheRunningStateTakeScreenshotsAgain)
{
    // A race whose running state "Game" lists the screenshot element.
    RaceConfSet set;
    set.m_aConfigs.Resize(1);
    set.m_aConfigs[0].Mode = ZUN::CObjectId("Test");
    RaceState::Config running;
    running.Name = ZUN::CObjectId("Game");
    SaveScreenshotsRaceElement::Config shots;
    running.Element.PushBack(&shots);
    set.m_aConfigs[0].FSM.State.PushBack(&running);
    RaceConfigManager::GetInstance()->SetConfigSet(&set);
    CAbsRaceSettings settings;
    // The same name as the mode of the first configuration. Init chooses the race's states by it,
    // so a different name here would leave the race without the "Game" state and its element.
    settings.GameMode = ZUN::CObjectId("Test");
    RaceCleanup cleanup;
    {
        FlowRace race;
        ASSERT_TRUE(race.Init(&settings));
        RaceMacroController controller(nullptr, 0);
        EXPECT_EQ(RaceMacroController::FindScreenshotElement(), nullptr) << "no current race";
        CurrentRace = &race;
        SaveScreenshotsRaceElement* element = RaceMacroController::FindScreenshotElement();
        ASSERT_NE(element, nullptr);
        // Switched off by hand, as it would be once screenshots are no longer wanted in this run.
        // RestartStage has to turn it on again, and the same element is looked at before and
        // after.
        element->SetEnabled(false);
        controller.RestartStage();
        EXPECT_TRUE(element->IsEnabled());
        CurrentRace = nullptr;
    }
    // The manager is shared and holds the address of a local set. It must let go of it before the
    // set is destroyed at the end of the test.
    RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
}

TEST(RaceHud, TheFinishLineRestoresOnlyWhatItHid)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    // With the HUD shown, the count goes from 1 to 0 on entry and back to 1 after the exit. With
    // the HUD already hidden it is 0 before, during and after: the state hid nothing and so must
    // not show anything either.
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore);
        Overprints::ResetVisibility();
        if (!shownBefore) Overprints::IncrementOnlineModalCount(false);
        const int32_t before = Overprints::GetShowCount();
        Labels flow;
        FinishLineGameState finish(&flow, "FinishLine", &controller);
        finish.BeginEnter();
        EXPECT_EQ(Overprints::GetShowCount(), shownBefore ? 0 : before);
        // The results being in end the scene.
        controller.Notify(RaceMacroController::kEventResultsIn, 0);
        // Two events reach the state while it listens, but only one "FINISHED" may come out. A
        // second would be a further transition for a scene that has already ended.
        controller.Notify(RaceMacroController::kEventShowFinish, 0);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"FINISHED"});
        finish.Exit();
        // Leaving has two halves, Exit and FinishExit. The count, the mark and the listening are
        // checked after both, since only then is the state completely gone.
        finish.FinishExit();
        EXPECT_EQ(Overprints::GetShowCount(), before);
        EXPECT_FALSE(Overprints::IsRestoreMarkSet());
        // Left, it hears nothing more.
        controller.Notify(RaceMacroController::kEventResultsIn, 0);
        EXPECT_EQ(flow.labels.size(), 1u);
    }
    CurrentRace = nullptr;
}

// An online page opened during the race has to leave by itself when the results arrive, and one
// opened after the end must not wait for an event that has already passed. The first page hears
// the event, the second asks the race on entry.
TEST(RaceHud, OnlinePagesLeaveForTheResultsOnceTheRaceIsOver)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    {
        // Opened while the race runs: nothing until the results are in.
        Labels flow;
        OL_GameViewState page(&flow, "Page", &controller);
        page.BeginEnter();
        EXPECT_TRUE(page.IsListening());
        EXPECT_EQ(page.GetRaceController(), &controller);
        EXPECT_TRUE(flow.labels.empty());
        // Unlike the results, this event means nothing to the page. The label list stays empty
        // until kEventResultsIn comes.
        controller.Notify(RaceMacroController::kEventShowFinish, 0);
        EXPECT_TRUE(flow.labels.empty());
        controller.Notify(RaceMacroController::kEventResultsIn, 0);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"FINISHED"});
        page.Exit();
        page.FinishExit();
        EXPECT_FALSE(page.IsListening());
        controller.Notify(RaceMacroController::kEventResultsIn, 0);
        EXPECT_EQ(flow.labels.size(), 1u) << "left: no longer listening";
    }
    // Puts the race into its finished state without any notification, so the page below can learn
    // of it only from the race itself.
    race.FinishAll();
    {
        // Opened over a race already over: at once.
        Labels flow;
        OL_LayeredGameViewState page(&flow, "Page", &controller);
        page.BeginEnter();
        EXPECT_EQ(flow.labels, std::vector<std::string>{"FINISHED"});
        page.Exit();
        page.FinishExit();
    }
    for (const char* label : {"Back", "QUIT"}) {
        SCOPED_TRACE(label);
        Labels flow;
        OL_PauseRaceGameState pause(&flow, "Pause", &controller);
        race.SetPaused(true, 1);
        // The label has to be set before OnLeave, which decides by it whether the race goes on.
        // "Back" lets it run again, while with "QUIT" it stays paused for the states that take it
        // down.
        pause.SetExitLabel(label);
        pause.OnLeave();
        EXPECT_EQ(race.IsPaused(), std::string(label) != "Back");
        race.SetPaused(false, 0);
    }
    CurrentRace = nullptr;
}

TEST(RaceHud, ThePausePageResumesTheRaceOnlyWhenLeftWithBack)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    // The letter case does not matter but the whole word does: "back" and "BACK" resume the race,
    // while "Backwards" only begins the same way and leaves it paused, just as "QUIT" does.
    for (const char* label : {"back", "BACK", "QUIT", "Backwards"}) {
        SCOPED_TRACE(label);
        const bool resumes = std::string(label) == "back" || std::string(label) == "BACK";
        Labels flow;
        PauseRaceGameState pause(&flow, "Pause", &controller);
        // PauseRace returns false for a race that is paused already, which would do just as well
        // here. The second half of the condition accepts that case.
        ASSERT_TRUE(controller.PauseRace() || race.IsPaused());
        pause.SetExitLabel(label);
        pause.OnLeave();
        EXPECT_EQ(race.IsPaused(), !resumes);
        // Two of the labels leave the race paused and the HUD hidden. Both are put back by hand so
        // that each label starts from the same state.
        race.SetPaused(false, 0);
        Overprints::ResetVisibility();
    }
    CurrentRace = nullptr;
}

// The sample's race flows: photo mode's way back leads to the pause page, under which the
// race stays paused, and only the pause page's own way back lets it run again.
TEST(RaceHud, PhotoModesWayBackKeepsTheRacePausedUnderThePausePage)
{
    Layers::LayerManager::GetInstance()->Reset();
    RaceCleanup cleanup;
    auto factory = FlowTest::MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    const char* const flows[] = {"SingleStage", "Rally"};
    {
        // The parser has to be in place while the files are loaded and is needed no longer than
        // this block.
        FlowTest::ParseXml parse;
        // The root is copied into a string before it is changed, so the old value can be put back
        // afterwards. It is set to "/" for the loading because the sample files are named by their
        // full path, and restored at once since it is global.
        const std::string saved = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        for (const char* name : flows) {
            const std::string file = std::string(QEL_SAMPLE_FILES "/Data/FSM/") + name + ".xml";
            EXPECT_TRUE(factory->LoadDescriptorFile(file.c_str()));
        }
        ZUN::SetInstallRoot(saved.c_str());
        factory->ResolveTemplates();
    }
    // Anything the factory had to say about the files becomes a failure of its own, with its text.
    // Otherwise a faulty flow would only show up later as a missing state.
    for (const std::string& report : factory->GetReports()) ADD_FAILURE() << report;
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    for (const char* name : flows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr flow(factory->CreateFSM(name, &controller, nullptr));
        ASSERT_NE(flow, nullptr);
        // Both states are of the same class, so the different behaviour on the same "BACK" label
        // cannot come from their type. It has to come from how each state is set up in its flow,
        // which is why the real flow files are loaded instead of making the states by hand.
        auto* photo = dynamic_cast<PauseRaceGameState*>(flow->FindState("PhotoMode"));
        auto* pause = dynamic_cast<PauseRaceGameState*>(flow->FindState("Pause"));
        ASSERT_NE(photo, nullptr);
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(controller.PauseRace());
        photo->SetExitLabel("BACK");
        photo->OnLeave();
        EXPECT_TRUE(race.IsPaused()) << "the pause page is back over the race";
        pause->SetExitLabel("BACK");
        pause->OnLeave();
        EXPECT_FALSE(race.IsPaused());
        // PauseRace returns true only if no pause was left open. This proves that the way through
        // photo mode and the pause page ended the pause completely.
        EXPECT_TRUE(controller.PauseRace()) << "the next pause is a pause of its own";
        race.SetPaused(false, 0);
        Overprints::ResetVisibility();
    }
    CurrentRace = nullptr;
}

TEST(RaceRestart, TheRaceGoesBackToItsStartWithTheHudHiddenOnce)
{
    RaceCleanup cleanup;
    CGDController director;
    director.Init();
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    RaceBuilder resources;
    ASSERT_TRUE(controller.RegisterModule(&resources));
    // The restart takes one show away but never goes below 0: 1 becomes 0, 0 stays 0 and 2 becomes
    // 1. An earlier hide is therefore not doubled, and the start that follows needs just one show.
    struct Case {
        int32_t countBefore;
        int32_t countAfter;
    } cases[] = {{1, 0}, {0, 0}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countBefore);
        Overprints::ResetVisibility();
        while (Overprints::GetShowCount() < c.countBefore) Overprints::IncrementOnlineModalCount(true);
        while (Overprints::GetShowCount() > c.countBefore) Overprints::IncrementOnlineModalCount(false);
        // Set to a value other than the expected one, so that the 0 read after the restart is the
        // restart's doing and not left from the beginning.
        director.SetRaceMode(2);
        race.SetPaused(true, 3);
        Labels flow;
        RestartStageState restart(&flow, "Restart", &controller);
        restart.Enter();
        EXPECT_EQ(Overprints::GetShowCount(), c.countAfter);
        EXPECT_FALSE(race.IsPaused());
        EXPECT_EQ(director.GetRaceMode(), 0);
        EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
    }
    // One call for each of the three cases: the 3D resources hear of a restart exactly once each
    // time, whatever the show count was.
    EXPECT_EQ(resources.restarts, 3);
    CurrentRace = nullptr;
}

// What a race tells of its life, in order.
struct LifeLog : RaceLifeCycleEventsObserver {
    void OnFlowRestarted() override { calls.emplace_back("flow restarted"); }
    void OnCountdownStarted() override {}
    void OnRaceBegin() override {}
    void OnRaceStep() override {}
    void OnRaceFrame() override {}
    void OnRaceFinished() override {}
    void OnRaceRestart() override { calls.emplace_back("restart"); }
    void OnRacePaused() override { calls.emplace_back("paused"); }
    void OnRaceResumed() override { calls.emplace_back("resumed"); }
    std::vector<std::string> calls;
};

// The restart puts the race itself back to its start, whether it was paused from its
// racing state or from its count-down: its state machine back in the count-down (a race
// left in its racing state would race on through the frames its world is off), the start
// a restart, the race resumed before it starts again (the start alone would clear the
// pause unheard) and the cameras cut to the car where it now stands.
TEST(RaceRestart, TheRaceItselfStartsAgainFromItsCountdownResumedAndCutTo)
{
    // One mode with two states. The count-down is the initial state, so a restarted flow has to
    // come back to it, and "Game" gives the race somewhere else to be paused in.
    RaceConfSet set;
    set.m_aConfigs.Resize(1);
    set.m_aConfigs[0].Mode = ZUN::CObjectId("Test");
    RaceState::Config countdown, running;
    countdown.Name = ZUN::CObjectId("SemaphoreCounting");
    running.Name = ZUN::CObjectId("Game");
    set.m_aConfigs[0].FSM.State.PushBack(&countdown);
    set.m_aConfigs[0].FSM.State.PushBack(&running);
    set.m_aConfigs[0].FSM.InitialState = countdown.Name;
    RaceConfigManager::GetInstance()->SetConfigSet(&set);
    CAbsRaceSettings settings;
    settings.GameMode = ZUN::CObjectId("Test");
    RaceCleanup cleanup;
    CGDController director;
    director.Init();
    camtest::InstallFactories factories;
    cameralib::CXR_CameraMng::SXR_Params params;
    params.AddEntry(camtest::Place("Chase", {0, 0, -5}));
    cameralib::CXR_CameraMng cameras;
    cameras.SetParams(&params);
    cameras.Initialise();
    for (const char* pausedIn : {"Game", "SemaphoreCounting"}) {
        SCOPED_TRACE(pausedIn);
        FlowRace race;
        ASSERT_TRUE(race.Init(&settings));
        race.SetCameraManager(&cameras);
        CurrentRace = &race;
        RaceMacroController controller(nullptr, 0);
        // The flow has to run before its state can be changed. Starting it puts it into the
        // count-down, and the change then leads to the state in which this round pauses. For
        // "SemaphoreCounting" that is the same state again.
        race.RestartFlow();
        race.ChangeRaceState(ZUN::CObjectId(pausedIn));
        ASSERT_EQ(race.GetRaceFlow()->GetCurrentStateId(), ZUN::CObjectId(pausedIn).Get64());
        race.SetPaused(true, 3);
        // Cleared by hand so that the cut found after the restart was asked for by the restart
        // itself.
        cameras.GetContext().cut = false;
        LifeLog life;
        // Linked only after the race was paused, so "paused" does not appear in the log and the
        // list holds nothing but what the restart causes. Declared after the race, the link also
        // ends before the race does.
        SubscriberHelper<RaceLifeCycleEventsObserver> link(&life);
        ASSERT_TRUE(link.SetPublisher(race.GetLifeCycleEventsPublisher()));
        Labels flow;
        RestartStageState restart(&flow, "Restart", &controller);
        restart.Enter();
        EXPECT_EQ(race.GetRaceFlow()->GetCurrentStateId(), countdown.Name.Get64()) << "back in the count-down";
        EXPECT_TRUE(race.WasStartARestart());
        EXPECT_FALSE(race.IsPaused());
        // The order is the point: the listeners hear the resume first, then the restart, then the
        // flow going back. If the race started before resuming, the pause would be over without a
        // "resumed" and listeners would stay in their paused state.
        EXPECT_EQ(life.calls, (std::vector<std::string>{"resumed", "restart", "flow restarted"}));
        EXPECT_TRUE(cameras.GetContext().cut) << "the cameras cut to the car on the grid";
        EXPECT_EQ(flow.labels, std::vector<std::string>{"PROCEED"});
        CurrentRace = nullptr;
    }
    RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
}

TEST(RaceExit, ThePhaseLeavesWithTaskIdZero)
{
    RaceCleanup cleanup;
    RaceMacroController controller(nullptr, 0);
    Labels flow;
    RaceExitPhase exit(&flow, "Exit", &controller);
    ASSERT_TRUE(exit.HasPackageHandler());
    ZUN::Metadata::DataPackageClass package{"OutputDataPackage"};
    // The package comes in empty and the handler adds the member itself, so finding it by name
    // shows that the phase declares it. The value is read only after its type is known to be an
    // integer.
    exit.GetPackageHandler()->BuildOutputPackage(&package);
    const ZUN::Metadata::Property* member = package.FindMember("RaceExitPhase_TaskID");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->eType, ZUN::Metadata::kTypeInteger);
    const auto* id = static_cast<const int32_t*>(DataPackage(&package).GetProperty("RaceExitPhase_TaskID"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(*id, 0);
}

TEST(RaceExit, PauseOnTwoExitOnFourReleaseOnSixPreloadsOnNineAndElevenProceedFromThirteen)
{
    // Gives the background kind on the way back, the calls it must cause and the updates they fall
    // on. The last list counts updates and not calls: "Game2d" makes three calls at two updates,
    // both unloads at 6 and the preload at 9. The list preload for "Menu2d" waits until 11.
    struct Case {
        const char* back; // the kind shown on the way back
        std::vector<std::string> calls;
        std::vector<int> callsAt;
    } cases[] = {
        {"Game2d", {"unload CONTEXT_MENU", "unload CONTEXT_MENU_DLC", "preload CONTEXT_RACE"}, {6, 9}},
        {"Menu2d", {"unload CONTEXT_RACE", "list CONTEXT_MENU CONTEXT_MENU_DLC"}, {6, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        RaceCleanup cleanup;
        CGDController director;
        director.Init();
        FlowRace race;
        CurrentRace = &race;
        // The race's controller sits on the mode that hears its end.
        Backgrounds backgrounds({}, {c.back});
        CountingMode& mode = backgrounds.mode;
        RaceMacroController controller(&backgrounds.package, 0);
        PreloadLog preload;
        ASSERT_TRUE(controller.RegisterModule(&preload));
        Labels flow;
        RaceExitPhase exit(&flow, "Exit", &controller);
        exit.BeginEnter();
        std::vector<int> paused, exited, called, proceeded;
        // One update more than needed, so that the label at 13 is seen to repeat at 14 and the
        // phase is known to rest in its last step.
        for (int update = 1; update <= 14; ++update) {
            // The values before the update, against which each change below is measured. Without
            // them an event could not be placed at a single update.
            const bool wasPaused = race.IsPaused();
            const size_t exits = mode.exits.size(), calls = preload.calls.size(), labels = flow.labels.size();
            exit.Update();
            if (!wasPaused && race.IsPaused()) paused.push_back(update);
            if (mode.exits.size() != exits) exited.push_back(update);
            if (preload.calls.size() != calls) called.push_back(update);
            if (flow.labels.size() != labels) proceeded.push_back(update);
        }
        EXPECT_EQ(paused, std::vector<int>{2});
        EXPECT_EQ(exited, std::vector<int>{4});
        EXPECT_EQ(mode.exits, std::vector<std::string>{"FromRace"});
        EXPECT_EQ(called, c.callsAt);
        EXPECT_EQ(preload.calls, c.calls);
        EXPECT_EQ(proceeded, (std::vector<int>{13, 14}));
        EXPECT_EQ(flow.labels.front(), "PROCEED");
        EXPECT_EQ(director.GetRaceMode(), 0);
        EXPECT_EQ(&race, CurrentRace.Get()) << "the race stays until the next one is built";
        CurrentRace = nullptr;
    }
}

// The same exit is run twice, once against a manager with a file left over and once against an
// empty one. The difference between the two runs is exactly what the purge costs.
TEST(RaceExit, TheExitStaysAtItsPurgeWhileAPassFreesFilesAndGoesOnOnceOneFreesNone)
{
    ResourcesManager files;
    ASSERT_TRUE(files.Initialize(nullptr, 16));
    // A file the race still held when it was taken out of the cache.
    ZUN::CWorld* held = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    // The extra reference plays the part of the race still using the file. RemoveFile returns
    // false because of it, and the file goes to the released ones instead of being freed. Once the
    // reference is given back nobody holds it, but it waits there until a purge.
    ZUN::ObjectRef::AddRef(held);
    const ResourcesManager::FileHandle handle = files.AddFileWorld(held, "Data\\LeftBehind.bin");
    ASSERT_FALSE(files.RemoveFile(handle));
    ZUN::ObjectRef::Release(held);
    ASSERT_EQ(files.GetReleasedCount(), 1u);

    std::vector<int> proceededWith, proceededWithout;
    for (bool leftOver : {true, false}) {
        RaceCleanup cleanup;
        FlowRace race;
        CurrentRace = &race;
        RaceMacroController controller(nullptr, 0);
        ResourcesManager empty;
        ASSERT_TRUE(empty.Initialize(nullptr, 16));
        Labels flow;
        RaceExitPhase exit(&flow, "Exit", &controller);
        // Both runs name their manager, so the one without a left-over file takes the same way
        // through the purge step and only finds nothing to free.
        exit.SetPurgeTarget(leftOver ? &files : &empty);
        exit.BeginEnter();
        // The loop ends at the first label, so each list gets at most one entry. The limit of 16
        // leaves room beyond the expected 13 and 14 and still ends if the phase never proceeds.
        for (int update = 1; update <= 16 && flow.labels.empty(); ++update) {
            exit.Update();
            if (!flow.labels.empty()) (leftOver ? proceededWith : proceededWithout).push_back(update);
        }
        CurrentRace = nullptr;
    }
    EXPECT_EQ(files.GetReleasedCount(), 0u) << "the file nobody holds is freed";
    EXPECT_EQ(proceededWithout, std::vector<int>{13});
    // The pass that frees the file keeps the phase at its purge step, the next pass frees nothing
    // and lets it go on. That makes 14 instead of 13. Freeing one file may release others, so only
    // an empty pass counts as finished.
    EXPECT_EQ(proceededWith, std::vector<int>{14}) << "one more update for the pass that freed a file";
}

TEST(RaceEnd, TheResultsBeingInReachTheControllersListeners)
{
    RaceCleanup cleanup;
    FlowRace race;
    CurrentRace = &race;
    RaceMacroController controller(nullptr, 0);
    struct Heard : IObject {
        // Keeps the event codes alone. The sender and the extra value do not matter to what is
        // checked here.
        void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
        std::vector<int32_t> events;
    } heard;
    controller.AddObserver(&heard);
    controller.OnRaceEvent(&race, RaceEvent_ResultsRequested, 0);
    EXPECT_EQ(heard.events, std::vector<int32_t>{RaceMacroController::kEventResultsIn});
    // Not while the replay shows, not from another race, not for the other codes.
    FlowRace other;
    // The replay flag and the sender are each tested with the very event that got through before,
    // so only the changed condition can have stopped it. The list must still hold one entry after
    // all of the calls that follow.
    controller.SetReplayShown(true);
    controller.OnRaceEvent(&race, RaceEvent_ResultsRequested, 0);
    controller.SetReplayShown(false);
    controller.OnRaceEvent(&other, RaceEvent_ResultsRequested, 0);
    controller.OnRaceEvent(&race, RaceEvent_OnlineFirstFinishTimer, 0);
    // A finish or split time without a race event records nothing and is no error.
    controller.OnRaceEvent(&race, RaceEvent_VehicleFinished, 0);
    controller.OnRaceEvent(&race, RaceEvent_PartialTime, 0);
    EXPECT_EQ(heard.events.size(), 1u);
    // The listener is local, so it is taken off the controller before it goes.
    controller.RemoveObserver(&heard);
    CurrentRace = nullptr;
}

TEST(SampleRaceFlow, TheSingleStageFlowLeadsFromTheLoadingPageThroughTheRaceBackToTheMode)
{
    auto factory = FlowTest::MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    {
        FlowTest::ParseXml parse;
        const std::string saved = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        EXPECT_TRUE(factory->LoadDescriptorFile(QEL_SAMPLE_FILES "/Data/FSM/SingleStage.xml"));
        ZUN::SetInstallRoot(saved.c_str());
        factory->ResolveTemplates();
    }
    for (const std::string& report : factory->GetReports()) ADD_FAILURE() << report;
    RaceMacroController controller(nullptr, 0);
    FlowTest::FlowPtr flow(factory->CreateFSM("SingleStage", &controller, nullptr));
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetEntryPoint().view(), "LoadingIn");
    // The way of a race run to its end: each state, its class, the label it leaves on and
    // where that leads.
    struct Step {
        const char* state;
        const char* type;
        const char* label;
        const char* next;
    } steps[] = {
        {"LoadingIn", "LoadingPageOpenState", "PROCEED", "Init"},
        {"Init", "RaceInitPhase", "INIT_PHASE_1", "Pending"},
        {"Pending", "WaitPendingWorks", "PROCEED", "LoadingInDone"},
        {"LoadingInDone", "LoadingPageCloseState", "PROCEED", "Prepare"},
        {"Prepare", "PrepareRaceState", "PROCEED", "Start"},
        {"Start", "StartRaceState", "START_RACE", "Game"},
        {"Game", "GameState", "GOTO_FINISH_LINE", "FinishLine"},
        {"FinishLine", "FinishLineGameState", "FINISHED", "EndRace"},
        {"EndRace", "LayeredViewState", "CONTINUE", "Results"},
        {"Results", "LayeredViewState", "CONFIRM", "LoadingOut"},
        {"LoadingOut", "LoadingPageOpenState", "PROCEED", "Exit"},
        {"Exit", "RaceExitPhase", "PROCEED", "LoadingOutDone"},
        {"LoadingOutDone", "LoadingPageCloseState", "PROCEED", "Leave"},
        {"Leave", "LeaveRaceState", "PROCEED", "EXIT_LEAVE_RACE"},
        // The pause page and the restart.
        {"Game", "GameState", "GOTO_PAUSE", "Pause"},
        {"Pause", "PauseRaceGameState", "BACK", "Game"},
        {"Pause", "PauseRaceGameState", "RESTART", "Restart"},
        {"Restart", "RestartStageState", "PROCEED", "Prepare"},
        {"Pause", "PauseRaceGameState", "QUIT", "LoadingOut"},
        // The pause page's confirmed ways out: the retirement is passed out to the race.
        {"Pause", "PauseRaceGameState", "RETIRE_CONFIRMED", "END_RACE_RETIRED"},
        {"Pause", "PauseRaceGameState", "RESTART_CONFIRMED", "Restart"},
        {"Pause", "PauseRaceGameState", "LEAVE_RACE_CONFIRMED", "LoadingOut"},
        // The wreck page and the rewind.
        {"Game", "GameState", "GOTO_WRECK", "Wreck"},
        {"Wreck", "PauseRaceGameState", "EXIT_REWIND", "Rewind"},
        {"Wreck", "PauseRaceGameState", "EXIT_RETIRE", "END_RACE_RETIRED"},
        {"Wreck", "PauseRaceGameState", "EXIT_SUPER_RALLY_RULE", "LoadingOut"},
        {"Game", "GameState", "GOTO_REWIND", "Rewind"},
        {"Rewind", "LayeredViewState", "BACK", "Game"},
        // After the finish: the victory page, the replay and back; the in-race options.
        {"EndRace", "LayeredViewState", "VICTORY", "Victory"},
        {"Victory", "LayeredViewState", "PROCEED", "Results"},
        {"EndRace", "LayeredViewState", "REPLAY", "Replay"},
        {"Replay", "LayeredViewState", "BACK", "EndRace"},
        {"Pause", "PauseRaceGameState", "OPTIONS", "InRaceOptions"},
        {"InRaceOptions", "PauseRaceGameState", "OPTIONS_BACK", "Pause"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.state) + " " + step.label);
        State* state = flow->FindState(step.state);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(step.type)));
        // Stays empty if the state has no transition for the label, and the comparison then fails
        // with the wanted target beside it. The trace above names the state and label concerned.
        std::string target;
        for (const State::Transition& t : state->GetTransitions())
            if (t.label.view() == step.label) target = std::string(t.target.view());
        EXPECT_EQ(target, step.next);
    }
    // The pages of the pause, wreck and rewind states, each with its controller.
    const struct {
        const char* state;
        const char* page;
        const char* controller;
    } pages[] = {{"Pause", "Pause", "PauseDialogController"},
                 {"Wreck", "Wreck", "WreckDialogController"},
                 {"Rewind", "Rewind", "RewindController"},
                 {"EndRace", "EndRace", "EndRaceController"},
                 {"Victory", "Victory", "VictoryPageController"},
                 {"Results", "StageResults", "SpecialStageResultsController"},
                 {"Replay", "Replay", "ReplayController"},
                 {"InRaceOptions", "InRaceOptions", "InRaceOptionsController"}};
    for (const auto& page : pages) {
        auto* layered = dynamic_cast<LayeredViewState*>(flow->FindState(page.state));
        ASSERT_NE(layered, nullptr) << page.state;
        // Request 0 is the state's main page. A state may show more layers on top, such as a
        // navigation bar, and these are not looked at here.
        const Layers::LayerRequest* request = layered->FindRequest(0);
        ASSERT_NE(request, nullptr) << page.state;
        EXPECT_STREQ(request->view.c_str(), page.page);
        EXPECT_STREQ(request->controller.c_str(), page.controller);
    }
    // The flow's exit is the director's way out of the race: a normal exit keeps its label.
    FSMLabel out;
    // No construction has failed on this controller, so it accepts the event and hands the label
    // on as it is. After a failed one the same event comes out as "EXIT_ERROR".
    EXPECT_TRUE(controller.OnEvent(FSMLabel("EXIT_LEAVE_RACE"), out));
    EXPECT_EQ(out.view(), "EXIT_LEAVE_RACE");
}

// The party set-up and race flows are made from the single rally's and the championship's,
// taken by name: the party's shared pages in front, the party packages for the event's own
// saves (each with the player's progression, whose statistics hold the stages driven), and
// what they do not name themselves as the flow they take it from has it, which stays as it
// was.
TEST(SampleRaceFlow, ThePartyFlowsTakeTheSingleOnesWithThePartyPagesAndPackages)
{
    auto factory = FlowTest::MakeFactory();
    GameFlow::RegisterStateCreators(*factory);
    {
        FlowTest::ParseXml parse;
        const std::string saved = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        for (const char* file : {"RallyGameModeConf.xml", "ChampionshipGameModeConf.xml", "PartySingleStageGameModeConf.xml",
                                 "PartyPlayers.xml", "PartyRallyGameModeConf.xml", "PartyChampionshipGameModeConf.xml",
                                 "Rally.xml", "RallyParty.xml", "Championship.xml", "ChampionshipParty.xml"})
            EXPECT_TRUE(factory->LoadDescriptorFile((std::string(QEL_SAMPLE_FILES "/Data/FSM/") + file).c_str())) << file;
        ZUN::SetInstallRoot(saved.c_str());
        // Resolved only when all ten files are loaded. The party flows name the flows they are
        // made from, so these must be known by then, whatever the order of the files.
        EXPECT_TRUE(factory->ResolveTemplates());
    }
    for (const std::string& report : factory->GetReports()) ADD_FAILURE() << report;
    // A property's values on a flow (no state) or on one of its states or labels, in order.
    auto values = [&](const char* flow, const char* child, const char* property) {
        std::vector<std::string> out;
        const Descriptor* at = factory->FindFSMDescriptor(flow);
        // Without a child name the property is read from the flow itself. Otherwise the search
        // ends at the first child of that name. "(none)" stands for a missing flow or child, while
        // a child that lacks the property gives an empty list, so the two cases stay apart in the
        // expectations.
        if (at && child) {
            const Descriptor* parent = at;
            at = nullptr;
            for (size_t i = 0; i < parent->GetChildCount() && !at; ++i)
                if (parent->GetChild(i)->GetName() == child) at = parent->GetChild(i);
        }
        if (!at) return std::vector<std::string>{"(none)"};
        ZUN::CGrowableArray<ZUN::TString> found;
        at->FindValues(property, found);
        for (const ZUN::TString& value : found) out.emplace_back(value.c_str());
        return out;
    };
    using Texts = std::vector<std::string>;
    // The four outcomes of saving all lead on to the same state, so a failed or disabled save does
    // not hold the flow up. Both party modes are expected to behave alike here, hence one shared
    // list.
    const Texts savedTo{"PROCEED_MC,PhantomHeaders", "DISABLED_MC,PhantomHeaders", "EMPTY_MC,PhantomHeaders",
                        "BACK_MC,PhantomHeaders"};
    // After loading, only "PROCEED_MC" goes on to the loaded event. Disabled, empty and back all
    // lead to choosing the number of players, that is, to a new event.
    const Texts toPlayers{"PROCEED_MC,Loaded", "DISABLED_MC,PlayerNumber", "EMPTY_MC,PlayerNumber", "BACK_MC,PlayerNumber"};
    // One property to look up and its values in order. Rows for the single flows stand beside
    // those of the party flows made from them: "StyleSel", for example, must exist in the party
    // rally and give "(none)" in "RallyGameModeConf", which shows that the original was not
    // changed.
    struct Row {
        const char* flow;
        const char* child;
        const char* property;
        Texts expected;
    } rows[] = {
        {"PartyRallyGameModeConf", nullptr, "EntryPoint", {"CountRallies"}},
        {"PartyRallyGameModeConf", "SAVE_GoToNewRally", "StateName", {"PlayerNumber"}},
        {"PartyRallyGameModeConf", "PlayerNumber", "Transition", {"NUMBER_SELECTED,DriverSel", "BACK,EXIT_BACK"}},
        {"PartyRallyGameModeConf", "DriverSel", "ControllerParam", {"ButtonList,string,NavBarMain", "Roster,string,ROSTER_PARTY"}},
        {"PartyRallyGameModeConf", "StyleSel", "Transition", {"STYLE_SELECTED,RallySel", "BACK,DriverSel"}},
        {"PartyRallyGameModeConf", "RallySel", "Transition", {"RALLY_SELECTED,Duration", "BACK,StyleSel"}},
        {"PartyRallyGameModeConf", "RallySel", "View", {"0,RallySel,RallySelectionController", "1,NavBar,NavBarController"}},
        {"PartyRallyGameModeConf", "CountRallies", "SaveOperation", {"PartyRally,CountBehaviourFlow"}},
        {"PartyRallyGameModeConf", "LoadRally", "Transition", toPlayers},
        {"PartyRallyGameModeConf", "SaveRally", "SaveOperation",
         {"PartyRally,AutosaveFlow,PartyRallyHelper", "GameProgression,AutosaveFlow"}},
        {"PartyRallyGameModeConf", "SaveRally", "Transition", savedTo},
        {"PartyRallyGameModeConf", "DeleteRally", "SaveOperation", {"PartyRally,DeleteBehaviourFlow,PartyRallyHelper"}},
        {"PartyRallyGameModeConf", "LoadPhantom", "SaveOperation", {"Phantom,AutoLoadFlow,PhantomHelper"}},
        {"RallyGameModeConf", "SAVE_GoToNewRally", "StateName", {"Category"}},
        {"RallyGameModeConf", "SaveRally", "SaveOperation", {"Rally,AutosaveFlow,RallyHelper", "GameProgression,AutosaveFlow"}},
        {"RallyGameModeConf", "StyleSel", "Transition", {"(none)"}},
        {"PartyChampionshipGameModeConf", "SAVE_GoToNewChamp", "StateName", {"PlayerNumber"}},
        {"PartyChampionshipGameModeConf", "StyleSel", "Transition", {"STYLE_SELECTED,Calendar", "BACK,DriverSel"}},
        {"PartyChampionshipGameModeConf", "StyleSel", "View", {"0,StyleSel,StyleSelectionController", "1,NavBar,NavBarController"}},
        {"PartyChampionshipGameModeConf", "Calendar", "Transition",
         {"CALENDAR_SELECTED,START_GAME", "EDIT_RALLY,RallyCalendar", "BACK,StyleSel"}},
        {"PartyChampionshipGameModeConf", "LoadChamp", "Transition", toPlayers},
        {"PartyChampionshipGameModeConf", "SaveChamp", "SaveOperation",
         {"PartyChampionship,AutosaveFlow,PartyChampionshipHelper", "GameProgression,AutosaveFlow"}},
        {"ChampionshipGameModeConf", "SaveChamp", "SaveOperation",
         {"Championship,AutosaveFlow,ChampionshipHelper", "GameProgression,AutosaveFlow"}},
        {"PartyChampionshipGameModeConf", "SaveChamp", "Transition", savedTo},
        {"ChampionshipGameModeConf", "Calendar", "Transition",
         {"CALENDAR_SELECTED,START_GAME", "EDIT_RALLY,RallyCalendar", "BACK,EXIT_BACK"}},
        {"PartySingleStageGameModeConf", "StyleSel", "Transition", {"STYLE_SELECTED,RallySel", "BACK,DriverSel"}},
        {"PartySingleStageGameModeConf", "RallySel", "Transition", {"RALLY_SELECTED,StageSel", "BACK,StyleSel"}},
        {"RallyParty", nullptr, "ExitTransition", {"EXIT_LEAVE_RACE", "END_RACE_RETIRED", "END_RACE_SUPER_RALLY_RULE"}},
        {"RallyParty", "RallyStandings", "Transition", {"RALLY_IN_PROGRESS,LoadingOut", "RALLY_ENDED,LoadingOut"}},
        {"ChampionshipParty", "RaceMenu", "View", {"0,RaceMenu,RaceMenuChampController", "1,PanBar,ViewController"}},
        {"ChampionshipParty", "RallyStandings", "Transition",
         {"RALLY_IN_PROGRESS,LoadingOut", "RALLY_ENDED,!IsLastPlayer,LoadingOut", "RALLY_ENDED,!IsLastStage,LoadingOut",
          "RALLY_ENDED,ChampionshipStandings"}},
        {"Championship", "RallyStandings", "Transition",
         {"RALLY_IN_PROGRESS,LoadingOut", "RALLY_ENDED,!IsLastStage,LoadingOut", "RALLY_ENDED,ChampionshipStandings"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(values(row.flow, row.child, row.property), row.expected)
            << row.flow << " " << (row.child ? row.child : "") << " " << row.property;
    // The states keep their classes, those of the flows or pages they come from.
    const Descriptor* party = factory->FindFSMDescriptor("PartyRallyGameModeConf");
    ASSERT_NE(party, nullptr);
    const std::pair<const char*, const char*> classes[] = {
        {"PlayerNumber", "LayeredViewState"}, {"StyleSel", "LayeredViewState"}, {"SaveRally", "SaveSystemState"},
        {"Duration", "LayeredViewState"}, {"ToRace", "ProceedState"}};
    // The class is compared by id after finding the child by name. The five states come from
    // different places, some from the shared party pages and some from the single rally, and
    // making one flow from another must not lose the class of either.
    for (const auto& [state, type] : classes) {
        const Descriptor* found = nullptr;
        for (size_t i = 0; i < party->GetChildCount() && !found; ++i)
            if (party->GetChild(i)->GetName() == state) found = party->GetChild(i);
        ASSERT_NE(found, nullptr) << state;
        EXPECT_TRUE(found->GetClassId().IsEqual(ZUN::CObjectId(type))) << state;
    }
}

} // namespace raceflowstatestest
