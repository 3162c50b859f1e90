// The sliding window: how far a move shifts the covered stretch, which runs its listener
// is asked to release and load, in which order, and what counts as covered.
#include "libs/contentbrowser/SlidingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "ui/render/IBrowserContentManagement.h"

namespace {

// Writes each call as "L first count" or "R first count".
struct Recorder : UI::IBrowserContentManagement {
    // One list holds both kinds of call, so comparing it also checks whether a release comes
    // before or after a load.
    std::vector<std::string> calls;
    void LoadItems(int32_t first, int32_t count) override
    {
        calls.push_back("L " + std::to_string(first) + " " + std::to_string(count));
    }
    void ReleaseItems(int32_t first, int32_t count) override
    {
        calls.push_back("R " + std::to_string(first) + " " + std::to_string(count));
    }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(SlidingWindow, MovesByWholeStepsReleasingWhatLeavesAndLoadingTheNewStretch)
{
    // The moves of a case run on the same window, so each starts from the stretch the previous one
    // left: in the first case the move to 0 goes back from [1, 5].
    struct Move {
        int32_t index;
        int32_t lower, upper;
        Calls calls;
    };
    struct Case {
        const char* name;
        // The window spans backward + size + forward items and starts at -backward: 1 + 3 + 1
        // items from -1 give [-1, 3], with items 0 to 2 on screen.
        int32_t size, step, backward, forward;
        uint32_t count;
        bool circular;
        std::vector<Move> moves;
    };
    // Releases name what leaves, loads the whole new stretch: from [-1, 3] to [1, 5] item 0 goes,
    // since -1 is no item, and 1 to 5 are asked for, even 1 to 3, which were covered before. With
    // the unknown count, the released run 0 to 5 also takes in 3 to 5, which the window stepped
    // over. In the circular case one step back from [0, 3] gives [-2, 1], reported as [8, 11], and
    // the load splits at the count into 8 to 9 and 0 to 1.
    const Case cases[] = {
        {"buffers on both sides", 3, 1, 1, 1, 10, false,
         {{2, -1, 3, {}}, {4, 1, 5, {"R 0 1", "L 1 5"}}, {0, -1, 3, {"R 4 2", "L 0 4"}}}},
        {"unknown count: runs go unsplit", 3, 3, 0, 0, 0, false, {{7, 6, 8, {"R 0 6", "L 6 3"}}}},
        {"items past the count are dropped", 5, 5, 0, 0, 6, false,
         {{5, 5, 9, {"R 0 5", "L 5 1"}}, {0, 0, 4, {"R 5 1", "L 0 5"}}}},
        {"circular goes the shorter way round", 4, 2, 0, 0, 10, true, {{9, 8, 11, {"R 2 2", "L 8 2", "L 0 2"}}}},
        {"an item outside the count is ignored", 3, 1, 0, 0, 5, false, {{5, 0, 2, {}}, {-1, 0, 2, {}}}},
        {"circular: the last item of the stretch is covered, the next one moves it", 5, 1, 0, 0, 10, true,
         {{4, 0, 4, {}}, {5, 1, 5, {"R 0 1", "L 1 5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        SlidingWindow window;
        window.InitWithListener(&recorder);
        window.SetGeometry(c.size, c.step, c.backward, c.forward);
        window.SetWrap(c.circular);
        window.SetItemCount(c.count);
        for (const Move& move : c.moves) {
            SCOPED_TRACE(move.index);
            // Cleared before each move, so the expected calls are those of this move alone.
            recorder.calls.clear();
            window.MoveTo(move.index, false);
            EXPECT_EQ(window.GetLower(), move.lower);
            EXPECT_EQ(window.GetUpper(), move.upper);
            EXPECT_EQ(recorder.calls, move.calls);
        }
    }
}

TEST(SlidingWindow, ForceReloadsTheVisibleItemAndTheFlagsOrderTheCalls)
{
    Recorder recorder;
    SlidingWindow window;
    window.InitWithListener(&recorder);
    window.SetGeometry(3, 1, 1, 1);
    window.SetItemCount(10);
    // Item 1 is already on screen, so the force flag alone causes the load, cut at the start of
    // the list to items 0 to 3.
    window.MoveTo(1, true);
    EXPECT_EQ(recorder.calls, (Calls{"L 0 4"})) << "nothing moves, the stretch is loaded again";

    recorder.calls.clear();
    window.SetLoadBeforeRelease(true).SetLoadVisibleFirst(true);
    window.MoveTo(4, false);
    EXPECT_EQ(recorder.calls, (Calls{"L 2 3", "L 1 1", "L 5 1", "R 0 1"}))
        << "the visible part, the buffers behind and ahead, then the release";
}

TEST(SlidingWindow, CoverageGoesRoundTheListInCircularModeAndACountChangeStartsAgain)
{
    Recorder recorder;
    SlidingWindow window;
    window.InitWithListener(&recorder);
    window.SetGeometry(4, 2, 0, 0);
    window.SetWrap(true);
    window.SetItemCount(10);
    EXPECT_TRUE(window.IsCovered(3)) << "the last item of [0, 3]";
    EXPECT_FALSE(window.IsCovered(4));
    window.MoveTo(9, false);
    // On ten items the stretch [8, 11] runs past the end, so 10 and 11 stand for items 0 and 1.
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(window.IsCovered(i), i == 8 || i == 9 || i == 0 || i == 1) << i;

    window.SetItemCount(10);
    EXPECT_EQ(window.GetLower(), 8) << "the same count keeps the stretch";
    // A different count puts the stretch back to its start, [0, 3] here because there is no
    // backward buffer.
    window.SetItemCount(12);
    EXPECT_EQ(window.GetLower(), 0);
    EXPECT_EQ(window.GetUpper(), 3);

    SlidingWindow unknown;
    unknown.SetWrap(true);
    EXPECT_FALSE(unknown.IsCovered(0)) << "circular without a count covers nothing";
}

TEST(SlidingWindow, LoadBeforeReleaseAsksForTheNewStretchFirst)
{
    Recorder recorder;
    SlidingWindow window;
    window.InitWithListener(&recorder);
    window.SetGeometry(3, 1, 1, 1);
    window.SetItemCount(10);
    window.SetLoadBeforeRelease(true);
    window.MoveTo(4, false);
    EXPECT_EQ(recorder.calls, (Calls{"L 1 5", "R 0 1"}));

    recorder.calls.clear();
    window.SetLoadBeforeRelease(false);
    // The flag may change between moves: going back from [1, 5] to [-1, 3], the release of 4 and 5
    // comes first again.
    window.MoveTo(0, false);
    EXPECT_EQ(recorder.calls, (Calls{"R 4 2", "L 0 4"}));
}

namespace {
// Kept at namespace scope so that the hook lambda can count without a capture.
int g_refusals = 0;
}

TEST(SlidingWindow, AWindowWithoutAStepRefusesToMoveAndSaysSoOnce)
{
    const ZUN::AssertHookFn previous = ZUN::SetAssertHook([](const char*, const char*) { ++g_refusals; });
    g_refusals = 0;
    Recorder recorder;
    SlidingWindow window;
    window.InitWithListener(&recorder);
    // Adding a step of 0, however often, would never bring item 6 into the stretch.
    window.SetGeometry(3, 0, 1, 1);
    window.SetItemCount(10);
    window.MoveTo(6, false);
    window.MoveTo(8, false);
    EXPECT_EQ(window.GetLower(), -1) << "the range stays put";
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(g_refusals, 1) << "reported once, not on every move";

    window.MoveTo(1, true);
    EXPECT_EQ(recorder.calls, (Calls{"L 0 4"})) << "a forced reload of the items on screen still works";

    window.SetGeometry(3, -2, 1, 1);
    window.MoveTo(6, false);
    EXPECT_EQ(g_refusals, 2) << "a new geometry is judged afresh";

    SlidingWindow unknown;
    unknown.InitWithListener(&recorder);
    unknown.SetGeometry(3, 0, 0, 0);
    unknown.MoveTo(7, false);
    EXPECT_EQ(unknown.GetLower(), 0) << "an unknown count does not loop either";
    // The hook would outlast this test, so the previous one goes back. The checks above are
    // EXPECT, which do not return early, so a failed check still reaches this line.
    ZUN::SetAssertHook(previous);
}
