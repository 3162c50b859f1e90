// Pages on layers: what the view states' descriptor texts ask for, which pages a state
// change keeps, plays out and builds, the wait for the pages before a state runs, the
// auto-skip, labels and dialog answers reaching the controllers, messages between layers,
// the shared data views and the packages the pages hand on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fsm/LayeredViewState.h"
#include "fsm/ViewState.h"
#include "fsm/tests/LayerTestSupport.h"
#include "game/dialogs/MessageDispatcher.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/plixplayer/FlashFile.h"
#include "platform/engine/Threads.h"

using namespace LayerTest;

namespace {

// Wraps the given states in a flow document holding one MenuFSM named "Menu", the name the tests
// pass to CreateFSM. The states go in as raw text, so they must already be well-formed elements.
// The entry has to name one of them; every test here keeps the default and calls its first state
// "One".
std::string Flow(const std::string& states, const char* entry = "One")
{
    return std::string("<F><FSM Type=\"MenuFSM\" Name=\"Menu\"><Property Name=\"EntryPoint\" Value=\"") + entry +
           "\"/>" + states + "</FSM></F>";
}

// Neither argument is escaped, so a quote, an ampersand or an angle bracket in the value would
// break the document. The same name may be given several times. The properties stay in the order
// of the calls, and some tests depend on that order.
std::string Prop(const char* name, const std::string& value)
{
    return std::string("<Property Name=\"") + name + "\" Value=\"" + value + "\"/>";
}

// The performance counter the view states read, moved by hand.
int64_t g_micros = 0;
// Stands in for the real counter but keeps its real frequency, so code that divides ticks by the
// frequency gets g_micros back. At 10,000,000 ticks a second, 33333 microseconds become 333330
// ticks.
bool TestCounter(int64_t* count)
{
    int64_t frequency = 1;
    ZUN::QueryPerformanceFrequency(&frequency);
    // Wide enough for hours of microseconds at a nanosecond counter.
    *count = int64_t(static_cast<__int128>(g_micros) * frequency / 1000000);
    return true;
}
// Puts the view states on manual time for as long as it lives. Time then stands still unless a
// test adds to g_micros, however many frames are run.
struct ManualClock {
    ManualClock()
    {
        // g_micros is a global and keeps what an earlier test left in it, so it is set before the
        // source is installed and the first reading is already the fresh value.
        g_micros = 1000;
        ZUN::SetPerformanceCounterSource(&TestCounter);
    }
    ~ManualClock() { ZUN::SetPerformanceCounterSource(nullptr); }
};

// The dispatcher dialogs are posted through, for one test.
struct Dialogs {
    ScriptedMessageDispatcher dispatcher;
    // Member initialisers run before the constructor's body, so this holds the dispatcher that was
    // in place before the test's own one replaces it.
    IMessageDispatcher* saved = GetMessageDispatcher();
    Dialogs() { SetMessageDispatcher(&dispatcher); }
    // The destructor's body runs before the members are destroyed, so the global pointer is moved
    // off this dispatcher while it still exists.
    ~Dialogs() { SetMessageDispatcher(saved); }
};

} // namespace

// ---- what the descriptor texts ask for ----

