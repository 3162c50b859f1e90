// The menu state machine driven by labels, frame by frame: one table of flows, each with
// the steps a player's pages would take and the log of everything that happened (what the
// states did, what the observers heard, what each fired label was answered).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fsm/FSMCreators.h"
#include "fsm/FlowLabelLog.h"
#include "fsm/LayerManager.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "fsm/tests/FlowTestSupport.h"
#include "libs/genericlib/ReportSink.h"

using namespace FlowTest;

namespace {

// The factory creates the states through registered functions that take no log, so they reach the
// running test's log through this pointer. It is set in SetUp and null again from TearDown on.
std::vector<std::string>* g_log = nullptr;

// With no test running the line is dropped, so a state destroyed after TearDown cannot write into
// a log that is gone.
void Log(const std::string& line)
{
    if (g_log) g_log->push_back(line);
}

// A page's state as far as the machine sees it: it says when it is entered and left and
// which action it performs.
class RecordingState : public DefaultState {
public:
    // The name is the one the XML tables give in Type, and its id is the key under which SetUp
    // registers the creator. A rename has to be made in both places.
    static constexpr ZUN::TypeDescriptor kType{"RecordingState", &kDefaultStateTypeDescriptor};
    using DefaultState::DefaultState;
    // Writes lines such as "action B:Help", which the table test searches for by exact text. It
    // does not call the base class, so here performing an action is nothing but this line.
    void OnAction(const char* action) override { Log(std::string("action ") + GetName() + ":" + action); }

protected:
    // In the expected logs "enter B" stands before the observers' "entered B", and likewise "exit
    // A" before "exiting A": the state acts first, then the observers hear of it. Keeping both in
    // one log is what lets the table check that order.
    void OnEnter() override { Log(std::string("enter ") + GetName()); }
    void OnExit() override { Log(std::string("exit ") + GetName()); }
};

// A question shown on top of the current state.
class RecordingDialog : public RecordingState {
public:
    // The flag is the only difference from RecordingState, and it is set on construction so that
    // it holds before any label can lead here. The table shows its effect: "changed A>Q1" is
    // logged while the label is still being fired, without any update, and A stays the current
    // state.
    RecordingDialog(IFSMTransitionHandler* handler, const char* name, CMacroController* owner)
        : RecordingState(handler, name, owner)
    {
        SetFlag(kDialogState);
    }
};

// What the flow tells its observers, into the same log as the rest.
class LogRecorder : public Recorder {
public:
    // Each override lets Recorder format the event and then moves the resulting line into the
    // shared log through Pass, so the wording of the lines is Recorder's own.
    void OnStateChanged(const char* from, const char* to, const FSMTagArray& a, const FSMTagArray& b) override
    {
        // The call names Recorder:: explicitly; a plain call would be virtual, land in this
        // override again and never end.
        Pass([&] { Recorder::OnStateChanged(from, to, a, b); });
    }
    void OnStateEntered(const char* state, const FSMTagArray& t) override
    {
        Pass([&] { Recorder::OnStateEntered(state, t); });
    }
    void OnStateReturned(const char* from, const char* to, const FSMTagArray& a, const FSMTagArray& b) override
    {
        Pass([&] { Recorder::OnStateReturned(from, to, a, b); });
    }
    void OnTransitionStarted(const char* from, const char* to, const FSMTagArray& a, const FSMTagArray& b) override
    {
        Pass([&] { Recorder::OnTransitionStarted(from, to, a, b); });
    }
    void OnStateExiting(const char* state, const FSMTagArray& t) override
    {
        Pass([&] { Recorder::OnStateExiting(state, t); });
    }
    void OnBackStarted(const char* from, const char* to, const FSMTagArray& a, const FSMTagArray& b) override
    {
        Pass([&] { Recorder::OnBackStarted(from, to, a, b); });
    }

private:
    // Takes over the line that the base class has just appended to its own list. The record
    // function must append one line: back() needs a list that is not empty, and with several lines
    // just the last would reach the shared log. Clearing afterwards leaves the list empty for the
    // next event.
    template <typename Fn>
    void Pass(Fn&& record)
    {
        record();
        Log(log.back());
        log.clear();
    }
};

// Where a flow's exits go: the game-flow state that hosts it.
class RecordingHost : public IFSMTransitionHandler {
public:
    // The answer 1 says that the label was taken. In the exit case the call comes while __Idle__
    // is being entered, so "host EXIT_DONE" stands between "changed B>__Idle__" and "entered
    // __Idle__".
    int32_t FireLabel(const char* label) override
    {
        Log(std::string("host ") + label);
        return 1;
    }
    // Required by the interface; it leaves no line, so a call to it would not show in any log.
    void ExitDialogState(const char*) override {}
};

// One flow with its steps and the outcome. The title is more than a description: the test searches
// it for certain phrases to choose extra set-up and checks, so rewording a title can silently
// switch those off.
struct Case {
    const char* title;
    const char* states; // the FSM's children; the entry point is "A", the exit "EXIT_DONE"
    // Each entry is one command for RunStep, run in order on the same flow.
    std::vector<const char*> steps;
    // The whole log, line by line and in order, from the first step on. Left empty, it is not
    // compared, and the case rests on current, history and the checks chosen by title.
    std::vector<const char*> log;
    const char* current;
    // The current state normally comes first, as in "B A" after going from A to B. A NoBackHistory
    // state does not appear: in N the history is just "A". A state reached again moves to the
    // front instead of standing twice: "C B A" followed by a transition to A gives "A C B".
    const char* history; // most recent first, ' ' between names
};

const char* const kA = R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>)";

