// Cameras that keep clear: the terrain and scenery collision, the photo camera's limits,
// the lift over other cars and the obstacle reactor, and the track ranges that tune them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PosedTarget.h"
#include "XmlFilesOnDisk.h"
#include "libs/cameralib/behaviours/BehavCollision.h"
#include "libs/cameralib/behaviours/BehavNearRectCollision.h"
#include "libs/cameralib/behaviours/BehavObstacleReactor.h"
#include "libs/cameralib/behaviours/BehavPhotoModeCollision.h"
#include "libs/cameralib/behaviours/BellEdgeEllipseCollision.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/NearRect.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/tests/SurfaceTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

// A flat ground at height 0 over 0..10 in x and z, a sample a metre.
struct FlatGround {
    CollisionLib::HeighMapTerrain map;
    SurfaceTest::FollowerPtr follower;
    FlatGround()
    {
        SurfaceTest::EnsureTestMaterials();
        const SurfaceTest::Bytes b =
            SurfaceTest::SingleHeightMapFile(11, 11, {0, 0, 0}, {10, 0, 10}, std::vector<uint16_t>(121, 0),
                                             {{"road", "TARMAC"}});
        EXPECT_TRUE(map.LoadFromMemory(b.data.data(), b.Size())) << map.GetLoadError();
        follower.reset(map.CreateFollowerAt(5.0f, 5.0f));
    }
};

// A manager whose line test answers from a script, and records the rays asked.
struct ScriptedWorld : CXR_CameraMng {
    struct Ray {
        V from, to;
    };
    std::vector<Ray> rays;
    std::vector<bool> hits;
    V hitPoint{0, 0, 0}, hitNormal{0, 1, 0};
    bool IsLineBlocked(const V& from, const V& to, V& point, V& normal) override
    {
        const bool hit = rays.size() < hits.size() && hits[rays.size()];
        rays.push_back({from, to});
        if (hit) {
            point = hitPoint;
            normal = hitNormal;
        }
        return hit;
    }
};

template <typename B>
struct Behaviour {
    typename B::SXR_Params p;
    B b;
    Behaviour() { b.Init(&p); }
};

struct Collision : ::testing::Test {
    FlatGround ground;
    ScriptedWorld mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    Collision()
    {
        car.Place(0.0f, {5, 0, 5});
        camtest::Follow(c, car);
        ground.follower->Update({5, 0, 5});
        c.targetState.terrainFollower = ground.follower.get();
        c.nearPlane = 1.0f;
        c.verticalFov = 1.5707964f;
        c.aspectRatio = 1.0f;
    }
    ~Collision() override
    {
        c.target = nullptr;
        c.targetState.terrainFollower = nullptr;
    }
    void Eye(const V& eye, const V& look)
    {
        c.position = eye;
        c.interest = look;
        c.up = {0, 1, 0};
        c.collisionOffset = {0, 0, 0};
    }
};

} // namespace

TEST_F(Collision, TheEyeIsLiftedAboveTheGround)
{

    Behaviour<CXR_BehavCollision> k;
    k.p.m_fCollisionNearPlaneFactor = 0.5f;
    struct Case {
        float height, expected;
        float nearPlane;
    } cases[] = {{0.1f, 0.1f, 1.0f}, {0.09f, 0.1f, 0.5f}, {-1.0f, 0.1f, 0.5f}, {3.0f, 3.0f, 1.0f}};
    for (const Case& e : cases) {
        Eye({5, e.height, 2}, {5, e.height, 8});
        c.nearPlane = 1.0f;
        k.b.Apply(c);
        EXPECT_NEAR(c.position.y, e.expected, 1e-6f) << e.height;
        EXPECT_NEAR(c.collisionOffset.y, e.expected - e.height, 1e-6f);
        EXPECT_EQ(c.nearPlane, e.nearPlane) << e.height;
    }
    // One ray was cast from above and ahead of the car to the eye each time.
    ASSERT_EQ(mng.rays.size(), 4u);
    EXPECT_EQ(mng.rays[0].from.y, 1.0f);
    EXPECT_EQ(mng.rays[0].from.z, 6.0f);
}

