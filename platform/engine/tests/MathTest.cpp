// The engine maths against values worked out by hand: row vectors, products applied left
// first, left-handed rotations.
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using ZUN::GColor;
using ZUN::GMatrix;
using ZUN::GPlane;
using ZUN::GQuaternion;
using ZUN::GVector2;
using ZUN::GVector3;
using ZUN::GVector4;

namespace {

// Enough digits to give the nearest float. The quarter turns built from it are still not exact, so
// rotated results are compared with a tolerance.
constexpr float kPi = 3.14159265358979f;
// An absolute tolerance, suited to the small values used here. Float spacing grows with the size
// of a number, so expectations in the thousands would need a larger one.
constexpr float kEps = 1e-5f;

::testing::AssertionResult Near(const GVector3& a, const GVector3& b, float eps = kEps)
{
    // Written as "within the tolerance" so that a NaN component makes the comparison false and the
    // check fails.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Near(const GMatrix& a, const GMatrix& b, float eps = kEps)
{
    // Stops at the first element that differs and names it. The negated form matters: a NaN
    // compares false with everything, so testing for "greater than" would let it pass.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= eps))
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << "): " << a.m[r][c]
                                                     << " vs " << b.m[r][c];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const GQuaternion& a, const GQuaternion& b, float eps = kEps)
{
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
        std::fabs(a.w - b.w) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const GQuaternion& a, const GQuaternion& b)
{
    if (Near(a, b)) return ::testing::AssertionSuccess();
    return Near(a, GQuaternion{-b.x, -b.y, -b.z, -b.w});
}

// With row vectors the offset sits in the bottom row, m[3][0] to m[3][2].
GMatrix Translation(float x, float y, float z)
{
    GMatrix m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

GMatrix Scaling(float x, float y, float z)
{
    GMatrix m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

GMatrix RotX(float a)
{
    GMatrix m;
    D3DXMatrixRotationX(&m, a);
    return m;
}

GMatrix RotY(float a)
{
    GMatrix m;
    D3DXMatrixRotationY(&m, a);
    return m;
}

GMatrix RotZ(float a)
{
    GMatrix m;
    D3DXMatrixRotationZ(&m, a);
    return m;
}

// Transforms as a point: w is taken as 1, so translation counts, and the result is divided by the
// w that comes out.
GVector3 Coord(const GVector3& v, const GMatrix& m)
{
    GVector3 r;
    D3DXVec3TransformCoord(&r, &v, &m);
    return r;
}

// Transforms as a direction: w is taken as 0, so translation has no effect and nothing is divided.
GVector3 Normal(const GVector3& v, const GMatrix& m)
{
    GVector3 r;
    D3DXVec3TransformNormal(&r, &v, &m);
    return r;
}

GMatrix FromQuaternion(const GQuaternion& q)
{
    GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &q);
    return m;
}

// The axis need not have unit length. It is passed by value so that calls can write it as a braced
// list while the D3DX function gets its address.
GQuaternion AxisAngle(GVector3 axis, float angle)
{
    GQuaternion q;
    D3DXQuaternionRotationAxis(&q, &axis, angle);
    return q;
}

} // namespace

TEST(Math, PointAndDirectionTransformsByHand)
{
    GMatrix homogeneous = GMatrix::IDENTITY;
    homogeneous.m[3][3] = 2.0f; // w = 2 halves the point
    struct Case {
        const char* what;
        GMatrix m;
        GVector3 in;
        GVector3 point;     // transformed as a point
        GVector3 direction; // transformed as a direction
    };
    const Case cases[] = {
        {"translation", Translation(10, 20, 30), {1, 2, 3}, {11, 22, 33}, {1, 2, 3}},
        {"scaling", Scaling(2, 3, 4), {1, 2, 3}, {2, 6, 12}, {2, 6, 12}},
        {"rotation x: +y turns to +z", RotX(kPi / 2), {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
        {"rotation y: +z turns to +x", RotY(kPi / 2), {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
        {"rotation y: +x turns to -z", RotY(kPi / 2), {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"rotation z: +x turns to +y", RotZ(kPi / 2), {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"w divides the point only", homogeneous, {1, 2, 3}, {0.5f, 1, 1.5f}, {1, 2, 3}},
    };
    // Every matrix is applied both ways to the same input. Only the translation and the w case
    // give different answers, which are the two ways a point differs from a direction.
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Coord(c.in, c.m), c.point)) << c.what;
        EXPECT_TRUE(Near(Normal(c.in, c.m), c.direction)) << c.what;
    }
}

TEST(Math, ProductAppliesItsFirstTransformFirst)
{
    const GMatrix scale = Scaling(2, 2, 2), move = Translation(1, 0, 0);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, scale * move), {3, 0, 0})); // scaled, then moved
    EXPECT_TRUE(Near(Coord({1, 0, 0}, move * scale), {4, 0, 0})); // moved, then scaled

    // Rotate a quarter turn about z, then about x: +x -> +y -> +z.
    GMatrix r;
    const GMatrix z = RotZ(kPi / 2), x = RotX(kPi / 2);
    // The named function takes its factors in the same order as operator*, so z comes first here
    // too.
    D3DXMatrixMultiply(&r, &z, &x);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, r), {0, 0, 1}));
}

