// The sector times view against its published controller: the six tables read their
// lists, the focus clips follow the sector in focus, up and down move it, and the
// highlighted row's player goes with "GAMERCARDUID".
#include "game/online/views/OL_SectorsResultsView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OL_SectorsResultsController.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"

// Named: the test sources share one unity file.
namespace SectorsViewTest {

// Stands in for the page's controller and keeps names and values in step, so names[i] belongs to
// values[i]. A value that is not numeric is stored as 0.
struct Events : Widgets::IActionController {
    std::vector<std::string> names;
    std::vector<uint64_t> values;
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        names.emplace_back(name);
        values.push_back(value.IsNumeric() ? uint64_t(value.GetUInt64()) : 0);
    }
    void Update(float) override {}
};

// Six finished participants, the fourth the local player, and the page over them.
struct SectorPage {
    // Builds in the order the parts need: rows first, then the controller that publishes itself in
    // the registry, and last the view that binds to it and reads it.
    SectorPage()
    {
        rows.resize(6);
        for (size_t i = 0; i < rows.size(); ++i) {
            GameData::OLSingleStageItemResult& row = rows[i];
            row.GetPlayer().m_uiPlayerId = 0x900 + i;
            row.GetPlayer().SetName(u"Driver");
            row.GetPlayer().m_bIsLocal = i == 3;
            GameData::SectorTime splits[4];
            // Times grow with the index in every sector: participant 3 gets 13, 23, 33 and 43 and
            // a total of 53. The order is therefore the same in all the lists.
            for (size_t s = 0; s < 4; ++s) splits[s] = GameData::SectorTime(10.0f * float(s + 1) + float(i));
            row.GetLapResults().SetTimes(splits, 4, 50.0f + float(i));
            row.SetFinished(true);
        }
        OL_SectorsResultsController::Links links;
        // Writes at most room pointers and returns how many were written. They point into rows, so
        // that vector must not be resized while the controller can still use them.
        links.rows = [this](const GameData::OLSingleStageItemResult** out, size_t room) {
            size_t n = 0;
            for (auto& row : rows)
                if (n < room) out[n++] = &row;
            return n;
        };
        controller = std::make_unique<OL_SectorsResultsController>(nullptr, &registry, nullptr, nullptr, links);
        // The view's events go to the recorder and not to the real controller, so what the view
        // sends cannot change the sector in focus.
        view.SetController(&events);
        view.OnShow();
        view.BindDataRequesters(&registry);
        view.ReceiveData(&registry);
    }
    std::vector<GameData::OLSingleStageItemResult> rows;
    ZUN::CXR_MetadataRegistryContext registry;
    std::unique_ptr<OL_SectorsResultsController> controller;
    Events events;
    OL_SectorsResultsView view{nullptr, "Sectors", nullptr};
};

// GetLast is the index of the last row: 1 means two rows in a sector's table, 5 means all six
// participants in the full list.
TEST(OL_SectorsResultsView, TheTablesReadTheirListsAndTheFocusClipsFollowTheSector)
{
    SectorPage page;
    for (uint32_t i = 0; i < OL_SectorsResultsView::kSectorTables; ++i)
        EXPECT_EQ(page.view.GetTable(i).GetModel()->GetLast(), 1) << "two rows in sector " << i;
    EXPECT_EQ(page.view.GetTable(5).GetModel()->GetLast(), 5) << "the full list";
    struct Case {
        int32_t sector;
    } cases[] = {{4}, {2}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        // The sector is set on the controller, and the view shows it after the next ReceiveData.
        // In each sector exactly one of the two clips may be visible.
        page.controller->HandleEvent("SET_SECTOR", ZUN::GVariant::FromInt(c.sector));
        page.view.ReceiveData(&page.registry);
        EXPECT_EQ(page.view.GetShownSector(), c.sector);
        for (uint32_t i = 0; i < OL_SectorsResultsView::kSectorTables; ++i) {
            EXPECT_EQ(page.view.GetFocusClip(i).IsVisible(), int32_t(i) == c.sector) << i;
            EXPECT_EQ(page.view.GetNoFocusClip(i).IsVisible(), int32_t(i) != c.sector) << i;
        }
    }
}

// Up must send NEXT_SECTOR and down PREV_SECTOR. As the recorder moves nothing, the highlight is
// still in table 4, the one that shows Sector5.
TEST(OL_SectorsResultsView, UpAndDownMoveTheFocusAndTheHighlightedRowsPlayerGoesWithTheCard)
{
    SectorPage page;
    SInputMessage up;
    up.code = 6;
    SInputMessage down;
    down.code = 1;
    EXPECT_FALSE(page.view.OnInputPress(up)) << "consumed";
    EXPECT_FALSE(page.view.OnInputPress(down));
    EXPECT_EQ(page.events.names, (std::vector<std::string>{"NEXT_SECTOR", "PREV_SECTOR"}));
    EXPECT_EQ(page.view.FindHighlightedTable(), 4) << "the finish's table holds the highlight";
    CXR_ZTransitionSlot slot;
    std::snprintf(slot.name, sizeof slot.name, "GAMERCARDUID");
    page.view.OnTransition(slot);
    ASSERT_EQ(page.events.names.back(), "GAMERCARDUID");
    EXPECT_EQ(page.events.values.back(), page.controller->GetStandings().Sector5.Result[0].PlayerKey);
    // Zero is what the recorder stores for a value that is not a number, so this confirms that a
    // real key was sent.
    EXPECT_NE(page.events.values.back(), 0u);
}

} // namespace SectorsViewTest
