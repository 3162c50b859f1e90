#include "platform/render/ShadowCascadeFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using ZUN::GMatrix;
using ZUN::GVector3;
using ZUN::ShadowCascadeFit;

namespace {

// The corners of a slice of a camera's view from `at` looking along `ahead` (level), with a
// vertical half-angle of 30 degrees and a 16:9 picture.
void ShadowFitSliceCorners(const GVector3& at, const GVector3& ahead, float nearDist, float farDist, GVector3 corners[8])
{
    const GVector3 up{0.0f, 1.0f, 0.0f};
    const GVector3 right{ahead.z, 0.0f, -ahead.x};
    const float slope = std::tan(0.5236f);
    for (int i = 0; i < 8; ++i) {
        const float d = i < 4 ? nearDist : farDist;
        const float h = slope * d * ((i & 1) ? 1.0f : -1.0f), w = slope * d * (16.0f / 9.0f) * ((i & 2) ? 1.0f : -1.0f);
        corners[i] = at + ahead * d + up * h + right * w;
    }
}

// Where a world point falls in the map's part, in texels (x across, y down).
void ShadowFitTexel(const ShadowCascadeFit::Box& box, const GVector3& p, uint32_t texels, float* tx, float* ty)
{
    GMatrix m;
    D3DXMatrixMultiply(&m, &box.view, &box.projection);
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    *tx = (0.5f * cx + 0.5f) * float(texels);
    *ty = (0.5f - 0.5f * cy) * float(texels);
}

float ShadowFitTexelFraction(float t) { return t - std::floor(t); }

const GVector3 kFitSun = [] {
    GVector3 d{0.3f, -0.8f, 0.5f};
    d.Normalize();
    return d;
}();
constexpr GVector3 kFitLightUp{0.0f, 1.0f, 0.0f};
constexpr uint32_t kFitTexels = 768;

} // namespace

TEST(ShadowCascadeFit, ACreepingCameraLeavesTheQuantisedTexelsWhereTheyLayAndMovesTheFittedOnes)
{
    // Points on the ground of the slice: where each falls between texels must not change as the
    // camera creeps 3 cm forward when the box is quantised; fitted tightly it does.
    const GVector3 ahead{0.6f, 0.0f, 0.8f};
    const GVector3 ground[] = {{3.0f, 0.0f, 9.0f}, {-2.0f, 0.0f, 6.0f}, {5.5f, 0.2f, 11.0f}};
    struct Case {
        int32_t steps;
        bool stays;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{0, false}}) {
        GVector3 a[8], b[8];
        const GVector3 eye{0.4f, 1.5f, -0.3f};
        ShadowFitSliceCorners(eye, ahead, 0.5f, 16.0f, a);
        ShadowFitSliceCorners(eye + ahead * 0.03f, ahead, 0.5f, 16.0f, b);
        const ShadowCascadeFit::Box before = ShadowCascadeFit::Fit(a, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, c.steps);
        const ShadowCascadeFit::Box after = ShadowCascadeFit::Fit(b, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, c.steps);
        float largest = 0.0f;
        for (const GVector3& p : ground) {
            float x0, y0, x1, y1;
            ShadowFitTexel(before, p, kFitTexels, &x0, &y0);
            ShadowFitTexel(after, p, kFitTexels, &x1, &y1);
            for (const float d : {ShadowFitTexelFraction(x1) - ShadowFitTexelFraction(x0), ShadowFitTexelFraction(y1) - ShadowFitTexelFraction(y0)}) {
                const float wrapped = std::fabs(d - std::round(d));
                largest = std::max(largest, wrapped);
            }
        }
        if (c.stays)
            EXPECT_LT(largest, 0.01f) << c.steps;
        else
            EXPECT_GT(largest, 0.05f) << c.steps;
        // A quantised box keeps its size as the camera moves.
        if (c.stays) {
            EXPECT_FLOAT_EQ(before.hi[0] - before.lo[0], after.hi[0] - after.lo[0]) << c.steps;
            EXPECT_FLOAT_EQ(before.hi[1] - before.lo[1], after.hi[1] - after.lo[1]) << c.steps;
        }
    }
}