// A product that writes its output while still reading its inputs would spoil elements it needs
// later. The output is made the left factor, then the right, then both at once.
TEST(Math, MatrixMultiplyOutputMayBeAnInput)
{
    const GMatrix a = RotZ(0.3f) * Translation(1, 2, 3);
    const GMatrix b = Scaling(2, 3, 4) * RotX(0.7f);
    GMatrix separate;
    GMatrix::Multiply(separate, a, b);
    GMatrix first = a;
    GMatrix::Multiply(first, first, b);
    GMatrix second = b;
    GMatrix::Multiply(second, a, second);
    // Compared exactly, since the same arithmetic on the same values must give the same floats
    // whether or not the output is shared.
    EXPECT_TRUE(first.Equals(separate));
    EXPECT_TRUE(second.Equals(separate));
    GMatrix square = a;
    D3DXMatrixMultiply(&square, &square, &square);
    EXPECT_TRUE(Near(square, a * a));
}

TEST(Math, InverseDeterminantAndTranspose)
{
    // (S(2, 4, 8) T(1, 2, 3))^-1 = T(-1, -2, -3) S(1/2, 1/4, 1/8).
    const GMatrix m = Scaling(2, 4, 8) * Translation(1, 2, 3);
    // The last row is the inverse move after the inverse scale: -1/2, -2/4 and -3/8. The
    // determinant checked below is 2 * 4 * 8 = 64.
    const GMatrix expected{{{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.125f, 0}, {-0.5f, -0.5f, -0.375f, 1}}};
    GMatrix inv;
    float det = 0.0f;
    // Success returns the output pointer and failure returns null, so the return value alone tells
    // whether inv was written.
    ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
    EXPECT_FLOAT_EQ(det, 64.0f);
    EXPECT_TRUE(Near(inv, expected));

    // A general matrix: the product with its inverse is the identity both ways.
    const GMatrix g{{{2, 1, 0, 3}, {1, 3, 2, 0}, {0, 1, 4, 1}, {1, 0, 2, 5}}};
    ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &g), nullptr);
    EXPECT_TRUE(Near(g * inv, GMatrix::IDENTITY));
    EXPECT_TRUE(Near(inv * g, GMatrix::IDENTITY));
    // In place.
    GMatrix same = g;
    D3DXMatrixInverse(&same, nullptr, &same);
    EXPECT_TRUE(Near(same, inv));

    // Determinants: triangular = product of the diagonal; a mirror flips the sign.
    const GMatrix tri{{{2, 5, 7, 1}, {0, 3, 4, 2}, {0, 0, 4, 9}, {0, 0, 0, 0.5f}}};
    // 2 * 3 * 4 * 0.5 = 12. The numbers above the diagonal must not contribute.
    EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(&tri), 12.0f);
    const GMatrix mirror = Scaling(-1, 2, 3);
    EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(&mirror), -6.0f);
    const GMatrix rot = RotZ(0.4f) * RotX(1.1f);
    EXPECT_NEAR(D3DXMatrixDeterminant(&rot), 1.0f, kEps);

    // Singular: no result, the output left alone, the determinant still reported.
    const GMatrix flat = Scaling(1, 0, 1);
    GMatrix untouched = Translation(7, 7, 7);
    // Starts at a value that is not the answer, so the 0 below must have been written even though
    // no inverse was.
    det = 5.0f;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(untouched.Equals(Translation(7, 7, 7)));

    GMatrix t;
    D3DXMatrixTranspose(&t, &tri);
    EXPECT_EQ(t.m[0][1], 0.0f);
    // The 5 comes from row 0, column 1 of tri and the 9 from row 2, column 3. The zero above was
    // tri's element (1, 0).
    EXPECT_EQ(t.m[1][0], 5.0f);
    EXPECT_EQ(t.m[3][2], 9.0f);
    // In place again: each pair has to be swapped, not copied one way, or half of the matrix is
    // lost. Transposing twice must give back the start exactly.
    D3DXMatrixTranspose(&t, &t);
    EXPECT_TRUE(t.Equals(tri));
}

