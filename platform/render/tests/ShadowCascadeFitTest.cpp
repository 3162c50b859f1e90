#include "platform/render/ShadowCascadeFit.h"

#include <gtest/gtest.h>

#include <cmath>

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