TEST(LayerRequests, ViewTextsPositionsFocusAndParameters)
{
    auto flows = FlowTest::MakeFactory();
    // The order of the properties is part of the test. Position 4 is requested, unfocused and then
    // requested again, while position 6 is unfocused before anything asks for it. No layers are
    // involved: the texts are parsed and the states' requests are read back.
    ASSERT_TRUE(FlowTest::Read(*flows, "Requests.xml", Flow(
        "<State Type=\"LayeredViewState\" Name=\"One\">" +
        Prop("View", "2,Page,Ctrl") + Prop("View", "View=Page,Controller=Ctrl,3") + Prop("View", "View=Lost") +
        Prop("View", "4, First, CtrlA, GO") + Prop("UnfocusedLayers", "4,6") +
        Prop("View", "View=Second,RestartAction=AGAIN,RenderSection=BACK_RENDER_SECTION,4") +
        Prop("View", "6,Late,CtrlB") + Prop("ViewParam", "Speed,float") + Prop("ViewParam", "Count,int,12") +
        Prop("ControllerParam", "Name,string,Rally") + Prop("AutoSkipTimeMillis", "0") +
        Prop("ExitLayersTransitions", "QUIT,BACK") + Prop("MainController", "MainCtrl") +
        "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "Single") + Prop("Controller", "CtrlA") +
        Prop("ViewParam", "Mode,int,3") + "</State>")));
    FlowTest::FlowPtr flow(flows->CreateFSM("Menu", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    auto* layered = dynamic_cast<LayeredViewState*>(flow->FindState("One"));
    ASSERT_NE(layered, nullptr);
    EXPECT_TRUE(layered->HasFlag(State::kViewState));

    const Layers::LayerRequest* two = layered->FindRequest(2);
    const Layers::LayerRequest* three = layered->FindRequest(3);
    ASSERT_TRUE(two && three) << "positional and keyed items describe one layer each";
    // "2,Page,Ctrl" gives position, view and controller by place. "View=Page,Controller=Ctrl,3"
    // gives them by key, and its bare number is the position although it stands last. Both have to
    // come out the same apart from the position.
    for (const Layers::LayerRequest* r : {two, three}) {
        EXPECT_EQ(r->view, "Page");
        EXPECT_EQ(r->controller, "Ctrl");
        EXPECT_TRUE(r->focused);
        // Neither text names a section, so this is the default. The later request for position 4
        // shows a named one taking its place.
        EXPECT_TRUE(r->renderSection.IsEqual(ZUN::CObjectId("FRONT_RENDER_SECTION")));
    }
    // The request is recorded under 10, although a layer set has places for 0 to 9 only, as the
    // LayerSets test below shows.
    const Layers::LayerRequest* lost = layered->FindRequest(10);
    ASSERT_NE(lost, nullptr) << "a page without position lands at 10";
    EXPECT_EQ(lost->view, "Lost");
    // Position 4: replaced by the later "View" except for its focus.
    const Layers::LayerRequest* four = layered->FindRequest(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->view, "Second");
    // The replacing text names no controller, and "CtrlA" from the first text does not carry over.
    // The restart action is likewise taken from the new text, "AGAIN" instead of the old fourth
    // item "GO".
    EXPECT_EQ(four->controller, "");
    EXPECT_EQ(four->restartAction, "AGAIN");
    EXPECT_TRUE(four->renderSection.IsEqual(ZUN::CObjectId("BACK_RENDER_SECTION")));
    EXPECT_FALSE(four->focused) << "the focus was taken before the page was replaced";
    // Position 6: unfocused before its "View": an empty focused request that "View" fills.
    const Layers::LayerRequest* six = layered->FindRequest(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->view, "Late");
    EXPECT_TRUE(six->focused);
    // Six "View" texts make five requests, at 2, 3, 4, 6 and 10, because the two for position 4
    // share one.
    EXPECT_EQ(layered->GetRequests().size(), 5u);

    const Widgets::NamedParameters& params = layered->GetSettings().viewParams;
    EXPECT_EQ(params.Find("Speed"), nullptr) << "two items are ignored";
    // A parameter text is name, type and value, so "Count,int,12" is stored as an integer, while
    // "Speed,float" has no value to store. The pointer is asserted first because the next line
    // reads through it.
    ASSERT_NE(params.Find("Count"), nullptr);
    EXPECT_EQ(params.Find("Count")->GetInt(), 12);
    ASSERT_NE(layered->GetSettings().controllerParams.Find("Name"), nullptr);
    EXPECT_EQ(std::string(layered->GetSettings().controllerParams.Find("Name")->GetString().c_str()), "Rally");
    // In this setting 0 means that there is no auto-skip, as the state without the key shows
    // below. A written 0 is therefore stored as 1, the shortest delay that still counts as one.
    EXPECT_EQ(layered->GetSettings().autoSkipMillis, 1u) << "a given 0 still fires";
    EXPECT_TRUE(layered->GetMainControllerId().IsEqual(ZUN::CObjectId("MainCtrl")));
    // The comma-separated text is split into single labels, here "QUIT" and "BACK".
    ASSERT_EQ(layered->GetExitTransitions().size(), 2u);

    auto* view = dynamic_cast<ViewState*>(flow->FindState("Two"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRequest().view, "Single");
    EXPECT_EQ(view->GetRequest().controller, "CtrlA");
    // The "View" text of a ViewState is just the page's name. Its one request stands at position
    // 0, which is why such a state can keep a page that a layered state showed there.
    EXPECT_EQ(view->GetRequest().position, 0);
    EXPECT_EQ(view->GetSettings().autoSkipMillis, 0u) << "absent: never";
    EXPECT_EQ(view->GetSettings().viewParams.Find("Mode")->GetInt(), 3);
}

// Each kind of row is given once in a length that is accepted and at least once in a length that
// is not. The rows meet at the trigger "ASK": "Dialog" creates it, "DialogTrigger" gives it the
// page event that opens it, and the others add parameters and answers.
TEST(LayerRequests, DialogRowsFillTheHelper)
{
    auto flows = FlowTest::MakeFactory();
    ASSERT_TRUE(FlowTest::Read(*flows, "DialogRows.xml", Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("Dialog", "ASK,DLG_ASK") + Prop("Dialog", "X,Y,Z") +
        Prop("DialogParam", "ASK,Title,Controller/Name,wstring") + Prop("DialogParam", "ASK,Only") +
        Prop("DialogTrigger", "PAGE_ASK,ASK") + Prop("DialogTrigger", "A,B,C") +
        Prop("DialogResponse", "ASK.YES,SAID_YES,true") + Prop("DialogResponse", "ASK.MAYBE,SAID_MAYBE") +
        Prop("DialogResponse", "ASK") + Prop("DialogTransition", "ASK.NO,GO_NO") +
        Prop("DialogTransition", "ASK.LATER,GO,EXTRA") + "</State>")));
    FlowTest::FlowPtr flow(flows->CreateFSM("Menu", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    auto* state = dynamic_cast<ViewState*>(flow->FindState("One"));
    ASSERT_NE(state, nullptr);
    DialogHelper& dialog = state->GetSettings().dialog;
    // Because a trigger counts as an action, a "Transition" can name it as its target and a label
    // can then open the dialog. The tests further down rely on this.
    EXPECT_TRUE(state->HasAction("ASK")) << "a trigger is one of the state's actions";
    EXPECT_FALSE(state->HasAction("X"));
    ASSERT_EQ(dialog.GetTriggerCount(), 1u) << "rows of the wrong length add nothing";
    const DialogHelper::DialogTrigger* ask = dialog.FindTrigger(ZUN::CObjectId("ASK"));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->dialog, "DLG_ASK");
    EXPECT_EQ(ask->event, "PAGE_ASK");
    // "ASK,Only" is too short and adds no parameter. The four-item row does, and its type
    // "wstring" is what sets the wide flag.
    ASSERT_EQ(ask->params.size(), 1u);
    EXPECT_TRUE(ask->params[0].wide);
    // The three are YES and MAYBE from the responses and NO from the transition. "ASK" alone names
    // no answer or event, and "ASK.LATER,GO,EXTRA" has one item too many.
    ASSERT_EQ(ask->answers.size(), 3u);
    // Answers are told apart by their response text, the part after the dot in "ASK.YES", so the
    // checks do not depend on the order in which the answers are kept.
    for (const auto& [id, answer] : ask->answers) {
        if (answer.response == "YES") {
            EXPECT_EQ(answer.kind, int32_t(DialogHelper::kSendEvent));
            EXPECT_TRUE(answer.flag);
        } else if (answer.response == "MAYBE") {
            // The flag is the optional third item of a "DialogResponse". It was "true" for YES and
            // is left out for MAYBE, which makes it false.
            EXPECT_FALSE(answer.flag);
        } else {
            EXPECT_EQ(answer.response, "NO");
            EXPECT_EQ(answer.kind, int32_t(DialogHelper::kFireLabel));
            EXPECT_EQ(answer.outcome, "GO_NO");
        }
    }
}

// ---- state changes ----

TEST_F(Pages, AChangeKeepsPagesThatStayAndReplacesTheOthers)
{
    // From One to Two, A stays at 0 but changes its controller class, B stays at 2 unchanged, C
    // moves from 3 to 4 and D is new at 5. Single then asks for A at 0 with the first class again.
    // Each case of the comparison between the old and the new set occurs once.
    MenuFSM* menu = Start(Flow(
        "<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") +
        Prop("View", "View=B,Controller=CtrlB,2") + Prop("View", "3,C,CtrlA") + Prop("Transition", "NEXT,Two") +
        "</State><State Type=\"LayeredViewState\" Name=\"Two\">" + Prop("View", "2,B,CtrlB") +
        Prop("View", "4,C,CtrlA") + Prop("View", "0,A,CtrlB") + Prop("View", "5,D,CtrlA,RESTART") +
        Prop("Transition", "NEXT,Single") + "</State><State Type=\"ViewState\" Name=\"Single\">" +
        Prop("View", "A") + Prop("Controller", "CtrlA") + "</State>"));
    ASSERT_NE(menu, nullptr);
    // Pages and controllers are built during the frames, so the pointers below can be read only
    // after the state has reached its running phase.
    RunUntilRunning();
    ASSERT_STREQ(Current(), "One");
    Widgets::View* a = PageAt(0);
    Widgets::View* b = PageAt(2);
    Widgets::View* c = PageAt(3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(player.GetMovieCount(), 3u);
    ViewController* keptController = ControllerAt(2);
    ASSERT_NE(keptController, nullptr);
    // The page and its layer must refer to the same controller object. The cast turns the pointer
    // into the interface type that the page hands out, so that like is compared with like.
    EXPECT_EQ(b->GetController(), static_cast<Widgets::IActionController*>(keptController));
    EXPECT_EQ(b->GetDataReceivedCount(), 1u) << "\"REFRESH\" when the page was opened";
    for (const char* opened : {"CtrlA@A activated", "CtrlB@B activated", "CtrlA@C activated"})
        EXPECT_TRUE(Has(opened)) << opened;
    // The kept controller is handed the new state's target and owner again.
    keptController->SetLabelTarget(nullptr);
    // The player's address serves only as a value that is not null. The target is cleared and the
    // owner is set, so the checks after the change can tell whether both were written again.
    keptController->SetOwner(reinterpret_cast<CMacroController*>(&player));

    // "CtrlB@B activated" was logged when the page opened. Without the clearing, the check below
    // that the kept controller was not activated again would find that old line.
    Log().clear();
    menu->FireLabel("NEXT");
    RunUntilRunning();
    ASSERT_STREQ(Current(), "Two");
    EXPECT_EQ(PageAt(2), b) << "same page, same position: kept";
    EXPECT_EQ(ControllerAt(2), keptController);
    EXPECT_EQ(keptController->GetLabelTarget(), static_cast<IFSMTransitionHandler*>(menu));
    // The mark set above is gone, so rebinding overwrites the owner even when the new value is
    // null.
    EXPECT_EQ(keptController->GetOwner(), nullptr);
    EXPECT_TRUE(Has("CtrlB@B rebound"));
    EXPECT_FALSE(Has("CtrlB@B freed"));
    EXPECT_FALSE(Has("CtrlB@B activated"));
    // This counter belongs to the page and is not touched by clearing the log, so it goes from 1
    // to 2.
    EXPECT_EQ(b->GetDataReceivedCount(), 2u) << "\"REFRESH\" again on rebinding";
    // A at 0 is kept, its controller replaced by the new class.
    EXPECT_EQ(PageAt(0), a);
    EXPECT_TRUE(Has("CtrlA@A freed"));
    EXPECT_TRUE(Has("CtrlB@A activated"));
    EXPECT_FALSE(Has("CtrlB@A rebound"));
    // C moved from 3 to 4: the old page played out, a new one was built.
    EXPECT_EQ(PageAt(3), nullptr);
    ASSERT_NE(PageAt(4), nullptr);
    // Log lines name the class and the page but not the position, so the old C at 3 and the new C
    // at 4 write the same prefix. One "freed" and one "activated" since the clearing are the old
    // one going and the new one starting.
    EXPECT_EQ(Count("CtrlA@C freed"), 1u);
    EXPECT_EQ(Count("CtrlA@C activated"), 1u);
    // D opened with its restart action instead of "REFRESH".
    EXPECT_TRUE(Has("CtrlA@D event RESTART"));
    // The restart action takes the place of "REFRESH" and is not sent in addition to it, so the
    // page has received no data.
    EXPECT_EQ(PageAt(5)->GetDataReceivedCount(), 0u);
    EXPECT_EQ(PageAt(4)->GetDepth(), 4) << "pages opened together are drawn by position";
    // A, B, C and D have one movie each. A fifth would be the old C, left behind at position 3.
    EXPECT_EQ(player.GetMovieCount(), 4u);

    // A view state keeps only a page of its name at position 0.
    Log().clear();
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Single");
    EXPECT_EQ(PageAt(0), a);
    for (int32_t position = 1; position < Layers::kLayerCount; ++position) EXPECT_EQ(At(position), nullptr) << position;
    // A's page survives a second time while its controller changes back from CtrlB to CtrlA. B at
    // 2, C at 4 and D at 5 are closed because a ViewState asks for nothing above 0.
    EXPECT_TRUE(Has("CtrlB@A freed"));
    EXPECT_TRUE(Has("CtrlA@A activated"));
    EXPECT_TRUE(Has("CtrlB@B freed"));
    EXPECT_EQ(player.GetMovieCount(), 1u);
    EXPECT_EQ(layers->GetPoolSize(), 1u) << "closed layers are gone";
}

// Even a state without pages goes through the two steps of a change. Start makes the first call,
// which compares the sets, and the following frame makes the second, which commits.
TEST_F(Pages, AChangeClosingNothingCommitsOnItsSecondCall)
{
    MenuFSM* menu = Start(Flow("<State Type=\"ViewState\" Name=\"One\"/>"));
    ASSERT_NE(menu, nullptr);
    // The entry's first call compared the sets: nothing to close.
    EXPECT_EQ(layers->GetState(), Layers::LayerManager::kStateWaitingToOpen);
    // The state must stay in its entering phase while the manager is between the two steps, and it
    // may move on only after the commit.
    EXPECT_EQ(menu->GetCurrentState()->GetPhase(), State::kPhaseEntering);
    Frame();
    EXPECT_EQ(layers->GetState(), Layers::LayerManager::kStateOpened);
    EXPECT_NE(menu->GetCurrentState()->GetPhase(), State::kPhaseEntering);
    EXPECT_EQ(layers->AdvanceLayerChange(Layers::LayerChangeParams()), false) << "committed until the next request";
}

// Commit and running are separate moments: a state is entered once its layers are set up and runs
// once they are shown. The three layers are a page without a controller, a page with one, and a
// page that cannot be built.
TEST_F(Pages, AStateRunsOnlyOnceItsPagesAreShown)
{
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A") +
                               Prop("View", "1,B,CtrlA") + Prop("View", "2,Missing,CtrlB") + "</State>"));
    ASSERT_NE(menu, nullptr);
    Frame();
    EXPECT_EQ(menu->GetCurrentState()->GetPhase(), State::kPhaseEntered) << "committed, pages not shown yet";
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(At(0)->GetLayerState(), Layers::ViewLayer::kOpened);
    // A page that could not be built holds nothing up; its controller is still made.
    EXPECT_EQ(At(2)->GetLayerState(), Layers::ViewLayer::kShown);
    // The layer without a page counts as shown at once. If it stayed in the opened state, the flow
    // would wait for an entrance that cannot happen.
    EXPECT_NE(ControllerAt(2), nullptr);
    const int frames = RunUntilRunning();
    // At least one frame is needed because the two real pages were still entering. The upper limit
    // catches a state that waits longer than their entrance takes.
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 10);
    EXPECT_EQ(At(0)->GetLayerState(), Layers::ViewLayer::kShown);
    EXPECT_EQ(At(1)->GetLayerState(), Layers::ViewLayer::kShown);
}

