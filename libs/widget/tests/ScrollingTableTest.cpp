// Paged and rolling tables move a window of list items through a table's rows; the scroll
// bar follows with its thumb along its track.
#include <gtest/gtest.h>

#include <vector>

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/ScrollBar.h"

namespace {

const TextLib::TextEntryParam* Param(Widgets::Label& label, const char16_t* name)
{
    return label.GetText().FindParam(name);
}

std::u16string Number(int32_t value)
{
    std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// "current" and "total" of a counter label.
std::pair<std::u16string, std::u16string> Counter(Widgets::Label& label)
{
    const TextLib::TextEntryParam* current = Param(label, u"current");
    const TextLib::TextEntryParam* total = Param(label, u"total");
    // A missing parameter reads as "?", which no Number can equal, so the comparison fails with a
    // readable pair instead of reading through null.
    return {current ? current->text : u"?", total ? total->text : u"?"};
}

} // namespace

// With 8 rows and items 0 to 16, 17 items need three pages of 8, 8 and 1. Pages count from 0 in
// GetCurrentPage and the scroll bar but from 1 in the counter and the page label, so page index 2
// shows as "3".
TEST(PagedTable, TurnsPagesUntilTheLastAndCountsThem)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(8, 0, 1, 0, 0, 0, true, "", "ROW", "TABLE"));
    PTK_DefaultListModel items(0, 16, 1);
    table.SetObjectSet(&items);
    PTK_PagedTable paged;
    paged.SetTable(&table);
    EXPECT_EQ(paged.GetPageCount(), 3);
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(1), Number(3)));
    EXPECT_TRUE(paged.GetCounter().GetText().HasId(ZUN::CObjectId(PTK_ScrollableTableBase::kCounterText)));
    EXPECT_EQ(paged.GetScrollBar().GetMaximum(), 2);
    EXPECT_EQ(paged.GetLastRow(), 7);

    // TurnPageForward and TurnPageBack return true when a page was turned; Next and Previous use
    // the opposite sense, where false means the press was consumed.
    EXPECT_TRUE(paged.TurnPageForward());
    EXPECT_TRUE(paged.TurnPageForward());
    EXPECT_EQ(paged.GetCurrentPage(), 2);
    EXPECT_EQ(table.GetFirstItem(), 16);
    EXPECT_EQ(paged.GetLastRow(), 0) << "page 3 holds only item 16";
    EXPECT_FALSE(paged.TurnPageForward()) << "no page after the last";
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(3), Number(3)));
    EXPECT_EQ(paged.GetCurrentPageLabel().GetText().GetLiteralText(), u"3");

    // Items 0 to 7 fill exactly one page of 8, so page index 2 no longer exists and the pager must
    // leave it when the model notifies.
    items.SetRange(0, 7, 1);
    items.NotifyListChanged();
    EXPECT_EQ(paged.GetPageCount(), 1);
    EXPECT_EQ(paged.GetCurrentPage(), 0) << "back onto the only page";
    EXPECT_EQ(table.GetFirstItem(), 0);
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(1), Number(1)));
    EXPECT_FALSE(paged.TurnPageBack());
}

// Next and Previous answer as input handlers do: true passes the press on, false consumes it.
// Twelve items in 5 rows make pages of 5, 5 and 2, so there is a page to turn to, yet a false from
// Next does not prove a turn; the current page is checked as well.
TEST(PagedTable, WithoutButtonsOrWithPagingOffAPressIsPassedOn)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(5, 0, 1, 0, 0, 0, false, "", "ROW", "TABLE"));
    PTK_DefaultListModel items(0, 11, 1);
    table.SetObjectSet(&items);
    PTK_PagedTable paged;
    paged.SetTable(&table);
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(1), Number(3)));
    EXPECT_EQ(paged.GetScrollBar().GetMaximum(), 2);
    EXPECT_FALSE(paged.Next()) << "consumed, yet the bar's arrow is not in a movie: nothing turns";
    EXPECT_EQ(paged.GetCurrentPage(), 0);
    paged.SetPagingEnabled(false);
    EXPECT_TRUE(paged.Previous());

    PTK_PagedTable alone;
    alone.SetTable(nullptr);
    EXPECT_EQ(alone.GetPageCount(), 0);
    EXPECT_TRUE(alone.Next());
}

