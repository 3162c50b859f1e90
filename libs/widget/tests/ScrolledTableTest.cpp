// The scrolled table moves one current item through a table's rows with its arrows: a
// press plays the arrow and starts the swap, the movie's labels commit it.
#include "libs/widget/ScrolledTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/View.h"

namespace ScrolledTableTesting {

using Widgets::ScrolledTable;

// The arrows "BTN_prev" and "BTN_next" and the counter "TXT_item", top level.
std::vector<uint8_t> ArrowsMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(2, {record}, MovieActions());
    uint16_t depth = 1;
    for (const char* name : {"BTN_prev", "BTN_next", "TXT_item"}) {
        MovieWriter::Place place;
        // All three placements use the same button character, the counter included; they differ in
        // name and depth.
        place.character = 2;
        // A depth holds one object, so the placements take 1, 2 and 3 in turn.
        place.depth = depth++;
        place.name = name;
        w.PlaceObject2(place);
    }
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

struct TableHeard {
    int32_t event;
    int32_t value;
    bool operator==(const TableHeard&) const = default;
};

// Keeps events in the order they arrive. The argument is cut to 32 bits, enough for the item
// numbers and input codes checked here.
class Listener : public IObject {
public:
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        heard.push_back({event, int32_t(argument)});
    }
    std::vector<TableHeard> heard;
};

// An empty list: last index -1.
class NoItems : public PTK_ListModel {
public:
    int32_t GetLast() const override { return -1; }
};

struct CountingCallback : Widgets::View::LayerCallback {
    void OnLayerCallback(Widgets::View* view) override { ++calls; }
    int calls = 0;
};

SInputMessage Input(int8_t code)
{
    SInputMessage message;
    message.code = code;
    return message;
}

// A page view over the arrows' movie, a 3-row table on items 0-4 and its scrolled table.
class ScrolledTablePage : public ::testing::Test {
protected:
    // Steps build on each other: the movie gives the view, the view is handed to the scrolled
    // table, and the arrows and counter are offered before the table is attached. An ASSERT that
    // fails leaves SetUp early, and TearDown still runs.
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = ArrowsMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Scrolled.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        player.Update(1.0f / 30.0f);
        view = Widgets::Descriptors::CreateViewObject<Widgets::View>(movie, "Scrolled", nullptr);
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        view->SetLayerCallbacks(&started, &ended);
        ASSERT_TRUE(table.Setup(3, 0, 1, 0, 0, 0, true, "", "ROW", "TABLE"));
        table.SetObjectSet(&items);
        scrolled = std::make_unique<ScrolledTable>("Scroller", view);
        for (const char* name : {"BTN_prev", "BTN_next", "TXT_item"})
            ASSERT_TRUE(scrolled->OfferObject(movie->GetDisplayList()->FindPlacedByName(name))) << name;
        scrolled->SetTable(&table);
        // Added last, so the listener starts with nothing from the attachment itself.
        scrolled->AddObserver(&listener);
    }
    void TearDown() override
    {
        // scrolled is null when SetUp stopped early.
        if (scrolled) scrolled->RemoveObserver(&listener);
        // Goes before the view it was built with, which is deleted by hand on the next line.
        scrolled.reset();
        MemDeleteObject(view);
    }
    CXR_ZNavigationObj* Nav(const char* name) const
    {
        return dynamic_cast<CXR_ZNavigationObj*>(movie->GetDisplayList()->FindPlacedByName(name));
    }
    int32_t Pending() const { return movie->GetTransitionMng()->GetPendingCount(); }

    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    Widgets::View* view = nullptr;
    CountingCallback started, ended;
    PTK_DefaultListModel items{0, 4, 1};
    NoItems none;
    PTK_Table table;
    Listener listener;
    std::unique_ptr<ScrolledTable> scrolled;
};

} // namespace ScrolledTableTesting

using ScrolledTableTesting::TableHeard;
using ScrolledTableTesting::ScrolledTablePage;
using Widgets::ScrolledTable;

