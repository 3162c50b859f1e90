/*
 * Runs a race flow from a configuration built in code and checks which globals and states are
 * entered, left and stepped, and in what order. A test adds its states and globals to the
 * fixture's configuration and then starts a race whose mode matches it. What happened is read from
 * two places: the shared log for the elements' and states' own calls, and the event log for the
 * state types the race reports to observers. Init alone enters no state; RestartFlow does.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RaceFlowTestSupport.h"

using namespace RaceFlowTest;
using Strings = std::vector<std::string>;

// A configuration made in code: counting states named by number and logging global
// elements, run by a race of the mode "Test".
struct FlowFixture : ::testing::Test {
    void SetUp() override
    {
        Log().clear();
        set.m_aConfigs.Resize(1);
        // The two modes have to agree for the race to get a flow; with another GameMode,
        // GetRaceFlow returns null.
        config().Mode = ZUN::CObjectId("Test");
        settings.GameMode = ZUN::CObjectId("Test");
        settings.NumVehicles = 0;
    }
    void TearDown() override
    {
        // The race goes first because its destruction still leaves and shuts down elements that
        // use these configurations. It also observes through `events`, which is declared after it
        // and would otherwise be destroyed before it.
        race.reset();
        RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
    }
    RaceConfig& config() { return set.m_aConfigs[0]; }
    // Adds a state whose index is the number of states added before it. The fixture owns the
    // configuration and the FSM gets the bare pointer; `type` is the number that
    // RaceEvent_StateChanged later carries.
    CountingState::Config* AddState(const char* name, int type = 0)
    {
        auto* c = new CountingState::Config;
        c->Name = ZUN::CObjectId(name);
        c->m_oldState = EOldRaceState(type);
        states.emplace_back(c);
        config().FSM.State.PushBack(c);
        return c;
    }
    void AddGlobal(const char* label)
    {
        auto* c = new LoggingElement::Config;
        c->label = label;
        elements.emplace_back(c);
        config().FSM.Element.PushBack(c);
    }
    // Installs the configuration set before Init, which picks the flow from it, and adds the
    // observer before Init too, so that events sent during Init would be recorded.
    void StartRace()
    {
        RaceConfigManager::GetInstance()->SetConfigSet(&set);
        race = std::make_unique<FlowRace>();
        race->AddObserver(&events);
        ASSERT_TRUE(race->Init(&settings));
        ASSERT_NE(race->GetRaceFlow(), nullptr);
    }
    // Usable only after StartRace has checked that the flow exists.
    RaceFsm& fsm() { return *static_cast<RaceFsm*>(race->GetRaceFlow()); }
    // The same text CountingState logs for its id, so expected lines can be built from a state's
    // name.
    static std::string Id(const char* name) { return std::to_string(ZUN::CObjectId(name).Low()); }

    RaceConfSet set;
    CAbsRaceSettings settings;
    std::vector<std::unique_ptr<RaceState::Config>> states;
    std::vector<std::unique_ptr<RaceElement::Config>> elements;
    std::unique_ptr<FlowRace> race;
    EventLog events;
};


TEST_F(FlowFixture, InitEntersTheGlobalsOnceAndNoState)
{
    AddState("One");
    AddGlobal("G");
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    EXPECT_EQ(Log(), (Strings{"Init G", "Enter G"}));
    EXPECT_EQ(fsm().GetCurrentState(), nullptr);
    EXPECT_EQ(race->GetCurrentStateType(), 0);
}

TEST_F(FlowFixture, RestartEntersTheGlobalsAgainThenTheInitialStateAndReportsItsType)
{
    AddState("One", 2);
    AddState("Two", 3);
    AddGlobal("G");
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    race->RestartFlow();
    // "Enter G" appears twice, once from Init and once from RestartFlow, with no "Exit G" between
    // them because no state was current yet.
    EXPECT_EQ(Log(), (Strings{"Init G", "Enter G", "Enter G", "Enter state " + Id("One")}));
    EXPECT_EQ(events.DataOf(RaceEvent_StateChanged), (std::vector<uintptr_t>{2}));

    // From another state: the globals are left and entered again, then the state changes.
    race->ChangeRaceState(ZUN::CObjectId("Two"));
    Log().clear();
    race->RestartFlow();
    EXPECT_EQ(Log(), (Strings{"Exit G", "Enter G", "Exit state " + Id("Two"), "Enter state " + Id("One")}));
    EXPECT_EQ(events.DataOf(RaceEvent_StateChanged), (std::vector<uintptr_t>{2, 3, 2}));
}

TEST_F(FlowFixture, RestartInTheInitialStateKeepsItsProgress)
{
    AddState("One");
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    race->RestartFlow();
    race->PrePhysicsUpdate();
    race->PrePhysicsUpdate();
    // One is already the current state, so this restart does not enter it again. Enter would set
    // its step count back to 0; the two steps taken before remain.
    race->RestartFlow();
    auto* one = static_cast<CountingState*>(fsm().GetCurrentState());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->steps, 2);
}

TEST_F(FlowFixture, ATransitionAskedInAStepHappensAtOnce)
{
    CountingState::Config* one = AddState("One", 2);
    AddState("Two", 3);
    one->next = ZUN::CObjectId("Two");
    // The first step raises the count to 1, which matches, so the state asks for Two from inside
    // its own PrePhysicsUpdate.
    one->stepsBeforeNext = 1;
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    race->RestartFlow();
    Log().clear();
    race->PrePhysicsUpdate();
    EXPECT_EQ(Log(), (Strings{"Exit state " + Id("One"), "Enter state " + Id("Two")}));
    EXPECT_EQ(race->GetCurrentStateType(), 3);
    // The new state was entered, not stepped, in that step.
    EXPECT_EQ(static_cast<CountingState*>(fsm().GetCurrentState())->steps, 0);
}

TEST_F(FlowFixture, UnknownIdsAndSameNamesAndTheCurrentIndex)
{
    AddState("One", 2);
    AddState("Same", 3);
    AddState("Same", 4);
    config().FSM.InitialState = ZUN::CObjectId("Nowhere");
    StartRace();
    race->RestartFlow();
    EXPECT_EQ(fsm().GetCurrentState(), nullptr);
    // Two states carry this name, at indexes 1 and 2; the first one wins.
    race->ChangeRaceState(ZUN::CObjectId("Same"));
    EXPECT_EQ(fsm().GetCurrentIndex(), 1);
    race->ChangeRaceState(ZUN::CObjectId("Nowhere"));
    EXPECT_EQ(fsm().GetCurrentIndex(), 1);
    // The unchanged type is still told.
    EXPECT_EQ(events.DataOf(RaceEvent_StateChanged), (std::vector<uintptr_t>{0, 3, 3}));
    Log().clear();
    // Index 1 is already current, so it is neither left nor entered again.
    fsm().ChangeState(1);
    EXPECT_TRUE(Log().empty());
    // A negative index leaves the current state and enters none.
    fsm().ChangeState(-1);
    EXPECT_EQ(Log(), (Strings{"Exit state " + Id("Same")}));
    EXPECT_EQ(fsm().GetCurrentState(), nullptr);
}

TEST_F(FlowFixture, DestroyingTheRaceLeavesAndShutsDownEverything)
{
    AddState("One");
    AddGlobal("G");
    AddGlobal("H");
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    race->RestartFlow();
    Log().clear();
    race.reset();
    // The state is left before the globals, and the globals then go backward, H before G, first
    // all exits and then all shutdowns.
    EXPECT_EQ(Log(), (Strings{"Exit state " + Id("One"), "Exit H", "Exit G", "Shutdown H", "Shutdown G"}));
}

TEST_F(FlowFixture, AModeWithoutConfigurationRunsNoFlow)
{
    AddState("One");
    settings.GameMode = ZUN::CObjectId("Other");
    // Repeats StartRace by hand, because that helper insists on a flow and this race must have
    // none.
    RaceConfigManager::GetInstance()->SetConfigSet(&set);
    race = std::make_unique<FlowRace>();
    race->AddObserver(&events);
    ASSERT_TRUE(race->Init(&settings));
    EXPECT_EQ(race->GetRaceFlow(), nullptr);
    race->RestartFlow();
    // Without a flow the restart still tells observers, with type 0.
    EXPECT_EQ(events.DataOf(RaceEvent_StateChanged), (std::vector<uintptr_t>{0}));
}

TEST_F(FlowFixture, ChangingByTypeEntersTheFirstStateOfThatType)
{
    AddState("One", 2);
    AddState("Two", 4);
    AddState("Three", 4);
    config().FSM.InitialState = ZUN::CObjectId("One");
    StartRace();
    race->RestartFlow();
    // Types by index are 2, 4, 4, so the search for 4 stops at index 1.
    fsm().ChangeStateByType(4);
    EXPECT_EQ(fsm().GetCurrentIndex(), 1) << "the first of the two";
    fsm().ChangeStateByType(7);
    EXPECT_EQ(fsm().GetCurrentIndex(), 1) << "no state of that type: nothing changes";
    fsm().ChangeStateByType(2);
    EXPECT_EQ(fsm().GetCurrentIndex(), 0);
}
