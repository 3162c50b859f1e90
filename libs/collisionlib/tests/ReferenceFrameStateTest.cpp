// A chassis frame's state on bit streams: the exact and compact layouts pinned byte by byte,
// round trips, clamping, and records from a short or damaged packet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/network/base/BitStream.h"

using SurfaceTest::StreamBytes;
using ZUN::GQuaternion;
using ZUN::GVector3;

namespace {

// Builds chassis frames, passes their state through bit streams and checks the bytes, the cursor
// and the frame that comes out. MovingFrame supplies the usual source frame, WriteFull hand-writes
// full records so a damaged value can be placed in them, and SameFrame tells whether a refused
// read touched anything. A read goes through a second stream made over the written bytes, its
// cursor counting bits: 416 for a full record, 280 for a compact one. Mass and inertia are not in
// either record, so a test that compares velocities gives both frames the same ones before
// reading.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A heavy frame turned a quarter round the up axis, moving and spinning, with a force
// still accumulated.
CIReference MovingFrame()
{
    CIReference f;
    f.SetMass(1200.0f);
    f.SetInertia(2.0f, 3.0f, 1.5f);
    f.m_vPos = {120.5f, -3.25f, 8000.0f};
    f.m_qOrientation = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, 1.5707964f);
    f.m_vLMomentum = {24000.0f, -600.0f, 1200.0f};
    f.m_vAMomentum = {10.0f, -2500.0f, 30.0f};
    // The fields above are set directly, so the rotation matrix, speed and spin rate are brought
    // in line with them here. The round trip tests compare those derived values with what a read
    // computes, and would compare stale ones without this call.
    f.UpdateMatrix();
    // The leftover force makes a read that clears or keeps forces visible: a refused read must
    // leave it, and neither record carries it.
    f.AddForce({1.0f, 2.0f, 3.0f});
    return f;
}

// Bit-for-bit equality of everything a state read may change (NaN-safe).
template <typename T>
bool Same(const T& a, const T& b)
{
    // Comparing bytes also tells -0 from +0, which == would not, and lets two identical NaNs count
    // as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Covers the stored state, the values derived from it and the accumulated force and torque, so a
// read that fails after a partial update shows up. Mass and inertia are not compared.
bool SameFrame(const CIReference& a, const CIReference& b)
{
    return Same(a.m_vPos, b.m_vPos) && Same(a.m_qOrientation, b.m_qOrientation) &&
           Same(a.m_vLMomentum, b.m_vLMomentum) && Same(a.m_vAMomentum, b.m_vAMomentum) &&
           Same(a.m_vSpeed, b.m_vSpeed) && Same(a.m_vOmega, b.m_vOmega) && Same(a.m_mRotation, b.m_mRotation) &&
           Same(a.m_vForce, b.m_vForce) && Same(a.m_vTorque, b.m_vTorque);
}

// The full record of the given values, in the wire order.
struct FullRecord {
    GVector3 position;
    GQuaternion orientation;
    GVector3 linearMomentum;
    GVector3 angularMomentum;
};

void WriteFull(NET::BitStream& s, const FullRecord& r)
{
    // Thirteen floats of 32 bits make the 416 bits of a full record; the quaternion goes x, y, z,
    // w. The order has to match what ReadState expects, or a damaged value would land in another
    // field.
    for (float v : {r.position.x, r.position.y, r.position.z, r.orientation.x, r.orientation.y, r.orientation.z,
                    r.orientation.w, r.linearMomentum.x, r.linearMomentum.y, r.linearMomentum.z, r.angularMomentum.x,
                    r.angularMomentum.y, r.angularMomentum.z})
        s.WriteFloat(v);
}

} // namespace

TEST(FrameState, FullStateIsThirteenLittleEndianFloatsInItsOrder)
{
    const CIReference f = MovingFrame();
    NET::BitStream s;
    f.WriteState(s);

    // Built field by field from the frame's own values. The literal byte checks at the end do not
    // depend on this helper, so they would catch a byte order mistake that it shared with the
    // stream.
    SurfaceTest::Bytes expected;
    expected.F32(f.m_vPos.x).F32(f.m_vPos.y).F32(f.m_vPos.z);
    expected.F32(f.m_qOrientation.x).F32(f.m_qOrientation.y).F32(f.m_qOrientation.z).F32(f.m_qOrientation.w);
    expected.F32(f.m_vLMomentum.x).F32(f.m_vLMomentum.y).F32(f.m_vLMomentum.z);
    expected.F32(f.m_vAMomentum.x).F32(f.m_vAMomentum.y).F32(f.m_vAMomentum.z);
    EXPECT_EQ(s.GetBitLength(), 416u);
    EXPECT_EQ(StreamBytes(s), expected.data);
    // The position's x, 120.5, as its bit pattern 0x42F10000 low byte first.
    EXPECT_EQ(StreamBytes(s)[0], 0x00);
    EXPECT_EQ(StreamBytes(s)[2], 0xF1);
    EXPECT_EQ(StreamBytes(s)[3], 0x42);
}

