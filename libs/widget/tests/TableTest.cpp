// Tables show a list model in fixed rows: which item each row shows, in which look, and
// where the pads' focus goes.
#include "libs/widget/PTK_Table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_CellListener.h"
#include "libs/widget/PTK_DefaultListModel.h"
#include "libs/widget/PTK_TemplatedObjectSet.h"
#include "libs/widget/tests/DialogTestSupport.h"
#include "libs/widget/tests/WidgetTestSupport.h"
#include "platform/engine/Log.h"

namespace {

// TableItems first..last, each shown as its number, with a look per item.
class TableItems : public PTK_DefaultListModel {
public:
    TableItems(int32_t first, int32_t last) : PTK_DefaultListModel(first, last, 1) {}
    int32_t GetRowState(int32_t row) override
    {
        for (const auto& [item, state] : states)
            if (item == row) return state;
        return kRowNormal;
    }
    std::vector<std::pair<int32_t, int32_t>> states;
};

// An empty list: last index -1.
class NoItems : public PTK_ListModel {
public:
    int32_t GetLast() const override { return -1; }
};

std::string Shown(PTK_TableObjectSet& set)
{
    Widgets::Label* label = set.GetLabel(0);
    if (!label->IsVisible()) return "-";
    const auto& text = label->GetText().GetLiteralText();
    return std::string(text.begin(), text.end());
}

// What each row shows: its item's number in the shown look, "-" for a hidden row.
std::vector<std::string> Rows(PTK_Table& table)
{
    std::vector<std::string> out;
    for (uint32_t r = 0; r < table.GetRowCount(); ++r) {
        PTK_TableRow& row = table.GetRow(r);
        out.push_back(row.GetState() == PTK_ListModel::kRowHidden ? "-" : Shown(row.GetCell()));
    }
    return out;
}

using Strings = std::vector<std::string>;

class CountingListener : public PTK_CellListener {
public:
    void OnLabelFilled(int32_t item, uint32_t column, Widgets::Label* label) override { ++labels; }
    void OnBitmapFilled(int32_t item, uint32_t column, Widgets::Bitmap* bitmap) override {}
    int labels = 0;
};

void Build(PTK_Table& table, uint32_t rows, uint32_t flags = 0)
{
    ASSERT_TRUE(table.Setup(rows, 0, 1, 0, 1, flags, true, "ALT", "ROW", "TABLE"));
    table.SetItemNameInRows(0, "TXT_cell");
}

} // namespace

TEST(Table, RowsShowTheItemsFromTheFirstLessTheRowOffset)
{
    PTK_Table table;
    Build(table, 5);
    TableItems items(0, 2);
    table.SetObjectSet(&items);
    EXPECT_EQ(Rows(table), (Strings{"0", "1", "2", "-", "-"}));
    table.SetRowOffset(1);
    table.Refresh();
    EXPECT_EQ(Rows(table), (Strings{"-", "0", "1", "2", "-"}));
    table.SetRowOffset(0);
    table.SetFirstItem(1);
    EXPECT_EQ(Rows(table), (Strings{"1", "2", "-", "-", "-"}));
}

TEST(Table, AModelThatGoesFirstIsLetGoOfAndNeverTouchedAgain)
{
    PTK_Table table;
    Build(table, 3);
    {
        TableItems items(0, 2);
        table.SetObjectSet(&items);
        ASSERT_EQ(table.GetModel(), &items);
    }
    EXPECT_EQ(table.GetModel(), nullptr);
    // Another model taken afterwards is shown and followed as before.
    TableItems others(0, 1);
    table.SetObjectSet(&others);
    EXPECT_EQ(Rows(table), (Strings{"0", "1", "-"}));
}

TEST(Table, WithWrapTheItemsGoRoundTheList)
{
    PTK_Table table;
    Build(table, 5);
    TableItems items(0, 2);
    table.SetWrap(true);
    table.SetObjectSet(&items);
    table.SetFirstItem(2);
    EXPECT_EQ(Rows(table), (Strings{"2", "0", "1", "2", "0"}));
    table.SetFirstItem(-7);
    EXPECT_EQ(Rows(table), (Strings{"2", "0", "1", "2", "0"})) << "far below the list";
    table.SetFirstItem(11);
    EXPECT_EQ(Rows(table), (Strings{"2", "0", "1", "2", "0"})) << "far above the list";
}

