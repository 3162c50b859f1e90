// A ghost's drawn path: records laid into chunks of squares (the last chunk's spare squares
// dropped out of sight), the texture cell each record's flags choose, the chunks hidden
// around the ghost, and the scheduler that builds and takes the geometry apart one command
// every other frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/phantom/DrawablePhantomSpline.h"
#include "game/phantom/SampledTexturedCurve.h"

namespace {

// Records one metre apart along +z, one a tenth of a second.
std::vector<DrawablePhantomSpline::Record> Drive(size_t count)
{
    // Record i ends up at z = i with time 0.1 * i, so a test can turn a time into a record by
    // hand: 35.0 s is record 350.
    std::vector<DrawablePhantomSpline::Record> records(count);
    for (size_t i = 0; i < count; ++i) {
        records[i].m_mTransform.m[3][2] = float(i);
        records[i].m_fTime = 0.1f * float(i);
    }
    return records;
}

// Runs the scheduler's hook until the path is ready; the frames it took.
int RunUntilReady(DrawablePhantomSpline& path)
{
    int frames = 0;
    // The cap ends the loop when the scheduler never gets ready, so a broken queue fails the
    // caller's expectations and does not hang the test. An activated path needs three frames:
    // rebuild, idle, ready.
    while (!path.GetScheduler()->IsReady() && frames < 20) {
        path.GetScheduler()->CallSecond();
        ++frames;
    }
    return frames;
}

} // namespace

TEST(GhostPath, TwoHundredFiftyRecordsFillThreeChunksTheLastHalfCollapsed)
{
    // A chunk holds 100 squares, one for each record, so the 250 records start chunks at 0, 100
    // and 200, and the last chunk has squares 0 to 49 in use.
    DrawablePhantomSpline path;
    path.SetOffset({0.0f, 0.25f, 0.0f});
    const auto records = Drive(250);
    path.SampleGhost(records.data(), records.size());
    // The 2 given here puts the corners at x = -1 and 1. The refused second call must leave that
    // alone, which the x of -1 below also shows.
    ASSERT_TRUE(path.Activate(2.0f));
    EXPECT_FALSE(path.Activate(3.0f)) << "once only";
    RunUntilReady(path);
    SampledTexturedCurve& curve = path.GetCurve();
    ASSERT_TRUE(curve.IsBuilt());
    ASSERT_EQ(curve.GetAttachedCount(), 3);
    EXPECT_EQ(curve.GetChunkStart(0), 0);
    EXPECT_EQ(curve.GetChunkStart(1), 100);
    EXPECT_EQ(curve.GetChunkStart(2), 200);

    const auto& first = curve.GetChunkVertices(0);
    // Six vertices, two triangles, make a square, so square n starts at vertex 6 * n and 100
    // squares give 600.
    ASSERT_EQ(first.size(), 600u);
    // Sample 0's first triangle: (-1, 0, 1), (1, 0, 1), (-1, 0, -1), lifted by the offset.
    EXPECT_FLOAT_EQ(first[0].m_vPosition.x, -1.0f);
    EXPECT_FLOAT_EQ(first[0].m_vPosition.y, 0.25f);
    EXPECT_FLOAT_EQ(first[0].m_vPosition.z, 1.0f);
    EXPECT_FLOAT_EQ(first[2].m_vPosition.z, -1.0f);
    // Sample 99 closes the first chunk.
    EXPECT_FLOAT_EQ(first[6 * 99].m_vPosition.z, 100.0f);

    const auto& last = curve.GetChunkVertices(2);
    EXPECT_FLOAT_EQ(last[6 * 49].m_vPosition.z, 250.0f) << "record 249";
    for (size_t square = 50; square < 100; ++square) {
        // Spare squares keep the z of the last used one's front edge, 249 + 1, and drop 500 down:
        // -500 plus the offset of 0.25 is -499.75.
        EXPECT_FLOAT_EQ(last[6 * square].m_vPosition.y, -499.75f) << square;
        EXPECT_FLOAT_EQ(last[6 * square].m_vPosition.z, 250.0f) << square;
    }
}

TEST(GhostPath, EachRecordsFlagsChooseItsTextureCell)
{
    // Several flags may be set at once, so the cases fix which bit wins: bit 3 over all others,
    // bit 1 over bit 0, bit 0 over bit 2. With no bit set the cell is 1.
    struct Case {
        uint8_t flags;
        int cell;
    } const cases[] = {{0x00, 1}, {0x01, 2}, {0x02, 0}, {0x03, 0}, {0x04, 3}, {0x05, 2}, {0x08, 4}, {0x0F, 4}};
    std::vector<DrawablePhantomSpline::Record> records(std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) records[i].m_ucFlags = cases[i].flags;
    DrawablePhantomSpline path;
    path.SampleGhost(records.data(), records.size());
    // Sampling alone fills the samples; neither activation nor a scheduler frame is needed to read
    // them.
    ASSERT_EQ(path.GetSamples().size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const float* uv = path.GetSamples()[i].m_afUV;
        // Five cells of 0.2 share the texture's width: cell 3 runs from u = 0.6 to 0.8. The array
        // holds u and v in turn, the first corner on the cell's far edge and the third and fourth
        // on its near one.
        const float a = 0.2f * float(cases[i].cell);
        EXPECT_FLOAT_EQ(uv[0], a + 0.2f) << int(cases[i].flags);
        EXPECT_FLOAT_EQ(uv[1], 0.0f);
        EXPECT_FLOAT_EQ(uv[3], 1.0f);
        EXPECT_FLOAT_EQ(uv[4], a) << int(cases[i].flags);
        EXPECT_FLOAT_EQ(uv[6], a);
    }
}

