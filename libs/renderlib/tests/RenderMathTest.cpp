// Vector, matrix, quaternion and colour helpers, pinned where callers rely on the bits.
#include "libs/renderlib/util/RenderMath.h"
#include "libs/renderlib/util/RenderStateGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ZUN::GColor;
using ZUN::GMatrix;
using ZUN::GQuaternion;
using ZUN::GVector2;
using ZUN::GVector3;
using ZUN::GVector4;

// Checks the math helpers on small inputs whose results can be worked out by hand, then the render
// state groups, the delete-and-clear helper and the closest point on a triangle. Results that
// callers need bit for bit are compared exactly, while those that pass through trigonometry or a
// decomposition get a tolerance. Matrices use row vectors, with the axes in rows 0 to 2 and the
// translation in row 3. Quaternions are compared by the absolute value of their dot product, since
// q and -q are the same rotation. The tests share no state.
TEST(RenderMath, NearlyEqualThresholdIsStrictOnTheRoundedDifference)
{
    // 1.001f is stored as about 1.00100005, so the float difference is about 0.00100005, just over
    // the threshold.
    EXPECT_FALSE(NearlyEqual(1.0f, 1.001f));
    EXPECT_TRUE(NearlyEqual(1.0f, 1.0009f));
    // A difference of exactly the threshold is not below it.
    EXPECT_FALSE(NearlyEqual(0.0f, 0.001f));
    EXPECT_TRUE(NearlyEqual(-2.0f, -2.0f));
    // A comparison with NaN is false, so NaN is near nothing.
    EXPECT_FALSE(NearlyEqual(std::numeric_limits<float>::quiet_NaN(), 1.0f));
}

TEST(RenderMath, ExactEqualsTreatsNaNAsUnequal)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GVector3 v{1.0f, nan, 2.0f};
    // The vector is compared with itself, so a shortcut on equal addresses or equal bytes would
    // wrongly give true.
    EXPECT_FALSE(v.Equals(v));
    EXPECT_FALSE((GVector4{1, 2, 3, 4}).Equals(GVector4{1, 2, 3, 5}));
    EXPECT_TRUE((GVector2{1, 2}).Equals(GVector2{1, 2}));
}

TEST(RenderMath, ScalingAndFloor)
{
    GVector2 out2;
    ScaleVector2ByFactor(out2, 0.1f, GVector2{3.0f, -7.0f});
    // The expected value is the product taken in double and rounded to float once, and the match
    // must be exact.
    EXPECT_EQ(static_cast<float>(0.1f * 3.0), out2.x);
    EXPECT_EQ(static_cast<float>(0.1f * -7.0), out2.y);
    GVector3 out3;
    ScaleVector3(out3, 2.0f, GVector3{1.0f, -2.0f, 0.5f});
    EXPECT_TRUE(out3.Equals(GVector3{2.0f, -4.0f, 1.0f}));
    // Floor goes towards minus infinity. Truncation would give -1 here.
    EXPECT_EQ(-2.0f, FloorFloat(-1.5f));
    EXPECT_EQ(1.0f, FloorFloat(1.99f));
}

TEST(RenderMath, DecomposeOfAMirroredTransformNegatesTheScale)
{
    GMatrix rotation;
    D3DXMatrixRotationY(&rotation, 0.5f);
    GMatrix scaled;
    // Three negative factors give a determinant of -24, so the transform is mirrored. The row
    // lengths alone would read 2, 3 and 4; negating all three leaves a proper rotation to turn
    // into a quaternion.
    D3DXMatrixScaling(&scaled, -2.0f, -3.0f, -4.0f);
    GMatrix m = scaled * rotation;
    m.m[3][0] = 5.0f;
    m.m[3][1] = 6.0f;
    m.m[3][2] = 7.0f;
    GVector3 scale, translation;
    GQuaternion q;
    m.Decompose(&scale, &q, &translation);
    EXPECT_NEAR(-2.0f, scale.x, 1e-5f);
    EXPECT_NEAR(-3.0f, scale.y, 1e-5f);
    EXPECT_NEAR(-4.0f, scale.z, 1e-5f);
    EXPECT_TRUE(translation.Equals(GVector3{5.0f, 6.0f, 7.0f}));
    GQuaternion expected;
    D3DXQuaternionRotationMatrix(&expected, &rotation);
    EXPECT_NEAR(1.0f, std::fabs(D3DXQuaternionDot(&q, &expected)), 1e-5f);
}

TEST(RenderMath, DecomposeOfANearSingularMatrixGivesZeroScaleAndNoRotation)
{
    GMatrix m;
    D3DXMatrixScaling(&m, 1e-3f, 1e-3f, 1e-3f);
    // The outputs start at 9 so that the zero scale and the identity rotation must really have
    // been written. The determinant here is about 1e-9, too small to divide by sensibly.
    GVector3 scale{9, 9, 9};
    GQuaternion q{9, 9, 9, 9};
    m.Decompose(&scale, &q, nullptr);
    EXPECT_TRUE(scale.Equals(GVector3{0, 0, 0}));
    EXPECT_TRUE(q.Equals(GQuaternion::IDENTITY));
    // Nothing asked, nothing written.
    m.Decompose(nullptr, nullptr, nullptr);
}

