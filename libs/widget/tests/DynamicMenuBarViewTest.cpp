// The dynamic menu bar's page: rows from the page data's query or a menu-bar data view,
// the model given to the bar once, the reset on a change of size, the description, the
// events it sends its controller, its first focus and the navigation it takes, and its
// balloons as the rows' sub-renderers.
#include "libs/widget/DynamicMenuBarView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/Label.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ValueFormatters.h"

namespace DynamicMenuBarViewTesting {

// One menu row. Its single text is read twice over: by the text query as a column of the bar's
// model, and by the description query, when a test sets one, as the text for the nav bar.
struct Item {
    TextLib::TextEntry m_Description;
    ZUN_METADATA_DECLARE(Item);
};
struct Items {
    ZUN::CGrowableArray<Item> m_aItem;
    ZUN_METADATA_DECLARE(Items);
};
// The object the registry holds as "Controller". Tests change its fields between two calls into
// the view, and the next ReceiveData or BindDataRequesters picks up the new values without a new
// insert.
struct PageController {
    // "Menu" is the name SetUp inserts the items under and "Item" the name the array is registered
    // with below, so the query reaches one result for each row.
    char m_szMenuBarQuery[64] = "Menu/Item";
    // -1 asks for no move of the focus, while 0 or more is the row to focus.
    int32_t m_iInitialFocus = -1;
    ZUN_METADATA_DECLARE(PageController);
};

ZUN_METADATA_DEFINE(Item, "DynamicMenuBarViewTesting::Item")
{
    c.Member("Description", &Item::m_Description);
}
ZUN_METADATA_DEFINE(Items, "DynamicMenuBarViewTesting::Items")
{
    c.Member("Item", &Items::m_aItem);
}
ZUN_METADATA_DEFINE(PageController, "DynamicMenuBarViewTesting::PageController")
{
    // Queries go by these registered strings, not by the C++ field names, so renaming a string
    // here cuts the view off from the value.
    c.Member("MenuBarQuery", &PageController::m_szMenuBarQuery);
    c.Member("InitialFocus", &PageController::m_iInitialFocus);
}

// Builds the smallest movie the tests need, one shape and two frames, and serves both the page and
// the nav bar. The check is an EXPECT because an ASSERT returns without a value and cannot stand
// in a function that returns the bytes.
std::vector<uint8_t> PageMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Writes each event as "name value".
class Controller : public Widgets::IActionController {
public:
    std::vector<std::string> log;
    // Text values are logged as they are and other values through GetInt, so an event with the
    // number 1 reads "EVENT_SWAP 1". The object id is left out of the log.
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        log.push_back(std::string(name) + " " +
                      (value.IsText() ? std::string(value.GetStringRef().c_str()) : std::to_string(value.GetInt())));
    }
};

// Makes a message in which only the code is set; the rest keeps its defaults. The code is narrowed
// to eight bits, so it must be one that fits.
SInputMessage Press(int32_t code)
{
    SInputMessage message;
    message.code = int8_t(code);
    return message;
}

