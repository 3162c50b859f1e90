// Following a position along sampled splines: interpolation, projection clamp, walking
// and jump checks, the seam of a loop, and the ends of open splines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SplineRangeMapper.h"

namespace {

// A circle of radius 100 with `n` samples, driven counter-clockwise seen from above.
void MakeRing(CXR_SampledSpline& s, int n)
{
    // The spline is a polygon, so the step is the chord between neighbours, 2 r sin(pi / n), and
    // the length is n chords. With 120 samples that is about 5.235 and 628.25. Sample 0 holds the
    // full length and the last sample one step, which is the closing segment back to sample 0.
    std::vector<CXR_SplineInfo> v(static_cast<size_t>(n));
    const float step = 2.0f * 100.0f * std::sin(3.14159265f / float(n));
    const float length = step * float(n);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        v[size_t(i)].m_vPosition = ZUN::GVector3{100.0f * std::cos(a), 0, 100.0f * std::sin(a)};
        v[size_t(i)].m_fDistanceToEnd = length - step * float(i);
    }
    s.Assign(v.data(), n, length, true);
}

// Angles are in radians from sample 0, so a negative one lies just before the seam. Another radius
// gives a point beside the line.
ZUN::GVector3 OnRing(float angle, float radius = 100.0f)
{
    return ZUN::GVector3{radius * std::cos(angle), 0, radius * std::sin(angle)};
}

} // namespace

// The samples lie 1 m apart on z, so 3.25 falls a quarter of the way from sample 3, with 7 m left,
// to sample 4, with 6 m left: 7 - 0.25 = 6.75. Feeding the same point again must not move the
// result on.
TEST(CurveFollower, StraightSplineInterpolatesBetweenTheTwoPlanes)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 11);
    CXR_CurveFollower f;
    f.Initialize(&s, nullptr, ZUN::GVector3{0, 0, 0.2f});
    for (int i = 0; i < 5; ++i) f.Update(ZUN::GVector3{0, 0, 3.25f});
    EXPECT_EQ(f.GetCurrentSampleIndex(), 3);
    EXPECT_FLOAT_EQ(f.GetDistanceToEnd(), 6.75f);
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 3.25f);
    EXPECT_FLOAT_EQ(f.GetProjectedPoint().z, 3.25f);
    EXPECT_FLOAT_EQ(f.GetRight().x, 1.0f);
    // A point off the line to the side projects onto it.
    f.Update(ZUN::GVector3{2.0f, 1.0f, 3.5f});
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 3.5f);
    EXPECT_EQ(f.GetProjectedPoint(), (ZUN::GVector3{0, 0, 3.5f}));
}

// Precompute works on the segment from sample 4 to sample 5 and does not walk. z = 7 is therefore
// cut to 5 and z = 1 to 4, and the distance left is that of the cut point, 10 - 5 = 5.
TEST(CurveFollower, PrecomputeClampsTheProjectionToOneSegment)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 11);
    CXR_CurveFollower f;
    f.SetSample(&s, &s.GetSample(4));
    f.Precompute(ZUN::GVector3{0, 0, 7.0f}, true);
    EXPECT_EQ(f.GetProjectedPoint(), (ZUN::GVector3{0, 0, 5.0f}));
    EXPECT_FLOAT_EQ(f.GetDistanceToEnd(), 5.0f);
    f.Precompute(ZUN::GVector3{0, 0, 1.0f}, false);
    EXPECT_EQ(f.GetProjectedPoint(), (ZUN::GVector3{0, 0, 4.0f}));
}

// One Update covers the twenty samples to 30, the last one at or before the point. The jump check
// must not then pull the follower away from the sample it has reached. False means that the end of
// the spline was not met.
TEST(CurveFollower, WalksAheadSampleBySampleAndTheJumpCheckLeavesTheNearest)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 60);
    CXR_CurveFollower f;
    f.SetSample(&s, &s.GetSample(10));
    EXPECT_FALSE(f.Update(ZUN::GVector3{0, 0, 30.5f}));
    EXPECT_EQ(f.GetCurrentSampleIndex(), 30);
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 30.5f);
    // Back again.
    EXPECT_FALSE(f.Update(ZUN::GVector3{0, 0, 12.25f}));
    EXPECT_EQ(f.GetCurrentSampleIndex(), 12);
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 12.25f);
}

TEST(CurveFollower, LimitedMovesStopShortAndTheJumpCheckCatchesUp)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 200);
    CXR_CurveFollower f;
    f.SetSample(&s, &s.GetSample(10));
    // From sample 15 the point is 35.5 m away, from 30 it is 20.5 and from 60 only 9.5, so each
    // jump is taken because it comes nearer, even though the last one passes the point. The index
    // is then too high until a later walk goes back.
    f.Update(ZUN::GVector3{0, 0, 50.5f}, 5);
    // Five moves reach sample 15; the jump check then takes +15 (30) and, from there, +30.
    EXPECT_EQ(f.GetCurrentSampleIndex(), 60);
    // Ten moves back reach sample 50, where the point lies.
    f.Update(ZUN::GVector3{0, 0, 50.5f}, 10);
    EXPECT_EQ(f.GetCurrentSampleIndex(), 50);
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 50.5f);
}

