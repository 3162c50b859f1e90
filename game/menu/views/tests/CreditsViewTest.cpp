// The credits page's view: the scroll asks one row per line height passed (forward, or back
// when it runs backwards), the lines show titles and normal rows by depth with blank lines
// hidden, a missing row time reads one second, and entering tells the controller the lines
// even while the player holds the page's events.
#include "game/menu/views/CreditsView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/dataviews/CreditsRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Label.h"

namespace credits_view_test {

// What the credits controller publishes as "Controller".
struct Controller {
    CreditsRowsListPtr RowsToDisplay;
    float RowScrollingTime = 1.0f;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "credits_view_test::Controller")
{
    c.Member("RowsToDisplay", &Controller::RowsToDisplay);
    c.Member("RowScrollingTime", &Controller::RowScrollingTime);
}

// Hears the page's events: "FILL_NEW_ROWS" as '+' or '-', the others by name and whole
// value.
class Requests : public Widgets::IActionController {
public:
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&) override
    {
        if (std::string(name) == "FILL_NEW_ROWS") asked += value.GetBool() ? '+' : '-';
        else events.push_back(std::string(name) + " " + std::to_string(value.GetInt()));
    }
    std::string asked;
    std::vector<std::string> events;
};

struct CreditsPage {
    CreditsPage()
    {
        for (int i = 0; i < CreditsView::kLines; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "TXT_tit_riga%02d", i);
            page.AddWidget(MemNew<Widgets::Label>(name));
            std::snprintf(name, sizeof name, "TXT_riga%02d", i);
            page.AddWidget(MemNew<Widgets::Label>(name));
        }
        page.OnShow();
        page.SetController(&requests);
        context.InsertObject("Controller", &controller);
    }
    CreditsView page{nullptr, "Credits", nullptr};
    Requests requests;
    Controller controller;
    ZUN::CXR_MetadataRegistryContext context;
};

} // namespace credits_view_test

TEST(CreditsView, EachLineHeightScrolledAsksOneRowForwardOrBack)
{
    const struct {
        float rowTime;
        float dt;
        int frames;
        const char* asked;
    } cases[] = {
        {1.0f, 0.25f, 10, "++"},  // 75 units: two lines and a half
        {1.0f, 0.25f, 3, ""},     // 22.5 units: none yet
        {0.5f, 0.25f, 3, "+"},    // twice as fast: 45 units
        {0.0f, 0.25f, 5, "+"},    // no row time: one second a row, 37.5 units
        {1.0f, -0.25f, 1, "-"},   // backwards: the previous row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowTime) + " " + std::to_string(c.dt));
        credits_view_test::CreditsPage page;
        page.controller.RowScrollingTime = c.rowTime;
        page.page.ReceiveData(&page.context);
        for (int i = 0; i < c.frames; ++i) page.page.Update(c.dt);
        EXPECT_EQ(page.requests.asked, c.asked);
        EXPECT_GE(page.page.GetOffset(), 0.0f);
        EXPECT_LE(page.page.GetOffset(), CreditsView::kLineHeight);
    }
}

TEST(CreditsView, EnteringTellsTheLinesAndTheFirstRowEvenWhileThePlayerHoldsThePagesEvents)
{
    credits_view_test::CreditsPage page;
    CXR_ZPlayer player;
    page.page.SetPlayer(&player);
    player.Hold();
    page.page.OnFrameLabel("FRM_NAV_EN");
    player.ResumeAfterHold();
    EXPECT_EQ(page.requests.events,
              (std::vector<std::string>{"VIEW_DISPLAYED 0", "INIT_ROWS_COUNT 25", "INIT_INITIAL_FIRST 6"}))
        << "the page is still entering: held or not, the controller must learn its lines";
    page.requests.events.clear();
    page.page.OnFrameLabel("FRM_NAV_EXIT");
    EXPECT_TRUE(page.requests.events.empty()) << "only the entry tells";
    page.page.SetPlayer(nullptr);
}

TEST(CreditsView, TitlesAndRowsShowByDepthAndBlankLinesAreHidden)
{
    credits_view_test::CreditsPage page;
    for (int i = 0; i < CreditsView::kLines; ++i) {
        ASSERT_NE(page.page.GetTitleLabel(i), nullptr);
        EXPECT_FALSE(page.page.GetTitleLabel(i)->IsVisible()) << "hidden until the rows come";
    }
    CreditsRow rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i].Hierarchy = i;
        rows[i].SetText(u"row");
    }
    page.controller.RowsToDisplay.RowPtr.PushBack(nullptr);
    for (CreditsRow& row : rows) page.controller.RowsToDisplay.RowPtr.PushBack(&row);
    page.page.ReceiveData(&page.context);
    const struct {
        int line;
        bool title;
        bool normal;
    } expected[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, true}, {4, false, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(page.page.GetTitleLabel(e.line)->IsVisible(), e.title);
        EXPECT_EQ(page.page.GetRowLabel(e.line)->IsVisible(), e.normal);
    }
}
