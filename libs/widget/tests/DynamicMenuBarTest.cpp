// The dynamic menu bar on a page: stepping its nine rows in fixed mode, the directions it
// keeps or lets through, accept pressed and released on one item, scrolling under row 4,
// the nav bar's confirm button on disabled and locked rows, the pictures it streams and
// its descriptor settings.
#include "libs/widget/DynamicMenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBarImages.h"
#include "libs/widget/Label.h"
#include "libs/widget/MenuBarDataView.h"
#include "libs/widget/ButtonModel.h"
#include "libs/widget/PTK_ListModel.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/View.h"

namespace DynamicMenuBarTesting {

using Widgets::DynamicMenuBar;
using Code = CXR_ZInputMng;

// A two-frame movie used for both the page and the nav bar. Its shape is defined but not placed,
// so no widget named in the tests has an object on the stage, and the checks read the state of the
// widgets and tables themselves.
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

// Items 0 to count - 1; each item's row state from the list (normal past it).
class Items : public PTK_ListModel {
public:
    // The list of states may be shorter than the count; with no list, as in the fixture's five
    // items, each row is normal.
    explicit Items(int32_t count, std::vector<int32_t> states = {}) : m_iCount(count), m_aStates(std::move(states)) {}
    int32_t GetLast() const override { return m_iCount - 1; }
    int32_t GetRowState(int32_t row) override
    {
        return row >= 0 && size_t(row) < m_aStates.size() ? m_aStates[size_t(row)] : kRowNormal;
    }

private:
    int32_t m_iCount;
    std::vector<int32_t> m_aStates;
};

struct Listener : IObject {
    std::vector<std::pair<int32_t, int32_t>> heard;
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        // The argument arrives unsigned. Going through intptr_t brings a step back as -1 instead
        // of a large positive number.
        heard.emplace_back(event, int32_t(intptr_t(argument)));
    }
};

// A plug-in below the bar that records what reaches it.
class Child : public Widgets::Plugin {
public:
    using Plugin::Plugin;
    // Returns true where the bar itself answers false to a direction it keeps. A true result from
    // the bar's input methods, together with the code recorded here, thus shows that the input was
    // passed down.
    bool OnInputPress(const SInputMessage& message) override
    {
        presses.push_back(message.code);
        return true;
    }
    bool OnInputRelease(const SInputMessage& message) override
    {
        releases.push_back(message.code);
        return true;
    }
    std::vector<int32_t> presses, releases;
};

// The code is narrowed to int8_t, so it has to fit that range; the other fields keep their
// defaults.
SInputMessage BarInput(int32_t code)
{
    SInputMessage message;
    message.code = int8_t(code);
    return message;
}

using BarNotices = std::vector<std::pair<int32_t, int32_t>>;

// Builds a page view with a nav bar view below it, and a menu bar with a recording child plug-in
// and a listener. SetUp leaves the bar off the page, so that a test can choose its mode first;
// Show then attaches it and gives it the model. After that, tests feed inputs straight into the
// bar and compare its selection, its table rows, the notices heard and the transitions waiting in
// the page's movie.
class DynamicMenuBarTest : public ::testing::Test {
protected:
    // Also called by tests that need a fresh bar for each mode, so it sets every pointer again.
    // The movie bytes come first because OpenView hands their address to the player, and the page
    // comes before the nav bar view because it is that view's parent.
    void SetUp() override
    {
        m_bytes = PageMovie();
        page = OpenView("Menu\\DynBar.mwf", "DynBarPage", nullptr);
        View* nav = OpenView("Menu\\NavBar.mwf", "NavBarView", page);
        auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", nav);
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Label>("TXT_scrolling"));
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Button>("PCBTN_confirm"));
        nav->AddPlugin(navBar);
        confirm = navBar->FindChildByName("PCBTN_confirm");
        bar = static_cast<DynamicMenuBar*>(Widgets::Descriptors::CreatePluginObject<DynamicMenuBar>("MenuBar", page));
        child = static_cast<Child*>(Widgets::Descriptors::CreatePluginObject<Child>("Child", page));
        bar->AddPlugin(child);
        bar->AddObserver(&listener);
    }
    using View = Widgets::View;
    // A null parent marks the page itself, which also sets the last argument of OpenMovieImage.
    // Any other view is added to its parent, so that deleting the page takes it along.
    View* OpenView(const char* file, const char* name, View* parent)
    {
        const int32_t key = player.OpenMovieImage(file, m_bytes.data(), m_bytes.size(), parent == nullptr);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        EXPECT_NE(movie, nullptr) << player.GetLastError();
        auto* view = Widgets::Descriptors::CreateViewObject<View>(movie, name, parent);
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        if (parent) parent->AddChildView(view);
        return view;
    }
    // Scrolling and vertical mode are set before this call, as the tests do. The notices are
    // cleared last, so that a test hears only what its own actions cause and not what attaching
    // the bar and setting the model told.
    void Show(PTK_ListModel* model)
    {
        player.Update(1.0f / 30.0f);
        page->AddPlugin(bar);
        page->OnShow();
        bar->SetModel(model);
        listener.heard.clear();
    }
    // The number of transitions waiting in the page's movie. It is also the index that the next
    // queued one will take.
    int32_t Pending() const { return page->GetMovie()->GetTransitionMng()->GetPendingCount(); }
    CXR_ZNavigationMng* Navigation() const { return page->GetMovie()->GetNavigationMng(); }
    // The observer is removed first because deleting the page deletes the bar too. After this call
    // page, bar, child and confirm point to nothing usable until SetUp runs again.
    void TearDown() override
    {
        bar->RemoveObserver(&listener);
        MemDeleteObject(page); // with its bar and nav bar page
    }

    Listener listener; // outlives the bar that tells it
    Items five{5};
    CXR_ZPlayer player;
    std::vector<uint8_t> m_bytes;
    View* page = nullptr;
    DynamicMenuBar* bar = nullptr;
    Child* child = nullptr;
    Widgets::Widget* confirm = nullptr;
};

} // namespace DynamicMenuBarTesting

