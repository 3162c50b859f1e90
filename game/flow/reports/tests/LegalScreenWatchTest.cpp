// The run report's legal screen line: how often the notices came, the frames and the game's
// clock they were up, and their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/reports/LegalScreenWatch.h"
#include "game/flow/tests/PrintedReport.h"

TEST(LegalScreenWatchTest, AVisitCountsItsFramesAndTheClockFromItsFirstFrameToItsLast)
{
    const std::vector<std::string> texts{"Legal notices", "Line one"};
    struct Frame {
        bool up;
        uint32_t tick;
        bool withTexts;
    };
    // Up from 1000 to 6080, with the texts read from its second frame on; then gone, then
    // up again over the tick count's wrap (from 0xFFFFFFF0 to 0x10: 32 ms).
    const Frame frames[] = {{false, 960, false},      {true, 1000, false},  {true, 1040, true}, {true, 6080, true},
                            {false, 6120, false},     {false, 6160, false}, {true, 0xFFFFFFF0u, false},
                            {true, 0x10, false}};
    LegalScreenWatch watch;
    for (const Frame& f : frames) watch.Read(f.up, f.tick, f.withTexts ? texts : std::vector<std::string>{});
    EXPECT_EQ(watch.GetVisits(), 2);
    EXPECT_EQ(watch.GetFrames(), 5);
    EXPECT_EQ(watch.GetUpMillis(), 5080u + 32u);
    EXPECT_EQ(watch.GetTexts(), texts) << "a frame that reads no text keeps the texts read before";
    EXPECT_EQ(PrintedReport(watch),
              "Qel2 legal screen: up 2 times, 5 frames, 5.11 s of the game's clock; \"Legal notices\" | \"Line one\"\n");
}

TEST(LegalScreenWatchTest, ARunThatNeverShowedTheNoticesPrintsNothingAndOneWithoutTextsSaysSo)
{
    LegalScreenWatch never;
    never.Read(false, 100, {"ignored"});
    EXPECT_EQ(PrintedReport(never), "");
    LegalScreenWatch blank;
    blank.Read(true, 100, {});
    blank.Read(true, 140, {});
    EXPECT_EQ(PrintedReport(blank), "Qel2 legal screen: up 1 time, 2 frames, 0.04 s of the game's clock; no text shown\n");
}