TEST(ShadowCascadeFit, TheBoxHoldsTheSliceAndItsSizeIsAStepOfTheSlicesBall)
{
    struct Case {
        GVector3 ahead;
        int32_t steps;
    };
    const Case cases[] = {{{0.0f, 0.0f, 1.0f}, 1},  {{0.6f, 0.0f, 0.8f}, 1}, {{0.0f, 0.0f, 1.0f}, 4},
                          {{-0.8f, 0.0f, 0.6f}, 4}, {{1.0f, 0.0f, 0.0f}, 30}, {{0.6f, 0.0f, 0.8f}, 0}};
    for (const Case& c : cases) {
        GVector3 corners[8];
        ShadowFitSliceCorners({10.0f, 1.2f, -40.0f}, c.ahead, 16.0f, 60.0f, corners);
        GVector3 centre{0.0f, 0.0f, 0.0f};
        for (const GVector3& p : corners) centre = centre + p * 0.125f;
        float radius = 0.0f;
        for (const GVector3& p : corners) radius = std::max(radius, std::sqrt((p - centre).LengthSq()));
        const ShadowCascadeFit::Box box = ShadowCascadeFit::Fit(corners, kFitSun, kFitLightUp, 30.0f, kFitTexels, kFitTexels, c.steps);
        for (const GVector3& p : corners) {
            const GVector3 v{p.x * box.view.m[0][0] + p.y * box.view.m[1][0] + p.z * box.view.m[2][0] + box.view.m[3][0],
                             p.x * box.view.m[0][1] + p.y * box.view.m[1][1] + p.z * box.view.m[2][1] + box.view.m[3][1],
                             p.x * box.view.m[0][2] + p.y * box.view.m[1][2] + p.z * box.view.m[2][2] + box.view.m[3][2]};
            EXPECT_GE(v.x, box.lo[0] - 1e-3f);
            EXPECT_LE(v.x, box.hi[0] + 1e-3f);
            EXPECT_GE(v.y, box.lo[1] - 1e-3f);
            EXPECT_LE(v.y, box.hi[1] + 1e-3f);
            // Towards the light the box reaches the caster box's top beyond the slice.
            EXPECT_GE(v.z, box.lo[2] + 30.0f - 1e-3f);
            EXPECT_LE(v.z, box.hi[2]);
        }
        if (c.steps < 1) continue;
        const float full = 2.0f * radius * float(kFitTexels) / float(kFitTexels - 1);
        for (int a = 0; a < 2; ++a) {
            const float k = (box.hi[a] - box.lo[a]) / full * float(c.steps);
            EXPECT_NEAR(std::round(k), k, 1e-3f) << a << " steps " << c.steps;
            EXPECT_GE(std::round(k), 1.0f);
            EXPECT_LE(std::round(k), float(c.steps));
            // The corner lies on whole texels of the fixed light view.
            const float texel = (box.hi[a] - box.lo[a]) / float(kFitTexels);
            const float corner = box.lo[a] / texel;
            EXPECT_NEAR(std::round(corner), corner, 2e-2f) << a;
        }
        if (c.steps == 1) EXPECT_FLOAT_EQ(full, box.hi[0] - box.lo[0]);
    }
}

