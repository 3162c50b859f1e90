/*
 * Drives the kinds of replay element directly, without a race, through recording, playing,
 * blending, seeking, truncating and resetting. A counter recordable is both source and sink: a
 * test sets its value before Record, and playback leaves its trace in the recordable's lists of
 * shown states, blends and catch-up steps. Where the value is the frame number, the held values
 * read as the list of stored frames. Scripted policies fix the frames on which the policy-driven
 * kinds capture, store or force a state. Recordables and policies are declared ahead of the
 * elements that point at them, so they outlive them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/OnChangePolicy.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

using namespace Replay;
using ReplayTest::CounterRecordable;
using ReplayTest::ScriptedPolicy;

namespace {

// The frames of the states a constant element holds, oldest first.

// Records frames from..to with the counter at the frame number.
void RecordFrames(ReplayElement& e, CounterRecordable& r, uint32_t from, uint32_t to)
{
    // Both ends are included, and each frame between is offered whether or not the element stores
    // it. The result of Record is dropped, so tests that need to know which calls stored a state
    // run their own loop.
    for (uint32_t f = from; f <= to; ++f) {
        r.value = f;
        e.Record(f);
    }
}

} // namespace

TEST(ReplayConstantElement, StoresEveryNthFrameFromFrameOne)
{
    CounterRecordable r;
    ConstantFrameRateElement e(&r, 10, 5, true);
    std::vector<uint32_t> recorded;
    for (uint32_t f = 1; f <= 12; ++f) {
        r.value = f;
        if (e.Record(f)) recorded.push_back(f);
    }
    // Recording frames are 1 plus a multiple of the interval: 1, 6, 11. Frame 12 was offered but
    // not stored, and for this kind the held range ends at the last stored frame, 11.
    EXPECT_EQ(recorded, (std::vector<uint32_t>{1, 6, 11}));
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 6, 11}));
    EXPECT_EQ(e.GetFirstHeldFrame(), 1u);
    EXPECT_EQ(e.GetLastHeldFrame(), 11u);
    EXPECT_EQ(e.GetFirstRecordedFrame(), 1u);
    EXPECT_EQ(e.GetLastRecordedFrame(), 11u);

    ConstantFrameRateElement every(&r, 10, 1, true);
    RecordFrames(every, r, 1, 4);
    EXPECT_EQ(ReplayTest::HeldValues(every), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST(ReplayConstantElement, PlayForwardBlendsBetweenTheTwoStoredFrames)
{
    // The results of PlayForward are the same with interpolation on and off; the setting decides
    // only whether a frame between two stored ones reaches the recordable as a blend.
    for (bool interpolate : {true, false}) {
        CounterRecordable r;
        r.SetInterpolate(interpolate);
        ConstantFrameRateElement e(&r, 10, 5, true);
        RecordFrames(e, r, 1, 6);
        // No Seek comes first, and the frames are played as 3, 1, 6, 7: this kind finds its states
        // from the frame number it is given.
        EXPECT_TRUE(e.PlayForward(3));
        if (interpolate) {
            ASSERT_EQ(r.blends.size(), 1u);
            EXPECT_EQ(r.blends[0].a, 1u);
            EXPECT_EQ(r.blends[0].b, 6u);
            // Frame 3 lies 2 of the 5 frames from 1 to 6, so t = 2 / 5.
            EXPECT_FLOAT_EQ(r.blends[0].t, 0.4f);
            EXPECT_TRUE(r.blends[0].forward);
        } else {
            EXPECT_TRUE(r.blends.empty());
        }
        EXPECT_TRUE(r.shown.empty()) << "nothing whole is shown between frames";
        // Stored frames are shown whole; the last one ends the play.
        EXPECT_TRUE(e.PlayForward(1));
        // False does not mean that nothing was shown: state 6 is applied, and the result says that
        // the play ends here. Frame 7 also gives false but shows nothing.
        EXPECT_FALSE(e.PlayForward(6));
        EXPECT_EQ(r.shown, (std::vector<uint32_t>{1, 6}));
        EXPECT_FALSE(e.PlayForward(7)) << "outside the held range";
        EXPECT_EQ(r.shown.size(), 2u);
    }
}

TEST(ReplayConstantElement, PlayBackwardAndBlendsRunTheOtherWay)
{
    CounterRecordable r;
    r.SetInterpolate(true);
    ConstantFrameRateElement e(&r, 10, 5, true);
    RecordFrames(e, r, 1, 11);
    EXPECT_TRUE(e.PlayBackward(11));
    EXPECT_TRUE(e.PlayBackward(9));
    // Frame 1 is the first held frame, so backward play ends here in the way forward play ends at
    // the last one: the state is shown and the result is false.
    EXPECT_FALSE(e.PlayBackward(1));
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{11, 1}));
    ASSERT_EQ(r.blends.size(), 1u);
    EXPECT_EQ(r.blends[0].a, 11u);
    EXPECT_EQ(r.blends[0].b, 6u);
    // Going backwards, a is the later state and t counts down from it: (11 - 9) / (11 - 6) = 0.4.
    EXPECT_FLOAT_EQ(r.blends[0].t, 0.4f);
    EXPECT_FALSE(r.blends[0].forward);

    r.blends.clear();
    // The fraction moves the position in the direction of play. Forward from 7 by half is 7.5, so
    // t = (7.5 - 6) / 5 = 0.3; backward from 9 by half is 8.5, so t = (11 - 8.5) / 5 = 0.5.
    e.BlendForward(7, 0.5f);
    e.BlendBackward(9, 0.5f);
    e.BlendForward(11, 0.5f); // at the last frame: nothing follows
    e.BlendBackward(1, 0.5f); // at the first: nothing before
    ASSERT_EQ(r.blends.size(), 2u);
    EXPECT_EQ(r.blends[0].a, 6u);
    EXPECT_EQ(r.blends[0].b, 11u);
    EXPECT_FLOAT_EQ(r.blends[0].t, 0.3f);
    EXPECT_EQ(r.blends[1].a, 11u);
    EXPECT_EQ(r.blends[1].b, 6u);
    EXPECT_FLOAT_EQ(r.blends[1].t, 0.5f);
}

TEST(ReplayConstantElement, TruncateDropsTheFrameAndEveryLaterOne)
{
    struct Case {
        uint32_t frame;
        std::vector<uint32_t> kept;
    };
    // The states held are 1, 6 and 11. Truncating at a stored frame drops that frame too,
    // truncating at 7 leaves 6 in place, 12 lies past the newest state and drops nothing, and 1
    // empties the element.
    const Case cases[] = {{6, {1}}, {7, {1, 6}}, {11, {1, 6}}, {12, {1, 6, 11}}, {1, {}}};
    for (const Case& c : cases) {
        CounterRecordable r;
        ConstantFrameRateElement e(&r, 10, 5, true);
        RecordFrames(e, r, 1, 11);
        e.Truncate(c.frame);
        EXPECT_EQ(ReplayTest::HeldValues(e), c.kept) << c.frame;
    }
}

TEST(ReplayConstantElement, AFullOverwritingRingMovesTheFirstHeldFrame)
{
    CounterRecordable r;
    ConstantFrameRateElement e(&r, 3, 2, true);
    e.SetOverwritable(true);
    RecordFrames(e, r, 1, 5);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 3, 5}));
    // Frame 6 is no recording frame at interval 2; frame 7 is, and its state takes the place of
    // frame 1's in the full ring.
    RecordFrames(e, r, 6, 7);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{3, 5, 7}));
    EXPECT_EQ(e.GetFirstHeldFrame(), 3u);
    // The two ranges part here: the held range follows the ring's oldest state, while the recorded
    // range still starts where recording began.
    EXPECT_EQ(e.GetFirstRecordedFrame(), 1u);

    ConstantFrameRateElement stops(&r, 3, 2, true);
    RecordFrames(stops, r, 1, 5);
    r.value = 7;
    // Without overwriting, a full ring refuses the state and the held range stays at 5, so it
    // never names a frame that has no state behind it.
    EXPECT_FALSE(stops.Record(7));
    EXPECT_EQ(ReplayTest::HeldValues(stops), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(stops.GetLastHeldFrame(), 5u);
}

TEST(ReplayConstantElement, ReadRecordPlacesTheFirstStateOnARecordingFrame)
{
    CounterRecordable r;
    ConstantFrameRateElement source(&r, 10, 4, true);
    RecordFrames(source, r, 1, 5);
    uint8_t bytes[64];
    ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
    // At interval 4 the source stored frames 1 and 5, so slot 1 holds the state of frame 5.
    const RecordableState& state = *source.GetStateBuffer()->Get(1);
    const uint32_t written = source.WriteRecord(&out, state, 5);
    EXPECT_EQ(written, state.GetSize() + 4);
    // With a null stream WriteRecord writes nothing and still returns the size, so a caller can
    // measure a record first.
    EXPECT_EQ(source.WriteRecord(nullptr, state, 5), written);
    ASSERT_EQ(out.GetSize(), written);

    ConstantFrameRateElement e(&r, 10, 4, true);
    // WriteRecord puts 4 bytes ahead of the state and ReadRecord starts at the state itself, so
    // the reader has to begin past them.
    ZUN::MemInputStream in(bytes + 4, out.GetSize() - 4);
    // The recording frames at interval 4 are 1, 5, 9, 13. Frame 6 is none of them, so the first
    // state of an empty element goes to the next one, 9.
    EXPECT_EQ(e.ReadRecord(in, 6), state.GetSize());
    EXPECT_EQ(e.GetFirstHeldFrame(), 9u);
    EXPECT_EQ(e.GetLastHeldFrame(), 9u);
    ZUN::MemInputStream again(bytes + 4, out.GetSize() - 4);
    e.ReadRecord(again, 10);
    EXPECT_EQ(e.GetLastHeldFrame(), 13u) << "the next record follows by the interval";
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{5, 5}));
}

TEST(ReplayConstantElement, SeekCatchesUpFromTheOldestState)
{
    for (bool catchUp : {false, true}) {
        CounterRecordable r;
        r.catchUp = catchUp;
        ConstantFrameRateElement e(&r, 10, 2, true);
        RecordFrames(e, r, 1, 9);
        // The states are 1, 3, 5, 7 and 9. The newest one not after frame 6 is 5, at index 2. A
        // recordable that asks for catching up is led through the states from the oldest to that
        // one and then told once that it is done; otherwise just the cursor moves.
        e.Seek(6);
        EXPECT_EQ(e.GetCursor(), 2u);
        if (catchUp) {
            EXPECT_EQ(r.caughtUp, (std::vector<uint32_t>{1, 3, 5}));
            EXPECT_EQ(r.catchUpEnds, 1);
        } else {
            EXPECT_TRUE(r.caughtUp.empty());
            EXPECT_EQ(r.catchUpEnds, 0);
        }
    }
}

TEST(ReplayVariableElement, StoresEveryFrameItsPolicyFiresOn)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fireAll = true;
    VariableFrameRateElement e(&r, 10, &policy, nullptr, true);
    RecordFrames(e, r, 1, 5);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    const auto& frames = e.GetFrameTable();
    // The table is indexed by ring slot, so the first five entries belong to the five states
    // stored in slots 0 to 4.
    EXPECT_EQ(std::vector<uint32_t>(frames.begin(), frames.begin() + 5), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(policy.ends, 5);
}

TEST(ReplayVariableElement, StoresTheStateTheExtractionPolicyPicked)
{
    CounterRecordable r;
    ScriptedPolicy recording, extraction;
    // The extraction policy picks the frame whose state is captured, the recording policy the
    // frame on which that capture is stored. Frame 10's state therefore waits, pending, until
    // frame 12.
    recording.fires = {12};
    extraction.fires = {10};
    VariableFrameRateElement e(&r, 10, &recording, &extraction, true);
    std::vector<uint32_t> stored;
    for (uint32_t f = 10; f <= 13; ++f) {
        r.value = 100 + f;
        if (e.Record(f)) stored.push_back(f);
    }
    EXPECT_EQ(stored, (std::vector<uint32_t>{12}));
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{110})) << "captured at frame 10";
    EXPECT_EQ(e.GetFrameTable()[0], 10u);
    // The held range goes by the frame of the capture (10), so playback puts the state where it
    // was taken. The recorded range goes by the frame of the storing call (12).
    EXPECT_EQ(e.GetFirstHeldFrame(), 10u);
    EXPECT_EQ(e.GetFirstRecordedFrame(), 12u);
}

// The extraction policy captures every frame; the change policy then stores a capture that
// differs from the newest stored state, with the frame it was captured on.
TEST(ReplayVariableElement, OnChangeStoresTheFirstFrameThenOnlyChanges)
{
    CounterRecordable r;
    OnChangePolicy policy;
    ScriptedPolicy everyFrame;
    everyFrame.fireAll = true;
    VariableFrameRateElement e(&r, 10, &policy, &everyFrame, true);
    const uint32_t values[] = {7, 7, 7, 8, 8, 9, 9};
    std::vector<uint32_t> stored;
    for (uint32_t f = 1; f <= 7; ++f) {
        r.value = values[f - 1];
        if (e.Record(f)) stored.push_back(f);
    }
    // Frame 1 is stored at once, but a later change is stored one call after it happens: the 8
    // captured on frame 4 goes in on frame 5, and the 9 of frame 6 on frame 7. The table still
    // names 4 and 6, so playback is not late.
    EXPECT_EQ(stored, (std::vector<uint32_t>{1, 5, 7}));
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_EQ(std::vector<uint32_t>(e.GetFrameTable().begin(), e.GetFrameTable().begin() + 3),
              (std::vector<uint32_t>{1, 4, 6}));
}

TEST(ReplayVariableElement, PlayForwardPastTheNewestStoredFrameShowsIt)
{
    CounterRecordable r;
    r.SetInterpolate(true);
    ScriptedPolicy policy;
    policy.fires = {1, 5};
    VariableFrameRateElement e(&r, 10, &policy, nullptr, true);
    RecordFrames(e, r, 1, 8);
    ASSERT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 5}));
    // The held range grows with frames on which the policy did not fire: the newest state is from
    // frame 5, yet frames 6 to 8 count as held and can be played.
    ASSERT_EQ(e.GetLastHeldFrame(), 8u);
    e.Seek(1);
    for (uint32_t f = 1; f <= 5; ++f) EXPECT_TRUE(e.PlayForward(f));
    r.shown.clear();
    r.blends.clear();
    // Frame 6 has no later state to blend towards, so the newest state is shown whole even with
    // interpolation on.
    EXPECT_TRUE(e.PlayForward(6));
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{5}));
    EXPECT_TRUE(r.blends.empty());
}

TEST(ReplayVariableElement, AFullRingStepsTheRangeBackEachRefusal)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fireAll = true;
    VariableFrameRateElement e(&r, 2, &policy, nullptr, true);
    RecordFrames(e, r, 1, 2);
    r.value = 3;
    // The policy fires but the ring has no room. Unlike a frame on which the policy stays quiet,
    // which extends the held range, a refused frame leaves both ranges ending at 2.
    EXPECT_FALSE(e.Record(3));
    EXPECT_EQ(e.GetLastHeldFrame(), 2u);
    EXPECT_EQ(e.GetLastRecordedFrame(), 2u);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 2}));
}

TEST(ReplayVariableElement, TruncateKeepsTheFramesBeforeIt)
{
    struct Case {
        uint32_t frame;
        std::vector<uint32_t> kept;
    };
    // The stored frames are 1, 3, 5 and 7. The cases cut between stored frames (2, 4, 6), at a
    // stored one (5) and at the very first (1).
    const Case cases[] = {{4, {1, 3}}, {5, {1, 3}}, {6, {1, 3, 5}}, {1, {}}, {2, {1}}};
    for (const Case& c : cases) {
        CounterRecordable r;
        ScriptedPolicy policy;
        policy.fires = {1, 3, 5, 7};
        VariableFrameRateElement e(&r, 10, &policy, nullptr, true);
        RecordFrames(e, r, 1, 8);
        e.Truncate(c.frame);
        EXPECT_EQ(ReplayTest::HeldValues(e), c.kept) << c.frame;
        // A capture still waiting could come from a frame that was cut off, so no pending frame
        // may remain after a truncation.
        EXPECT_EQ(e.GetPendingFrame(), 0u);
        // The newest stored state has to move back to the last one kept, or to null when none is
        // left. A policy that stores on change compares with it and would otherwise measure
        // against a dropped state.
        const RecordableState* newest = e.GetNewestStoredState();
        if (c.kept.empty()) EXPECT_EQ(newest, nullptr);
        else EXPECT_EQ(CounterRecordable::ValueOf(*newest), c.kept.back());
    }
}

TEST(ReplayElementSearch, FindStateIndexOnPlainAndWrappedRings)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fires = {10, 20, 30, 40, 50, 60};
    VariableFrameRateElement e(&r, 4, &policy, nullptr, true);
    e.SetOverwritable(true);
    RecordFrames(e, r, 10, 40);
    const StateBuffer& ring = *e.GetStateBuffer();
    struct Case {
        uint32_t frame, value;
    };
    // The search gives the newest state not after the frame: 15 finds 10, 29 finds 20. A frame
    // before the oldest state gives the oldest, and one past the newest gives the newest.
    const Case plain[] = {{5, 10}, {10, 10}, {15, 10}, {20, 20}, {29, 20}, {40, 40}, {99, 40}};
    for (const Case& c : plain)
        EXPECT_EQ(CounterRecordable::ValueOf(*ring.Get(ReplayElement::FindStateIndex(c.frame, e.GetFrameTable(), ring))),
                  c.value)
            << c.frame;
    // Storing 50 and 60 pushes out 10 and 20. Frame numbers now no longer rise with the slot
    // index, so the search has to follow ring order from the head; frame 5 then gives 30, the
    // oldest state left.
    RecordFrames(e, r, 41, 60);
    ASSERT_LT(ring.GetTail(), ring.GetHead()) << "wrapped";
    const Case wrapped[] = {{5, 30}, {35, 30}, {40, 40}, {45, 40}, {50, 50}, {55, 50}, {60, 60}, {99, 60}};
    for (const Case& c : wrapped)
        EXPECT_EQ(CounterRecordable::ValueOf(*ring.Get(ReplayElement::FindStateIndex(c.frame, e.GetFrameTable(), ring))),
                  c.value)
            << c.frame;
}

TEST(ReplayElementBlend, ApplyBetweenShowsWholeStatesOrBlends)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fires = {10, 20};
    VariableFrameRateElement e(&r, 4, &policy, nullptr, true);
    RecordFrames(e, r, 10, 20);
    const StateBuffer& ring = *e.GetStateBuffer();
    const RecordableState* a = ring.Get(0);
    const RecordableState* b = ring.Get(1);
    // Between two states there is nothing to show without interpolation, and false tells the
    // caller so. A frame equal to the second state's is shown whole with interpolation still off.
    EXPECT_FALSE(e.ApplyBetween(a, 10, b, 20, 15)) << "interpolation off";
    EXPECT_TRUE(e.ApplyBetween(a, 10, b, 20, 20));
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{20}));
    r.SetInterpolate(true);
    EXPECT_TRUE(e.ApplyBetween(a, 10, b, 20, 15));
    // Direction follows from the order of the two frames: with the later state first, t = (20 -
    // 15) / (20 - 10) and the blend is marked backward.
    EXPECT_TRUE(e.ApplyBetween(b, 20, a, 10, 15));
    ASSERT_EQ(r.blends.size(), 2u);
    EXPECT_FLOAT_EQ(r.blends[0].t, 0.5f);
    EXPECT_TRUE(r.blends[0].forward);
    EXPECT_FLOAT_EQ(r.blends[1].t, 0.5f);
    EXPECT_FALSE(r.blends[1].forward);
}

namespace {

// Frames 1-9 hold 0, 10-14 hold 1, 15-20 hold 2, 21-25 hold 3.
void RecordRuns(RunLengthReplayElement& e, CounterRecordable& r)
{
    // The runs are 9, 5, 6 and 5 frames long; the repeat counts, blend steps and held ranges
    // expected by the tests that use this follow from these lengths.
    for (uint32_t f = 1; f <= 25; ++f) {
        r.value = f < 10 ? 0 : f < 15 ? 1 : f < 21 ? 2 : 3;
        e.Record(f);
    }
}

} // namespace

TEST(ReplayRunLengthElement, UnchangedFramesBecomeRunsOfAtMost255)
{
    CounterRecordable r;
    RunLengthReplayElement e(&r, 10, nullptr, true);
    std::vector<uint32_t> stored;
    // The value never changes, so new states come solely from full runs. A repeat count is one
    // byte, and 600 frames split into 255 + 255 + 90, with runs starting at 1, 256 and 511.
    for (uint32_t f = 1; f <= 600; ++f)
        if (e.Record(f)) stored.push_back(f);
    EXPECT_EQ(stored, (std::vector<uint32_t>{1, 256, 511})) << "frame 1 stored though equal to the empty copy";
    const auto& counts = e.GetRepeatCounts();
    EXPECT_EQ(counts[0], 255);
    EXPECT_EQ(counts[1], 255);
    EXPECT_EQ(counts[2], 90);
    EXPECT_EQ(e.GetLastHeldFrame(), 600u);
}

TEST(ReplayRunLengthElement, StoresOnChangeAndWhenForced)
{
    CounterRecordable r;
    ScriptedPolicy force;
    force.fires = {5};
    RunLengthReplayElement e(&r, 10, &force, true);
    RecordRuns(e, r);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{0, 0, 1, 2, 3}));
    const auto& counts = e.GetRepeatCounts();
    // The forced store on frame 5 splits the first run of 9 into 4 (frames 1-4) and 5 (frames
    // 5-9); the other runs are untouched.
    EXPECT_EQ(std::vector<uint8_t>(counts.begin(), counts.begin() + 5), (std::vector<uint8_t>{4, 5, 5, 6, 5}));
    // Four of the 25 frames bring a new value (1, 10, 15 and 21) and are stored without consulting
    // the policy, which leaves 21.
    EXPECT_EQ(force.observed.size(), 21u) << "asked only on the 21 unchanged frames";
}

TEST(ReplayRunLengthElement, PlaysARunBlendedTowardsTheNextState)
{
    CounterRecordable r;
    r.SetInterpolate(true);
    RunLengthReplayElement e(&r, 10, nullptr, true);
    RecordRuns(e, r);
    e.Seek(10);
    for (uint32_t f = 10; f <= 15; ++f) EXPECT_TRUE(e.PlayForward(f));
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{1, 2}));
    ASSERT_EQ(r.blends.size(), 4u);
    // The run of value 1 covers frames 10 to 14. Frame 10 shows it whole, frames 11 to 14 blend at
    // 1/5 to 4/5 of the run length, and frame 15 shows the next state whole.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.blends[k].a, 1u);
        EXPECT_EQ(r.blends[k].b, 2u);
        EXPECT_FLOAT_EQ(r.blends[k].t, float(k + 1) / 5.0f);
    }
}

TEST(ReplayRunLengthElement, PlaysBackwardWholeStatesRunByRun)
{
    CounterRecordable r;
    r.SetInterpolate(true);
    RunLengthReplayElement e(&r, 10, nullptr, true);
    RecordRuns(e, r);
    e.Seek(15);
    // Backward play does not blend, even with interpolation on. It shows the run's state again on
    // each frame: 2 at frame 15, 1 at frames 14 to 10, and 0 at frame 9.
    for (uint32_t f = 15; f >= 9; --f) EXPECT_TRUE(e.PlayBackward(f));
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{2, 1, 1, 1, 1, 1, 0}));
    EXPECT_TRUE(r.blends.empty());
}

TEST(ReplayRunLengthElement, TruncateShortensTheRunHoldingTheFrame)
{
    struct Case {
        uint32_t frame;
        std::vector<uint32_t> kept;
        uint8_t lastCount;
    };
    // Truncating at 12 leaves frames 10 and 11 of the second run, hence a count of 2. At 10 and 15
    // the cut falls on the start of a run, so the run before it keeps its full count of 9 or 5.
    // The count given for the empty case is not compared.
    const Case cases[] = {{12, {0, 1}, 2}, {10, {0}, 9}, {15, {0, 1}, 5}, {1, {}, 1}};
    for (const Case& c : cases) {
        CounterRecordable r;
        RunLengthReplayElement e(&r, 10, nullptr, true);
        RecordRuns(e, r);
        e.Truncate(c.frame);
        EXPECT_EQ(ReplayTest::HeldValues(e), c.kept) << c.frame;
        if (!c.kept.empty()) {
            const StateBuffer& ring = *e.GetStateBuffer();
            // The tail is the slot after the newest state, so the slot before it holds the count
            // of the last kept run.
            EXPECT_EQ(e.GetRepeatCounts()[ring.Previous(ring.GetTail())], c.lastCount) << c.frame;
        }
        // Recording goes on from the frame: an unchanged capture extends the kept run.
        r.value = c.kept.empty() ? 0 : c.kept.back();
        // Recording resumes at the truncated frame itself. When a run was kept, the equal value
        // extends it and Record returns false; after a cut at frame 1 there is nothing to extend,
        // and the state is stored.
        const bool stored = e.Record(c.frame);
        EXPECT_EQ(stored, c.kept.empty() || c.frame == 1) << c.frame;
    }
}

TEST(ReplayRunLengthElement, AFullRingMovesTheFirstHeldFrameByTheDroppedRun)
{
    CounterRecordable r;
    RunLengthReplayElement e(&r, 3, nullptr, true);
    e.SetOverwritable(true);
    RecordRuns(e, r);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{1, 2, 3}));
    // Storing the fourth run drops the first one whole. Its 9 frames leave the range at once, so
    // the first held frame moves from 1 to 10.
    EXPECT_EQ(e.GetFirstHeldFrame(), 10u);
    EXPECT_EQ(e.GetLastHeldFrame(), 25u);
}

TEST(ReplayHighlightElement, KeepsTheNewestHistoryStateNotAfterTheNextFrame)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fires = {90, 101, 110};
    HighlightReplayElement e(&r, 5, 8, &policy, nullptr, true);
    std::vector<uint32_t> recorded;
    for (uint32_t f = 80; f <= 115; ++f) {
        r.value = f;
        // Record fills the history of this kind and not its own state buffer, so it returns false
        // even on frames where the policy fires.
        EXPECT_FALSE(e.Record(f));
    }
    EXPECT_EQ(e.GetHistory()->GetCount(), 3u);
    EXPECT_TRUE(e.GetStateBuffer()->IsEmpty());
    // The search runs up to the frame after the one asked for: 100 accepts the state of 101, while
    // 120 finds nothing newer than 110. The return value is the frame of the state kept, and
    // asking again returns it without a second copy.
    EXPECT_EQ(e.KeepHighlight(100), 101u);
    EXPECT_EQ(e.KeepHighlight(100), 101u);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{101})) << "kept once";
    EXPECT_EQ(e.GetFirstHeldFrame(), 101u);
    EXPECT_EQ(e.GetLastHeldFrame(), 101u);
    EXPECT_EQ(e.KeepHighlight(120), 110u);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{101, 110}));
}

TEST(ReplayHighlightElement, DroppingKeptFramesMovesOrEmptiesTheRange)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fires = {10, 20, 30};
    HighlightReplayElement e(&r, 5, 8, &policy, nullptr, true);
    RecordFrames(e, r, 1, 30);
    ASSERT_EQ(e.KeepHighlight(10), 10u);
    ASSERT_EQ(e.KeepHighlight(20), 20u);
    ASSERT_EQ(e.KeepHighlight(30), 30u);
    // Dropping needs the exact frame of a kept state; unlike KeepHighlight it does not look for a
    // near one.
    EXPECT_FALSE(e.DropHighlight(25)) << "not kept";
    EXPECT_TRUE(e.DropHighlight(10));
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{20, 30}));
    EXPECT_EQ(e.GetFirstHeldFrame(), 20u);
    EXPECT_TRUE(e.DropHighlight(30));
    EXPECT_EQ(e.GetLastHeldFrame(), 20u);
    EXPECT_TRUE(e.DropHighlight(20));
    // With the last kept state gone, the held and recorded ranges return to 0, which stands for no
    // frame because frames count from 1.
    EXPECT_EQ(e.GetFirstHeldFrame(), 0u);
    EXPECT_EQ(e.GetLastHeldFrame(), 0u);
    EXPECT_EQ(e.GetFirstRecordedFrame(), 0u);
    EXPECT_EQ(e.GetLastRecordedFrame(), 0u);
    EXPECT_FALSE(e.DropHighlight(20));
}

TEST(ReplayHighlightElement, ResetForgetsTheHistoryWithItsFrames)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fireAll = true;
    HighlightReplayElement e(&r, 5, 8, &policy, nullptr, true);
    RecordFrames(e, r, 1, 6);
    // The policy fired on all six frames, so frame 4, the one after the frame asked for, is itself
    // in the history and is the one kept.
    ASSERT_EQ(e.KeepHighlight(3), 4u);
    e.Reset();
    EXPECT_TRUE(e.GetStateBuffer()->IsEmpty());
    EXPECT_TRUE(e.GetHistory()->IsEmpty());
    // A reset that emptied the kept states but not the history would still find frame 4 here. The
    // result 0 means that nothing was kept.
    EXPECT_EQ(e.KeepHighlight(3), 0u) << "nothing recorded since the reset";
    RecordFrames(e, r, 20, 22);
    EXPECT_EQ(e.KeepHighlight(20), 21u);
    EXPECT_EQ(ReplayTest::HeldValues(e), (std::vector<uint32_t>{21}));
}

TEST(ReplayElementReset, EveryKindRecordsAfreshAfterAReset)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    policy.fireAll = true;
    // Declared after the recordable and the policy, so the elements are destroyed first, while
    // what they point at still exists.
    std::unique_ptr<ReplayElement> elements[] = {
        std::make_unique<ConstantFrameRateElement>(&r, 4, 1, true),
        std::make_unique<VariableFrameRateElement>(&r, 4, &policy, nullptr, true),
        std::make_unique<RunLengthReplayElement>(&r, 4, nullptr, true),
    };
    for (auto& e : elements) {
        e->SetOverwritable(true);
        // Nine frames into four slots wrap the ring before the reset, so the reset has to clear a
        // used ring and not merely a partly filled one.
        RecordFrames(*e, r, 1, 9);
        e->Reset();
        EXPECT_EQ(e->GetFirstHeldFrame(), 0u);
        EXPECT_EQ(e->GetLastRecordedFrame(), 0u);
        // With the newest state forgotten, frame 1 is recorded as the first frame of a new
        // recording, although frame 9 came before it.
        EXPECT_EQ(e->GetNewestStoredState(), nullptr);
        RecordFrames(*e, r, 1, 2);
        EXPECT_EQ(ReplayTest::HeldValues(*e), (std::vector<uint32_t>{1, 2}));
        EXPECT_EQ(e->GetFirstHeldFrame(), 1u);
        EXPECT_EQ(e->GetLastHeldFrame(), 2u);
    }
}