TEST(RollingTable, EnsureVisibleMovesTheWindowTheLeast)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(5, 0, 1, 0, 0, 0, false, "", "ROW", "TABLE"));
    PTK_DefaultListModel items(0, 19, 1);
    table.SetObjectSet(&items);
    PTK_RollingTable rolling;
    rolling.SetTable(&table);
    struct Case {
        int32_t item, start;
    };
    // The order matters, since each case starts from the window the one before left. From start 0,
    // item 7 lies below rows 0 to 4, so the start becomes 7 - 4 = 3; item 2 lies above items 3 to
    // 7 and becomes the start itself; item 19 gives 19 - 4 = 15; item 16 is already inside 15 to
    // 19, and -1 is no item, so both leave 15.
    const Case cases[] = {{7, 3}, {2, 2}, {19, 15}, {16, 15}, {-1, 15}};
    for (const Case& c : cases) {
        rolling.EnsureVisible(c.item);
        EXPECT_EQ(rolling.GetWindowStart(), c.start) << c.item;
        EXPECT_EQ(table.GetFirstItem(), c.start) << c.item;
    }
    EXPECT_TRUE(rolling.IsItemInWindow(19));
    EXPECT_FALSE(rolling.IsItemInWindow(14));
    // The bar counts window starts, not items: 20 items less 5 rows leave starts 0 to 15.
    EXPECT_EQ(rolling.GetScrollBar().GetMaximum(), 15) << "the last window start";
    EXPECT_EQ(rolling.GetScrollBar().GetCurrent(), 15);

    // The window still stands at 15 when the list shrinks to 3 items, so EnsureVisible has to
    // bring the start back to 0.
    PTK_DefaultListModel few(0, 2, 1);
    table.SetObjectSet(&few);
    rolling.EnsureVisible(2);
    EXPECT_EQ(rolling.GetWindowStart(), 0) << "a short list starts in row 0";
}

// Seven items in 5 rows allow the starts 0, 1 and 2. Next is consumed for the two steps that roll
// the window and passed on for the third, which would leave the last row empty.
TEST(RollingTable, WithoutHighlightTheWindowScrollsAndStopsAtTheEnds)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(5, 0, 1, 0, 0, 0, false, "", "ROW", "TABLE"));
    PTK_DefaultListModel items(0, 6, 1);
    table.SetObjectSet(&items);
    PTK_RollingTable rolling;
    rolling.SetTable(&table);
    EXPECT_TRUE(rolling.Previous()) << "at the start";
    EXPECT_FALSE(rolling.Next());
    EXPECT_FALSE(rolling.Next());
    EXPECT_TRUE(rolling.Next()) << "the last item shows in the last row";
    EXPECT_EQ(rolling.GetWindowStart(), 2);
    EXPECT_EQ(rolling.GetItemCount(), 7);
    EXPECT_EQ(Counter(rolling.GetCounter()), std::make_pair(Number(1), Number(7)));
}

// The thumb travels the track length less its own length, here 250 - 50 = 200. Value 5 of 0 to 10
// gives 200 * 0.5 = 100; with the last argument true the way is measured from the other end, so
// value 2 gives 200 * 0.8 = 160. A track given from 250 to 0 still puts the maximum at 200, and a
// minimum equal to the maximum must not divide by zero.
TEST(ScrollBar, PlacesTheThumbAlongItsTrack)
{
    EXPECT_FLOAT_EQ(ScrollBar::ThumbPosition(0.0f, 250.0f, 50.0f, 0, 10, 5, false), 100.0f);
    EXPECT_FLOAT_EQ(ScrollBar::ThumbPosition(0.0f, 250.0f, 50.0f, 0, 10, 2, true), 160.0f);
    EXPECT_FLOAT_EQ(ScrollBar::ThumbPosition(250.0f, 0.0f, 50.0f, 0, 10, 10, false), 200.0f) << "either way along";
    EXPECT_FLOAT_EQ(ScrollBar::ThumbPosition(0.0f, 250.0f, 50.0f, 3, 3, 3, false), 0.0f) << "no range";
}

