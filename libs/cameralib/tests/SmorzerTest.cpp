// The spring-damper smoothing: its integration and sub-steps, and the smorzer behaviour
// that puts the eye, look-at point and up vector through it.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraRig.h"
#include "libs/cameralib/behaviours/BehavSmorzer.h"
#include "libs/cameralib/behaviours/HalvingTimeFilterVector3.h"
#include "libs/cameralib/behaviours/SpringDamperFilter.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/genericlib/Memory.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

void ExpectSame(const V& a, const V& b) // bit for bit
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

SpringDamperFilter Spring(float frequency, float correction, float friction, const V& at, const V& velocity)
{
    SpringDamperFilter f;
    f.SetCoefficients(frequency, correction, friction);
    f.Reset(at, velocity);
    return f;
}

} // namespace

TEST(SpringDamper, LongFramesAreSplitIntoSubStepsTowardsTheMovingTarget)
{
    const V start{0, 0, 0}, target{1, 2, 3}, targetVelocity{4, 0, 0};
    SpringDamperFilter advanced = Spring(1.0f, 0.6f, 0.1f, start, {0, 0, 0});
    SpringDamperFilter manual = advanced;
    advanced.Advance(0.1f, target, targetVelocity);
    // 0.1 s at 1 Hz: steps of 0.035, 0.035 and 0.03, each towards the target of its start.
    const float h = 0.1f;
    float covered = 0.0f;
    const V v0{0, 0, 0};
    for (int i = 0; i < 2; ++i) {
        const float k = covered / h;
        manual.Step(0.035f, start + (target - start) * k, v0 + (targetVelocity - v0) * k);
        covered += 0.035f;
    }
    manual.Step(h - covered, target, targetVelocity);
    ExpectSame(advanced.GetValue(), manual.GetValue());
    ExpectSame(advanced.GetVelocity(), manual.GetVelocity());

    // The single-step forms make one step over the whole frame.
    SpringDamperFilter once = Spring(1.0f, 0.6f, 0.1f, start, {0, 0, 0});
    SpringDamperFilter oneStep = once;
    once.StepEstimated(0.1f, target);
    oneStep.Step(0.1f, target, target * (1.0f / 0.1f));
    ExpectSame(once.GetValue(), oneStep.GetValue());

    // No time, or time backwards, changes nothing and keeps the last target.
    SpringDamperFilter idle = Spring(1.0f, 0.6f, 0.0f, start, {0, 0, 0});
    SpringDamperFilter fresh = idle;
    for (float dt : {0.0f, -0.1f}) {
        idle.StepEstimated(dt, target);
        idle.AdvanceEstimated(dt, target);
        ExpectSame(idle.GetValue(), start);
    }
    idle.StepEstimated(0.1f, {5, 5, 5});
    fresh.StepEstimated(0.1f, {5, 5, 5});
    ExpectSame(idle.GetValue(), fresh.GetValue());
}

TEST(SpringDamper, UndampedItSwingsAtItsFrequencyDampedItSettles)
{
    struct Case {
        float frequency;
    } cases[] = {{1.0f}, {2.5f}};
    for (const Case& k : cases) {
        SpringDamperFilter f = Spring(k.frequency, 0.0f, 0.0f, {1, 0, 0}, {0, 0, 0});
        const float dt = 1.0f / 1200.0f;
        float t = 0.0f, last = 1.0f, firstDown = -1.0f, secondDown = -1.0f;
        for (int i = 0; i < 6000 && secondDown < 0.0f; ++i) {
            t += dt;
            const float x = f.Advance(dt, {0, 0, 0}, {0, 0, 0}).x;
            if (last > 0.0f && x <= 0.0f) (firstDown < 0.0f ? firstDown : secondDown) = t;
            last = x;
        }
        ASSERT_GT(secondDown, 0.0f);
        EXPECT_NEAR(secondDown - firstDown, 1.0f / k.frequency, 0.01f / k.frequency);
    }
    SpringDamperFilter damped = Spring(1.0f, 0.6f, 0.0f, {1, 0, 0}, {0, 0, 0});
    float lowest = 1.0f;
    for (int i = 0; i < 300; ++i) lowest = std::min(lowest, damped.Advance(1.0f / 60.0f, {0, 0, 0}, {0, 0, 0}).x);
    EXPECT_LT(lowest, 0.0f); // a small overshoot
    EXPECT_GT(lowest, -0.2f);
    EXPECT_NEAR(damped.GetValue().x, 0.0f, 1e-3f);
}