TEST_F(Pages, EachLayerListsThePagesItShowedInTheirTurn)
{
    // The manager is the process's: what earlier tests showed stays before this test's own.
    std::vector<size_t> before;
    // The list sizes at the start mark where this test's own entries begin. If a layer's list
    // holds four names here and seven later, the helper below returns the last three.
    for (int32_t position = 0; position < Layers::kLayerCount; ++position)
        before.push_back(layers->GetLayerPagesShown(position).size());
    // This works because the lists grow at the end and are not cleared between tests. The result
    // is a copy, so it can be compared after the manager's own list has grown further.
    const auto since = [&](int32_t position) {
        const std::vector<std::string>& all = layers->GetLayerPagesShown(position);
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(before[size_t(position)]), all.end());
    };
    // Position 0 changes from A to C and back, position 1 asks for the same page and controller
    // throughout, and position 2 asks for a page that cannot be built. This gives three different
    // histories from the same two changes.
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") +
                               Prop("View", "1,B,CtrlB") + Prop("Transition", "NEXT,Two") +
                               "</State><State Type=\"LayeredViewState\" Name=\"Two\">" + Prop("View", "0,C,CtrlA") +
                               Prop("View", "1,B,CtrlB") + Prop("View", "2,Missing") + Prop("Transition", "NEXT,One") +
                               "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    menu->FireLabel("NEXT");
    RunUntilRunning();
    ASSERT_STREQ(Current(), "Two");
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "One");
    EXPECT_EQ(since(0), (std::vector<std::string>{"A", "C", "A"})) << "a page that comes back is listed again";
    EXPECT_EQ(since(1), std::vector<std::string>{"B"}) << "kept over both changes: listed once";
    EXPECT_TRUE(since(2).empty()) << "a page that could not be built showed nothing";
    for (int32_t position = 3; position < Layers::kLayerCount; ++position) EXPECT_TRUE(since(position).empty()) << position;
    // The places run from 0 to kLayerCount - 1. A position on either side of that range gives an
    // empty list instead of an index outside the lists.
    EXPECT_TRUE(layers->GetLayerPagesShown(-1).empty());
    EXPECT_TRUE(layers->GetLayerPagesShown(Layers::kLayerCount).empty());
}