TEST(Math, AxisAndYawPitchRollRotations)
{
    GMatrix m;
    const GVector3 zAxis{0, 0, 2}; // need not be unit length
    D3DXMatrixRotationAxis(&m, &zAxis, 0.8f);
    EXPECT_TRUE(Near(m, RotZ(0.8f)));

    // A third of a turn about (1, 1, 1) cycles the axes: x -> y -> z -> x.
    const GVector3 diagonal{1, 1, 1};
    D3DXMatrixRotationAxis(&m, &diagonal, 2 * kPi / 3);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, m), {0, 1, 0}));
    EXPECT_TRUE(Near(Coord({0, 1, 0}, m), {0, 0, 1}));
    EXPECT_TRUE(Near(Coord({0, 0, 1}, m), {1, 0, 0}));

    // Roll first, then pitch, then yaw.
    D3DXMatrixRotationYawPitchRoll(&m, kPi / 2, 0, kPi / 2);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, m), {0, 1, 0})); // rolled to +y, yaw keeps it
    EXPECT_TRUE(Near(Coord({0, 0, 1}, m), {1, 0, 0})); // roll keeps it, yawed to +x
    // Three different angles, none of them a quarter turn, so a wrong order or sign cannot cancel
    // out as it might with right angles.
    D3DXMatrixRotationYawPitchRoll(&m, 0.3f, -0.5f, 1.2f);
    EXPECT_TRUE(Near(m, RotZ(1.2f) * RotX(-0.5f) * RotY(0.3f)));
}

TEST(Math, QuaternionsMatchTheirMatrices)
{
    // A quaternion holds the sine and cosine of half the angle. For a quarter turn that is 45
    // degrees, where both are the square root of one half.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(AxisAngle({0, 0, 3}, kPi / 2), {0, 0, h, h}));
    EXPECT_TRUE(Near(FromQuaternion(AxisAngle({0, 0, 1}, kPi / 2)), RotZ(kPi / 2)));
    EXPECT_TRUE(Near(FromQuaternion(AxisAngle({1, 0, 0}, 0.6f)), RotX(0.6f)));
    EXPECT_TRUE(Near(FromQuaternion(AxisAngle({0, 1, 0}, -1.3f)), RotY(-1.3f)));
    EXPECT_TRUE(Near(FromQuaternion(GQuaternion::IDENTITY), GMatrix::IDENTITY));

    struct Angles { float yaw, pitch, roll; };
    // Each angle alone first, which shows a mixed-up axis, then all three together, which shows a
    // wrong order.
    const Angles angles[] = {{0, 0, 0}, {kPi / 2, 0, 0}, {0, kPi / 2, 0}, {0, 0, kPi / 2}, {0.3f, -0.5f, 1.2f},
                             {2.5f, 1.0f, -2.0f}};
    for (const auto& a : angles) {
        GQuaternion q;
        GMatrix expected;
        D3DXQuaternionRotationYawPitchRoll(&q, a.yaw, a.pitch, a.roll);
        D3DXMatrixRotationYawPitchRoll(&expected, a.yaw, a.pitch, a.roll);
        EXPECT_TRUE(Near(FromQuaternion(q), expected)) << a.yaw << " " << a.pitch << " " << a.roll;
    }
}

