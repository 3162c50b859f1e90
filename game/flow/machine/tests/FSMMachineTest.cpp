// The game director's state machine over a small logged tree:
//
//   A ─┬─ A1 ── A1x        B        C (any-event table)
//      └─ A2
//   global G ── G1 (back tracer)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/machine/FSMMachine.h"
#include "libs/genericlib/VariantMng.h"
#include "platform/engine/Log.h"

namespace {

// One list shared by all states, so a test sees the hooks of different states in the order they
// ran.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

int& Reports()
{
    static int count = 0;
    return count;
}

class ReportCounter {
public:
    // The lambda captures nothing, so the count lives in a static and starts again at zero with a
    // new counter. The earlier hook is put back on destruction, which keeps the counting within
    // one test.
    ReportCounter() : m_previous(ZUN::SetAssertHook([](const char*, const char*) { ++Reports(); })) { Reports() = 0; }
    ~ReportCounter() { ZUN::SetAssertHook(m_previous); }
    int Count() const { return Reports(); }

private:
    ZUN::AssertHookFn m_previous;
};

// A state that writes its hooks to the log: T for a transition, E for entering with the label in
// brackets, X for exit, D for exit done and U for update. Going from A1 to A2 by "go2" thus starts
// with "T:A1:go2>A2".
class LoggedState : public CFSMState {
public:
    explicit LoggedState(const char* name) : m_name(name) { SetNameId(name); }
    const char* GetName() const override { return m_name.c_str(); }
    void OnTransition(const char* eventName, bool, CFSMState* target) override
    {
        Log().push_back("T:" + m_name + ":" + eventName + ">" + (target ? target->GetName() : "-"));
    }
    void OnEnter(const char* label, ZUN::Metadata::DataPackageClass* package) override
    {
        Log().push_back("E:" + m_name + "(" + label + ")");
        m_lastPackage = package;
        // Posts from inside the hook, while the machine is still carrying out the transition; the
        // two tests that set this field depend on that moment. The field is not cleared, so it
        // posts again on a later entry.
        if (!m_eventOnEnter.empty()) GetMachine()->SetEvent(m_eventOnEnter.c_str(), 1);
    }
    void OnExit() override { Log().push_back("X:" + m_name); }
    void OnExitDone() override { Log().push_back("D:" + m_name); }
    void Update(float) override { Log().push_back("U:" + m_name); }

    std::string m_eventOnEnter;
    ZUN::Metadata::DataPackageClass* m_lastPackage = nullptr;

private:
    std::string m_name;
};

// Builds the tree drawn above and settles it in A1 with an empty log, so a test's expected lines
// start with its own first event.
class FlowMachineTest : public ::testing::Test {
protected:
    FlowMachineTest()
    {
        m.AddState(&A);
        A.AddState(&A1);
        A.AddState(&A2);
        A1.AddState(&A1x);
        m.AddState(&B);
        m.AddState(&C);
        // G is given no fixed parent: it is hooked in when entered, and its parent is null again
        // once it has been left.
        G.SetFloating(true);
        m.AddGlobalState(&G);
        G.AddState(&G1);

        A1.AddTransition("go2", nullptr, &A2, "lbl");
        A1.AddTransition("self", nullptr, &A1);
        A1.AddTransition("inner", nullptr, &A1x);
        A1.AddTransition("leave", nullptr, &B);
        A1.AddTransition("toC", nullptr, &C);
        // With no target, the row depends on the state's return state; the event scripts use it to
        // show what happens when there is none.
        A1.AddTransition("nowhere", nullptr, nullptr);
        A2.AddTransition("toA1", nullptr, &A1);
        B.AddTransition("bounce", nullptr, &A2);
        C.AddTransition("x", nullptr, &B);
        // The empty name matches whatever event reaches it, so it must stand after "x", or "x"
        // would lead to A2 instead of B.
        C.AddTransition("", nullptr, &A2);
        m.AddGlobalTransition("options", nullptr, &G);
        G.AddTransition("back", nullptr, nullptr);
        G.AddTransition("sub", nullptr, &G1, nullptr, false, true);
        G1.AddTransition("back", nullptr, nullptr);

        // The initial state is a sub-state, so the first frame enters A and then A1. Those lines
        // are cleared before the test body runs.
        m.SetInitialState(&A1);
        m.Init();
        Frame();
        Log().clear();
    }

