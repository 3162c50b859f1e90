// A page's view at work: button transitions and labels become its controller's events,
// "FRM_NAV_EXIT" plays out or closes its child views (a child movie without the label ends
// at once), event notifications forward data events, navigation is suspended while
// building and passed between views, the actions it offers, and children entered under a
// name already taken.
#include "libs/widget/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DefaultTransitionBehaviour.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/I3dWorld.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Button.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"
#include "libs/widget/WrappedProperty.h"

namespace {

using Widgets::View;

// The main timeline: "FRM_NAV_EN" on frame 2, "FRM_NAV_EXIT" on frame 10, 20 frames.
std::vector<uint8_t> LabelledMovie()
{
    // A label is written before the ShowFrame that closes its frame, so "FRM_NAV_EN" falls on
    // frame 2 and not on frame 3. At 30 frames per second one Update of 1/30 second plays one
    // frame.
    MovieWriter w(1280, 720, 30.0f);
    for (int frame = 1; frame <= 20; ++frame) {
        if (frame == 2) w.FrameLabel("FRM_NAV_EN");
        if (frame == 10) w.FrameLabel("FRM_NAV_EXIT");
        w.ShowFrame();
    }
    std::vector<uint8_t> bytes = w.Finish(false);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns the bytes.
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// A movie that stops on its only frame and has no label at all.
std::vector<uint8_t> StillMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    // The stop belongs to frame 1, so playing time does not bring the movie to its end. When it
    // ends in a test, something other than the timeline's own course has ended it.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Writes every event as "name value-type sender-is-empty".
class Controller : public Widgets::IActionController {
public:
    explicit Controller(std::vector<std::string>* log) : m_log(log) {}
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override
    {
        // The text is read only from a string value, so the other types appear by their type
        // number alone. A label "Half" gives "FRAME_LABEL_REACHED type 9 'Half' from view".
        std::string value_text = value.GetType() == ZUN::GVariant::kString ? " '" + value.GetStringRef() + "'" : "";
        // A sender is reduced to empty or not. Tests that need to know which view has sent an
        // event compare its id separately.
        m_log->push_back(std::string(name) + " type " + std::to_string(value.GetType()) + value_text +
                         (sender.IsEmpty() ? " from nobody" : " from view"));
    }

private:
    std::vector<std::string>* m_log;
};

// Writes into the same log as Controller, so a test can check who was told first. The log has to
// be set before the observer is subscribed.
struct Displayed : View::LifeTimeObserver {
    std::vector<std::string>* log = nullptr;
    void OnViewDisplayed(View* view) override { log->push_back("displayed " + view->GetName()); }
};

// A child view that answers the transitions routed to it.
class Answering : public View {
public:
    using View::View;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override
    {
        routed.push_back(slot.name);
        // A value that View itself does not give in these tests, where 0 and -1 are expected. A 5
        // returned by the parent therefore proves that the answer of the child was passed back.
        return 5;
    }
    std::vector<std::string> routed;
};

// A view that keeps the labels its movie reaches.
class Labels : public View {
public:
    using View::View;
    int32_t OnFrameLabel(const char* label) override
    {
        // Noted before the base handles the label, and the base is still called, so a recorded
        // label has its usual effect on navigation and events.
        reached.push_back(label);
        return View::OnFrameLabel(label);
    }
    std::vector<std::string> reached;
};

// A page that reads its parameters: it counts the calls and passes them on.
class ReadsParameters : public View {
public:
    using View::View;
    void InitFromParameters() override
    {
        ++reads;
        // The base call carries the reading on to the nested views. Without it the views below
        // this one would count no calls.
        View::InitFromParameters();
    }
    int32_t reads = 0;
};

struct CountingLayerCallback : View::LayerCallback {
    void OnLayerCallback(View* view) override { seen.push_back(view); }
    std::vector<View*> seen;
};

template <typename T = View>
View* NewView(CXR_ZFlashFile* movie, const char* name, View* parent)
{
    return Widgets::Descriptors::CreateViewObject<T>(movie, name, parent);
}

class PageViewTest : public ::testing::Test {
protected:
    // A view of its own movie, entered under its parent.
    template <typename T = View>
    T* Open(const char* name, View* parent = nullptr, const std::vector<uint8_t>* bytes = nullptr)
    {
        // The name serves as the movie's file name, while the content comes from memory, so no
        // file has to exist under it.
        const std::string file = std::string("Menu\\") + name + ".mwf";
        // Without bytes of its own a view gets the movie with the two navigation labels.
        if (!bytes) bytes = &m_bytes;
        const int32_t key = player.OpenMovieImage(file.c_str(), bytes->data(), bytes->size(), parent == nullptr);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        auto* view = static_cast<T*>(NewView<T>(movie, name, parent));
        view->SetPlayer(&player);
        // The movie reports labels and transitions to the view set here, so it has to be connected
        // before the player is updated.
        movie->SetView(view, 0);
        // The parent keeps the child from here on and deletes it with itself. A view opened
        // without a parent and not stored in root has to be deleted by the test.
        if (parent) parent->AddChildView(view);
        return view;
    }
    static Widgets::Button* NewButton(const char* name, const char* response)
    {
        auto* button = static_cast<Widgets::Button*>(Widgets::Descriptors::CreateWidgetObject<Widgets::Button>(name));
        button->SetResponse(response);
        return button;
    }
    // Turns a comma-separated text into the list type that the view takes, so
    // "FRAME_LABEL_REACHED,string,Half" is three entries.
    static PropertyStringList32 List(const char* text) { return PropertyStringList32(text); }
    // Runs before the members are destroyed, so the views go while the player and the controller
    // still exist. A test that deletes root itself sets it to null, which keeps it from being
    // deleted twice here.
    void TearDown() override { MemDeleteObject(root); }

    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes = LabelledMovie();
    std::vector<uint8_t> m_still = StillMovie();
    std::vector<std::string> log;
    Controller controller{&log};
    View* root = nullptr;
};

} // namespace

// The response of a button replaces its name in the queued transition and is sent to the
// controller as well. A button with an empty response is treated as if it had none.
TEST_F(PageViewTest, AButtonTransitionWithAnActionQueuesOneTransitionAndSendsItOnce)
{
    root = Open("Root");
    root->AddWidget(NewButton("BTN_Start", "START_RACE"));
    root->AddWidget(NewButton("BTN_Silent", ""));
    auto* child = Open<Answering>("Child", root);
    // Only an expected name is passed to a child. BTN_Start is not in this list, and its own
    // response has dealt with it in any case.
    child->AddExpectedTransitions(List("BTN_Silent"));
    root->SetController(&controller);
    CXR_ZTransitionMng* transitions = root->GetMovie()->GetTransitionMng();
    // Taken before the press, because opening the movies may already have queued something. It is
    // also the index at which the new slot will stand.
    const int32_t pending = transitions->GetPendingCount();

    CXR_ZTransitionSlot pressed;
    pressed.Set("BTN_Start", CXR_ZTransitionMng::kButtonKind, nullptr);
    // The result 0 says that the page itself has handled the transition.
    EXPECT_EQ(root->OnTransition(pressed), 0);
    ASSERT_EQ(transitions->GetPendingCount(), pending + 1);
    const CXR_ZTransitionSlot& queued = transitions->GetSlot(pending);
    EXPECT_STREQ(queued.name, "START_RACE");
    EXPECT_EQ(queued.kind, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"START_RACE type 2 from nobody"}));
    EXPECT_TRUE(child->routed.empty());

    // An empty action is no action: the transition goes on to the child expecting it.
    log.clear();
    CXR_ZTransitionSlot silent;
    silent.Set("BTN_Silent", CXR_ZTransitionMng::kButtonKind, nullptr);
    EXPECT_EQ(root->OnTransition(silent), 5);
    EXPECT_EQ(child->routed, (std::vector<std::string>{"BTN_Silent"}));
    EXPECT_TRUE(log.empty());
    // The silent button adds nothing to the page's queue; its transition was answered by the child
    // instead.
    EXPECT_EQ(transitions->GetPendingCount(), pending + 1);
    // A name the children do not expect is the base's.
    CXR_ZTransitionSlot other;
    other.Set("BTN_Nowhere", CXR_ZTransitionMng::kButtonKind, nullptr);
    EXPECT_EQ(root->OnTransition(other), -1);
}