// The sum of the rotation's diagonal is 1 + 2 cos(angle): about 2.84 for 0.4 radians but -0.98 for
// 3.0. When it is not positive, the conversion has to start from the largest of x, y and z, so the
// table has a turn with each of them largest.
TEST(Math, QuaternionFromMatrixRoundTripsThroughEveryBranch)
{
    // Small angles take the trace branch; half turns about each axis take the other three.
    const GQuaternion cases[] = {
        GQuaternion::IDENTITY,
        AxisAngle({0, 0, 1}, 0.4f),
        AxisAngle({1, 0, 0}, 3.0f),
        AxisAngle({0, 1, 0}, 3.0f),
        AxisAngle({0, 0, 1}, 3.0f),
        AxisAngle({1, -2, 0.5f}, 2.2f),
        AxisAngle({-0.3f, 0.2f, 1}, -2.9f),
    };
    for (const auto& q : cases) {
        const GMatrix m = FromQuaternion(q);
        GQuaternion back;
        D3DXQuaternionRotationMatrix(&back, &m);
        // The matrix is the same for q and -q, so the sign of the result is not fixed and only the
        // rotation is compared.
        EXPECT_TRUE(SameRotation(back, q));
        EXPECT_NEAR(D3DXQuaternionLength(&back), 1.0f, kEps);
    }
    // Only the rotation part counts: translation is ignored.
    const GMatrix moved = RotY(0.5f) * Translation(4, 5, 6);
    GQuaternion q;
    D3DXQuaternionRotationMatrix(&q, &moved);
    EXPECT_TRUE(SameRotation(q, AxisAngle({0, 1, 0}, 0.5f)));
}

// The product takes its factors in the order of the matrix product: turn by the first, then by the
// second. Textbook quaternion multiplication applies the right factor first, so swapping the
// arguments to match it would break callers.
TEST(Math, QuaternionProductRotatesByTheFirstThenTheSecond)
{
    const GQuaternion a = AxisAngle({0, 0, 1}, kPi / 2), b = AxisAngle({1, 0, 0}, kPi / 2);
    GQuaternion ab;
    D3DXQuaternionMultiply(&ab, &a, &b);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, FromQuaternion(ab)), {0, 0, 1})); // +x -> +y -> +z
    EXPECT_TRUE(Near(FromQuaternion(ab), FromQuaternion(a) * FromQuaternion(b)));

    const GQuaternion c = AxisAngle({1, 2, 3}, 0.7f), d = AxisAngle({-2, 0.5f, 1}, 1.9f);
    GQuaternion cd = c;
    D3DXQuaternionMultiply(&cd, &cd, &d); // in place
    EXPECT_TRUE(Near(FromQuaternion(cd), FromQuaternion(c) * FromQuaternion(d)));

    GQuaternion conj, unit;
    D3DXQuaternionConjugate(&conj, &c);
    // The conjugate undoes the rotation only for a unit quaternion, which c is because it was
    // built from an axis and an angle.
    D3DXQuaternionMultiply(&unit, &c, &conj);
    EXPECT_TRUE(Near(unit, GQuaternion::IDENTITY));

    // The length is 5, so the parts become 3/5 and 4/5.
    GQuaternion n{0, 3, 0, 4};
    D3DXQuaternionNormalize(&n, &n);
    EXPECT_TRUE(Near(n, {0, 0.6f, 0, 0.8f}));
}

TEST(Math, SlerpFollowsTheShorterArc)
{
    const GQuaternion from = GQuaternion::IDENTITY, to = AxisAngle({0, 0, 1}, kPi / 2);
    struct Case { float t; GQuaternion expected; };
    const Case cases[] = {
        {0.0f, from},
        {1.0f, to},
        {0.5f, {0, 0, std::sin(kPi / 8), std::cos(kPi / 8)}},
        {0.25f, {0, 0, std::sin(kPi / 16), std::cos(kPi / 16)}},
    };
    for (const auto& c : cases) {
        GQuaternion q;
        D3DXQuaternionSlerp(&q, &from, &to, c.t);
        EXPECT_TRUE(Near(q, c.expected)) << c.t;
    }
    // The negated target is the same rotation: the halfway point is still an eighth turn.
    const GQuaternion negated{-to.x, -to.y, -to.z, -to.w};
    GQuaternion q;
    // The dot product of the two inputs is about -0.71 here. Without turning one of them round,
    // the path would take the long way and halfway would be a different rotation.
    D3DXQuaternionSlerp(&q, &from, &negated, 0.5f);
    EXPECT_TRUE(SameRotation(q, cases[2].expected));
    // Nearly equal inputs stay finite and between them.
    const GQuaternion near = AxisAngle({0, 0, 1}, 1e-4f);
    D3DXQuaternionSlerp(&q, &from, &near, 0.5f);
    EXPECT_TRUE(SameRotation(q, AxisAngle({0, 0, 1}, 0.5e-4f)));
}

