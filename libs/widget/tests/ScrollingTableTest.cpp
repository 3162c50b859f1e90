// Paged and rolling tables move a window of list items through a table's rows; the scroll
// bar follows with its thumb along its track.
#include <gtest/gtest.h>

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
    return {current ? current->text : u"?", total ? total->text : u"?"};
}

} // namespace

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

    EXPECT_TRUE(paged.TurnPageForward());
    EXPECT_TRUE(paged.TurnPageForward());
    EXPECT_EQ(paged.GetCurrentPage(), 2);
    EXPECT_EQ(table.GetFirstItem(), 16);
    EXPECT_EQ(paged.GetLastRow(), 0) << "page 3 holds only item 16";
    EXPECT_FALSE(paged.TurnPageForward()) << "no page after the last";
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(3), Number(3)));
    EXPECT_EQ(paged.GetCurrentPageLabel().GetText().GetLiteralText(), u"3");

    items.SetRange(0, 7, 1);
    items.NotifyListChanged();
    EXPECT_EQ(paged.GetPageCount(), 1);
    EXPECT_EQ(paged.GetCurrentPage(), 0) << "back onto the only page";
    EXPECT_EQ(table.GetFirstItem(), 0);
    EXPECT_EQ(Counter(paged.GetCounter()), std::make_pair(Number(1), Number(1)));
    EXPECT_FALSE(paged.TurnPageBack());
}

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
    EXPECT_TRUE(paged.Next()) << "the bar's arrow is not in a movie: nothing turns";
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
    const Case cases[] = {{7, 3}, {2, 2}, {19, 15}, {16, 15}, {-1, 15}};
    for (const Case& c : cases) {
        rolling.EnsureVisible(c.item);
        EXPECT_EQ(rolling.GetWindowStart(), c.start) << c.item;
        EXPECT_EQ(table.GetFirstItem(), c.start) << c.item;
    }
    EXPECT_TRUE(rolling.IsItemInWindow(19));
    EXPECT_FALSE(rolling.IsItemInWindow(14));
    EXPECT_EQ(rolling.GetScrollBar().GetMaximum(), 15) << "the last window start";
    EXPECT_EQ(rolling.GetScrollBar().GetCurrent(), 15);

    PTK_DefaultListModel few(0, 2, 1);
    table.SetObjectSet(&few);
    rolling.EnsureVisible(2);
    EXPECT_EQ(rolling.GetWindowStart(), 0) << "a short list starts in row 0";
}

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
    bar.SetRange(0, 4);
    EXPECT_TRUE(bar.GetBinding().IsVisible());
    EXPECT_FALSE(bar.GetThumb().IsVisible()) << "not laid out: no thumb";
    EXPECT_EQ(bar.GetCurrent(), 4);
    EXPECT_FALSE(bar.GetUpButton().IsDeactivated()) << "it can go up";
    EXPECT_TRUE(bar.GetDownButton().IsDeactivated()) << "not down from the maximum";
}
