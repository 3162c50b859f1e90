// The nav bar's page view: the description it clears at show, the buttons of "MOV_BTN_NAV"
// it fills from the shared nav-bar data view's button list, the description it shows, and
// the highlight it puts back.
#include "libs/widget/NavBarView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PropertyValueText.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Button.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/Label.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageCreators.h"

namespace NavBarViewTesting {

using Widgets::Button;
using Widgets::NavBar;
using Widgets::NavBarView;

constexpr uint16_t kField = 1, kBox = 2, kButtonChar = 3, kHolder = 4;
// The last is a button of the clip beyond the bar's own six.
const std::vector<std::string> kInMovie = {"PCBTN_back", "PCBTN_confirm", "PCBTN_extra1", "PCBTN_start"};

// "TXT_scrolling", and the clip "MOV_BTN_NAV" holding four PC buttons.
std::vector<uint8_t> NavViewMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineEditText(kField, 0, 0, 400, 20, "NoSuchFont", 200, 0xFFFFFFFFu, "");
    // The face is a plain box without a text field, so the tests read a button's text from its
    // label widget and not from the movie.
    w.DefineShape(kBox, 0, 0, 50, 50, 0x0000FFFFu);
    MovieWriter::ButtonRecord record;
    record.character = kBox;
    w.DefineButton(kButtonChar, {record}, MovieActions());
    w.BeginSprite(kHolder);
    for (size_t i = 0; i < kInMovie.size(); ++i) {
        MovieWriter::Place place;
        place.character = kButtonChar;
        place.depth = uint16_t(1 + i);
        place.name = kInMovie[i].c_str();
        place.hasMatrix = true;
        place.matrix.tx = float(100 * i);
        w.PlaceObject2(place);
    }
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place text;
    text.character = kField;
    text.name = "TXT_scrolling";
    w.PlaceObject2(text);
    MovieWriter::Place holder;
    holder.character = kHolder;
    holder.depth = 2;
    // Named by the view's own constant, as this is the clip whose buttons the view fills.
    holder.name = NavBarView::kButtonsObject;
    holder.hasMatrix = true;
    holder.matrix.ty = 650;
    w.PlaceObject2(holder);
    w.ShowFrame();
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// One row to publish. The state comes last and has a default, so most tests can leave it out of
// the braces.
struct Entry {
    const char* name;
    const char16_t* text;
    const char* image;
    const char* response;
    bool visible;
    CXR_ZOMultiStateObject::EState state = CXR_ZOMultiStateObject::kDefault;
};

class NavBarViewTest : public ::testing::Test {
protected:
    // The plain fixture has no parent page. A derived fixture overrides this and calls Open with
    // its own.
    void SetUp() override { Open(nullptr); }
    // The nav bar page, under that parent page when one is given.
    void Open(Widgets::View* parent)
    {
        m_bytes = NavViewMovie();
        const int32_t key = player.OpenMovieImage("Menu\\NavBar.mwf", m_bytes.data(), m_bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        view = static_cast<NavBarView*>(
            Widgets::Descriptors::CreateViewObject<NavBarView>(movie, "NavBarView", parent));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        bar = static_cast<NavBar*>(Widgets::Descriptors::CreatePluginObject<NavBar>("NavBar", view));
        bar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_scrolling"));
        // The widgets mirror the movie: the buttons are children of the holder, not of the bar.
        // Btn still asks the bar for them, so its search by name has to reach down through the
        // holder.
        Widgets::Widget* holder = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>(NavBarView::kButtonsObject);
        for (const std::string& name : kInMovie)
            holder->AddChild(Widgets::Descriptors::CreateWidgetObject<Button>(name.c_str()));
        bar->AddWidget(holder);
        // The movie's two frames run before the plug-in is added and the page shown, so that the
        // named objects are placed by the time the widgets need them.
        Step(2);
        view->AddPlugin(bar);
        view->OnShow();
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) player.Update(1.0f / 30.0f);
    }
    Button* Btn(const char* name) const { return static_cast<Button*>(bar->FindChildByName(name)); }
    // The data view's list becomes these entries, and the change reaches the view.
    void Publish(const std::vector<Entry>& entries)
    {
        Widgets::DataView::ButtonList& list = data.Buttons;
        // The list takes the new length first, and then every field of each row is written, so
        // nothing of an earlier publish is left in a row that is used again. No entries give an
        // empty list.
        list.Resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            Widgets::DataView::Button& row = list.Row(i);
            row.Name.Set(entries[i].name);
            TextLib::TextEntry text;
            text.SetText(entries[i].text);
            row.Text.Set(text);
            row.Image.Set(entries[i].image);
            row.Response.Set(entries[i].response);
            row.Visible.Set(entries[i].visible);
            row.State.Set(entries[i].state);
        }
        // Polled only after the last row is filled, so that the view is told of a complete list.
        list.PollChanged(nullptr);
    }
    // In the order of kInMovie, not of the published entries: back, confirm, extra1, start.
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const std::string& name : kInMovie) shown.push_back(Btn(name.c_str())->GetObject()->IsVisible());
        return shown;
    }
    void TearDown() override
    {
        // The view goes before the page it was created under, and while the player and the data
        // view still exist. The parent page stays null unless a derived fixture makes one.
        MemDeleteObject(view);
        MemDeleteObject(parentPage);
    }
    CXR_ZTransitionMng& Transitions() const { return *view->GetMovie()->GetTransitionMng(); }

    Widgets::View* parentPage = nullptr;
    Widgets::DataView::NavBarDataView data; // outlives the view that observes it
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    NavBarView* view = nullptr;
    NavBar* bar = nullptr;
};

} // namespace NavBarViewTesting