// The slots have the same kind and differ in name, so it is the name that decides. The comparison
// ignores case but takes the whole name: "MOVIEEND_NOT" begins like the real one and has no
// effect.
TEST_F(PageViewTest, MovieEndInAnyCaseEndsTheNavigationAndNavDisClearsIt)
{
    root = Open("Root");
    EXPECT_FALSE(root->IsNavigationEnded());
    CXR_ZTransitionSlot end;
    end.Set("movieEnd", CXR_ZTransitionMng::kMovieEnd, nullptr);
    root->OnTransition(end);
    EXPECT_TRUE(root->IsNavigationEnded());
    root->OnFrameLabel("frm_nav_dis");
    EXPECT_FALSE(root->IsNavigationEnded());
    end.Set("MOVIEEND_NOT", CXR_ZTransitionMng::kMovieEnd, nullptr);
    root->OnTransition(end);
    EXPECT_FALSE(root->IsNavigationEnded()) << "only the whole name";
}

TEST_F(PageViewTest, NavExitPlaysEachChildOutOrClosesThoseThatExitByClosing)
{
    root = Open("Root");
    auto* played = Open<Labels>("Played", root);
    View* closed = Open("Closed", root);
    closed->SetExitByClosing(true);
    // Read now, because the view gives up its movie when it is closed, and the key is then the one
    // way left to ask the player for it.
    const int32_t closedKey = closed->GetMovie()->GetKey();
    CXR_ZFlashFile* playedMovie = played->GetMovie();
    // Navigation is switched on first, so finding it off after the exit label shows that the exit
    // has switched it off.
    playedMovie->GetNavigationMng()->SetEnabled(true);

    root->OnFrameLabel("Frm_Nav_Exit");
    EXPECT_FALSE(playedMovie->GetNavigationMng()->IsEnabled());
    // Drops the labels met so far, so the next Update alone decides what is in the list.
    played->reached.clear();
    player.Update(1.0f / 30.0f);
    // Played has not been updated before, so playing on from its start would not have reached
    // frame 10 in one step. The exit has moved it to the label.
    EXPECT_EQ(played->reached, (std::vector<std::string>{"FRM_NAV_EXIT"})) << "its next frame is its exit";
    EXPECT_EQ(player.FindMovie(closedKey), nullptr) << "closed instead of played";
    EXPECT_EQ(closed->GetMovie(), nullptr);
    EXPECT_TRUE(root->IsNavigationEnded());
    // Closing takes the movie and leaves the view, which still belongs to the page and is deleted
    // with it.
    EXPECT_EQ(root->GetChildViewCount(), 2u) << "the closed child stays the page's";
}