TEST(RenderMath, MakeTransformationRoundTripsThroughDecompose)
{
    GQuaternion r;
    D3DXQuaternionRotationYawPitchRoll(&r, 0.3f, -0.2f, 0.1f);
    GMatrix m;
    m.MakeTransformation(GVector3{2, 2, 2}, r, GVector3{1, 2, 3});
    GVector3 s, t;
    GQuaternion q;
    m.Decompose(&s, &q, &t);
    EXPECT_NEAR(2.0f, s.y, 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(D3DXQuaternionDot(&q, &r)), 1e-5f);
    EXPECT_TRUE(t.Equals(GVector3{1, 2, 3}));
}

TEST(RenderMath, LookAtBuildsTheFrameAndKeepsTheMatrixWithoutOne)
{
    GMatrix m;
    // Looking from the origin along +z with +y up gives the identity axes: right in row 0, up in
    // row 1 and forward in row 2.
    m.SetLookAt(GVector3{0, 0, 0}, GVector3{0, 0, 10}, GVector3{0, 1, 0});
    EXPECT_TRUE((GVector3{m.m[0][0], m.m[0][1], m.m[0][2]}).Equals(GVector3{1, 0, 0}));
    EXPECT_TRUE((GVector3{m.m[1][0], m.m[1][1], m.m[1][2]}).Equals(GVector3{0, 1, 0}));
    EXPECT_TRUE((GVector3{m.m[2][0], m.m[2][1], m.m[2][2]}).Equals(GVector3{0, 0, 1}));
    EXPECT_EQ(1.0f, m.m[3][3]);

    // Each case leaves an axis without a direction: a zero view vector, an up vector parallel to
    // the view, or no up vector at all.
    struct Case {
        const char* what;
        GVector3 position, target, up;
    } cases[] = {
        {"target on the position", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
        {"up along the view", {0, 0, 0}, {0, 5, 0}, {0, 1, 0}},
        {"zero up", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GMatrix kept;
        // Sixteen different values make even a partial write visible, so the matrix must be left
        // whole when no frame can be built.
        kept.SetElements(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        const GMatrix before = kept;
        kept.SetLookAt(c.position, c.target, c.up);
        EXPECT_TRUE(kept.Equals(before)) << c.what;
    }
}

TEST(RenderMath, SetElementsIsRowMajorAndSetAxesFixesTheLastColumn)
{
    GMatrix m;
    m.SetElements(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(2.0f, m.m[0][1]);
    EXPECT_EQ(12.0f, m.m[2][3]);
    // The last column still holds 4, 8, 12 and 16 from SetElements, so the zeros and the one below
    // show that SetAxes overwrites it.
    m.SetAxes(GVector3{1, 0, 0}, GVector3{0, 1, 0}, GVector3{0, 0, 1}, GVector3{7, 8, 9});
    EXPECT_EQ(0.0f, m.m[0][3]);
    EXPECT_EQ(0.0f, m.m[2][3]);
    EXPECT_EQ(1.0f, m.m[3][3]);
    EXPECT_EQ(8.0f, m.m[3][1]);
    EXPECT_TRUE(m.SetIdentityB().Equals(GMatrix::IDENTITY));
}

TEST(RenderMath, YawPitchRollQuaternionSwapsXAndY)
{
    GQuaternion q;
    MakeQuaternionYawPitchRoll(q, 0, 0, 0);
    EXPECT_TRUE(q.Equals(GQuaternion{0, 0, 0, 1}));
    GQuaternion plain;
    D3DXQuaternionRotationYawPitchRoll(&plain, 0.4f, 0.2f, 0.0f);
    // The helper's x and y are those of the D3DX quaternion exchanged, so the two functions cannot
    // replace each other even though they take the same angles.
    MakeQuaternionYawPitchRoll(q, 0.4f, 0.2f, 0.0f);
    EXPECT_EQ(plain.y, q.x);
    EXPECT_EQ(plain.x, q.y);
    EXPECT_EQ(plain.w, q.w);
}

TEST(RenderMath, ColourConversionsAndBlends)
{
    GVector4 v;
    // The third byte comes out as x and the first as z, so the colour's byte order is the reverse
    // of the vector's for these channels.
    ColorToVector4(GColor{0, 128, 255, 255}, v);
    EXPECT_EQ(1.0f, v.x);
    // The factor is 1/255 rounded to float and then widened to double. Dividing by 255 could
    // differ in the last bit.
    EXPECT_EQ(static_cast<float>(128 * 0.0039215688593685627), v.y);
    EXPECT_NEAR(0.50196f, v.y, 1e-5f);
    EXPECT_EQ(0.0f, v.z);
    EXPECT_EQ(1.0f, v.w);

    // The weighted difference is truncated, not the sum. From 0 to 255 at 0.5 it is 127.5, cut to
    // 127. From 255 to 0 it is -127.5, cut to -127, which gives 128.
    struct Case {
        float weight;
        uint8_t from, to, expected;
    } cases[] = {
        {0.5f, 0, 255, 127}, {0.5f, 255, 0, 128}, {1.0f, 10, 200, 200}, {0.0f, 10, 200, 10}, {0.25f, 100, 0, 75},
    };
    for (const Case& c : cases) {
        GColor out;
        LerpColor(out, c.weight, GColor{c.from, c.from, c.from, c.from}, GColor{c.to, c.to, c.to, c.to});
        EXPECT_EQ(c.expected, out.r) << c.weight << " " << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(c.expected, out.a);
    }
}

TEST(RenderMath, RenderStateGroups)
{
    // Both ends of each group are tested: 0 to 24, 25 to 32, 33 to 42 and 43 to 67. The bit is 1
    // shifted left by index - 1. From 68 on there is no group, shown by index 0 and a bit value of
    // all ones.
    struct Case {
        uint32_t state, bit, index;
    } cases[] = {{0, 1, 1}, {24, 1, 1}, {25, 2, 2}, {32, 2, 2}, {33, 4, 3}, {42, 4, 3},
                 {43, 8, 4}, {67, 8, 4}, {68, 0xFFFFFFFFu, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bit, RenderStateGroupBit(c.state)) << c.state;
        EXPECT_EQ(c.index, RenderStateGroupIndex(c.state)) << c.state;
    }
}

#include "libs/renderlib/util/ObjectHelpers.h"

namespace {
// Counts destructor runs in an int owned by the test, which can still be read after the object is
// gone.
struct Tracked {
    explicit Tracked(int* d) : destroyed(d) {}
    ~Tracked() { ++*destroyed; }
    int* destroyed;
};
} // namespace

TEST(ObjectHelpers, DeleteAndClearEmptiesTheSlotOnce)
{
    int destroyed = 0;
    Tracked* slot = MemNew<Tracked>(&destroyed);
    MemDeleteObjectAndClear(slot);
    EXPECT_EQ(nullptr, slot);
    EXPECT_EQ(1, destroyed);
    // The slot is null by now, so a second call must not destroy anything.
    MemDeleteObjectAndClear(slot);
    EXPECT_EQ(1, destroyed);
}

TEST(ClosestPointOnTriangle, EachRegionGivesItsNearestPointAndWeights)
{
    // The triangle (0,0,0), (2,0,0), (0,2,0) in the z = 0 plane.
    const ZUN::GVector3 a{0.0f, 0.0f, 0.0f}, b{2.0f, 0.0f, 0.0f}, c{0.0f, 2.0f, 0.0f};
    // The weights belong to a, b and c, sum to 1 and rebuild the nearest point. For "off edge AC",
    // (-3, 1.5, 0) lands on (0, 1.5, 0): the squared distance is 9 and the weight of c is 1.5 / 2
    // = 0.75.
    struct Case {
        const char* region;
        ZUN::GVector3 p;
        float distanceSq;
        ZUN::GVector3 weights;
    } cases[] = {
        {"above the face", {0.5f, 0.5f, 3.0f}, 9.0f, {0.5f, 0.25f, 0.25f}},
        {"beyond A", {-1.0f, -1.0f, 0.0f}, 2.0f, {1.0f, 0.0f, 0.0f}},
        {"beyond B", {3.0f, -1.0f, 1.0f}, 3.0f, {0.0f, 1.0f, 0.0f}},
        {"beyond C", {-1.0f, 3.0f, 0.0f}, 2.0f, {0.0f, 0.0f, 1.0f}},
        {"off edge AB", {0.5f, -2.0f, 0.0f}, 4.0f, {0.75f, 0.25f, 0.0f}},
        {"off edge AC", {-3.0f, 1.5f, 0.0f}, 9.0f, {0.25f, 0.0f, 0.75f}},
        {"off edge BC", {2.0f, 2.0f, 0.0f}, 2.0f, {0.0f, 0.5f, 0.5f}},
        {"on corner B", {2.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        ZUN::GVector3 w;
        EXPECT_NEAR(ClosestPointOnTriangle(a, b, c, k.p, &w), k.distanceSq, 1e-5f) << k.region;
        EXPECT_NEAR(w.x, k.weights.x, 1e-5f) << k.region;
        EXPECT_NEAR(w.y, k.weights.y, 1e-5f) << k.region;
        EXPECT_NEAR(w.z, k.weights.z, 1e-5f) << k.region;
    }
}
