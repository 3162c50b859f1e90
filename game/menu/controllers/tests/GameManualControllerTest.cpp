// The game manual's controller on the sample's five pages: the pages turn one at a time
// within the book, "GOTO_FIRST" returns to the first page with the pictures around it
// loaded again, and the pages are numbered from 1.
#include "game/menu/controllers/GameManualController.h"

#include <gtest/gtest.h>

#include <string>

#include "EventSetupTestSupport.h"
#include "libs/contentbrowser/SlidingWindow.h"

using GameManualPage = EventSetupTest::EventSetupPages;

TEST_F(GameManualPage, ThePagesTurnWithinTheBookAndTheWindowFollows)
{
    GameManualController controller(nullptr, &registry, &flow, &owner);
    ASSERT_EQ(controller.GetPageCount(), 5);
    ASSERT_EQ(controller.GetManual().Pages.Count(), 5u);
    EXPECT_EQ(controller.GetManual().Pages[0].PageNumber, 1);
    EXPECT_STREQ(controller.GetManual().Pages[1].PageDDS, "Manual_2.dds");
    EXPECT_EQ(controller.GetCurrentPage(), 0);
    controller.HandleEvent("SCROLL_LEFT", ZUN::GVariant());
    EXPECT_EQ(controller.GetCurrentPage(), 0) << "before the first page: nothing";
    for (int i = 0; i < 4; ++i) controller.HandleEvent("SCROLL_RIGHT", ZUN::GVariant());
    EXPECT_EQ(controller.GetCurrentPage(), 4);
    EXPECT_TRUE(controller.GetWindow().IsCovered(4));
    EXPECT_FALSE(controller.GetWindow().IsCovered(1)) << "two pages on each side only";
    controller.HandleEvent("SCROLL_RIGHT", ZUN::GVariant());
    EXPECT_EQ(controller.GetCurrentPage(), 4) << "past the last page: nothing";
    controller.HandleEvent("GOTO_FIRST", ZUN::GVariant());
    EXPECT_EQ(controller.GetCurrentPage(), 0);
    for (int page = 0; page < 5; ++page) EXPECT_EQ(controller.GetWindow().IsCovered(page), page <= 2) << page;
    controller.HandleEvent("BACK", ZUN::GVariant());
    ASSERT_FALSE(flow.labels.empty());
    EXPECT_EQ(flow.labels.back(), "BACK");
}