TEST(ShadowCascadeFit, OneScaleStepKeepsTheBoxsSizeWhileTheCameraTurns)
{
    GVector3 a[8], b[8];
    ShadowFitSliceCorners({0.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f, 16.0f, a);
    ShadowFitSliceCorners({0.0f, 1.5f, 0.0f}, {0.8f, 0.0f, 0.6f}, 0.5f, 16.0f, b);
    const auto one = ShadowCascadeFit::Fit(a, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1);
    const auto other = ShadowCascadeFit::Fit(b, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1);
    EXPECT_NEAR(one.hi[0] - one.lo[0], other.hi[0] - other.lo[0], 1e-3f);
    EXPECT_NEAR(one.hi[1] - one.lo[1], other.hi[1] - other.lo[1], 1e-3f);
    EXPECT_FLOAT_EQ((one.hi[0] - one.lo[0]) / float(kFitTexels), one.texelMetres);
    // Fitted tightly the turned view's box is another size.
    const auto tightOne = ShadowCascadeFit::Fit(a, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 0);
    const auto tightOther = ShadowCascadeFit::Fit(b, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 0);
    EXPECT_GT(std::fabs((tightOne.hi[0] - tightOne.lo[0]) - (tightOther.hi[0] - tightOther.lo[0])), 0.1f);
}

TEST(ShadowCascadeFit, SplitBoundariesSnapToTheirStep)
{
    struct Case {
        float distance, step, expected;
    };
    const Case cases[] = {{16.2f, 0.5f, 16.0f}, {16.3f, 0.5f, 16.5f}, {61.4f, 1.0f, 61.0f}, {203.0f, 5.0f, 205.0f},
                          {0.2f, 0.5f, 0.5f},   {47.0f, 0.0f, 47.0f},  {47.0f, -2.0f, 47.0f}, {47.0f, NAN, 47.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.expected, ShadowCascadeFit::SnapSplitDistance(c.distance, c.step)) << c.distance;
}

namespace {

// A world point through a box's view and projection: its clip coordinates (x, y, z, w).
void ShadowFitClip(const ShadowCascadeFit::Box& box, const GVector3& p, float clip[4])
{
    GMatrix m;
    D3DXMatrixMultiply(&m, &box.view, &box.projection);
    for (int c = 0; c < 4; ++c) clip[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
}

// How many of the map's texels a metre of ground along the view covers at `along` metres from
// the camera (the map's part `kFitTexels` square), measured over 10 cm.
float ShadowFitTexelsAMetre(const ShadowCascadeFit::Box& box, const GVector3& eye, const GVector3& ahead, float along)
{
    const GVector3 ground{eye.x, 0.0f, eye.z};
    float a[4], b[4];
    ShadowFitClip(box, ground + ahead * along, a);
    ShadowFitClip(box, ground + ahead * (along + 0.1f), b);
    const float dx = (b[0] / b[3] - a[0] / a[3]) * 0.5f * float(kFitTexels);
    const float dy = (b[1] / b[3] - a[1] / a[3]) * 0.5f * float(kFitTexels);
    return std::sqrt(dx * dx + dy * dy) / 0.1f;
}

// The chase camera's first slice: 1.5 m up, looking level along `kWarpAhead` from 0.3 to 16 m.
const GVector3 kWarpEye{2.0f, 1.5f, -3.0f};
const GVector3 kWarpAhead{0.6f, 0.0f, 0.8f};

} // namespace

// The light-space perspective warp of a cascade: at factor 0 (or one that is no number, or
// below 0) the plain fit itself; warped, the ground near the camera takes more of the map's
// texels a metre than the plain fit gives it and the far ground fewer, the more so the larger
// the factor.
TEST(ShadowCascadeFit, TheWarpGivesTheGroundNearTheCameraFinerTexelsAndFactorZeroIsThePlainFit)
{
    GVector3 corners[8];
    ShadowFitSliceCorners(kWarpEye, kWarpAhead, 0.3f, 16.0f, corners);
    for (const int32_t steps : {0, 1}) {
        const auto plain = ShadowCascadeFit::Fit(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, steps);
        for (const float factor : {0.0f, -1.0f, NAN, INFINITY}) {
            const auto same = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels,
                                                          steps, kWarpAhead, kWarpEye, 0.3f, 16.0f, factor);
            EXPECT_FALSE(same.warped) << factor;
            EXPECT_TRUE(same.view.Equals(plain.view)) << factor;
            EXPECT_TRUE(same.projection.Equals(plain.projection)) << factor;
            EXPECT_EQ(plain.texelMetres, same.texelMetres) << factor;
        }
    }
    const auto plain = ShadowCascadeFit::Fit(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 0);
    const float plainNear = ShadowFitTexelsAMetre(plain, kWarpEye, kWarpAhead, 3.0f);
    const float plainFar = ShadowFitTexelsAMetre(plain, kWarpEye, kWarpAhead, 14.0f);
    float lastNear = plainNear;
    for (const float factor : {0.5f, 1.0f, 2.0f}) {
        const auto warped = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                        kWarpAhead, kWarpEye, 0.3f, 16.0f, factor);
        ASSERT_TRUE(warped.warped) << factor;
        const float nearTexels = ShadowFitTexelsAMetre(warped, kWarpEye, kWarpAhead, 3.0f);
        const float farTexels = ShadowFitTexelsAMetre(warped, kWarpEye, kWarpAhead, 14.0f);
        std::printf("warp %.1f: %.1f texels a metre at 3 m, %.1f at 14 m (plain %.1f and %.1f)\n", factor, nearTexels,
                    farTexels, plainNear, plainFar);
        EXPECT_GT(nearTexels, lastNear) << factor;
        if (factor >= 1.0f) EXPECT_GT(nearTexels, 2.0f * plainNear) << factor;
        EXPECT_LT(farTexels, plainFar) << factor;
        lastNear = nearTexels;
    }
}

// Warped, every corner of the slice lies inside the clipper (w above 0, x and y over w within
// -1 .. 1, z over w within 0 .. 1, z within 0 .. w), and along a ray of the light w stays and
// z before the divide grows linearly with the distance towards the light, so that a bias in
// metres over the box's depth, divided by w as the look-up does, holds everywhere on the map;
// the depth over w falls along the ray too (nearer the light, nearer 0).
TEST(ShadowCascadeFit, AWarpedBoxHoldsTheSliceInTheClipperAndItsDepthIsLinearAlongTheLight)
{
    const GVector3 aheads[] = {kWarpAhead, {-0.8f, -0.2f, 0.57f}, {0.0f, 0.3f, -0.95f}};
    for (const GVector3& raw : aheads) {
        GVector3 ahead = raw;
        ahead.Normalize();
        GVector3 corners[8];
        ShadowFitSliceCorners(kWarpEye, ahead, 0.3f, 16.0f, corners);
        const auto box = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                     ahead, kWarpEye, 0.3f, 16.0f, 1.0f);
        ASSERT_TRUE(box.warped);
        const float zRange = box.hi[2] - box.lo[2];
        for (const GVector3& p : corners) {
            float c[4];
            ShadowFitClip(box, p, c);
            ASSERT_GT(c[3], 0.0f);
            EXPECT_GE(c[3], 1.0f - 1e-3f);
            for (int a = 0; a < 2; ++a) {
                EXPECT_GE(c[a] / c[3], -1.0f - 1e-3f) << a;
                EXPECT_LE(c[a] / c[3], 1.0f + 1e-3f) << a;
            }
            EXPECT_GE(c[2], -1e-4f);
            EXPECT_LE(c[2], c[3] + 1e-4f);
            float raised[4];
            ShadowFitClip(box, p - kFitSun * 5.0f, raised);
            EXPECT_NEAR(raised[3], c[3], 1e-3f * c[3]);
            EXPECT_NEAR(c[2] - raised[2], 5.0f / zRange, 1e-4f);
            EXPECT_LT(raised[2] / raised[3], c[2] / c[3]);
            // The point keeps its place on the map along the ray.
            EXPECT_NEAR(raised[0] / raised[3], c[0] / c[3], 1e-4f);
            EXPECT_NEAR(raised[1] / raised[3], c[1] / c[3], 1e-4f);
        }
    }
}

