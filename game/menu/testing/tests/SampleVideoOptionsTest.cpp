// The sample's on-screen display options page on the bench, with its own descriptor, movie
// and the main menu's flow: the preview's arrows and map run while the directional
// assistance's row has the focus.
#include <gtest/gtest.h>

#include "game/menu/testing/MenuTestBench.h"
#include "game/menu/testing/tests/SampleMenuFiles.h"
#include "game/menu/views/VideoOptionsView.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Button.h"
#include "libs/widget/Switch.h"

namespace swo = SampleMenuFiles;

namespace {

// The frame the clip's timeline stands on (-1 without one).
int FrameOf(Widgets::Widget* clip)
{
    CXR_ZPlacedObj* object = clip ? clip->GetObject() : nullptr;
    const CXR_ZBookMark* timeline = object ? object->GetBookMark() : nullptr;
    return timeline ? int(timeline->GetFrame()) : -1;
}

Widgets::Button* RowButton(const VideoOptionsView& page, const char* plugin)
{
    auto* widget = dynamic_cast<Widgets::Switch*>(page.FindPlugin(plugin));
    return widget ? dynamic_cast<Widgets::Button*>(widget->GetRootWidget()) : nullptr;
}

} // namespace

TEST(SampleVideoOptions, TheArrowsAndTheMapRunWhileTheDirectionRowHasTheFocus)
{
    swo::PublishedModels models;
    FrontEnd::MenuTestBench bench("sample_video_options_");
    ASSERT_TRUE(swo::OpenOptionsPage(bench, "video_options", "VideoOptions"));
    auto* page = dynamic_cast<VideoOptionsView*>(bench.PageAt(swo::PositionOf(bench, "VideoOptions")));
    ASSERT_NE(page, nullptr) << "the page is the display options' view, made by its class name";
    bench.Play(10);
    Widgets::Widget* arrows = page->GetPreviewClip(1);
    Widgets::Widget* map = page->GetPreviewClip(2);
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(map, nullptr);
    // The sample's preview clips rest on their first frame; "FRM_start" and "FRM_stop"
    // are the next two, each stopping there.
    EXPECT_EQ(FrameOf(arrows), 0);
    EXPECT_FALSE(page->IsArrowsPreviewRunning()) << "the page opens on the rally information's row";

    Widgets::Button* direction = RowButton(*page, "DirectionSwitch");
    Widgets::Button* time = RowButton(*page, "TimeSwitch");
    ASSERT_NE(direction, nullptr);
    ASSERT_NE(time, nullptr);
    ASSERT_TRUE(direction->RequestFocus());
    bench.Play(2);
    EXPECT_TRUE(page->IsArrowsPreviewRunning());
    EXPECT_EQ(FrameOf(arrows), 1) << "the arrows went to their start";
    EXPECT_EQ(FrameOf(map), 1) << "the map with them";

    ASSERT_TRUE(time->RequestFocus());
    bench.Play(2);
    EXPECT_FALSE(page->IsArrowsPreviewRunning());
    EXPECT_EQ(FrameOf(arrows), 2) << "the arrows went to their stop";
    EXPECT_EQ(FrameOf(map), 2);
}