TEST(ScrollBar, KeepsItsCurrentValueInsideTheRange)
{
    ScrollBar bar;
    bar.SetRange(0, 10);
    bar.SetCurrent(12);
    EXPECT_EQ(bar.GetCurrent(), 10);
    EXPECT_FALSE(bar.CanIncrease());
    EXPECT_TRUE(bar.CanDecrease());
    bar.SetRange(5, 2);
    EXPECT_EQ(bar.GetMaximum(), 5) << "a maximum below the minimum is raised";
    EXPECT_EQ(bar.GetCurrent(), 5);
    EXPECT_FALSE(bar.HasRange());
    EXPECT_FALSE(bar.GetThumb().IsVisible()) << "without a range the thumb hides";
    EXPECT_TRUE(bar.GetUpButton().IsDeactivated());
    EXPECT_FALSE(bar.GetBinding().IsVisible()) << "and so does the bar";
    // This bar was never placed in a movie, so a range alone brings back the bar but not the
    // thumb. Up lowers the value and down raises it, so at the maximum 4 only up is left.
    bar.SetRange(0, 4);
    EXPECT_TRUE(bar.GetBinding().IsVisible());
    EXPECT_FALSE(bar.GetThumb().IsVisible()) << "not laid out: no thumb";
    EXPECT_EQ(bar.GetCurrent(), 4);
    EXPECT_FALSE(bar.GetUpButton().IsDeactivated()) << "it can go up";
    EXPECT_TRUE(bar.GetDownButton().IsDeactivated()) << "not down from the maximum";
}