TEST_F(PageViewTest, NavExitEndsAtOnceAChildWhoseMovieHasNoExitLabel)
{
    // The menus' transition behaviour ends a movie whose timeline ends.
    CXR_ZDefaultTransitionBehaviour behaviour;
    // The player keeps a pointer to this local object. It is taken back at the end of the test,
    // because the player lives on until after TearDown.
    player.SetTransitionBehaviour(&behaviour);
    root = Open("Root");
    View* still = Open("Still", root, &m_still);
    CXR_ZFlashFile* stillMovie = still->GetMovie();
    ASSERT_NE(stillMovie, nullptr);
    const int32_t stillKey = stillMovie->GetKey();
    // Shows that time alone does not end this movie, so its end further down has to come from the
    // exit label of the page.
    for (int i = 0; i < 3; ++i) player.Update(1.0f / 30.0f);
    ASSERT_EQ(player.FindMovie(stillKey), stillMovie) << "the still movie rests on its frame";

    // The child has no "FRM_NAV_EXIT" to be moved to. If it simply stayed on its frame, the page
    // would wait for an exit that does not come.
    root->OnFrameLabel("FRM_NAV_EXIT");
    for (int i = 0; i < 3; ++i) player.Update(1.0f / 30.0f);
    EXPECT_TRUE(still->IsNavigationEnded()) << "its timeline ended";
    EXPECT_EQ(player.FindMovie(stillKey), nullptr) << "its movie is gone, so the page's exit can finish";
    EXPECT_EQ(still->GetMovie(), nullptr);
    player.SetTransitionBehaviour(nullptr);
}

TEST_F(PageViewTest, NavEnTellsTheLifeTimeObserversThenTheControllerEvenWhileThePlayerHolds)
{
    root = Open("Root");
    Displayed displayed;
    displayed.log = &log;
    SubscriberHelper<View::LifeTimeObserver> subscriber(&displayed);
    // The subscriber goes through the publisher of this one view, so the display of other views
    // would not be heard.
    subscriber.SetPublisher(&root->GetLifeTimePublisher());
    root->OnFrameLabel("FRM_NAV_EN");
    EXPECT_EQ(log, (std::vector<std::string>{"displayed Root"})) << "no controller: the observers only";
    log.clear();
    root->SetController(&controller);
    // A held player stops the forwarding of event notifications, but not this announcement: the
    // observers and the controller are both told while the hold lasts.
    player.Hold();
    root->OnFrameLabel("frm_nav_en");
    player.ResumeAfterHold();
    EXPECT_EQ(log, (std::vector<std::string>{"displayed Root", "VIEW_DISPLAYED type 2 from nobody"}));
    // Root is deleted in TearDown, after the locals of this test are gone, so the observer is
    // taken off the view while both still exist.
    subscriber.SetPublisher(nullptr);
}

// A notification with one entry forwards every label with its text as the value. One with a value
// forwards just the equal label, as an event named like it. The trailing int 7 turns the value of
// "Done" from type 0 into type 2.
TEST_F(PageViewTest, EventNotificationsForwardEveryLabelOrOnlyTheEqualOneAndNothingWhileHeld)
{
    root = Open("Root");
    root->SetController(&controller);
    root->AddEventNotification(List("FRAME_LABEL_REACHED"));
    root->AddEventNotification(List("FRAME_LABEL_REACHED,string,Half"));
    root->AddEventNotification(List("FRAME_LABEL_REACHED,string,Done,x,int,7"));
    // "Half" meets the general entry and its own, "Quarter" the general one alone, "Done" the
    // general one and its own. That makes 2 + 1 + 2 = 5 events, in the order in which the
    // notifications were added.
    root->OnFrameLabel("Half");
    root->OnFrameLabel("Quarter");
    root->OnFrameLabel("Done");
    EXPECT_EQ(log, (std::vector<std::string>{"FRAME_LABEL_REACHED type 9 'Half' from view", "Half type 0 from view",
                                             "FRAME_LABEL_REACHED type 9 'Quarter' from view",
                                             "FRAME_LABEL_REACHED type 9 'Done' from view", "Done type 2 from view"}));
    log.clear();
    player.Hold();
    root->OnFrameLabel("Half");
    // A direct PublishEvent follows the same rule as a label and is dropped during the hold.
    // Neither is kept for later, since the log is still empty after the resume.
    root->PublishEvent(ZUN::CObjectId("FRAME_LABEL_REACHED"), ZUN::GVariant::FromText("Half"));
    player.ResumeAfterHold();
    EXPECT_TRUE(log.empty()) << "dropped while the player holds";
    root->PublishEvent(ZUN::CObjectId("OTHER_EVENT"), ZUN::GVariant::FromText("Half"));
    EXPECT_TRUE(log.empty()) << "another data event";
}

