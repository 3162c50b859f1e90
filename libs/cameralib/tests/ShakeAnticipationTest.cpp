// Cameras that feel the car: the continuous shake, the landing kick, the pass-by tremor,
// the hand-held wander, the lead ahead of the car and the reaction to braking.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraRig.h"
#include "PosedTarget.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/genericlib/Memory.h"
#include "libs/cameralib/behaviours/BehavAnticipation.h"
#include "libs/cameralib/behaviours/BehavBrakeAffector.h"
#include "libs/cameralib/behaviours/BehavLandingShake.h"
#include "libs/cameralib/behaviours/BehavShake.h"
#include "libs/cameralib/behaviours/BehavTargetNoise.h"
#include "libs/cameralib/behaviours/BehavVibration.h"
#include "libs/cameralib/core/CameraMng.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

// A car whose speed and engine load are variables; it counts how often the load is read.
struct LoadedCar : camtest::PosedTarget {
    float load = 0.5f;
    mutable int loadReads = 0;
    V velocity{0, 0, 0};
    LoadedCar() { AddStateVar<LoadedCar>("Load", &LoadedCar::Load); }
    float Load() const
    {
        ++loadReads;
        return load;
    }
    const V* GetVelocity() const override { return &velocity; }
};

struct Feel : ::testing::Test {
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    LoadedCar car;
    Feel()
    {
        camtest::Follow(c, car);
        c.gameTimeStep = c.realTimeStep = 0.02f;
        Frame({0, 2, -6}, {0, 1, 0});
    }
    ~Feel() override { c.target = nullptr; }
    void Frame(const V& eye, const V& look)
    {
        c.BeginFrame();
        c.position = eye;
        c.interest = look;
        c.up = {0, 1, 0};
    }
};

template <typename B>
struct ShakeBehaviour {
    typename B::SXR_Params p;
    B b;
    ShakeBehaviour() { b.Init(&p); }
};

} // namespace

TEST_F(Feel, ShakeGoesToTheVibrationOffsetsOrStraightToTheView)
{
    ShakeBehaviour<CXR_BehavShake> shake;
    shake.p.m_bForceMaxVivration = true;
    shake.b.OnActivate(c);
    Frame({0, 2, -6}, {0, 1, 0});
    shake.b.Apply(c);
    EXPECT_EQ(c.position.y, 2.0f); // the defaults touch only the look-at side's offset
    EXPECT_EQ(c.interest.y, 1.0f);
    EXPECT_EQ(c.targetVibrationOffset.x, 0.0f);
    EXPECT_NEAR(c.targetVibrationOffset.y, 0.1f * std::cos(0.02f * 40.0f), 1e-6f);
    EXPECT_EQ(c.cameraVibrationOffset.y, 0.0f);

    shake.p.m_eCombineOperation = eDirectEffect;
    shake.p.m_bCameraVibration = true;
    shake.b.OnActivate(c);
    Frame({0, 2, -6}, {0, 1, 0});
    shake.b.Apply(c);
    const float w = 0.1f * std::cos(0.02f * 40.0f);
    EXPECT_NEAR(c.position.y, 2.0f + w, 1e-6f);
    EXPECT_NEAR(c.interest.y, 1.0f + w, 1e-6f);
    EXPECT_EQ(c.targetVibrationOffset.y, 0.0f);

    // Exponent 2 on the signal, its sign kept.
    ShakeBehaviour<CXR_BehavShake> shaped;
    shaped.p.m_bForceMaxVivration = true;
    shaped.p.m_fNoiseLinearity = 2.0f;
    shaped.b.OnActivate(c);
    c.gameTimeStep = 0.06f; // cos(2.4) is about -0.74
    Frame({0, 2, -6}, {0, 1, 0});
    shaped.b.Apply(c);
    const float v = std::cos(0.06f * 40.0f);
    EXPECT_NEAR(c.targetVibrationOffset.y, -0.1f * v * v, 1e-6f);
    EXPECT_LT(v, 0.0f);
}

