/*
 * Builds small movies in memory, opens them in a player and steps them with Update to check how
 * sprite timelines and script actions behave. Queued actions wait on the movie until an Update
 * runs them, while a few tests call DoAction directly to look at the value stack. A null target
 * steers the main timeline, and a placed sprite's bookmark steers that sprite alone. Frame numbers
 * count from 0.
 */
#include <new>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/PlayerPools.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// Sprite 3 plays three frames; sprite 4 one; the main timeline places them (named "Loop"
// and "Once") and then runs ten empty frames.
std::vector<uint8_t> SpriteMovie()
{
    // The order of the tags matters: the shape comes before the sprites that place it, and the
    // sprites before the main timeline that places them. A label belongs to the frame closed by
    // the next ShowFrame, so "Two" is the sprite's frame 1.
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.BeginSprite(3);
    w.PlaceObject(1, 1, MovieWriter::Matrix());
    w.ShowFrame();
    w.FrameLabel("Two");
    w.ShowFrame();
    w.RemoveObject(1);
    w.ShowFrame();
    w.EndSprite();
    w.BeginSprite(4);
    w.PlaceObject(1, 1, MovieWriter::Matrix());
    w.ShowFrame();
    w.EndSprite();
    MovieWriter::Place loop;
    loop.depth = 1;
    loop.character = 3;
    loop.name = "Loop";
    w.PlaceObject2(loop);
    MovieWriter::Place once;
    once.depth = 2;
    once.character = 4;
    once.name = "Once";
    w.PlaceObject2(once);
    w.ShowFrame();
    for (int i = 0; i < 10; ++i) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // A fatal ASSERT needs a function returning void, so a failed build is reported here and the
    // bytes are returned regardless.
    EXPECT_FALSE(bytes.empty()) << w.GetError();
    return bytes;
}

} // namespace

TEST(Sprites, MultiFrameSpritesLoopAndOneFrameSpritesStop)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, SpriteMovie());
    ASSERT_NE(nullptr, movie);
    // Slightly more than one frame's time, so that float rounding cannot leave a step just short
    // of it. Over five steps the surplus is only 0.0005 s, far from an extra frame.
    const float frame = 1.0f / 30.0f + 1e-4f;
    movie->Update(0.0f);
    CXR_ZPlacedObj* loop = movie->GetDisplayList()->FindPlacedByName("Loop");
    CXR_ZPlacedObj* once = movie->GetDisplayList()->FindPlacedByName("Once");
    ASSERT_NE(nullptr, loop);
    ASSERT_NE(nullptr, once);
    ASSERT_NE(nullptr, loop->GetBookMark());
    EXPECT_STREQ("Loop", loop->GetBookMark()->GetName());
    // The first Update, of no time, already leaves the sprite at 1, so the list starts there and
    // not at 0.
    std::vector<int> frames{loop->GetBookMark()->GetFrame()};
    for (int i = 0; i < 5; ++i) {
        movie->Update(frame);
        frames.push_back(loop->GetBookMark()->GetFrame());
    }
    // One sprite frame a movie frame, back to the first after the last.
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 2, 0}), frames);
    EXPECT_TRUE(once->GetBookMark()->IsStopped());
    EXPECT_NE(nullptr, once->GetFirstChild());
    // Enabling a stopped one-frame sprite again shows its content again.
    once->SetEnabled(false);
    // With its children removed by hand, a child found later can only have been put back by
    // enabling the sprite.
    once->RemoveChildren();
    once->SetEnabled(true);
    EXPECT_NE(nullptr, once->GetFirstChild());
}

// The label is inside sprite 3 and not on the main timeline, so finding it in the view's list
// shows that labels of nested timelines are passed on too. Two updates take the sprite past that
// frame.
TEST(Sprites, ASpriteLabelReachesTheViewThroughItsObject)
{
    CXR_ZPlayer player;
    std::vector<std::string> labels;
    auto* view = new RecordingView;
    view->labels = &labels;
    CXR_ZFlashFile* movie = Open(player, SpriteMovie(), view);
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->Update(1.0f / 30.0f + 1e-4f);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Two"), labels.end());
}