TEST_F(PageViewTest, NavigationWaitsWhileSuspendedAndPassesBetweenViews)
{
    root = Open("Root");
    View* bar = Open("Bar", root);
    View* panel = Open("Panel", root);
    root->SetNavigationEnabled(true);
    // Suspending switches the navigation off at once and reaches the child views, while the wish
    // last set is remembered for the resume.
    root->SuspendNavigation();
    EXPECT_FALSE(root->IsNavigationEnabled());
    EXPECT_TRUE(bar->IsNavigationSuspended());
    root->SetNavigationEnabled(true);
    EXPECT_FALSE(root->IsNavigationEnabled()) << "only the wish while suspended";
    // The wish changes from true to false while suspended. At the resume the later one counts, so
    // the navigation stays off although it was on before the suspension.
    root->SetNavigationEnabled(false);
    root->ResumeNavigation();
    EXPECT_FALSE(root->IsNavigationEnabled()) << "the last wish applies at resume";
    EXPECT_FALSE(bar->IsNavigationSuspended());
    root->SetNavigationEnabled(true);
    EXPECT_TRUE(root->IsNavigationEnabled());

    auto held = [](View* v) { return v->GetMovie()->GetNavigationMng()->IsHeld(); };
    bar->SetIndependentNavigation(true);
    // Released by hand, so the bar starts out not held. It would be held like the panel if taking
    // the navigation also reached independent views.
    bar->GetMovie()->GetNavigationMng()->SetHold(false);
    // The view that takes the navigation is released and the other dependent views of the page are
    // held, so one of them reacts at a time.
    root->TakeNavigation();
    EXPECT_FALSE(held(root));
    EXPECT_TRUE(held(panel));
    EXPECT_FALSE(held(bar)) << "independent navigation is left alone";
    root->ReleaseNavigation();
    EXPECT_EQ(root->GetNavigationStackSize(), 1u) << "one view on the stack: nothing popped";
    // Although its entry stays on the stack, the root is held after the release and nobody has the
    // navigation until a view takes it.
    EXPECT_TRUE(held(root));
    // The child takes the navigation, but the stack is the page's, so its size is asked of root.
    // Root lies below the panel and waits there.
    panel->TakeNavigation();
    EXPECT_EQ(root->GetNavigationStackSize(), 2u);
    EXPECT_TRUE(held(root));
    EXPECT_FALSE(held(panel));
    panel->ReleaseNavigation();
    EXPECT_EQ(root->GetNavigationStackSize(), 1u);
    EXPECT_TRUE(held(panel));
    // The release removes the panel and frees the view below it. This reverses the hold that the
    // root had since its own release.
    EXPECT_FALSE(held(root)) << "back to the view now on top";
}

TEST_F(PageViewTest, ATextureLibraryNamedTwiceInAnyCaseIsLoadedOnce)
{
    root = Open("Root");
    UI::TextureManager& textures = player.GetTextureManager();
    root->AddTextureLibrary("Menu/One.lib");
    // The library does not exist, and the error left behind is used as the sign that a load was
    // tried.
    EXPECT_NE(textures.GetLastError().find("One.lib"), std::string::npos) << textures.GetLastError();
    root->AddTextureLibrary("Menu/Two.lib");
    root->AddTextureLibrary("MENU/ONE.LIB");
    // After the third call the last error is still that of the second library. Another attempt for
    // "MENU/ONE.LIB" would have replaced it.
    EXPECT_NE(textures.GetLastError().find("Two.lib"), std::string::npos) << "no second load of One.lib";
    EXPECT_EQ(root->GetTextureLibraries().size(), 2u);
}

TEST_F(PageViewTest, AChildUnderATakenNameReplacesTheEntryOnly)
{
    root = Open("Root");
    Widgets::DataView::WrappedProperty<bool> shown(true);
    Widgets::Widget* first = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Same");
    // Has to come before the binding, since it creates the data property "Visible" that the next
    // line binds.
    first->RegisterDataProperties();
    first->BindDataProperty(nullptr, ZUN::CObjectId("Visible"), &shown);
    // The bound property serves as a sign of life for the first widget: as long as the observer
    // count is 1, the widget has not been deleted.
    root->AddWidget(first);
    Widgets::Widget* second = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Same");
    root->AddWidget(second);
    EXPECT_EQ(root->GetWidgetCount(), 1u);
    // The name leads to the newer widget, and the older one can no longer be found through the
    // view. The view still owns it, which the count after the deletion shows.
    EXPECT_EQ(root->FindWidget("Same"), second);
    EXPECT_EQ(shown.GetObserverCount(), 1u) << "the replaced widget still observes its model";
    MemDeleteObject(root);
    root = nullptr;
    EXPECT_EQ(shown.GetObserverCount(), 0u) << "and goes with the view";
}

