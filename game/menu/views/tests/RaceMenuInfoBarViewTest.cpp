// The in-race menu's information bar finds its panels when shown: the hot-seat driver (and
// its power-stage variant, whose own mark is not the page's), the time-attack ghost and
// record lines and the scrolling line; a page without some of them leaves those empty.
#include "game/menu/views/RaceMenuInfoBarView.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

namespace race_menu_info_bar_test {

Widgets::Widget* DriverPanel(const char* name, bool withMark)
{
    auto* panel = MemNew<Widgets::Widget>(name);
    panel->AddChild(MemNew<Widgets::Label>("TXT_player_name"));
    panel->AddChild(MemNew<Widgets::Bitmap>("IMG_player"));
    if (withMark) panel->AddChild(MemNew<Widgets::Widget>("MOV_power_stage"));
    return panel;
}

Widgets::Widget* TimeLine(const char* name)
{
    auto* line = MemNew<Widgets::Widget>(name);
    line->AddChild(MemNew<Widgets::Label>("TXT_player"));
    line->AddChild(MemNew<Widgets::Label>("TXT_time"));
    line->AddChild(MemNew<Widgets::Label>("TXT_title_record"));
    line->AddChild(MemNew<Widgets::Bitmap>("IMG_car_logo"));
    return line;
}

TEST(RaceMenuInfoBar, AFullBarFindsEveryPanelAndTheHotSeatsOwnPowerStageMark)
{
    RaceMenuInfoBarView view(nullptr, "RaceMenuInfoBar", nullptr);
    view.AddWidget(DriverPanel("MOV_hot_seat_ps", true));
    view.AddWidget(DriverPanel("MOV_hot_seat", false));
    view.AddWidget(MemNew<Widgets::Widget>("MOV_power_stage"));
    auto* timeAttack = MemNew<Widgets::Widget>("MOV_time_attack");
    timeAttack->AddChild(TimeLine("MOV_ghost"));
    timeAttack->AddChild(TimeLine("MOV_record"));
    view.AddWidget(timeAttack);
    view.AddWidget(MemNew<Widgets::Label>("TXT_scrolling"));
    view.OnShow();

    for (const RaceMenuInfoBarView::DriverPanel* panel : {&view.GetHotSeat(), &view.GetPowerStageHotSeat()}) {
        ASSERT_NE(panel->clip, nullptr);
        ASSERT_NE(panel->name, nullptr);
        EXPECT_STREQ(panel->name->GetName(), "TXT_player_name");
        ASSERT_NE(panel->picture, nullptr);
        EXPECT_STREQ(panel->picture->GetName(), "IMG_player");
    }
    EXPECT_STREQ(view.GetHotSeat().clip->GetName(), "MOV_hot_seat");
    EXPECT_STREQ(view.GetPowerStageHotSeat().clip->GetName(), "MOV_hot_seat_ps");
    ASSERT_NE(view.GetPowerStage(), nullptr);
    ASSERT_NE(view.GetPowerStageOfHotSeat(), nullptr);
    EXPECT_NE(view.GetPowerStage(), view.GetPowerStageOfHotSeat()) << "the page's clip, not the panel's mark";
    ASSERT_NE(view.GetTimeAttack(), nullptr);
    for (const RaceMenuInfoBarView::TimeLine* line : {&view.GetGhost(), &view.GetRecord()}) {
        ASSERT_NE(line->clip, nullptr);
        EXPECT_NE(line->player, nullptr);
        EXPECT_NE(line->time, nullptr);
        EXPECT_NE(line->title, nullptr);
        EXPECT_NE(line->carLogo, nullptr);
    }
    EXPECT_STREQ(view.GetGhost().clip->GetName(), "MOV_ghost");
    EXPECT_STREQ(view.GetRecord().clip->GetName(), "MOV_record");
    ASSERT_NE(view.GetScrolling(), nullptr);
}

TEST(RaceMenuInfoBar, APageWithoutSomePanelsLeavesThemEmpty)
{
    RaceMenuInfoBarView view(nullptr, "RaceMenuInfoBar", nullptr);
    view.AddWidget(DriverPanel("MOV_hot_seat", false));
    auto* variant = DriverPanel("MOV_hot_seat_ps", true);
    view.AddWidget(variant);
    // A time-attack clip without its record line.
    auto* timeAttack = MemNew<Widgets::Widget>("MOV_time_attack");
    timeAttack->AddChild(TimeLine("MOV_ghost"));
    view.AddWidget(timeAttack);
    view.OnShow();
    EXPECT_NE(view.GetHotSeat().clip, nullptr);
    EXPECT_EQ(view.GetPowerStageHotSeat().clip, variant);
    EXPECT_EQ(view.GetPowerStage(), nullptr) << "the panel's mark is not the page's clip";
    EXPECT_NE(view.GetPowerStageOfHotSeat(), nullptr);
    EXPECT_NE(view.GetGhost().clip, nullptr);
    EXPECT_EQ(view.GetRecord().clip, nullptr);
    EXPECT_EQ(view.GetRecord().time, nullptr);
    EXPECT_EQ(view.GetScrolling(), nullptr);

    RaceMenuInfoBarView empty(nullptr, "RaceMenuInfoBar", nullptr);
    empty.OnShow();
    EXPECT_EQ(empty.GetHotSeat().clip, nullptr);
    EXPECT_EQ(empty.GetTimeAttack(), nullptr);
    EXPECT_EQ(empty.GetGhost().clip, nullptr);
}

} // namespace race_menu_info_bar_test