TEST(Table, AnEmptyListHidesEveryRowAndAColumnRefreshDisablesThem)
{
    PTK_Table table;
    Build(table, 3, PTK_TableRow::kDisabledLayout);
    NoItems none;
    table.SetObjectSet(&none);
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(table.GetRowState(int32_t(r)), PTK_ListModel::kRowHidden) << r;
        EXPECT_FALSE(table.GetRow(r).m_oNormal.IsVisible()) << r;
    }
    table.RefreshLabelColumn(0);
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(table.GetRowState(int32_t(r)), PTK_ListModel::kRowDisabled) << r;
        EXPECT_TRUE(table.GetRow(r).m_oDisabled.IsVisible()) << r;
    }
}

TEST(Table, ADisabledItemFillsTheDisabledLookOfItsRow)
{
    PTK_Table table;
    Build(table, 3, PTK_TableRow::kDisabledLayout | PTK_TableRow::kLockedLayout | PTK_TableRow::kAlternativeLayout);
    PTK_TableRow& row = table.GetRow(1);
    EXPECT_STREQ(row.m_oNormal.GetName(), "ROW01");
    EXPECT_STREQ(row.m_oDisabled.GetName(), "ROW01_dis");
    EXPECT_STREQ(row.m_oLocked.GetName(), "ROW01_lock");
    EXPECT_STREQ(row.m_oAlternative.GetName(), "ALT01");
    EXPECT_TRUE(row.m_oNormal.IsVisible());
    EXPECT_FALSE(row.m_oDisabled.IsVisible());
    EXPECT_STREQ(row.m_oDisabled.GetLabel(0)->GetName(), "TXT_cell") << "named in every look";

    TableItems items(0, 2);
    items.states = {{1, PTK_ListModel::kRowDisabled}, {2, PTK_ListModel::kRowHidden}};
    table.SetObjectSet(&items);
    EXPECT_EQ(row.GetState(), PTK_ListModel::kRowDisabled);
    EXPECT_FALSE(row.m_oNormal.IsVisible());
    EXPECT_TRUE(row.m_oDisabled.IsVisible());
    EXPECT_EQ(Shown(row.m_oDisabled), "1");
    EXPECT_FALSE(row.m_oNormal.GetLabel(0)->IsVisible()) << "only the shown look is filled";
    PTK_TableRow& hidden = table.GetRow(2);
    EXPECT_FALSE(hidden.m_oNormal.IsVisible());
    EXPECT_FALSE(hidden.m_oDisabled.GetLabel(0)->IsVisible()) << "a hidden row fills nothing";
}

TEST(Table, RefreshesOnItsModelsListChangeOnly)
{
    PTK_Table table;
    Build(table, 2);
    TableItems items(0, 1);
    CountingListener listener;
    table.SetObjectSet(&items);
    table.SetCellListener(&listener);
    EXPECT_EQ(listener.labels, 2);
    TableItems other(0, 1);
    table.OnNotify(&other, PTK_ListModel::kListChangedEvent, 0);
    items.Notify(1, 0);
    EXPECT_EQ(listener.labels, 2);
    items.NotifyListChanged();
    EXPECT_EQ(listener.labels, 4);
}

TEST(Table, AnItemWithoutTextHidesItsLabelAndLeavesTheText)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(1, 0, 2, 0, 0, 0, false, "", "ROW", "TABLE"));
    TableItems items(0, 0);
    table.SetObjectSet(&items);
    Widgets::Label* second = table.GetRow(0).m_oNormal.GetLabel(1);
    EXPECT_FALSE(second->IsVisible()) << "column 1 has no text";
    EXPECT_FALSE(second->GetText().HasLiteralText());
    Widgets::Label* first = table.GetRow(0).m_oNormal.GetLabel(0);
    table.SetFirstItem(1);
    EXPECT_EQ(table.GetRowState(0), 0) << "not highlightable: 0";
    EXPECT_FALSE(table.GetRow(0).m_oNormal.IsVisible());
    EXPECT_EQ(first->GetText().GetLiteralText(), u"0") << "the hidden row keeps its text";
}

TEST(Table, RowNamesPastTwentyFourCharactersAreRefused)
{
    PTK_Table table;
    ZUN::AssertHookFn previous = ZUN::SetAssertHook([](const char*, const char*) {});
    EXPECT_FALSE(table.Setup(2, 0, 1, 0, 0, PTK_TableRow::kDisabledLayout, true, "", "ROW_NAME_OF_NINETEEN", "T"));
    EXPECT_FALSE(table.IsBuilt());
    EXPECT_TRUE(table.Setup(2, 0, 1, 0, 0, PTK_TableRow::kDisabledLayout, true, "", "ROW_NAME_OF_EIGHT_", "T"));
    EXPECT_FALSE(table.Setup(2, 0, 1, 0, 0, 0, true, "", "ROW", "T")) << "built once";
    ZUN::SetAssertHook(previous);
    EXPECT_STREQ(table.GetRow(1).m_oDisabled.GetName(), "ROW_NAME_OF_EIGHT_01_dis");
}

