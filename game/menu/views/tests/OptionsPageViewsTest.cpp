// What the options pages show of their records: boolean options on two-way switches whose
// index 0 is "on", numbers as their own index (the wheel's in steps of two), and the display page's preview clips for
// what is switched on (the map only for 1, the arrows only for 0).
#include <gtest/gtest.h>

#include <string>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/OptionSwitches.h"
#include "game/menu/views/VideoOptionsView.h"

using FrontEnd::OptionKind;
using FrontEnd::OptionSwitchRow;

TEST(OptionsPageViews, ASwitchShowsItsMemberAsTheIndexItsKindGives)
{
    struct Case {
        OptionKind kind;
        uint64_t value;
        int32_t index;
    };
    const Case cases[] = {
        {OptionKind::kOnOff, 1, 0}, // "on" is the first entry
        {OptionKind::kOnOff, 0, 1},
        {OptionKind::kIndex, 0, 0},
        {OptionKind::kIndex, 7, 7},
        {OptionKind::kIndex, uint64_t(uint32_t(-1)), -1},
        {OptionKind::kIndex, 50, 50}, // the wheel's sliders: their rows are 0, 2 ... 100
        {OptionKind::kIndex, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + ":" + std::to_string(c.value));
        const OptionSwitchRow row{"Switch", "CHANGED", c.kind, [](const void* r) { return *static_cast<const uint64_t*>(r); }};
        EXPECT_EQ(FrontEnd::OptionSwitches::IndexOf(row, &c.value), c.index);
    }
}

TEST(OptionsPageViews, ThePreviewShowsTheMapOnlyForOneAndTheArrowsOnlyForZero)
{
    struct Case {
        int32_t assistance;
        bool arrows, map;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{-1, false, false}}) {
        DataView::VideoOptions video;
        video.DirectionalAssistance = c.assistance;
        SCOPED_TRACE(c.assistance);
        EXPECT_EQ(VideoOptionsView::IsPreviewShown("MOV_arrows", video, true), c.arrows);
        EXPECT_EQ(VideoOptionsView::IsPreviewShown("MOV_map", video, true), c.map);
    }
    DataView::VideoOptions video;
    video.SpeedUnit = true;
    video.RewindEffectBar = true;
    video.Gauge = true;
    EXPECT_TRUE(VideoOptionsView::IsPreviewShown("IMG_mph", video, true));
    EXPECT_FALSE(VideoOptionsView::IsPreviewShown("IMG_kmh", video, true));
    EXPECT_TRUE(VideoOptionsView::IsPreviewShown("MOV_unit", video, true)) << "the unit goes with the gauge";
    EXPECT_TRUE(VideoOptionsView::IsPreviewShown("MOV_rewind", video, true));
    EXPECT_FALSE(VideoOptionsView::IsPreviewShown("MOV_rewind", video, false)) << "a greyed-out rewind switch";
    EXPECT_FALSE(VideoOptionsView::IsPreviewShown("MOV_time", video, true));
    for (const char* clip : VideoOptionsView::kPreviewClips)
        EXPECT_FALSE(VideoOptionsView::IsPreviewShown(clip, DataView::VideoOptions{}, true) && std::string(clip) != "MOV_arrows" &&
                     std::string(clip) != "IMG_kmh")
            << clip << ": nothing on shows nothing but the default arrows and km/h";
}
