// The gap widget on a movie: its clip moved to a frame and shown within the call (nothing
// left for the movie's next frame), its clock started again after a position is shown, and
// an object without a timeline of its own left where it is.
#include <gtest/gtest.h>

#include "game/overprints/GapWidget.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/tests/WidgetTestSupport.h"

namespace {

GapWidget MakeGap() { return GapWidget("TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow"); }

TEST(GapWidget, ShowingAFrameMovesTheClipThereAtOnce)
{
    GapWidget gap = MakeGap();
    gap.SetName("Clip");
    WidgetTest::Page page;
    page.Open({&gap});
    ASSERT_TRUE(gap.IsBound());
    CXR_ZBookMark* timeline = page.Find("Clip")->GetBookMark();
    ASSERT_NE(timeline, nullptr);
    const int labelled = page.movie->GetParser()->FindFrameLabel("Half", timeline);
    ASSERT_GT(labelled, 0);

    // Each jump leaves the frame it stands on (a jump to the frame already shown shows the
    // next one, as every go-to-frame of the player does).
    const struct {
        uint16_t frame;
    } cases[] = {{3}, {0}, {uint16_t(labelled)}, {1}};
    for (const auto& c : cases) {
        ASSERT_NE(timeline->GetFrame(), c.frame);
        const int shown = gap.ShowFrame(c.frame);
        EXPECT_EQ(shown, c.frame) << "the parser's frame after the jump";
        EXPECT_EQ(timeline->GetFrame(), c.frame);
        EXPECT_EQ(page.movie->GetPendingActions(), nullptr) << "shown in the call, nothing queued";
        EXPECT_EQ(gap.GetShownFrame(), c.frame);
    }
    gap.Hide();
    EXPECT_EQ(timeline->GetFrame(), 0);
}

TEST(GapWidget, ShowingAPositionPutsTheClipOnFrameTwoWithItsClockAtZero)
{
    GapWidget gap = MakeGap();
    gap.SetName("Clip");
    WidgetTest::Page page;
    page.Open({&gap});
    ASSERT_TRUE(gap.IsBound());
    CXR_ZBookMark* timeline = page.Find("Clip")->GetBookMark();
    gap.Hide();
    ASSERT_EQ(timeline->GetFrame(), 0);
    ASSERT_GT(timeline->GetTime(), 0.0f) << "a shown frame waits one frame's time";
    gap.ShowPosition(4, 6, -1.25f, true, true);
    EXPECT_EQ(timeline->GetFrame(), 2);
    EXPECT_EQ(timeline->GetTime(), 0.0f);
    EXPECT_EQ(page.movie->GetPendingActions(), nullptr);
    EXPECT_EQ(gap.GetShownPosition(), 4);
    EXPECT_TRUE(gap.GetGreen().IsVisible());
}

TEST(GapWidget, AnObjectWithoutATimelineShowsNoFrameAndTheMovieStaysWhereItWas)
{
    GapWidget gap = MakeGap();
    gap.SetName("Box");
    WidgetTest::Page page;
    page.Open({&gap});
    ASSERT_TRUE(gap.IsBound());
    const uint16_t before = page.movie->GetParser()->GetCurrentFrame();
    EXPECT_EQ(gap.ShowFrame(2), 0);
    gap.ShowPosition(1, 1, 0.0f, false, true);
    EXPECT_EQ(page.movie->GetParser()->GetCurrentFrame(), before);
    EXPECT_EQ(page.movie->GetPendingActions(), nullptr);
}

} // namespace