TEST_F(Feel, ForcedShakesStillReadTheirDependencies)
{
    ShakeBehaviour<CXR_BehavShake> shake;
    shake.p.m_bForceMaxVivration = true;
    shake.p.m_sAmplitudeDependency.m_sInputName = "Load";
    shake.p.m_sFrequencyDependency.m_sInputName = "Load";
    shake.b.OnActivate(c);
    const int before = car.loadReads;
    shake.b.Apply(c);
    EXPECT_EQ(car.loadReads - before, 2);
    // Not forced: the load scales the amplitude.
    shake.p.m_bForceMaxVivration = false;
    shake.p.m_sFrequencyDependency.m_sInputName = "";
    car.load = 0.5f;
    shake.b.OnActivate(c);
    Frame({0, 2, -6}, {0, 1, 0});
    shake.b.Apply(c);
    EXPECT_NEAR(c.targetVibrationOffset.y, 0.05f, 1e-6f); // frequency 0: cos 0
    // The signal runs on the clock its record names: real time goes on while the game pauses.
    for (bool gameTime : {true, false}) {
        ShakeBehaviour<CXR_BehavShake> clocked;
        clocked.p.m_bForceMaxVivration = true;
        clocked.p.m_sNoiseConfig.m_bUseGameTime = gameTime;
        clocked.b.OnActivate(c);
        c.gameTimeStep = 0.0f;
        c.realTimeStep = 0.02f;
        Frame({0, 2, -6}, {0, 1, 0});
        clocked.b.Apply(c);
        EXPECT_EQ(c.targetVibrationOffset.y == 0.1f, gameTime) << gameTime; // cos 0 while paused
        c.gameTimeStep = 0.02f;
    }
    // Looking back switches it off.
    c.lookBack = true;
    Frame({0, 2, -6}, {0, 1, 0});
    shake.b.Apply(c);
    EXPECT_EQ(c.targetVibrationOffset.y, 0.0f);
    c.lookBack = false;
}

TEST_F(Feel, ALandingKicksInSwingsScaledByItsHardness)
{
    ShakeBehaviour<CXR_BehavLandingShake> landing;
    landing.b.OnActivate(c);
    for (float vy : {0.0f, -4.0f, -8.0f, -1.0f}) {
        car.velocity.y = vy;
        Frame({0, 2, -6}, {0, 1, 0});
        landing.b.Apply(c);
        EXPECT_EQ(landing.b.GetRemaining(), 0u);
    }
    car.velocity.y = -1.0f; // the speed stops growing: the landing is over, and it was hard
    Frame({0, 2, -6}, {0, 1, 0});
    landing.b.Apply(c);
    EXPECT_NEAR(landing.b.GetAmplitude().y, 1.2f, 1e-6f); // k = (7 - 1) / 10
    EXPECT_LT(landing.b.GetOffset().y, 0.0f); // the first swing goes down
    EXPECT_NEAR(c.position.y - 2.0f, landing.b.GetOffset().y, 1e-6f);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frame({0, 2, -6}, {0, 1, 0});
        landing.b.Apply(c);
        lowest = std::min(lowest, landing.b.GetOffset().y);
        highest = std::max(highest, landing.b.GetOffset().y);
    }
    EXPECT_GT(highest, 0.0f); // then up
    EXPECT_EQ(landing.b.GetRemaining(), 0u);
    // Paused, nothing moves.
    const V offset = landing.b.GetOffset();
    c.gameTimeStep = 0.0f;
    Frame({0, 2, -6}, {0, 1, 0});
    landing.b.Apply(c);
    EXPECT_EQ(landing.b.GetOffset().y, offset.y);

    // None or one swing moves nothing.
    for (int shakes : {0, 1}) {
        ShakeBehaviour<CXR_BehavLandingShake> few;
        few.p.m_uiNumShakes = shakes;
        few.b.OnActivate(c);
        c.gameTimeStep = 0.02f;
        for (float vy : {0.0f, -4.0f, -8.0f, -1.0f, -1.0f, -1.0f, -1.0f}) {
            car.velocity.y = vy;
            Frame({0, 2, -6}, {0, 1, 0});
            few.b.Apply(c);
            EXPECT_EQ(c.position.y, 2.0f) << shakes;
        }
    }
}