TEST(Math, TransformationComposesScaleRotationTranslation)
{
    const GVector3 scale{2, 2, 2}, move{1, 0, 0}, centre{1, 0, 0};
    const GQuaternion quarter = AxisAngle({0, 0, 1}, kPi / 2);
    GMatrix m;
    // The pointers are, in order: centre of scaling, axes of scaling, scale, centre of rotation,
    // rotation and translation. A null one stands for no effect, and the last call below passes
    // nothing but nulls and gets the identity.
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &quarter, &move);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, m), {1, 2, 0})); // (2,0,0) -> (0,2,0) -> (1,2,0)
    EXPECT_TRUE(Near(m, Scaling(2, 2, 2) * RotZ(kPi / 2) * Translation(1, 0, 0)));

    D3DXMatrixTransformation(&m, nullptr, nullptr, nullptr, &centre, &quarter, nullptr);
    EXPECT_TRUE(Near(Coord({1, 0, 0}, m), {1, 0, 0})); // the centre stays put
    // Relative to the centre the point is (1, 0, 0). It turns to (0, 1, 0), and adding the centre
    // back gives (1, 1, 0).
    EXPECT_TRUE(Near(Coord({2, 0, 0}, m), {1, 1, 0}));

    D3DXMatrixTransformation(&m, &centre, nullptr, &scale, nullptr, nullptr, nullptr);
    // One unit from the centre becomes two, so 2 moves to 1 + 2 = 3.
    EXPECT_TRUE(Near(Coord({2, 0, 0}, m), {3, 0, 0}));

    // Scaling along axes turned a quarter about z: x-scaling acts on y.
    const GVector3 stretchX{3, 1, 1};
    D3DXMatrixTransformation(&m, nullptr, &quarter, &stretchX, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Near(Coord({0, 1, 0}, m), {0, 3, 0}));
    EXPECT_TRUE(Near(Coord({1, 0, 0}, m), {1, 0, 0}));

    D3DXMatrixTransformation(&m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
}