class DynamicMenuBarViewTest : public ::testing::Test {
protected:
    using View = Widgets::View;
    // Builds a page with a nav bar view as its child, and a menu bar that is created but not yet
    // added. Two tests call it again after TearDown to start each case with a fresh page, so it
    // must set view, bar and scrolling anew each time.
    void SetUp() override
    {
        Widgets::RegisterDefaultValueFormatters();
        // The registry is given the addresses of the fixture's members. That is why Fill or a
        // changed query shows at the next ReceiveData.
        registry.InsertObject("Controller", &controller);
        registry.InsertObject("Menu", &items);
        m_bytes = PageMovie();
        const int32_t key = player.OpenMovieImage("Menu\\DynPage.mwf", m_bytes.data(), m_bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        // A fatal failure here ends SetUp, and the test body is then skipped, so no test runs on a
        // page that was not built.
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        view = static_cast<Widgets::DynamicMenuBarView*>(
            Widgets::Descriptors::CreateViewObject<Widgets::DynamicMenuBarView>(movie, "DynPage", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        const int32_t navKey = player.OpenMovieImage("Menu\\NavBar.mwf", m_bytes.data(), m_bytes.size(), false);
        CXR_ZFlashFile* navMovie = player.FindMovie(navKey);
        View* nav = Widgets::Descriptors::CreateViewObject<View>(navMovie, "NavBarView", view);
        nav->SetPlayer(&player);
        navMovie->SetView(nav, 0);
        // The nav bar view is the page's first child, which is how a later test finds it again
        // with GetChildView(0).
        view->AddChildView(nav);
        auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", nav);
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_scrolling"));
        nav->AddPlugin(navBar);
        // Kept so that tests can read the text the page writes to its nav bar.
        scrolling = static_cast<Widgets::Label*>(navBar->FindChildByName("TXT_scrolling"));
        bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", view));
        // The page is told its bar by name, so this must be the name the bar was created with
        // above.
        view->SetMenuBarName("MenuBar");
        // The path of the value, then the column it fills: a row's Description becomes text column
        // 0 of the model.
        view->SetTextQuery("Description, 0");
    }
    // Adds the bar and shows the page after one player update. Options such as the reset flag, the
    // description query or the number of sub-renderers are set before this call, and the test on
    // focus at show avoids it because of that update.
    void Show()
    {
        player.Update(1.0f / 30.0f);
        view->AddPlugin(bar);
        view->OnShow();
    }
    // Replaces the rows with count new ones, "DESC_0" up to "DESC_" and count - 1. The view learns
    // of it only at the next ReceiveData.
    void Fill(size_t count)
    {
        items.m_aItem.Clear();
        for (size_t i = 0; i < count; ++i)
            items.m_aItem.EmplaceBack()->m_Description = TextLib::TextEntry(("DESC_" + std::to_string(i)).c_str(), 0);
    }
    // Deletes the page, so view, bar and scrolling must not be used afterwards. gtest calls this
    // once more at the end of each test, so a test that calls it by hand must follow it with SetUp
    // or the same page would be deleted twice.
    void TearDown() override { MemDeleteObject(view); }

    Controller events; // outlives the page that sends to it
    PageController controller;
    Items items;
    ZUN::CXR_MetadataRegistryContext registry;
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    // These three point into the page and are valid from SetUp to TearDown; only view is deleted
    // by the fixture.
    Widgets::DynamicMenuBarView* view = nullptr;
    Widgets::DynamicMenuBar* bar = nullptr;
    Widgets::Label* scrolling = nullptr;
};

} // namespace DynamicMenuBarViewTesting

using DynamicMenuBarViewTesting::DynamicMenuBarViewTest;
using DynamicMenuBarViewTesting::Press;
using Code = CXR_ZInputMng;

TEST_F(DynamicMenuBarViewTest, ThePageDataGivesTheBarItsModelOnceAndTheRowsEachTime)
{
    Show();
    Fill(5);
    view->ReceiveData(&registry);
    ASSERT_TRUE(view->IsModelGiven());
    EXPECT_EQ(bar->GetModel(), &view->GetModel());
    // GetLast is the index of the last row, not the count: five rows give 4.
    EXPECT_EQ(bar->GetModel()->GetLast(), 4);
    TextLib::TextEntry text;
    ASSERT_TRUE(view->GetModel().GetText(3, 0, &text)) << "the view's column queries became the model's columns";
    EXPECT_EQ(text, TextLib::TextEntry("DESC_3", 0));

    Fill(7);
    view->ReceiveData(&registry);
    EXPECT_EQ(bar->GetModel()->GetLast(), 6);
    // The object "Menu" is still found but has no member "Nothing", so the query comes back empty.
    // The new text fits the 64 bytes of the field.
    std::strcpy(controller.m_szMenuBarQuery, "Menu/Nothing");
    view->ReceiveData(&registry);
    EXPECT_EQ(bar->GetModel()->GetLast(), -1) << "a query that reaches nothing gives no rows";
}

TEST_F(DynamicMenuBarViewTest, AChangeOfSizeFocusesItemZeroOnlyWhenAskedAndOnlyBetweenTwoNonEmptyResults)
{
    struct Case {
        bool reset;
        size_t first, second;
        int32_t focused;
    };
    // Item 3 has the focus before the second result. Only 5 to 7 rows with the reset asked for
    // brings it back to 0; from an empty list, without the reset, or with 5 rows both times, it
    // stays at 3.
    const Case cases[] = {{true, 5, 7, 0}, {true, 0, 7, 3}, {false, 5, 7, 3}, {true, 5, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reset << " " << c.first << " " << c.second);
        // Each case needs a page that has seen no data, since the size of the previous result
        // decides the outcome.
        TearDown();
        SetUp();
        view->SetResetOnDataSizeChange(c.reset);
        Show();
        Fill(c.first);
        view->ReceiveData(&registry);
        // In the second case the list is still empty here, and the selection of 3 nevertheless
        // holds once the seven rows arrive.
        bar->SelectItem(3);
        Fill(c.second);
        view->ReceiveData(&registry);
        EXPECT_EQ(bar->GetSelectedIndex(), c.focused);
    }
}

TEST_F(DynamicMenuBarViewTest, TheFocusedRowsDescriptionGoesToTheControllerAndTheNavBar)
{
    view->SetDescriptionQuery("Description");
    Show();
    view->SetController(&events);
    Fill(4);
    // The focus is moved before the data comes, so it is ReceiveData that has to describe row 2.
    bar->SelectItem(2);
    view->ReceiveData(&registry);
    ASSERT_FALSE(events.log.empty());
    // rfind from position 0 is a test for how the entry starts; the value after the name is left
    // open.
    EXPECT_EQ(events.log.back().rfind("DESCRIPTION_CHANGED_REQUEST", 0), 0u);
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_2", 0));

    // No rows: nothing described.
    events.log.clear();
    // With the rows gone the page sends no event and does not blank the label either, which keeps
    // the text of the last row described.
    Fill(0);
    view->ReceiveData(&registry);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_2", 0));
}

namespace {

// The shared nav bar as pages reach it: the page factory's nav-bar data view.
struct SharedDynNavBar : Widgets::Descriptors::IDataViewSource {
    SharedDynNavBar() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(this); }
    ~SharedDynNavBar() { Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr); }
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        // Only the nav bar's class id is answered; a request for another data view gets null.
        return classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId()) ? &nav : nullptr;
    }
    Widgets::DataView::NavBarDataView nav;
};

} // namespace