TEST_F(PageViewTest, ActionsRunOnTheMovieAndWidgetsFoundByPath)
{
    root = Open("Root");
    Widgets::Widget* outer = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Outer");
    Widgets::Widget* middle = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Middle");
    Widgets::Widget* inner = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Inner");
    middle->AddChild(inner);
    outer->AddChild(middle);
    root->AddWidget(outer);
    // Each part of the path is one level. Leaving out "Middle" finds nothing, an empty last part
    // finds nothing either, and a part of 200 characters is turned down without an error.
    EXPECT_EQ(root->FindWidgetByPath("Outer/Middle/Inner"), inner);
    EXPECT_EQ(root->FindWidgetByPath("Outer/Inner"), nullptr) << "each part among the previous one's children";
    EXPECT_EQ(root->FindWidgetByPath("Outer/Middle/"), nullptr);
    EXPECT_EQ(root->FindWidgetByPath(std::string(200, 'x')), nullptr);

    // An unknown action is an empty object and not a null pointer, so a caller can take the
    // reference first and ask afterwards.
    EXPECT_TRUE(root->GetParameterById(ZUN::CObjectId("SetVisibleAction")).IsEmpty()) << "before RegisterActions";
    root->RegisterActions();
    EXPECT_EQ(root->GetActionCount(), 10u);
    const Widgets::Action& visible = root->GetParameterById(ZUN::CObjectId("SetVisibleAction"));
    visible({ZUN::GVariant::FromBool(false)});
    EXPECT_FALSE(root->GetMovie()->IsVisible());
    // The movie is already hidden, and a call without an argument must not count as true and show
    // it again.
    visible({});
    EXPECT_FALSE(root->GetMovie()->IsVisible()) << "nothing without an argument";
    CXR_ZNavigationMng* navigation = root->GetMovie()->GetNavigationMng();
    root->GetParameterById(ZUN::CObjectId("DisableFocusAction"))({});
    EXPECT_TRUE(navigation->IsFocusLocked());
    // The path leads to no widget, yet the lock is lifted: giving the focus to a widget is a
    // separate step from unlocking it.
    root->GetParameterById(ZUN::CObjectId("EnableFocusAction"))({ZUN::GVariant::FromText("Outer/Nowhere")});
    EXPECT_FALSE(navigation->IsFocusLocked());
    // Compared by address, because callers get a reference to one shared empty action and not a
    // temporary of their own.
    EXPECT_EQ(&root->GetParameterById(ZUN::CObjectId("NoSuchAction")), &Widgets::IActionProvider::EmptyAction());
}

TEST_F(PageViewTest, TheControllerReachesEveryViewAndEventsCarryTheViewsId)
{
    root = Open("Root");
    View* child = Open("Child", root);
    View* grandchild = Open("Grandchild", child);
    // Set on the page alone; the controller is passed down through the child to the grandchild.
    root->SetController(&controller);
    EXPECT_EQ(grandchild->GetController(), &controller);
    grandchild->SendEventToController("PICKED", ZUN::GVariant::FromInt(3));
    // The event carries the id of the grandchild, so the sender is not empty. The response of a
    // button, in contrast, is logged as coming from nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"PICKED type 2 from view"}));
    EXPECT_TRUE(grandchild->GetId().IsEqual(ZUN::CObjectId("Grandchild")));
    // A child destroyed by someone else leaves its parent's table.
    MemDeleteObject(grandchild);
    // The entry has to go with the view. Otherwise TearDown, which deletes the children through
    // their parent, would delete it a second time.
    EXPECT_EQ(child->GetChildViewCount(), 0u);
}

namespace {

// Sums the time it is stepped by.
class Clock : public Widgets::IActionController {
public:
    // Events are ignored, so what this controller collects comes from Update alone.
    void SendEvent(const char*, const ZUN::GVariant&, const ZUN::CObjectId&) override {}
    void Update(float dt) override
    {
        seconds += dt;
        ++steps;
    }
    // A double, so that adding many small float steps does not bring a noticeable error of its own
    // into the comparison.
    double seconds = 0.0;
    int32_t steps = 0;
};

} // namespace

