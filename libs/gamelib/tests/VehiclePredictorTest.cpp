// The owner's prediction of its own car in an online race: a private copy of the race's car
// driven on by the race's own physics step (the shipped configuration: the chassis in a
// Bullet world, driving aids on, the player's analogue pad), the budget that hands the rest
// of the path to constant velocity, and the follow steering that aims a car at the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrivingWorldSetup.h"
#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "game/input/InputPeripheral.h"
#include "game/phantom/tests/PhantomTestCar.h"
#include "game/phantom/tests/PhantomTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/FollowSteering.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VehiclePredictor.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/physics/VehicleStepper.h"
#include "platform/engine/InputManager.h"

namespace VehiclePredictorTest {

using RaceTest::ReadStageSource;

std::string StateBytes(const Physics::Vehicle& v)
{
    NET::BitStream s(VehiclePredictor::kStateCapacity);
    v.Physics::Vehicle::WriteState(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

ZUN::GVector3 Unpacked(const NetPackedState& r)
{
    NetPhantomState s;
    UnpackNetPhantomState(r, s);
    return s.position;
}

float Horizontal(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The player's car alone on the sample stage, as the game sets it up, its pad held.
class PredictedRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        RaceTest::SetUpDrivingWorld(ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        RaceTest::FillSettings(settings, 1);
        RaceTest::DriveTestCarsWithAids(settings);
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        car = race.GetVehicleManager()->GetVehicle(0)->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        car->FollowTerrain(ground);
        car->PlaceOnGround({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
        ASSERT_TRUE(Physics::VehicleStepper::IsCarriedBy(*car, car->GetWorld()));
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\n"
                                         "MODE0_ACCELERATE axis RT +\n"
                                         "MODE0_RIGHT axis LX +\n"
                                         "MODE0_LEFT axis LX -\n"));
        input.SetPadConnected(0, true);
        pad.SetControlMode(0);
        pad.SetActionMapIndex(input.FindActionMap("GameActionMap", 0));
        pad.DestroyFilter();
        race.SetInputPeripheral(0, &pad);
        period = GetRaceCycleLength();
    }
    void TearDown() override
    {
        // The prediction's car was built from the race's settings: it goes before the race.
        predictor.Destroy();
        race.Release();
        m_files.Close();
    }
    void Step()
    {
        race.FixedStep();
        race.StepVehiclesPhysics(GetRaceCycleLength());
        race.StepRaceClock();
        ++tick;
    }
    // Full throttle up the stage for two seconds, then the pad's stick held to the side
    // until the car turns steadily (on the stage's right half, turning toward its left).
    void DriveIntoATurn(float steer)
    {
        car->PlaceOnGround({5.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f});
        input.SetAxis(0, "RT", 1.0f);
        input.SetAxis(0, "LX", 0.0f);
        for (int s = 0; s < 50; ++s) Step();
        input.SetAxis(0, "LX", steer);
        for (int s = 0; s < 14; ++s) Step();
    }

    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    CXR_PhysicsComponent* car = nullptr;
    ZUN::CInputManager input;
    InputPeripheral pad;
    VehiclePredictor predictor;
    float period = 0.04f;
    uint32_t tick = 1;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(PredictedRace, APredictedPathFollowsASteadyTurnBetterThanConstantVelocity)
{
    DriveIntoATurn(0.5f);
    ASSERT_GT(car->GetSpeed(), 5.0f) << "the car is under way";
    std::string why;
    ASSERT_TRUE(predictor.Create(*car, period, &why)) << why;
    ASSERT_TRUE(Physics::VehicleStepper::IsCarriedBy(*predictor.GetCar(), predictor.GetCar()->GetWorld()))
        << "the copy's chassis is in a Bullet world too";
    EXPECT_NE(predictor.GetCar()->GetWorld(), car->GetWorld()) << "a world of its own: the real car is not stepped";

    ScopedManualClock clock; // no budget runs out
    PredictionSchedule schedule;
    schedule.interval = PredictionSchedule::IntervalFor(period);
    NetPackedState predicted[5], constant[5];
    SyncVehiclePredictionFiller filler(predicted);
    const std::string before = StateBytes(*car);
    ASSERT_EQ(predictor.Run(VehiclePredictor::kBudgetMicroseconds, tick, schedule, *car, filler),
              VehiclePredictor::Outcome::Complete);
    EXPECT_EQ(schedule.count, 5);
    EXPECT_EQ(schedule.startTick, tick);
    EXPECT_EQ(schedule.currentTick, tick + 4u * uint32_t(schedule.interval));
    EXPECT_EQ(StateBytes(*car), before) << "predicting leaves the real car as it was";

    NetPhantomState now;
    now.Reset();
    now.Capture(*car);
    now.position = car->m_oReference.m_vPos;
    PredictionSchedule cvSchedule = schedule;
    ExtrapolatePath(now, false, period, tick, cvSchedule, constant);

    // The real car drives on with the pad as it was; where it is at each sample's step.
    ZUN::GVector3 actual[5];
    actual[0] = car->m_oReference.m_vPos;
    const ZUN::GVector3 heading0{car->m_oReference.m_mRotation.m[2][0], 0, car->m_oReference.m_mRotation.m[2][2]};
    for (int k = 1; k < 5; ++k) {
        for (int s = 0; s < schedule.interval; ++s) Step();
        actual[k] = car->m_oReference.m_vPos;
    }
    const ZUN::GVector3 heading4{car->m_oReference.m_mRotation.m[2][0], 0, car->m_oReference.m_mRotation.m[2][2]};
    const float turned = std::acos(std::clamp((heading0.x * heading4.x + heading0.z * heading4.z) /
                                                  (std::hypot(heading0.x, heading0.z) * std::hypot(heading4.x, heading4.z)),
                                              -1.0f, 1.0f));
    ASSERT_GT(turned, 0.15f) << "the car really turns over the predicted time";

    float predictedError = 0.0f, constantError = 0.0f;
    for (int k = 0; k < 5; ++k) {
        predictedError += Horizontal(Unpacked(predicted[k]), actual[k]);
        constantError += Horizontal(Unpacked(constant[k]), actual[k]);
    }
    // The copy steps as the race steps the car: only the samples' rounding is left.
    EXPECT_LT(Horizontal(Unpacked(predicted[4]), actual[4]), 0.02f) << "the last sample is where the car got to";
    EXPECT_LT(predictedError, 0.25f * constantError)
        << "predicted " << predictedError << " m against constant velocity " << constantError << " m";
}

TEST_F(PredictedRace, WithATrackTheCopyIsSteeredTowardItAfterTheFirstSteps)
{
    DriveIntoATurn(0.5f);
    // The stage's centre line straight up +z, on the car's left while it turns right.
    std::vector<CXR_SplineInfo> samples(201);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].m_vPosition = {5.0f, 0.0f, float(i)};
        samples[i].m_fDistanceToEnd = float(samples.size() - 1 - i);
    }
    CXR_SampledSpline line;
    line.Assign(samples.data(), int(samples.size()), 200.0f, false);
    CXR_CurveFollower follower;
    follower.Reset(&line, car->m_oReference.m_vPos);
    const int sampleBefore = follower.GetCurrentSampleIndex();

    std::string why;
    ASSERT_TRUE(predictor.Create(*car, period, &why)) << why;
    ScopedManualClock clock;
    PredictionSchedule free, led;
    free.interval = led.interval = PredictionSchedule::IntervalFor(period);
    NetPackedState own[5], toward[5];
    SyncVehiclePredictionFiller ownFiller(own), towardFiller(toward);
    ASSERT_EQ(predictor.Run(VehiclePredictor::kBudgetMicroseconds, tick, free, *car, ownFiller),
              VehiclePredictor::Outcome::Complete);
    predictor.SetTrackFollower(&follower);
    ASSERT_EQ(predictor.Run(VehiclePredictor::kBudgetMicroseconds, tick, led, *car, towardFiller),
              VehiclePredictor::Outcome::Complete);
    EXPECT_NEAR(Unpacked(toward[0]).x, Unpacked(own[0]).x, 1e-3f) << "both start from the real car";
    // The car turns toward -x; steered at the line on its other side it turns less.
    EXPECT_GT(Unpacked(toward[4]).x, Unpacked(own[4]).x + 0.05f);
    EXPECT_EQ(follower.GetCurrentSampleIndex(), sampleBefore) << "the real car's follower is copied, never moved";
}

TEST_F(PredictedRace, ThePadsRightGivesAPositiveSteeringByteThatTurnsACarHeadingPlusZTowardMinusX)
{
    // The follow steering's sign rests on this: the world is right-handed, y up.
    DriveIntoATurn(0.35f);
    EXPECT_GT(int(int8_t(car->GetDriverInput().cSteer)), 0);
    for (int s = 0; s < 10; ++s) Step();
    EXPECT_LT(car->m_oReference.m_vPos.x, 4.0f);
    EXPECT_LT(car->m_oReference.m_mRotation.m[2][0], -0.2f) << "heading turned toward -x";
}

// Advances the hand-driven clock by the given time at each sample it records.
struct SlowFiller : IPredictionFiller {
    explicit SlowFiller(NetPackedState* records) : inner(records) {}
    void Fill(const PredictionSchedule& schedule, const Physics::Vehicle& simulated) override
    {
        inner.Fill(schedule, simulated);
        PerformanceClock::AdvanceMicroseconds(1);
        ++filled;
    }
    SyncVehiclePredictionFiller inner;
    int filled = 0;
};

TEST_F(PredictedRace, ASpentBudgetStopsAfterTheStepAndTheNextCallGoesOnWithoutRestarting)
{
    DriveIntoATurn(0.3f);
    std::string why;
    ASSERT_TRUE(predictor.Create(*car, period, &why)) << why;
    ScopedManualClock clock;
    PredictionSchedule schedule;
    schedule.interval = PredictionSchedule::IntervalFor(period);
    NetPackedState records[5];
    SlowFiller filler(records);
    // Budget 0: each call takes the sample due and one step more, then stops.
    ASSERT_EQ(predictor.Run(0, tick, schedule, *car, filler), VehiclePredictor::Outcome::OutOfTime);
    EXPECT_EQ(schedule.count, 1);
    EXPECT_EQ(schedule.currentTick, tick + 1);
    const uint64_t steps = predictor.GetSimulatedSteps();
    EXPECT_EQ(steps, 1u);
    ASSERT_EQ(predictor.Run(0, tick + 1, schedule, *car, filler), VehiclePredictor::Outcome::OutOfTime);
    EXPECT_EQ(schedule.count, 2) << "an unfinished path goes on";
    EXPECT_EQ(schedule.startTick, tick);
    EXPECT_EQ(schedule.currentTick, tick + uint32_t(schedule.interval) + 1);
    int calls = 2;
    while (calls < 10 && predictor.Run(0, tick + 2, schedule, *car, filler) != VehiclePredictor::Outcome::Complete)
        ++calls;
    EXPECT_EQ(schedule.count, 5);
    EXPECT_EQ(filler.filled, 5);
    EXPECT_EQ(predictor.GetSimulatedSteps(), uint64_t(4 * schedule.interval)) << "no step taken twice";
    // A full path restarts at the next call, from the real car.
    ASSERT_EQ(predictor.Run(VehiclePredictor::kBudgetMicroseconds + 1000000, tick + 9, schedule, *car, filler),
              VehiclePredictor::Outcome::Complete);
    EXPECT_EQ(schedule.startTick, tick + 9);
    EXPECT_NEAR(Unpacked(records[0]).x, car->m_oReference.m_vPos.x, 0.01f);
    EXPECT_NEAR(Unpacked(records[0]).z, car->m_oReference.m_vPos.z, 0.01f);
}

// Moves the hand-driven clock on by 4 ms at every step of the car it watches.
struct SlowSteps : Physics::VehicleLifecycleObserver {
    void OnStepped() override { PerformanceClock::AdvanceMicroseconds(4000); }
};

TEST_F(PredictedRace, WhenTheBudgetRunsOutTheRestOfThePathIsCarriedOnAtThePredictedCarsVelocity)
{
    DriveIntoATurn(0.5f);
    std::string why;
    ASSERT_TRUE(predictor.Create(*car, period, &why)) << why;
    SlowSteps slow;
    SubscriberHelper<Physics::VehicleLifecycleObserver> subscription(&slow);
    const_cast<CXR_PhysicsComponent*>(predictor.GetCar())->SubscribeLifecycle(subscription);
    ScopedManualClock clock;
    SyncVehicle owner({}, car, true, period);
    owner.SetPredictor(&predictor);
    NET::BitStream entry;
    ASSERT_TRUE(owner.WriteState(entry, tick)) << "the path is complete all the same";
    EXPECT_EQ(owner.GetShortenedPredictionCount(), 1u);
    const PredictionSchedule& schedule = owner.GetSchedule();
    EXPECT_EQ(schedule.count, 5);
    // 4 ms a step against 9 ms: the third step passes the budget.
    EXPECT_EQ(predictor.GetSimulatedSteps(), 3u);

    NET::BitStream compact(VehiclePredictor::kStateCapacity);
    car->WriteCompactState(compact);
    // Past the length, the flag, the car's state and its input.
    entry.SetCursor(32 + 1 + compact.GetBitLength() + 8 * SyncVehicle::kInputBytes);
    uint32_t sent = 0;
    NetPhantomState path[5];
    ASSERT_EQ(NetPhantomPacket::Read(entry, sent, path, true), 5);
    const Physics::Vehicle& copy = *predictor.GetCar();
    for (int k = 1; k < 5; ++k) {
        const uint32_t ahead = path[k].tick - (tick + 3);
        EXPECT_EQ(path[k].tick, tick + uint32_t(k * schedule.interval));
        const ZUN::GVector3 expected = copy.m_oReference.m_vPos + copy.m_oReference.m_vSpeed * (float(ahead) * period);
        EXPECT_NEAR(path[k].position.x, expected.x, 0.03f) << k;
        EXPECT_NEAR(path[k].position.z, expected.z, 0.03f) << k;
    }
}

// A car at the origin heading +z (its right on -x), moving; a straight line of samples 1 m
// apart along +z at x = `side`.
struct FollowRig {
    explicit FollowRig(float side, float speed = 10.0f)
    {
        std::vector<CXR_SplineInfo> v(200);
        for (size_t i = 0; i < v.size(); ++i) {
            v[i].m_vPosition = {side, 0.0f, float(i) - 50.0f};
            v[i].m_fDistanceToEnd = float(v.size() - 1 - i);
        }
        line.Assign(v.data(), int(v.size()), float(v.size() - 1), false);
        car.vehicle.m_fMaxSteer = 0.6f;
        car.vehicle.SetPose({0.0f, 0.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, speed});
        car.vehicle.RefreshState();
        follower.Reset(&line, {side, 0.0f, 0.0f});
    }
    CXR_SampledSpline line;
    PhantomTest::Car car;
    CXR_CurveFollower follower;
};

TEST(FollowSteering, AimsAtTheTrackSixSamplesAheadByTheAngleOverTheSteeringRange)
{
    const struct {
        float side;
        float angle; // to the sample 6 m ahead
    } cases[] = {{0.0f, 0.0f}, {-2.0f, std::atan2(2.0f, 6.0f)}, {2.0f, -std::atan2(2.0f, 6.0f)}, {-60.0f, 1.4711277f}};
    for (const auto& c : cases) {
        FollowRig rig(c.side);
        const float range = rig.car.vehicle.GetMaxSteer();
        ASSERT_GT(range, 0.0f);
        const int expected = int(std::clamp(127.0f / range * c.angle, -127.0f, 127.0f));
        EXPECT_NEAR(int(ComputeFollowSteering(&rig.car.vehicle, &rig.follower)), expected, 1) << c.side;
        EXPECT_TRUE(FollowSteeringApplies(&rig.car.vehicle, &rig.follower));
    }
    FollowRig rig(2.0f);
    CXR_CurveFollower unbound;
    EXPECT_EQ(ComputeFollowSteering(&rig.car.vehicle, &unbound), 0) << "a follower on no spline";
    EXPECT_EQ(ComputeFollowSteering(nullptr, &rig.follower), 0);
    EXPECT_FALSE(FollowSteeringApplies(&rig.car.vehicle, &unbound));
    FollowRig standing(2.0f, 0.0f);
    EXPECT_FALSE(FollowSteeringApplies(&standing.car.vehicle, &standing.follower)) << "a car standing still";
}

TEST(FollowSteering, AReplicaMovingOnItsTrackIsSteeredAtItAndAStandingOneKeepsTheSentSteering)
{
    for (const float speed : {10.0f, 0.0f}) {
        // The owner steers hard left; the track lies to the right (-x).
        PhantomTest::Car driven;
        driven.vehicle.SetPose({0, 0, 0}, ZUN::GQuaternion::IDENTITY, {0, 0, speed});
        driven.vehicle.m_sInput.cSteer = uint8_t(int8_t(-100));
        SyncVehicle owner({}, &driven.vehicle, true, 0.04f);
        NET::BitStream entry;
        ASSERT_TRUE(owner.WriteState(entry, 50));

        FollowRig rig(-2.0f, speed);
        SyncVehicle replica({}, &rig.car.vehicle, false, 0.04f);
        replica.SetTrackFollower(&rig.follower);
        entry.SetCursor(0);
        ASSERT_TRUE(replica.ReadState(entry, 52));
        replica.PreUpdate(52, 0.04f);
        replica.PreUpdate(53, 0.04f); // the applied entry's car, re-aimed before it drives
        const int steer = int(int8_t(rig.car.vehicle.m_sInput.cSteer));
        if (speed > 0.0f) {
            EXPECT_EQ(steer, int(ComputeFollowSteering(&rig.car.vehicle, &rig.follower)));
            EXPECT_GT(steer, 0) << "toward the track on the right";
        } else {
            EXPECT_EQ(steer, -100) << "the owner's steering as sent";
        }
        EXPECT_EQ(int(int8_t(replica.GetInputCopy().cSteer)), steer);
    }
}

} // namespace VehiclePredictorTest
