/*
 * Drives a replay controller through recording, seeking, playing, blending, truncating and handing
 * its rings to another controller. RecordStep writes the current frame and moves on by one, so
 * during recording the current frame is the one to be written next. The playable range depends on
 * the elements' rings together: one that overwrites can raise the first frame, and a full one that
 * may not overwrite holds back the last. Recorded values are mostly the frame numbers themselves,
 * so the recordable's lists show directly which frames were played.
 */
#include <gtest/gtest.h>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/tests/ReplayTestSupport.h"

using namespace Replay;
using ReplayTest::CounterRecordable;
using ReplayTest::ScriptedPolicy;

namespace {

ReplayController MakeController(uint32_t maxElements = 4)
{
    return ReplayController(maxElements, 0, 0, "QEL2REPLAY", "Qel2", "1.0");
}

// Sets the value before each step, since RecordStep moves the current frame on: a state therefore
// holds its own frame number.
void RecordSteps(ReplayController& c, CounterRecordable& r, int steps)
{
    for (int k = 0; k < steps; ++k) {
        r.value = c.GetCurrentFrame();
        c.RecordStep();
    }
}

} // namespace

TEST(ReplayController, AFreshControllerHasNothingToPlay)
{
    ReplayController c = MakeController();
    EXPECT_EQ(c.GetCurrentFrame(), 1u);
    EXPECT_EQ(c.GetFirstFrame(), 1u);
    EXPECT_EQ(c.GetLastFrame(), 0u);
    EXPECT_TRUE(c.HasStateBuffers());
    EXPECT_FALSE(c.IsAnyBufferFull());
    EXPECT_FALSE(c.StepForward());
    EXPECT_EQ(c.GetIdentificationHashes()[0], ZUN::Hash64("QEL2REPLAY"));
    EXPECT_EQ(c.GetIdentificationHashes()[2], ZUN::Hash64("1.0"));
}

TEST(ReplayController, RecordingThreeStepsThenPlayingThemBothWays)
{
    CounterRecordable r;
    ReplayController c = MakeController();
    EXPECT_TRUE(c.AddElement(new ConstantFrameRateElement(&r, 10, 1, true), false));
    RecordSteps(c, r, 3);
    EXPECT_EQ(c.GetLastFrame(), 3u);
    EXPECT_EQ(c.GetCurrentFrame(), 4u);
    EXPECT_EQ(c.GetFirstFrame(), 1u);

    c.Seek(1);
    EXPECT_EQ(c.GetCurrentFrame(), 1u);
    EXPECT_TRUE(c.StepForward());
    EXPECT_TRUE(c.StepForward());
    // The call shows the current frame and then tells whether it could move on, so it returns
    // false and yet frame 3 appears in the list.
    EXPECT_FALSE(c.StepForward()) << "frame 3 is the last";
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{1, 2, 3}));

    r.shown.clear();
    c.Seek(3);
    EXPECT_TRUE(c.StepBackward());
    EXPECT_TRUE(c.StepBackward());
    EXPECT_FALSE(c.StepBackward()) << "frame 1 is the first";
    EXPECT_EQ(c.GetCurrentFrame(), 0u) << "one before the first frame";
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{3, 2, 1}));

    r.shown.clear();
    c.Seek(0);
    EXPECT_EQ(c.GetCurrentFrame(), 1u) << "frame 0 is frame 1";
    EXPECT_TRUE(c.StepForward());
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{1}));
}

TEST(ReplayController, FullOverwritingRingsRaiseTheFirstFrame)
{
    CounterRecordable r;
    ReplayController c = MakeController();
    auto* small = new ConstantFrameRateElement(&r, 3, 1, true);
    small->SetOverwritable(true);
    auto* large = new ConstantFrameRateElement(&r, 5, 1, true);
    large->SetOverwritable(true);
    c.AddElement(small, false);
    c.AddElement(large, false);
    // The range starts at the latest of the elements' oldest frames. After step 7 the ring of 5
    // still holds frame 3, but the ring of 3 holds only 5 to 7, so the first frame is 5.
    const uint32_t expectedFirst[] = {1, 1, 1, 2, 3, 4, 5};
    for (uint32_t step = 0; step < 7; ++step) {
        RecordSteps(c, r, 1);
        EXPECT_EQ(c.GetLastFrame(), step + 1);
        EXPECT_EQ(c.GetFirstFrame(), expectedFirst[step]) << "step " << step + 1;
    }
    EXPECT_TRUE(c.IsAnyBufferFull());
}

TEST(ReplayController, AFullRingThatMayNotOverwriteStopsTheRange)
{
    CounterRecordable r;
    ReplayController c = MakeController();
    c.AddElement(new ConstantFrameRateElement(&r, 3, 1, true), false);
    RecordSteps(c, r, 5);
    EXPECT_EQ(c.GetLastFrame(), 2u) << "the ring filled while frame 3 was recorded";
    // Steps keep counting after the ring is full: five of them from frame 1 lead to 6, though the
    // recording ends at 2.
    EXPECT_EQ(c.GetCurrentFrame(), 6u);
    EXPECT_EQ(c.GetFirstFrame(), 1u);
}