using NavBarViewTesting::NavBarViewTest;
using Widgets::NavBarView;

TEST_F(NavBarViewTest, KeepsItsOwnNavigationAndShowsTheEmptyDescriptionAtShow)
{
    EXPECT_TRUE(view->HasIndependentNavigation());
    auto* text = static_cast<Widgets::Label*>(bar->FindChildByName("TXT_scrolling"));
    // Compared by text id, so the check does not depend on what a dictionary holds for it.
    EXPECT_TRUE(text->GetText().HasId(ZUN::CObjectId(NavBarView::kEmptyText)));
}

TEST_F(NavBarViewTest, TheButtonListShowsTheButtonsItNamesWithTheirTextsAndResponsesAndHidesEveryOther)
{
    // Attached twice on purpose: a second observer would make the view handle every change twice.
    view->AttachModel(&data);
    view->AttachModel(&data);
    EXPECT_EQ(data.Buttons.GetObserverCount(), 1u) << "attached twice, told once";
    // Three kinds of entry: one to show, one to fill but keep hidden, and one whose name no button
    // of the movie has, which must be passed over without disturbing the others.
    Publish({{"PCBTN_confirm", u"OK", "ICO_ok", "TRANS_OK", true},
             {"PCBTN_extra1", u"MORE", "ICO_more", "TRANS_MORE", false},
             {"PCBTN_nowhere", u"X", "", "TRANS_NONE", true}});
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false})) << "unnamed hidden; Visible false hides";
    Widgets::Button* confirm = Btn("PCBTN_confirm");
    EXPECT_STREQ(confirm->GetResponse(), "TRANS_OK");
    EXPECT_STREQ(Btn("PCBTN_extra1")->GetResponse(), "TRANS_MORE") << "a hidden button still takes its entry";
    EXPECT_EQ(confirm->GetIcon().GetTextureId(), ZUN::CObjectId("ICO_ok"));
    EXPECT_EQ(std::u16string(confirm->GetLabel().GetText().GetRawText(nullptr)), u"OK");

    // Entries are matched by name and not by position: back is second in this list but first in
    // the clip. PCBTN_extra1 was named before and is not now, so it must stay hidden.
    Publish({{"PCBTN_confirm", u"ACCEPT", "", "", true}, {"PCBTN_back", u"BACK", "", "TRANS_BACK", true}});
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_STREQ(confirm->GetResponse(), "TRANS_OK") << "an empty response keeps the old one";
    EXPECT_EQ(confirm->GetIcon().GetTextureId(), ZUN::CObjectId("ICO_ok")) << "an empty image keeps the old one";
    EXPECT_STREQ(Btn("PCBTN_back")->GetResponse(), "TRANS_BACK") << "a response without an image";

    // This button has no place among the bar's six, so the view can reach it only as a child of
    // the holder.
    Publish({{"PCBTN_start", u"START", "", "TRANS_START", true}});
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true})) << "a button beyond the six shows when named";
    // No entries means no buttons. It must not be taken for a list without news, which would leave
    // start on the bar.
    Publish({});
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false})) << "an empty list hides them all";
}