TEST_F(Collision, AnEyeOutsideTheTerrainIsPulledInAndRisesWithTheMove)
{
    Behaviour<CXR_BehavCollision> k;
    k.p.m_bUnleashFromVehicle = false;
    struct Case {
        float outside, rise;
    } cases[] = {{0.5f, 1.5f}, {1.0f, 3.0f}, {2.0f, 3.0f}};
    for (const Case& e : cases) {
        Eye({10.0f + e.outside, -0.6f, 5}, {5, 0, 5});
        k.b.Apply(c);
        EXPECT_NEAR(c.position.x, 10.0f, 1e-5f) << e.outside;
        EXPECT_NEAR(c.position.y, -0.6f + e.rise, 1e-5f) << e.outside;
    }
    // Unleashed (the default), the eye may stay outside.
    Behaviour<CXR_BehavCollision> free;
    Eye({12, 3, 5}, {5, 0, 5});
    free.b.Apply(c);
    EXPECT_EQ(c.position.x, 12.0f);
    // A zero length for the full elevation: any move rises fully.
    k.p.m_fCompenetrationLengthForMaxElevation = 0.0f;
    Eye({10.2f, -0.6f, 5}, {5, 0, 5});
    k.b.Apply(c);
    EXPECT_NEAR(c.position.y, 2.4f, 1e-5f);
    EXPECT_FLOAT_EQ(ElevationForMove(-0.6f, 2.4f, 0.0f, 0.0f), -0.6f);
    EXPECT_EQ(k.b.GetFollowersMade(), 1); // one clone in the behaviour's life
}

TEST_F(Collision, RaysMoveTheEyeToTheirHits)
{
    Behaviour<CXR_BehavCollision> one;
    mng.hits = {true};
    mng.hitPoint = {6, 0.5f, 3};
    Eye({5, 4, 1}, {5, 0, 5});
    one.b.Apply(c);
    EXPECT_EQ(c.position.x, 6.0f);
    EXPECT_EQ(c.position.z, 3.0f);
    EXPECT_EQ(c.position.y, 4.0f); // above the minimum elevation: its height kept
    EXPECT_NEAR(c.collisionOffset.x, 1.0f, 1e-6f);

    // Two rays: the first misses, the second still goes down to the near plane's centre and
    // its hit puts that centre there without a collision offset.
    Behaviour<CXR_BehavCollision> two;
    two.p.m_bOneRayTest = false;
    mng.rays.clear();
    mng.hits = {false, true};
    mng.hitPoint = {5, 2.5f, 3};
    Eye({5, 3, 2}, {5, 3, 8});
    two.b.Apply(c);
    ASSERT_EQ(mng.rays.size(), 2u);
    EXPECT_EQ(mng.rays[1].from.y, 1.0f); // from the car's height + 1 ...
    EXPECT_EQ(mng.rays[1].to.y, 3.0f);   // ... to the centre's
    EXPECT_NEAR(c.position.z + c.nearPlane, 3.0f, 1e-5f);
    EXPECT_NEAR(c.position.y, 2.5f, 1e-5f);
    EXPECT_EQ(c.collisionOffset.y, 0.0f);
    EXPECT_EQ(c.collisionOffset.z, 0.0f);
}

