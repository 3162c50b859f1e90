// Computer drivers racing as the game ships them: sample cars with their chassis in the
// race's Bullet world, stepped through the one vehicle stepper by the race, each driven by
// its car AI (the shipped parameters) along a stage of straights, bends and a hairpin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "AITestTrack.h"
#include "DrivingWorldSetup.h"
#include "PlayTestSupport.h"
#include "SampleInstallation.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehicleStepper.h"

namespace AIDriveTest {

// The stage: 1 km of straights and bends of 40 to 150 m with a hairpin, then 300 m to
// the finish and a 300 m run-out past it.
std::vector<AITest::Piece> Stage()
{
    return {{120.0f, 0.0f, 0.0f},  {0.0f, 150.0f, 40.0f}, {80.0f, 0.0f, 0.0f},  {0.0f, 60.0f, -70.0f},
            {60.0f, 0.0f, 0.0f},   {0.0f, 40.0f, 90.0f},  {100.0f, 0.0f, 0.0f}, {0.0f, 18.0f, -170.0f},
            {120.0f, 0.0f, 0.0f},  {0.0f, 80.0f, 60.0f},  {450.0f, 0.0f, 0.0f}};
}

class AIRace : public ::testing::Test {
protected:
    static constexpr int kCars = 4;

    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        AIConfig::GetInstance()->Clear();
        std::string report;
        ASSERT_TRUE(AIConfig::GetInstance()->Load(&report)) << report;
        EXPECT_TRUE(report.empty()) << report;
        points = AITest::CentreLine(Stage());
        RaceTest::SetUpDrivingWorld(AITest::FlatGround(points), ground);
        if (HasFatalFailure()) return;

        RaceTest::FillSettings(settings, kCars, 0);
        for (int i = 0; i < kCars; ++i) {
            CVehicleCfg* p = settings.Partecipant[size_t(i)];
            p->Vehicle = ZUN::CObjectId("TestCar");
            p->Pilot = ZUN::CObjectId(("AI_Driver_" + std::to_string(i % 3 + 1)).c_str());
            p->RealismSettings.bAutoTransmission = true;
        }
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        manager = race.GetVehicleManager();
        CXR_PlayManager* play = manager->GetPlayManager();
        RaceTest::DrawLine(play->EditTrackSpline(0), points, false);
        play->UpdateSplineRecords();
        for (int i = 0; i < kCars; ++i) {
            CXR_BaseVehicle* v = manager->GetVehicle(i);
            plays[i].m_iVehicleIndex = i;
            v->SetPlayComponent(&plays[i]);
            ai[i].Owner = v;
            v->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
            cars[i] = v->GetPhysicsComponent();
            ASSERT_NE(cars[i], nullptr);
            cars[i]->FollowTerrain(ground);
            // Two by two on the start straight, 10 m between rows.
            cars[i]->PlaceOnGround({i % 2 ? -2.5f : 2.5f, 0.0f, 40.0f - 10.0f * float(i / 2)}, {0.0f, 0.0f, 1.0f});
            cars[i]->AddObserver(&events[i]);
        }
        play->SetStartPoint({0.0f, 0.0f, 0.0f});
        play->StartRace();
        manager->StartAI();
    }
    void TearDown() override
    {
        for (int i = 0; i < kCars; ++i)
            if (cars[i]) cars[i]->RemoveObserver(&events[i]);
        race.Release();
        AIConfig::GetInstance()->Clear();
        m_files.Close();
    }
    // One race step as the race's schedule runs it: inputs, the play rules and the
    // computer drivers, the physics of every car, the clock.
    void Step()
    {
        const float dt = GetRaceCycleLength();
        race.FixedStep();
        race.VehiclesPrePhysicsUpdate(dt);
        race.StepVehiclesPhysics(dt);
        race.VehiclesPostPhysicsStep(dt);
        race.StepRaceClock();
    }
    float Along(int i) const
    {
        const CXR_SplineInfo* s = plays[i].GetCurrentSample();
        const CXR_SampledSpline* line = plays[i].GetSpline();
        return s && line ? line->GetLength() - s->m_fDistanceToEnd : 0.0f;
    }