// A point before the start moves the follower on to sample 1 while the distance left stays at the
// full 10 m. A point past the end stays on sample 10, and only there does Update return true.
TEST(CurveFollower, OpenSplineEndsReportTheLastSampleAndTheFirstHandsOver)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 11);
    CXR_CurveFollower f;
    f.SetSample(&s, &s.GetSample(0));
    EXPECT_FALSE(f.Update(ZUN::GVector3{0, 0, -3.0f}));
    EXPECT_EQ(f.GetCurrentSampleIndex(), 1);
    EXPECT_FLOAT_EQ(f.GetDistanceToEnd(), 10.0f);

    f.SetSample(&s, &s.GetSample(10));
    EXPECT_TRUE(f.Update(ZUN::GVector3{0, 0, 14.0f}));
    EXPECT_EQ(f.GetCurrentSampleIndex(), 10);

    const CXR_SplineInfo* sample = nullptr;
    const CXR_SampledSpline* spline = nullptr;
    f.SetSample(&s, &s.GetSample(7));
    // From sample 7, two ahead is 9. Six ahead would be 13, past the last index 10, so the last
    // sample is given and the return value true reports the cut.
    EXPECT_FALSE(f.GetAdjacentCrossSpline(2, sample, spline));
    EXPECT_EQ(sample, &s.GetSample(9));
    EXPECT_EQ(spline, &s);
    EXPECT_TRUE(f.GetAdjacentCrossSpline(6, sample, spline));
    EXPECT_EQ(sample, &s.GetSample(10));
    // GetSampleAt always wraps.
    EXPECT_EQ(f.GetSampleAt(5), &s.GetSample(1));
}