// One cursor row stands before the current item, so the table's first item is current - 1: -1 for
// item 0 and 2 for item 3. The counter is one-based and shows current + 1.
TEST_F(ScrolledTablePage, AttachedItShowsTheCursorRowsBeforeItemZeroAndCountsTheItems)
{
    EXPECT_EQ(table.GetFirstItem(), -1) << "one cursor row before item 0";
    EXPECT_EQ(scrolled->GetItemCount(), 5);
    EXPECT_EQ(scrolled->GetItemLabel().GetText().GetLiteralText(), u"1");
    EXPECT_FALSE(scrolled->GetBackButton().GetObject()->IsVisible()) << "nothing before item 0 without wrap";
    EXPECT_TRUE(scrolled->GetForwardButton().GetObject()->IsVisible());

    // 1 means the current item changed, and the listener hears one event with the new number.
    EXPECT_EQ(scrolled->SetCurrent(3, false), 1);
    EXPECT_EQ(table.GetFirstItem(), 2);
    EXPECT_EQ(scrolled->GetItemLabel().GetText().GetLiteralText(), u"4");
    EXPECT_EQ(listener.heard, (std::vector<TableHeard>{{ScrolledTable::kCurrentChangedEvent, 3}}));
    EXPECT_EQ(scrolled->SetCurrent(-1, false), 0) << "refused, not taken as item 65535";
    EXPECT_EQ(scrolled->GetCurrent(), 3);
}

// A refused press must leave nothing pending. The two labels that would carry a back swap through
// are sent anyway, and the item, the swap state and both callbacks stay as they were.
TEST_F(ScrolledTablePage, AtItemZeroBackIsIgnoredWithoutWrap)
{
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kPovUp)));
    EXPECT_NE(Nav("BTN_prev")->GetState(), Widgets::Button::kPressedState) << "the arrow did not play";
    scrolled->OnFrameLabel("FRM_swap_right");
    scrolled->OnFrameLabel("FRM_start");
    EXPECT_EQ(scrolled->GetCurrent(), 0);
    EXPECT_EQ(scrolled->GetSwapState(), ScrolledTable::kSwapIdle);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(started.calls, 0);
    EXPECT_EQ(ended.calls, 0);
}

// A swap takes three steps. The press plays the arrow, calls the started callback and sends the
// started event; FRM_swap_right sets kSwapBack; FRM_start commits the item, calls the ended
// callback and returns to idle. With wrap, one back from item 0 is the last item, 4.
TEST_F(ScrolledTablePage, WithWrapBackAtItemZeroSwapsToTheLastItemAtTheStartLabel)
{
    scrolled->SetWrap(true);
    EXPECT_TRUE(scrolled->GetBackButton().GetObject()->IsVisible());
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kJoy1Up)));
    EXPECT_EQ(Nav("BTN_prev")->GetState(), Widgets::Button::kPressedState);
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(scrolled->GetCurrent(), 0) << "nothing changes before the animation";

    // The left label belongs to a forward swap and the right one to a back swap. The wrong one is
    // ignored, and the pending back swap survives it.
    scrolled->OnFrameLabel("FRM_swap_left");
    EXPECT_EQ(scrolled->GetSwapState(), ScrolledTable::kSwapIdle) << "no forward swap pending";
    scrolled->OnFrameLabel("FRM_swap_right");
    EXPECT_EQ(scrolled->GetSwapState(), ScrolledTable::kSwapBack);
    EXPECT_EQ(scrolled->GetCurrent(), 0);
    scrolled->OnFrameLabel("FRM_start");
    EXPECT_EQ(scrolled->GetCurrent(), 4);
    EXPECT_EQ(table.GetFirstItem(), 3);
    EXPECT_EQ(scrolled->GetSwapState(), ScrolledTable::kSwapIdle);
    EXPECT_EQ(ended.calls, 1);
    // No event comes between the two: FRM_swap_right changes the state silently.
    EXPECT_EQ(listener.heard, (std::vector<TableHeard>{{ScrolledTable::kSwapStartedEvent, 0},
                                                  {ScrolledTable::kCurrentChangedEvent, 4}}));
    scrolled->OnFrameLabel("FRM_start");
    EXPECT_EQ(ended.calls, 1) << "an idle start label ends nothing";

    Nav("BTN_next")->SetState(CXR_ZNavigationObj::kNormal);
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kPovDown)));
    scrolled->OnFrameLabel("FRM_swap_left");
    scrolled->OnFrameLabel("FRM_start");
    EXPECT_EQ(scrolled->GetCurrent(), 0) << "forward from the last item goes round";
}

