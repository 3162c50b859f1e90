/*
 * Checks how a race part's state goes through a bit stream into a length-prefixed record and back.
 * Capture has the part write its bits and stores them, while Restore and Interpolate hand them
 * back for reading or blending, and a fake part keeps what it was given for the tests to compare.
 * The record holds its length in whole bytes, not bits, so writer and reader must agree on the bit
 * count beforehand. The last test runs the same path through a replay element and its ring.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/RawDataReplay.h"
#include "game/race/replay/RawDataState.h"
#include "game/race/replay/RawDataStateBuffer.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/Hash.h"

using namespace Replay;

namespace {

// A race part whose state is a code of a given number of bits, written bit by bit.
class CodeRecordable : public RawDataReplay {
public:
    CodeRecordable(uint32_t total, uint32_t maxPerState)
    {
        m_uTotalSize = total;
        m_uMaxSizePerState = maxPerState;
    }
    void Write(NET::BitStream& s) override
    {
        // Bits go out from the lowest up. Past 32 the code repeats from its low bit, which keeps
        // the shift below the width of the type in the 33 and 40 bit cases.
        for (uint32_t k = 0; k < bits; ++k) s.WriteBool((code >> (k % 32)) & 1);
    }
    bool Read(NET::BitStream& s, bool catchUp) override
    {
        uint32_t read = 0;
        // The value lands in a local first, so a read that fails leaves both the code and the
        // applied list untouched.
        if (!ReadCode(s, read)) return false;
        code = read;
        applied.push_back(read);
        return true;
    }
    void Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward) override
    {
        uint32_t ca = 0, cb = 0;
        if (ReadCode(a, ca) && ReadCode(b, cb)) blends.push_back({ca, cb, t});
    }
    bool ReadCode(NET::BitStream& s, uint32_t& out)
    {
        uint32_t read = 0;
        for (uint32_t k = 0; k < bits; ++k)
            if (s.ReadBool()) read |= 1u << (k % 32);
        if (s.ReadFailed()) return false;
        out = read;
        return true;
    }

    struct Blended {
        uint32_t a, b;
        float t;
    };
    uint32_t code = 0;
    uint32_t bits = 32;
    std::vector<uint32_t> applied;
    std::vector<Blended> blends;
};

std::unique_ptr<RawDataState> Snapshot(CodeRecordable& r, uint32_t code, uint32_t bits = 32)
{
    auto state = std::make_unique<RawDataState>(64);
    r.code = code;
    r.bits = bits;
    r.Capture(*state);
    // Back to 32 because ReadCode reads as many bits as this field says, whatever was written.
    r.bits = 32;
    return state;
}

} // namespace

TEST(RawDataReplay, TheLengthWordCountsWholePayloadBytesAndItself)
{
    struct Case {
        // Four bytes of length word plus the bits rounded up to bytes: 13 bits take 2, giving 6,
        // and 33 bits take 5, giving 9.
        uint32_t bits, length;
    } cases[] = {{0, 4}, {1, 5}, {8, 5}, {13, 6}, {32, 8}, {33, 9}};
    CodeRecordable r(4096, 32);
    for (const Case& c : cases) {
        auto state = Snapshot(r, 0x1FFF, c.bits);
        EXPECT_EQ(state->GetSize(), c.length) << c.bits << " bits";
        EXPECT_EQ(state->GetBytes()[0], c.length) << "little-endian length word";
    }
    // 13 bits of 0x1FFF: one full byte, then the top five bits of the next.
    auto state = Snapshot(r, 0x1FFF, 13);
    EXPECT_EQ(state->GetBytes()[4], 0xFF);
    EXPECT_EQ(state->GetBytes()[5], 0xF8);
    EXPECT_EQ(r.GetRefusedCaptures(), 0u);
    EXPECT_EQ(r.GetClassId(), ZUN::Hash64("RawDataReplay"));
}

TEST(RawDataReplay, RestoreAppliesTheRecordAndAShortRecordChangesNothing)
{
    CodeRecordable r(4096, 32);
    auto state = Snapshot(r, 0xCAFE);
    r.code = 1;
    r.Restore(*state, false);
    EXPECT_EQ(r.code, 0xCAFEu);

    // Two payload bytes where the kind reads four: its read fails, the part stays as it was.
    state->SetLength(6);
    r.code = 1;
    r.Restore(*state, false);
    EXPECT_EQ(r.code, 1u);
    EXPECT_EQ(r.applied.size(), 1u);
}

TEST(RawDataReplay, ASnapshotTooLargeForItsBudgetIsNotStored)
{
    // The budget of 2 covers the payload only: 16 bits fill it and give a 6 byte record, while 17
    // bits need a third byte and are refused.
    CodeRecordable r(4096, 2);
    auto fits = Snapshot(r, 0x7, 16);
    EXPECT_EQ(fits->GetSize(), 6u);
    auto tooLarge = Snapshot(r, 0x7, 17);
    EXPECT_EQ(tooLarge->GetSize(), 4u) << "kept as an empty record";
    EXPECT_EQ(r.GetRefusedCaptures(), 1u);
    Snapshot(r, 0x7, 40);
    EXPECT_EQ(r.GetRefusedCaptures(), 2u);
    r.code = 9;
    r.Restore(*tooLarge, false);
    EXPECT_EQ(r.code, 9u) << "an empty record is read by no kind";
}

TEST(RawDataReplay, InterpolationShowsWholeStatesNearTheEndsAndBlendsBetween)
{
    CodeRecordable r(4096, 32);
    auto a = Snapshot(r, 100);
    auto b = Snapshot(r, 200);
    // Up to 0.00001 the first state is applied whole, from 0.99999 the second, and between them
    // the pair is blended. With interpolation off nothing happens, not even near an end.
    struct Case {
        float t;
        bool interpolate;
        std::vector<uint32_t> applied;
        size_t blends;
    } cases[] = {
        {0.0f, true, {100}, 0},     {0.00001f, true, {100}, 0}, {0.00002f, true, {}, 1}, {0.5f, true, {}, 1},
        {0.99998f, true, {}, 1},    {0.99999f, true, {200}, 0}, {1.0f, true, {200}, 0},  {0.5f, false, {}, 0},
        {0.00001f, false, {}, 0},
    };
    for (const Case& c : cases) {
        r.applied.clear();
        r.blends.clear();
        r.SetInterpolate(c.interpolate);
        r.Interpolate(a.get(), b.get(), c.t, true);
        EXPECT_EQ(r.applied, c.applied) << "t " << c.t;
        ASSERT_EQ(r.blends.size(), c.blends) << "t " << c.t;
        if (c.blends) {
            EXPECT_EQ(r.blends[0].a, 100u);
            EXPECT_EQ(r.blends[0].b, 200u);
            EXPECT_EQ(r.blends[0].t, c.t);
        }
    }
    // The last case left interpolation off, which would keep the list empty by itself and hide
    // whether the null state matters.
    r.SetInterpolate(true);
    r.applied.clear();
    r.Interpolate(a.get(), nullptr, 0.0f, true);
    EXPECT_TRUE(r.applied.empty()) << "nothing without both states";
}

TEST(RawDataReplay, AnElementRecordsAndPlaysThroughTheKindsOwnRing)
{
    CodeRecordable r(4096, 8);
    ConstantFrameRateElement element(&r, 16, 1, true);
    ASSERT_NE(dynamic_cast<RawDataStateBuffer*>(element.GetStateBuffer()), nullptr);
    for (uint32_t frame = 1; frame <= 5; ++frame) {
        r.code = frame * 11;
        element.Record(frame);
    }
    r.applied.clear();
    element.Seek(1);
    for (uint32_t frame = 1; frame <= 3; ++frame) element.PlayForward(frame);
    EXPECT_EQ(r.applied, (std::vector<uint32_t>{11, 22, 33}));
    // Recording left the code at 55, so 33 can only come from the third frame played.
    EXPECT_EQ(r.code, 33u);
}
