/*
 * Builds small movies with MovieWriter, opens them in a player and steps their parser to see which
 * frame is reached and what is run on the way. Parse shows the next frame and returns its number,
 * counted from 0, or -1 once the timeline is over; GoToFrame just places the parser so that the
 * next Parse shows the target. Tests call the parser directly where frames alone matter, and the
 * movie's Update where time or queued actions do. A RecordingView collects the labels it is told
 * in a list the test owns.
 */
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/SoundMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// Frame 0 places a shape at depth 1, queues an action and starts a sound; frame 1 carries a
// label and places at depth 2; frames 2 to 6 are empty.
std::vector<uint8_t> JumpMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.DefineSound(2, "MENU_CLICK");
    w.PlaceObject(1, 1, MovieWriter::Matrix());
    // Pushes a number and pops it again, so the action leaves nothing behind and matters just for
    // being queued.
    w.DoAction(MovieActions().PushInteger(1).Pop());
    w.StartSound(2);
    w.ShowFrame();
    w.FrameLabel("FRM_B");
    w.PlaceObject(1, 2, MovieWriter::Matrix());
    w.ShowFrame();
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
    EXPECT_FALSE(bytes.empty()) << w.GetError();
    return bytes;
}

} // namespace

TEST(Timeline, JumpBackToFrameOneReplaysOnlyFrameZerosTagsAndRunsNoScriptLabelOrSound)
{
    CXR_ZPlayer player;
    std::vector<std::string> labels;
    auto* view = new RecordingView;
    view->labels = &labels;
    CXR_ZFlashFile* movie = Open(player, JumpMovie(), view);
    ASSERT_NE(nullptr, movie);
    CXR_ZBinParser* parser = movie->GetParser();
    // Five steps show frames 0 to 4; the Update below shows frame 5 and runs what frame 0 queued,
    // so no action is pending before the jump.
    for (int i = 0; i < 5; ++i) parser->Parse(nullptr);
    movie->Update(0.0f); // one more frame (frame 5), then the queued actions
    ASSERT_EQ(5, parser->GetCurrentFrame());
    EXPECT_EQ(1u, movie->GetSoundMng()->GetStartCount());
    // Emptied so that a label told during the jump would stand out.
    labels.clear();

    // Going back rebuilds the display list from the start up to the frame before the target. The
    // parser therefore stands at frame 0, the object of depth 2 is gone, and neither the action
    // nor the sound of frame 0 is started again.
    parser->GoToFrame(1, nullptr);
    EXPECT_EQ(0, parser->GetCurrentFrame());
    ASSERT_NE(nullptr, AtDepth(movie, 1)) << "frame 0's placement is replayed";
    EXPECT_EQ(nullptr, AtDepth(movie, 2)) << "frame 1 is not shown yet";
    EXPECT_TRUE(AtDepth(movie, 1)->IsInitialised());
    EXPECT_EQ(nullptr, movie->GetPendingActions());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(1u, movie->GetSoundMng()->GetStartCount());

    // The target frame itself is shown in the normal way, with its label told.
    EXPECT_EQ(1, parser->Parse(nullptr));
    EXPECT_NE(nullptr, AtDepth(movie, 2));
    ASSERT_EQ(1u, labels.size());
    EXPECT_EQ("FRM_B", labels[0]);
}

TEST(Timeline, JumpToFrameZeroFromFiveSkipsNothing)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, JumpMovie());
    ASSERT_NE(nullptr, movie);
    CXR_ZBinParser* parser = movie->GetParser();
    for (int i = 0; i < 6; ++i) parser->Parse(nullptr);
    // No frame comes before frame 0, so nothing is replayed and the display list stays empty until
    // the next Parse.
    parser->GoToFrame(0, nullptr);
    EXPECT_EQ(nullptr, movie->GetDisplayList()->GetFirstObject());
    EXPECT_EQ(0, parser->Parse(nullptr));
    EXPECT_NE(nullptr, AtDepth(movie, 1));
}