namespace PagerTesting {

// Buttons "ROW00" to "ROW03", the pager's arrows "BTN_up" and "BTN_down" and its page
// labels "TXT_page" and "TXT_page_of", top level.
std::vector<uint8_t> PagerMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(2, {record}, MovieActions());
    // Each object gets a depth of its own, since a display list holds one object per depth. All
    // eight share button 2 and are found by name.
    uint16_t depth = 1;
    for (const char* name : {"ROW00", "ROW01", "ROW02", "ROW03", "BTN_up", "BTN_down", "TXT_page", "TXT_page_of"}) {
        MovieWriter::Place place;
        place.character = 2;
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

class PagerPageView : public CXR_ZView {
public:
    void Release() override { delete this; }
};

// One notice as the scrollers send it. Event 0 tells a scroll, with its direction as value: 0 up,
// 1 right, 2 down, 3 left. Event 1 tells a selection; the rolling table sends the item index with
// it, while the pager sends 0 in the cases below, even when the cursor lands on row 3.
struct ScrollHeard {
    int32_t event;
    int32_t value;
    bool operator==(const ScrollHeard&) const = default;
};

class Listener : public IObject {
public:
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override
    {
        heard.push_back({event, int32_t(argument)});
    }
    std::vector<PagerTesting::ScrollHeard> heard;
};

// A 4-row table with a row cursor over items 0-9 (pages of 4, 4 and 2 items) under a pager
// or a rolling table, every object bound from the movie.
template <class Scroller>
class ScrollerPage : public ::testing::Test {
protected:
    ScrollerPage(const char* movieName, const char* counterName) : m_movieName(movieName), m_counterName(counterName)
    {
    }
    void SetUp() override
    {
        // The order counts: a frame runs before the first frame's objects are looked up, the table
        // gets its items before the scroller is built on it, and the listener joins last, so that
        // the focus taken while attaching is not heard.
        const std::vector<uint8_t> bytes = PagerMovie();
        const int32_t key = player.OpenMovieImage(m_movieName, bytes.data(), bytes.size(), true,
                                                  [](CXR_ZFlashFile*, const char*) { return new PagerPageView; });
        ASSERT_NE(key, 0) << player.GetLastError();
        player.Update(1.0f / 30.0f);
        movie = player.FindMovie(key);
        ASSERT_TRUE(table.Setup(4, 0, 1, 0, 0, 0, true, "", "ROW", "TABLE"));
        table.SetObjectSet(&items);
        scroller = std::make_unique<Scroller>(&table, true, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down",
                                              m_counterName);
        for (const char* name : {"ROW00", "ROW01", "ROW02", "ROW03", "BTN_up", "BTN_down", "TXT_page", "TXT_page_of"})
            ASSERT_TRUE(scroller->OnObjectEvent(movie->GetDisplayList()->FindPlacedByName(name))) << name;
        scroller->AddObserver(&listener);
    }
    void TearDown() override
    {
        // SetUp can stop at a failed ASSERT before the scroller exists, and TearDown runs all the
        // same.
        if (scroller) scroller->RemoveObserver(&listener);
    }

    const char* m_movieName;
    const char* m_counterName;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    PTK_DefaultListModel items{0, 9, 1};
    PTK_Table table;
    Listener listener;
    // Declared last and so destroyed first, while the table, the items and the player it works
    // with are still there.
    std::unique_ptr<Scroller> scroller;
};

class PagerPage : public ScrollerPage<PTK_PagedTable> {
protected:
    PagerPage() : ScrollerPage("Menu\\Pager.mwf", "TXT_pagecount") {}
    // A second name for the base's pointer, bound while that is still null; being a reference, it
    // sees the scroller that SetUp makes later.
    std::unique_ptr<PTK_PagedTable>& paged = scroller;
};

} // namespace PagerTesting

using PagerTesting::PagerPage;

// Within a page Next returns true and leaves the cursor to the movie's navigation, so the test
// places the cursor itself with SetHighlightedRow. At the page's edge the pager acts and returns
// false, but it does so too when there is no further page, which is why the page is checked as
// well.
TEST_F(PagerPage, TheCursorWalksThePageAndAtItsEdgeThePageTurnsOntoTheFarRow)
{
    EXPECT_EQ(table.GetFocusedRow(), 0) << "attached: the first row takes the focus";
    EXPECT_EQ(paged->GetPageCount(), 3);
    EXPECT_FALSE(paged->Previous()) << "on the first row of the first page: consumed, nothing before";
    EXPECT_EQ(paged->GetCurrentPage(), 0);

    listener.heard.clear();
    EXPECT_TRUE(paged->Next()) << "the movie's navigation moves the cursor down the page";
    EXPECT_EQ(paged->GetCurrentPage(), 0);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{1, 0}}));

    ASSERT_TRUE(table.SetHighlightedRow(3));
    listener.heard.clear();
    EXPECT_FALSE(paged->Next()) << "on the last row the page turns";
    EXPECT_EQ(paged->GetCurrentPage(), 1);
    EXPECT_EQ(table.GetFirstItem(), 4);
    EXPECT_EQ(table.GetFocusedRow(), 0) << "forward lands on the first row";
    EXPECT_EQ(paged->GetSelectedIndex(), 4);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{1, 0}, {0, 2}})) << "cursor put on row 0, then scrolled down";

    listener.heard.clear();
    EXPECT_FALSE(paged->Previous());
    EXPECT_EQ(paged->GetCurrentPage(), 0);
    EXPECT_EQ(table.GetFocusedRow(), 3) << "back lands on the last row";
    EXPECT_EQ(paged->GetSelectedIndex(), 3);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{1, 0}, {0, 0}})) << "scrolled up";

    // The last page holds items 8 and 9: its last used row is 1.
    EXPECT_FALSE(paged->Next());
    // Forward put the cursor on row 0 of page index 1, so it has to go to row 3 again before Next
    // turns to items 8 and 9.
    ASSERT_TRUE(table.SetHighlightedRow(3));
    EXPECT_FALSE(paged->Next());
    EXPECT_EQ(paged->GetCurrentPage(), 2);
    EXPECT_EQ(paged->GetLastRow(), 1);
    EXPECT_TRUE(paged->Next()) << "row 0 is not the page's last used row";
    ASSERT_TRUE(table.SetHighlightedRow(1));
    EXPECT_FALSE(paged->Next()) << "consumed, no page after the last";
    EXPECT_EQ(paged->GetCurrentPage(), 2);
    EXPECT_EQ(paged->GetCurrentPageLabel().GetText().GetLiteralText(), u"3");
    EXPECT_EQ(paged->GetPageCountLabel().GetText().GetLiteralText(), u"3");
}