namespace {

// Where a look's first label sits in the table's label pool.
ptrdiff_t PoolSlot(PTK_Table& table, const PTK_TableObjectSet& set)
{
    return set.GetLabel(0) - table.GetRow(0).m_oNormal.GetLabel(0);
}

} // namespace

TEST(Table, LooksAreBuiltLookByLookInPoolOrder)
{
    PTK_Table disabledAndLocked;
    ASSERT_TRUE(disabledAndLocked.Setup(8, 0, 1, 0, 0, PTK_TableRow::kDisabledLayout | PTK_TableRow::kLockedLayout,
                                        true, "", "MOV_pos", "MOV_table"));
    EXPECT_EQ(disabledAndLocked.GetSetsPerRow(), 3u) << "24 sets for 8 rows";
    for (uint32_t r = 0; r < 8; ++r) {
        PTK_TableRow& row = disabledAndLocked.GetRow(r);
        EXPECT_EQ(PoolSlot(disabledAndLocked, row.m_oNormal), ptrdiff_t(r));
        EXPECT_EQ(PoolSlot(disabledAndLocked, row.m_oDisabled), ptrdiff_t(8 + r));
        EXPECT_EQ(PoolSlot(disabledAndLocked, row.m_oLocked), ptrdiff_t(16 + r));
    }
    EXPECT_STREQ(disabledAndLocked.GetRow(7).m_oLocked.GetName(), "MOV_pos07_lock");

    PTK_Table yours;
    ASSERT_TRUE(yours.Setup(8, 0, 1, 0, 0, PTK_TableRow::kAlternativeLayout, true, "MOV_your_pos", "MOV_pos",
                            "MOV_table"));
    EXPECT_EQ(yours.GetSetsPerRow(), 2u) << "16 sets for 8 rows";
    char name[16];
    for (uint32_t r = 0; r < 8; ++r) {
        PTK_TableRow& row = yours.GetRow(r);
        std::snprintf(name, sizeof name, "MOV_pos%02u", r);
        EXPECT_STREQ(row.m_oNormal.GetName(), name);
        std::snprintf(name, sizeof name, "MOV_your_pos%02u", r);
        EXPECT_STREQ(row.m_oAlternative.GetName(), name);
        EXPECT_EQ(PoolSlot(yours, row.m_oAlternative), ptrdiff_t(8 + r));
        EXPECT_FALSE(row.HasLayout(PTK_TableRow::kDisabledLayout));
    }
}

TEST(Table, TheLayoutValueNinetyNineHoldsSevenSetsPerRow)
{
    PTK_Table table;
    ASSERT_TRUE(table.Setup(2, 0, 1, 0, 0, PTK_Table::kWideLayoutValue, true, "", "ROW", "TABLE"));
    EXPECT_EQ(table.GetSetsPerRow(), 7u);
    PTK_TableRow& row = table.GetRow(1);
    EXPECT_TRUE(row.HasLayout(PTK_TableRow::kLockedLayout)) << "99 has the locked bit";
    EXPECT_FALSE(row.HasLayout(PTK_TableRow::kDisabledLayout));
    EXPECT_FALSE(row.HasLayout(PTK_TableRow::kAlternativeLayout));
    EXPECT_EQ(PoolSlot(table, row.m_oLocked), 3) << "the second look built, row 1";
}

TEST(Table, SubRenderersGoToTheMainLookThenOneSharedByTheFurtherLooks)
{
    PTK_Table table;
    Build(table, 2, PTK_TableRow::kDisabledLayout | PTK_TableRow::kAlternativeLayout);
    PTK_TemplatedObjectSet<0, 0, 0> sets[4];
    PTK_AbstractObjectSet* pointers[4] = {&sets[0], &sets[1], &sets[2], &sets[3]};
    table.SetSubRenderers(0, pointers);
    EXPECT_EQ(table.GetRow(0).m_oNormal.GetSubSet(0), &sets[0]);
    EXPECT_EQ(table.GetRow(1).m_oNormal.GetSubSet(0), &sets[1]);
    EXPECT_EQ(table.GetRow(1).m_oDisabled.GetSubSet(0), &sets[3]);
    EXPECT_EQ(table.GetRow(1).m_oAlternative.GetSubSet(0), &sets[3]);
    EXPECT_FALSE(sets[1].IsVisible()) << "a newly attached set is hidden";
    PTK_AbstractObjectSet* others[4] = {&sets[3], &sets[3], &sets[3], &sets[3]};
    table.SetSubRenderers(0, others);
    EXPECT_EQ(table.GetRow(0).m_oNormal.GetSubSet(0), &sets[0]) << "a taken slot keeps its set";
}