// Looking along the light (or against it) there is no direction across it to warp along: the
// plain fit, quantised as asked.
TEST(ShadowCascadeFit, AViewAlongTheLightIsNotWarped)
{
    for (const float sign : {1.0f, -1.0f}) {
        const GVector3 ahead = kFitSun * sign;
        GVector3 corners[8];
        ShadowFitSliceCorners(kWarpEye, ahead, 0.3f, 16.0f, corners);
        const auto plain = ShadowCascadeFit::Fit(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1);
        const auto warped = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                        ahead, kWarpEye, 0.3f, 16.0f, 1.0f);
        EXPECT_FALSE(warped.warped);
        EXPECT_TRUE(warped.projection.Equals(plain.projection));
    }
}

// Given the casters' box, the warped box holds only the part of the slice under it across the
// map: the casters' corners and the ground behind them along the light lie inside the map, the
// slice's ground away from them outside; a box wholly outside the slice leaves the whole slice.
TEST(ShadowCascadeFit, TheCastersBoxNarrowsTheWarpedBoxToThePartOfTheSliceTheyShadow)
{
    GVector3 corners[8];
    ShadowFitSliceCorners(kWarpEye, kWarpAhead, 0.3f, 16.0f, corners);
    const GVector3 car = GVector3{kWarpEye.x, 0.0f, kWarpEye.z} + kWarpAhead * 6.0f;
    const ZUN::GBox casters{car + GVector3{-1.0f, 0.0f, -2.0f}, car + GVector3{1.0f, 1.4f, 2.0f}};
    const auto whole = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                   kWarpAhead, kWarpEye, 0.3f, 16.0f, 1.0f);
    const auto narrowed = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                      kWarpAhead, kWarpEye, 0.3f, 16.0f, 1.0f, &casters, 1);
    ASSERT_TRUE(narrowed.warped);
    EXPECT_LT(narrowed.hi[1] - narrowed.lo[1], 0.5f * (whole.hi[1] - whole.lo[1]));
    const auto inside = [](const ShadowCascadeFit::Box& box, const GVector3& p) {
        float c[4];
        ShadowFitClip(box, p, c);
        return c[3] > 0.0f && std::fabs(c[0] / c[3]) <= 1.0f + 1e-4f && std::fabs(c[1] / c[3]) <= 1.0f + 1e-4f;
    };
    for (int i = 0; i < 8; ++i) {
        const GVector3 c{(i & 1) ? casters.max.x : casters.min.x, (i & 2) ? casters.max.y : casters.min.y,
                         (i & 4) ? casters.max.z : casters.min.z};
        EXPECT_TRUE(inside(narrowed, c)) << i;
        // Where the corner's shadow falls on the ground.
        if (c.y > 0.0f) EXPECT_TRUE(inside(narrowed, c + kFitSun * (c.y / -kFitSun.y))) << i;
    }
    const GVector3 away = GVector3{kWarpEye.x, 0.0f, kWarpEye.z} + kWarpAhead * 14.0f + GVector3{kWarpAhead.z, 0.0f, -kWarpAhead.x} * 5.0f;
    EXPECT_TRUE(inside(whole, away));
    EXPECT_FALSE(inside(narrowed, away));
    // Finer texels under the casters than the whole slice's warp gives them.
    EXPECT_GT(ShadowFitTexelsAMetre(narrowed, kWarpEye, kWarpAhead, 5.0f),
              2.0f * ShadowFitTexelsAMetre(whole, kWarpEye, kWarpAhead, 5.0f));
    const ZUN::GBox beyond{{500.0f, 0.0f, 500.0f}, {502.0f, 1.0f, 504.0f}};
    const auto unchanged = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels, 1,
                                                       kWarpAhead, kWarpEye, 0.3f, 16.0f, 1.0f, &beyond, 1);
    EXPECT_TRUE(unchanged.projection.Equals(whole.projection));
}

