// The computer drivers' racing lines shaped from a track line: inside on the bend, outside
// before and after it, smoothed, never closer to a border than the margin; the race's AI
// manager hands the shaped copies to the drivers and leaves the play rules' line alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AITestTrack.h"
#include "PlayTestSupport.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/RacingLineShaper.h"

namespace RacingLineShaperTest {

// 100 m straight, a 50 m bend of 90 degrees to the left (towards +x), 100 m straight.
std::vector<ZUN::GVector3> Bend() { return AITest::CentreLine({{100.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 90.0f}, {100.0f, 0.0f, 0.0f}}); }

AITrackData::RacingLine Params()
{
    AITrackData::RacingLine p;
    p.OffsetPerCurvature = 60.0f; // 1.2 m on a 50 m bend
    p.BorderMargin = 1.5f;
    p.Approach = 1.0f;
    p.Exit = 0.5f;
    p.Distance = 30.0f;
    p.Curvature = 0.005f;
    p.Passes = 0;
    return p;
}

// The bend's centre: 50 m to the left (+x) of where it starts at z = 100.
const ZUN::GVector3 kCentre{50.0f, 0.0f, 100.0f};

float FromCentre(const ZUN::GVector3& p) { return std::hypot(p.x - kCentre.x, p.z - kCentre.z); }

TEST(RacingLineShaper, TheLineKeepsToTheInsideOfTheBendAndTheOutsideBeforeAndAfterIt)
{
    CXR_SampledSpline source, shaped;
    RaceTest::DrawLine(source, Bend(), false);
    ASSERT_TRUE(RacingLineShaper::Shape(source, Params(), shaped));
    ASSERT_EQ(shaped.GetSampleCount(), source.GetSampleCount());
    // Mid-bend (the bend runs from sample 50 to about 89): 1.2 m towards the centre.
    const int mid = 70;
    EXPECT_NEAR(FromCentre(shaped.GetSample(mid).m_vPosition), FromCentre(source.GetSample(mid).m_vPosition) - 1.2f, 0.05f);
    EXPECT_NEAR(shaped.GetSample(mid).m_fLeftWidth, 6.0f - 1.2f, 0.05f);
    EXPECT_NEAR(shaped.GetSample(mid).m_fRightWidth, 6.0f + 1.2f, 0.05f);
    // Approaching on the straight: 1 m to the outside (away from +x).
    EXPECT_NEAR(shaped.GetSample(35).m_vPosition.x, -1.0f, 1e-3f);
    // Leaving, within 30 m of the bend: half a metre to the outside of the bend behind.
    const int after = 100;
    EXPECT_NEAR(FromCentre(shaped.GetSample(after).m_vPosition), FromCentre(source.GetSample(after).m_vPosition) + 0.5f, 0.05f);
    // The play rules' distances stand.
    for (int i = 0; i < source.GetSampleCount(); i += 17)
        EXPECT_EQ(shaped.GetSample(i).m_fDistanceToEnd, source.GetSample(i).m_fDistanceToEnd) << i;
    EXPECT_EQ(shaped.GetLength(), source.GetLength());
}

TEST(RacingLineShaper, NoSampleIsMovedCloserToABorderThanTheMargin)
{
    CXR_SampledSpline source, shaped;
    RaceTest::DrawLine(source, Bend(), false);
    AITrackData::RacingLine p = Params();
    p.OffsetPerCurvature = 240.0f; // 4.8 m: beyond 6 - 1.5
    p.Approach = 4.6f;
    ASSERT_TRUE(RacingLineShaper::Shape(source, p, shaped));
    for (int i = 0; i < shaped.GetSampleCount(); ++i) {
        EXPECT_GT(shaped.GetSample(i).m_fLeftWidth, 1.5f) << i;
        EXPECT_GT(shaped.GetSample(i).m_fRightWidth, 1.5f) << i;
    }
    EXPECT_EQ(shaped.GetSample(70).m_vPosition.x, source.GetSample(70).m_vPosition.x) << "too far: not moved";
    EXPECT_EQ(shaped.GetSample(35).m_vPosition.x, 0.0f);
}

TEST(RacingLineShaper, SmoothingPullsAKinkTowardsItsNeighboursWithinTheMargin)
{
    std::vector<ZUN::GVector3> points;
    for (int i = 0; i < 21; ++i) points.push_back({i == 10 ? 3.0f : 0.0f, 0.0f, 2.0f * float(i)});
    CXR_SampledSpline source, shaped;
    RaceTest::DrawLine(source, points, false);
    AITrackData::RacingLine p;
    p.Curvature = 10.0f; // nothing counts as a bend: only the smoothing moves samples
    p.Passes = 1;
    ASSERT_TRUE(RacingLineShaper::Shapes(p));
    ASSERT_TRUE(RacingLineShaper::Shape(source, p, shaped));
    EXPECT_LT(std::fabs(shaped.GetSample(10).m_vPosition.x), 1.5f) << "the kink is pulled in";
    EXPECT_GT(shaped.GetSample(9).m_vPosition.x, 0.0f) << "its neighbours move towards it";
    p.Passes = 20;
    ASSERT_TRUE(RacingLineShaper::Shape(source, p, shaped));
    EXPECT_LT(std::fabs(shaped.GetSample(10).m_vPosition.x), 0.5f);
    for (int i = 0; i < shaped.GetSampleCount(); ++i) {
        EXPECT_GE(shaped.GetSample(i).m_fLeftWidth, 1.5f - 1e-4f) << i;
        EXPECT_GE(shaped.GetSample(i).m_fRightWidth, 1.5f - 1e-4f) << i;
    }
    EXPECT_FALSE(RacingLineShaper::Shapes(AITrackData::RacingLine{})) << "the defaults leave the lines alone";
}

TEST(RacingLineShaper, TheDriversRaceOnTheShapedLineAndThePlayRulesOnTheTrackLine)
{
    AIConfig::GetInstance()->Clear();
    RaceTest::PlayRig rig(2);
    RaceTest::DrawLine(rig.play->EditTrackSpline(0), Bend(), false);
    rig.play->UpdateSplineRecords();
    CXR_CarAIComponent ai[2];
    for (int i = 0; i < 2; ++i) {
        ai[i].Owner = rig.manager->GetVehicle(i);
        rig.manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
    }
    rig.Place(0, {0.0f, 0.0f, 2.0f});
    rig.Place(1, {0.0f, 0.0f, 10.0f});
    rig.manager->GetAITrackData().Line = Params();
    rig.play->StartRace();
    rig.manager->StartAI();
    const CXR_SampledSpline* track = rig.play->GetTrackSpline(0);
    const CXR_SampledSpline* racing = ai[1].GetLine(0);
    ASSERT_NE(racing, nullptr);
    EXPECT_NE(racing, track);
    EXPECT_EQ(racing, rig.manager->GetAIManager().GetRacingLine(0));
    EXPECT_NEAR(FromCentre(racing->GetSample(70).m_vPosition), FromCentre(track->GetSample(70).m_vPosition) - 1.2f, 0.05f);
    EXPECT_EQ(track->GetSample(70).m_fLeftWidth, 6.0f) << "the play rules' line is not moved";
    // A restart keeps the same copy (the drivers' followers point into it).
    rig.manager->StartAI();
    EXPECT_EQ(rig.manager->GetAIManager().GetRacingLine(0), racing);
    for (int i = 0; i < 2; ++i) rig.manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
    AIConfig::GetInstance()->Clear();
}

} // namespace RacingLineShaperTest