TEST(Timeline, JumpsToTheCurrentOrNextFrameSkipNothing)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, JumpMovie());
    ASSERT_NE(nullptr, movie);
    CXR_ZBinParser* parser = movie->GetParser();
    parser->Parse(nullptr);
    // After one Parse the cursor stands behind frame 0, at the tags of frame 1. Jumps to 0 and to
    // 1 both leave it there, so a jump to the current frame does not show it again: the next Parse
    // gives 1.
    const uint32_t cursor = parser->GetCursor();
    parser->GoToFrame(0, nullptr);
    EXPECT_EQ(cursor, parser->GetCursor());
    parser->GoToFrame(1, nullptr);
    EXPECT_EQ(cursor, parser->GetCursor());
    EXPECT_EQ(1, parser->Parse(nullptr));
}

TEST(Timeline, ALabelAfterTheSecondFrameEndIsFrameTwo)
{
    MovieWriter w(640, 480, 30.0f);
    w.ShowFrame();
    w.ShowFrame();
    // Two frames have ended, so the label belongs to the third, number 2. It is found before any
    // Parse and whatever its case.
    ASSERT_TRUE(w.FrameLabel("Third"));
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(2, movie->GetParser()->FindFrameLabel("THIRD", nullptr));
    EXPECT_EQ(-1, movie->GetParser()->FindFrameLabel("Fourth", nullptr));
}

TEST(Timeline, AnEmptyTimelineEndsAtOnce)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(0));
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(-1, movie->GetParser()->Parse(nullptr));
    EXPECT_EQ(-1, movie->GetParser()->FindFrameLabel("X", nullptr));
}

TEST(Timeline, AOneFrameMovieReportsItsLastFrameThenEnds)
{
    CXR_ZPlayer player;
    std::vector<std::string> labels;
    auto* view = new RecordingView;
    view->labels = &labels;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(1), view);
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(0, movie->GetParser()->Parse(nullptr));
    // The label comes together with the last frame, before the Parse that returns -1.
    EXPECT_EQ(std::vector<std::string>{"FRM_LAST_FRAME"}, labels);
    EXPECT_EQ(-1, movie->GetParser()->Parse(nullptr));
}

TEST(Timeline, NavigationLabelsSwitchTheLockAndANumberedOneStopsTheMovie)
{
    struct Case {
        const char* label;
        int32_t variant;
        bool unlocked;
        bool stopped;
    };
    // A numbered label counts when the view has the same number, and then unlocks and stops. The
    // plain label unlocks with or without a number set and lets the movie run on.
    const Case cases[] = {
        {"FRM_NAV_EN3", 3, true, true},
        {"FRM_NAV_EN3", -1, false, false},
        {"FRM_NAV_EN3", 4, false, false},
        {"frm_nav_en", -1, true, false},
        {"FRM_NAV_EN", 3, true, false},
    };
    for (const Case& c : cases) {
        MovieWriter w(1280, 720, 30.0f);
        w.ShowFrame();
        w.FrameLabel(c.label);
        w.ShowFrame();
        for (int i = 0; i < 5; ++i) w.ShowFrame();
        CXR_ZPlayer player;
        auto* view = new RecordingView;
        view->SetNavigationLabelNumber(c.variant);
        CXR_ZFlashFile* movie = Open(player, w.Finish(false), view);
        ASSERT_NE(nullptr, movie);
        // Shows frame 0. The lock is set after it, so just the label in frame 1 can open it again.
        movie->Update(0.0f);
        movie->GetNavigationMng()->SetTransitionLock(true);
        // Slightly more than a frame's time, so rounding cannot leave the step short of frame 1.
        movie->Update(1.0f / 30.0f + 1e-4f);
        EXPECT_EQ(!c.unlocked, movie->GetNavigationMng()->IsTransitionLocked()) << c.label << " " << c.variant;
        EXPECT_EQ(c.stopped, movie->GetParser()->IsStopped()) << c.label << " " << c.variant;
        // 0.1 seconds are three frames at 30 a second: a running movie goes from 1 to 4, a stopped
        // one stays at 1.
        movie->Update(0.1f);
        EXPECT_EQ(c.stopped ? 1 : 4, movie->GetParser()->GetCurrentFrame()) << c.label;
    }
}

TEST(Timeline, DisableLabelLocksNavigation)
{
    MovieWriter w(1280, 720, 30.0f);
    w.ShowFrame();
    w.FrameLabel("FRM_NAV_DIS");
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    movie->Update(1.0f / 30.0f + 1e-4f);
    EXPECT_TRUE(movie->GetNavigationMng()->IsTransitionLocked());
}
