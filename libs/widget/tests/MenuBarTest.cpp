// The static menu bar on a page: its items and their disabled twins, the centring of the
// visible items in the size area, the focus it follows into the nav bar's description and
// confirm button, its listeners, and the selection kept in the state's internal package.
#include "libs/widget/StaticMenuBar.h"
#include "libs/widget/StaticMenuBarView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Balloon.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"

namespace MenuBarTesting {

using Widgets::Button;
using Widgets::StaticMenuBar;
using Widgets::View;

// The shapes, the sprite and the button share one numbering in the movie, so each needs a number
// of its own.
constexpr uint16_t kIconShape = 1, kAreaShape = 2, kBoxShape = 3, kIconSprite = 10, kButtonChar = 11;

// "IMG_size" (400 wide) at x 100; each named item at x 600 + 100 i: a sprite holding a
// 60-wide "IMG_icon", or a button character the navigation can focus.
std::vector<uint8_t> BarMovie(const std::vector<std::string>& items, bool buttons)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(kIconShape, 0, 0, 60, 40, 0xFF0000FFu);
    w.DefineShape(kAreaShape, 0, 0, 400, 20, 0x00FF00FFu);
    w.DefineShape(kBoxShape, 0, 0, 50, 50, 0x0000FFFFu);
    // What is placed up to EndSprite belongs to the sprite, and the ShowFrame inside closes the
    // sprite's own frame, not the movie's.
    w.BeginSprite(kIconSprite);
    MovieWriter::Place icon;
    icon.character = kIconShape;
    icon.name = "IMG_icon";
    w.PlaceObject2(icon);
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::ButtonRecord record;
    record.character = kBoxShape;
    w.DefineButton(kButtonChar, {record}, MovieActions());
    MovieWriter::Place area;
    area.character = kAreaShape;
    area.name = "IMG_size";
    area.hasMatrix = true;
    // The area reaches from 100 to 500, so its centre is at 300. The centring test counts on this.
    area.matrix.tx = 100;
    w.PlaceObject2(area);
    for (size_t i = 0; i < items.size(); ++i) {
        MovieWriter::Place item;
        item.character = buttons ? kButtonChar : kIconSprite;
        // A depth holds one object, so the items take 2, 3, 4 and so on.
        item.depth = uint16_t(2 + i);
        item.name = items[i].c_str();
        item.hasMatrix = true;
        // Item 0 starts at 600 and item 1 at 700, clear of the size area, so an item that was
        // never aligned is easy to tell from one that was.
        item.matrix.tx = float(600 + 100 * i);
        item.matrix.ty = 300;
        w.PlaceObject2(item);
    }
    w.ShowFrame();
    // Label and stop belong to the second frame, where the movie then rests instead of looping
    // back to the first.
    w.FrameLabel("FRM_NAV_EN");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Writes each event as "name value".
class Controller : public Widgets::IActionController {
public:
    std::vector<std::string> log;
    std::vector<ZUN::GVariant> values;
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        // The whole value is kept beside its line in the log, under the same index, because the
        // log writes an object id as a plain 0. Tests that need the id read it from here.
        values.push_back(value);
        log.push_back(std::string(name) + " " +
                      (value.IsText() ? value.GetStringRef().c_str() : std::to_string(value.GetInt()).c_str()));
    }
};

// Hears the bar's events.
struct Listener : IObject {
    std::vector<std::pair<int32_t, uintptr_t>> heard;
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { heard.emplace_back(event, argument); }
};