TEST(ReplayController, TruncateCutsTheRecordingAndEmptiesLaterElements)
{
    CounterRecordable r, late;
    ReplayController c = MakeController();
    c.AddElement(new ConstantFrameRateElement(&r, 20, 1, true), false);
    ScriptedPolicy policy;
    // The policy makes the second element record at frames 8 and 9 only, both past the cut at 5.
    policy.fires = {8, 9};
    auto* begunLater = new VariableFrameRateElement(&late, 20, &policy, nullptr, true);
    c.AddElement(begunLater, false);
    RecordSteps(c, r, 10);
    ASSERT_EQ(begunLater->GetFirstRecordedFrame(), 8u);
    ASSERT_EQ(begunLater->GetStateBuffer()->GetCount(), 2u);

    c.Truncate(5);
    EXPECT_EQ(c.GetCurrentFrame(), 5u);
    // The frame of the cut is itself removed and becomes the next to be recorded, so frames 1 to 4
    // stay and two more steps bring the last to 6.
    EXPECT_EQ(c.GetLastFrame(), 4u);
    EXPECT_EQ(c.GetElement(0)->GetStateBuffer()->GetCount(), 4u);
    EXPECT_TRUE(begunLater->GetStateBuffer()->IsEmpty());

    RecordSteps(c, r, 2);
    EXPECT_EQ(c.GetLastFrame(), 6u);
    EXPECT_EQ(c.GetElement(0)->GetStateBuffer()->GetCount(), 6u);
}

TEST(ReplayController, SeekOutsideAnElementsRingUsesItsFirstRecordedFrame)
{
    CounterRecordable r;
    r.catchUp = true;
    ReplayController c = MakeController();
    auto* e = new ConstantFrameRateElement(&r, 3, 1, true);
    e->SetOverwritable(true);
    c.AddElement(e, false);
    RecordSteps(c, r, 6);
    ASSERT_EQ(e->GetFirstHeldFrame(), 4u);
    // Six frames in a ring of 3 leave 4 to 6. The controller still takes frame 2 as its position,
    // while the element goes to its oldest state.
    c.Seek(2);
    EXPECT_EQ(c.GetCurrentFrame(), 2u);
    EXPECT_EQ(e->GetCursor(), e->GetStateBuffer()->GetHead());
    EXPECT_EQ(r.caughtUp, (std::vector<uint32_t>{4})) << "positioned on the oldest held state";
}

TEST(ReplayController, ElementsWithoutRingsTurnBufferChecksOff)
{
    CounterRecordable r;
    ReplayController c = MakeController();
    c.AddElement(new ConstantFrameRateElement(&r, 1, 1, true), false);
    RecordSteps(c, r, 1);
    ASSERT_TRUE(c.IsAnyBufferFull());
    // False here tells that not all elements have a ring, not that the element was turned away: it
    // is found at index 1 below.
    EXPECT_FALSE(c.AddElement(new ConstantFrameRateElement(&r, 1, 1, false), false));
    EXPECT_FALSE(c.HasStateBuffers());
    EXPECT_FALSE(c.IsAnyBufferFull());
    EXPECT_EQ(c.GetElement(1)->GetIndex(), 1u);
}

TEST(ReplayController, HighlightsGoToTheHighlightElementOnly)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fireAll = true;
    ReplayController without = MakeController();
    // The second argument, not the element's type, decides who receives highlights. Added with
    // false, this one stays empty although its policy has fireAll set.
    without.AddElement(new HighlightReplayElement(&r, 4, 8, &policy, nullptr, true), false);
    RecordSteps(without, r, 5);
    EXPECT_EQ(without.KeepHighlight(3), 0u);
    EXPECT_FALSE(without.DropHighlight(3));
    EXPECT_TRUE(without.GetElement(0)->GetStateBuffer()->IsEmpty());

    ReplayController with = MakeController();
    with.AddElement(new ConstantFrameRateElement(&r, 10, 1, true), false);
    with.AddElement(new HighlightReplayElement(&r, 4, 8, &policy, nullptr, true), true);
    RecordSteps(with, r, 5);
    EXPECT_EQ(with.KeepHighlight(3), 4u);
    EXPECT_TRUE(with.DropHighlight(4));
    EXPECT_FALSE(with.DropHighlight(4));
}

TEST(ReplayController, ResetToFrameStartsTheRecordingThere)
{
    CounterRecordable r;
    ReplayController c = MakeController();
    c.AddElement(new ConstantFrameRateElement(&r, 10, 1, true), false);
    RecordSteps(c, r, 4);
    c.ResetToFrame(20);
    EXPECT_EQ(c.GetCurrentFrame(), 20u);
    EXPECT_EQ(c.GetFirstFrame(), 20u);
    EXPECT_EQ(c.GetLastFrame(), 0u);
    EXPECT_TRUE(c.GetElement(0)->GetStateBuffer()->IsEmpty());
    RecordSteps(c, r, 2);
    EXPECT_EQ(c.GetLastFrame(), 21u);
    EXPECT_EQ(c.GetElement(0)->GetFirstHeldFrame(), 20u);
}

