/*
 * Exercises race elements, their manager and the race state class directly, with a null race
 * wherever one is passed. The manager test drives three LoggingElement objects through their whole
 * life and compares the shared log, which outlives a single test and so is cleared first. The
 * other tests look at ids: an element or state answers them through the configuration it holds at
 * that moment, so they change with Init, SetConfig and Shutdown. Configurations stay the test's
 * property throughout and have to outlive their use by an element.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "RaceFlowTestSupport.h"
#include "game/race/SemaphoreRaceState.h"

using namespace RaceFlowTest;
using Strings = std::vector<std::string>;

namespace {

// Builds one LoggingElement configuration per label, in the order given. `owned` frees them, while
// `configs` only lends the same pointers to the manager, so the list is declared before the
// manager and destroyed after it.
struct ElementList {
    explicit ElementList(std::initializer_list<const char*> labels)
    {
        for (const char* l : labels) {
            auto* c = new LoggingElement::Config;
            c->label = l;
            // Label and id come from the same text: the log shows the label, and FindElement
            // results are told apart by the id.
            c->Name = ZUN::CObjectId(l);
            owned.emplace_back(c);
            configs.PushBack(c);
        }
    }
    std::vector<std::unique_ptr<LoggingElement::Config>> owned;
    ZUN::CGrowableArray<RaceElement::Config*> configs;
};

} // namespace

TEST(RaceElementManager, BuildsInOrderEntersForwardLeavesAndShutsDownBackward)
{
    Log().clear();
    ElementList list{"A", "B", "C"};
    RaceElementManager manager;
    manager.Init(list.configs, nullptr);
    ASSERT_EQ(manager.GetCount(), 3u);
    manager.EnterAll({});
    manager.PrePhysicsUpdateAll({});
    manager.UpdateAll(0.02f);
    manager.ExitAll({});
    manager.Shutdown(nullptr);
    // Setup and stepping run A, B, C, but Exit and Shutdown run C, B, A, so an element is taken
    // down before those that were set up ahead of it.
    EXPECT_EQ(Log(), (Strings{"Init A", "Init B", "Init C", "Enter A", "Enter B", "Enter C", "Step A", "Step B",
                              "Step C", "Update A", "Update B", "Update C", "Exit C", "Exit B", "Exit A",
                              "Shutdown C", "Shutdown B", "Shutdown A"}));
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST(RaceElementManager, FindsTheFirstOfAClassAndNothingWhenEmpty)
{
    ElementList list{"first", "second"};
    RaceElementManager manager;
    // Asked before Init, with a class id that will be found later, so the null comes from the
    // manager being empty.
    EXPECT_EQ(manager.FindElement(list.owned[0]->GetClassId()), nullptr);
    manager.Init(list.configs, nullptr);
    // Both elements have this class, so getting the id "first" shows that the search runs from the
    // front of the list.
    RaceElement* found = manager.FindElement(ZUN::Hash64("LoggingElementConfig"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetId(), ZUN::CObjectId("first"));
    EXPECT_EQ(manager.FindElement(ZUN::Hash64("RaceStateConfig")), nullptr);
    manager.Shutdown(nullptr);
}

TEST(RaceElement, IdAndClassIdComeFromTheConfigurationOnly)
{
    LoggingElement::Config config;
    config.label = "x";
    LoggingElement element;
    // Before Init there is no configuration to ask, so the id is empty and the class id is 0.
    EXPECT_TRUE(element.GetId().IsEmpty());
    EXPECT_EQ(element.GetConfigClassId(), 0u);
    element.Init(&config, nullptr);
    // No "Name": the null id.
    EXPECT_TRUE(element.GetId().IsEmpty());
    EXPECT_EQ(element.GetConfigClassId(), ZUN::Hash64("LoggingElementConfig"));
    element.Shutdown(nullptr);
    // Shutdown drops the configuration pointer, which brings back the answers of an element that
    // was never initialised.
    EXPECT_EQ(element.GetConfigClassId(), 0u);
    EXPECT_EQ(element.GetConfig(), nullptr);
}

TEST(RaceElement, ClassIdsAreTheHashesOfTheirNames)
{
    const std::pair<std::unique_ptr<RaceElement::Config>, const char*> table[] = {
        {std::make_unique<RaceState::Config>(), "RaceStateConfig"},
        {std::make_unique<SemaphoreRaceState::Config>(), "SemaphoreRaceStateConfig"},
    };
    for (auto& [config, name] : table) {
        EXPECT_EQ(config->GetClassId(), ZUN::Hash64(name)) << name;
        RaceElement* e = config->CreateElement();
        ASSERT_NE(e, nullptr);
        // CreateElement hands over an element that the caller has to free. The configurations
        // belong to the table.
        MemDeleteObject(e);
    }
}

// A state's type is its configuration's as it stands, whichever configuration it holds: one
// taken in place of another, one of another class (no type), one made where a freed one was.
TEST(RaceState, TypeFollowsTheConfigurationItHolds)
{
    RaceState::Config started, finished;
    started.m_oldState = ERaceState_RaceStarted;
    finished.m_oldState = ERaceState_RaceFinished;
    LoggingElement::Config other;
    RaceState state;
    EXPECT_EQ(state.GetStateType(), ERaceState_NotValid);
    state.Init(&started, nullptr);
    EXPECT_EQ(state.GetStateType(), ERaceState_RaceStarted);
    // Changed behind the state's back, with no SetConfig: the new type shows only if it is read
    // from the configuration at each call and not copied in Init.
    started.m_oldState = ERaceState_SemaphoreCounting;
    EXPECT_EQ(state.GetStateType(), ERaceState_SemaphoreCounting) << "the configuration's value as it stands";
    state.SetConfig(&finished);
    EXPECT_EQ(state.GetStateType(), ERaceState_RaceFinished);
    state.SetConfig(&other);
    EXPECT_EQ(state.GetStateType(), ERaceState_NotValid);
    state.SetConfig(&started);
    EXPECT_EQ(state.GetStateType(), ERaceState_SemaphoreCounting);

    // A configuration of another class made in the storage of the one the state held.
    alignas(std::max_align_t) unsigned char storage[sizeof(RaceState::Config) + sizeof(LoggingElement::Config)];
    // The buffer is as large as both configurations together and aligned for any type, so either
    // can be made at its start. The second one then has exactly the address of the first.
    auto* inPlace = new (storage) RaceState::Config;
    inPlace->m_oldState = ERaceState_BeforeSemaphore;
    state.SetConfig(inPlace);
    EXPECT_EQ(state.GetStateType(), ERaceState_BeforeSemaphore);
    inPlace->~Config();
    auto* replaced = new (storage) LoggingElement::Config;
    // The pointer value equals the one already held, so a type remembered by address would still
    // say ERaceState_BeforeSemaphore.
    state.SetConfig(replaced);
    EXPECT_EQ(state.GetStateType(), ERaceState_NotValid);
    state.Shutdown(nullptr);
    EXPECT_EQ(state.GetStateType(), ERaceState_NotValid);
    // Placement new needs its destructor called by hand. It comes after Shutdown, when the state
    // no longer points here.
    replaced->~Config();
    state.Init(&finished, nullptr);
    EXPECT_EQ(state.GetStateType(), ERaceState_RaceFinished);
    state.Shutdown(nullptr);
}