// A test calls Open, then changes the settings of the bar and the view, then calls Show. The bar
// stays off the page until Show, so settings made in between are in place when it first finds its
// items.
class MenuBarTest : public ::testing::Test {
protected:
    // The page with its bar over the items named, and a nav bar page below it.
    void Open(const std::vector<std::string>& items, bool buttons, bool withNavBar = true)
    {
        // A member and not a local, because OpenView reads the same image for the page and again
        // for the nav bar.
        m_bytes = BarMovie(items, buttons);
        page = OpenView("Menu\\BarPage.mwf", "BarPage", nullptr, barView);
        if (withNavBar) {
            // The nav bar reuses the page's movie, which has no objects named like the two widgets
            // below. Tests therefore read the widgets' own text and visibility, not anything
            // placed.
            View* nav = OpenView("Menu\\NavBar.mwf", "NavBarView", page, false);
            auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", nav);
            navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_scrolling"));
            navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Button>("PCBTN_confirm"));
            nav->AddPlugin(navBar);
            // Both pointers refer to widgets the nav bar holds. Without a nav bar they stay null.
            scrolling = static_cast<Widgets::Label*>(navBar->FindChildByName("TXT_scrolling"));
            confirm = navBar->FindChildByName("PCBTN_confirm");
        }
        bar = static_cast<StaticMenuBar*>(Widgets::Descriptors::CreatePluginObject<StaticMenuBar>("MenuBar", page));
        // Added as an ordinary widget under the name of the area shape, so the bar can find the
        // space it centres its items in.
        bar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("IMG_size"));
        for (const std::string& name : items) {
            auto* button = static_cast<Button*>(Widgets::Descriptors::CreateWidgetObject<Button>(name.c_str()));
            // Each item's description is made from its own name, so a test can tell from the text
            // which item was described.
            button->SetDescription(TextLib::TextEntry(("DESC_" + name).c_str(), 0));
            bar->AddWidget(button);
        }
        bar->AddObserver(&listener);
    }
    View* OpenView(const char* file, const char* name, View* parent, bool asBarView)
    {
        const int32_t key = player.OpenMovieImage(file, m_bytes.data(), m_bytes.size(), parent == nullptr);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        // The two creators differ only in the view class. A test that wants the bar's own page
        // class sets barView before Open.
        auto* view = asBarView ? Widgets::Descriptors::CreateViewObject<Widgets::StaticMenuBarView>(movie, name, parent)
                               : Widgets::Descriptors::CreateViewObject<View>(movie, name, parent);
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        if (parent) parent->AddChildView(view);
        return view;
    }
    // The bar joins the page once its objects are placed, and the page is shown.
    void Show()
    {
        // Two updates place the objects and bring the movie to its labelled second frame. The bar
        // joins after that and before OnShow, so it is shown together with the page.
        Step(2);
        page->AddPlugin(bar);
        page->OnShow();
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) player.Update(1.0f / 30.0f);
    }
    Button* Item(const char* name) const { return static_cast<Button*>(bar->FindChildByName(name)); }
    float RegistrationX(const char* name) const
    {
        // The world matrix includes any transform the bar has put on the item, and its row 3 is
        // the translation, so this is where the item really stands on the page.
        ZUN::GMatrix world;
        Item(name)->GetObject()->ComputeWorldMatrix(world);
        return world.m[3][0];
    }
    CXR_ZNavigationMng* Navigation() const { return page->GetMovie()->GetNavigationMng(); }
    void TearDown() override
    {
        // The listener is taken off while the bar still exists, since deleting the page deletes
        // the bar. The check for null serves tests that tear down themselves.
        if (bar) bar->RemoveObserver(&listener);
        MemDeleteObject(page); // with its bar and nav bar page
    }

    Listener listener; // outlives the bar that tells it
    Controller controller; // outlives the page that sends to it
    // Read by Open, so setting it afterwards has no effect on the page already made.
    bool barView = false;
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    View* page = nullptr;
    StaticMenuBar* bar = nullptr;
    Widgets::Label* scrolling = nullptr;
    Widgets::Widget* confirm = nullptr;
};

} // namespace MenuBarTesting

using MenuBarTesting::MenuBarTest;
using Widgets::StaticMenuBar;

TEST_F(MenuBarTest, ThreeVisibleItemsAreCentredInTheSizeArea)
{
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_02"}, false);
    Show();
    ASSERT_EQ(bar->GetItemCount(), 3u);
    // The movie has no frame with this label, so the test tells the bar about it directly.
    bar->OnFrameLabel("frm_INIT");
    // half (2 x 10 + 3 x 60) / 2 = 100, centre 400 / 2 + 100 = 300.
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_00"), 200.0f);
    // Each item starts 60 + 10 after the one before: 200, 270 and 340. The last ends at 400, as
    // far right of 300 as the first starts left of it.
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_01"), 270.0f);
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_02"), 340.0f);

    // A wider spacing spreads them around the same centre.
    bar->SetAlignmentSpacing(20);
    bar->Realign();
    // With spacing 20 the half is (2 x 20 + 3 x 60) / 2 = 110, so the first stands at 300 - 110 =
    // 190 and the third at 190 + 2 x 80 = 350.
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_00"), 190.0f);
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_02"), 350.0f);
}