TEST_F(Collision, NearPlaneCornersAndTheTrackRangeMargin)
{
    CXR_SampledSpline spline;
    SurfaceTest::MakeStraightSpline(spline, 11);
    auto* specializer = MemNew<SplineParameterSpecializer>();
    specializer->Bind(&spline, &c);
    mng.SetSplineParameterSpecializer(specializer);
    struct TrackCar : camtest::PosedTarget {
        curvelib::AbstractCurveFollower<V> follower;
        const curvelib::AbstractCurveFollower<V>* GetSplineFollower() const override { return &follower; }
    } onTrack;
    onTrack.Place(0.0f, {5, 0, 5});
    onTrack.follower.m_fDistance = 5.0f;
    onTrack.follower.m_vPoint = {0, 0, 5};
    onTrack.follower.m_vAxis1 = {1, 0, 0};
    onTrack.follower.m_vAxis2 = {0, 1, 0};
    camtest::Follow(c, onTrack);

    Behaviour<CXR_BehavCollision> k;
    k.p.m_fNearPlaneMargin = 1.0f;
    // The eye itself is high enough; its near plane's lower corners are underground.
    Eye({5, 0.5f, 2}, {5, 0.5f, 8});
    k.b.Apply(c);
    EXPECT_NEAR(c.position.y, 1.1f, 1e-5f); // corner lifted to 0.1 over the ground
    for (float margin : {0.0f, -1.0f}) {
        auto* range = MemNew<SplineParameterSpecializer::SpecialCollisionRange>();
        range->vStartPoint = {0, 0, 2};
        range->vEndPoint = {0, 0, 8};
        range->m_fCollisionNearPlaneMargin = margin;
        specializer->RemoveAllRanges();
        specializer->AddRange(range);
        Eye({5, 0.5f, 2}, {5, 0.5f, 8});
        k.b.Apply(c);
        EXPECT_NEAR(c.position.y, margin == 0.0f ? 0.5f : 1.1f, 1e-5f) << margin;
    }
    EXPECT_EQ(k.b.GetFollowersMade(), 2); // each follower cloned once, then only copied
    c.target = nullptr;
    mng.SetSplineParameterSpecializer(nullptr);
}