TEST(Table, ARowsSubRenderersTakeOneArrayMainColumnsFirstThenTheFurtherLooksColumns)
{
    // Every further look present: alternative (4), locked (2) and disabled (8); two slots.
    PTK_Table table;
    ASSERT_TRUE(table.Setup(3, 0, 1, 0, 2,
                            PTK_TableRow::kAlternativeLayout | PTK_TableRow::kLockedLayout |
                                PTK_TableRow::kDisabledLayout,
                            true, "ALT", "ROW", "TABLE"));
    PTK_TemplatedObjectSet<0, 0, 0> sets[4];
    PTK_AbstractObjectSet* elements[4] = {&sets[0], &sets[1], &sets[2], &sets[3]};
    EXPECT_TRUE(table.SetRowSubRenderers(1, elements, 2));
    PTK_TableRow& row = table.GetRow(1);
    for (uint32_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(row.m_oNormal.GetSubSet(c), &sets[c]);
        EXPECT_EQ(row.m_oAlternative.GetSubSet(c), &sets[2 + c]) << "the column count further on";
        EXPECT_EQ(row.m_oLocked.GetSubSet(c), &sets[2 + c]);
        EXPECT_EQ(row.m_oDisabled.GetSubSet(c), &sets[2 + c]);
    }
    for (uint32_t other : {0u, 2u}) {
        EXPECT_EQ(table.GetRow(other).m_oNormal.GetSubSet(0), nullptr) << "row " << other << " untouched";
    }
    EXPECT_FALSE(table.SetRowSubRenderers(3, elements, 2)) << "past the rows";
    EXPECT_FALSE(table.SetRowSubRenderers(0, nullptr, 2));
    EXPECT_EQ(table.GetRow(0).m_oNormal.GetSubSet(0), nullptr);

    // A row without further looks stores its main columns only.
    PTK_Table plain;
    ASSERT_TRUE(plain.Setup(1, 0, 1, 0, 2, 0, true, "ALT", "ROW", "TABLE"));
    EXPECT_TRUE(plain.SetRowSubRenderers(0, elements, 2));
    EXPECT_EQ(plain.GetRow(0).m_oNormal.GetSubSet(1), &sets[1]);
}

namespace {

// Buttons "ROW00" and "ROW01", each holding a text "TXT_cell".
std::vector<uint8_t> RowsMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(2, {record}, MovieActions());
    uint16_t depth = 1;
    for (const char* name : {"ROW00", "ROW01"}) {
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

class RowsPageView : public CXR_ZView {
public:
    void Release() override { delete this; }
};

} // namespace

TEST(Table, AnUnboundHighlightedRowTakesTheFocusWhenItBinds)
{
    PTK_Table table;
    Build(table, 2);
    EXPECT_FALSE(table.SetHighlightedRow(2)) << "the row count itself";
    EXPECT_EQ(table.GetHighlightedRow(), -1);
    EXPECT_FALSE(table.SetHighlightedRow(1)) << "not bound yet";
    EXPECT_EQ(table.GetHighlightedRow(), 1);

    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = RowsMovie();
    const int32_t key = player.OpenMovieImage("Menu\\Rows.mwf", bytes.data(), bytes.size(), true,
                                              [](CXR_ZFlashFile*, const char*) { return new RowsPageView; });
    ASSERT_NE(key, 0) << player.GetLastError();
    player.Update(1.0f / 30.0f);
    CXR_ZFlashFile* movie = player.FindMovie(key);
    for (const char* name : {"ROW00", "ROW01"}) {
        CXR_ZPlacedObj* object = movie->GetDisplayList()->FindPlacedByName(name);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(table.OfferToRows(object)) << name;
    }
    EXPECT_TRUE(table.GetRow(1).m_oNormal.IsBound());
    EXPECT_EQ(table.GetFocusedRow(), 1);
    EXPECT_TRUE(table.SetHighlightedRow(0));
    EXPECT_EQ(table.GetFocusedRow(), 0);
}

namespace {

// The row whose movie object holds the placed object, -1 for none.
int32_t RowHolding(PTK_Table& table, const CXR_ZPlacedObj* object)
{
    for (const CXR_ZPlacedObj* p = object ? object->GetParent() : nullptr; p; p = p->GetParent())
        for (uint32_t r = 0; r < table.GetRowCount(); ++r)
            if (table.GetRow(r).m_oNormal.GetObject() == p) return int32_t(r);
    return -1;
}

// What each row's text object shows, "-" for a row without one or hidden, "?" for a text
// bound outside its own row.
std::vector<std::string> Placed(PTK_Table& table)
{
    std::vector<std::string> out;
    for (uint32_t r = 0; r < table.GetRowCount(); ++r) {
        PTK_TableObjectSet& set = table.GetRow(r).m_oNormal;
        Widgets::Label* label = set.GetLabel(0);
        CXR_ZPlacedObj* object = label->GetObject();
        if (!set.IsVisible() || !object || !object->GetBoundText()) {
            out.push_back("-");
            continue;
        }
        if (RowHolding(table, object) != int32_t(r)) {
            out.push_back("?");
            continue;
        }
        const auto& text = object->GetBoundText()->GetLiteralText();
        out.push_back(std::string(text.begin(), text.end()));
    }
    return out;
}

// The movie of three row buttons whose cells sit two clips below each button, its table
// bound as the movie plays.
struct ButtonRowsPage {
    WidgetTest::Page page;
    PTK_Table table;
    TableItems items{0, 1};

