// The statistics page's view: before the statistics are in every row reads "LOADING"; a page
// of ten entries shows all ten rows over "MOV_bkg_9_row", one of nine hides the tenth over
// "MOV_bkg_8_row"; the page shows "FRM_NAV_EN" to its controller as "CATEGORY".
#include "game/menu/views/GameStatsView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/dataviews/ResultRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Label.h"
#include "libs/widget/Switch.h"

namespace game_stats_view_test {

// Puts a statistics page together from a table of rows, two backgrounds and a recording
// controller, then checks it in both directions. Data goes in through the context and ReceiveData,
// and is read back as visible rows, texts and the background chosen. Frame labels and switch
// changes go the other way and come out as event names in the recorder. The last test joins the
// two: the page switch first sends an event and then decides which set of statistics the next
// ReceiveData shows.
struct Controller {
    DataView::GameStatsContainer Stats;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "game_stats_view_test::Controller") { c.Member("Stats", &Controller::Stats); }

class Events : public Widgets::IActionController {
public:
    // Only the name is kept, so these tests check which events are sent and in what order, not the
    // values they carry.
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { sent.push_back(name); }
    std::vector<std::string> sent;
};

struct StatsPage {
    StatsPage()
    {
        auto* table = MemNew<Widgets::Widget>("MOV_table");
        // The names run from "MOV_row00" with two digits; at 9 characters and the closing zero
        // they fit the buffer.
        for (int i = 0; i < GameStatsView::kRows; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "MOV_row%02d", i);
            auto* row = MemNew<Widgets::Widget>(name);
            row->AddChild(MemNew<Widgets::Label>("TXT_category"));
            row->AddChild(MemNew<Widgets::Label>("TXT_value"));
            table->AddChild(row);
        }
        page.AddWidget(table);
        page.AddWidget(MemNew<Widgets::Widget>("MOV_bkg_8_row"));
        page.AddWidget(MemNew<Widgets::Widget>("MOV_bkg_9_row"));
        page.OnShow();
        // The controller is set after OnShow, so nothing sent during this first showing is
        // recorded.
        page.SetController(&events);
        context.InsertObject("Controller", &controller);
    }
    // Labels and values are parallel lists with one entry in each per row, and the value is the
    // row's index, so row 0 reads "0". Fill(0) still sets IsDataSet, which makes an empty page
    // different from one that is loading.
    void Fill(size_t entries)
    {
        controller.Stats.IsDataSet = true;
        for (size_t i = 0; i < entries; ++i) {
            controller.Stats.StatsOne.LabelsNames.EmplaceBack()->SetFromName("GREEN_SECTORS", 0);
            controller.Stats.StatsOne.Values.EmplaceBack()->SetNumber(int32_t(i));
        }
    }
    bool Shown(const char* name) const { return page.FindWidget(name)->IsVisible(); }
    int ShownRows() const
    {
        int rows = 0;
        for (int i = 0; i < GameStatsView::kRows; ++i) rows += page.GetRow(i)->IsVisible() ? 1 : 0;
        return rows;
    }

    GameStatsView page{nullptr, "Statistics", nullptr};
    Events events;
    Controller controller;
    ZUN::CXR_MetadataRegistryContext context;
};

} // namespace game_stats_view_test

TEST(GameStatsView, BeforeTheStatisticsAreInEveryRowReadsLoading)
{
    game_stats_view_test::StatsPage page;
    page.page.ReceiveData(&page.context);
    for (int i = 0; i < GameStatsView::kRows; ++i) {
        ASSERT_NE(page.page.GetCategoryLabel(i), nullptr);
        EXPECT_TRUE(page.page.GetCategoryLabel(i)->GetText().HasId(ZUN::CObjectId("LOADING"))) << i;
    }
    // While loading, all ten rows are in use, so the background for ten is the one shown.
    EXPECT_TRUE(page.Shown("MOV_bkg_9_row"));
    EXPECT_FALSE(page.Shown("MOV_bkg_8_row"));
}

TEST(GameStatsView, TheRowCountChoosesTheBackgroundAndHidesTheRowsPastThePage)
{
    // The backgrounds are named after the last row's index: ten rows use "MOV_bkg_9_row" and nine
    // use "MOV_bkg_8_row". Twelve entries are held to the ten rows there are, and no entries hide
    // every row over the smaller background.
    const struct {
        size_t entries;
        int rows;
        bool nine;
    } cases[] = {{10, 10, true}, {9, 9, false}, {12, 10, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        game_stats_view_test::StatsPage page;
        page.Fill(c.entries);
        page.page.ReceiveData(&page.context);
        EXPECT_EQ(page.ShownRows(), c.rows);
        EXPECT_EQ(page.Shown("MOV_bkg_9_row"), c.nine);
        EXPECT_EQ(page.Shown("MOV_bkg_8_row"), !c.nine);
        if (c.rows > 0) EXPECT_EQ(ZUN::Utf16ToUtf8(page.page.GetValueLabel(0)->GetText().GetLiteralText()), "0");
    }
}

TEST(GameStatsView, ThePageEnteringAsksForTheCategory)
{
    game_stats_view_test::StatsPage page;
    page.page.OnFrameLabel("FRM_NAV_EN");
    ASSERT_FALSE(page.events.sent.empty());
    EXPECT_EQ(page.events.sent.back(), "CATEGORY");
}

TEST(GameStatsView, TheCategorySwitchSendsItsValueAndThePageSwitchARefresh)
{
    game_stats_view_test::StatsPage page;
    auto* categories = MemNew<Widgets::Switch>("CategorySwitch", &page.page);
    auto* pages = MemNew<Widgets::Switch>("PageSwitch", &page.page);
    page.page.AddPlugin(categories);
    page.page.AddPlugin(pages);
    // The fixture's own OnShow ran before the switches existed; showing the page again lets it
    // find them.
    page.page.OnShow();
    ASSERT_EQ(page.page.GetCategorySwitch(), categories);
    // Drops whatever the second showing sent, so that only the switches' events are compared.
    page.events.sent.clear();
    categories->ChangeValue(1983831084, true);
    pages->ChangeValue(2, true);
    categories->ChangeValue(7, false); // no change told: nothing sent
    EXPECT_EQ(page.events.sent, (std::vector<std::string>{"CATEGORY", "REFRESH"}));
    // The page switch chooses the page shown.
    page.Fill(3);
    // StatsOne now holds three entries and StatsTwo one. The page switch stands at 2, so one
    // visible row, not three, proves that the second set is shown.
    page.controller.Stats.StatsTwo.LabelsNames.EmplaceBack()->SetFromName("RACED_RALLIES", 0);
    page.controller.Stats.StatsTwo.Values.EmplaceBack()->SetNumber(5);
    page.page.ReceiveData(&page.context);
    EXPECT_EQ(page.ShownRows(), 1);
    EXPECT_TRUE(page.page.GetCategoryLabel(0)->GetText().HasId(ZUN::CObjectId("RACED_RALLIES")));
}