TEST(ReplayController, BlendsReachEveryElement)
{
    CounterRecordable a, b;
    a.SetInterpolate(true);
    b.SetInterpolate(true);
    ReplayController c = MakeController();
    c.AddElement(new ConstantFrameRateElement(&a, 10, 2, true), false);
    c.AddElement(new ConstantFrameRateElement(&b, 10, 4, true), false);
    // Five steps are needed for the interval of 4, whose states fall on frames 1 and 5; the
    // interval of 2 has them on 1, 3 and 5.
    for (int k = 0; k < 5; ++k) {
        a.value = b.value = c.GetCurrentFrame();
        c.RecordStep();
    }
    // Both calls mean position 2.5, half a frame after 2 and half a frame before 3. Forward counts
    // from the earlier state: (2.5 - 1) / 2 = 0.75 and (2.5 - 1) / 4 = 0.375. Backward counts from
    // the later one: (3 - 2.5) / 2 = 0.25 and (5 - 2.5) / 4 = 0.625.
    c.BlendForward(2, 0.5f);
    c.BlendBackward(3, 0.5f);
    ASSERT_EQ(a.blends.size(), 2u);
    EXPECT_FLOAT_EQ(a.blends[0].t, 0.75f);
    EXPECT_FLOAT_EQ(a.blends[1].t, 0.25f);
    ASSERT_EQ(b.blends.size(), 2u);
    EXPECT_FLOAT_EQ(b.blends[0].t, 0.375f);
    EXPECT_FLOAT_EQ(b.blends[1].t, 0.625f);
}

TEST(ReplayController, AdoptingRingsSwapsThemWithTheirTables)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fires = {2, 4};
    ReplayController rewind = MakeController();
    rewind.AddElement(new VariableFrameRateElement(&r, 6, &policy, nullptr, true), false);
    ReplayController replay = MakeController();
    replay.AddElement(new VariableFrameRateElement(&r, 6, &policy, nullptr, false), false);
    ASSERT_FALSE(replay.HasStateBuffers());
    RecordSteps(rewind, r, 5);

    std::string error;
    ASSERT_TRUE(replay.AdoptStateBuffers(rewind, error)) << error;
    EXPECT_TRUE(replay.HasStateBuffers());
    EXPECT_FALSE(rewind.HasStateBuffers());
    // The ring moves rather than being copied, so the giving element is left with a null pointer
    // and its controller no longer reports state buffers.
    EXPECT_EQ(rewind.GetElement(0)->GetStateBuffer(), nullptr);
    auto* adopted = static_cast<VariableFrameRateElement*>(replay.GetElement(0));
    ASSERT_NE(adopted->GetStateBuffer(), nullptr);
    EXPECT_TRUE(adopted->GetStateBuffer()->IsEmpty()) << "the other controller was reset first";
    EXPECT_EQ(adopted->GetFrameTable().size(), adopted->GetStateBuffer()->GetSlotCount())
        << "the frame table came with the ring";

    // Back again: the rings go with their contents.
    RecordSteps(replay, r, 5);
    ASSERT_EQ(adopted->GetStateBuffer()->GetCount(), 2u);
    ASSERT_TRUE(rewind.AdoptStateBuffers(replay, error)) << error;
    auto* back = static_cast<VariableFrameRateElement*>(rewind.GetElement(0));
    EXPECT_TRUE(back->GetStateBuffer()->IsEmpty());
    EXPECT_EQ(adopted->GetStateBuffer(), nullptr);
}

TEST(ReplayController, AdoptingRefusesElementsOfAnotherKindOrRecordSize)
{
    CounterRecordable r, wide(4096, 128);
    ScriptedPolicy policy;
    struct Case {
        ReplayElement* other;
        const char* why;
    };
    // Each case changes one thing: the element type in the first, and in the second the sizes the
    // recordable was built with, while the element type stays the same.
    const Case cases[] = {
        {new RunLengthReplayElement(&r, 6, nullptr, true), "different kinds"},
        {new ConstantFrameRateElement(&wide, 6, 1, true), "record size"},
    };
    for (const Case& c : cases) {
        ReplayController a = MakeController(), b = MakeController();
        a.AddElement(new ConstantFrameRateElement(&r, 6, 1, true), false);
        b.AddElement(c.other, false);
        RecordSteps(b, r, 3);
        std::string error;
        EXPECT_FALSE(a.AdoptStateBuffers(b, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // Both checks come before the reset that a successful adoption does to the other
        // controller, so its three frames survive.
        EXPECT_EQ(b.GetLastFrame(), 3u) << "refused before anything was reset";
        EXPECT_EQ(b.GetElement(0)->GetStateBuffer()->GetCount(), 3u);
    }
}