// An entry's state: a greyed button stays on the bar (in its disabled look) but its pad
// button no longer presses it; a hidden one goes whatever "Visible" says; the others are
// usable.
TEST_F(NavBarViewTest, AnEntrysStateShowsGreysOrHidesItsButton)
{
    using State = CXR_ZOMultiStateObject;
    // The pad buttons that press the bar's confirm and back buttons.
    constexpr int32_t kConfirmPad = 22, kBackPad = 25;
    view->AttachModel(&data);
    // The state and the visible flag go into the entry; shown and enabled are what must come out.
    // The two are separate: a default entry with visible false is hidden yet stays enabled.
    const struct Case {
        State::EState state;
        bool visible;
        bool shown;
        bool enabled;
    } cases[] = {
        {State::kDefault, true, true, true},        {State::kDisabled, true, true, false},
        {State::kHidden, true, false, false},       {State::kDefault, true, true, true},
        {State::kLocked, true, true, true},         {State::kHighlighted, true, true, true},
        {State::kNotSelected, true, true, true},    {State::kDisabled, false, false, false},
        {State::kDefault, false, false, true},      {State::kDisabled, true, true, false},
        {State::kDefault, true, true, true},
    };
    // One view goes through all the cases, so their order counts. Default follows hidden and
    // disabled ones, which shows that a button greyed or hidden by one list is given back by the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << int(c.state) << ", visible " << c.visible);
        // The back button is published unchanged each time, to show that the state of one entry
        // does not spill over to another button.
        Publish({{"PCBTN_confirm", u"OK", "", "TRANS_OK", c.visible, c.state},
                 {"PCBTN_back", u"BACK", "", "TRANS_BACK", true}});
        // The movie runs one frame with the new state before a pad button is pressed.
        Step(1);
        CXR_ZPlacedObj* confirm = Btn("PCBTN_confirm")->GetObject();
        EXPECT_EQ(confirm->IsVisible(), c.shown);
        EXPECT_EQ(Btn("PCBTN_confirm")->IsEnabled(), c.enabled);
        // A press needs both conditions. Disabled but visible fails for being greyed, and default
        // with visible false fails for being hidden, although that button is enabled.
        EXPECT_EQ(view->GetMovie()->GetNavigationMng()->PressButtonOf(kConfirmPad, true), c.shown && c.enabled)
            << "its pad button";
        EXPECT_TRUE(view->GetMovie()->GetNavigationMng()->PressButtonOf(kBackPad, true)) << "the other button";
        // The look is checked only on a greyed button that is on the screen.
        if (c.shown && !c.enabled)
            EXPECT_EQ(static_cast<CXR_ZNavigationObj*>(confirm)->GetState(), CXR_ZNavigationObj::kDisabled)
                << "it shows its disabled look";
    }
}

TEST_F(NavBarViewTest, ResetButtonStatePutsEveryButtonOfTheHolderBackHighlighted)
{
    view->AttachModel(&data);
    auto state = [this](const char* name) {
        return static_cast<CXR_ZNavigationObj*>(Btn(name)->GetObject())->GetState();
    };
    // Every button starts from state 0, so that a highlight found later must come from the reset.
    for (const std::string& name : NavBarViewTesting::kInMovie)
        static_cast<CXR_ZNavigationObj*>(Btn(name.c_str())->GetObject())->SetState(0);
    data.ResetButtonState.Set(false);
    // Polled with false as well, so that the highlight has to depend on the value and not on the
    // poll alone.
    data.ResetButtonState.PollChanged(nullptr);
    EXPECT_EQ(state("PCBTN_back"), 0) << "false leaves them";
    data.ResetButtonState.Set(true);
    data.ResetButtonState.PollChanged(nullptr);
    // Start is among them although it is not one of the bar's six: the reset goes by the holder's
    // buttons.
    for (const std::string& name : NavBarViewTesting::kInMovie)
        EXPECT_EQ(state(name.c_str()), NavBarView::kHighlightState) << name;

    // Disabling puts the button in its disabled state. If the reset wrote the highlight over it, a
    // button that cannot be pressed would look usable.
    Btn("PCBTN_extra1")->SetEnabled(false);
    data.ResetButtonState.Set(true);
    data.ResetButtonState.PollChanged(nullptr);
    EXPECT_EQ(state("PCBTN_extra1"), CXR_ZNavigationObj::kDisabled) << "a greyed button keeps its look";
    EXPECT_EQ(state("PCBTN_back"), NavBarView::kHighlightState);
}