TEST(GhostPath, TheChunksAroundTheGhostAreNotDrawn)
{
    DrawablePhantomSpline path;
    const auto records = Drive(650); // seven chunks
    path.SampleGhost(records.data(), records.size());
    path.Activate(1.0f);
    RunUntilReady(path);
    SampledTexturedCurve& curve = path.GetCurve();
    ASSERT_EQ(curve.GetAttachedCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(curve.IsChunkShown(i)) << "all shown at first";
    EXPECT_FALSE(curve.IsChunkShown(7)) << "past the attached chunks";

    path.SetShowAll(false);
    // Once showing everything is switched off, the current chunk and its neighbour on each side
    // are hidden, here 2, 3 and 4.
    path.SetCurrentTime(35.0f); // record 350: chunk 3
    EXPECT_EQ(curve.GetCurrentChunk(), 3);
    const bool shown[7] = {true, true, false, false, false, true, true};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(curve.IsChunkShown(i), shown[i]) << i;
    path.SetCurrentTime(1000.0f);
    EXPECT_EQ(curve.GetCurrentChunk(), 6) << "past every chunk: the last";
    path.SetCurrentTime(0.0f);
    EXPECT_EQ(curve.GetCurrentChunk(), 0);
}

TEST(GhostPath, AGhostOfThreeRecordsKeepsItsCurrentChunk)
{
    DrawablePhantomSpline path;
    const auto records = Drive(3);
    path.SampleGhost(records.data(), records.size());
    path.Activate(1.0f);
    RunUntilReady(path);
    ASSERT_TRUE(path.GetCurve().IsBuilt());
    // 0.15 s lies between records 1 and 2, yet with so few records the lookup leaves the current
    // chunk at -1.
    path.SetCurrentTime(0.15f);
    EXPECT_EQ(path.GetCurve().GetCurrentChunk(), -1);
}

TEST(GhostPathScheduler, ThreeCommandsTakeThreeFramesWithAnIdleOneBetween)
{
    DrawablePhantomSpline path;
    const auto records = Drive(10);
    path.SampleGhost(records.data(), records.size());
    path.Activate(1.0f); // rebuild, ready
    DrawablePhantomSpline::Scheduler& scheduler = *path.GetScheduler();
    scheduler.Push(DrawablePhantomSpline::Scheduler::kClear);
    ASSERT_EQ(scheduler.GetQueueLength(), 3u);
    std::vector<size_t> left;
    for (int frame = 0; frame < 6; ++frame) {
        // Commands run in frames 0, 2 and 4; the frames between only wait, which is why each queue
        // length appears twice.
        scheduler.CallSecond();
        left.push_back(scheduler.GetQueueLength());
        if (frame == 0) EXPECT_TRUE(path.GetCurve().IsBuilt()) << "built at the first frame";
        if (frame == 2) EXPECT_TRUE(scheduler.IsReady()) << "ready at the third";
    }
    EXPECT_EQ(left, (std::vector<size_t>{2, 2, 1, 1, 0, 0}));
    EXPECT_FALSE(path.GetCurve().IsBuilt()) << "cleared at the fifth";
    EXPECT_EQ(scheduler.GetDelay(), 1);
}

TEST(GhostPathScheduler, APausedSchedulerKeepsItsQueue)
{
    DrawablePhantomSpline path;
    const auto records = Drive(10);
    path.SampleGhost(records.data(), records.size());
    path.Activate(1.0f);
    DrawablePhantomSpline::Scheduler& scheduler = *path.GetScheduler();
    scheduler.SetPaused(true);
    // Paused before its first hook, the scheduler neither runs a command nor counts a frame: the
    // delay stays 0, so the first hook after the pause rebuilds at once.
    for (int frame = 0; frame < 4; ++frame) scheduler.CallSecond();
    EXPECT_EQ(scheduler.GetQueueLength(), 2u);
    EXPECT_FALSE(path.GetCurve().IsBuilt());
    EXPECT_EQ(scheduler.GetDelay(), 0);
    scheduler.SetPaused(false);
    scheduler.CallSecond();
    EXPECT_TRUE(path.GetCurve().IsBuilt());
}

TEST(GhostPathScheduler, DeactivatingLeavesTheTeardownToTheNextHook)
{
    DrawablePhantomSpline path;
    const auto records = Drive(10);
    path.SampleGhost(records.data(), records.size());
    path.Activate(1.0f);
    DrawablePhantomSpline::Scheduler* scheduler = path.GetScheduler();
    scheduler->CallSecond(); // built
    ASSERT_TRUE(path.GetCurve().IsBuilt());
    path.Deactivate();
    EXPECT_TRUE(path.GetCurve().IsBuilt()) << "the render side may still draw it";
    EXPECT_EQ(scheduler->GetQueueLength(), 1u) << "the pending ready is dropped, the teardown queued";
    scheduler->CallSecond(); // the idle frame after the rebuild
    // The teardown runs only here, since queueing it did not cancel the wait the rebuild left
    // behind.
    scheduler->CallSecond();
    EXPECT_FALSE(path.GetCurve().IsBuilt());
    EXPECT_FALSE(scheduler->IsReady());
    path.Deactivate();
    EXPECT_EQ(scheduler->GetQueueLength(), 0u) << "only an active path deactivates";
    EXPECT_TRUE(path.Activate(1.0f)) << "and it may be activated again";
}