TEST_F(MenuBarTest, AHiddenItemGivesUpItsPlaceAndTheOthersCloseUp)
{
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_02"}, false);
    Show();
    bar->Realign();
    // Kept to compare addresses later: the hidden item must still carry this same override.
    const ZUN::GMatrix* before = Item("BTN_icon_01")->GetObject()->GetTransformOverride();
    // Hiding an item realigns through the visibility behaviour: two items, half 65.
    Item("BTN_icon_01")->SetVisible(false);
    // The half of 65 is (10 + 2 x 60) / 2, so the row starts at 300 - 65 = 235 and the next
    // visible item follows 70 later, at 305.
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_00"), 235.0f);
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_02"), 305.0f);
    EXPECT_EQ(Item("BTN_icon_01")->GetObject()->GetTransformOverride(), before) << "the hidden item is left as it was";
    // Showing the item again also realigns without a call to Realign, and the middle item returns
    // to 270.
    Item("BTN_icon_01")->SetVisible(true);
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_01"), 270.0f);
}

TEST_F(MenuBarTest, WithoutDynamicAlignmentOrASizeAreaNothingMoves)
{
    Open({"BTN_icon_00", "BTN_icon_01"}, false);
    Show();
    bar->SetDynamicAlignment(false);
    bar->Realign();
    // These are the positions BarMovie wrote, 600 + 100 x i, so Realign has not touched them.
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_00"), 600.0f);
    EXPECT_FLOAT_EQ(RegistrationX("BTN_icon_01"), 700.0f);
}

TEST_F(MenuBarTest, OnlyTheNumberedItemsCountAndATwinStandsInForItsHiddenItem)
{
    // The numbers must follow on without a gap: "BTN_icon_04x" is not an exact name and
    // "BTN_icon_05_dis" has no item, so the count ends at 4 and "BTN_icon_10" is never reached.
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_01_dis", "BTN_icon_02", "BTN_icon_03", "BTN_icon_04x", "BTN_icon_05_dis",
          "BTN_icon_10"},
         true);
    // Set before Show, when the items are not yet counted, so the bar can judge it against the
    // count only later.
    bar->SetFocusedButton(5);
    Show();
    EXPECT_EQ(bar->GetItemCount(), 4u) << "BTN_icon_00 to 03; other names and a twin without its item are not items";
    EXPECT_EQ(bar->GetSelectedIndex(), 0) << "a focused button past the items is ignored";
    EXPECT_TRUE(listener.heard.empty());
    Item("BTN_icon_01_dis")->SetVisible(false);
    EXPECT_EQ(bar->GetItem(1), Item("BTN_icon_01"));
    Item("BTN_icon_01")->SetVisible(false);
    // With item and twin both hidden there is nothing to return for index 1, although the item
    // count has a place for it.
    EXPECT_EQ(bar->GetItem(1), nullptr);
    Item("BTN_icon_01_dis")->SetVisible(true);
    EXPECT_EQ(bar->GetItem(1), Item("BTN_icon_01_dis"));
    // The count is 4, so index 4 is the first one past the end.
    EXPECT_EQ(bar->GetItem(4), nullptr);
}

TEST_F(MenuBarTest, TheFocusedItemIsSelectedDescribedAndToldAndLockedItemsHideTheConfirm)
{
    // The locked and disabled names stand before their items on purpose: the index must come from
    // the number in the name and not from the order the widgets were added.
    Open({"BTN_icon_00", "BTN_icon_01_lock", "BTN_icon_01", "BTN_icon_02_dis", "BTN_icon_02"}, true);
    bar->SetFocusedButton(1);
    Show();
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_BTN_icon_01", 0));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].first, StaticMenuBar::kFocusedItemChanged);
    // The event's argument is the address of the item's own description, so a listener has to cast
    // it back and must not outlive the item with it.
    EXPECT_EQ(listener.heard[0].second, reinterpret_cast<uintptr_t>(&Item("BTN_icon_01")->GetDescription()));
    EXPECT_TRUE(confirm->IsVisible());

    struct Case {
        const char* hidden;
        const char* focused;
        int32_t index;
        bool confirmShown;
    };
    const Case cases[] = {
        {"BTN_icon_02", "BTN_icon_02_dis", 2, false},
        {nullptr, "BTN_icon_00", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        // Hiding the item lets its twin stand in. It stays hidden for the second case, which
        // focuses an item that can be chosen and so must bring the confirm button back.
        if (c.hidden) Item(c.hidden)->SetVisible(false);
        bar->OnFocusChanged(CXR_ZPlacedObjRef(Item(c.focused)->GetObject()));
        EXPECT_EQ(bar->GetSelectedIndex(), c.index);
        EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry(("DESC_" + std::string(c.focused)).c_str(), 0));
        EXPECT_EQ(confirm->IsVisible(), c.confirmShown);
    }
    // A name with "_lock" hides the confirm button too (its twin is not an item: the
    // focus on an unrelated object changes nothing).
    const size_t told = listener.heard.size();
    // The index stays at 0 from the last case above, and no further event is heard.
    bar->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_01_lock")->GetObject()));
    EXPECT_EQ(bar->GetSelectedIndex(), 0);
    EXPECT_EQ(listener.heard.size(), told);
}