TEST_F(Pages, ALayerClosedWhileItOpensPlaysItsExitAndTheCloseEnds)
{
    MenuFSM* menu = Start(Flow("<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "Slow") +
                               Prop("Controller", "CtrlA") + "</State>"));
    ASSERT_NE(menu, nullptr);
    // One frame commits the change and opens the layer, but the page's entrance takes longer than
    // that, so the close below arrives in the middle of it.
    Frame();
    ASSERT_NE(At(0), nullptr);
    ASSERT_EQ(At(0)->GetLayerState(), Layers::ViewLayer::kOpened) << "still entering";
    EXPECT_EQ(menu->GetCurrentState()->GetPhase(), State::kPhaseEntered) << "the state waits for its page";
    // Every layer is closed under the entering page (as when its host leaves the flow).
    EXPECT_TRUE(layers->CloseAllLayers());
    // The layer is marked as closing at once, although its movie still has the rest of its
    // entrance to play.
    EXPECT_EQ(At(0)->GetLayerState(), Layers::ViewLayer::kClosing);
    // The page had not finished entering, so it does not count as shown, and closing it must not
    // make it count.
    EXPECT_EQ(At(0)->GetShownCount(), 0u);
    // The limit of 90 turns a close that does not end into a failed check instead of a test that
    // hangs.
    int frames = 0;
    while (!layers->IsWaitingToOpen() && frames++ < 90) Frame();
    EXPECT_TRUE(layers->IsWaitingToOpen()) << "the exit played once the page had entered";
    // A close that cut the entrance short would be over in few frames. More than 20 means that the
    // entrance ran to its end and the exit followed it.
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(Has("CtrlA@Slow freed"));
    EXPECT_EQ(At(0), nullptr);
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

TEST_F(Pages, AutoSkipFiresProceedOncePerVisitAfterThePageIsUp)
{
    // The clock has to exist before Start, so that the first time a state reads already comes from
    // g_micros and not from the real counter.
    ManualClock clock;
    // One uses the shortest delay and really leaves. In Two, "PROCEED" leads to the action
    // "Skipped" and not to a state, so the skip shows up as a logged event and the state stays
    // current, which lets its firings be counted. Three has no delay at all.
    MenuFSM* menu = Start(Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "A") + Prop("Controller", "CtrlA") +
        Prop("AutoSkipTimeMillis", "0") + Prop("Transition", "PROCEED,Two") +
        "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") + Prop("Controller", "CtrlB") +
        Prop("AutoSkipTimeMillis", "100") + Prop("Action", "Skipped") + Prop("Transition", "PROCEED,Skipped") +
        Prop("Transition", "NEXT,Three") + "</State><State Type=\"ViewState\" Name=\"Three\">" + Prop("View", "C") +
        "</State>"));
    ASSERT_NE(menu, nullptr);
    // Frames of 33 ms; hours pass while the page enters: nothing fires before it is up.
    auto tick = [&] {
        // Time moves before the frame, so the update inside that frame sees the new value.
        g_micros += 33333;
        Frame();
    };
    // 10,000,000,000 microseconds are 10,000 seconds, nearly three hours. A delay counted from the
    // state's entry would be long over, so this shows that the time spent entering does not count.
    g_micros += 10000000000LL;
    tick();
    EXPECT_STREQ(Current(), "One");
    int frame = 0;
    while (menu->GetCurrentState()->GetPhase() != State::kPhaseRunning && frame++ < 20) tick();
    ASSERT_EQ(menu->GetCurrentState()->GetPhase(), State::kPhaseRunning);
    // The loop stops right after the frame in which the state began to run, and nothing has fired
    // yet. The skip needs an update with the page up, which is the next tick.
    EXPECT_EQ(menu->GetPendingState(), nullptr);
    EXPECT_GT(frame, 1) << "the page took frames to enter";
    tick(); // the first update with the page up
    // Depending on how far that one frame gets, the change is still pending or has already been
    // made. Either shows that the label was fired.
    EXPECT_TRUE(menu->GetPendingState() || std::string(Current()) == "Two");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    // 100 ms from the moment the page was up, then never again on this visit.
    g_micros += 99000;
    Frame();
    EXPECT_FALSE(Has("CtrlB@B event Skipped"));
    // RunUntilRunning did not move the clock, so 99,000 microseconds had passed since the page was
    // up, 1 ms short. These 1,000 make exactly 100 ms, and reaching the delay is enough to fire.
    g_micros += 1000;
    Frame();
    EXPECT_EQ(Count("CtrlB@B event Skipped"), 1u);
    // Five more seconds are fifty times the delay. A timer that started again after firing would
    // log further events here.
    for (int i = 0; i < 5; ++i) {
        g_micros += 1000000;
        Frame();
    }
    EXPECT_EQ(Count("CtrlB@B event Skipped"), 1u) << "once a visit";
    // Without the key nothing ever fires.
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Three");
    // Each round adds 4,000 seconds, more than five hours in total. The missing key leaves the
    // delay at 0, which must not be taken for a delay that is already over.
    for (int i = 0; i < 5; ++i) {
        g_micros += 4000000000LL;
        Frame();
    }
    EXPECT_STREQ(Current(), "Three");
    EXPECT_EQ(menu->GetPendingState(), nullptr);
}

// The same label is fired in both states. One has a controller, which gets the action as an event;
// Two has none, but a dialog is registered under the action's name.
TEST_F(Pages, LabelsGoToTheControllerOrOpenTheirDialog)
{
    Dialogs dialogs;
    MenuFSM* menu = Start(Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "A") + Prop("Controller", "CtrlA") +
        Prop("Action", "Hello") + Prop("Transition", "HELLO,Hello") + Prop("Transition", "NEXT,Two") +
        "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") + Prop("Dialog", "Hello,DLG_HELLO") +
        Prop("Transition", "HELLO,Hello") + "</State>"));
    ASSERT_NE(menu, nullptr);
    State* one = menu->FindState("One");
    // OnAction is called on the state directly, because the state has not begun to run at this
    // point. An action given in this phase is dropped and not stored, so it must not turn up once
    // the page is shown.
    one->OnAction("Early");
    RunUntilRunning();
    menu->FireLabel("HELLO");
    EXPECT_TRUE(Has("CtrlA@A event Hello"));
    EXPECT_FALSE(Has("CtrlA@A event Early")) << "dropped before the state ran";
    menu->FireLabel("NEXT");
    Frame();
    // This guards the check below. If the state were still running, "Late" would be delivered
    // properly and the test would prove nothing about leaving.
    ASSERT_NE(one->GetPhase(), State::kPhaseRunning);
    one->OnAction("Late");
    EXPECT_FALSE(Has("CtrlA@A event Late")) << "dropped while leaving";
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    menu->FireLabel("HELLO");
    ASSERT_EQ(dialogs.dispatcher.GetRequests().size(), 1u) << "no controller: the label opens its dialog";
    EXPECT_TRUE(dialogs.dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId("DLG_HELLO")));
}