TEST_F(Feel, APassingCarMakesATracksideCameraTremble)
{
    ShakeBehaviour<CXR_BehavVibration> tremor;
    tremor.p.vSpring[0] = {10, 1, 0.5f};
    tremor.p.vSpring[1] = {12, 2, 0.5f};
    tremor.p.fMaxVibTime = 1.0f;
    tremor.p.fDelayBeforeStart = 0.1f;
    tremor.b.OnActivate(c);
    c.targetState.speed = 15.0f;
    // The camera stands 15 to the side; the car drives past it along z.
    car.Place(0.0f, {0, 0, -1});
    c.targetState.matrix = car.matrix;
    Frame({15, 0, 0}, {0, 0, 0});
    tremor.b.Apply(c);
    car.Place(0.0f, {0, 0, 1});
    c.targetState.matrix = car.matrix;
    Frame({15, 0, 0}, {0, 0, 0});
    tremor.b.Apply(c);
    // Speed 15 and 15 away: a quarter of each amplitude (the amplitude enters squared).
    const float d = 1.0f - std::sqrt(15.0f * 15.0f + 1.0f) / 30.0f;
    EXPECT_NEAR(tremor.b.GetSpring(0).speed, std::pow(1.0f * 0.5f * d, 2.0f) * 100.0f, 1e-3f);
    EXPECT_NEAR(tremor.b.GetSpring(1).speed, std::pow(2.0f * 0.5f * d, 2.0f) * 144.0f, 1e-3f);
    // The look-at point waits for the delay, then trembles.
    Frame({15, 0, 0}, {0, 0, 0});
    tremor.b.Apply(c);
    EXPECT_EQ(c.interest.y, 0.0f);
    for (int i = 0; i < 10; ++i) {
        Frame({15, 0, 0}, {0, 0, 0});
        tremor.b.Apply(c);
    }
    EXPECT_NE(c.interest.y, 0.0f);
    // Paused: the springs hold.
    c.gameTimeStep = 0.0f;
    const float held = tremor.b.GetSpring(0).displacement;
    tremor.b.Apply(c);
    EXPECT_EQ(tremor.b.GetSpring(0).displacement, held);
}

TEST_F(Feel, TheHandHeldWanderWaitsThenWanders)
{
    CXR_BehavTargetNoise::SetSharedSeed(12345u);
    ShakeBehaviour<CXR_BehavTargetNoise> wander;
    wander.b.OnActivate(c);
    c.targetState.speed = 20.0f;
    int frame = 0;
    for (; frame < 40; ++frame) { // 0.8 s
        Frame({0, 2, -20}, {0, 1, 0});
        wander.b.Apply(c);
        ASSERT_EQ(c.interest.x, 0.0f) << frame;
        ASSERT_EQ(c.interest.y, 1.0f) << frame;
    }
    for (; frame < 60; ++frame) {
        Frame({0, 2, -20}, {0, 1, 0});
        wander.b.Apply(c);
    }
    EXPECT_TRUE(c.interest.x != 0.0f || c.interest.y != 1.0f);
    c.gameTimeStep = 0.0f;
    const float held = wander.b.GetSpring(0).displacement;
    wander.b.Apply(c);
    EXPECT_EQ(wander.b.GetSpring(0).displacement, held);
}

TEST_F(Feel, TheLeadGrowsAtTheCentreAndShrinksAtTheEdges)
{
    ShakeBehaviour<CXR_BehavAnticipation> lead;
    lead.b.OnActivate(c);
    c.viewportWidth = 1000.0f;
    c.viewportHeight = 500.0f;
    struct Case {
        float x, y, change;
    } cases[] = {{500, 250, 0.0175f}, {900, 250, -0.06f}, {1200, 250, -0.26f}};
    for (const Case& k : cases) {
        lead.b.OnActivate(c);
        c.targetState.screenPosition = {k.x, k.y};
        Frame({0, 2, -6}, {0, 1, 0});
        lead.b.Apply(c);
        EXPECT_NEAR(lead.b.GetMultiplier(), 7.0f + k.change, 1e-5f) << k.x;
        EXPECT_NEAR(c.interest.z, lead.b.GetMultiplier(), 1e-5f); // ahead along the heading
    }
    c.targetState.screenPosition = {500, 250};
    for (int i = 0; i < 1000; ++i) lead.b.Apply(c);
    EXPECT_EQ(lead.b.GetMultiplier(), 15.0f);
    c.targetState.screenPosition = {2000, 250};
    for (int i = 0; i < 100; ++i) lead.b.Apply(c);
    EXPECT_EQ(lead.b.GetMultiplier(), 0.0f);
}