// A page without a nav bar view of its own describes the focused row on the shared nav bar,
// the page "NavBar" on a layer of its own, through the shared nav-bar data view; with its
// own nav bar view the description stays there.
TEST_F(DynamicMenuBarViewTest, WithoutANavBarViewOfItsOwnTheDescriptionGoesToTheSharedNavBar)
{
    SharedDynNavBar shared;
    view->SetDescriptionQuery("Description");
    Show();
    Fill(4);
    bar->SelectItem(1);
    view->ReceiveData(&registry);
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_1", 0));
    EXPECT_EQ(shared.nav.Description.Get(), TextLib::TextEntry()) << "the page's own bar had it";

    View* own = view->GetChildView(0);
    ASSERT_NE(own, nullptr);
    // The view is taken off the page but not destroyed: own is added back at the end, and
    // scrolling, which lies inside it, is still read below.
    view->RemoveChildView(own);
    bar->SelectItem(3);
    view->ReceiveData(&registry);
    EXPECT_EQ(shared.nav.Description.Get(), TextLib::TextEntry("DESC_3", 0));
    // The page must commit what it writes, since an uncommitted value would still be marked as
    // changed.
    EXPECT_FALSE(shared.nav.IsChanged()) << "committed";
    EXPECT_EQ(scrolling->GetText(), TextLib::TextEntry("DESC_1", 0)) << "no longer the page's";
    view->AddChildView(own); // the page's again, to go with it
}