namespace {

// The clip place of a world point through a box, over its w (x, y), in the map's texels.
void ShadowFitWarpedTexel(const ShadowCascadeFit::Box& box, const GVector3& p, float texel[2])
{
    float c[4];
    ShadowFitClip(box, p, c);
    texel[0] = (0.5f * c[0] / c[3] + 0.5f) * float(kFitTexels);
    texel[1] = (0.5f - 0.5f * c[1] / c[3]) * float(kFitTexels);
}

} // namespace

// A warped cascade with scale steps holds its whole projection while the chase camera creeps:
// from twenty places along the road, each 3 cm on leaves every point of the ground where it
// lay on the map in most of them (a held size or grid stepping over now and then), with or
// without the casters narrowing the box; the warp still gives the ground near the camera its
// finer texels. With no steps the box follows the camera and the ground slides under the map
// every time. The same for a turn of a tenth of a degree.
TEST(ShadowCascadeFit, AHeldWarpedCascadeLeavesTheGroundWhereItLayAsTheCameraCreeps)
{
    struct Case {
        const char* name;
        int32_t steps;
        bool casters;
        float turn;
    };
    const Case cases[] = {
        {"held, the whole slice", 1, false, 0.0f},   {"held, narrowed to a car", 1, true, 0.0f},
        {"held, turning", 1, false, 0.0017f},        {"following, the whole slice", 0, false, 0.0f},
        {"following, narrowed to a car", 0, true, 0.0f}, {"following, turning", 0, false, 0.0017f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int kept = 0;
        for (int place = 0; place < 20; ++place) {
            float texels[2][4][2];
            for (int k = 0; k < 2; ++k) {
                const float yaw = 0.927295f + c.turn * float(k);
                const GVector3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
                const GVector3 eye = kWarpEye + kWarpAhead * (0.37f * float(place) + 0.03f * float(k));
                // A car standing ahead of the camera's first place on the road, and the ground
                // round it.
                const GVector3 car = GVector3{kWarpEye.x, 0.0f, kWarpEye.z} + kWarpAhead * (0.37f * float(place) + 6.0f);
                const ZUN::GBox box{car + GVector3{-1.0f, 0.0f, -2.0f}, car + GVector3{1.0f, 1.4f, 2.0f}};
                GVector3 corners[8];
                ShadowFitSliceCorners(eye, ahead, 0.3f, 16.0f, corners);
                const auto fit = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels,
                                                             kFitTexels, c.steps, ahead, eye, 0.3f, 16.0f, 0.8f,
                                                             c.casters ? &box : nullptr, c.casters ? 1 : 0);
                ASSERT_TRUE(fit.warped);
                const GVector3 ground[4] = {car + GVector3{1.3f, 0.0f, -2.2f}, car + GVector3{-1.6f, 0.0f, 0.4f},
                                            car + GVector3{0.2f, 0.0f, 2.5f}, car + GVector3{0.7f, 0.0f, -1.1f}};
                for (int g = 0; g < 4; ++g) ShadowFitWarpedTexel(fit, ground[g], texels[k][g]);
                if (k == 0 && place == 0 && !c.casters && c.turn == 0.0f)
                    EXPECT_GT(ShadowFitTexelsAMetre(fit, eye, ahead, 3.0f), 2.0f * 31.7f) << "still warped";
            }
            float largest = 0.0f;
            for (int g = 0; g < 4; ++g)
                for (int a = 0; a < 2; ++a) largest = std::max(largest, std::fabs(texels[1][g][a] - texels[0][g][a]));
            kept += largest < 1e-3f ? 1 : 0;
        }
        std::printf("%s: the ground kept on the map in %d of 20 creeps\n", c.name, kept);
        if (c.steps > 0)
            EXPECT_GE(kept, 15);
        else
            EXPECT_EQ(kept, 0);
    }
}