    std::vector<ZUN::GVector3> points;
    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    CXR_BaseVehicleManager* manager = nullptr;
    CXR_QelPlayComponent plays[kCars];
    CXR_CarAIComponent ai[kCars];
    CXR_PhysicsComponent* cars[kCars] = {};
    RaceTest::EventLog events[kCars];

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(AIRace, FourComputerDriversFinishTheStageOnTheRoadWithoutRespawnAndCloseTogether)
{
    for (int i = 0; i < kCars; ++i) {
        ASSERT_TRUE(Physics::VehicleStepper::IsCarriedBy(*cars[i], cars[i]->GetWorld())) << i;
        EXPECT_TRUE(cars[i]->IsAIDriven()) << i;
        EXPECT_STREQ(ai[i].GetStateName(), "FollowSpline") << i;
    }
    const float finish = manager->GetPlayManager()->GetTrackSpline(0)->GetLength() - 300.0f;
    float finishedAt[kCars];
    float worstOutside[kCars] = {};
    float worstAt[kCars] = {};
    std::fill(std::begin(finishedAt), std::end(finishedAt), -1.0f);
    const float dt = GetRaceCycleLength();
    float t = 0.0f;
    for (int step = 0; step < int(240.0f / dt); ++step) {
        Step();
        t += dt;
        bool all = true;
        for (int i = 0; i < kCars; ++i) {
            if (plays[i].GetDistanceOutside() > worstOutside[i]) {
                worstOutside[i] = plays[i].GetDistanceOutside();
                worstAt[i] = Along(i);
            }
            if (finishedAt[i] < 0.0f && Along(i) > finish) {
                finishedAt[i] = t;
                cars[i]->SetStateBits(CXR_PhysicsComponent::kStateFinished);
            }
            all = all && finishedAt[i] >= 0.0f && std::string(ai[i].GetStateName()) == "EndPark";
        }
        if (all) break;
    }
    // Parked: the brake holds while the car still rolls.
    for (int step = 0; step < int(3.0f / dt); ++step) Step();
    float fastest = 1e9f;
    for (int i = 0; i < kCars; ++i) {
        ASSERT_GT(finishedAt[i], 0.0f) << "car " << i << " reached " << Along(i) << " m";
        fastest = std::min(fastest, finishedAt[i]);
    }
    for (int i = 0; i < kCars; ++i) {
        std::printf("car %d finished at %.1f s, worst %.2f m outside at %.0f m\n", i, double(finishedAt[i]),
                    double(worstOutside[i]), double(worstAt[i]));
        EXPECT_EQ(events[i].Count(CXR_PhysicsComponent::kEventRespawned), 0) << i;
        EXPECT_LE(finishedAt[i], fastest * 1.25f) << i;
        // Bunched in the hairpin, cars touch and one may run onto the verge; never beyond it.
        EXPECT_LT(worstOutside[i], 3.0f) << i;
        EXPECT_STREQ(ai[i].GetStateName(), "EndPark") << i;
        EXPECT_LT(ai[i].GetSpeed(), 1.5f) << i;
    }
}

} // namespace AIDriveTest