TEST_F(DynamicMenuBarViewTest, TheBarsFocusAndStepsAndItsPressedItemReachTheController)
{
    // Each action becomes an event when the focus changes, sent in the order the actions are added
    // here.
    view->AddFocusChangedAction("UPDATE_SELECTED_BUTTON");
    view->AddFocusChangedAction("PLAY_FOCUS_SOUND");
    Show();
    Fill(4);
    view->ReceiveData(&registry);
    view->SetController(&events);
    // Cleared after the data and the controller are in place, so that the log holds nothing but
    // what the key press causes.
    events.log.clear();
    bar->OnInputPress(Press(Code::kPovRight));
    // The whole list is compared, so the order counts as well: the two focus actions first, then
    // the bar's own step.
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"UPDATE_SELECTED_BUTTON 1", "PLAY_FOCUS_SOUND 0", "EVENT_SWAP 1"}));

    events.log.clear();
    CXR_ZTransitionSlot pressed;
    // Accepting is told by this transition name and the action kind. The name carries no row, so
    // the event reports the focused one, which is row 1 after the step to the right.
    pressed.Set("trans_button_pressed", CXR_ZTransitionMng::kActionKind, nullptr);
    EXPECT_EQ(view->OnTransition(pressed), 0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"MenuBarItemSelected 1"}));

    // The accepted row's own click follows the accept: no second choice. Another row clicked
    // by itself is chosen and focused; a row past the list, another name or another kind of
    // transition chooses nothing.
    const auto click = [this](const char* name, int32_t kind) {
        CXR_ZTransitionSlot slot;
        slot.Set(name, kind, nullptr);
        view->OnTransition(slot);
    };
    click("BTN_icon_01", CXR_ZTransitionMng::kButtonKind);
    EXPECT_EQ(events.log, (std::vector<std::string>{"MenuBarItemSelected 1"}));
    events.log.clear();
    // Here the row comes from the two digits at the end of the name, not from the focus, which is
    // still on row 1.
    click("BTN_icon_03", CXR_ZTransitionMng::kButtonKind);
    EXPECT_EQ(events.log, (std::vector<std::string>{"MenuBarItemSelected 3"}));
    EXPECT_EQ(bar->GetSelectedIndex(), 3);
    events.log.clear();
    click("BTN_icon_03", CXR_ZTransitionMng::kButtonKind);
    EXPECT_EQ(events.log, (std::vector<std::string>{"MenuBarItemSelected 3"})) << "clicked again";
    events.log.clear();
    // Four rows make 00 to 03 the valid numbers. 04 is one past the end, "3" has one digit instead
    // of two, and "0x" is not a number.
    for (const char* name : {"BTN_icon_04", "BTN_icon_3", "BTN_icon_0x", "PCBTN_BACK"})
        click(name, CXR_ZTransitionMng::kButtonKind);
    // A valid row name, but of the action kind, where a click is of the button kind.
    click("BTN_icon_02", CXR_ZTransitionMng::kActionKind);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(DynamicMenuBarViewTest, RequestFocusOnInitTakesTheNavigationAtShowAndNeverFromTheUpdate)
{
    for (bool onInit : {true, false}) {
        SCOPED_TRACE(onInit);
        TearDown();
        SetUp();
        view->SetRequestFocusOnInit(onInit);
        // Shown before any update.
        view->AddPlugin(bar);
        view->OnShow();
        EXPECT_EQ(view->GetNavigationStackSize(), onInit ? 1u : 0u);
        // With the flag the navigation was already taken at show and the size stays 1. Without it
        // the size goes from 0 to 1 by this update.
        view->Update(1.0f / 30.0f);
        EXPECT_TRUE(view->IsNavigationTaken() || onInit);
        EXPECT_EQ(view->GetNavigationStackSize(), 1u) << "taken once either way";
        // A further update must not push a second entry.
        view->Update(1.0f / 30.0f);
        EXPECT_EQ(view->GetNavigationStackSize(), 1u);
    }
}

TEST_F(DynamicMenuBarViewTest, AMenuBarDataViewGivesTheRowsAndTheFocusAndMinusOneMovesNothing)
{
    Show();
    Widgets::DataView::DynamicMenuBarDataView data;
    data.Buttons.Resize(6);
    data.InitialFocus.GetValue() = 2;
    // The value is written through a reference, so the change is marked by hand for the view to
    // pick it up.
    data.InitialFocus.SetChanged(true);
    EXPECT_TRUE(view->SetDataView(&data));
    EXPECT_EQ(bar->GetModel(), &view->GetModel());
    EXPECT_EQ(bar->GetModel()->GetLast(), 5);
    EXPECT_EQ(bar->GetSelectedIndex(), 2);

    // From here the view observes the data, and the commits below reach it without another
    // SetDataView.
    view->OnModelAttached(&data);
    // Commits the pending focus of 2 first, so that the next commit carries -1 alone.
    data.CommitChanges();
    data.InitialFocus.GetValue() = -1;
    data.InitialFocus.SetChanged(true);
    data.CommitChanges();
    EXPECT_EQ(bar->GetSelectedIndex(), 2) << "-1 moves nothing";
    data.InitialFocus.GetValue() = 4;
    data.InitialFocus.SetChanged(true);
    data.CommitChanges();
    EXPECT_EQ(bar->GetSelectedIndex(), 4);
    // The data is a local and ends before TearDown deletes the page, so the view has to stop
    // observing it here.
    view->OnModelDetached(&data);
}