TEST_F(Feel, BrakingMovesTheViewAtOnceAndLetsGoSlowly)
{
    ShakeBehaviour<CXR_BehavBrakeAffector> brake;
    brake.p.m_sDependency.m_sInputName = "Load";
    brake.p.m_vPositionDelta = {0, 0, 2};
    brake.p.m_vInterest = {0, 0, 10};
    brake.p.m_fFocalDelta = 10.0f;
    c.gameTimeStep = 1.0f / 60.0f;
    car.load = 0.0f;
    brake.b.OnActivate(c);
    car.load = 1.0f;
    Frame({0, 2, -6}, {0, 1, 0});
    c.verticalFov = 1.0f;
    brake.b.Apply(c);
    EXPECT_NEAR(c.position.z, -4.0f, 1e-5f); // the whole move at once
    EXPECT_NEAR(c.interest.z, 10.0f, 1e-5f);
    EXPECT_NEAR(c.verticalFov, 1.0f + 10.0f * 0.017453292f, 1e-5f);
    car.load = 0.0f;
    for (int i = 0; i < 6; ++i) brake.b.Apply(c);
    EXPECT_NEAR(brake.b.GetEffect(), 0.5f, 0.01f);
    c.target = nullptr; // without a car nothing moves
    Frame({0, 2, -6}, {0, 1, 0});
    brake.b.Apply(c);
    EXPECT_EQ(c.position.z, -6.0f);
}

TEST(FeelInTheManager, OffsetsJoinTheViewAndTheCarIsFoundOnTheScreen)
{
    camtest::CameraRig rig;
    auto* cam = MemNew<CXR_StillCamera::SXR_Params>();
    cam->m_bLocalToVehicle = true;
    cam->m_vPosition = {0, 2, -6};
    cam->m_vAt = {0, 0, 0};
    auto* shake = MemNew<CXR_BehavShake::SXR_Params>();
    shake->m_bForceMaxVivration = true;
    cam->AddBehaviour(shake);
    cam->AddBehaviour(MemNew<CXR_BehavAnticipation::SXR_Params>());
    rig.Add(cam);
    rig.Start();
    ZUN::SViewport viewport;
    viewport.Width = 800;
    viewport.Height = 600;
    rig.engine.SetViewport(viewport);
    rig.Run(0.02f);
    rig.Run(0.02f);
    const CameraContext& c = rig.Context();
    // The car as the last frame showed it: across the middle, below the look-at point that
    // leads it, well inside the screen.
    EXPECT_NEAR(c.targetState.screenPosition.x, 400.0f, 0.5f);
    EXPECT_GT(c.targetState.screenPosition.y, 300.0f);
    EXPECT_LT(c.targetState.screenPosition.y, 450.0f);
    // So the lead grows; the look-at point is the car, the lead ahead of it and the shake's
    // offset on top.
    auto* lead = static_cast<CXR_BehavAnticipation*>(rig.mng.GetEntry(0)->GetBehaviour(1));
    const float before = lead->GetMultiplier();
    rig.Run(0.02f);
    EXPECT_GT(lead->GetMultiplier(), before);
    EXPECT_NEAR(c.interest.z, lead->GetMultiplier(), 1e-4f);
    EXPECT_NEAR(c.interest.y, c.targetVibrationOffset.y, 1e-6f);
    EXPECT_NE(c.targetVibrationOffset.y, 0.0f);
}