// The walk goes from 0.3 rad before the seam to 0.3 rad after it in steps of 0.01 rad, about 1 m
// each along the line. The points lie 1 m outside the ring, so the distance comes from the
// projection and not from the point's own path.
TEST(CurveFollower, ClosedSplineDistanceIsContinuousAcrossTheSeam)
{
    CXR_SampledSpline s;
    MakeRing(s, 120);
    CXR_CurveFollower f;
    f.Initialize(&s, nullptr, OnRing(-0.3f));
    // The first distance is taken at the same radius as the later ones, so the first difference is
    // a plain step too.
    f.Update(OnRing(-0.3f, 101.0f));
    float previous = f.GetDistanceToEnd();
    bool wrapped = false;
    for (int step = 1; step <= 60; ++step) {
        const float angle = -0.3f + 0.01f * float(step);
        f.Update(OnRing(angle, 101.0f));
        const float d = f.GetDistanceToEnd();
        if (d > previous) {
            // The only rise: from near 0 back to near the length, at the seam.
            EXPECT_LT(previous, 1.5f);
            EXPECT_GT(d, s.GetLength() - 1.5f);
            // Across the seam the step is what was left before it plus what has been used up after
            // it, so the two together must again be 1 m.
            EXPECT_NEAR(previous + (s.GetLength() - d), 1.0f, 0.1f);
            wrapped = true;
        } else {
            EXPECT_NEAR(previous - d, 1.0f, 0.1f) << step;
        }
        previous = d;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_NEAR(f.GetDistanceFromStart(), 0.3f * 100.0f, 0.5f);
}

// The segment follows the walk round a bend: a car driving the ring's way has it pointing
// ahead of the car (the race's wrong-way test holds the car's heading to it), not the way
// the ring ran where the follower was seated.
TEST(CurveFollower, TheSegmentIsTheOneTheWalkEndedOnRoundABend)
{
    CXR_SampledSpline s;
    MakeRing(s, 360);
    for (const float angle : {0.5f, 1.6f, 3.1f, 4.7f}) {
        CXR_CurveFollower f;
        f.Initialize(&s, nullptr, OnRing(0.01f));
        // Driven in small steps, as a car would, since the test is about the segment being renewed
        // by the walk and not by the seating.
        for (float a = 0.01f; a <= angle; a += 0.01f) f.Update(OnRing(a));
        // The derivative of the ring's position by angle, a unit vector along the driving
        // direction.
        const ZUN::GVector3 ahead{-std::sin(angle), 0, std::cos(angle)};
        const ZUN::GVector3 segment = f.GetSegment();
        const float length = std::sqrt(segment.LengthSq());
        ASSERT_GT(length, 1.0f) << angle;
        // 0.99 allows about 8 degrees, while samples are 1 degree apart. A segment kept from the
        // seat would already give only about 0.88 at 0.5 rad and fail.
        EXPECT_GT(segment.Dot(ahead) / length, 0.99f) << angle;
    }
}

// Without a sample the follower still has usable vectors: a unit forward and a segment that is not
// zero, so dividing by its length works. The index is -1 and Update returns true, as at an end.
TEST(CurveFollower, InitializeAtNoSampleGivesTheNeutralFrame)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 3);
    CXR_CurveFollower f;
    int owner = 0;
    f.InitializeAtSample(&s, nullptr, &owner, ZUN::GVector3{});
    EXPECT_EQ(f.GetUserData(), &owner);
    EXPECT_EQ(f.GetForward(), (ZUN::GVector3{1, 0, 0}));
    EXPECT_EQ(f.GetSegment(), (ZUN::GVector3{2, 0, 0}));
    EXPECT_EQ(f.GetCurrentSampleIndex(), -1);
    EXPECT_TRUE(f.Update(ZUN::GVector3{}));

    // Setting a spline afterwards seats the follower by position, and the neutral frame gives way
    // to that of the spline.
    f.SetSpline(1, &owner, &s, ZUN::GVector3{0, 0, 1.5f});
    EXPECT_EQ(f.GetStartIndex(), 1);
    EXPECT_FLOAT_EQ(f.GetDistanceFromStart(), 1.5f);
    SplineSampleFrame frame;
    f.GetSampleFrame(frame);
    EXPECT_EQ(frame.direction, (ZUN::GVector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(frame.distanceFromStart, 1.5f);
}

TEST(SplineRangeMapper, RangesProjectSortAndAnswerBySide)
{
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 101);
    curvelib::SplineRangeMapper m;
    using Range = curvelib::SplineRangeMapper::Range;
    // Added before the mapper has a spline, so the ranges hold only points and a length of -1;
    // SetSpline projects and sorts them. The first is given from 60 to 40 and has to become start
    // 40, length 20.
    m.AddRange(MemNew<Range>(ZUN::GVector3{0, 0, 60}, ZUN::GVector3{0, 0, 40}, curvelib::SplineRangeMapper::OnlyLeft));
    m.AddRange(MemNew<Range>(ZUN::GVector3{0, 0, 10}, ZUN::GVector3{0, 0, 50}));
    m.AddRange(MemNew<Range>(ZUN::GVector3{0, 0, 10}, ZUN::GVector3{0, 0, 20}));
    EXPECT_EQ(m.GetRanges()[0]->fLength, -1.0f); // no spline yet
    m.SetSpline(&s);
    ASSERT_EQ(m.GetRanges().Count(), 3u);
    // Reversed points are turned round; equal starts keep the order they were added in.
    EXPECT_EQ(m.GetRanges()[0]->fStartPos, 10.0f);
    EXPECT_EQ(m.GetRanges()[0]->fLength, 40.0f);
    EXPECT_EQ(m.GetRanges()[1]->fLength, 10.0f);
    EXPECT_EQ(m.GetRanges()[2]->fStartPos, 40.0f);
    EXPECT_EQ(m.GetRanges()[2]->fLength, 20.0f);

    // The first range in sorted order that holds the position wins: 50 is the end of range 0 and
    // also lies in range 2. The result 3, the count, means none. Side 1 finds the left-only range
    // at 55, side -1 does not, and 0 takes either side.
    EXPECT_EQ(m.FindRangeIndex(10.0f, 0), 0u);
    EXPECT_EQ(m.FindRangeIndex(50.0f, 0), 0u); // both ends inside
    EXPECT_EQ(m.FindRangeIndex(55.0f, 0), 2u);
    EXPECT_EQ(m.FindRangeIndex(55.0f, 1), 2u);
    EXPECT_EQ(m.FindRangeIndex(55.0f, -1), 3u);
    EXPECT_EQ(m.FindRange(55.0f, -1), nullptr);
    EXPECT_EQ(m.FindRangeIndex(5.0f, 0), 3u);

    // Both ranges starting at 10 hold 12; the one first in order, of length 40, goes, and the
    // shorter one then answers.
    EXPECT_TRUE(m.RemoveRange(12.0f, 0));
    EXPECT_EQ(m.GetRanges().Count(), 2u);
    EXPECT_EQ(m.FindRange(12.0f, 0)->fLength, 10.0f);
    EXPECT_FALSE(m.RemoveRange(99.0f, 0));
    m.ClearRanges();
    EXPECT_EQ(m.GetRanges().Count(), 0u);
}

TEST(SplineRangeMapper, RangeAcrossTheFinishOfALoopCoversTheRestOfTheLap)
{
    CXR_SampledSpline s;
    MakeRing(s, 100);
    const float step = s.GetLength() / 100.0f;
    curvelib::SplineRangeMapper m;
    m.SetSpline(&s);
    // Start two samples before the finish (sample 98), end two after (sample 2).
    m.AddRange(MemNew<curvelib::SplineRangeMapper::Range>(OnRing(6.2831853f * 98 / 100), OnRing(6.2831853f * 2 / 100)));
    const curvelib::SplineRangeMapper::Range& r = *m.GetRanges()[0];
    // The start projects to 98 steps and the end to 2, so the pair is turned round like any
    // reversed one. With a step of about 6.28 the range starts near 12.6 and is about 603 long;
    // the stretch over the finish is outside it.
    EXPECT_NEAR(r.fStartPos, 2.0f * step, 1e-3f);
    EXPECT_NEAR(r.fLength, 96.0f * step, 1e-3f);
    EXPECT_EQ(m.FindRange(s.GetLength() - 0.5f * step, 0), nullptr);
    EXPECT_NE(m.FindRange(50.0f * step, 0), nullptr);
}
