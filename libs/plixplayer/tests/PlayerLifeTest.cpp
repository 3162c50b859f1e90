/*
 * Checks behaviour that spans frames: the block pool's order of blocks, hold and resume, a paused
 * movie, a movie closing itself, the action queue and the 3D transform. The movies are built in
 * memory and stepped through Update on the movie or its player. A recording view or the parser's
 * current frame then shows what the step did. A step of zero seconds still runs a frame, and
 * several tests use this to reach the first one.
 */
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BlockPool.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

TEST(BlockPool, HandsOutTheLowestFreeBlockOfTheLastWordThatIsNotFullThenTheHeap)
{
    // A request for 40 bytes becomes blocks of 64, the next multiple of 32. The 64 blocks span two
    // 32-bit words of the free map.
    CXR_ZBlockPool pool(40, 64);
    EXPECT_EQ(64u, pool.GetCapacity());
    EXPECT_EQ(64u, pool.GetBlockSize()) << "blocks keep 32-byte alignment";
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) blocks.push_back(pool.Alloc());
    // The last word serves first: blocks 32 to 63, then 0 to 31.
    EXPECT_EQ(static_cast<char*>(blocks[0]) + 64 * 32, static_cast<char*>(blocks[1]) + 64 * 31);
    // The 33rd block handed out is block 0, which lies below block 32, the first one out.
    EXPECT_LT(blocks[32], blocks[0]);
    EXPECT_EQ(64u, pool.GetUsed());
    void* heap = pool.Alloc();
    // With all 64 blocks used the pool falls back to the heap. Such a block must still go back
    // through Free, and the later count of 63 shows it was never counted as used.
    EXPECT_FALSE(pool.Contains(heap));
    pool.Free(heap);
    pool.Free(blocks[5]);
    EXPECT_EQ(63u, pool.GetUsed());
    // blocks[5] is block 37 and the only one free, so the next request must return it.
    EXPECT_EQ(blocks[5], pool.Alloc());
    for (void* b : blocks) pool.Free(b);
    EXPECT_EQ(0u, pool.GetUsed());
}

TEST(PlayerLife, HoldFreezesEveryMovieAndResumeRestoresThem)
{
    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = EmptyFrames(5);
    const int32_t page = player.OpenMovieImage("Page.mwf", bytes.data(), bytes.size(), true);
    player.Hold();
    // Opened during the hold, so it is held from the start although no hold call names it.
    const int32_t later = player.OpenMovieImage("Later.mwf", bytes.data(), bytes.size(), false);
    EXPECT_FALSE(player.FindMovie(page)->GetNavigationMng()->IsHeld()) << "the focus movie itself is not held";
    EXPECT_TRUE(player.FindMovie(later)->GetNavigationMng()->IsHeld());
    player.ResumeAfterHold();
    EXPECT_FALSE(player.FindMovie(later)->GetNavigationMng()->IsHeld());
}

TEST(PlayerLife, APausedMoviesViewStillHearsTheClampedStep)
{
    struct StepView : RecordingView {
        std::vector<float>* steps = nullptr;
        void Update(float dt) override { steps->push_back(dt); }
    };
    CXR_ZPlayer player;
    std::vector<float> steps;
    auto* view = new StepView;
    view->steps = &steps;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20), view);
    ASSERT_NE(nullptr, movie);
    movie->Update(0.1f); // 4 frames: the view hears each at the frame period
    EXPECT_EQ(4u, steps.size());
    EXPECT_FLOAT_EQ(1.0f / 30.0f, steps.back());
    movie->Pause();
    steps.clear();
    movie->Update(0.5f);
    // The half second arrives as a single call cut to 0.2 s, not as one call for each frame. The
    // parser stays at frame 3, the last of the four frames (0 to 3) run before the pause.
    EXPECT_EQ(std::vector<float>{0.2f}, steps);
    EXPECT_EQ(3, movie->GetParser()->GetCurrentFrame());
}