// The shared description is the bar's scrolling text: each one a page gives (a text of the
// dictionaries or one composed by code) shows as given, until the view is detached.
TEST_F(NavBarViewTest, TheDescriptionIsTheScrollingText)
{
    view->AttachModel(&data);
    auto* text = static_cast<Widgets::Label*>(bar->FindChildByName("TXT_scrolling"));
    TextLib::TextEntry composed;
    composed.SetText(u"Single stage: Coast");
    // A text known by its id, one made of raw characters, and the empty description. The empty one
    // comes last, so it is what the label holds when the view is detached below.
    const TextLib::TextEntry given[] = {TextLib::TextEntry("SCROLL_BAR_WELCOME_TEXT", 0), composed,
                                        TextLib::TextEntry(NavBarView::kEmptyText, 0)};
    for (const TextLib::TextEntry& description : given) {
        data.Description.Set(description);
        // The change mark is raised by hand, so the poll has something to report whatever Set
        // makes of the new value.
        data.Description.SetChanged(true);
        data.Description.PollChanged(nullptr);
        // The whole entry is compared, which serves both a text with an id and one composed by
        // code.
        EXPECT_TRUE(text->GetText() == description);
    }
    view->DetachModel(&data);
    // A different text from the one on show: were the view still listening, the label would
    // change.
    data.Description.Set(composed);
    data.Description.SetChanged(true);
    data.Description.PollChanged(nullptr);
    EXPECT_TRUE(text->GetText().HasId(ZUN::CObjectId(NavBarView::kEmptyText))) << "a detached view keeps its text";
    EXPECT_EQ(data.Description.GetObserverCount(), 0u);
}

TEST_F(NavBarViewTest, ADetachedViewNoLongerFollowsTheDataView)
{
    view->AttachModel(&data);
    Publish({{"PCBTN_back", u"BACK", "", "TRANS_BACK", true}});
    ASSERT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    view->DetachModel(&data);
    // An empty list hides every button of an attached view, so back staying visible shows that the
    // view was not told.
    Publish({});
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(data.Buttons.GetObserverCount(), 0u);
}

namespace NavBarViewTesting {

// A page controller with the three members the nav bar page reads, and one without them.
struct NavController {
    bool m_bVisible = true;
    bool m_bEnabled = true;
    // Room for 31 characters and the closing zero. It starts empty, which stands for no
    // configuration.
    char m_szNavigationInputConfig[32] = {};
    ZUN_METADATA_DECLARE(NavController);
};
struct PlainController {
    // Has metadata of its own but none of the names the page asks for, so the lookups find the
    // object and miss the member.
    int32_t m_iLaps = 0;
    ZUN_METADATA_DECLARE(PlainController);
};
ZUN_METADATA_DEFINE(NavController, "NavBarViewTesting::NavController")
{
    // The page finds the members by these strings, so they have to match what it asks for,
    // whatever the C++ fields are called.
    c.Member("Visible", &NavController::m_bVisible);
    c.Member("Enabled", &NavController::m_bEnabled);
    c.Member("NavigationInputConfig", &NavController::m_szNavigationInputConfig);
}
ZUN_METADATA_DEFINE(PlainController, "NavBarViewTesting::PlainController")
{
    c.Member("Laps", &PlainController::m_iLaps);
}

// The nav bar page under a page that expects "PCBTN_back" and answers it with its own
// button.
class NavBarViewInPageTest : public NavBarViewTest {
protected:
    void SetUp() override
    {
        // Takes the place of the base SetUp, which would already open the page without a parent.
        // This parent has no movie of its own.
        parentPage = MemNew<Widgets::View>(nullptr, "Page", nullptr);
        PropertyStringList32 expected;
        ASSERT_TRUE(ReadPropertyValue("PCBTN_back", &expected));
        parentPage->AddExpectedTransitions(expected);
        // The same name as a button of the nav bar but another response, so that the test can tell
        // which of the two answered.
        auto* own = static_cast<Button*>(Widgets::Descriptors::CreateWidgetObject<Button>("PCBTN_back"));
        own->SetResponse("PAGE_BACK");
        parentPage->AddWidget(own);
        // Last, once the parent has its expected transitions and its button.
        Open(parentPage);
    }
};

} // namespace NavBarViewTesting

using NavBarViewTesting::NavBarViewInPageTest;