TEST_F(Collision, PhotoModeKeepsItsBandItsCeilingAndItsSweep)
{
    Behaviour<CXR_BehavPhotoModeCollision> k;
    k.p.m_fMinDistFromTarget = 3.0f;
    k.p.m_fNearPlaneMargin = 0.0f;
    Eye({5, 2, 5}, {5, 2, 9});
    k.b.OnActivate(c);
    Eye({5, 0, 3}, {5, 0, 1}); // 2 from the car
    k.b.Apply(c);
    EXPECT_NEAR(c.position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(c.interest.z, 0.0f, 1e-5f); // moved alike
    Eye({5, 0, 5}, {5, 0, 9}); // on the car: left alone by the band
    k.b.Apply(c);
    EXPECT_EQ(c.position.z, 5.0f);
    EXPECT_NEAR(c.photoModeHeight, 0.1f - 0.1f + c.position.y, 1e-5f);

    // A small move keeps the sweep's origin; a hit leaves the centre 0.01 off the surface.
    Behaviour<CXR_BehavPhotoModeCollision> sweep;
    sweep.p.m_fNearPlaneMargin = 0.0f;
    Eye({2, 3, 2}, {2, 3, 9});
    sweep.b.OnActivate(c);
    Eye({2, 3, 2}, {2, 3, 9});
    sweep.b.Apply(c);
    const V origin = sweep.b.GetRayOrigin();
    Eye({2.3f, 3, 2}, {2.3f, 3, 9});
    sweep.b.Apply(c);
    EXPECT_EQ(sweep.b.GetRayOrigin().x, origin.x);
    mng.rays.clear();
    mng.hits = {true};
    mng.hitPoint = {4, 3, 3};
    mng.hitNormal = {-1, 0, 0};
    Eye({5, 3, 2}, {5, 3, 9});
    sweep.b.Apply(c);
    EXPECT_NEAR(c.position.x, 3.99f, 1e-5f);
    EXPECT_NEAR(c.position.z + c.nearPlane, 3.0f, 1e-5f);

    // The ceiling over the terrain.
    Behaviour<CXR_BehavPhotoModeCollision> low;
    low.p.m_fMaxHeightFromTerrain = 4.0f;
    low.p.m_fNearPlaneMargin = 0.0f;
    mng.hits.clear();
    Eye({2, 3, 2}, {2, 3, 9});
    low.b.OnActivate(c);
    Eye({2, 9, 2}, {2, 9, 9});
    low.b.Apply(c);
    EXPECT_NEAR(c.position.y, 4.0f, 1e-5f);
    EXPECT_NEAR(c.photoModeHeight, 4.0f, 1e-5f);

    // The near-rect collision changes nothing.
    Behaviour<CXR_BehavNearRectCollision> rect;
    Eye({1, -3, 1}, {2, 2, 2});
    rect.b.Apply(c);
    EXPECT_EQ(c.position.y, -3.0f);
    EXPECT_EQ(c.interest.x, 2.0f);
}

TEST(BellEdgeCollision, TheNearPlaneRidesOverTheBellsOfOtherCars)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    c.targetState.followerValue = 1.0f;
    c.nearPlane = 0.1f;
    c.verticalFov = 0.5f;
    c.position = {0, 0.5f, 0};
    c.interest = {0, 0.5f, 10};
    c.up = {0, 1, 0};
    Behaviour<CXR_BellEdgeEllipseCollision> bell;
    bell.b.Apply(c); // no cars: the corners to the ground
    ZUN::GVector3 corners[4];
    NearRect::Compute(c).Corners(1.0f, corners);
    EXPECT_NEAR(std::min(std::min(corners[0].y, corners[1].y), std::min(corners[2].y, corners[3].y)), 1.0f, 1e-5f);

    // An upright car resting 0.3 above the ground under a corner: ground + 0.6 there.
    ZUN::GMatrix upright = ZUN::GMatrix::IDENTITY;
    BellEllipse shape;
    shape.Set({1.0f, 0.3f, 1.5f}, 200.0f);
    c.obstacles.PushBack({&upright, {0, 1.3f, 0.5f}, {0, 0, 0}});
    EXPECT_NEAR(shape.HeightAt(c, {0, 0, 0}, {0, 0, -0.5f}), 1.6f, 1e-5f);
    // An ellipse coordinate q = e (3 for a car on the ground) adds nothing. With the
    // projections over the squared radii, q = 3 lies 6.75 ahead of the centre.
    c.obstacles[0].position = {0, 1.0f, 0.5f};
    EXPECT_NEAR(shape.HeightAt(c, {0, 0, 6.75f}, {0, 0, -0.5f}), 1.0f, 1e-5f);
    // Two equal bells over the point: their sum softly limited.
    c.obstacles[0].position = {0, 1.3f, 0.5f};
    c.obstacles.PushBack({&upright, {0, 1.3f, 0.5f}, {0, 0, 0}});
    const float mean = 0.6f;
    EXPECT_NEAR(shape.HeightAt(c, {0, 0, 0}, {0, 0, -0.5f}) - 1.0f,
                mean * (1.0f + 0.35f * (1.0f - std::exp(-1.0f / 0.35f))), 1e-5f);
    EXPECT_EQ(SoftLimitUnit(-1.0f, 2.0f), 0.0f);
    EXPECT_EQ(SoftLimitUnit(0.5f, 2.0f), 0.5f);
    EXPECT_EQ(SoftLimit(-1.0f, 0.0f, 0.0f), 0.0f);

    // The reactor names the first car holding the near plane's centre.
    c.obstacles.Clear();
    c.BeginFrame();
    ZUN::GMatrix far = ZUN::GMatrix::IDENTITY;
    c.obstacles.PushBack({&far, {40, 0, 0}, {0, 0, 0}});
    c.obstacles.PushBack({nullptr, {0, 0.5f, 0.1f}, {0, 0, 0}}); // not shown
    c.obstacles.PushBack({&upright, {0, 0.5f, 0.3f}, {0, 0, 0}});
    c.obstacles.PushBack({&upright, {0, 0.5f, 0.2f}, {0, 0, 0}});
    Behaviour<CXR_BehavObstacleReactor> reactor;
    reactor.b.Apply(c);
    EXPECT_EQ(c.switchRequest, 2);
    c.obstacles.Clear();
}