// The page's event passes the dialog helper first. If it opens a dialog, the answer comes back
// either as an event to the controller, as for YES, or as a label for the flow, as for NO. Both
// ways are taken from the same page.
TEST_F(Pages, DialogAnswersReachTheControllerOrFireTheirLabel)
{
    Dialogs dialogs;
    MenuFSM* menu = Start(Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "A") + Prop("Controller", "CtrlA") +
        Prop("Dialog", "ASK,DLG_ASK") + Prop("DialogTrigger", "PAGE_ASK,ASK") +
        Prop("DialogResponse", "ASK.YES,SAID_YES") + Prop("DialogTransition", "ASK.NO,GO_NO") +
        Prop("Transition", "GO_NO,Two") + "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") +
        "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    // The scripted dispatcher works through its queue when told to, so each round does that and
    // then runs a frame. Until the first round, a posted dialog stays unanswered.
    auto frame = [&] {
        dialogs.dispatcher.ProcessQueue();
        Frame();
    };
    dialogs.dispatcher.SetAnswer("YES");
    ControllerAt(0)->SendEvent("PAGE_ASK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_FALSE(Has("CtrlA@A event PAGE_ASK")) << "the event opened the dialog instead";
    ASSERT_EQ(dialogs.dispatcher.GetRequests().size(), 1u);
    // The queue has not been processed yet, so the first dialog is still open. The refused event
    // must not be lost and goes on to the controller as an ordinary one.
    ControllerAt(0)->SendEvent("PAGE_ASK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_TRUE(Has("CtrlA@A event PAGE_ASK")) << "a second dialog is refused: the page handles the event";
    for (int i = 0; i < 4; ++i) frame();
    // Two events were sent but one dialog was opened, so one answer arrives. A second "SAID_YES"
    // would mean that the refused request had been queued after all.
    EXPECT_EQ(Count("CtrlA@A event SAID_YES"), 1u);
    EXPECT_STREQ(Current(), "One");

    dialogs.dispatcher.SetAnswer("NO");
    // The first dialog has been answered, so the same trigger may open one again, this time with
    // the answer that leads to a label.
    ControllerAt(0)->SendEvent("PAGE_ASK", ZUN::GVariant(), ZUN::CObjectId());
    for (int i = 0; i < 4; ++i) frame();
    RunUntilRunning(90);
    EXPECT_STREQ(Current(), "Two") << "the answer fired its label";
    // "GO_NO" is a label for the flow and not an event, so the controller must not see it although
    // it is told about the other kind of answer.
    EXPECT_FALSE(Has("CtrlA@A event GO_NO"));
}

// A label the state answers with its dialog (the main controller's question): the answer
// reaches the main controller as it reaches the layers' controllers.
TEST_F(Pages, TheAnswerOfALabelsDialogReachesTheMainController)
{
    Dialogs dialogs;
    // "ASK,ASK" maps the label "ASK" to the action "ASK", which is also the dialog's trigger. The
    // question therefore comes from the flow and not from a page, and no controller is marked as
    // the one that asked.
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") +
                               Prop("View", "1,B") + Prop("MainController", "MainCtrl") +
                               Prop("Dialog", "ASK,DLG_ASK") + Prop("DialogResponse", "ASK.YES,SAID_YES") +
                               Prop("Transition", "ASK,ASK") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    dialogs.dispatcher.SetAnswer("YES");
    menu->FireLabel("ASK");
    ASSERT_EQ(dialogs.dispatcher.GetRequests().size(), 1u);
    for (int i = 0; i < 4; ++i) {
        dialogs.dispatcher.ProcessQueue();
        Frame();
    }
    // A main controller has no page, which is why its log lines carry "-" in the place of the
    // page's name.
    EXPECT_EQ(Count("MainCtrl@- event SAID_YES"), 1u);
    EXPECT_EQ(Count("CtrlA@A event SAID_YES"), 1u);
    EXPECT_STREQ(Current(), "One");
}

// A broadcast compares the class name of the sender with the names of the pages. The page at 0
// therefore bears the name of its controller's class, so that the comparison finds a match. The
// page D has no controller and adds no line to the log.
TEST_F(Pages, LayerMessagesReachTheirTargetOrEveryOtherPage)
{
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,CtrlA,CtrlA") +
                               Prop("View", "1,B,CtrlB") + Prop("View", "2,C,CtrlB") + Prop("View", "3,D") +
                               "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    // From the controller of class "CtrlA": every page not named so.
    ControllerAt(0)->NotifyListeners(ZUN::CObjectId("M1"), nullptr, "all", LayerMessage::kBroadcast);
    EXPECT_FALSE(Has("CtrlA@CtrlA message all"));
    EXPECT_EQ(Count("CtrlB@B message all"), 1u);
    EXPECT_EQ(Count("CtrlB@C message all"), 1u);
    // From a "CtrlB" controller every page's name differs: all three.
    ControllerAt(1)->NotifyListeners(ZUN::CObjectId("M2"), nullptr, "wide", LayerMessage::kBroadcast);
    // The sender is among the receivers: its page is called "B" and its class "CtrlB", so the
    // comparison does not leave it out.
    for (const char* line : {"CtrlA@CtrlA message wide", "CtrlB@B message wide", "CtrlB@C message wide"})
        EXPECT_EQ(Count(line), 1u) << line;
    // The target is a page's name and not a class. B and C both have controllers of class CtrlB,
    // and the message must reach the one on C alone.
    ControllerAt(1)->NotifyListeners(ZUN::CObjectId("M3"), nullptr, "to C", ZUN::CObjectId("C"));
    EXPECT_EQ(Count("CtrlB@C message to C"), 1u);
    EXPECT_FALSE(Has("CtrlB@B message to C"));
    EXPECT_FALSE(Has("CtrlA@CtrlA message to C"));
}

TEST_F(Pages, ASharedDataViewCommitsOnceAFrameAndGoesWithItsPage)
{
    // The counter is static and shared by the whole process, so data views made in earlier tests
    // have to be taken off it first.
    NavBarDataView::Created() = 0;
    MenuFSM* menu = Start(Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "DV") + Prop("Controller", "CtrlA") +
        Prop("Transition", "NEXT,Two") + "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") +
        Prop("Transition", "NEXT,One") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    // The manager finds data views by id and returns them under a base type. The cast is right
    // because the id is the name of this very class.
    auto* view = static_cast<NavBarDataView*>(layers->FindDataView(ZUN::CObjectId("NavBarDataView")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(NavBarDataView::Created(), 1);
    EXPECT_EQ(PageAt(0)->GetDataReceivedCount(), 0u) << "a page with its data view is not sent \"REFRESH\"";
    // The size is asserted before the first element is read. The page must observe the object the
    // manager shares, not one of its own, which the pointer comparison below shows.
    ASSERT_EQ(PageAt(0)->GetObservedModels().size(), 1u) << "the page observes its data view";
    EXPECT_EQ(PageAt(0)->GetObservedModels()[0], view);
    Notices notices;
    view->value.AddObserver(&notices);
    // Set records the value without telling the observers. The frame commits what has been
    // written, so two writes before it give one notice.
    view->value.Set(1);
    view->value.Set(2);
    EXPECT_EQ(notices.count, 0);
    Frame();
    EXPECT_EQ(notices.count, 1) << "two writes, one commit";
    Frame();
    // A frame without a new write commits nothing, so the count stays where it was.
    EXPECT_EQ(notices.count, 1);
    // The observer is a local and the data view is about to be freed with its page, so they are
    // parted while both exist. The view pointer must not be used after the next state change.
    view->value.RemoveObserver(&notices);

    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    EXPECT_EQ(layers->FindDataView(ZUN::CObjectId("NavBarDataView")), nullptr) << "gone with its page";
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "One");
    EXPECT_NE(layers->FindDataView(ZUN::CObjectId("NavBarDataView")), nullptr);
    // The counter goes from 1 to 2: Two names no data view, so the first object was freed and the
    // return to One built another.
    EXPECT_EQ(NavBarDataView::Created(), 2) << "the next page that names it makes a new one";

    // The reset takes away layers, pages and the machine the manager followed while the flow
    // itself still exists. The test touches neither the flow nor a page after this.
    layers->Reset();
    EXPECT_EQ(layers->GetDataViewCount(), 0u) << "a reset frees the pages and the data views they shared";
    // Both layer sets empty, the change idle and no machine followed.
    EXPECT_TRUE(layers->GetCurrent().Empty());
    EXPECT_TRUE(layers->GetRequested().Empty());
    EXPECT_EQ(layers->GetState(), Layers::LayerManager::kStateIdle);
    EXPECT_EQ(layers->GetMachine(), nullptr);
    EXPECT_EQ(layers->GetPoolSize(), 0u);
}

// ---- packages ----

TEST_F(Pages, PackagesGoForwardAndComeBackOnlyToTheStateThatSavedThem)
{
    MenuFSM* menu = Start(Flow(
        "<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "A") + Prop("Controller", "CtrlA") +
        Prop("Transition", "NEXT,Two") + "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") +
        Prop("Controller", "CtrlB") + Prop("Transition", "NEXT,Three") +
        "</State><State Type=\"ViewState\" Name=\"Three\">" + Prop("View", "C") + Prop("Controller", "CtrlA") +
        "</State>"));
    ASSERT_NE(menu, nullptr);
    // Classes named here put a choice into their packages, and other classes add nothing. CtrlA is
    // left out, so B has nothing to read when it opens.
    Declaring() = {"CtrlB"};
    RunUntilRunning();
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    for (const std::string& line : Log()) EXPECT_EQ(line.find("CtrlB@B reads"), std::string::npos) << line;
    EXPECT_TRUE(Has("CtrlB@B activated"));

    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Three");
    // The choice is named after the page that made it, "Choice" plus "B". The reading line thus
    // shows who made it as well as that it arrived.
    EXPECT_TRUE(Has("CtrlA@C reads input ChoiceB=7")) << "B's choice handed on";
    // Leaving forwards fills two packages: the output for the next state, and an internal one kept
    // for the state itself in case the flow comes back to it.
    EXPECT_TRUE(Has("CtrlB@B fills internal"));

    Log().clear();
    // None of the states has a transition for "BACK". The flow answers the label itself by
    // returning to the state before.
    menu->FireLabel("BACK");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    EXPECT_TRUE(Has("CtrlB@B reads internal ChoiceB=7")) << "its own choice found again";
    // The line that must be absent at the end has just been logged by the return to Two, so it has
    // to be cleared away first.
    Log().clear();
    menu->FireLabel("BACK");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "One");
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    // Two was left by "BACK" this time, so its internal package is gone and a new visit starts
    // with nothing. Keeping it would show an old choice on a page entered afresh.
    EXPECT_FALSE(Has("CtrlB@B reads internal ChoiceB=7")) << "left by going back: nothing kept";
}