TEST(Actions, PlayRightBeforeAJumpOfItsTimelineDoesNothing)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(20));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->GetParser()->SetStopped(true);
    // Play and the jump are queued together for the same timeline, and the jump right behind
    // cancels the play. The same play queued alone further down does start the timeline, so the
    // order is what matters.
    movie->QueueAction(movie->NewPlayAction(nullptr));
    CXR_ZActionGoToFrame* jump = movie->NewGoToFrameAction(nullptr);
    jump->SetFrame(7);
    movie->QueueAction(jump);
    movie->Update(1.0f / 30.0f + 1e-4f);
    // The jump shows its frame at once and the timeline stays stopped.
    EXPECT_EQ(7, movie->GetParser()->GetCurrentFrame());
    EXPECT_TRUE(movie->GetParser()->IsStopped());

    movie->QueueAction(movie->NewPlayAction(nullptr));
    movie->Update(1.0f / 30.0f + 1e-4f);
    EXPECT_FALSE(movie->GetParser()->IsStopped());
}

TEST(Actions, NextAndPreviousFrameStopAtTheTimelinesEnds)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(3));
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->GetParser()->SetStopped(true);
    // Actions run in the movie's frames; the stopped timeline does not move on its own.
    const float frame = 1.0f / 30.0f + 1e-4f;
    movie->QueueAction(movie->NewPrevFrameAction(nullptr));
    movie->Update(frame);
    EXPECT_EQ(0, movie->GetParser()->GetCurrentFrame());
    // Four steps forward with only two frames left: the timeline goes to 1, then 2, and stays
    // there instead of wrapping to 0.
    for (int i = 0; i < 4; ++i) {
        movie->QueueAction(movie->NewNextFrameAction(nullptr));
        movie->Update(frame);
    }
    EXPECT_EQ(2, movie->GetParser()->GetCurrentFrame());
    movie->QueueAction(movie->NewPrevFrameAction(nullptr));
    movie->Update(frame);
    EXPECT_EQ(1, movie->GetParser()->GetCurrentFrame());
}

TEST(Actions, GotoAndPlayOnAClipQueuesItsJumpAndLeavesUndefined)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, SpriteMovie());
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    CXR_ZPlacedObj* loop = movie->GetDisplayList()->FindPlacedByName("Loop");
    ASSERT_NE(nullptr, loop);
    // The values go on in the order a method call needs them: arguments, their count, the object
    // and last the method's name. GetVariable swaps the name "Loop" for the clip itself, and the
    // call takes everything off and leaves one undefined value.
    auto push = [&](uint32_t type, auto set) {
        CXR_ZActionValue v;
        v.type = type;
        set(v);
        ASSERT_TRUE(movie->PushValue(v));
    };
    push(CXR_ZActionValue::kInteger, [](CXR_ZActionValue& v) { v.i = 5; });       // the argument
    push(CXR_ZActionValue::kInteger, [](CXR_ZActionValue& v) { v.i = 1; });       // argument count
    push(CXR_ZActionValue::kString, [](CXR_ZActionValue& v) { v.s = "Loop"; });   // the clip's name
    CXR_ZActionGetVariable get(nullptr);
    ASSERT_TRUE(get.DoAction(movie));
    push(CXR_ZActionValue::kString, [](CXR_ZActionValue& v) { v.s = "gotoAndPlay"; });
    CXR_ZActionCallMethod call(nullptr);
    ASSERT_TRUE(call.DoAction(movie));
    ASSERT_EQ(1u, movie->GetStackCount());
    CXR_ZActionValue result;
    movie->PopValue(&result);
    EXPECT_EQ(uint32_t(CXR_ZActionValue::kUndefined), result.type);
    auto* queued = dynamic_cast<CXR_ZActionGoToFrame*>(movie->GetPendingActions());
    ASSERT_NE(nullptr, queued);
    // The jump is queued and not run, so 5 can be checked as it was passed, although the sprite
    // has only three frames.
    EXPECT_EQ(5, queued->GetFrame());
    EXPECT_EQ(loop->GetBookMark(), queued->GetTarget());
}

