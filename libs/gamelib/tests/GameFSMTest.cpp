// The computer drivers' state machine: entering, staying, transitions in order, state
// indexes for the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/gamelib/GameFSM.h"
#include "libs/genericlib/Memory.h"

namespace GameFSMTest {

// One log shared by states and transitions, so the order between their calls can be compared.
// Being global, it is cleared at the start of each test.
std::vector<std::string> g_log;

class Named : public GameFSMState {
public:
    explicit Named(const char* name, const char* next = nullptr) : m_name(name), m_next(next) {}
    const char* GetName() const override { return m_name; }
    void Enter() override { g_log.push_back(std::string("enter ") + m_name); }
    void Update() override { g_log.push_back(std::string("update ") + m_name); }
    // A state given a `next` asks for it at every evaluation and bypasses its transitions. Without
    // one, the base class goes through the transitions added to the state.
    ZUN::CObjectId EvaluateTransitions() override
    {
        if (m_next) return ZUN::CObjectId(m_next);
        return GameFSMState::EvaluateTransitions();
    }

private:
    const char* m_name;
    const char* m_next;
};

// A transition whose answer is fixed at construction and which logs when it fires, so a test can
// tell one that held from one that was taken.
class Always : public GameFSMTransition {
public:
    Always(const char* target, bool holds) : m_target(target), m_holds(holds) {}
    bool Test() override { return m_holds; }
    void OnFire() override { g_log.push_back(std::string("fire ") + m_target); }
    const char* GetTargetName() const override { return m_target; }

private:
    const char* m_target;
    bool m_holds;
};

GameFSMState* Make(const char* name, const char* next = nullptr)
{
    GameFSMState* s = MemNew<Named>(name, next);
    s->Init(nullptr, nullptr, nullptr);
    return s;
}

// The first Step updates A, then follows its request and enters B; the second Step updates B. B
// was added second, hence index 1.
TEST(GameFSM, ANewStateIsEnteredAtTheEndOfTheStepThatChoseItAndUpdatedFromTheNext)
{
    g_log.clear();
    GameFSM fsm;
    fsm.Add(Make("A", "B"));
    fsm.Add(Make("B"));
    fsm.ChangeStateByName("A");
    fsm.Step();
    fsm.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "update A", "enter B", "update B"}));
    EXPECT_STREQ(fsm.GetCurrentName(), "B");
    EXPECT_EQ(fsm.GetCurrentIndex(), 1);
}

// A is asked for twice by name and then names itself as its own successor, yet the log holds a
// single enter.
TEST(GameFSM, AskingForTheCurrentStateDoesNotEnterItAgain)
{
    g_log.clear();
    GameFSM fsm;
    fsm.Add(Make("A", "A"));
    fsm.ChangeStateByName("A");
    fsm.ChangeStateByName("A");
    fsm.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "update A"}));
}

// After the failed change there is no current state, so the second Step adds nothing to the log.
TEST(GameFSM, ATransitionToANameNoStateHasStopsTheMachine)
{
    g_log.clear();
    GameFSM fsm;
    fsm.Add(Make("A", "Nowhere"));
    fsm.ChangeStateByName("A");
    fsm.Step();
    EXPECT_EQ(fsm.GetCurrent(), nullptr);
    EXPECT_EQ(fsm.GetCurrentIndex(), GameFSM::kNoState);
    fsm.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "update A"}));
    fsm.ChangeStateByName("");
    EXPECT_EQ(fsm.GetCurrent(), nullptr);
}

TEST(GameFSM, OfTwoTransitionsThatHoldOnlyTheFirstInArrayOrderFires)
{
    g_log.clear();
    GameFSM fsm;
    GameFSMState* a = Make("A");
    // Added in the order C, B, A: C does not hold, B holds and is taken, and A, which holds too,
    // is never fired. The log also shows that OnFire runs before the target's Enter.
    for (auto [target, holds] : {std::pair{"C", false}, std::pair{"B", true}, std::pair{"A", true}}) {
        GameFSMTransition* t = MemNew<Always>(target, holds);
        t->Init(nullptr, nullptr, nullptr);
        a->AddTransition(t);
    }
    fsm.Add(a);
    fsm.Add(Make("B"));
    fsm.Add(Make("C"));
    fsm.ChangeStateByName("A");
    fsm.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "update A", "fire B", "enter B"}));
}

// Setting by index changes only which state is current and calls no Enter, so the log stays empty.
TEST(GameFSM, TheIndexSetsTheStateWithoutEnteringIt)
{
    g_log.clear();
    GameFSM fsm;
    fsm.Add(Make("A"));
    fsm.Add(Make("B"));
    fsm.SetCurrentByIndex(1);
    EXPECT_STREQ(fsm.GetCurrentName(), "B");
    EXPECT_TRUE(g_log.empty());
    fsm.SetCurrentByIndex(GameFSM::kNoState);
    EXPECT_EQ(fsm.GetCurrent(), nullptr);
    // Two states have indexes 0 and 1, so 2 is one past the end and gives no current state.
    fsm.SetCurrentByIndex(2);
    EXPECT_EQ(fsm.GetCurrent(), nullptr);
    EXPECT_EQ(fsm.FindState(ZUN::CObjectId("B")), fsm.GetState(1));
    EXPECT_EQ(fsm.FindState(ZUN::CObjectId("Z")), nullptr);
}

} // namespace GameFSMTest
