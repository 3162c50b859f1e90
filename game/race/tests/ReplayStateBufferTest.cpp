/*
 * Checks the rings that hold recorded replay states, and the raw-data record they store, against
 * positions and contents worked out by hand. A test acquires a slot, writes the record through
 * Fill, then reads it back by slot index, where the head is the oldest record and the tail is one
 * past the newest. The raw ring has two limits, its slots and its bytes, and the tests bring it to
 * each in turn. A long pseudo-random run compares it with a plain deque, and the last tests cover
 * a single record's comparison, copying and stream form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "game/race/replay/RawDataState.h"
#include "game/race/replay/RawDataStateBuffer.h"
#include "game/race/replay/StateBuffer.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

using Replay::RawDataState;
using Replay::RawDataStateBuffer;
using Replay::RecordableState;
using Replay::StateBuffer;

namespace {

// Writes a record of `length` bytes whose payload bytes all hold `fill`.
void Fill(RecordableState* state, uint32_t length, uint8_t fill)
{
    // The cast is unchecked, so the state must really be a RawDataState, as in a ring built from
    // that prototype.
    auto* raw = static_cast<RawDataState*>(state);
    raw->SetLength(length);
    // Payload starts at byte 4, after the length word, which `length` includes: 8 gives four
    // payload bytes and 4 gives none.
    for (uint32_t k = 4; k < length; ++k) raw->GetBytes()[k] = fill;
}

// Reads the first payload byte, so the record must be at least 5 bytes long.
uint8_t FillOf(const RecordableState* state) { return static_cast<const RawDataState*>(state)->GetBytes()[4]; }

} // namespace

TEST(ReplayStateBuffer, CapacityThreeRefusesOrOverwritesTheFourth)
{
    for (bool overwrite : {false, true}) {
        RawDataStateBuffer ring(RawDataState(), 3, 1000, 16);
        // One slot more than the capacity stays unused, so that head equal to tail can mean empty
        // and not full.
        ASSERT_EQ(ring.GetSlotCount(), 4u);
        for (uint8_t k = 1; k <= 3; ++k) {
            RecordableState* out = nullptr;
            EXPECT_FALSE(ring.Acquire(out, overwrite));
            ASSERT_NE(out, nullptr);
            Fill(out, 8, k);
        }
        EXPECT_TRUE(ring.IsFull());
        RecordableState* out = nullptr;
        // True in both modes: a full ring either refuses or drops its oldest. The pointer tells
        // them apart, null meaning refused.
        EXPECT_TRUE(ring.Acquire(out, overwrite)) << overwrite;
        if (!overwrite) {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(ring.GetCount(), 3u);
            EXPECT_EQ(FillOf(ring.Get(ring.GetHead())), 1);
        } else {
            ASSERT_NE(out, nullptr);
            Fill(out, 8, 4);
            EXPECT_EQ(ring.GetCount(), 3u);
            EXPECT_EQ(FillOf(ring.Get(ring.GetHead())), 2) << "the oldest was dropped";
        }
    }
}

TEST(ReplayStateBuffer, HoldsOnAWrappedRing)
{
    StateBuffer ring(RawDataState(), 3);
    RecordableState* out = nullptr;
    // Three in, two out by overwriting: head 3, tail 1 after six acquisitions.
    for (int k = 0; k < 5; ++k) ring.Acquire(out, true);
    // The tail is now 1 and slots 2, 3 and 0 are held. The sixth acquisition takes slot 1 and
    // drops slot 2, leaving 3, 0 and 1.
    ASSERT_EQ(ring.GetHead(), 2u);
    ring.Acquire(out, true);
    ASSERT_EQ(ring.GetHead(), 3u);
    ASSERT_EQ(ring.GetTail(), 2u);
    // Moving the tail back from 2 to 1 gives up the newest record, in slot 1, so only slots 3 and
    // 0 stay held across the wrap.
    ring.SetTail(1);
    ASSERT_EQ(ring.GetTail(), 1u);
    const bool expected[] = {true, false, false, true};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(ring.Holds(i), expected[i]) << i;
    EXPECT_EQ(ring.Get(1), nullptr);
    EXPECT_NE(ring.Get(4), nullptr) << "indices wrap";
}

TEST(ReplayStateBuffer, RemoveOfTheOldestMovesTheOthersDown)
{
    RawDataStateBuffer ring(RawDataState(), 5, 1000, 16);
    RecordableState* out = nullptr;
    // Three different lengths, so a removal that moved payloads without their sizes would show.
    const uint32_t lengths[] = {6, 12, 9};
    for (uint8_t k = 0; k < 3; ++k) {
        ring.Acquire(out, false);
        Fill(out, lengths[k], uint8_t(k + 1));
    }
    // Slot 3 exists in this ring of six but is the tail, one past the newest record.
    EXPECT_FALSE(ring.Remove(3)) << "not held";
    EXPECT_TRUE(ring.Remove(0));
    EXPECT_EQ(ring.GetTail(), 2u);
    EXPECT_EQ(ring.Get(0)->GetSize(), 12u);
    EXPECT_EQ(FillOf(ring.Get(0)), 2);
    EXPECT_EQ(ring.Get(1)->GetSize(), 9u);
    EXPECT_EQ(FillOf(ring.Get(1)), 3);
    // The next record follows the newest one without touching it.
    ring.Acquire(out, false);
    // At 16 bytes this is longer than the records before it, so a wrong start after the removal
    // would likely damage slot 1.
    Fill(out, 16, 7);
    EXPECT_EQ(FillOf(ring.Get(1)), 3);
    EXPECT_EQ(ring.Get(1)->GetSize(), 9u);
}

// TotalSize 100, capacity 9 (N 10, end 140), 30-byte records at 0, 30, 60, 90 and 120: the
// next would start at 150, beyond the end, so it goes to 0.
TEST(ReplayStateBuffer, RawRingWrapsARecordThatWouldStartBeyondTheEnd)
{
    for (bool overwrite : {false, true}) {
        // The largest record is 26 payload bytes plus the 4-byte length word, the 30 bytes used
        // here.
        RawDataStateBuffer ring(RawDataState(), 9, 100, 26);
        ASSERT_EQ(ring.GetEnd(), 140u);
        RecordableState* out = nullptr;
        for (uint8_t k = 0; k < 5; ++k) {
            EXPECT_FALSE(ring.Acquire(out, false));
            Fill(out, 30, uint8_t(k + 1));
            EXPECT_EQ(static_cast<RawDataState*>(out)->GetBytes() - ring.GetByteRing(), 30 * k);
        }
        // Five records are held with room for nine, so it is the bytes that run out here, not the
        // slots.
        EXPECT_TRUE(ring.IsFull()) << "the next record would reach the oldest";
        const bool dropped = ring.Acquire(out, overwrite);
        EXPECT_TRUE(dropped);
        if (!overwrite) {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(ring.GetCount(), 5u);
            for (uint8_t k = 0; k < 5; ++k) EXPECT_EQ(FillOf(ring.Get(k)), k + 1);
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(static_cast<RawDataState*>(out)->GetBytes(), ring.GetByteRing());
        Fill(out, 30, 6);
        // Every record still held lies clear of the new one at 0 to 30.
        for (uint32_t i = ring.GetHead(); i != ring.Previous(ring.GetTail()); i = ring.Next(i)) {
            // The loop stops before the newest slot, which is the new record at byte 0 itself.
            auto* held = static_cast<const RawDataState*>(ring.Get(i));
            EXPECT_GE(held->GetBytes() - ring.GetByteRing(), 30) << i;
            // Slots 0 to 4 were filled once, in order, so slot i still holds fill i + 1.
            EXPECT_EQ(FillOf(held), i + 1) << "intact";
        }
        EXPECT_LT(ring.GetCount(), 6u);
        // The new record and at least one old one remain: making room must not empty the ring.
        EXPECT_GE(ring.GetCount(), 2u);
    }
}

// Records of the largest size, payload and length word, never run past the byte ring nor
// over a held record, however the sizes fall.
// Records of every size up to the largest (payload and length word), stored and now and then
// removed from the middle, never run past the byte ring nor over a held record.
TEST(ReplayStateBuffer, RawRingKeepsEveryHeldRecordIntact)
{
    struct Config {
        uint32_t capacity, totalSize, maxSizePerState;
    };
    // The mix runs from few slots with ample bytes to many slots with few bytes, so either limit
    // can be the one that forces a drop.
    for (const Config& config : {Config{7, 90, 20}, Config{12, 60, 28}, Config{4, 200, 40}, Config{30, 40, 12}}) {
        RawDataStateBuffer ring(RawDataState(), config.capacity, config.totalSize, config.maxSizePerState);
        std::deque<std::pair<uint8_t, uint32_t>> model; // fill and length of each held record
        RecordableState* out = nullptr;
        // A fixed seed makes a failing round repeat exactly.
        uint32_t seed = 12345;
        uint8_t fill = 0;
        int wraps = 0;
        for (int round = 0; round < 3000; ++round) {
            // Unsigned overflow wraps by definition. The draws below shift the low bits away, as
            // they repeat soonest in such a generator.
            seed = seed * 1103515245u + 12345u;
            if (round % 5 == 4 && !model.empty()) {
                const uint32_t at = (seed >> 16) % uint32_t(model.size());
                // Head plus offset can pass the last slot, so this also relies on Remove wrapping
                // its index.
                ASSERT_TRUE(ring.Remove(ring.GetHead() + at));
                model.erase(model.begin() + at);
            } else {
                // Lengths from 4 (no payload) to the largest record, the largest often.
                uint32_t length = 4 + (seed >> 16) % (ring.GetRecordSize() - 3);
                if ((seed >> 8) % 3 == 0) length = ring.GetRecordSize();
                const bool dropped = ring.Acquire(out, true);
                ASSERT_NE(out, nullptr);
                auto* raw = static_cast<RawDataState*>(out);
                // A record may start as far as the end mark and run on by up to one record size,
                // so the byte ring needs that much room behind the mark.
                ASSERT_LE(raw->GetBytes() - ring.GetByteRing() + length, ring.GetEnd() + ring.GetRecordSize());
                // The fill wraps after 256 records, far more than are held at once, so held
                // records have distinct fills.
                Fill(out, length, ++fill);
                wraps += raw->GetBytes() == ring.GetByteRing();
                // One large record can push out several small ones: with 5 held before and 4
                // after, 5 + 1 - 4 = 2 were dropped, taken from the model's old end.
                const size_t drops = model.size() + 1 - ring.GetCount();
                EXPECT_EQ(dropped, drops > 0 || model.size() == config.capacity);
                model.erase(model.begin(), model.begin() + drops);
                model.emplace_back(fill, length);
            }
            ASSERT_EQ(ring.GetCount(), model.size());
            for (uint32_t k = 0; k < model.size(); ++k) {
                auto* held = static_cast<const RawDataState*>(ring.Get(ring.GetHead() + k));
                ASSERT_EQ(held->GetSize(), model[k].second) << "round " << round << " state " << k;
                // Checking all held bytes after each round catches an overrun in the round that
                // caused it.
                for (uint32_t b = 4; b < held->GetSize(); ++b)
                    ASSERT_EQ(held->GetBytes()[b], model[k].first) << "round " << round << " state " << k;
            }
        }
        EXPECT_GE(wraps, 20) << "the ring wrapped many times";
    }
}

TEST(ReplayStateBuffer, RawDataStateEqualityCopyAndBytes)
{
    RawDataState a(16), b(16);
    Fill(&a, 8, 5);
    Fill(&b, 9, 5);
    EXPECT_FALSE(a.Equals(b)) << "equal bytes, different lengths";
    EXPECT_TRUE(a.NotEquals(b));
    // The target was longer, so the copy must also bring its length down from 9 to 8.
    b.CopyFrom(a);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(a));

    uint8_t bytes[16];
    ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
    ASSERT_TRUE(a.Write(out));
    // Writes the 8 bytes in use, not the 16 of room; the length word comes first, low byte first,
    // and counts itself.
    ASSERT_EQ(out.GetSize(), 8u);
    const uint8_t expected[] = {8, 0, 0, 0, 5, 5, 5, 5};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));

    RawDataState c(16);
    ZUN::MemInputStream in(bytes, 8);
    std::string error;
    ASSERT_TRUE(c.Read(in, error)) << error;
    EXPECT_TRUE(c.Equals(a));
}

TEST(ReplayStateBuffer, RawDataStateRefusesLengthsItCannotHold)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // The room of 16 includes the length word. The second case supplies all 17 bytes it announces,
    // so only the room check can refuse it, while the third fits the room but brings 2 of its 5
    // payload bytes.
    const Case cases[] = {
        {{3, 0, 0, 0}, "below 4"},
        {{17, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "above the room"},
        {{9, 0, 0, 0, 1, 2}, "cut off"},
        {{9, 0}, "length cut off"},
    };
    for (const Case& c : cases) {
        RawDataState state(16);
        ZUN::MemInputStream in(c.bytes.data(), c.bytes.size());
        std::string error;
        EXPECT_FALSE(state.Read(in, error)) << c.why;
        // The error gives the offset where the record starts, even when it is the payload that is
        // cut off.
        EXPECT_NE(error.find("offset 0"), std::string::npos) << error;
    }
}