TEST(Actions, TheValueStackIsBoundedAndPoppingAnEmptyOneFails)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(3));
    ASSERT_NE(nullptr, movie);
    CXR_ZActionPop pop(nullptr);
    EXPECT_FALSE(pop.DoAction(movie));
    CXR_ZActionValue v;
    // Fills the stack to the brim. The push after that is refused and changes nothing, since one
    // pop then leaves exactly one less than the capacity.
    for (size_t i = 0; i < CXR_ZFlashFile::kStackCapacity; ++i) EXPECT_TRUE(movie->PushValue(v));
    EXPECT_FALSE(movie->PushValue(v));
    CXR_ZActionCallMethod call(nullptr);
    EXPECT_TRUE(pop.DoAction(movie));
    EXPECT_EQ(CXR_ZFlashFile::kStackCapacity - 1, movie->GetStackCount());
    EXPECT_FALSE(call.DoAction(movie)); // the method is null
}

TEST(Actions, ValuesFlowBetweenActionsOfOnePassAndAreGoneAfterIt)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DoAction(MovieActions().PushInteger(3).PushInteger(4));
    w.ShowFrame();
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    // Parsing by hand queues the frame's two pushes before the probe, which then runs after them
    // in the same Update. Queued first, it would find an empty stack.
    movie->GetParser()->Parse(nullptr);
    // Two pushes queued by the frame; an action queued behind them sees their values.
    struct Probe : CXR_ZAction {
        size_t* seen;
        Probe(size_t* s) : CXR_ZAction(nullptr), seen(s) {}
        bool DoAction(CXR_ZFlashFile* m) override
        {
            *seen = m->GetStackCount();
            return true;
        }
    };
    static_assert(sizeof(Probe) <= 256);
    size_t seen = 0;
    // The probe is built with placement new in a block from the movie's action pool, which is why
    // its size is held to 256 bytes above.
    movie->QueueAction(new (movie->GetPools()->Actions().Alloc()) Probe(&seen));
    movie->Update(0.0f);
    EXPECT_EQ(2u, seen);
    EXPECT_EQ(0u, movie->GetStackCount());
    EXPECT_EQ(nullptr, movie->GetPendingActions());
}

TEST(Actions, ALabelJumpOnASpriteMovesThatSpriteOnly)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, SpriteMovie());
    ASSERT_NE(nullptr, movie);
    movie->Update(0.0f);
    movie->Update(1.0f / 30.0f + 1e-4f);
    CXR_ZPlacedObj* loop = movie->GetDisplayList()->FindPlacedByName("Loop");
    ASSERT_EQ(2, loop->GetBookMark()->GetFrame());
    CXR_ZActionGoToLabel* jump = movie->NewGoToLabelAction(loop->GetBookMark());
    // Sixteen characters are already too long and the label is refused, not cut short. The shorter
    // "two" finds the frame labelled "Two", as case does not matter.
    EXPECT_FALSE(jump->SetLabel("SixteenCharsLong"));
    ASSERT_TRUE(jump->SetLabel("two"));
    movie->QueueAction(jump);
    const int mainFrame = movie->GetParser()->GetCurrentFrame();
    movie->Update(1.0f / 30.0f + 1e-4f);
    // The jump shows the labelled frame at once and that frame's step does not pass it.
    EXPECT_EQ(1, loop->GetBookMark()->GetFrame());
    // The main timeline takes its usual single step in the same Update, so the jump neither moved
    // it nor held it back.
    EXPECT_EQ(mainFrame + 1, movie->GetParser()->GetCurrentFrame());
}

TEST(Actions, FramesWhoseScriptsJumpToEachOtherStopAfterABoundedPass)
{
    // Frame 1 steps back, frame 0 steps forward: each jump shows the other frame at once.
    MovieWriter w(1280, 720, 30.0f);
    w.DoAction(MovieActions().NextFrame());
    w.ShowFrame();
    w.DoAction(MovieActions().PrevFrame());
    w.ShowFrame();
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    ASSERT_NE(nullptr, movie);
    // Without a limit this one Update would never return. At 1024 actions the pass ends, what is
    // left is dropped rather than carried into the next frame, and the movie reports it.
    movie->Update(0.0f);
    EXPECT_EQ(nullptr, movie->GetPendingActions());
    EXPECT_TRUE(HasReport(movie, "more than 1024 script actions in one frame: the rest are dropped"));
}