// The outputs are collected in two passes, first the declarations of every controller and then
// their values. The package can be allocated once between them, since its full contents are known
// by then.
TEST_F(Pages, LayeredControllersAllDeclareBeforeOneAllocation)
{
    MenuFSM* menu = Start(Flow(
        "<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") + Prop("View", "3,B,CtrlB") +
        Prop("MainController", "MainCtrl") + Prop("Transition", "NEXT,Two") +
        "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "C") + Prop("Controller", "CtrlA") +
        "</State>"));
    ASSERT_NE(menu, nullptr);
    Declaring() = {"CtrlA", "CtrlB", "MainCtrl"};
    RunUntilRunning();
    ASSERT_NE(layers->GetMainController(), nullptr);
    EXPECT_TRUE(Has("MainCtrl@- activated"));
    // The main controller is told about both layers, A at 0 and B at 3. The empty places between
    // them do not count.
    EXPECT_EQ(layers->GetMainController()->GetPageCount(), 2u);
    EXPECT_EQ(ControllerAt(3)->GetMainController(), layers->GetMainController());
    Log().clear();
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    // Within each pass the layers come by position and the main controller last. A "fills" line
    // before the last "declares" line would mean a controller wrote to a package that could still
    // grow.
    const std::vector<std::string> order = {"CtrlA@A declares output", "CtrlB@B declares output",
                                            "MainCtrl@- declares output", "CtrlA@A fills output",
                                            "CtrlB@B fills output", "MainCtrl@- fills output"};
    std::vector<std::string> seen;
    // The log also holds lines about activation, freeing and input packages. The filter leaves the
    // output lines in the order in which they were written.
    for (const std::string& line : Log())
        if (line.find(" output") != std::string::npos) seen.push_back(line);
    EXPECT_EQ(seen, order);
    // One package carries the choices of three controllers. "Choice-" is the main controller's,
    // named after the "-" it has in place of a page.
    EXPECT_TRUE(Has("CtrlA@C reads input ChoiceA=7 ChoiceB=7 Choice-=7"));
    EXPECT_TRUE(Has("MainCtrl@- freed"));
}