// A controller is stepped once a step by the time played, however many views it serves:
// the child views of a page (each stepped by a movie of its own) and a second page that
// borrows it (as the pages of a state without a controller of their own borrow its main
// one), so a delay it counts lasts its seconds. A child view serving a controller of its
// own steps that one as well; when the stepping page lets the controller go, the page left
// steps it on.
TEST_F(PageViewTest, AControllerIsSteppedOnceAStepWhateverTheViewsItServes)
{
    root = Open("Root");
    View* child = Open("Child", root);
    Open("Grandchild", child);
    View* other = Open("Other", root);
    View* borrower = Open("Borrower");
    Clock page;
    Clock own;
    root->SetController(&page);
    // Comes after the root's call, which hands its controller to the child views and would
    // otherwise overwrite this one.
    other->SetController(&own);
    borrower->SetController(&page);
    double played = 0.0;
    // The total runs on over the calls, like the seconds of the clocks, so both are compared from
    // the start of the test: 1 second after the first case and 2 after the second.
    const auto play = [&](int32_t steps, float step) {
        for (int32_t i = 0; i < steps; ++i) player.Update(step);
        played += double(steps) * double(step);
    };
    const struct {
        int32_t steps;
        float step;
    } cases[] = {{30, 1.0f / 30.0f}, {25, 0.04f}};
    for (const auto& c : cases) {
        play(c.steps, c.step);
        SCOPED_TRACE(c.steps);
        // The tolerance of 0.1 leaves room for about three frames at the start or the end of a
        // movie, far less than a second view stepping the clock would add.
        EXPECT_NEAR(page.seconds, played, 0.1) << "one second played is one second for the controller";
        EXPECT_NEAR(own.seconds, played, 0.1);
        // The limit is 32 steps after the first second and 62 after the next. The root, Child,
        // Grandchild and Borrower serve this clock, so one step from each of them would already
        // give about 120 in the first second.
        EXPECT_LE(page.steps, int32_t(played * 30.0) + 2) << "a step per movie frame, not per view";
    }
    // The first page opened stepped it; once it lets the controller go the borrower steps
    // it on alone, and once that one is gone a page served afterwards takes over.
    const auto stepsFor = [&](float seconds) {
        // Takes the difference, because the clock has already been running. The seconds before are
        // not part of what is measured.
        const double before = page.seconds;
        play(int32_t(seconds * 30.0f), 1.0f / 30.0f);
        return page.seconds - before;
    };
    // The child views let the controller go along with the root, so Borrower is the one view still
    // serving it.
    root->SetController(nullptr);
    EXPECT_NEAR(stepsFor(1.0f), 1.0, 0.1);
    // This view has no parent to delete it. Its movie gives it up first, so nothing in the player
    // points to the view once it is deleted.
    borrower->GetMovie()->SetView(nullptr, 0);
    MemDeleteObject(borrower);
    EXPECT_NEAR(stepsFor(0.5f), 0.0, 1e-9) << "no view serves it";
    View* later = Open("Later");
    later->SetController(&page);
    EXPECT_NEAR(stepsFor(1.0f), 1.0, 0.1) << "a gone view keeps no claim on it";
    later->SetController(nullptr);
    later->GetMovie()->SetView(nullptr, 0);
    MemDeleteObject(later);
}

namespace {

// A named 3D world whose texture and matrices the test knows.
class World : public I3dWorld {
public:
    ZUN::GMatrix GetViewMatrix() override { return ZUN::GMatrix().SetIdentity(); }
    ZUN::GMatrix GetProjectionMatrix() override { return ZUN::GMatrix().SetIdentity(); }
    // The address of a member is enough for a render target here, because the test compares the
    // pointer and draws nothing with it.
    const void* GetRenderTarget() const override { return &texture; }
    int texture = 0;
};

// The view owns this object, so what it sees is written through pointers into variables that the
// test can read.
struct SeenPlacement : Widgets::BaseViewDebugger {
    int* updates = nullptr;
    ZUN::GVector3* position = nullptr;
    void SetPosition(const ZUN::GVector3& p) override { *position = p; }
    void Update(float) override { ++*updates; }
};

} // namespace

TEST_F(PageViewTest, APageOnANamed3dWorldDrawsItsTextureAndLiesOnThePlaneOfItsAxes)
{
    root = Open("Root");
    auto world = std::make_unique<World>();
    // Read before the world is moved into the player, since the local pointer is empty afterwards.
    // The move does not relocate the object, so the address stays valid.
    const void* texture = world->GetRenderTarget();
    ASSERT_TRUE(player.RegisterWorldInterface(ZUN::CObjectId("Garage3D"), std::move(world)));
    int updates = 0;
    ZUN::GVector3 seen{};
    auto debugger = std::make_unique<SeenPlacement>();
    debugger->updates = &updates;
    debugger->position = &seen;
    root->SetDebugger(std::move(debugger));
    CXR_ZDisplayList* display = root->GetMovie()->GetDisplayList();

    // The debugger is already in place, so a count of 0 shows that a page without a named world
    // does not get as far as calling it.
    root->Update(0.0f);
    EXPECT_EQ(updates, 0) << "no world named yet";
    // The world, the axes and the position are given before OnShow, which connects the display
    // list to the texture of that world.
    root->Set3DWorldWrapper(ZUN::CObjectId("Garage3D"));
    root->Set3DXAxis({1.0f, 0.0f, 0.0f});
    root->Set3DYAxis({0.0f, 0.0f, 1.0f});
    root->Set3DPosition({2.0f, 3.0f, 4.0f});
    root->OnShow();
    EXPECT_EQ(display->GetRenderTarget(0), texture);
    root->Update(0.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(seen.z, 4.0f);
    const ZUN::GMatrix& placed = root->Get3DTransform();
    // The first two rows are the given axes and the fourth is the position. The third is the cross
    // product of the axes: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), the normal of the plane on which
    // the page lies.
    const float expected[4][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {2, 3, 4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(placed(r, c), expected[r][c]) << r << "," << c;
    // The display list must give up the texture when the page is detached, since it belongs to the
    // world and not to the view.
    root->OnDetach();
    EXPECT_EQ(display->GetRenderTarget(0), nullptr);
}

namespace {

// Writes down what reaches a view or a plug-in, with its name.
class Hearing : public View {
public:
    using View::View;
    // Has to be set before the first call that is recorded, since Say uses it without a check.
    // Several views write into one list, which makes their order visible.
    std::vector<std::string>* log = nullptr;
    bool consume = false;
    void Say(const std::string& what) { log->push_back(GetName() + " " + what); }
    // The three model calls are recorded and not passed to View. The calls further down are passed
    // on, because View's versions carry them to the child views and the plug-ins.
    void OnModelAttached(Widgets::DataView::IModel*) override { Say("attached"); }
    void OnModelDetached(Widgets::DataView::IModel*) override { Say("detached"); }
    bool OnModelChanged(Widgets::DataView::IModel*) override
    {
        Say("changed");
        return consume;
    }
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override
    {
        // Written before the base is called, so the line of a view stands in front of those of its
        // children.
        Say("bind");
        View::BindDataRequesters(context);
    }
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override
    {
        Say("receive");
        View::ReceiveData(context);
    }
    void DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package) override
    {
        Say("declare");
        View::DeclareInternalPackage(package);
    }
    void FillInternalPackage(ZUN::Metadata::DataPackageClass* package) override
    {
        Say("fill");
        View::FillInternalPackage(package);
    }
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) override
    {
        Say("read");
        View::ReadInternalPackage(package);
    }
    void Notify4(int32_t value) override
    {
        Say("notify4 " + std::to_string(value));
        View::Notify4(value);
    }
    void Notify5(int32_t value) override
    {
        Say("notify5 " + std::to_string(value));
        View::Notify5(value);
    }
};

class HearingPlugin : public Widgets::Plugin {
public:
    using Widgets::Plugin::Plugin;
    std::vector<std::string>* log = nullptr;
    // Set by a test to make this plug-in answer input with false. The message is recorded all the
    // same, so the log shows that it was asked.
    bool refuse = false;
    void Say(const std::string& what) { log->push_back(GetName() + " " + what); }
    void DeclareInternalPackage(ZUN::Metadata::DataPackageClass*) override { Say("declare"); }
    void FillInternalPackage(ZUN::Metadata::DataPackageClass*) override { Say("fill"); }
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass*) override { Say("read"); }
    void Notify4(int32_t value) override { Say("notify4 " + std::to_string(value)); }
    void Notify5(int32_t value) override { Say("notify5 " + std::to_string(value)); }
    bool OnInputPress(const SInputMessage& message) override
    {
        Say("press " + std::to_string(message.code));
        return !refuse;
    }
    bool OnInputRelease(const SInputMessage& message) override
    {
        Say("release " + std::to_string(message.code));
        return !refuse;
    }
};

} // namespace

