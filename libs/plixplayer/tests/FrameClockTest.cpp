/*
 * Feeds chosen time steps to a movie of empty frames and reads the parser's current frame, to pin
 * how elapsed seconds become whole frames. The tests drive the movie's own Update, except where a
 * movie may close: there time goes through the player, which is then asked whether it still has
 * the movie.
 */
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/plixplayer/ZBinParser.h"

using namespace MovieTest;

TEST(FrameClock, TurnsApplicationTimeIntoWholeFramesAtThirtyFramesASecond)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(100));
    ASSERT_NE(nullptr, movie);
    CXR_ZBinParser* parser = movie->GetParser();
    // The first update runs one frame more than it earns.
    movie->Update(0.0f);
    EXPECT_EQ(0, parser->GetCurrentFrame());
    struct Step {
        float dt;
        int frames;
        float kept;
    };
    // At 30 frames a second 0.1 s is 3 frames. 0.05 s is 1.5, so one runs and 1/60 s is kept. The
    // last step counts as 0.2 s, which with the kept 1/60 s makes 6.5 frames: 6 run and 1/60 s
    // stays.
    const Step steps[] = {
        {0.1f, 3, 0.0f},
        {0.05f, 1, 0.05f - 1.0f / 30.0f},
        {1.0f, 6, 0.05f - 1.0f / 30.0f}, // at most 0.2 s of movie time an update
    };
    int frame = 0;
    for (const Step& s : steps) {
        movie->Update(s.dt);
        frame += s.frames;
        EXPECT_EQ(frame, parser->GetCurrentFrame()) << "dt " << s.dt;
        EXPECT_NEAR(s.kept, movie->GetTimeAccumulator(), 1e-4) << "dt " << s.dt;
    }
}

TEST(FrameClock, FirstUpdateAfterARewindRunsOneMoreFrame)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.1f);
    EXPECT_EQ(3, movie->GetParser()->GetCurrentFrame()); // 3 earned, one more: frames 0 to 3
    movie->Rewind();
    movie->Update(0.1f);
    EXPECT_EQ(3, movie->GetParser()->GetCurrentFrame());
}

TEST(FrameClock, PausedMovieDoesNotAdvance)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->Pause();
    EXPECT_FALSE(movie->IsNavigationEnabled());
    movie->Update(0.1f);
    EXPECT_EQ(0, movie->GetParser()->GetCurrentFrame());
    movie->Resume();
    EXPECT_TRUE(movie->IsNavigationEnabled());
    movie->Update(0.1f);
    // Three frames on from 0, not six: the 0.1 s given while paused was not saved up.
    EXPECT_EQ(3, movie->GetParser()->GetCurrentFrame());
}

TEST(FrameClock, AnEndThatViewAnswersZeroClosesTheMovieThatUpdate)
{
    struct Case {
        int32_t answer;
        bool closes;
    };
    for (const Case c : {Case{0, true}, Case{-1, false}, Case{1, false}}) {
        CXR_ZPlayer player;
        int transitions = 0;
        auto* view = new RecordingView;
        view->endAnswer = c.answer;
        view->transitions = &transitions;
        CXR_ZFlashFile* movie = Open(player, EmptyFrames(2), view);
        ASSERT_NE(nullptr, movie);
        // Taken now, because the movie pointer must not be relied on after an update that may
        // close it.
        const int32_t key = movie->GetKey();
        player.Update(0.0f);               // frame 0
        // The extra 1e-4 s keeps rounding from leaving the step just short of a frame.
        player.Update(1.0f / 30.0f + 1e-4f); // frame 1, the last
        EXPECT_EQ(0, transitions);
        ASSERT_NE(nullptr, player.FindMovie(key));
        player.Update(1.0f / 30.0f + 1e-4f); // the end
        EXPECT_EQ(1, transitions);
        EXPECT_EQ(c.closes, player.FindMovie(key) == nullptr) << "answer " << c.answer;
    }
}

TEST(FrameClock, AnExtremeFrameRateRunsABoundedNumberOfFramesAnUpdate)
{
    MovieWriter w(1280, 720, 1e30f);
    // Enough frames for the cap, not the movie's end, to stop the update.
    for (int i = 0; i < 200; ++i) w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->Update(0.1f);
    EXPECT_EQ(CXR_ZFlashFile::kMaxFramesPerUpdate, movie->GetParser()->GetCurrentFrame());
}
