// The dynamic table view sets its table up from its descriptor's settings when shown.
#include "libs/widget/DynamicTableView.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"

namespace DynamicTableViewTesting {

// One row object "BTN_row00", top level.
std::vector<uint8_t> RowMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(2, {record}, MovieActions());
    MovieWriter::Place place;
    place.character = 2;
    place.depth = 1;
    place.name = "BTN_row00";
    w.PlaceObject2(place);
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

class DynamicTablePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = RowMovie();
        const int32_t key = player.OpenMovieImage("Menu\\Table.mwf", bytes.data(), bytes.size(), true);
        movie = player.FindMovie(key);
        ASSERT_NE(movie, nullptr) << player.GetLastError();
        player.Update(1.0f / 30.0f);
        view = static_cast<Widgets::DynamicTableView*>(
            Widgets::Descriptors::CreateViewObject<Widgets::DynamicTableView>(movie, "Table", nullptr));
        view->SetPlayer(&player);
        movie->SetView(view, 0);
    }
    void TearDown() override { MemDeleteObject(view); }

    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = nullptr;
    Widgets::DynamicTableView* view = nullptr;
};

} // namespace DynamicTableViewTesting

using DynamicTableViewTesting::DynamicTablePage;

TEST_F(DynamicTablePage, ShowingBuildsDisabledLooksAndTheHighlightedOnesWhenHighlightable)
{
    EXPECT_EQ(view->GetLayoutFlags(), PTK_TableRow::kDisabledLayout);
    view->SetHighlightable(true);
    EXPECT_EQ(view->GetLayoutFlags(), PTK_TableRow::kDisabledLayout | PTK_TableRow::kAlternativeLayout);
    view->SetNumRows(3);
    view->SetNumTableTexts(1);
    view->SetHighlightedRowPrefix("MOV_sel");
    view->AddTableText(0, "TXT_name");
    view->AddTableText(5, "TXT_nowhere");
    view->OnShow();

    PTK_Table& table = view->GetTable();
    ASSERT_TRUE(table.IsBuilt());
    EXPECT_EQ(table.GetRowCount(), 3u);
    EXPECT_EQ(table.GetLayoutFlags(), 12u);
    EXPECT_TRUE(table.IsHighlightable()) << "rows are buttons by default";
    PTK_TableRow& row = table.GetRow(2);
    EXPECT_STREQ(row.m_oNormal.GetName(), "BTN_row02") << "the default row prefix";
    EXPECT_STREQ(row.m_oDisabled.GetName(), "BTN_row02_dis");
    EXPECT_STREQ(row.m_oAlternative.GetName(), "MOV_sel02");
    EXPECT_FALSE(row.HasLayout(PTK_TableRow::kLockedLayout));
    EXPECT_STREQ(row.m_oAlternative.GetLabel(0)->GetName(), "TXT_name") << "named in every look";

    view->SetNumRows(5);
    view->OnShow();
    EXPECT_EQ(table.GetRowCount(), 3u) << "shown again, the rows stay";
}

TEST_F(DynamicTablePage, WithoutHighlightRowsHaveNormalAndDisabledLooksAndBindFirst)
{
    view->SetNumRows(2);
    view->SetRowsAreButtons(false);
    view->OnShow();
    PTK_Table& table = view->GetTable();
    EXPECT_EQ(table.GetLayoutFlags(), 8u);
    EXPECT_EQ(table.GetSetsPerRow(), 2u);
    EXPECT_FALSE(table.IsHighlightable());
    EXPECT_TRUE(view->OnObjectEvent(movie->GetDisplayList()->FindPlacedByName("BTN_row00")));
    EXPECT_NE(table.GetRow(0).m_oNormal.GetObject(), nullptr) << "the row took its object";
}