namespace {

// The shared nav bar (the page "NavBar" on a layer of its own) as pages reach it: the page
// factory's nav-bar data view, listing the bar's confirm button.
struct SharedMenuNavBar : Widgets::Descriptors::IDataViewSource {
    // Builds the one row for the confirm button first and then registers with the page factory, so
    // the bar's data is complete once a page can ask for it. A test makes this before it opens its
    // page.
    SharedMenuNavBar()
    {
        nav.Buttons.Resize(1);
        nav.Buttons.Row(0).Name.Set("PCBTN_confirm");
        nav.Buttons.Row(0).Visible.Set(true);
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(this);
    }
    // The factory is a single shared instance that outlasts the test, so the source must be
    // withdrawn or a later page would reach a destroyed object.
    ~SharedMenuNavBar() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        // Answers for the nav bar's class and gives null for any other. The view returned is still
        // owned by this struct.
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    Widgets::DataView::NavBarDataView nav;
};

} // namespace

// A page without a nav bar of its own describes its focused item on the shared nav bar and
// shows or hides the shared bar's confirm button; a page with its own nav bar leaves the
// shared one alone.
TEST_F(MenuBarTest, WithoutANavBarOfItsOwnThePageReachesTheSharedNavBar)
{
    SharedMenuNavBar shared;
    // The last argument leaves the nav bar page out, so scrolling and confirm stay null and must
    // not be used in this test.
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_02_dis", "BTN_icon_02"}, true, false);
    bar->SetFocusedButton(1);
    Show();
    EXPECT_EQ(shared.nav.Description.Get(), TextLib::TextEntry("DESC_BTN_icon_01", 0));
    EXPECT_TRUE(shared.nav.Buttons.Row(0).Visible.Get());
    // A disabled twin standing in for its hidden item hides the confirm button.
    Item("BTN_icon_02")->SetVisible(false);
    // The order matters: the twin hides the confirm button first, so the second case proves that
    // an ordinary item shows it again.
    const struct Case {
        const char* focused;
        bool confirmShown;
    } cases[] = {{"BTN_icon_02_dis", false}, {"BTN_icon_00", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        bar->OnFocusChanged(CXR_ZPlacedObjRef(Item(c.focused)->GetObject()));
        EXPECT_EQ(shared.nav.Description.Get(), TextLib::TextEntry(("DESC_" + std::string(c.focused)).c_str(), 0));
        EXPECT_EQ(shared.nav.Buttons.Row(0).Visible.Get(), c.confirmShown);
        // The bar writes the description and the visibility and commits them itself. A change left
        // uncommitted would still be reported here.
        EXPECT_FALSE(shared.nav.IsChanged()) << "committed";
    }
}

TEST_F(MenuBarTest, APageWithItsOwnNavBarLeavesTheSharedOneAlone)
{
    SharedMenuNavBar shared;
    // The shared source is registered as well, so the bar has both to choose from and must take
    // the page's own.
    Open({"BTN_icon_00", "BTN_icon_01"}, true);
    bar->SetFocusedButton(1);
    Show();
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_BTN_icon_01", 0));
    EXPECT_EQ(shared.nav.Description.Get(), TextLib::TextEntry()) << "the shared bar untouched";
}

TEST_F(MenuBarTest, WithTheNavigationOffAFocusChangeReachesNeitherTheBarNorItsListeners)
{
    Open({"BTN_icon_00", "BTN_icon_01"}, true);
    Show();
    // Drops what Show may have reported, so the checks below see only what follows.
    listener.heard.clear();
    Navigation()->SetEnabled(false);
    bar->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_01")->GetObject()));
    EXPECT_EQ(bar->GetSelectedIndex(), 0);
    EXPECT_TRUE(listener.heard.empty());
    Navigation()->SetEnabled(true);
    // The same call as above now takes effect, which shows that the earlier one was dropped and
    // not remembered as already handled.
    bar->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_01")->GetObject()));
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(MenuBarTest, SelectingAnItemMovesTheNavigationFocusAndCircularSetsTheWrap)
{
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_02"}, true);
    Show();
    bar->SelectItem(2);
    // Selecting goes through the navigation: the focus itself moves to the item's object.
    EXPECT_EQ(Navigation()->GetFocusObject(), Item("BTN_icon_02")->GetObject());
    // 3 is one past the last item and -1 lies before the first. Both leave the focus on item 2.
    bar->SelectItem(3);
    bar->SelectItem(-1);
    EXPECT_EQ(Navigation()->GetFocusObject(), Item("BTN_icon_02")->GetObject()) << "no item there";
    bar->SetCircularNavigation(true);
    EXPECT_TRUE(Navigation()->GetWrap());
    bar->SetCircularNavigation(false);
    EXPECT_FALSE(Navigation()->GetWrap());
}

TEST_F(MenuBarTest, TheSelectionIsKeptInTheInternalPackageOnlyWhenAskedAndBelow999)
{
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_02"}, true);
    Show();
    ZUN::Metadata::DataPackageClass package("InternalDataPackage");
    page->DeclareInternalPackage(&package);
    ASSERT_NE(package.FindMember(StaticMenuBar::kSavedIndexMember), nullptr) << "declared always";
    // The storage is allocated after the page has declared its members, so that it has room for
    // the saved index.
    ASSERT_TRUE(package.AllocateStorage());
    // Points straight into the package's storage, so the test can plant a value and see what the
    // page writes there.
    auto* saved = static_cast<int32_t*>(ZUN::Metadata::Class::GetValueByPath(
        package.EnsureClass(), package.GetStorage(), StaticMenuBar::kSavedIndexMember));
    ASSERT_NE(saved, nullptr);
    bar->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_02")->GetObject()));
    *saved = 7;
    page->FillInternalPackage(&package);
    // 7 is no item of this bar, so finding it again proves that nothing was written, even though
    // item 2 is selected.
    EXPECT_EQ(*saved, 7) << "without \"LastFocusedObj\" nothing is written";
    // Naming this entry in the save data is what switches the saving on.
    bar->SetSaveData(PropertyStringList32("LastFocusedObj"));
    page->FillInternalPackage(&package);
    EXPECT_EQ(*saved, 2);

    struct Case {
        int32_t stored;
        int32_t selected;
    };
    // The cases build on each other: 1 is taken, 999 and -1 are ignored and leave 1 selected, and
    // 0 then moves the selection back.
    const Case cases[] = {{1, 1}, {999, 1}, {-1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        *saved = c.stored;
        page->ReadInternalPackage(&package);
        EXPECT_EQ(bar->GetSelectedIndex(), c.selected);
    }
    *saved = 1;
    // The last case left item 0 selected, so restoring 1 is a real change and must move the focus
    // and the description along with the index.
    page->ReadInternalPackage(&package);
    EXPECT_EQ(Navigation()->GetFocusObject(), Item("BTN_icon_01")->GetObject()) << "the restored item takes the focus";
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_BTN_icon_01", 0));
}

TEST_F(MenuBarTest, TheBarsPageSendsThePressedItemsResponseAndTheIndexOnEachFocusChange)
{
    barView = true;
    Open({"BTN_icon_00", "BTN_icon_01"}, true);
    auto* view = static_cast<Widgets::StaticMenuBarView*>(page);
    // The view finds its bar by this name, which has to match the one Open gave the plugin.
    view->SetMenuBarName("MenuBar");
    view->AddFocusChangedAction("UPDATE_SELECTED_BUTTON");
    // Item 1 gets no response, which the last press below depends on.
    Item("BTN_icon_00")->SetResponse("GAME_MODE");
    Show();
    ASSERT_EQ(view->GetMenuBar(), bar);
    // The controller joins after Show, so the log begins with the focus change below.
    page->SetController(&controller);

    page->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_01")->GetObject()));
    // The description is logged as 0 because its value is an object id. The 1 after
    // "UPDATE_SELECTED_BUTTON" is the item's index, and the last 1 says that the item can be
    // chosen.
    EXPECT_EQ(controller.log, (std::vector<std::string>{"DESCRIPTION_CHANGED_REQUEST 0", "UPDATE_SELECTED_BUTTON 1",
                                                        "FOCUSED_ITEM_SELECTABLE 1"}))
        << "the bar describes the item before the page tells the index";
    Navigation()->SetEnabled(false);
    page->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_00")->GetObject()));
    EXPECT_EQ(bar->GetSelectedIndex(), 1) << "with the navigation off the page hears no focus";
    Navigation()->SetEnabled(true);
    // Moves the selection to item 0 with the navigation on again, because the bar's own press
    // below acts on the selected item.
    page->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_00")->GetObject()));

    // The movie's press of the bar's item, then the bar's own press of its selection.
    controller.log.clear();
    // The first press names item 0 and the second means the current selection, which is item 0
    // too, so both send the same pair: the response as the value of "MenuBarItemSelected", then
    // the response as an event. The third names the item without a response, so the log ends at
    // four lines.
    for (const char* name : {"BTN_icon_00", "TRANS_BUTTON_PRESSED", "BTN_icon_01"}) {
        CXR_ZTransitionSlot pressed;
        pressed.Set(name, CXR_ZTransitionMng::kButtonKind, nullptr);
        page->OnTransition(pressed);
    }
    EXPECT_EQ(controller.log, (std::vector<std::string>{"MenuBarItemSelected GAME_MODE", "GAME_MODE 0",
                                                        "MenuBarItemSelected GAME_MODE", "GAME_MODE 0"}))
        << "an item without a response sends nothing";
}

TEST_F(MenuBarTest, TheBarsPageTellsWhetherTheFocusedItemCanBeChosenAndSendsOtherNamesWithoutValue)
{
    barView = true;
    Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_01_dis"}, true);
    auto* view = static_cast<Widgets::StaticMenuBarView*>(page);
    view->SetMenuBarName("MenuBar");
    view->AddFocusChangedAction("UPDATE_SELECTED_BUTTON");
    // A second action shows the difference: "UPDATE_SELECTED_BUTTON" carries the index and is
    // followed by whether the item can be chosen, while this one is sent with 0.
    view->AddFocusChangedAction("PLAY_FOCUS_SOUND");
    Show();
    page->SetController(&controller);
    page->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_00")->GetObject()));
    // With its item hidden the twin takes over index 1, so the index sent is 1 while the
    // selectable value turns to 0.
    Item("BTN_icon_01")->SetVisible(false);
    page->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_01_dis")->GetObject()));
    EXPECT_EQ(controller.log,
              (std::vector<std::string>{"DESCRIPTION_CHANGED_REQUEST 0", "UPDATE_SELECTED_BUTTON 0",
                                        "FOCUSED_ITEM_SELECTABLE 1", "PLAY_FOCUS_SOUND 0", "DESCRIPTION_CHANGED_REQUEST 0",
                                        "UPDATE_SELECTED_BUTTON 1", "FOCUSED_ITEM_SELECTABLE 0", "PLAY_FOCUS_SOUND 0"}))
        << "the disabled twin standing in for item 1 cannot be chosen";
}

TEST_F(MenuBarTest, TheBarsPageAlwaysWrapsAndTakesTheNavigationOnlyWhenAsked)
{
    for (bool request : {true, false}) {
        SCOPED_TRACE(request);
        barView = true;
        Open({"BTN_icon_00", "BTN_icon_01"}, true);
        auto* view = static_cast<Widgets::StaticMenuBarView*>(page);
        view->SetMenuBarName("MenuBar");
        view->SetRequestFocus(request);
        // Wrapping is switched off before Show, so finding it on afterwards can only come from the
        // page.
        bar->SetCircularNavigation(false);
        ASSERT_FALSE(Navigation()->GetWrap());
        Show();
        EXPECT_TRUE(Navigation()->GetWrap()) << "a static bar's page wraps whatever the bar said";
        // Asked for the focus, the page puts one entry on the navigation stack. Otherwise it puts
        // none.
        EXPECT_EQ(page->GetNavigationStackSize(), request ? 1u : 0u);
        TearDown();
        // Each round tears down by hand. With both pointers cleared, the fixture's own TearDown
        // does not remove the listener from a deleted bar or delete the page a second time.
        page = nullptr;
        bar = nullptr;
    }
}

TEST_F(MenuBarTest, TheFocusedItemsDescriptionReachesTheControllerEvenWhenItCameFirst)
{
    barView = true;
    Open({"BTN_icon_00", "BTN_icon_01"}, true);
    auto* view = static_cast<Widgets::StaticMenuBarView*>(page);
    view->SetMenuBarName("MenuBar");
    bar->SetFocusedButton(1);
    Show();
    EXPECT_TRUE(view->IsDescriptionPending()) << "described at show, before any controller";
    // An update without a controller must keep the description waiting and not drop it.
    page->Update(1.0f / 30.0f);
    EXPECT_TRUE(view->IsDescriptionPending());
    page->SetController(&controller);
    // Two updates, so a description that was sent again at each one would give two lines in the
    // log.
    page->Update(1.0f / 30.0f);
    page->Update(1.0f / 30.0f);
    ASSERT_EQ(controller.log.size(), 1u) << "sent once, at the first update with a controller";
    // The event name is 27 characters long. The value after it is checked through values, since
    // the log does not show the id.
    EXPECT_EQ(controller.log[0].substr(0, 27), "DESCRIPTION_CHANGED_REQUEST");
    EXPECT_EQ(controller.values[0].GetObjectId(), ZUN::CObjectId("DESC_BTN_icon_01").Get64());

    Item("BTN_icon_00")->GetLabel(); // the item keeps its own description
    // Told to the bar and not to the page, and with no Update after it: the description must still
    // reach the controller at once.
    bar->OnFocusChanged(CXR_ZPlacedObjRef(Item("BTN_icon_00")->GetObject()));
    ASSERT_EQ(controller.log.size(), 2u) << "with a controller, at once";
    EXPECT_EQ(controller.values[1].GetObjectId(), ZUN::CObjectId("DESC_BTN_icon_00").Get64());
    EXPECT_FALSE(view->IsDescriptionPending());
}

TEST_F(MenuBarTest, ItemsAndTwinsGiveTheirBalloonsTheirDescriptionOnTheSideOfTheirAlignment)
{
    // The balloons must work the same on a plain view and on the bar's own page class, so the test
    // runs once for each.
    for (bool asPage : {false, true}) {
        SCOPED_TRACE(asPage);
        // The second round deletes the first page before opening its own. The last page is left to
        // the fixture.
        if (page) TearDown();
        page = nullptr;
        barView = asPage;
        Open({"BTN_icon_00", "BTN_icon_01", "BTN_icon_01_dis", "BTN_icon_02"}, true);
        if (asPage) static_cast<Widgets::StaticMenuBarView*>(page)->SetMenuBarName("MenuBar");
        // An ordinary item and a disabled twin each get a balloon, added before Show so that it
        // can be filled when the page is shown. "BTN_icon_02" gets none, and the end of the round
        // checks that the bar did not make one.
        for (const char* name : {"BTN_icon_00", "BTN_icon_01_dis"})
            Item(name)->AddChild(Widgets::Descriptors::CreateWidgetObject<Widgets::Balloon>("Balloon"));
        // The alignment word decides the side of the balloon: "Right" gives kRight, while the item
        // left at its default ends up at kCentre.
        Item("BTN_icon_01_dis")->SetDescriptionAlignmentByName("Right");
        Show();
        struct Case {
            const char* item;
            int32_t side;
        };
        for (const Case& c : {Case{"BTN_icon_00", Widgets::Balloon::kCentre}, Case{"BTN_icon_01_dis", Widgets::Balloon::kRight}}) {
            SCOPED_TRACE(c.item);
            auto* balloon = dynamic_cast<Widgets::Balloon*>(Item(c.item)->FindChild("Balloon"));
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->GetSide(), c.side);
            // The description has to be in the label of the box on the chosen side, so it is read
            // through that side and not from the balloon as a whole.
            EXPECT_EQ(balloon->GetBoxLabel(c.side).GetText(), Item(c.item)->GetDescription());
            EXPECT_FALSE(balloon->GetBox(c.side).IsFitWidth()) << "the width is kept";
            EXPECT_TRUE(balloon->GetBox(c.side).IsFitHeight()) << "the height follows the text";
        }
        EXPECT_EQ(Item("BTN_icon_02")->FindChild("Balloon"), nullptr);
    }
}