TEST(FrameState, CompactStatePacksEachValueAsLittleEndianSteps)
{
    // UpdateMatrix is not called here: only the position, orientation and momenta set below go
    // into the record.
    CIReference f;
    f.SetMass(1000.0f);
    // Beyond the top, at the bottom and in the middle of the position ranges.
    f.m_vPos = {20000.5f, -10000.0f, 0.0f};
    f.m_qOrientation = {0.0f, 0.70710678f, 0.0f, 0.70710678f};
    // Below the bottom of the momentum range, and values either side of zero.
    f.m_vLMomentum = {100000.0f, -250000.0f, 0.0f};
    f.m_vAMomentum = {400000.0f, -1.0f, 1.0f};
    NET::BitStream s;
    f.WriteCompactState(s);

    // A value is clamped to its range, scaled to the top step and cut down to a whole number.
    // Position x and z span ±20000 and y ±10000, so 0 gives 8388607.5, cut to 0x7FFFFF.
    // Orientation 0.70710678 gives 0.853553 * 65535 = 55937.6, cut to 0xDA81. Linear momentum
    // spans ±200000, so 100000 gives 0xBFFFFF and -250000 gives 0. Angular momentum spans ±400000,
    // so -1 lies about 21 steps below the middle, at 0x7FFFEA.
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x7F,       // position, 24 bits each
        0xFF, 0x7F, 0x81, 0xDA, 0xFF, 0x7F, 0x81, 0xDA,             // orientation, 16 bits each
        0xFF, 0xFF, 0xBF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x7F,       // linear momentum, 24 bits each
        0xFF, 0xFF, 0xFF, 0xEA, 0xFF, 0x7F, 0x14, 0x00, 0x80};      // angular momentum, 24 bits each
    // Nine values of 24 bits and four of 16 make 280 bits, or 35 bytes.
    EXPECT_EQ(s.GetBitLength(), 280u);
    EXPECT_EQ(StreamBytes(s), expected);
}

TEST(FrameState, FullRoundTripIsExactAndClearsTheAccumulatedForces)
{
    const CIReference written = MovingFrame();
    NET::BitStream s;
    written.WriteState(s);

    CIReference read;
    read.SetMass(1200.0f);
    read.SetInertia(2.0f, 3.0f, 1.5f);
    // A force along x at a point off along y is there to leave a torque as well as a force, so
    // that both have something to be cleared.
    read.AddForceAtPoint({1.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f});
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(read.ReadState(in));
    EXPECT_EQ(in.GetCursor(), 416u);
    EXPECT_TRUE(Same(read.m_vPos, written.m_vPos));
    EXPECT_TRUE(Same(read.m_qOrientation, written.m_qOrientation));
    EXPECT_TRUE(Same(read.m_vLMomentum, written.m_vLMomentum));
    EXPECT_TRUE(Same(read.m_vAMomentum, written.m_vAMomentum));
    // The velocities and the rotation follow from what was read.
    EXPECT_TRUE(Same(read.m_vSpeed, written.m_vSpeed));
    EXPECT_TRUE(Same(read.m_vOmega, written.m_vOmega));
    EXPECT_TRUE(Same(read.m_mRotation, written.m_mRotation));
    EXPECT_EQ(read.m_vForce, GVector3::ZERO);
    EXPECT_EQ(read.m_vTorque, GVector3::ZERO);
}

TEST(FrameState, CompactRoundTripKeepsValuesWithinAStepAndTheForces)
{
    const CIReference written = MovingFrame();
    NET::BitStream s;
    written.WriteCompactState(s);

    CIReference read;
    read.SetMass(1200.0f);
    read.SetInertia(2.0f, 3.0f, 1.5f);
    read.AddForce({0.0f, -9.81f, 0.0f});
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(read.ReadCompactState(in));
    EXPECT_EQ(in.GetCursor(), 280u);
    // One step is the range divided by the highest step number, about 0.0024 for x and z and
    // 0.0012 for y. Writing cuts down instead of rounding, so the error can come near a whole step
    // and half a step would be too tight a bound.
    const float positionStepXZ = 40000.0f / 16777215.0f, positionStepY = 20000.0f / 16777215.0f;
    EXPECT_NEAR(read.m_vPos.x, written.m_vPos.x, positionStepXZ);
    EXPECT_NEAR(read.m_vPos.y, written.m_vPos.y, positionStepY);
    EXPECT_NEAR(read.m_vPos.z, written.m_vPos.z, positionStepXZ);
    const float unitStep = 2.0f / 65535.0f;
    EXPECT_NEAR(read.m_qOrientation.y, written.m_qOrientation.y, unitStep);
    EXPECT_NEAR(read.m_qOrientation.w, written.m_qOrientation.w, unitStep);
    EXPECT_NEAR(read.m_vLMomentum.x, written.m_vLMomentum.x, 400000.0f / 16777215.0f);
    EXPECT_NEAR(read.m_vAMomentum.y, written.m_vAMomentum.y, 800000.0f / 16777215.0f);
    // A momentum step of about 0.024 over a mass of 1200 shifts the speed by only some 0.00002,
    // well inside this margin.
    EXPECT_NEAR(read.m_vSpeed.x, written.m_vSpeed.x, 1e-3f);
    EXPECT_NEAR(read.m_vOmega.y, written.m_vOmega.y, 1e-3f);
    // Only the full form starts the frame's forces afresh.
    EXPECT_EQ(read.m_vForce, (GVector3{0.0f, -9.81f, 0.0f}));
}