// A confirm counts when press and release fall on the same item with no scroll started in between.
// The confirm button returns true in all these cases, so the pending count is what tells them
// apart.
TEST_F(ScrolledTablePage, ConfirmReleasedAfterAScrollQueuesNothing)
{
    scrolled->SetCurrent(3, false);
    // Later checks are relative to this count, so transitions already pending do not disturb them.
    const int32_t before = Pending();
    EXPECT_TRUE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kPovDown)));
    EXPECT_TRUE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_EQ(Pending(), before) << "released on item 3 while the swap runs: the scroll cancelled it";
    // The swap from the Down press still waits for its labels, so this press is made on item 3.
    EXPECT_TRUE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    scrolled->OnFrameLabel("FRM_swap_left");
    scrolled->OnFrameLabel("FRM_start");
    ASSERT_EQ(scrolled->GetCurrent(), 4);
    EXPECT_TRUE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_EQ(Pending(), before) << "pressed on item 3, released on item 4";

    EXPECT_TRUE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_EQ(Pending(), before) << "a release without its press";

    EXPECT_TRUE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_TRUE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonOk)));
    EXPECT_EQ(Pending(), before + 1) << "pressed and released on one item";
}

// In a vertical list left and right return false and move nothing, while kPovX and cancel return
// true. SetHorizontal(1) changes the axis, and right then plays the forward arrow.
TEST_F(ScrolledTablePage, DirectionsByOrientationAndNothingWhileNavigationIsHeld)
{
    const std::pair<int8_t, bool> vertical[] = {{CXR_ZInputMng::kPovLeft, false},  {CXR_ZInputMng::kJoy1Right, false},
                                                {CXR_ZInputMng::kPovX, true},      {CXR_ZInputMng::kButtonCancel, true}};
    for (const auto& [code, result] : vertical) EXPECT_EQ(scrolled->OnInputPress(ScrolledTableTesting::Input(code)), result) << int(code);
    EXPECT_EQ(scrolled->GetCurrent(), 0);

    EXPECT_FALSE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kPovDown)));
    // The list holds just the release, so none of the four presses above sent an event. The
    // argument is the input code itself.
    EXPECT_EQ(listener.heard, (std::vector<TableHeard>{{ScrolledTable::kInputReleasedEvent, CXR_ZInputMng::kPovDown}}));

    scrolled->SetHorizontal(1);
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kPovUp)));
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kPovRight)));
    EXPECT_EQ(Nav("BTN_next")->GetState(), Widgets::Button::kPressedState) << "right is forward";

    // While navigation is held, cancel returns false where it gave true before, and a release
    // sends no event.
    movie->GetNavigationMng()->SetHold(true);
    // The release heard earlier is still in the list, so it is emptied before the silence is
    // checked.
    listener.heard.clear();
    EXPECT_FALSE(scrolled->OnInputPress(ScrolledTableTesting::Input(CXR_ZInputMng::kButtonCancel)));
    EXPECT_FALSE(scrolled->OnInputRelease(ScrolledTableTesting::Input(CXR_ZInputMng::kPovRight)));
    EXPECT_TRUE(listener.heard.empty());
    movie->GetNavigationMng()->SetHold(false);
}

TEST_F(ScrolledTablePage, AShrunkListTakesTheCurrentItemBackOntoIt)
{
    scrolled->SetCurrent(4, false);
    items.SetRange(0, 2, 1);
    scrolled->Revalidate();
    EXPECT_EQ(scrolled->GetCurrent(), 3) << "one step back";
    // The count is the last index + 1: 2 + 1 = 3 here, and -1 + 1 = 0 with the empty list below.
    EXPECT_EQ(scrolled->GetItemCount(), 3);
    table.SetObjectSet(&none);
    scrolled->Revalidate();
    EXPECT_EQ(scrolled->GetItemCount(), 0);
    // With no items the counter shows 0 instead of current + 1, and both arrows go.
    EXPECT_EQ(scrolled->GetItemLabel().GetText().GetLiteralText(), u"0");
    EXPECT_FALSE(scrolled->GetForwardButton().GetObject()->IsVisible());
    EXPECT_FALSE(scrolled->GetBackButton().GetObject()->IsVisible());
}