TEST_F(PageViewTest, AnAttachedViewHearsEachCommitOfItsModelUntilDetached)
{
    auto* page = Open<Hearing>("Page");
    root = page;
    page->log = &log;
    Widgets::DataView::WrappedProperty<int32_t> laps(0);
    page->AttachModel(&laps);
    EXPECT_EQ(laps.GetObserverCount(), 1u);
    laps.Set(3);
    laps.CommitChanges();
    // The value is 3 already, so this pair tells whether a commit is heard because of Set or
    // because of a different value.
    laps.Set(3); // an equal value still notifies
    laps.CommitChanges();
    page->DetachModel(&laps);
    EXPECT_EQ(laps.GetObserverCount(), 0u);
    // A full set and commit after the detach adds no line, so the view has really left the model.
    laps.Set(4);
    laps.CommitChanges();
    // Null is accepted in both directions and adds neither "attached" nor "detached" to the log.
    page->DetachModel(nullptr);
    page->AttachModel(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Page attached", "Page changed", "Page changed", "Page detached"}));

    page->AttachModel(&laps);
    MemDeleteObject(root);
    root = nullptr;
    EXPECT_EQ(laps.GetObserverCount(), 0u) << "a view that goes leaves the model it observed";
}

TEST_F(PageViewTest, PageDataPackagesAndNotificationsGoToChildViewsThenPlugins)
{
    auto* page = Open<Hearing>("Page");
    root = page;
    page->log = &log;
    // The children get their log directly after they are opened, before a call can reach them
    // through the page.
    for (const char* name : {"Left", "Right"}) Open<Hearing>(name, page)->log = &log;
    for (const char* name : {"Bar", "Switch"}) {
        auto* plugin = static_cast<HearingPlugin*>(Widgets::Descriptors::CreatePluginObject<HearingPlugin>(name, page));
        plugin->log = &log;
        page->AddPlugin(plugin);
    }
    struct Case {
        std::function<void()> call;
        std::string what;
        bool toPlugins;
    };
    // The first five calls are recorded by the plug-ins too. HearingPlugin records neither "bind"
    // nor "receive", so for the last two the lines of the three views are expected alone.
    const Case cases[] = {
        {[&] { page->DeclareInternalPackage(nullptr); }, "declare", true},
        {[&] { page->FillInternalPackage(nullptr); }, "fill", true},
        {[&] { page->ReadInternalPackage(nullptr); }, "read", true},
        {[&] { page->Notify4(7); }, "notify4 7", true},
        {[&] { page->Notify5(-2); }, "notify5 -2", true},
        {[&] { page->BindDataRequesters(nullptr); }, "bind", false},
        {[&] { page->ReceiveData(nullptr); }, "receive", false},
    };
    for (const Case& c : cases) {
        log.clear();
        c.call();
        // For "fill" the full order is Page, Left, Right, Bar, Switch: the view itself, then its
        // children and its plug-ins, both in the order in which they were added.
        std::vector<std::string> expected = {"Page " + c.what, "Left " + c.what, "Right " + c.what};
        if (c.toPlugins) {
            expected.push_back("Bar " + c.what);
            expected.push_back("Switch " + c.what);
        }
        EXPECT_EQ(log, expected) << c.what;
    }
    // Just one of the seven cases calls ReceiveData, and the page counts it once.
    EXPECT_EQ(page->GetDataReceivedCount(), 1u);
}

TEST_F(PageViewTest, InputGoesToEveryPluginUntilOneRefuses)
{
    root = Open("Page");
    HearingPlugin* plugins[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        plugins[i] = static_cast<HearingPlugin*>(Widgets::Descriptors::CreatePluginObject<HearingPlugin>(names[i], root));
        plugins[i]->log = &log;
        root->AddPlugin(plugins[i]);
    }
    SInputMessage message;
    message.code = 5;
    // The result is true when no plug-in refuses, and each of them has then been asked in the
    // order of adding.
    EXPECT_TRUE(root->OnInputPress(message));
    EXPECT_TRUE(root->OnInputRelease(message));
    EXPECT_EQ(log, (std::vector<std::string>{"A press 5", "B press 5", "C press 5", "A release 5", "B release 5",
                                             "C release 5"}));
    log.clear();
    // With B refusing, the message still reaches A and B, but C is not asked and the view answers
    // false. The release is decided anew, so it goes to A first although the press was refused.
    plugins[1]->refuse = true;
    EXPECT_FALSE(root->OnInputPress(message));
    EXPECT_FALSE(root->OnInputRelease(message));
    EXPECT_EQ(log, (std::vector<std::string>{"A press 5", "B press 5", "A release 5", "B release 5"}));
}

TEST_F(PageViewTest, ParametersLayerOffsetAndTransitionLayerReachEveryNestedView)
{
    root = Open("Page");
    View* child = Open("Child", root);
    View* grandchild = Open("Grandchild", child);
    Widgets::NamedParameters table;
    table.Set("Mode", ZUN::GVariant::FromInt(2));
    // The views are compared by this address, so they have to share the one table and not hold
    // copies of it.
    const Widgets::NamedParameters* params = &table;
    root->SetParameters(params);
    root->SetLayerOffset(1.5f, -2.0f, 0.25f);
    root->SetTransitionLayer(3);
    for (View* view : {root, child, grandchild}) {
        EXPECT_EQ(view->GetViewParameters(), params) << view->GetName();
        EXPECT_EQ(view->GetLayerOffset().x, 1.5f) << view->GetName();
        EXPECT_EQ(view->GetLayerOffset().y, -2.0f) << view->GetName();
        EXPECT_EQ(view->GetLayerOffset().z, 0.25f) << view->GetName();
        EXPECT_EQ(view->GetTransitionLayer(), 3) << view->GetName();
        // The layer is kept twice, in the view and in the transition manager of its movie, and
        // both have to follow a change.
        EXPECT_EQ(view->GetMovie()->GetTransitionMng()->GetLayer(), 3) << view->GetName();
    }
    // A later call on a child changes that child and what lies below it. The root keeps 3 in both
    // places while the child and the grandchild go to 1.
    child->SetTransitionLayer(1);
    EXPECT_EQ(root->GetTransitionLayer(), 3) << "nothing goes up";
    EXPECT_EQ(grandchild->GetTransitionLayer(), 1);
    EXPECT_EQ(grandchild->GetMovie()->GetTransitionMng()->GetLayer(), 1);
    EXPECT_EQ(root->GetMovie()->GetTransitionMng()->GetLayer(), 3);
    EXPECT_STREQ(View::GetNavigationIconsLibraryName(), "GfxPak/IconsBtnNavPC.lib");
}

TEST_F(PageViewTest, ParametersAreReadDownTheNestedViewsAndLayerCallbacksReachTheirObjects)
{
    root = Open<ReadsParameters>("Page");
    auto* child = Open<ReadsParameters>("Child", root);
    auto* grandchild = Open<ReadsParameters>("Grandchild", child);
    root->InitFromParameters();
    // The cast gives the list a single element type, since root is held as a View pointer. One
    // call on the page must read each view once; a view reached by two ways would count 2.
    for (ReadsParameters* view : {static_cast<ReadsParameters*>(root), child, grandchild})
        EXPECT_EQ(view->reads, 1) << view->GetName();

    EXPECT_FALSE(root->CallLayerCallback(0)) << "none set by default";
    CountingLayerCallback first, second;
    // The first object answers to index 0 and the second to index 1. Index 2 has no object and
    // gives false, as index 0 did before the objects were set.
    root->SetLayerCallbacks(&first, &second);
    EXPECT_TRUE(root->CallLayerCallback(1));
    EXPECT_TRUE(root->CallLayerCallback(0));
    EXPECT_FALSE(root->CallLayerCallback(2));
    // One entry each, holding the view on which the call was made. The objects are locals that the
    // view only points to.
    EXPECT_EQ(first.seen, std::vector<View*>{root});
    EXPECT_EQ(second.seen, std::vector<View*>{root});
    EXPECT_FALSE(child->CallLayerCallback(0)) << "each view has its own";
}