// Joins the names in the order GetHistory yields them, with a space before every name but the
// first. An empty history gives an empty string.
std::string HistoryOf(const MenuFSM& flow)
{
    std::string out;
    for (const State* s : flow.GetHistory()) out += (out.empty() ? "" : " ") + std::string(s->GetName());
    return out;
}

// Runs a step: "fire L", "jump L" (a global label), "do L" (the movie player's transition),
// "set P=1", "resume" (the host comes back), "tick" or "tickN".
void RunStep(MenuFSM& flow, const std::string& step)
{
    // The first word is the verb and the rest of the line, without its leading blanks, is the
    // argument. A step such as "tick3" has no argument and leaves arg empty.
    std::istringstream in(step);
    std::string verb, arg;
    in >> verb;
    std::getline(in >> std::ws, arg);
    // FireLabel runs while the line is still being put together, so whatever the flow logs during
    // the call stands before the "fire" line. That is why "enter Q1" precedes "fire ASK=1" in the
    // dialog case.
    if (verb == "fire") Log("fire " + arg + "=" + std::to_string(flow.FireLabel(arg.c_str())));
    else if (verb == "jump") flow.FireLabel(FSMLabel(std::string_view(arg)));
    else if (verb == "do") {
        // The behaviour is one global object shared by all flows, so it is pointed at this flow
        // before it is asked for the transition.
        CXR_ZFSMMenuTransitionBehaviour::GetGlobal().SetMachine(&flow);
        CXR_ZFSMMenuTransitionBehaviour::GetGlobal().DoTransition(arg.c_str());
    } else if (verb == "set") flow.SetParameter(arg.substr(0, arg.find('=')), arg.back() == '1');
    else if (verb == "resume") flow.RequestBack();
    else if (verb.rfind("tick", 0) == 0) {
        // The count is whatever follows the four letters: "tick3" gives 3, and a bare "tick" gives
        // 1.
        const int n = verb.size() > 4 ? std::stoi(verb.substr(4)) : 1;
        for (int i = 0; i < n; ++i) {
            // Marks the start of a frame, so the log shows in which update something happened:
            // "exit A" after the second marker means the second update.
            Log("-- update");
            flow.Update(1.0f / 30.0f);
        }
    } else {
        // Marks the test as failed but lets the remaining steps run, so a mistyped verb cannot
        // pass unnoticed.
        ADD_FAILURE() << "unknown step " << step;
    }
}