TEST(SpringDamper, AFrequencyOfZeroOrBelowStepsOnceAFrame)
{
    for (float frequency : {0.0f, -1.0f, -0.5f}) {
        SpringDamperFilter f = Spring(frequency, 0.6f, 0.0f, {0, 0, 0}, {1, 0, 0});
        SpringDamperFilter single = f;
        f.Advance(0.25f, {3, 0, 0}, {0, 0, 0}); // would never end splitting by a negative step
        single.Step(0.25f, {3, 0, 0}, {0, 0, 0});
        ExpectSame(f.GetValue(), single.GetValue());
    }
}

TEST(HalvingTimeFilterVector3, FactorFollowsTheStepAndAResetTakesTheInput)
{
    HalvingTimeFilterVector3 f;
    f.Reset(0.1f, 0.1f, {0, 0, 0});
    EXPECT_FLOAT_EQ(f.GetFactor(), 0.5f);
    EXPECT_FLOAT_EQ(f.Update({2, 0, 0}, 0.1f).x, 1.0f);
    EXPECT_FLOAT_EQ(f.Update({2, 0, 0}, 0.2f).x, 1.75f); // a new step, a new factor
    f.ResetOnNextUpdate();
    EXPECT_FLOAT_EQ(f.Update({-4, 1, 0}, 0.2f).y, 1.0f);
    EXPECT_FALSE(f.IsResetPending());
    f.Reset(0.1f, 0.0f, {0, 0, 0});
    EXPECT_FLOAT_EQ(f.Update({3, 0, 0}, 0.1f).x, 3.0f);
}

namespace {

// A smorzer behaviour run directly on a manager's context.
struct Smorzer : ::testing::Test {
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    CXR_BehavSmorzer::SXR_Params p;
    CXR_BehavSmorzer b;
    camtest::PosedTarget car;

    Smorzer()
    {
        camtest::Follow(c, car);
        c.gameTimeStep = c.realTimeStep = 0.1f;
        c.position = {0, 1, -5};
        c.interest = {0, 0.5f, 0};
        c.up = {0, 1, 0};
        b.Init(&p);
    }
    ~Smorzer() override { c.target = nullptr; }
    void Start() { b.OnActivate(c); }
    void Frame(const V& eye, const V& look = {0, 0.5f, 0}, const V& up = {0, 1, 0})
    {
        c.position = eye;
        c.interest = look;
        c.up = up;
        b.Apply(c);
    }
};

} // namespace

TEST_F(Smorzer, ACutLeavesTheCamerasViewAsWritten)
{
    p.m_bApplyOnTarget = true;
    Start();
    Frame({3, 1, -5}, {1, 0, 0}, {0.2f, 1, 0});
    EXPECT_LT(c.position.x, 3.0f); // smoothed
    c.cut = true;
    Frame({8, 2, 1}, {4, 0.5f, 2}, {0, 1, 0.3f});
    ExpectSame(c.position, {8, 2, 1});
    ExpectSame(c.interest, {4, 0.5f, 2});
    ExpectSame(c.up, {0, 1, 0.3f});
    ExpectSame(b.GetPositionFilter().GetValue(), {8, 2, 1});
}

TEST_F(Smorzer, TheClockItStepsWith)
{
    struct Case {
        bool gameTime, mixTimes, reversed, workOnNegative;
        float gameStep, realStep;
        bool moves;
    } cases[] = {
        {true, false, false, false, 0.1f, 0.1f, true},
        {true, false, false, false, 0.0f, 0.1f, false},  // a paused game holds the view
        {false, false, false, false, 0.0f, 0.1f, true},  // real time goes on smoothing
        {false, true, false, false, 0.0f, 0.1f, false},  // mixed: game time
        {false, true, true, false, 0.1f, 0.1f, false},   // backwards: the estimate ignores it
        {true, false, true, true, 0.1f, 0.1f, true},     // backwards kept forwards
    };
    for (const Case& k : cases) {
        CXR_BehavSmorzer::SXR_Params q;
        q.m_bUseGameTime = k.gameTime;
        q.m_bMixTimes = k.mixTimes;
        q.m_bWorkOnNegativeTime = k.workOnNegative;
        CXR_BehavSmorzer s;
        s.Init(&q);
        c.gameTimeStep = 0.1f;
        c.gameTimeReversed = false;
        c.position = {0, 1, -5};
        s.OnActivate(c);
        c.gameTimeStep = k.gameStep;
        c.realTimeStep = k.realStep;
        c.gameTimeReversed = k.reversed;
        c.position = {4, 1, -5};
        s.Apply(c);
        EXPECT_EQ(c.position.x != 0.0f, k.moves) << k.gameTime << k.mixTimes << k.reversed << k.workOnNegative;
    }
    c.gameTimeReversed = false;
}