TEST(FrameState, CompactValuesOutsideTheirRangesComeBackClamped)
{
    CIReference f;
    f.m_vPos = {20000.5f, -10000.0f, -25000.0f};
    // A unit quaternion is needed for the read to succeed, since a record whose orientation is no
    // rotation is refused.
    f.m_qOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
    NET::BitStream s;
    f.WriteCompactState(s);
    CIReference read;
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(read.ReadCompactState(in));
    // The lowest and highest steps decode to the exact ends of the range, so plain equality holds
    // here and for w below.
    EXPECT_EQ(read.m_vPos.x, 20000.0f);
    EXPECT_EQ(read.m_vPos.y, -10000.0f);
    EXPECT_EQ(read.m_vPos.z, -20000.0f);
    // A zero component is step 32767, just below the middle of [-1, 1].
    EXPECT_FLOAT_EQ(read.m_qOrientation.x, float(-1.0 + 2.0 * 32767.0 / 65535.0));
    EXPECT_EQ(read.m_qOrientation.w, 1.0f);
}

TEST(FrameState, DamagedFullRecordsLeaveTheFrameAndKeepTheReadInStep)
{
    const FullRecord good{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}};
    struct Case {
        const char* what;
        FullRecord record;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh copy of the good record and changes one field, so a refusal
    // can be put down to that field alone.
    auto with = [&](const char* what, auto change) {
        FullRecord r = good;
        change(r);
        cases.push_back({what, r});
    };
    with("position not a number", [](FullRecord& r) { r.position.y = kNaN; });
    with("infinite linear momentum", [](FullRecord& r) { r.linearMomentum.z = -kInf; });
    with("angular momentum not a number", [](FullRecord& r) { r.angularMomentum.x = kNaN; });
    with("zero orientation", [](FullRecord& r) { r.orientation = {0.0f, 0.0f, 0.0f, 0.0f}; });
    with("orientation of length 2", [](FullRecord& r) { r.orientation = {1.0f, 1.0f, 1.0f, 1.0f}; });
    with("orientation not a number", [](FullRecord& r) { r.orientation.w = kNaN; });
    with("infinite orientation", [](FullRecord& r) { r.orientation.x = kInf; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NET::BitStream s;
        WriteFull(s, c.record);
        // A marker after the record: reading it back correctly shows that a refused record was
        // still consumed whole, so whatever follows it in the packet stays aligned.
        s.WriteInt32(0x5EED);
        CIReference frame = MovingFrame();
        // Built by a second call with the same inputs, so it matches the frame bit for bit, the
        // accumulated force included. Forces cleared before the record is accepted would show as a
        // difference.
        const CIReference before = MovingFrame();
        NET::BitStream in(s.GetData(), s.GetByteLength());
        EXPECT_FALSE(frame.ReadState(in));
        EXPECT_TRUE(SameFrame(frame, before));
        EXPECT_EQ(in.GetCursor(), 416u);
        EXPECT_EQ(in.ReadInt32(), 0x5EED);
    }

    // The unchanged record is taken.
    NET::BitStream s;
    // Without this check the refusals above could come from something wrong in the base record
    // itself.
    WriteFull(s, good);
    CIReference frame = MovingFrame();
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(frame.ReadState(in));
    EXPECT_EQ(frame.m_vPos, good.position);
}

TEST(FrameState, CompactRecordWithoutARotationIsRefused)
{
    // All-zero steps read as -1 for every quaternion component: a length of 2.
    const std::vector<uint8_t> zeros(35, 0);
    // Zero steps for position and momentum are just the bottoms of their ranges, which are valid
    // values, so the orientation is the only ground for refusal.
    CIReference frame = MovingFrame();
    const CIReference before = MovingFrame();
    NET::BitStream in(zeros.data(), uint32_t(zeros.size()));
    EXPECT_FALSE(frame.ReadCompactState(in));
    EXPECT_TRUE(SameFrame(frame, before));
    EXPECT_EQ(in.GetCursor(), 280u);
}

TEST(FrameState, ShortRecordsChangeNothing)
{
    const CIReference written = MovingFrame();
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        NET::BitStream s;
        if (compact) written.WriteCompactState(s);
        else written.WriteState(s);
        CIReference frame;
        const CIReference before;
        // One byte short leaves 51 of 52 bytes for the full form and 34 of 35 for the compact one.
        // Only the last angular momentum value is cut, so a reader that stored values as they
        // arrived would already have changed the frame.
        NET::BitStream in(s.GetData(), s.GetByteLength() - 1);
        EXPECT_FALSE(compact ? frame.ReadCompactState(in) : frame.ReadState(in));
        // The stream itself reports the shortage, besides the false result of the read.
        EXPECT_TRUE(in.ReadFailed());
        EXPECT_TRUE(SameFrame(frame, before));
    }
}