// Two cars far apart, one just ahead of the camera and one at the slice's far end off to the
// side: the warped box holds the part of the slice under each (each car's corners and the
// ground behind them along the light within the map) and no more, so that both take finer
// texels than one box round both would give them, the slice's ground between them outside.
TEST(ShadowCascadeFit, TwoCastersFarApartEachTakeTheirOwnPartOfTheWarpedSlice)
{
    GVector3 corners[8];
    ShadowFitSliceCorners(kWarpEye, kWarpAhead, 0.3f, 16.0f, corners);
    const GVector3 ground{kWarpEye.x, 0.0f, kWarpEye.z}, side{kWarpAhead.z, 0.0f, -kWarpAhead.x};
    const GVector3 nearCar = ground + kWarpAhead * 4.0f, farCar = ground + kWarpAhead * 14.0f - side * 4.0f;
    const ZUN::GBox cars[2] = {{nearCar + GVector3{-1.0f, 0.0f, -2.0f}, nearCar + GVector3{1.0f, 1.4f, 2.0f}},
                               {farCar + GVector3{-1.0f, 0.0f, -2.0f}, farCar + GVector3{1.0f, 1.4f, 2.0f}}};
    const ZUN::GBox round{{std::min(cars[0].min.x, cars[1].min.x), 0.0f, std::min(cars[0].min.z, cars[1].min.z)},
                          {std::max(cars[0].max.x, cars[1].max.x), 1.4f, std::max(cars[0].max.z, cars[1].max.z)}};
    for (const int32_t steps : {0, 1}) {
        SCOPED_TRACE(steps);
        const auto each = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels,
                                                      steps, kWarpAhead, kWarpEye, 0.3f, 16.0f, 1.0f, cars, 2);
        const auto both = ShadowCascadeFit::FitWarped(corners, kFitSun, kFitLightUp, 20.0f, kFitTexels, kFitTexels,
                                                      steps, kWarpAhead, kWarpEye, 0.3f, 16.0f, 1.0f, &round, 1);
        ASSERT_TRUE(each.warped);
        ASSERT_TRUE(both.warped);
        const auto inside = [](const ShadowCascadeFit::Box& box, const GVector3& p) {
            float c[4];
            ShadowFitClip(box, p, c);
            return c[3] > 0.0f && std::fabs(c[0] / c[3]) <= 1.0f + 1e-4f && std::fabs(c[1] / c[3]) <= 1.0f + 1e-4f;
        };
        for (const ZUN::GBox& car : cars)
            for (int i = 0; i < 8; ++i) {
                const GVector3 c{(i & 1) ? car.max.x : car.min.x, (i & 2) ? car.max.y : car.min.y,
                                 (i & 4) ? car.max.z : car.min.z};
                // The corner itself, where the slice holds it, and its shadow on the ground.
                const GVector3 onGround = c + kFitSun * (c.y / -kFitSun.y);
                if ((onGround - ground).Dot(kWarpAhead) < 15.5f) EXPECT_TRUE(inside(each, onGround)) << i;
            }
        const GVector3 between = ground + kWarpAhead * 4.0f - side * 3.6f;
        EXPECT_TRUE(inside(both, between));
        EXPECT_FALSE(inside(each, between)) << "the slice between the cars is left out";
        // Texels a metre across the road at the near car, over 10 cm.
        const auto across = [&](const ShadowCascadeFit::Box& box) {
            float a[2], b[2];
            ShadowFitWarpedTexel(box, nearCar, a);
            ShadowFitWarpedTexel(box, nearCar + side * 0.1f, b);
            return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1])) / 0.1f;
        };
        const float eachNear = across(each), bothNear = across(both);
        std::printf("two cars apart, steps %d: %.1f texels a metre across at the near car each in its own part, %.1f in one "
                    "box round both\n",
                    steps, eachNear, bothNear);
        EXPECT_GT(eachNear, 1.5f * bothNear);
    }
}