TEST(Math, ViewAndProjectionMatrices)
{
    // Eye at (1, 2, 3) looking along +x with +y up: view x is world -z.
    const GVector3 eye{1, 2, 3}, at{2, 2, 3}, up{0, 1, 0};
    GMatrix view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    EXPECT_TRUE(Near(Coord(eye, view), {0, 0, 0}));
    EXPECT_TRUE(Near(Coord({2, 2, 3}, view), {0, 0, 1}));
    // The view's x axis is up crossed with forward: +y crossed with +x is -z. A point one unit
    // towards -z therefore lands at x = 1.
    EXPECT_TRUE(Near(Coord({1, 2, 2}, view), {1, 0, 0}));
    EXPECT_TRUE(Near(Coord({1, 3, 3}, view), {0, 1, 0}));

    struct Case { const char* what; GMatrix m; GVector3 in, out; };
    GMatrix persp, ortho, offCentre;
    // The field of view is the full vertical angle, so 90 degrees gives a y scale of 1 and the
    // aspect of 2 an x scale of 0.5. At the far corner (22, 11, 11) that is 11 / 11 = 1 on both
    // axes. Depth runs from 0 at the near plane to 1 at the far one.
    D3DXMatrixPerspectiveFovLH(&persp, kPi / 2, 2.0f, 1.0f, 11.0f);
    D3DXMatrixOrthoLH(&ortho, 4.0f, 2.0f, 1.0f, 3.0f);
    // Takes left, right, bottom, top, near and far edges, so x from 0 to 10 maps to -1 to 1 with
    // no need for the box to be centred.
    D3DXMatrixOrthoOffCenterLH(&offCentre, 0.0f, 10.0f, 0.0f, 5.0f, 0.0f, 1.0f);
    const Case cases[] = {
        {"perspective near corner", persp, {1, 1, 1}, {0.5f, 1, 0}},
        {"perspective far centre", persp, {0, 0, 11}, {0, 0, 1}},
        {"perspective far edge", persp, {22, 11, 11}, {1, 1, 1}},
        {"ortho far corner", ortho, {2, 1, 3}, {1, 1, 1}},
        {"ortho near corner", ortho, {-2, -1, 1}, {-1, -1, 0}},
        {"off-centre low corner", offCentre, {0, 0, 0}, {-1, -1, 0}},
        {"off-centre high corner", offCentre, {10, 5, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Coord(c.in, c.m), c.out)) << c.what;
}

TEST(Math, Planes)
{
    GPlane p;
    const GVector3 point{0, 0, 5}, up{0, 0, 1};
    D3DXPlaneFromPointNormal(&p, &point, &up);
    // d is minus the normal's dot product with a point on the plane: -(5 * 1).
    EXPECT_EQ(p.d, -5.0f);
    const GVector3 above{1, 1, 7};
    // A point counts d once, so this is the signed distance 7 - 5 = 2. A direction leaves d out
    // and gives 7, and with w = 2 the plane's d counts twice: 7 - 10 = -3.
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&p, &above), 2.0f);
    EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(&p, &above), 7.0f);
    const GVector4 homogeneous{1, 1, 7, 2};
    EXPECT_FLOAT_EQ(D3DXPlaneDot(&p, &homogeneous), -3.0f);

    // Normal (v2 - v1) x (v3 - v1), made unit length.
    const GVector3 a{0, 0, 2}, b{2, 0, 2}, c{0, 2, 2};
    // The edges are (2, 0, 0) and (0, 2, 0) and their cross product is (0, 0, 4), which is made
    // (0, 0, 1).
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    EXPECT_FLOAT_EQ(p.a, 0.0f);
    EXPECT_FLOAT_EQ(p.b, 0.0f);
    EXPECT_FLOAT_EQ(p.c, 1.0f);
    EXPECT_FLOAT_EQ(p.d, -2.0f);
    D3DXPlaneFromPoints(&p, &a, &c, &b); // other winding, other side
    EXPECT_FLOAT_EQ(p.c, -1.0f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);

    GPlane n{0, 3, 4, 10};
    // The normal's length is 5 and d is divided by it as well, 10 / 5 = 2. Leaving d alone would
    // move the plane.
    D3DXPlaneNormalize(&n, &n);
    EXPECT_FLOAT_EQ(n.b, 0.6f);
    EXPECT_FLOAT_EQ(n.c, 0.8f);
    EXPECT_FLOAT_EQ(n.d, 2.0f);

    GVector3 hit;
    const GPlane z5{0, 0, 1, -5};
    const GVector3 origin{0, 0, 0}, ahead{1, 0, 1}, sideways{1, 0, 0};
    // The plane is reached at five times the direction's length, well past the second point.
    ASSERT_EQ(D3DXPlaneIntersectLine(&hit, &z5, &origin, &ahead), &hit);
    EXPECT_TRUE(Near(hit, {5, 0, 5})); // the line, not only the segment
    // The line runs parallel to the plane, so there is no hit and the result is null.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &z5, &origin, &sideways), nullptr);

    // Moving the plane z = 0 up by 3 takes the transpose of the move's inverse.
    const GMatrix move = Translation(0, 0, 3);
    GMatrix inv, invT;
    D3DXMatrixInverse(&inv, nullptr, &move);
    D3DXMatrixTranspose(&invT, &inv);
    const GPlane ground{0, 0, 1, 0};
    // The function expects the matrix already inverted and transposed. The result, z - 3 = 0, is
    // the plane moved to z = 3.
    D3DXPlaneTransform(&p, &ground, &invT);
    EXPECT_FLOAT_EQ(p.c, 1.0f);
    EXPECT_FLOAT_EQ(p.d, -3.0f);
}