TEST_F(Pages, OnlyAnExitLayersLabelClosesALayeredStatesPagesAndTheInputWaitsForTheNewOnes)
{
    // Both states ask for A at 1 with the same controller class, so by comparison alone the page
    // would be kept on each change. Whether it is rebuilt depends entirely on the label: "QUIT" is
    // listed in "ExitLayersTransitions" and "NEXT" is not.
    MenuFSM* menu = Start(Flow(
        "<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "1,A,CtrlA") +
        Prop("ExitLayersTransitions", "QUIT") + Prop("Transition", "NEXT,Two") + Prop("Transition", "QUIT,Two") +
        Prop("Dialog", "Hello,DLG_HELLO") + Prop("Transition", "HELLO,Hello") +
        "</State><State Type=\"LayeredViewState\" Name=\"Two\">" + Prop("View", "1,A,CtrlA") +
        Prop("Transition", "BACK_TO_ONE,One") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    Widgets::View* page = PageAt(1);
    ASSERT_NE(page, nullptr);
    {
        // A layered state's labels always go to its dialogs, never to a page.
        Dialogs dialogs;
        menu->FireLabel("HELLO");
        EXPECT_EQ(dialogs.dispatcher.GetRequests().size(), 1u);
        EXPECT_FALSE(Has("CtrlA@A event Hello"));
        // The dialog has not been answered and would still be open. It is closed before the block
        // ends, because the dispatcher it was posted through goes away there.
        static_cast<LayeredViewState*>(menu->GetCurrentState())->GetSettings().dialog.Close();
    }
    menu->FireLabel("NEXT");
    Frame();
    EXPECT_TRUE(player.IsHolding()) << "the movies' input waits while the flow changes state";
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    EXPECT_FALSE(player.IsHolding());
    EXPECT_EQ(PageAt(1), page) << "not an exit label: the page stayed up for the next state";
    EXPECT_FALSE(Has("CtrlA@A freed"));

    menu->FireLabel("BACK_TO_ONE");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "One");
    EXPECT_EQ(PageAt(1), page);
    menu->FireLabel("QUIT");
    // The loop stops as soon as Two is current and its page exists. RunUntilRunning would go on
    // until the page is shown, and the hold checked below would already be over.
    int frames = 0;
    while (!(menu->GetCurrentState() == menu->FindState("Two") && PageAt(1)) && frames++ < 60) Frame();
    EXPECT_TRUE(Has("CtrlA@A freed")) << "an exit label closes the layers";
    ASSERT_NE(PageAt(1), nullptr);
    // The log is not cleared in this test: one activation is from the start and one follows
    // "QUIT", while "NEXT" and "BACK_TO_ONE" add none. Comparing pointers would not show this,
    // since a new page may get the address of the freed one.
    EXPECT_EQ(Count("CtrlA@A activated"), 2u) << "the page was built again";
    EXPECT_TRUE(player.IsHolding()) << "until the new page is shown";
    RunUntilRunning(90);
    EXPECT_FALSE(player.IsHolding());
}

// The change goes from a layered state to a ViewState, and the page and its controller are kept.
// The controller is then both the one that saved the package and the one that reads it, so keeping
// it must not skip either step.
TEST_F(Pages, APageKeptAtZeroByAViewStateReadsAndSavesItsPackages)
{
    MenuFSM* menu = Start(Flow(
        "<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") + Prop("View", "2,B") +
        Prop("Transition", "NEXT,Two") + "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "A") +
        Prop("Controller", "CtrlA") + Prop("Transition", "NEXT,Three") +
        "</State><State Type=\"ViewState\" Name=\"Three\">" + Prop("View", "C") + Prop("Controller", "CtrlB") +
        "</State>"));
    ASSERT_NE(menu, nullptr);
    Declaring() = {"CtrlA"};
    RunUntilRunning();
    Widgets::View* page = PageAt(0);
    ViewController* controller = ControllerAt(0);
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    EXPECT_EQ(PageAt(0), page);
    EXPECT_EQ(ControllerAt(0), controller) << "same page, same controller class";
    EXPECT_EQ(At(2), nullptr);
    EXPECT_TRUE(Has("CtrlA@A reads input ChoiceA=7")) << "the kept controller read what it saved in One";
    // "CtrlA@A declares output" was already logged on leaving One. After the clearing, the line
    // can come only from leaving Two.
    Log().clear();
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Three");
    EXPECT_TRUE(Has("CtrlA@A declares output"));
    EXPECT_TRUE(Has("CtrlB@C reads input ChoiceA=7"));
}

// Pages live in the layer manager and can outlast the flow that opened them. The label target, the
// dialog helper and both parameter sets belong to the flow or its states, so a page that kept them
// would point at freed objects.
TEST_F(Pages, AFlowGoingAwayLeavesItsPagesNothingOfItsOwn)
{
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") +
                               Prop("ControllerParam", "Count,int,3") + Prop("ViewParam", "Mode,int,1") +
                               Prop("Dialog", "ASK,DLG_ASK") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    ViewController* controller = ControllerAt(0);
    ASSERT_NE(controller, nullptr);
    ZUN::GVariant count;
    ASSERT_TRUE(controller->GetParameter("Count", count));
    EXPECT_EQ(count.GetInt(), 3);
    EXPECT_EQ(controller->GetLabelTarget(), static_cast<IFSMTransitionHandler*>(menu));
    EXPECT_NE(controller->GetDialogHelper(), nullptr);
    ASSERT_NE(PageAt(0)->GetViewParameters(), nullptr);
    // The owner is given a value that is not null, so the check after the reset shows that it was
    // really cleared.
    controller->SetOwner(reinterpret_cast<CMacroController*>(&player));
    // The machine and its states are destroyed here, so menu must not be used below. The
    // controller and the page are still reached through the layers.
    flow.reset();
    EXPECT_EQ(ControllerAt(0), controller) << "the page stays up";
    EXPECT_EQ(controller->GetOwner(), nullptr);
    EXPECT_EQ(controller->GetLabelTarget(), nullptr);
    EXPECT_EQ(controller->GetDialogHelper(), nullptr);
    EXPECT_FALSE(controller->GetParameter("Count", count));
    EXPECT_EQ(PageAt(0)->GetViewParameters(), nullptr);
}

// A page moving its own widgets locks every page's navigation through the callbacks the
// manager handed it, nested views included, and unlocking gives each movie back what it had.
TEST_F(Pages, LockingTheLayerViewsStopsEveryPagesNavigationAndUnlockingRestoresEachAsItWas)
{
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,CtrlA") +
                               Prop("View", "2,B,CtrlB") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    Widgets::View* a = PageAt(0);
    Widgets::View* b = PageAt(2);
    ASSERT_TRUE(a && b);
    // The nested view is a local of the test, while its parent belongs to the layers and lives on
    // after the body. It is therefore taken out of the parent again on the last line.
    Widgets::View nested(nullptr, "Nested", nullptr);
    a->AddChildView(&nested);
    // The two pages start with opposite settings. An unlock that simply switched navigation on
    // everywhere, or left it off, would fail for one of them.
    a->SetNavigationEnabled(true);
    b->SetNavigationEnabled(false);
    ASSERT_TRUE(a->IsNavigationEnabled());
    ASSERT_FALSE(b->IsNavigationEnabled());

    a->SuspendAllNavigation(); // the manager's lock, as the page calls it
    for (Widgets::View* view : {a, b, &nested}) EXPECT_TRUE(view->IsNavigationSuspended()) << view->GetName();
    EXPECT_FALSE(a->IsNavigationEnabled());
    EXPECT_FALSE(b->IsNavigationEnabled());
    // If the second lock remembered the state afresh, it would store "off" for A and the restore
    // would leave A dead. One restore also ends both locks, so they are not counted.
    layers->LockLayerViews(); // locked twice: what was remembered stays
    a->RestoreAllNavigation();
    for (Widgets::View* view : {a, b, &nested}) EXPECT_FALSE(view->IsNavigationSuspended()) << view->GetName();
    EXPECT_TRUE(a->IsNavigationEnabled());
    EXPECT_FALSE(b->IsNavigationEnabled());

    // A page switching its navigation on while locked gets it once unlocked, not before.
    layers->LockLayerViews();
    // While the lock holds, the call changes what is remembered for B and not its live state, so
    // the unlock switches on a page that was off when the lock began.
    b->SetNavigationEnabled(true);
    EXPECT_FALSE(b->IsNavigationEnabled());
    layers->UnlockLayerViews();
    EXPECT_TRUE(b->IsNavigationEnabled());
    a->RemoveChildView(&nested);
}