// Gives each test a factory of its own that knows the recording types, and directs Log into the
// fixture's list.
class MachineTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_factory = MakeFactory();
        // Creators are keyed by type id. RecordingDialog declares no kType of its own, so its id
        // is made from its name, which must match the Type in the tables.
        m_factory->RegisterStateCreator(&CreateStateObject<RecordingState>, RecordingState::kType.GetId());
        m_factory->RegisterStateCreator(&CreateStateObject<RecordingDialog>, ZUN::CObjectId("RecordingDialog"));
        // The tables set Transition, SetBackHistory and NoBackHistory on the recording types,
        // which register no properties themselves; they take them over from DefaultState. The
        // dialog type needs its own call, as deriving from RecordingState in C++ says nothing to
        // the register.
        m_factory->GetPropertiesRegister().InheritProperties(DefaultState::kType.GetId(), RecordingState::kType.GetId());
        m_factory->GetPropertiesRegister().InheritProperties(DefaultState::kType.GetId(), ZUN::CObjectId("RecordingDialog"));
        g_log = &m_log;
    }
    // Members are destroyed in reverse order, m_log before m_factory, so the pointer must be null
    // before the fixture goes.
    void TearDown() override { g_log = nullptr; }

    std::unique_ptr<CFSMFactory> m_factory;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(MachineTable, LabelsMoveTheFlowFrameByFrame)
{
    // An ordinary transition is spread over three updates: the first announces it, the second
    // leaves the old state, the third enters the new one. Hence "tick3" after nearly every label.
    // In the SetBackHistory cases the last name that exists stands for the place of the current
    // state, and BACK goes to the one before it: "A, B, C" leads to B, while "A,Gone,B,Lost"
    // shrinks to A and B and leads to A.
    const Case cases[] = {
        {"a transition from A to B takes three updates",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"/>)",
         {"fire NEXT", "tick3"},
         {"fire NEXT=1", "-- update", "started A>B", "-- update", "exit A", "exiting A", "-- update", "changed A>B",
          "enter B", "entered B"},
         "B",
         "B A"},
        {"labels ignore case; state names do not",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="LOWER,b"/>
              <Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"/>)",
         {"fire lower", "tick3", "fire next", "tick3"},
         {"fire lower=1", "-- update", "-- update", "-- update", "fire next=1", "-- update", "started A>B", "-- update",
          "exit A", "exiting A", "-- update", "changed A>B", "enter B", "entered B"},
         "B",
         "B A"},
        {"an explicit BACK beats the history",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="back,C"/></State>
            <State Type="RecordingState" Name="C"/>)",
         {"fire NEXT", "tick3", "fire BACK", "tick3"},
         {},
         "C",
         "C B A"},
        {"BACK walks the history; a return is published once and leaves one entry",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="NEXT,C"/></State>
            <State Type="RecordingState" Name="C"><Property Name="Transition" Value="NEXT,A"/></State>)",
         {"fire NEXT", "tick3", "fire NEXT", "tick3", "fire BACK", "tick3", "fire NEXT", "tick3", "fire NEXT", "tick3"},
         {},
         "A",
         "A C B"},
        {"a second label in one frame takes the first one's place; labels are not queued",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="FIRST,B"/>
              <Property Name="Transition" Value="SECOND,C"/></State>
            <State Type="RecordingState" Name="B"/><State Type="RecordingState" Name="C"/>)",
         {"fire FIRST", "fire SECOND", "tick3", "tick3"},
         {"fire FIRST=1", "fire SECOND=1", "-- update", "started A>C", "-- update", "exit A", "exiting A", "-- update",
          "changed A>C", "enter C", "entered C", "-- update", "-- update", "-- update"},
         "C",
         "C A"},
        {"a second BACK in one frame is refused",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="NEXT,C"/></State>
            <State Type="RecordingState" Name="C"/>)",
         {"fire NEXT", "tick3", "fire NEXT", "tick3", "fire BACK", "fire BACK", "tick3"},
         {},
         "B",
         "B A"},
        {"SetBackHistory A,B,C: BACK goes to B, then to A",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,S"/></State>
            <State Type="RecordingState" Name="B"/><State Type="RecordingState" Name="C"/>
            <State Type="RecordingState" Name="S"><Property Name="SetBackHistory" Value="A, B, C"/></State>)",
         {"fire NEXT", "tick3", "fire BACK", "tick3", "fire BACK", "tick3"},
         {},
         "A",
         "A"},
        {"SetBackHistory names of no state are left out",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,S"/></State>
            <State Type="RecordingState" Name="B"/>
            <State Type="RecordingState" Name="S"><Property Name="SetBackHistory" Value="A,Gone,B,Lost"/></State>)",
         {"fire NEXT", "tick3", "fire BACK", "tick3"},
         {},
         "A",
         "A"},
        {"a NoBackHistory state is never returned to",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="NEXT,N"/></State>
            <State Type="RecordingState" Name="N"><Property Name="NoBackHistory" Value="true"/>
              <Property Name="Transition" Value="NEXT,C"/></State>
            <State Type="RecordingState" Name="C"/>)",
         {"fire NEXT", "tick3", "fire NEXT", "tick3", "fire NEXT", "tick3", "fire BACK", "tick3"},
         {},
         "B",
         "B A"},
        {"BACK from a NoBackHistory state with one entry behind it does nothing",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,N"/></State>
            <State Type="RecordingState" Name="N"><Property Name="NoBackHistory" Value="true"/></State>)",
         {"fire NEXT", "tick3", "fire BACK", "tick3"},
         {},
         "N",
         "A"},
        {"a false or unset condition skips its entry; '!' negates",
         R"(<State Type="RecordingState" Name="A">
              <Property Name="Transition" Value="GO,!Unset,C"/><Property Name="Transition" Value="GO,IsOn,C"/>
              <Property Name="Transition" Value="GO,!IsOn,B"/><Property Name="Transition" Value="GO,D"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="GO,!IsOn,D"/>
              <Property Name="Transition" Value="GO,IsOn,C"/></State>
            <State Type="RecordingState" Name="C"/><State Type="RecordingState" Name="D"/>)",
         {"set IsOn=0", "fire GO", "tick3", "set IsOn=1", "fire GO", "tick3"},
         {},
         "C",
         "C B A"},
        {"MOVIEEND is refused and changes nothing",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="MOVIEEND,B"/></State>
            <State Type="RecordingState" Name="B"/>)",
         {"fire MovieEnd", "tick3"},
         {"fire MovieEnd=0", "-- update", "-- update", "-- update"},
         "A",
         "A"},
        {"a label naming a state jumps there and empties the history",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"/><State Type="RecordingState" Name="C"/>
            <Label Name="ToC" StateName="C"/>)",
         {"fire NEXT", "tick3", "do C", "tick3", "fire BACK", "tick3"},
         {},
         "C",
         "C"},
        {"a global label jumps and tells the observers",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"/><State Type="RecordingState" Name="C"/>
            <Label Name="ProfileChangeLabel" StateName="C"/><Label Name="Broken" StateName="Nowhere"/>)",
         {"fire NEXT", "tick3", "jump Broken", "jump NoSuchLabel", "jump ProfileChangeLabel", "tick3"},
         {},
         "C",
         "C"},
        {"an exit parks the flow in __Idle__, which tells the host; resuming returns",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="LEAVE,EXIT_DONE"/></State>)",
         {"fire NEXT", "tick3", "fire LEAVE", "tick3", "resume", "tick3"},
         {"fire NEXT=1", "-- update", "started A>B", "-- update", "exit A", "exiting A", "-- update", "changed A>B",
          "enter B", "entered B", "fire LEAVE=1", "-- update", "started B>__Idle__", "-- update", "exit B",
          "exiting B", "-- update", "changed B>__Idle__", "host EXIT_DONE", "entered __Idle__", "-- update",
          "back __Idle__>B", "-- update", "exiting __Idle__", "-- update", "returned __Idle__>B", "enter B",
          "entered B"},
         "B",
         "B A"},
        {"a dialog state opens on top; a second one is refused",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="ASK,Q1"/>
              <Property Name="Transition" Value="ASK2,Q2"/></State>
            <State Type="RecordingDialog" Name="Q1"/><State Type="RecordingDialog" Name="Q2"/>)",
         {"fire ASK", "fire ASK2", "tick"},
         {"changed A>Q1", "enter Q1", "entered Q1", "fire ASK=1", "fire ASK2=0", "-- update"},
         "A",
         "A"},
        {"a BACK transition to an action runs it once and goes nowhere",
         R"(<State Type="RecordingState" Name="A"><Property Name="Transition" Value="NEXT,B"/></State>
            <State Type="RecordingState" Name="B"><Property Name="Transition" Value="BACK,Help"/></State>)",
         {"fire NEXT", "tick3", "fire BACK", "tick3"},
         {},
         "B",
         "B A"},
    };
    // Declared outside the loop, so it outlives every flow that holds its address.
    RecordingHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // All cases share the fixture's log, so each one starts it afresh.
        m_log.clear();
        // Adds what the cases have in common: the name "Flow", the entry point A and the exit
        // EXIT_DONE. A case must therefore define a state A.
        const std::string xml = std::string(R"(<F><FSM Type="MenuFSM" Name="Flow">
            <Property Name="EntryPoint" Value="A"/><Property Name="ExitTransition" Value="EXIT_DONE"/>)") +
                                c.states + "</FSM></F>";
        // Every case defines "Flow" anew, so the previous definition has to go before the next is
        // read. The creators registered in SetUp are still needed and are not registered again.
        m_factory->ClearDescriptors();
        // A failed ASSERT returns from the whole test function, so the cases after it do not run;
        // a failed EXPECT lets them go on.
        ASSERT_TRUE(Read(*m_factory, "Table.xml", xml));
        FlowPtr flow(m_factory->CreateFSM("Flow", nullptr, nullptr));
        ASSERT_NE(flow, nullptr);
        // Just the last title contains "action" ("transition" does not). Its BACK entry leads to
        // "Help", which is no state but an action, and B must own that action before the label is
        // fired.
        if (std::string(c.title).find("action") != std::string::npos) flow->FindState("B")->AddAction("Help");
        flow->SetTransitionHandler(&host);
        LogRecorder recorder;
        // Declared after the flow and the recorder, the link is destroyed before both, so at that
        // moment the publisher and the observer it joins still exist.
        SubscriberHelper<MenuFSMEventsObserver> link(&recorder);
        link.SetPublisher(&flow->GetPublisher());
        flow->Start("");
        // One update lets the start settle. What it and Start logged is then cleared, so the entry
        // into A appears in no expected log.
        RunStep(*flow, "tick");
        // The log from here on mixes the steps' answers with what the flow told its observers.
        m_log.clear();
        for (const char* step : c.steps) RunStep(*flow, step);
        std::vector<std::string> log = m_log;
        if (!c.log.empty()) {
            std::vector<std::string> expected(c.log.begin(), c.log.end());
            EXPECT_EQ(log, expected);
        }
        // The next line reads the state's name, so a null state has to end the test here.
        ASSERT_NE(flow->GetCurrentState(), nullptr);
        EXPECT_STREQ(flow->GetCurrentState()->GetName(), c.current);
        EXPECT_EQ(HistoryOf(*flow), c.history);
        // What the log must hold or lack for the cases whose whole log is not written out.
        const std::string all = [&] {
            std::string s;
            for (const std::string& l : log) s += l + "\n";
            return s;
        }();
        const std::string title = c.title;
        // "back " in small letters begins the observers' line for a walk back, and the search
        // minds case, so "fire BACK=1" does not match. Its absence shows that C was reached by an
        // ordinary transition, which is also why the history grows to "C B A".
        if (title.find("explicit BACK") != std::string::npos) EXPECT_EQ(all.find("back "), std::string::npos) << all;
        // After two NEXT the history is "C B A"; BACK leaves "B A", NEXT makes it "C B A" again,
        // and the last NEXT leads from C to A. As A is still in the history, that forward step is
        // published as "returned C>A", not as a change.
        if (title.find("once and leaves one entry") != std::string::npos) {
            EXPECT_NE(all.find("back C>B"), std::string::npos) << all;
            EXPECT_NE(all.find("returned C>B"), std::string::npos) << all;
            EXPECT_NE(all.find("returned C>A"), std::string::npos) << all;
        }
        if (title.find("second BACK") != std::string::npos) {
            // The two answers must be adjacent: the first BACK is taken, the second refused, and
            // nothing is told to the observers between them.
            EXPECT_NE(all.find("fire BACK=1\nfire BACK=0\n"), std::string::npos) << all;
        }
        if (title.find("action") != std::string::npos) {
            EXPECT_NE(all.find("fire BACK=1"), std::string::npos) << all;
            const size_t first = all.find("action B:Help");
            // Must stop the test when nothing is found: npos + 1 wraps to 0, so the search below
            // would start from the beginning, find nothing again and pass.
            ASSERT_NE(first, std::string::npos) << all;
            EXPECT_EQ(all.find("action B:Help", first + 1), std::string::npos) << "the action ran twice:\n" << all;
        }
        if (title.find("global label") != std::string::npos) {
            // Three jumps are asked for in the same frame, and just the one that names an existing
            // state starts anything. "Nowhere" must not turn up in what the observers hear.
            EXPECT_NE(all.find("started B>C"), std::string::npos) << all;
            EXPECT_EQ(all.find("Nowhere"), std::string::npos) << all;
        }
    }
}