// Two states run side by side. An accepted press sets both the pending turn and the running
// animation; the change label carries out the turn and clears the first, and the finished label
// clears the second. While the animation runs a further press is consumed but starts nothing.
TEST_F(PagerPage, AnimatedPagingTurnsAtTheChangeLabelAndRefusesTurnsUntilTheAnimationEnds)
{
    paged->SetAnimatedPaging(true);
    ASSERT_TRUE(table.SetHighlightedRow(3));
    EXPECT_FALSE(paged->Next());
    EXPECT_EQ(paged->GetCurrentPage(), 0) << "the turn waits for the movie";
    EXPECT_TRUE(paged->IsTurnPending());
    EXPECT_TRUE(paged->IsAnimationRunning());
    paged->OnFrameLabel("FRM_other");
    EXPECT_EQ(paged->GetCurrentPage(), 0);
    paged->OnFrameLabel("frm_CHANGE");
    EXPECT_EQ(paged->GetCurrentPage(), 1) << "any letter case";
    EXPECT_FALSE(paged->IsTurnPending());
    EXPECT_EQ(table.GetFocusedRow(), 0);
    paged->OnFrameLabel("FRM_change");
    EXPECT_EQ(paged->GetCurrentPage(), 1) << "one turn per press";

    EXPECT_FALSE(paged->Previous()) << "still animating: consumed";
    EXPECT_FALSE(paged->IsTurnPending()) << "and refused";
    paged->OnFrameLabel("FRM_finished");
    EXPECT_FALSE(paged->IsAnimationRunning());
    EXPECT_FALSE(paged->Previous());
    EXPECT_TRUE(paged->IsTurnPending());
    paged->OnFrameLabel("FRM_change");
    EXPECT_EQ(paged->GetCurrentPage(), 0);
    EXPECT_EQ(table.GetFocusedRow(), 3);

    // Without animated paging the labels turn nothing.
    paged->SetAnimatedPaging(false);
    paged->OnFrameLabel("FRM_finished");
    paged->OnFrameLabel("FRM_change");
    EXPECT_EQ(paged->GetCurrentPage(), 0);
}

TEST(PagedTable, AShrunkListTakesThePagerBackOntoItsLastPageWithItems)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(8, 0, 1, 0, 0, 0, false, "", "ROW", "TABLE"));
    PTK_DefaultListModel items(0, 16, 1);
    table.SetObjectSet(&items);
    PTK_PagedTable paged;
    paged.SetTable(&table);
    PagerTesting::Listener listener;
    paged.AddObserver(&listener);
    // The false keeps this jump unannounced, so the listener later holds nothing but the step
    // back. 17 items in 8 rows made three pages; 16 make two, so page index 2 is gone and the
    // pager goes to 1.
    paged.SetPage(2, false);
    items.SetRange(0, 15, 1);
    items.NotifyListChanged();
    EXPECT_EQ(paged.GetCurrentPage(), 1) << "one page gone: one page back";
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{0, 0}}));
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(2), Number(2)));

    paged.SetPage(1, false);
    listener.heard.clear();
    items.SetRange(0, 3, 1);
    items.NotifyListChanged();
    EXPECT_EQ(paged.GetCurrentPage(), 0);
    EXPECT_EQ(paged.GetLastRow(), 3);

    // Horizontal pagers tell left and right.
    items.SetRange(0, 16, 1);
    items.NotifyListChanged();
    paged.SetHorizontal(1);
    listener.heard.clear();
    EXPECT_TRUE(paged.TurnPageForward());
    EXPECT_TRUE(paged.TurnPageBack());
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{0, 1}, {0, 3}}));
    // The listener is declared after the pager and is destroyed before it, so it has to leave
    // first.
    paged.RemoveObserver(&listener);
}