using DynamicMenuBarTesting::DynamicMenuBarTest;
using DynamicMenuBarTesting::BarNotices;
using DynamicMenuBarTesting::BarInput;
using DynamicMenuBarTesting::Items;
using Widgets::DynamicMenuBar;
using Code = CXR_ZInputMng;

TEST_F(DynamicMenuBarTest, FixedRowsStepWithinTheListOrRoundItWhenCircular)
{
    Show(&five);
    struct Case {
        bool circular;
        int32_t from;
        int32_t code;
        int32_t to;
        BarNotices heard;
    };
    // A step is told as two notices, {0, 0} and then {1, direction}. Going round from item 4 to
    // item 0 still tells +1, the direction pressed, not the difference of -4. A press stopped at
    // either end of a plain list tells nothing.
    const Case cases[] = {
        {false, 4, Code::kPovRight, 4, {}},
        {false, 0, Code::kPovLeft, 0, {}},
        {false, 2, Code::kJoy1Right, 3, {{0, 0}, {1, 1}}},
        {false, 2, Code::kJoy1Left, 1, {{0, 0}, {1, -1}}},
        {true, 4, Code::kPovRight, 0, {{0, 0}, {1, 1}}},
        {true, 0, Code::kPovLeft, 4, {{0, 0}, {1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.circular << " " << c.from << " " << c.code);
        bar->SetCircularNavigation(c.circular);
        bar->SelectItem(c.from);
        // SelectItem may tell notices of its own, and these must not be counted with those of the
        // press.
        listener.heard.clear();
        EXPECT_FALSE(bar->OnInputPress(BarInput(c.code))) << "the movie's navigation never acts on a step";
        EXPECT_EQ(bar->GetSelectedIndex(), c.to);
        // In fixed mode the highlighted row has the same number as the selected item; the
        // scrolling test shows where the two differ.
        EXPECT_EQ(bar->GetTable().GetHighlightedRow(), c.to);
        EXPECT_EQ(listener.heard, c.heard);
    }
    EXPECT_TRUE(child->presses.empty()) << "the bar's own directions stay with it";
}

TEST_F(DynamicMenuBarTest, AHorizontalBarRefusesTheOtherDirectionsAndPassesTheFurtherButtons)
{
    Show(&five);
    // Starts in the middle of the list, so that a wrong step either way would show instead of
    // being stopped at an end.
    bar->SelectItem(2);
    for (int32_t code : {Code::kPovUp, Code::kPovDown, Code::kJoy1Up, Code::kJoy1Down}) {
        EXPECT_FALSE(bar->OnInputPress(BarInput(code))) << code;
        EXPECT_FALSE(bar->OnInputRelease(BarInput(code))) << code;
    }
    EXPECT_EQ(bar->GetSelectedIndex(), 2);
    EXPECT_TRUE(child->presses.empty());
    EXPECT_TRUE(bar->OnInputPress(BarInput(Code::kPovX)));
    EXPECT_TRUE(bar->OnInputPress(BarInput(Code::kPovY)));
    // Both further buttons reached the child, in order, and the bar gave back the child's true.
    EXPECT_EQ(child->presses, (std::vector<int32_t>{Code::kPovX, Code::kPovY}));

    listener.heard.clear();
    EXPECT_FALSE(bar->OnInputRelease(BarInput(Code::kPovRight))) << "a row keeps its own direction's release";
    // A horizontal bar tells the released code itself as the argument of notice 2. The vertical
    // bar in the next test tells 1 and also lets the release through to the child.
    EXPECT_EQ(listener.heard, (BarNotices{{2, Code::kPovRight}}));
    EXPECT_TRUE(child->releases.empty());
}

TEST_F(DynamicMenuBarTest, AVerticalBarTellsTheReleasedDirectionOnceAndLetsItGoOn)
{
    bar->SetVertical(true);
    Show(&five);
    EXPECT_FALSE(bar->OnInputPress(BarInput(Code::kPovDown)));
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    // Right runs across a vertical bar, so it is refused in the same way as up and down on a
    // horizontal one.
    EXPECT_FALSE(bar->OnInputPress(BarInput(Code::kPovRight))) << "across a column";
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    listener.heard.clear();
    EXPECT_TRUE(bar->OnInputRelease(BarInput(Code::kPovDown)));
    EXPECT_EQ(listener.heard, (BarNotices{{2, 1}}));
    EXPECT_EQ(child->releases, (std::vector<int32_t>{Code::kPovDown}));
}

TEST_F(DynamicMenuBarTest, AcceptPressedAndReleasedOnOneItemQueuesOneTransitionAndAStepCancelsIt)
{
    Show(&five);
    bar->SelectItem(2);
    const int32_t before = Pending();
    bar->OnInputPress(BarInput(Code::kButtonOk));
    bar->OnInputRelease(BarInput(Code::kButtonOk));
    ASSERT_EQ(Pending(), before + 1);
    // The count taken before the press is the index of the new entry: with none waiting before, it
    // is slot 0.
    const CXR_ZTransitionSlot& slot = page->GetMovie()->GetTransitionMng()->GetSlot(before);
    EXPECT_STREQ(slot.name, DynamicMenuBar::kButtonPressedTransition);
    EXPECT_EQ(slot.kind, 60);
    // The queued transition locks the navigation until the movie runs it.
    EXPECT_FALSE(bar->OnInputPress(BarInput(Code::kButtonOk)));
    // No frame is run here, so the test empties the queue and lifts the lock by hand. Without the
    // second call the presses below would be refused, and the checks for an empty queue would pass
    // without testing anything.
    page->GetMovie()->GetTransitionMng()->Clear();
    Navigation()->SetTransitionLock(false);

    // Press on item 2, step to 3, step back to 2, release. The release happens on the item that
    // was pressed, so comparing the two indices would not be enough: the step itself has to cancel
    // the press.
    bar->OnInputPress(BarInput(Code::kButtonOk));
    bar->OnInputPress(BarInput(Code::kPovRight));
    bar->OnInputPress(BarInput(Code::kPovLeft));
    bar->OnInputRelease(BarInput(Code::kButtonOk));
    EXPECT_EQ(bar->GetSelectedIndex(), 2) << "back on the item pressed";
    EXPECT_EQ(Pending(), 0) << "a step between press and release chooses nothing";

    // The release above used up the press, so this one has nothing to complete.
    bar->OnInputRelease(BarInput(Code::kButtonOk));
    EXPECT_EQ(Pending(), 0) << "a release without its press chooses nothing";
}

TEST_F(DynamicMenuBarTest, WhileTheNavigationIsHeldTheBarRefusesEveryInput)
{
    Show(&five);
    Navigation()->SetHold(true);
    EXPECT_FALSE(bar->OnInputPress(BarInput(Code::kPovRight)));
    // This code is normally passed to the child. Refusing it too shows that the hold is checked
    // before the bar decides which inputs are its own.
    EXPECT_FALSE(bar->OnInputPress(BarInput(Code::kPovX)));
    EXPECT_EQ(bar->GetSelectedIndex(), 0);
    EXPECT_TRUE(child->presses.empty());
    Navigation()->SetHold(false);
    // The same press works once the hold is lifted, and moves by one item from 0 to 1, so the
    // refused presses were not kept for later.
    bar->OnInputPress(BarInput(Code::kPovRight));
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
}

TEST_F(DynamicMenuBarTest, TheConfirmButtonHidesOnDisabledAndLockedRows)
{
    // One item for each state, so the index of an item is also the index of its expected
    // visibility below. The alternative state keeps the confirm button, as the normal one does.
    Items states(4, {0, PTK_ListModel::kRowDisabled, PTK_ListModel::kRowLocked, PTK_ListModel::kRowAlternative});
    Show(&states);
    const bool shown[] = {true, false, false, true};
    for (int32_t i = 0; i < 4; ++i) {
        bar->SelectItem(i);
        EXPECT_EQ(confirm->IsVisible(), shown[i]) << i;
    }
    bar->SelectItem(0);
    // Reaches the disabled item 1 with the pad instead of SelectItem: both ways have to bring the
    // button up to date.
    bar->OnInputPress(BarInput(Code::kPovRight));
    EXPECT_FALSE(confirm->IsVisible()) << "a step onto the disabled row";
}

TEST_F(DynamicMenuBarTest, ScrollingKeepsTheFocusInRowFourWithTheLastItemsAboveOnlyWhenCircular)
{
    Items states(5, {0, 0, 0, PTK_ListModel::kRowDisabled, PTK_ListModel::kRowLocked});
    for (bool circular : {true, false}) {
        SCOPED_TRACE(circular);
        // The fixture has already run SetUp once, and the mode must be chosen before Show, so each
        // pass takes down the bar it finds and builds a new one. The listener survives this and is
        // cleared by hand.
        TearDown();
        listener.heard.clear();
        SetUp();
        bar->SetScrolling(true);
        bar->SetCircularNavigation(circular);
        EXPECT_FALSE(bar->IsDynamicAlignment()) << "a scrolled bar does not move its rows";
        Show(&states);
        PTK_Table& table = bar->GetTable();
        EXPECT_EQ(bar->GetSelectedIndex(), 0);
        // Item 0 is selected but row 4 is highlighted: in this mode the items move through the
        // rows and the focus stays where it is.
        EXPECT_EQ(table.GetHighlightedRow(), DynamicMenuBar::kLeadInRow);
        // Rows 0-3 show items 1-4 when the list goes round, nothing otherwise.
        const int32_t above[] = {0, 0, PTK_ListModel::kRowDisabled, PTK_ListModel::kRowLocked};
        // With item 0 in row 4, row r shows item (r - 4) counted round five items: rows 0 to 3
        // show items 1, 2, 3 and 4. Items 3 and 4 are the disabled and the locked one, hence the
        // last two states. In a plain list there is nothing before item 0, so the four rows are
        // hidden.
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(table.GetRow(r).GetState(), circular ? above[r] : int32_t(PTK_ListModel::kRowHidden)) << r;
        EXPECT_EQ(table.GetRow(4).GetState(), 0);
        EXPECT_EQ(table.GetRow(5).GetState(), 0) << "item 1 below";

        bar->SelectItem(4);
        EXPECT_EQ(bar->GetSelectedIndex(), 4);
        EXPECT_EQ(table.GetRow(4).GetState(), PTK_ListModel::kRowLocked) << "the focused item stays in row 4";
        // Selecting the locked item hides the button in scrolling mode as well, although the
        // highlighted row has not changed.
        EXPECT_FALSE(confirm->IsVisible());
        ASSERT_FALSE(listener.heard.empty());
        // Here the argument of notice 0 is the index of the newly focused item, 4.
        EXPECT_EQ(listener.heard.front(), std::make_pair(0, 4)) << "the scrolled table's notice, passed on";
    }
}

TEST_F(DynamicMenuBarTest, OnlyDdsPicturesAreStreamedAndNoItemsLeavesTheListsAsTheyWere)
{
    bar->SetScrolling(true);
    bar->SetWindowedImageLoading(true);
    bar->SetWindowedImageLoadingSize(3);
    Show(&five);
    ASSERT_NE(bar->GetWindow(), nullptr) << "the window comes with windowed loading";

    Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::DynamicMenuBarImages> images;
    // Three kinds of item: one with both a streamed and another picture, one with no streamed
    // picture, and one with a single streamed picture.
    const std::vector<std::vector<const char*>> names = {{"Gallery/a.dds", "Gallery/a.png"}, {"Gallery/b.png"}, {"c.dds"}};
    images.Resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        auto& entry = images[i].GetRecord();
        entry.Images.Resize(names[i].size());
        for (size_t k = 0; k < names[i].size(); ++k) entry.Images[k].GetValue() = names[i][k];
    }
    bar->SetImageSourceModel(&images);
    // Item 1 keeps an empty list instead of being dropped, so that the position in the result
    // still matches the item. The window therefore counts three items, not two.
    EXPECT_EQ(bar->GetItemTextures(), (std::vector<std::vector<std::string>>{{"Gallery/a.dds"}, {}, {"c.dds"}}));
    EXPECT_EQ(bar->GetWindow()->GetItemCount(), 3u);

    Widgets::DataView::WrappedDataViewArrayProperty<Widgets::DataView::DynamicMenuBarImages> none;
    // An empty source is not taken as a request to clear: the three lists set before remain. The
    // default query below is treated in the same way.
    bar->SetImageSourceModel(&none);
    EXPECT_EQ(bar->GetItemTextures().size(), 3u);
    bar->SetImageSourceQuery(MetadataQuery());
    EXPECT_EQ(bar->GetItemTextures().size(), 3u);

    bar->Refresh();
    // Item 0 has the focus, so item 1 is the next one. It counts as covered although its own list
    // of pictures is empty.
    EXPECT_TRUE(bar->GetWindow()->IsCovered(1)) << "the item after the focused one is brought in";
}

TEST_F(DynamicMenuBarTest, TheDescriptorsSettingsAndTheRowsCellNames)
{
    bar->SetNumTableTexts(2);
    // The entries arrive as columns 1, 0, 1 and x. The third replaces the first, the last is
    // refused, and the rest are sorted, which leaves two. The space after the comma does not
    // become part of the name.
    bar->AddTableText(PropertyStringList32("1, TXT_second"));
    bar->AddTableText(PropertyStringList32("0,TXT_first"));
    bar->AddTableText(PropertyStringList32("1,TXT_other"));
    bar->AddTableText(PropertyStringList32("x,TXT_none"));
    EXPECT_EQ(bar->GetTableTexts(),
              (std::vector<DynamicMenuBar::CellName>{{0, "TXT_first"}, {1, "TXT_other"}}))
        << "sorted by column, an equal column replaced, a column that is no number refused";
    bar->SetVertical(true);
    EXPECT_TRUE(bar->IsVertical());
    Show(&five);
    // Nine rows although the model has five items: the table's size does not follow the list.
    EXPECT_EQ(bar->GetTable().GetRowCount(), 9u);
    EXPECT_EQ(bar->GetTable().GetLayoutFlags(), DynamicMenuBar::kLayoutFlags);
    // On unless scrolling is chosen; the scrolling test expects false.
    EXPECT_TRUE(bar->IsDynamicAlignment());
}

TEST_F(DynamicMenuBarTest, TheSavedItemIsFocusedAgainOnReturnInBothModes)
{
    for (bool scrolling : {false, true}) {
        SCOPED_TRACE(scrolling);
        TearDown();
        listener.heard.clear();
        SetUp();
        bar->SetScrolling(scrolling);
        // Set before the package is declared below, as the bar has to know by then that it has an
        // index to save.
        bar->SetSaveData(PropertyStringList32("LastFocusedObj"));
        Show(&five);
        ZUN::Metadata::DataPackageClass package("InternalDataPackage");
        // The order matters: the page declares its members, then storage is allocated for them,
        // and only then can the saved index be looked up by its path.
        page->DeclareInternalPackage(&package);
        ASSERT_TRUE(package.AllocateStorage());
        // Points into the package's storage, so the value that FillInternalPackage writes can be
        // read here without another lookup.
        auto* saved = static_cast<int32_t*>(ZUN::Metadata::Class::GetValueByPath(
            package.EnsureClass(), package.GetStorage(), DynamicMenuBar::kSavedIndexMember));
        ASSERT_NE(saved, nullptr);
        bar->SelectItem(3);
        page->FillInternalPackage(&package);
        EXPECT_EQ(*saved, 3);
        // Moves away from the saved item, so that finding 3 selected afterwards can only come from
        // reading the package.
        bar->SelectItem(1);
        page->ReadInternalPackage(&package);
        EXPECT_EQ(bar->GetSelectedIndex(), 3);
        // Each mode keeps its position in its own place: the scrolled table has a current item,
        // while the fixed table has a highlighted row equal to the item.
        if (scrolling) EXPECT_EQ(bar->GetScrolledTable().GetCurrent(), 3);
        else EXPECT_EQ(bar->GetTable().GetHighlightedRow(), 3);
    }
}