TEST(SplineParameterSpecializer, RangesBySideAndPlace)
{
    CXR_SampledSpline spline;
    SurfaceTest::MakeStraightSpline(spline, 101);
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    SplineParameterSpecializer s;
    s.Bind(&spline, &c);
    EXPECT_EQ(s.GetCurrentRange(), &s.GetDefaultRange()); // no car
    EXPECT_EQ(s.GetDefaultRange().m_fCollisionNearPlaneMargin, -1.0f);
    struct TrackCar : camtest::PosedTarget {
        curvelib::AbstractCurveFollower<V> follower;
        const curvelib::AbstractCurveFollower<V>* GetSplineFollower() const override { return &follower; }
    } car;
    car.follower.m_vAxis1 = {0, 1, 0};
    car.follower.m_vAxis2 = {0, 0, 1}; // their cross product points across the road, along x
    c.target = &car;
    auto add = [&](float from, float to, curvelib::SplineRangeMapper::RangeType side, float margin) {
        auto* r = MemNew<SplineParameterSpecializer::SpecialCollisionRange>();
        r->vStartPoint = {0, 0, from};
        r->vEndPoint = {0, 0, to};
        r->eRangeType = side;
        r->m_fCollisionNearPlaneMargin = margin;
        s.AddRange(r);
    };
    add(20, 40, curvelib::SplineRangeMapper::OnlyLeft, 1.0f);
    add(30, 50, curvelib::SplineRangeMapper::BothSides, 2.0f);
    auto at = [&](float distance, float x) {
        car.follower.m_fDistance = distance;
        car.follower.m_vPoint = {0, 0, distance};
        car.Place(0.0f, {x, 0, distance});
        return s.GetCurrentRange()->m_fCollisionNearPlaneMargin;
    };
    const V across = CrossOf(car.follower.m_vAxis1, car.follower.m_vAxis2);
    const float leftX = across.x >= 0.0f ? -1.0f : 1.0f; // (T - P) . across <= 0: side +1
    EXPECT_EQ(at(35, leftX), 1.0f);   // overlap: the earlier start
    EXPECT_EQ(at(35, -leftX), 2.0f);  // the other side: only the range of both sides
    EXPECT_EQ(at(50, -leftX), 2.0f);  // the end lies inside
    EXPECT_EQ(at(60, leftX), -1.0f);  // none: the default
    at(70, leftX);
    s.RemoveCurrentRange(); // nothing here: no change
    EXPECT_EQ(s.GetRanges().Count(), 2u);
    at(45, leftX);
    s.AddRangeHere();
    EXPECT_EQ(s.GetRanges().Count(), 3u);
    EXPECT_EQ(at(48, -leftX), 2.0f); // the earlier start still wins
    EXPECT_EQ(at(54, -leftX), 0.0f); // the new stretch: "NoClamp", margin 0, to 55
    s.RemoveAllRanges();
    EXPECT_EQ(s.GetCurrentRange(), &s.GetDefaultRange());
    c.target = nullptr;
}

TEST(SplineParameterSpecializer, LoadsFromItsFileAndPlacesTheRangesOnTheSpline)
{
    camtest::XmlFilesOnDisk disk;
    auto* s = static_cast<SplineParameterSpecializer*>(XmlMetadataSerializer().LoadObject(
        (std::string(QEL_TEST_DATA) + "/files/Specializer.xml").c_str(), SplineParameterSpecializer::GetMetaClass()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_DefaultRange.m_fCollisionNearPlaneMargin, 0.25f);
    ASSERT_EQ(s->GetRanges().Count(), 2u);
    CXR_SampledSpline spline;
    SurfaceTest::MakeStraightSpline(spline, 101);
    CXR_CameraMng mng;
    s->Bind(&spline, &mng.GetContext());
    const auto* first = dynamic_cast<const SplineParameterSpecializer::SpecialCollisionRange*>(s->GetRanges()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fStartPos, 20.0f);
    EXPECT_EQ(first->fLength, 20.0f);
    EXPECT_EQ(first->m_fCollisionNearPlaneMargin, 0.5f);
    EXPECT_TRUE(first->m_CollisionCateogory.IsEqual(ZUN::CObjectId("Tunnel")));
    EXPECT_EQ(s->FindRange(65.0f, 0), s->GetRanges()[1]);
    EXPECT_EQ(s->GetCurrentRange(), &s->m_DefaultRange); // no car yet
    MemDeleteObject(s);
}