namespace AIDriveTest {

// Racing cars in the Bullet world: the one close behind and faster wants to pass and pulls
// out to its side; the slower one ahead yields and moves over; neither when the car behind
// is the slower, nor towards a car nobody may pass or yield to.
TEST_F(AIRace, AFasterCarCloseBehindPullsOutToPassAndTheSlowerOneAheadMovesOver)
{
    const float dt = GetRaceCycleLength();
    // Six seconds in, car 2 (started 10 m behind car 0 in the same lane) is within passing
    // distance: the pairs of the grid's rows, closing up on one line, keep their least gap.
    for (int step = 0; step < int(6.0f / dt); ++step) Step();
    CXR_BaseVehicle& ahead = *manager->GetVehicle(0);
    CXR_BaseVehicle& behind = *manager->GetVehicle(2);
    ASSERT_GT(cars[0]->m_fSpeed, 10.0f);
    const float speed = cars[0]->m_fSpeed;
    // The car ahead 5 m/s slower (as when it brakes for a bend).
    cars[0]->m_fSpeed = speed - 5.0f;
    cars[2]->m_fSpeed = speed;
    EXPECT_TRUE(ai[2].WantsToOvertake(ahead));
    EXPECT_TRUE(ai[0].WantsToYield(behind));
    const CXR_SplineInfo* aim = ai[2].TargetSample;
    ASSERT_NE(aim, nullptr);
    for (int side : {0, 1}) {
        const int base = ai[2].ComputeSteer(aim, 0.0f, 0.0f);
        const int pass = ai[2].AdjustSteerForOpponent(aim, ahead, side);
        if (side == 1) EXPECT_GE(pass, base) << "side 1 steers towards +";
        else EXPECT_LE(pass, base) << "side 0 steers towards -";
        const int yieldBase = ai[0].ComputeSteer(ai[0].TargetSample, 0.0f, 0.0f);
        const int moveOver = ai[0].YieldSteer(ai[0].TargetSample, behind, side);
        EXPECT_TRUE(std::abs(moveOver - yieldBase) == 38 || std::abs(moveOver) == 127 || moveOver == yieldBase);
        EXPECT_TRUE(side == 1 ? moveOver >= yieldBase : moveOver <= yieldBase) << side;
    }
    // The car behind slower: no pass, no yield.
    cars[0]->m_fSpeed = speed;
    cars[2]->m_fSpeed = speed - 5.0f;
    EXPECT_FALSE(ai[2].WantsToOvertake(ahead));
    EXPECT_FALSE(ai[0].WantsToYield(behind));
    // Nobody passes or yields to a car that carries the flag.
    cars[0]->m_fSpeed = speed - 5.0f;
    cars[2]->m_fSpeed = speed;
    cars[0]->SetStateBits(CXR_AIComponent::kFlagNoYield);
    EXPECT_FALSE(ai[2].WantsToOvertake(ahead));
    cars[0]->ClearStateBits(CXR_AIComponent::kFlagNoYield);
    cars[2]->SetStateBits(CXR_AIComponent::kFlagNoYield);
    EXPECT_FALSE(ai[0].WantsToYield(behind));
    cars[2]->ClearStateBits(CXR_AIComponent::kFlagNoYield);
}

// A player's car in the Bullet world that slides out of a bend gets the counter-steer help:
// with the help on the computer steers it back towards the road, without it nothing.
TEST_F(AIRace, APlayerSlidingOutOfABendIsCounterSteeredWhenTheHelpIsOn)
{
    CXR_PhysicsComponent& car = *cars[1];
    car.ClearStateBits(CXR_AIComponent::kFlagAI);
    car.SetStateBits(CXR_AIComponent::kFlagHuman);
    ai[1].SetHumanDriven();
    ai[1].EnterHumanControlled();
    ASSERT_STREQ(ai[1].GetStateName(), "HumanControlled");
    // In the 60 m bend (it turns towards -x), the car yawed 40 degrees further towards -x:
    // the road lies to its +x side, and steering that way is a negative steer.
    const ZUN::GVector3 at = points[size_t(170)];
    const ZUN::GVector3 next = points[size_t(171)];
    const float heading = std::atan2(next.x - at.x, next.z - at.z) - 0.7f;
    const ZUN::GVector3 dir{std::sin(heading), 0.0f, std::cos(heading)};
    for (bool help : {false, true}) {
        car.PlaceOnGround(at, dir);
        car.m_oCurrentSettings.bSteeringAssistance = help;
        ai[1].GetFollower().Reset(ai[1].GetLine(0), at);
        Step();
        car.m_fSpeed = 20.0f;
        manager->GetAIManager().Update(race.GetRaceClock(), GetRaceCycleLength());
        if (help) EXPECT_LT(ai[1].GetSteer(), -20) << "back towards the road";
        else EXPECT_EQ(ai[1].GetSteer(), 0);
    }
}

} // namespace AIDriveTest

namespace AIDriveTest {

// A car whose state a step left without a number (a NaN from a crafted file or a blown-up
// contact) is put back on the road at rest before the damage, the co-driver or the computer
// drivers read it; until then the computer's braking help looks no farther than its own spot.
TEST_F(AIRace, ACarWhoseStateTurnsToNoNumberIsPutBackOnTheRoadBeforeAnythingReadsIt)
{
    const float dt = GetRaceCycleLength();
    // Once the field has spread out from its grid: a car put back at rest right in front of
    // another would be hit whatever its state.
    for (int step = 0; step < int(5.0f / dt); ++step) Step();
    ASSERT_GT(cars[1]->m_fSpeed, 5.0f);
    const float before = Along(1);

    const float nan = std::nanf("");
    cars[1]->m_fSpeed = nan;
    const float target = ai[1].GetTargetSpeed();
    EXPECT_TRUE(std::isfinite(target) && target > 0.0f) << target;

    cars[1]->m_oReference.m_vLMomentum = {nan, 0.0f, nan};
    cars[1]->m_oReference.m_vSpeed = {nan, 0.0f, nan};
    ASSERT_FALSE(cars[1]->IsStateFinite());
    race.VehiclesPostPhysicsStep(dt);
    EXPECT_TRUE(cars[1]->IsStateFinite());
    EXPECT_EQ(events[1].Count(CXR_PhysicsComponent::kEventRespawned), 1);
    EXPECT_FALSE(race.GetVData(1)->results->bFinish) << "put back, not ended";
    const CXR_SplineInfo* at = plays[1].GetCurrentSample();
    ASSERT_NE(at, nullptr);
    const ZUN::GVector3 off = cars[1]->m_oReference.m_vPos - at->m_vPosition;
    EXPECT_LT(std::sqrt(off.x * off.x + off.z * off.z), 8.0f) << "on the road where its line had it";

    // It drives on from there, a number all the way.
    for (int step = 0; step < int(3.0f / dt); ++step) {
        Step();
        ASSERT_TRUE(cars[1]->IsStateFinite()) << step;
    }
    EXPECT_GT(Along(1), before) << "on along the stage";
    EXPECT_GT(cars[1]->m_fSpeed, 3.0f);
}

} // namespace AIDriveTest