TEST_F(NavBarViewTest, ThePageControllersVisibleEnabledAndInputConfigReachTheMovie)
{
    NavBarViewTesting::NavController controller;
    controller.m_bVisible = false;
    controller.m_bEnabled = false;
    std::strcpy(controller.m_szNavigationInputConfig, "NavPadOnly");
    ZUN::CXR_MetadataRegistryContext context;
    // Registered by address: the test changes the controller further down and the page reads the
    // new values through the same context. The controller is declared first, so it outlives the
    // context.
    context.InsertObject("Controller", &controller);
    CXR_ZFlashFile* movie = view->GetMovie();
    // Both start out true, so the false values below must come from the controller.
    ASSERT_TRUE(movie->IsVisible());
    ASSERT_TRUE(movie->IsNavigationEnabled());

    view->ReceiveData(&context);
    EXPECT_FALSE(movie->IsVisible());
    EXPECT_FALSE(movie->IsNavigationEnabled());
    EXPECT_TRUE(view->GetNavigationInputBind().EqualsName("NavPadOnly"));

    controller.m_bVisible = true;
    controller.m_bEnabled = true;
    std::strcpy(controller.m_szNavigationInputConfig, "NavAll");
    // Binding takes the new configuration at once, but the movie stays hidden until the next
    // ReceiveData, even though the controller already says visible.
    view->BindDataRequesters(&context);
    EXPECT_FALSE(movie->IsVisible()) << "binding reads only the input configuration";
    EXPECT_TRUE(view->GetNavigationInputBind().EqualsName("NavAll"));
    view->ReceiveData(&context);
    EXPECT_TRUE(movie->IsVisible());
    EXPECT_TRUE(movie->IsNavigationEnabled());
}

TEST_F(NavBarViewTest, AControllerWithoutThoseMembersChangesNothing)
{
    NavBarViewTesting::PlainController controller;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    // Hidden beforehand, because a missing member read as true would go unnoticed on a movie that
    // is already visible.
    view->SetVisible(false);
    view->ReceiveData(&context);
    EXPECT_FALSE(view->GetMovie()->IsVisible()) << "no \"Visible\": the movie stays hidden";
    EXPECT_TRUE(view->GetMovie()->IsNavigationEnabled());
    EXPECT_TRUE(view->GetNavigationInputBind().IsEqual(ZUN::CObjectId())) << "no configuration applied";
}

TEST_F(NavBarViewTest, ANavButtonClickQueuesItsResponseEvenInAnotherCase)
{
    Btn("PCBTN_confirm")->SetResponse("TRANS_OK");
    CXR_ZTransitionSlot click;
    // The click carries the name in capitals while the widget is called PCBTN_confirm, so the
    // match must ignore case. OnTransition returns 0 when the bar has taken the click and -1 when
    // it has not.
    click.Set("PCBTN_CONFIRM", 0, nullptr);
    EXPECT_EQ(bar->OnTransition(click), 0);
    ASSERT_EQ(Transitions().GetPendingCount(), 1);
    EXPECT_STREQ(Transitions().GetSlot(0).name, "TRANS_OK");
    EXPECT_EQ(Transitions().GetSlot(0).kind, 60);

    CXR_ZTransitionSlot other;
    other.Set("PCBTN_extra4", 0, nullptr);
    EXPECT_EQ(bar->OnTransition(other), -1) << "not a button of this page";
    other.Set("BTN_confirm", 0, nullptr);
    EXPECT_EQ(bar->OnTransition(other), -1) << "not a PC button";
    // Emptied, so that the one transition counted below is the one queued through the page.
    Transitions().Clear();
    EXPECT_EQ(view->OnTransition(click), 0) << "the page passes its transitions to its plug-ins";
    ASSERT_EQ(Transitions().GetPendingCount(), 1);
    EXPECT_STREQ(Transitions().GetSlot(0).name, "TRANS_OK");
}

TEST_F(NavBarViewInPageTest, ATransitionThePageExpectsIsThePagesToDecideFirst)
{
    // Both nav bar buttons have a response, so an empty queue after the back click cannot be for
    // want of one.
    Btn("PCBTN_back")->SetResponse("TRANS_BACK");
    Btn("PCBTN_confirm")->SetResponse("TRANS_OK");
    CXR_ZTransitionSlot back;
    back.Set("PCBTN_back", 0, nullptr);
    // Handled, yet nothing is queued in the nav bar's movie: the parent expects this name and is
    // asked before the plug-ins. TRANS_BACK in the queue would mean the bar had answered first.
    EXPECT_EQ(view->OnTransition(back), 0);
    EXPECT_EQ(Transitions().GetPendingCount(), 0) << "the page answered with its own button";

    // The parent's expected list holds only PCBTN_back, so this click passes on to the bar.
    CXR_ZTransitionSlot confirm;
    confirm.Set("PCBTN_confirm", 0, nullptr);
    EXPECT_EQ(view->OnTransition(confirm), 0);
    ASSERT_EQ(Transitions().GetPendingCount(), 1) << "not expected by the page: the nav bar's own";
    EXPECT_STREQ(Transitions().GetSlot(0).name, "TRANS_OK");
}