TEST(Math, VectorHelpers)
{
    GVector3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&v), 25.0f);
    GVector3 n;
    D3DXVec3Normalize(&n, &v);
    EXPECT_TRUE(Near(n, {0.6f, 0, 0.8f}));
    const GVector3 zero{};
    // A zero vector has no direction. The result is zero, not the NaN a plain division by its
    // length would give.
    D3DXVec3Normalize(&n, &zero);
    EXPECT_TRUE(n.Equals(GVector3::ZERO));

    GVector3 x{1, 0, 0}, y{0, 1, 0}, out;
    D3DXVec3Cross(&out, &x, &y);
    EXPECT_TRUE(out.Equals({0, 0, 1}));
    // The member form writes to its first argument and leaves x alone, unlike the in-place call
    // below.
    x.Cross(out, y);
    EXPECT_TRUE(out.Equals({0, 0, 1}));
    D3DXVec3Cross(&x, &x, &y); // in place
    EXPECT_TRUE(x.Equals({0, 0, 1}));

    const GVector3 a{0, 10, 20}, b{10, 10, 0};
    // A quarter of the way from a to b: 0 + 2.5, 10 unchanged, and 20 - 5 = 15.
    D3DXVec3Lerp(&out, &a, &b, 0.25f);
    EXPECT_TRUE(Near(out, {2.5f, 10, 15}));

    // Set returns the vector itself, so the division acts on the new values: 2, 4 and 8 over 4.
    v.Set(2, 4, 8).DivideInPlace(4);
    EXPECT_TRUE(v.Equals({0.5f, 1, 2}));
    v.Normalize();
    EXPECT_NEAR(v.Length(), 1.0f, kEps);

    GVector3 p{1, 2, 3};
    p.TransformCoordInPlace(Translation(1, 1, 1));
    EXPECT_TRUE(p.Equals({2, 3, 4}));
    p.TransformNormalInPlace(Translation(1, 1, 1));
    EXPECT_TRUE(p.Equals({2, 3, 4}));

    GVector2 s{3, 4}, t;
    EXPECT_FLOAT_EQ(s.Length(), 5.0f);
    s.Scale(t, 2);
    EXPECT_TRUE(t.Equals({6, 8}));
    s.MultiplyInPlace({2, 0.5f});
    EXPECT_TRUE(s.Equals({6, 2}));
    s.AddInPlace({1, 1});
    EXPECT_TRUE(s.Equals({7, 3}));
    const GVector2 moved{5, -2};
    GVector2 coord;
    const GMatrix quarter = RotZ(kPi / 2);
    // A quarter turn about z takes (x, y) to (-y, x), so (5, -2) becomes (2, 5).
    D3DXVec2TransformCoord(&coord, &moved, &quarter);
    EXPECT_NEAR(coord.x, 2.0f, kEps);
    EXPECT_NEAR(coord.y, 5.0f, kEps);

    // NaN is not equal to itself, and Equals keeps that rule. Comparing the bytes instead would
    // call the two equal.
    const float nan = std::nanf("");
    const GVector3 withNan{nan, 0, 0};
    EXPECT_FALSE(withNan.Equals(withNan));
}

TEST(Math, MatrixMembers)
{
    GMatrix m = RotZ(1.0f);
    m.SetIdentity();
    EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
    m.SetTranslation({1, 2, 3});
    // Changes x and y only, so the z of 3 from the call before must survive.
    m.SetTranslationXY({7, 8});
    EXPECT_EQ(m.GetElement(3, 0), 7.0f);
    EXPECT_EQ(m.GetElement(3, 1), 8.0f);
    EXPECT_EQ(m.GetElement(3, 2), 3.0f);
    *m.GetElementAddress(0, 1) = 9.0f;
    EXPECT_EQ(m.m[0][1], 9.0f);
    // Element (row, column) is the float at row * 4 + column.
    EXPECT_EQ(reinterpret_cast<const float*>(&m)[0 * 4 + 1], 9.0f);
    EXPECT_EQ(reinterpret_cast<const float*>(&m)[3 * 4 + 0], 7.0f);
    // Sets the whole matrix, so the translation and the stray 9 written above are gone. Comparing
    // all 16 elements shows it.
    m.RotationZ(kPi / 2);
    EXPECT_TRUE(Near(m, RotZ(kPi / 2)));
}

TEST(Math, ColourBytesAreBlueGreenRedAlpha)
{
    // The number reads alpha, red, green, blue from its highest byte down: 80, FF, 40, 20.
    const GColor c = GColor::FromARGB(0x80FF4020u);
    EXPECT_EQ(c.a, 0x80);
    EXPECT_EQ(c.r, 0xFF);
    EXPECT_EQ(c.g, 0x40);
    EXPECT_EQ(c.b, 0x20);
    unsigned char bytes[4];
    // Looks at the bytes as they lie in memory, blue first. That is the same number stored lowest
    // byte first, as on a little-endian machine.
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0x20);
    EXPECT_EQ(bytes[1], 0x40);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0x80);
    EXPECT_EQ(c.ToARGB(), 0x80FF4020u);
    // Padding would change these sizes. The row * 4 + column access in the test above also relies
    // on a matrix being exactly 16 floats.
    static_assert(sizeof(GColor) == 4 && sizeof(GMatrix) == 64 && sizeof(GVector3) == 12);
}