TEST(LayerSets, ALayerSetStartsWithOneLayerAndRefusesPositionsPastNine)
{
    Layers::LayerSet set;
    // The addresses are made up and point at nothing. This works because the set stores and
    // compares the pointers without reading through them.
    auto* first = reinterpret_cast<Layers::ViewLayer*>(uintptr_t(0x10));
    auto* second = reinterpret_cast<Layers::ViewLayer*>(uintptr_t(0x20));
    EXPECT_EQ(set.SetLayer(first, 5), nullptr) << "nothing there before";
    EXPECT_EQ(set.SetLayer(second, 5), first) << "the one replaced";
    EXPECT_EQ(set.Get(5), second);
    // A refused position returns null, the same as a free place would, so the return value alone
    // does not tell the two apart. At this point the first layer is nowhere in the set, and Find
    // giving -1 shows that nothing was stored.
    for (int32_t position : {10, 11, -1}) {
        EXPECT_EQ(set.SetLayer(first, position), nullptr) << position;
        EXPECT_EQ(set.Find(first), -1) << position;
    }
    // Starting with one layer also empties the other places. The second layer was still at 5 and
    // must be gone afterwards.
    set.InitWithLayer(first);
    EXPECT_EQ(set.Get(0), first);
    for (int32_t position = 1; position < Layers::kLayerCount; ++position) EXPECT_EQ(set.Get(position), nullptr) << position;
    // Setting null clears a place and hands back the layer that stood there, after which no place
    // is filled.
    EXPECT_EQ(set.SetLayer(nullptr, 0), first);
    EXPECT_TRUE(set.Empty());
}

// The end of a movie and the end of a layer are different events. The movie goes when it has
// played out, but the layer stays in its place with its controller, which still has a package to
// fill when the state is left.
TEST_F(Pages, APageWhoseMovieEndsByItselfKeepsItsControllerUntilItsStateIsLeft)
{
    MenuFSM* menu = Start(Flow("<State Type=\"ViewState\" Name=\"One\">" + Prop("View", "Short") +
                               Prop("Controller", "CtrlA") + Prop("Transition", "NEXT,Two") +
                               "</State><State Type=\"ViewState\" Name=\"Two\">" + Prop("View", "B") +
                               Prop("Controller", "CtrlB") + "</State>"));
    ASSERT_NE(menu, nullptr);
    Declaring() = {"CtrlA"};
    RunUntilRunning();
    // These frames let the short movie run to its end while the flow stays in the same state.
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(At(0)->GetLayerState(), Layers::ViewLayer::kClosed) << "the movie played to its end";
    EXPECT_EQ(player.GetMovieCount(), 0u);
    EXPECT_FALSE(Has("CtrlA@Short freed"));
    menu->FireLabel("NEXT");
    RunUntilRunning(90);
    ASSERT_STREQ(Current(), "Two");
    // The controller hands on its choice although its movie no longer exists, and it is freed
    // after that. Freeing it together with the movie would lose the choice that B reads below.
    EXPECT_TRUE(Has("CtrlA@Short fills output"));
    EXPECT_TRUE(Has("CtrlA@Short freed"));
    EXPECT_TRUE(Has("CtrlB@B reads input ChoiceShort=7"));
}

namespace {
// A controller that looks its page's visibility action up as it starts.
class ActionProbe : public Probe {
public:
    // The type is derived from ViewController's, and its name is the id under which the test
    // registers the creator and which the "View" text uses.
    static constexpr ZUN::TypeDescriptor kType{"ActionProbe", &ViewController::kType};
    ActionProbe(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                CMacroController* owner)
        : Probe("ActionProbe", page, registry, target, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The lookup happens at the moment the controller starts, so the log records whether the page
    // already had its actions then. A check made by the test afterwards could not tell the order.
    void OnActivate() override
    {
        Note(GetMainPageAction(ZUN::CObjectId("SetVisibleAction")).IsEmpty() ? "finds no action" : "finds its action");
    }
};
} // namespace

TEST_F(Pages, APageBuiltForALayerHasItsActionsBeforeItsControllerStarts)
{
    // The creator must be registered before Start, because the flow's text asks for a controller
    // of this class by name.
    flows->RegisterControllerCreator(&CreateControllerObject<ActionProbe>, ActionProbe::kType.GetId());
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "0,A,ActionProbe") +
                               Prop("View", "2,B") + "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    ASSERT_STREQ(Current(), "One");
    EXPECT_TRUE(Has("ActionProbe@A finds its action"));
    // With a controller or without, each page answers the view's actions, and they act on its movie.
    for (int32_t position : {0, 2}) {
        Widgets::View* page = PageAt(position);
        ASSERT_NE(page, nullptr) << position;
        // The ten names listed below are the complete set, so the count also catches an action
        // that was added twice or under another name.
        EXPECT_EQ(page->GetActionCount(), 10u) << position;
        for (const char* name : {"SetVisibleAction", "DisableFocusAction", "EnableFocusAction", "PlayAction",
                                 "StopAction", "GoToFrameAction", "GoToLabelAction", "DirectLoadTexture",
                                 "DirectLoadTextureLib", "DirectUnloadTexture"})
            EXPECT_FALSE(page->GetParameterById(ZUN::CObjectId(name)).IsEmpty()) << position << " " << name;
        // The movie is first seen to be visible, so that its being hidden afterwards can be put
        // down to the action.
        ASSERT_TRUE(page->GetMovie()->IsVisible());
        // The parameter holds a callable value, which takes its arguments as a list of variants.
        // The single false asks for the movie to be hidden.
        page->GetParameterById(ZUN::CObjectId("SetVisibleAction"))({ZUN::GVariant::FromBool(false)});
        EXPECT_FALSE(page->GetMovie()->IsVisible()) << position;
    }
}

// A page kept from the state before draws over a page the new state opens at a lower position
// (the nav bar kept over a full-screen page): the screen's movies stand in their layers' order.
TEST_F(Pages, APageKeptAtAHigherPositionDrawsOverOneOpenedBelowIt)
{
    MenuFSM* menu = Start(Flow("<State Type=\"LayeredViewState\" Name=\"One\">" + Prop("View", "1,B,CtrlB") +
                               Prop("Transition", "NEXT,Two") + "</State><State Type=\"LayeredViewState\" Name=\"Two\">" +
                               Prop("View", "0,A,CtrlA") + Prop("View", "1,B,CtrlB") + Prop("View", "2,C,CtrlA") +
                               "</State>"));
    ASSERT_NE(menu, nullptr);
    RunUntilRunning();
    ASSERT_STREQ(Current(), "One");
    Widgets::View* kept = PageAt(1);
    ASSERT_NE(kept, nullptr);
    menu->FireLabel("NEXT");
    RunUntilRunning();
    ASSERT_STREQ(Current(), "Two");
    ASSERT_EQ(PageAt(1), kept);
    ASSERT_EQ(player.GetMovieCount(), 3u);
    // The player draws its movies in their order: A, then the kept B, then C.
    const Widgets::View* pages[] = {PageAt(0), kept, PageAt(2)};
    // B's movie existed before those of A and C. If new movies were simply added at the end, the
    // order would be B, A, C and the first comparison would fail.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(pages[i], nullptr) << i;
        EXPECT_EQ(player.GetMovieAt(i), pages[i]->GetMovie()) << "the page at position " << i;
    }
}