TEST_F(MachineTable, StartTakesOnlyAnAlternativeEntryPoint)
{
    ASSERT_TRUE(Read(*m_factory, "Entry.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="A"/><Property Name="AltEntryPoint" Value="B"/>
        <State Type="RecordingState" Name="A"/><State Type="RecordingState" Name="B"/>
        <State Type="RecordingState" Name="C"/></FSM>
        <FSM Type="MenuFSM" Name="NoEntry"><State Type="RecordingState" Name="A"/></FSM></F>)"));
    // Pairs of the state asked for and the state entered. B is listed as AltEntryPoint and is
    // accepted; C exists but is not listed, and "b" differs in case, so both fall back to
    // EntryPoint A, as does an empty name.
    const std::pair<const char*, const char*> starts[] = {{"", "A"}, {"B", "B"}, {"C", "A"}, {"b", "A"}};
    for (const auto& [asked, entered] : starts) {
        FlowPtr flow(m_factory->CreateFSM("Flow", nullptr, nullptr));
        flow->Start(asked);
        // No update is run first: the current state is expected to be set as soon as Start
        // returns.
        ASSERT_NE(flow->GetCurrentState(), nullptr);
        EXPECT_STREQ(flow->GetCurrentState()->GetName(), entered) << asked;
    }
    // This flow has a state A but no EntryPoint. Asking for A does not make it an entry, so the
    // flow stays without a current state, and labels and updates must cope with that.
    FlowPtr none(m_factory->CreateFSM("NoEntry", nullptr, nullptr));
    none->Start("A");
    EXPECT_EQ(none->GetCurrentState(), nullptr);
    EXPECT_EQ(none->FireLabel("BACK"), 0) << "nothing to evaluate without a current state";
    none->FireLabel(FSMLabel("A"));
    none->Update(0.1f);
    EXPECT_EQ(none->GetCurrentState(), nullptr);
}

TEST_F(MachineTable, ADeletedFlowIsForgottenByTheBehaviourAndTheLayerManager)
{
    ASSERT_TRUE(Read(*m_factory, "Gone.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="A"/><State Type="RecordingState" Name="A"/></FSM></F>)"));
    // A raw pointer, because the test deletes the flow itself below; an owning FlowPtr would
    // delete it a second time.
    MenuFSM* flow = m_factory->CreateFSM("Flow", nullptr, nullptr);
    ASSERT_NE(flow, nullptr);
    flow->Start("");
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    layers->ObserveMachine(flow);
    // The count runs on in the shared manager, so the test compares against this value and not
    // against zero.
    const uint32_t seen = layers->GetStateChangesSeen();
    // A has no transitions, so the label leads nowhere, yet afterwards the global behaviour must
    // hold this flow. Without that, the null check after the deletion would prove nothing.
    flow->FireLabel("A");
    EXPECT_EQ(CXR_ZFSMMenuTransitionBehaviour::GetGlobal().GetMachine(), flow);
    // Both the behaviour and the manager hold plain pointers to the flow, and both must read null
    // once it is gone.
    MemDeleteObject(flow);
    EXPECT_EQ(CXR_ZFSMMenuTransitionBehaviour::GetGlobal().GetMachine(), nullptr);
    EXPECT_EQ(layers->GetMachine(), nullptr);
    EXPECT_EQ(CXR_ZFSMMenuTransitionBehaviour::GetGlobal().FireLabel("A"), 0);
    // Without a machine the two calls answer differently: FireLabel gives 0, DoTransition still
    // gives true.
    EXPECT_TRUE(CXR_ZFSMMenuTransitionBehaviour::GetGlobal().DoTransition("A"));

    // A flow the manager follows is the one whose state changes it counts.
    FlowPtr other(m_factory->CreateFSM("Flow", nullptr, nullptr));
    // Observed before Start this time, so the entry into A is counted. The total of seen + 1 also
    // shows that neither the label fired nor the deletion above added to the count.
    layers->ObserveMachine(other.get());
    other->Start("");
    EXPECT_EQ(layers->GetStateChangesSeen(), seen + 1);
}

namespace {

// The same arrangement as g_log, for the texts sent to ReportSink: the receiver is a plain
// function and finds the test's list through this pointer.
std::vector<std::string>* g_reports = nullptr;

void KeepReport(const char* source, const std::string& text)
{
    // Puts the source in front, which is where the leading "menu flow: " in the expected texts
    // comes from.
    if (g_reports) g_reports->push_back(std::string(source) + ": " + text);
}

} // namespace

// A jump the game asks for that the flow does not name is dropped, as before, but not in
// silence: the person running the game is told in which state the flow stays, and the run's
// list of dropped labels holds it once per flow, label and state. A label the flow names jumps
// as before and is listed nowhere; a named label leading to no state is told as well.
TEST_F(MachineTable, ALabelTheFlowDoesNotNameIsDroppedAndTold)
{
    ASSERT_TRUE(Read(*m_factory, "Labels.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="A"/>
        <State Type="RecordingState" Name="A"/><State Type="RecordingState" Name="B"/>
        <Label Name="ToB" StateName="B"/><Label Name="Broken" StateName="Nowhere"/></FSM>
        <FSM Type="MenuFSM" Name="Other"><Property Name="EntryPoint" Value="A"/>
        <State Type="RecordingState" Name="A"/></FSM></F>)"));
    std::vector<std::string> reports;
    g_reports = &reports;
    // The receiver is shared by the whole process, so the one found here is put back at the end.
    const ReportSink::Receiver kept = ReportSink::GetReceiver();
    ReportSink::SetReceiver(&KeepReport);
    // The label lists are shared as well, and jumps made by earlier tests may have left entries in
    // them.
    FlowLabelLog::Clear();
    FlowPtr flow(m_factory->CreateFSM("Flow", nullptr, nullptr));
    FlowPtr other(m_factory->CreateFSM("Other", nullptr, nullptr));
    flow->Start("");
    other->Start("");

    // The steps share two flows and run in order, so each state depends on the steps before it:
    // the last one is dropped in B because "ToB" has moved the flow there.
    const struct Step {
        MenuFSM* flow;
        const char* label;
        const char* state; // where the flow stands after three updates
    } steps[] = {
        {flow.get(), "GoToMainMenu", "A"},  {flow.get(), "GoToMainMenu", "A"}, {other.get(), "GoToMainMenu", "A"},
        {flow.get(), "tob", "A"},           {flow.get(), "Broken", "A"},       {flow.get(), "ToB", "B"},
        {flow.get(), "GoToMainMenu", "B"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.flow->FireLabel(FSMLabel(step.label));
        // A jump is also carried out over three updates, so the state is checked only after the
        // third.
        for (int i = 0; i < 3; ++i) step.flow->Update(1.0f / 30.0f);
        ASSERT_NE(step.flow->GetCurrentState(), nullptr);
        EXPECT_STREQ(step.flow->GetCurrentState()->GetName(), step.state);
    }
    // Jump names compare exactly: "tob" is not "ToB".
    EXPECT_EQ(FlowLabelLog::GetUnhandled(),
              (std::vector<std::string>{"Flow GoToMainMenu in A", "Other GoToMainMenu in A", "Flow tob in A",
                                        "Flow GoToMainMenu in B"}));
    // Labels that the flow does name are kept in this second list, "Broken" too, although its
    // state does not exist.
    EXPECT_EQ(FlowLabelLog::Get(), (std::vector<std::string>{"Broken", "ToB"})) << "the named jumps are told as before";
    // Seven jumps give six reports, since just "ToB" succeeds. The repeated "GoToMainMenu" in A is
    // reported again, as reports[1], but not listed again, and "Broken" is reported but not listed
    // as unhandled; so six reports stand against four entries.
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0], "menu flow: flow Flow names no label \"GoToMainMenu\"; the label is dropped in state A");
    EXPECT_EQ(reports[2], "menu flow: flow Other names no label \"GoToMainMenu\"; the label is dropped in state A");
    EXPECT_NE(reports[4].find("\"Broken\" leads to state \"Nowhere\""), std::string::npos) << reports[4];
    EXPECT_EQ(reports[5], "menu flow: flow Flow names no label \"GoToMainMenu\"; the label is dropped in state B");

    // A muted fire (a script's own) is not the game's: nothing kept.
    {
        // Muting lasts as long as this object lives, so the inner block limits it to the one
        // label.
        FlowLabelLog::Muted muted;
        flow->FireLabel(FSMLabel("Scripted"));
    }
    EXPECT_EQ(FlowLabelLog::GetUnhandled().size(), 4u);
    FlowLabelLog::Clear();
    EXPECT_TRUE(FlowLabelLog::GetUnhandled().empty());
    ReportSink::SetReceiver(kept);
    g_reports = nullptr;
}