TEST(PlayerLife, AMovieThatClosesItselfLeavesAfterItsFrameAndIsReleased)
{
    struct ClosingView : RecordingView {
        CXR_ZFlashFile* movie = nullptr;
        int* updates = nullptr;
        int* detached = nullptr;
        void Update(float) override
        {
            ++*updates;
            // The view asks for the close from inside its own update, while the movie is still
            // running its frame, so the close has to wait for the end of that frame.
            movie->RequestClose();
        }
        void OnDetach() override { ++*detached; }
    };
    CXR_ZPlayer player;
    int updates = 0, detached = 0;
    auto* view = new ClosingView;
    view->updates = &updates;
    view->detached = &detached;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20), view);
    ASSERT_NE(nullptr, movie);
    view->movie = movie;
    // The key is read while the movie is open, because after the update the pointer may no longer
    // be used and only a lookup by key can be tried.
    const int32_t key = movie->GetKey();
    player.Update(0.0f);
    EXPECT_EQ(1, updates) << "the view's update of that frame ran before the close";
    EXPECT_EQ(1, detached);
    EXPECT_EQ(nullptr, player.FindMovie(key));
    EXPECT_EQ(0u, player.GetMovieCount());
}

TEST(PlayerLife, AnActionQueuedByAnActionRunsInTheSameFrame)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    // A "gotoAndPlay" call on the stage queues its jump behind itself.
    CXR_ZActionValue v;
    v.type = CXR_ZActionValue::kInteger;
    v.i = 9;
    movie->QueueAction(movie->NewPushAction(nullptr));
    // The queue was empty, so its head is the push just queued. This 9 is the argument of the call
    // and goes on the stack first.
    static_cast<CXR_ZActionPush*>(movie->GetPendingActions())->SetValue(v);
    auto push = [&](uint32_t type, const char* s, int32_t i) {
        CXR_ZActionPush* p = movie->NewPushAction(nullptr);
        CXR_ZActionValue x;
        x.type = type;
        if (s) x.s = s;
        else x.i = i;
        p->SetValue(x);
        movie->QueueAction(p);
    };
    // The stack is filled in the order the call reads it back from the top: argument 9, argument
    // count 1, the object found from "_root", then the method name.
    push(CXR_ZActionValue::kInteger, nullptr, 1);
    push(CXR_ZActionValue::kString, "_root", 0);
    movie->QueueAction(movie->NewGetVariableAction(nullptr));
    push(CXR_ZActionValue::kString, "gotoAndPlay", 0);
    movie->QueueAction(movie->NewCallMethodAction(nullptr));
    // The small extra over one frame period keeps float rounding from leaving the step just short
    // of a frame.
    movie->Update(1.0f / 30.0f + 1e-4f);
    EXPECT_EQ(9, movie->GetParser()->GetCurrentFrame());
    EXPECT_EQ(nullptr, movie->GetPendingActions());
}

TEST(PlayerLife, TheThreeDimensionalTransformMapsObjectsAroundTheScreensCentre)
{
    // Objects drawn through it sit around their origin (3D slots are placed at (0, 0)):
    // scaled to the unit square with y up, through the matrices, back to the screen's centre.
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(1));
    ASSERT_NE(nullptr, movie);
    ZUN::GMatrix id, half;
    id.SetIdentity();
    half.SetIdentity();
    // Halving x and y in the third matrix moves (100, 50) to (50, 25) from the centre (640, 360),
    // which gives (690, 385). The origin stays at the centre.
    half.m[0][0] = half.m[1][1] = 0.5f;
    struct Case {
        const ZUN::GMatrix* c;
        float x, y, ex, ey;
    };
    const Case cases[] = {{&id, 0, 0, 640, 360}, {&id, 100, 50, 740, 410}, {&half, 100, 50, 690, 385},
                          {&half, 0, 0, 640, 360}};
    for (const Case& c : cases) {
        movie->GetDisplayList()->Set3DTransform(id, id, *c.c);
        ZUN::GVector3 p{c.x, c.y, 0}, out;
        p.TransformCoord(out, movie->GetDisplayList()->GetMovieTransform());
        EXPECT_NEAR(c.ex, out.x, 1e-3);
        EXPECT_NEAR(c.ey, out.y, 1e-3);
    }
}