namespace PagerTesting {

// The same movie under a 4-row rolling table with a row cursor over items 0-9.
class RollerPage : public ScrollerPage<PTK_RollingTable> {
protected:
    RollerPage() : ScrollerPage("Menu\\Roller.mwf", "TXT_itemcount") {}
    std::unique_ptr<PTK_RollingTable>& rolling = scroller;
};

} // namespace PagerTesting

using PagerTesting::RollerPage;

TEST_F(RollerPage, SelectingAnItemShowsItUnderTheCursorAndStepsTellTheirDirection)
{
    EXPECT_EQ(table.GetFocusedRow(), 0) << "attached: the first row takes the focus";
    // Item 6 lies below rows 0 to 3, so the start becomes 6 - 3 = 3 and the cursor goes to the
    // last row. The last argument asks for the notice.
    rolling->SelectRow(6, true, true);
    EXPECT_EQ(rolling->GetWindowStart(), 3);
    EXPECT_EQ(table.GetFocusedRow(), 3);
    EXPECT_EQ(rolling->GetSelectedIndex(), 6);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{1, 6}}));

    listener.heard.clear();
    EXPECT_FALSE(rolling->Next()) << "on the last row: the window rolls one on";
    EXPECT_EQ(rolling->GetWindowStart(), 4);
    EXPECT_EQ(table.GetFocusedRow(), 3) << "the cursor stays on the last row";
    EXPECT_EQ(rolling->GetSelectedIndex(), 7);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{0, 2}, {1, 7}}));

    // Row 1 of the window at 4 is item 5, and one back is item 4 in row 0, so the start stays. A
    // scroll up is told even so: the notice gives the step's direction, not a moved window.
    ASSERT_TRUE(table.SetHighlightedRow(1));
    listener.heard.clear();
    EXPECT_FALSE(rolling->Previous()) << "inside the window only the cursor moves";
    EXPECT_EQ(rolling->GetWindowStart(), 4);
    EXPECT_EQ(rolling->GetSelectedIndex(), 4);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{0, 0}, {1, 4}}));
    EXPECT_EQ(rolling->GetCurrentItemLabel().GetText().GetLiteralText(), u"5");

    rolling->SetHorizontal(1);
    listener.heard.clear();
    rolling->StepForward(true);
    rolling->StepBack(true);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{0, 1}, {1, 5}, {0, 3}, {1, 4}}));
}

TEST_F(RollerPage, AShrunkListPutsALostSelectionOnItsNewLastItem)
{
    rolling->SelectRow(8, true, false);
    ASSERT_EQ(rolling->GetSelectedIndex(), 8);
    EXPECT_TRUE(listener.heard.empty()) << "not told";
    items.SetRange(0, 2, 1);
    // SetSelectedRow checks the kept selection against the list as it is now, so it is called
    // after the range changes. Item 8 is past the end of 0 to 2 and becomes 2; the start falls
    // from 8 - 3 = 5 to 0, since 3 items are fewer than the 4 rows.
    rolling->SetSelectedRow();
    EXPECT_EQ(rolling->GetSelectedIndex(), 2);
    EXPECT_EQ(rolling->GetWindowStart(), 0) << "a short list starts in row 0";
    EXPECT_EQ(table.GetFocusedRow(), 2);
    EXPECT_EQ(listener.heard, (std::vector<PagerTesting::ScrollHeard>{{1, 2}}));
    EXPECT_EQ(rolling->GetItemCount(), 3);

    listener.heard.clear();
    items.SetRange(0, 5, 1);
    rolling->SetSelectedRow();
    EXPECT_EQ(rolling->GetSelectedIndex(), 2) << "a selection still in the list stays";
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(rolling->GetItemCount(), 6);
}