    // One frame of the director: tick until nothing changes.
    void Frame()
    {
        // A tick is one step of a transition, so a frame takes several. The limit of 100 makes a
        // machine that keeps reporting changes fail a test rather than hang it.
        for (int i = 0; i < 100 && m.Update(0.04f); ++i) {}
    }

    std::vector<std::string> FrameLog()
    {
        // Cleared first, so the result holds this frame's lines alone.
        Log().clear();
        Frame();
        return Log();
    }

    CFSMMachine m;
    LoggedState A{"A"}, A1{"A1"}, A2{"A2"}, A1x{"A1x"}, B{"B"}, C{"C"}, G{"G"}, G1{"G1"};
};

using Lines = std::vector<std::string>;

TEST_F(FlowMachineTest, InitEntersFromTheTopAndUpdatesOutermostFirst)
{
    CFSMMachine fresh;
    LoggedState p("P"), q("Q");
    fresh.AddState(&p);
    p.AddState(&q);
    fresh.SetInitialState(&q);
    fresh.Init();
    // Cleared after Init, yet the E lines are still expected: the states are entered by the first
    // updates, not by Init itself.
    Log().clear();
    for (int i = 0; i < 10 && fresh.Update(0.04f); ++i) {}
    EXPECT_EQ(Log(), (Lines{"E:P()", "E:Q()", "U:P", "U:Q"}));
    EXPECT_EQ(fresh.GetCurrentState(), &q);
}

TEST_F(FlowMachineTest, EventScripts)
{
    // The accepted list holds the answer of SetEvent for the event at the same place in the events
    // list, and end is the state the cursor rests in after the frame.
    struct Case {
        const char* title;
        std::vector<std::pair<const char*, int>> events;
        std::vector<bool> accepted;
        Lines log;
        CFSMState* end;
    };
    // A lower number is more urgent, and a pending event gives way only to a more urgent one: 1
    // replaces 2, but neither a second 1 nor a 2 replaces 1. A refused event leaves no trace in
    // the log. Exits run from the inner state outwards and entries from the outer inwards, as the
    // move from A1 to B shows, and a level shared by source and target is neither left nor
    // entered.
    const Case cases[] = {
        {"a sibling transition exits one level and enters one, with its label",
         {{"go2", 1}}, {true},
         {"T:A1:go2>A2", "X:A1", "D:A1", "E:A2(lbl)", "U:A", "U:A2"}, &A2},
        {"a second priority-1 event in a frame is refused, the first fires",
         {{"go2", 1}, {"leave", 1}}, {true, false},
         {"T:A1:go2>A2", "X:A1", "D:A1", "E:A2(lbl)", "U:A", "U:A2"}, &A2},
        {"priority 1 replaces a pending 2",
         {{"leave", 2}, {"go2", 1}}, {true, true},
         {"T:A1:go2>A2", "X:A1", "D:A1", "E:A2(lbl)", "U:A", "U:A2"}, &A2},
        {"priority 2 never replaces a pending 1",
         {{"go2", 1}, {"leave", 2}}, {true, false},
         {"T:A1:go2>A2", "X:A1", "D:A1", "E:A2(lbl)", "U:A", "U:A2"}, &A2},
        {"an unmatched event is dropped and the states still update",
         {{"nothing", 1}}, {true}, {"U:A", "U:A1"}, &A1},
        {"event names match ignoring case",
         {{"GO2", 1}}, {true},
         {"T:A1:GO2>A2", "X:A1", "D:A1", "E:A2(lbl)", "U:A", "U:A2"}, &A2},
        {"a self-transition exits nothing but is told",
         {{"self", 1}}, {true}, {"T:A1:self>A1", "U:A", "U:A1"}, &A1},
        {"an inner transition enters without exiting",
         {{"inner", 1}}, {true}, {"T:A1:inner>A1x", "E:A1x()", "U:A", "U:A1", "U:A1x"}, &A1x},
        {"switching top-level states exits to nothing and enters from the top",
         {{"leave", 1}}, {true},
         {"T:A1:leave>B", "X:A1", "D:A1", "X:A", "D:A", "E:B()", "U:B"}, &B},
        {"a targetless transition without a return state counts as unmatched",
         {{"nowhere", 1}}, {true}, {"U:A", "U:A1"}, &A1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Every case starts in A1 with no history.
        A1.SetReturnState(nullptr);
        // The return state was cleared first because a targetless transition follows one if it
        // exists, and the "nowhere" case expects to stay in A1. Reset also brings back the cursor
        // that the case before may have left in A2 or B.
        m.Reset();
        Frame();
        std::vector<bool> accepted;
        // All events are posted before a frame runs, so they compete for the one pending place on
        // the cursor.
        for (auto& [name, priority] : c.events) accepted.push_back(m.SetEvent(name, priority));
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(FrameLog(), c.log);
        EXPECT_EQ(m.GetCurrentState(), c.end);
    }
}

TEST_F(FlowMachineTest, AnEmptyEventNameCatchesAnyLaterEvent)
{
    m.SetEvent("toC", 1);
    Frame();
    ASSERT_EQ(m.GetCurrentState(), &C);
    m.SetEvent("x", 1);
    Frame();
    EXPECT_EQ(m.GetCurrentState(), &B) << "the named row comes first in the table";
    // The way back to C for the second half: "bounce" to A2, "toA1" to A1, then "toC", since A1 is
    // the state with a row leading there.
    m.SetEvent("bounce", 1);
    Frame();
    m.SetEvent("toA1", 1);
    Frame();
    m.SetEvent("toC", 1);
    Frame();
    m.SetEvent("whatever", 1);
    Frame();
    EXPECT_EQ(m.GetCurrentState(), &A2);
}

TEST_F(FlowMachineTest, ReplaceRemovesOnlyExactNames)
{
    A2.AddTransition("Probe", nullptr, &B);
    A2.AddTransition("probe", nullptr, &C);
    size_t before = A2.GetTransitionCount();
    // A2 holds "toA1", "Probe" and "probe", three rows. Replacing takes out "probe" and adds the
    // new row, so the count stays three; matching without regard to case would remove both and
    // leave two. Lookup does ignore case, so "PROBE" below finds "Probe" first and leads to B.
    A2.AddTransition("probe", nullptr, &A1, nullptr, true);
    EXPECT_EQ(A2.GetTransitionCount(), before) << "only the row spelled alike goes";
    m.SetEvent("go2", 1);
    Frame();
    m.SetEvent("PROBE", 1);
    Frame();
    EXPECT_EQ(m.GetCurrentState(), &B) << "the surviving differently-cased row still matches first";
}

// Follows the root state as it is hung under A1, left through a return state and unhooked again.
// A1 stays active beneath it all the while, which is why A and A1 go on being updated and are not
// entered a second time.
TEST_F(FlowMachineTest, GlobalStateHangsUnderItsSourceAndReturns)
{
    EXPECT_EQ(FrameLog(), (Lines{"U:A", "U:A1"}));
    m.SetEvent("options", 1);
    // The root state's hooks are silent: only G is seen entering.
    EXPECT_EQ(FrameLog(), (Lines{"E:G()", "U:A", "U:A1", "U:G"}));
    EXPECT_EQ(m.GetCurrentState(), &G);
    EXPECT_EQ(m.GetRootState().GetParent(), &A1) << "the root hangs under the state left active";
    EXPECT_EQ(G.GetReturnState(), &m.GetRootState());

    // G's targetless transition goes back to its return state, the root, still under A1.
    m.SetEvent("back", 1);
    // A null target would be logged as "-", so the bare ">" shows that the hook was handed the
    // root state, whose name is empty.
    EXPECT_EQ(FrameLog(), (Lines{"T:G:back>", "X:G", "D:G", "U:A", "U:A1"}));
    EXPECT_EQ(m.GetCurrentState(), &m.GetRootState());
    EXPECT_EQ(G.GetParent(), nullptr) << "a floating state is unhooked when left";

    // From anywhere under the root, the director's back tracer leads back to A1.
    m.SetEvent("options", 1);
    Frame();
    m.SetEvent("sub", 1);
    Frame();
    ASSERT_EQ(m.GetCurrentState(), &G1);
    // Set by hand, so that "back" leads from G1 straight to A1. G1 and G are both exited on the
    // way, and A1 gets no E line because it was never left.
    G1.SetReturnState(&A1);
    m.SetEvent("back", 1);
    EXPECT_EQ(FrameLog(), (Lines{"T:G1:back>A1", "X:G1", "D:G1", "X:G", "D:G", "U:A", "U:A1"}));
    EXPECT_EQ(m.GetCurrentState(), &A1);
    EXPECT_EQ(m.GetRootState().GetParent(), nullptr);
}

TEST_F(FlowMachineTest, AGlobalTransitionLeadingNowhereLeavesTheRootUnhooked)
{
    // The row sits on the root itself and has neither a target nor a return state to fall back on,
    // so the event moves nothing. Should the root stay hooked under A1 after that, the check after
    // "options" would not find it under A2.
    m.GetRootState().AddTransition("ghost", nullptr, nullptr);
    m.SetEvent("ghost", 1);
    EXPECT_EQ(FrameLog(), (Lines{"U:A", "U:A1"}));
    EXPECT_EQ(m.GetRootState().GetParent(), nullptr);
    // A later global transition from elsewhere hangs the root under its own source.
    m.SetEvent("go2", 1);
    Frame();
    m.SetEvent("options", 1);
    Frame();
    EXPECT_EQ(m.GetRootState().GetParent(), &A2);
}

TEST_F(FlowMachineTest, AnEventSetInTheLastEnterFiresInTheSameFrame)
{
    // One frame covers both transitions. B has no U line because the event posted on entering it
    // is taken before the states are updated.
    B.m_eventOnEnter = "bounce";
    m.SetEvent("leave", 1);
    Lines log = FrameLog();
    EXPECT_EQ(m.GetCurrentState(), &A2);
    EXPECT_EQ(log, (Lines{"T:A1:leave>B", "X:A1", "D:A1", "X:A", "D:A", "E:B()", "T:B:bounce>A2", "X:B", "D:B",
                          "E:A()", "E:A2()", "U:A", "U:A2"}));
}

TEST_F(FlowMachineTest, AnEventSetWhileEnteringAnOuterLevelIsDropped)
{
    // "bounce" passes through A on its way to A2, and A posts "toA1" as it is entered. A2 has a
    // row for that event, so if it were still pending on arrival the cursor would end in A1.
    A.m_eventOnEnter = "toA1";
    m.SetEvent("leave", 1);
    Frame();
    m.SetEvent("bounce", 1);
    Frame();
    EXPECT_EQ(m.GetCurrentState(), &A2) << "the event belonged to a level the transition passed through";
}

TEST_F(FlowMachineTest, ResetReentersWithoutExits)
{
    m.SetEvent("go2", 1);
    Frame();
    m.Reset();
    // The cursor was in A2, yet no X or D line appears: Reset drops the active states without
    // calling their exit hooks, so a state cannot count on OnExit to clean up after a reset.
    EXPECT_EQ(FrameLog(), (Lines{"E:A()", "E:A1()", "U:A", "U:A1"}));
    EXPECT_EQ(m.GetActiveTagCount(), 1);
}

TEST_F(FlowMachineTest, TheSourcePackageReachesTheEnteredState)
{
    m.SetEvent("go2", 1);
    Frame();
    // Compares addresses: A2 is handed A1's own package, not a copy, so what A1 stores there is
    // what the entered state reads.
    EXPECT_EQ(A2.m_lastPackage, &A1.GetInformationPackage());
    EXPECT_STREQ(A1.GetInformationPackage().GetPackageName(), "InformationsPackage");
    EXPECT_EQ(A2.GetReturnState(), &A1);
}

TEST_F(FlowMachineTest, SetEventCommand)
{
    // Gives out the parameters; the helper below links them in order through SetNext and returns
    // the first, as InvokeCommand takes a list head and a count.
    CVariantMng variants;
    auto chain = [&](std::initializer_list<CommandParameter*> ps) {
        CommandParameter* first = nullptr;
        CommandParameter* prev = nullptr;
        for (CommandParameter* p : ps) {
            if (prev) prev->SetNext(p);
            else first = p;
            prev = p;
        }
        return first;
    };
    // The command name matches ignoring case. The parameters are the event name, the priority and,
    // optionally, the cursor, which is 0 when left out.
    EXPECT_EQ(m.InvokeCommand("setEVENT", 2, chain({variants.NewText("go2"), variants.NewNumber(CommandParameter::kInt, 1)})), 1);
    EXPECT_STREQ(m.GetTag(0).GetEventName(), "go2");
    // Answered as handled even when the cursor refuses the event.
    EXPECT_EQ(m.InvokeCommand("SetEvent", 3,
                              chain({variants.NewText("leave"), variants.NewNumber(CommandParameter::kUInt, 2),
                                     variants.NewNumber(CommandParameter::kInt, 0)})),
              1);
    // No frame has run, so "go2" is still pending at priority 1 and "leave" at 2 could not replace
    // it. The command's answer therefore tells that it was understood, not that the event was
    // taken.
    EXPECT_STREQ(m.GetTag(0).GetEventName(), "go2");
    // Other shapes go to the object's own commands.
    EXPECT_EQ(m.InvokeCommand("SetEvent", 1, chain({variants.NewText("go2")})), 0);
    // The count is right but the types are swapped, so the types are checked too; the next call
    // has the right parameters under an unknown name. An answer of 0 means not handled.
    EXPECT_EQ(m.InvokeCommand("SetEvent", 2, chain({variants.NewNumber(CommandParameter::kInt, 1), variants.NewText("go2")})), 0);
    EXPECT_EQ(m.InvokeCommand("Other", 2, chain({variants.NewText("go2"), variants.NewNumber(CommandParameter::kInt, 1)})), 0);
}

TEST_F(FlowMachineTest, BadEventsAreRefusedAndReported)
{
    ReportCounter reports;
    // An event name may have up to 31 characters; 32 is the first length refused.
    const std::string longest(31, 'e');
    const std::string tooLong(32, 'e');
    struct Case {
        const char* name;
        int tag;
        bool accepted;
    };
    // The good event comes last: once accepted it is pending on cursor 0 at priority 1, and later
    // events there would be refused for that reason instead of their own.
    const Case cases[] = {
        {nullptr, 0, false}, {tooLong.c_str(), 0, false}, {"go2", 5, false}, {"go2", -1, false}, {"go2", 1, false},
        {longest.c_str(), 0, true},
    };
    for (const Case& c : cases) {
        int before = reports.Count();
        EXPECT_EQ(m.SetEvent(c.name, 1, c.tag), c.accepted) << (c.name ? c.name : "(null)") << " on " << c.tag;
        // A refusal must raise at least one report and an accepted event none.
        EXPECT_EQ(reports.Count() > before, !c.accepted);
    }
    EXPECT_EQ(m.GetTag(0).GetEventName(), longest);

    // Transitions keep to the same limits as events: a null or overlong name adds no row and
    // returns null.
    EXPECT_EQ(A.AddTransition(nullptr, nullptr, &B), nullptr);
    EXPECT_EQ(A.AddTransition(tooLong.c_str(), nullptr, &B), nullptr);
}

TEST_F(FlowMachineTest, TransitionTextsAreCopiedAndLabelsBounded)
{
    char event[] = "later";
    const std::string longLabel(40, 'L');
    A2.AddTransition(event, nullptr, &B, longLabel.c_str());
    // Changing the caller's buffer after the row was added must not rename it; "later" still
    // matches below.
    event[0] = 'X';
    m.SetEvent("go2", 1);
    Frame();
    m.SetEvent("later", 1);
    Frame();
    ASSERT_EQ(m.GetCurrentState(), &B);
    // The label of 40 characters arrives cut to 31, unlike an overlong event name, which is
    // refused. The log was not cleared in between, so the line is searched for among those of both
    // frames.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "E:B(" + std::string(31, 'L') + ")"), Log().end());
}

TEST_F(FlowMachineTest, ExitDoneComesOnTheFollowingTick)
{
    // Steps by single ticks instead of Frame to show where the hooks fall: the first tick tells
    // the source state, the second exits it, and the third reports the exit done. Code in
    // OnExitDone thus runs an update later than OnExit.
    m.SetEvent("go2", 1);
    Log().clear();
    m.Update(0.04f); // finds the transition
    m.Update(0.04f); // exits A1
    EXPECT_EQ(Log(), (Lines{"T:A1:go2>A2", "X:A1"}));
    m.Update(0.04f);
    EXPECT_EQ(Log().back(), "D:A1");
}

TEST(FlowMachine, ResetWithoutInitialStateIsReported)
{
    ReportCounter reports;
    CFSMMachine m;
    // With no state to start from, Reset reports once and leaves the machine idle: Update answers
    // false, so a loop like Frame ends at once.
    m.Reset();
    EXPECT_EQ(reports.Count(), 1);
    EXPECT_FALSE(m.Update(0.04f));
    EXPECT_EQ(m.GetCurrentState(), nullptr);
}

TEST(FlowMachine, AStateOfAnotherMachineIsRefused)
{
    ReportCounter reports;
    CFSMMachine first, second;
    LoggedState s("S"), child("C");
    first.AddState(&s);
    EXPECT_FALSE(second.AddState(&s));
    // The child is added after its parent joined the first machine and takes that machine from it.
    // It is then refused by the second, which together with the refusal of S makes the two reports
    // expected at the end.
    s.AddState(&child);
    EXPECT_EQ(child.GetMachine(), &first);
    EXPECT_FALSE(second.AddState(&child)) << "a sub-state cannot become top-level";
    EXPECT_EQ(reports.Count(), 2);
}

} // namespace