    void Open(bool setUpFirst)
    {
        EXPECT_FALSE(table.BindPlaced(nullptr)) << "no rows built";
        if (setUpFirst) SetUp();
        std::vector<uint8_t> bytes;
        std::string error;
        {
            DialogTest::ParseXmlText parse;
            ASSERT_TRUE(MovieXmlSource::BuildFile(QEL_TEST_DATA "/ButtonRows.mwf.xml", &bytes, &error)) << error;
        }
        page.view->roots = {&table};
        WidgetTest::PageView* v = page.view;
        page.key = page.player.OpenMovieImage("Menu\\ButtonRows.mwf", bytes.data(), bytes.size(), true,
                                              [v](CXR_ZFlashFile*, const char*) { return v; });
        ASSERT_NE(0, page.key) << page.player.GetLastError();
        page.movie = page.player.FindMovie(page.key);
        page.Step(2);
        if (!setUpFirst) {
            SetUp();
            EXPECT_FALSE(table.BindPlaced(nullptr)) << "nothing placed to bind";
            EXPECT_TRUE(table.BindPlaced(page.movie->GetDisplayList()->GetFirstObject()));
        }
        page.Step(2);
    }
    void SetUp()
    {
        ASSERT_TRUE(table.Setup(3, 1, 1, 0, 0, 0, true, "", "BTN_row", "MOV_table"));
        table.SetItemNameInRows(0, "TXT_cell");
        table.SetWidgetNameInRows(0, "IMG_mark");
        table.SetObjectSet(&items);
    }
};

} // namespace

// Row buttons place their cells only while shown, anew with each look, clips below the
// button: each row's cells bind inside that row, show its item and follow the highlight.
TEST(Table, ButtonRowsBindTheirOwnCellsWhateverTheOrderAndTheDepth)
{
    for (const bool setUpFirst : {true, false}) {
        SCOPED_TRACE(setUpFirst ? "rows built before the movie places them" : "rows built after the movie placed them");
        ButtonRowsPage rows;
        rows.Open(setUpFirst);
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(Placed(rows.table), (Strings{"0", "1", "-"})) << "the third row hidden without an item";

        // The focused look places the cells anew: they bind in the same row again.
        ASSERT_TRUE(rows.table.SetHighlightedRow(1));
        rows.page.Step(2);
        EXPECT_EQ(rows.table.GetFocusedRow(), 1);
        EXPECT_EQ(Placed(rows.table), (Strings{"0", "1", "-"}));

        // A longer list shows the row hidden until now: its cells are placed and bound then.
        rows.items.SetRange(0, 2, 1);
        rows.table.Refresh();
        rows.page.Step(2);
        EXPECT_EQ(Placed(rows.table), (Strings{"0", "1", "2"}));
        for (uint32_t r = 0; r < 3; ++r) {
            Widgets::Widget* mark = rows.table.GetRow(r).m_oNormal.GetWidget(0);
            EXPECT_EQ(RowHolding(rows.table, mark->GetObject()), int32_t(r)) << "mark of row " << r;
        }
    }
}