TEST_F(DynamicMenuBarViewTest, ADataViewsRowsStayWhenThePageDataNamesNoQuery)
{
    Show();
    Widgets::DataView::DynamicMenuBarDataView data;
    data.Buttons.Resize(3);
    ASSERT_TRUE(view->SetDataView(&data));
    ASSERT_EQ(bar->GetModel()->GetLast(), 2);
    // An empty registry has no "Controller" and so names no query at all. That differs from a
    // query that finds nothing, which empties the list.
    ZUN::CXR_MetadataRegistryContext noQuery;
    view->ReceiveData(&noQuery);
    EXPECT_EQ(bar->GetModel()->GetLast(), 2) << "the data view's rows stay";
    bar->SelectItem(2);
    EXPECT_EQ(bar->GetSelectedIndex(), 2);
    // A page whose data names a query takes its rows from it.
    Fill(5);
    view->ReceiveData(&registry);
    EXPECT_EQ(bar->GetModel()->GetLast(), 4);
}

TEST_F(DynamicMenuBarViewTest, ADataViewCommittedBeforeThePageObservesItGivesItsRowsAndFocusOnAttach)
{
    Show();
    Widgets::DataView::DynamicMenuBarDataView data;
    data.Buttons.Resize(4);
    data.InitialFocus.GetValue() = 3;
    data.InitialFocus.SetChanged(true);
    // The change is committed before anyone observes the data, so no later notice will come.
    // Attaching must therefore read the current rows and focus itself.
    data.CommitChanges();
    view->OnModelAttached(&data);
    ASSERT_EQ(bar->GetModel(), &view->GetModel());
    EXPECT_EQ(bar->GetModel()->GetLast(), 3);
    EXPECT_EQ(bar->GetSelectedIndex(), 3);
    view->OnModelDetached(&data);
}

TEST_F(DynamicMenuBarViewTest, ThePageDataFirstFocusOfMinusOneMovesNothing)
{
    Show();
    Fill(5);
    view->ReceiveData(&registry);
    bar->SelectItem(1);
    controller.m_iInitialFocus = -1;
    // The page data's first focus is applied by this call. -1 leaves row 1 focused, and the 3 set
    // below moves it.
    view->BindDataRequesters(&registry);
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    controller.m_iInitialFocus = 3;
    view->BindDataRequesters(&registry);
    EXPECT_EQ(bar->GetSelectedIndex(), 3);
}

TEST_F(DynamicMenuBarViewTest, TheBalloonsServeTheRowsAsTheirSubRenderers)
{
    // Asks for one sub-renderer per cell, the slot 0 read below, before the bar is added and
    // shown.
    bar->SetNumTableSubRenderer(1);
    Show();
    PTK_Table& table = bar->GetTable();
    ASSERT_EQ(table.GetRowCount(), 9u);
    for (uint32_t r = 0; r < 9; ++r) {
        EXPECT_EQ(table.GetRow(r).GetCell().GetSubSet(0), &view->GetBalloon(r)) << r;
        // The balloons lie in blocks of nine: 0 to 8 for the normal cells, 9 to 17 for the
        // disabled ones. Row 4 thus uses balloons 4 and 13.
        EXPECT_EQ(table.GetRow(r).GetCellByKind(PTK_ListModel::kRowDisabled).GetSubSet(0), &view->GetBalloon(9 + r)) << r;
    }
    EXPECT_EQ(view->GetMissingBalloons(), 0u);
    // Index 26 lies beyond both blocks checked above and ends a third block of nine.
    EXPECT_STREQ(view->GetBalloon(26).GetName(), "MOV_baloon");
}

TEST_F(DynamicMenuBarViewTest, TheViewParametersNameTheBarsTextureLibraryAndSetLoadedOnce)
{
    Widgets::NamedParameters parameters;
    parameters.Set("DynMenuBarLibrary", ZUN::GVariant::FromText("GfxPak/Gallery.lib"));
    parameters.Set("DynMenuBarLibrarySet", ZUN::GVariant::FromText("GallerySet"));
    view->SetViewParameters(&parameters);
    view->InitFromParameters();
    // Follows InitFromParameters so that the names are known by now; after both calls each list
    // must hold exactly one entry.
    view->BindDataRequesters(&registry);
    EXPECT_EQ(view->GetTextureLibraries(), std::vector<std::string>{"GfxPak/Gallery.lib"});
    EXPECT_EQ(view->GetTextureLibrarySets(), std::vector<ZUN::CObjectId>{ZUN::CObjectId("GallerySet")});
    // The parameters are a local that ends before the page does, so the view must let go of the
    // pointer.
    view->SetViewParameters(nullptr);
}
