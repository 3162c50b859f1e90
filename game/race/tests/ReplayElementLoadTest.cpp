/*
 * Saves replay elements to bytes, loads the bytes into other elements, and checks what comes back.
 * The helpers turn an element into a byte vector, feed such a vector to Load, and overwrite one
 * word in it to damage a good save. The early tests fix the byte layout and compare a loaded copy
 * with its source, down to a second save and to recording on. The later ones hand Load damaged or
 * ill-fitting bytes and expect false, a message naming the fault, and an element that keeps what
 * it held before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

using namespace Replay;
using ReplayTest::CounterRecordable;
using ReplayTest::ScriptedPolicy;

namespace {

// Saves into a fixed buffer of 65536 bytes and cuts the vector to the size the stream reports, so
// the result compares byte for byte. An element whose save needs more than that does not fit this
// helper.
std::vector<uint8_t> Saved(const ReplayElement& e)
{
    std::vector<uint8_t> bytes(1 << 16);
    ZUN::MemBufferOutputStream out(bytes.data(), bytes.size());
    EXPECT_TRUE(e.Save(out));
    bytes.resize(out.GetSize());
    return bytes;
}

// The stream reads straight from the vector, so a vector cut short by a test is a stream that ends
// early. The text in error is meant to be read after a false return.
bool LoadInto(ReplayElement& e, const std::vector<uint8_t>& bytes, std::string& error)
{
    ZUN::MemInputStream in(bytes.data(), bytes.size());
    return e.Load(in, error);
}

// Overwrites four bytes in place, lowest byte first, as the save format has its words: a value of
// 11 becomes 0B 00 00 00. The vector is not grown, so at + 4 must not pass its end.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// One kind of element, made fresh, recorded for a number of frames.
struct Kind {
    const char* name;
    // Returns a plain new element that the caller must own; the tests put it in a unique_ptr at
    // once. The element points at the recordable and policy passed in, so both have to outlive it.
    std::function<ReplayElement*(CounterRecordable&, ScriptedPolicy&)> make;
};

std::vector<Kind> Kinds()
{
    // The rings are small against the 20 frames that RecordWrapping offers. With 5 slots the
    // constant kind meets 10 recording frames (1, 3, ... 19) and the run-length kind 7 different
    // values (100 to 106).
    return {
        {"constant", [](CounterRecordable& r, ScriptedPolicy&) { return new ConstantFrameRateElement(&r, 5, 2, true); }},
        {"variable",
         [](CounterRecordable& r, ScriptedPolicy& p) { return new VariableFrameRateElement(&r, 5, &p, nullptr, true); }},
        {"run-length", [](CounterRecordable& r, ScriptedPolicy&) { return new RunLengthReplayElement(&r, 5, nullptr, true); }},
        {"highlight",
         [](CounterRecordable& r, ScriptedPolicy& p) { return new HighlightReplayElement(&r, 5, 8, &p, nullptr, true); }},
    };
}

// Records 20 frames (the counter changes every third frame) into an overwriting element, so
// that its ring wraps; the highlight kind keeps every fourth frame.
void RecordWrapping(ReplayElement& e, CounterRecordable& r)
{
    // Must come before the recording: a full element that may not overwrite refuses further
    // states, and its ring would never wrap.
    e.SetOverwritable(true);
    for (uint32_t f = 1; f <= 20; ++f) {
        r.value = 100 + f / 3;
        // The payload runs from 4 to 10 bytes (frame 7 gives 4, frame 6 gives 10), so the records
        // differ in size and a reload has to follow the length words rather than a fixed stride.
        r.payload = 4 + f % 7;
        e.Record(f);
        if (f % 4 == 0) e.KeepHighlight(f);
    }
}


} // namespace

TEST(ReplayElementSave, ConstantElementBytes)
{
    CounterRecordable r;
    ConstantFrameRateElement e(&r, 4, 3, true);
    for (uint32_t f = 1; f <= 4; ++f) {
        r.value = 0x0A0B0C00 + f;
        e.Record(f);
    }
    // Each length word counts itself: 8 is 4 bytes of length and 4 of value. The constant kind
    // writes no frame numbers, since the first held frame and the interval give them: 1, then 1 +
    // 3 = 4.
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, // held 1-4, recorded 1-4, spill 0
        2, 0, 0, 0,                                                   // two states
        8, 0, 0, 0, 0x01, 0x0C, 0x0B, 0x0A,                           // frame 1
        8, 0, 0, 0, 0x04, 0x0C, 0x0B, 0x0A,                           // frame 4
        3, 0, 0, 0,                                                   // the interval
    };
    EXPECT_EQ(Saved(e), expected);
}

TEST(ReplayElementSave, EveryKindReloadsWhatItSavedFromAWrappedRing)
{
    for (const Kind& kind : Kinds()) {
        CounterRecordable r;
        ScriptedPolicy policy;
        // The variable kind stores a state on each frame its policy fires, so firing on all 20
        // overfills its 5 slots.
        policy.fireAll = true;
        std::unique_ptr<ReplayElement> source(kind.make(r, policy));
        RecordWrapping(*source, r);
        // Two empty elements would also compare equal, so the source must hold something before
        // the comparisons mean anything.
        ASSERT_FALSE(source->GetStateBuffer()->IsEmpty()) << kind.name;
        const std::vector<uint8_t> bytes = Saved(*source);

        std::unique_ptr<ReplayElement> copy(kind.make(r, policy));
        std::string error;
        ASSERT_TRUE(LoadInto(*copy, bytes, error)) << kind.name << ": " << error;
        EXPECT_EQ(ReplayTest::HeldValues(*copy), ReplayTest::HeldValues(*source)) << kind.name;
        EXPECT_EQ(copy->GetFirstHeldFrame(), source->GetFirstHeldFrame()) << kind.name;
        EXPECT_EQ(copy->GetLastHeldFrame(), source->GetLastHeldFrame()) << kind.name;
        EXPECT_EQ(copy->GetFirstRecordedFrame(), source->GetFirstRecordedFrame()) << kind.name;
        // The second save also covers what the getters above leave out, such as the frame table,
        // the repeat counts and the interval.
        EXPECT_EQ(Saved(*copy), bytes) << kind.name << ": saved again byte for byte";
    }
}

TEST(ReplayElementLoad, ReloadedElementsPlayAndRecordOn)
{
    CounterRecordable r;
    RunLengthReplayElement source(&r, 10, nullptr, true);
    for (uint32_t f = 1; f <= 12; ++f) {
        // Integer division gives three runs: 0 on frames 1-4, 1 on frames 5-9 and 2 on frames
        // 10-12.
        r.value = f / 5;
        source.Record(f);
    }
    RunLengthReplayElement copy(&r, 10, nullptr, true);
    std::string error;
    ASSERT_TRUE(LoadInto(copy, Saved(source), error)) << error;
    // Playing starts from a Seek, which places the loaded element at frame 1 before the frames are
    // played in order.
    copy.Seek(1);
    for (uint32_t f = 1; f <= 12; ++f) copy.PlayForward(f);
    EXPECT_EQ(r.shown, (std::vector<uint32_t>{0, 1, 2})) << "each run's state at its first frame";
    // An unchanged value extends the newest run and Record returns false. That needs the newest
    // stored state to compare with, so a load that restored the ring alone would store frame 13 as
    // a new state.
    r.value = 2;
    EXPECT_FALSE(copy.Record(13)) << "the last state came back with the ring";
    r.value = 3;
    EXPECT_TRUE(copy.Record(14));
}

TEST(ReplayElementLoad, RefusesBlocksNoSaveWrites)
{
    CounterRecordable r;
    ScriptedPolicy policy;
    // Three states go into four slots, with frames 3, 5 and 9. Recording runs on to frame 10, so
    // the held range ends there and a frame number of 11 lies outside it.
    policy.fires = {3, 5, 9};
    VariableFrameRateElement source(&r, 4, &policy, nullptr, true);
    for (uint32_t f = 1; f <= 10; ++f) {
        r.value = f;
        source.Record(f);
    }
    const std::vector<uint8_t> good = Saved(source);
    // Range at 0, count at 20, states of 8 bytes from 24, frames from 48.
    ASSERT_EQ(good.size(), 24u + 3 * 8 + 3 * 4);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    };
    // The offsets follow from the layout: length words at 24, 32 and 40, frame numbers at 48, 52
    // and 56. Writing 3 at 52 repeats the first frame, so equal frames are refused as well as
    // falling ones. A cut to 30 bytes leaves state 0 its length word and two of its four value
    // bytes.
    const Case cases[] = {
        {"cut in the range", [](std::vector<uint8_t>& b) { b.resize(10); }, "cut off"},
        {"first held after last", [](std::vector<uint8_t>& b) { Put32(b, 0, 11); }, "first held frame 11"},
        {"first recorded after last", [](std::vector<uint8_t>& b) { Put32(b, 8, 12); }, "first recorded frame 12"},
        {"count above capacity", [](std::vector<uint8_t>& b) { Put32(b, 20, 5); }, "5 states"},
        {"length word below 4", [](std::vector<uint8_t>& b) { Put32(b, 32, 3); }, "length 3"},
        {"length word above the record", [](std::vector<uint8_t>& b) { Put32(b, 32, 69); }, "length 69"},
        {"state cut off", [](std::vector<uint8_t>& b) { b.resize(30); }, "state 0"},
        {"frame outside the range", [](std::vector<uint8_t>& b) { Put32(b, 56, 11); }, "frame 11"},
        {"frame 0", [](std::vector<uint8_t>& b) { Put32(b, 48, 0); }, "frame 0"},
        {"unordered frames", [](std::vector<uint8_t>& b) { Put32(b, 52, 3); }, "does not follow"},
        {"frames cut off", [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }, "cut off"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        CounterRecordable other;
        ScriptedPolicy p;
        p.fires = {1, 2};
        VariableFrameRateElement e(&other, 4, &p, nullptr, true);
        // The target holds two states of its own (51 and 52) before the load, so a refusal that
        // had already replaced part of it would show in the second save.
        for (uint32_t f = 1; f <= 2; ++f) {
            other.value = 50 + f;
            e.Record(f);
        }
        const std::vector<uint8_t> before = Saved(e);
        std::string error;
        EXPECT_FALSE(LoadInto(e, bytes, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Saved(e), before) << c.what << ": the element as it was";
    }
}

TEST(ReplayElementLoad, RefusesKindDataNoSaveWrites)
{
    CounterRecordable r;
    ConstantFrameRateElement constant(&r, 4, 2, true);
    RunLengthReplayElement runs(&r, 4, nullptr, true);
    for (uint32_t f = 1; f <= 3; ++f) {
        r.value = f;
        constant.Record(f);
        runs.Record(f);
    }
    std::vector<uint8_t> bytes = Saved(constant);
    // The interval is the last word of a constant element's save, so the damage sits behind states
    // that are themselves good.
    Put32(bytes, bytes.size() - 4, 0);
    std::string error;
    ConstantFrameRateElement c2(&r, 4, 2, true);
    EXPECT_FALSE(LoadInto(c2, bytes, error));
    EXPECT_NE(error.find("\"FrameInterval\" 0"), std::string::npos) << error;

    bytes = Saved(runs);
    // Repeat counts are one byte each and end the save. The values 1, 2 and 3 make three runs of
    // one frame, and this clears the count of the third.
    bytes.back() = 0;
    RunLengthReplayElement r2(&r, 4, nullptr, true);
    EXPECT_FALSE(LoadInto(r2, bytes, error));
    EXPECT_NE(error.find("repeat count 0"), std::string::npos) << error;
    // The counts come after the states in the stream, so the refusal comes late; the ring must
    // still be empty afterwards, with no states left in it without counts.
    EXPECT_TRUE(r2.GetStateBuffer()->IsEmpty());
}

TEST(ReplayElementLoad, RefusesStatesThatDoNotFitTheByteRing)
{
    // Records of 68 bytes: a ring of 2 slots and 40 bytes (end 52) takes one of them at 0, and
    // a second would start at 68, beyond the end.
    CounterRecordable wide(400, 64);
    // The payload of 64 and the length word of 4 make the 68 bytes. Two states do not exceed the
    // target's two slots, so it is the byte extent and not the count that is refused.
    wide.payload = 64;
    ConstantFrameRateElement source(&wide, 5, 1, true);
    for (uint32_t f = 1; f <= 2; ++f) source.Record(f);
    CounterRecordable narrow(40, 64);
    ConstantFrameRateElement e(&narrow, 2, 1, true);
    std::string error;
    EXPECT_FALSE(LoadInto(e, Saved(source), error));
    EXPECT_NE(error.find("beyond the ring"), std::string::npos) << error;
}