TEST_F(Smorzer, AxesLeftLiveAndTheClampingBox)
{
    p.m_bPositionApplyYAxis = false;
    Start();
    Frame({2, 6, -5});
    EXPECT_EQ(c.position.y, 6.0f);
    EXPECT_LT(c.position.x, 2.0f);

    // Two metres of lag along the car's forward axis: held half a metre behind the live point
    // and the filter restarted there.
    CXR_BehavSmorzer::SXR_Params q;
    q.m_bClampLocalPosition = true;
    CXR_BehavSmorzer s;
    s.Init(&q);
    c.position = {0, 0, 0};
    s.OnActivate(c);
    c.position = {0, 0, 2};
    s.Apply(c);
    EXPECT_NEAR(c.position.z, 1.5f, 1e-5f);
    ExpectSame(s.GetPositionFilter().GetValue(), c.position);
    ExpectSame(s.GetPositionFilter().GetVelocity(), c.targetState.velocity);
}

TEST_F(Smorzer, TheDependencyBlendsTheSpringOnlyWhenItsValueChanges)
{
    p.m_fExtraNaturalFrequency = 4.0f;
    p.m_sDependency.m_sInputName = "Speed";
    car.speed = 1.0f;
    Start();
    EXPECT_FLOAT_EQ(b.GetPositionFilter().GetMaximumStep(), 0.035f); // base frequency at activation
    Frame({0, 1, -5});
    EXPECT_FLOAT_EQ(b.GetPositionFilter().GetMaximumStep(), 0.035f / 4.0f);
    car.speed = 0.5f;
    Frame({0, 1, -5});
    EXPECT_FLOAT_EQ(b.GetPositionFilter().GetMaximumStep(), 0.035f / 2.5f);
    // Activated again while the dependency still reads its last value: the base stays.
    EXPECT_TRUE(b.IsCheckerSubscribed());
    b.OnDeactivate(c);
    EXPECT_FALSE(b.IsCheckerSubscribed());
    Start();
    Frame({0, 1, -5});
    EXPECT_FLOAT_EQ(b.GetPositionFilter().GetMaximumStep(), 0.035f);
}

TEST(SmorzerInTheManager, ACutAnnouncedAfterItRanRestartsTheNextFrame)
{
    camtest::CameraRig rig;
    auto* cam = MemNew<CXR_StillCamera::SXR_Params>();
    cam->m_bLocalToVehicle = true;
    cam->m_vPosition = {0, 2, -6};
    cam->AddBehaviour(MemNew<CXR_BehavSmorzer::SXR_Params>());
    rig.Add(cam);
    rig.Start();
    rig.Run(0.02f); // the first frame is a cut, announced at its end
    rig.Run(0.02f);
    // The car jumps 30 m back past the camera: the smoothed eye still trails, so the view
    // turns round, which the manager announces as a cut after the behaviours ran.
    rig.car.Place(0.0f, {0, 0, -30});
    rig.Run(0.02f);
    EXPECT_GT(rig.Context().position.z, -20.0f); // still trailing
    rig.car.Place(0.0f, {0, 0, -31});
    rig.Run(0.02f);
    EXPECT_FLOAT_EQ(rig.Context().position.z, -37.0f); // on the live point at once
    rig.Run(0.02f); // the view turned round again in that frame: one more restart
    rig.car.Place(0.0f, {0, 0, -40});
    rig.Run(0.02f);
    EXPECT_GT(rig.Context().position.z, -45.0f); // and smoothing again
}
