// The respawn rules in a race as the game ships it: sample cars with their chassis in the
// race's Bullet world, driven by their computer drivers along a stage of straights and
// bends, one thrown far off the road and one turned onto its roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AutoRespawn.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/OutOfTrackMessage.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/UpsideDownRespawn.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/physics/Wheel.h"

namespace PlayRulesDriveTest {

std::vector<AITest::Piece> Stage()
{
    return {{150.0f, 0.0f, 0.0f}, {0.0f, 120.0f, 45.0f}, {200.0f, 0.0f, 0.0f}, {0.0f, 90.0f, -60.0f}, {300.0f, 0.0f, 0.0f}};
}

class RulesRace : public ::testing::Test {
protected:
    static constexpr int kCars = 3;

    // The race with the rules; the upside-down wait in seconds.
    void Build(float upsideDownWait)
    {
        ASSERT_TRUE(m_files.Open());
        AIConfig::GetInstance()->Clear();
        std::string report;
        ASSERT_TRUE(AIConfig::GetInstance()->Load(&report)) << report;
        points = AITest::CentreLine(Stage());
        RaceTest::SetUpDrivingWorld(AITest::FlatGround(points), ground);
        if (HasFatalFailure()) return;

        // Only computer drivers: every car is put back at once when it strays.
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
        race.GetExtraGameData()->RespawnDistance = 5.0f;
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
            cars[i]->PlaceOnGround({i % 2 ? -2.5f : 2.5f, 0.0f, 40.0f - 10.0f * float(i / 2)}, {0.0f, 0.0f, 1.0f});
            cars[i]->AddObserver(&events[i]);
        }
        strayed.RespawnDamageMultiplier = 0.2f;
        upside.RespawnUpsideDown = upsideDownWait;
        play->AddPlayElement(strayed);
        play->AddPlayElement(upside);
        play->AddPlayElement(message);
        play->SetStartPoint({0.0f, 0.0f, 0.0f});
        play->StartRace();
        manager->StartAI();
        race.AddObserver(&raceLog);
    }
    void TearDown() override
    {
        race.RemoveObserver(&raceLog);
        for (int i = 0; i < kCars; ++i)
            if (cars[i]) cars[i]->RemoveObserver(&events[i]);
        race.Release();
        AIConfig::GetInstance()->Clear();
        m_files.Close();
    }
    void Step()
    {
        const float dt = GetRaceCycleLength();
        race.FixedStep();
        race.VehiclesPrePhysicsUpdate(dt);
        race.StepVehiclesPhysics(dt);
        race.VehiclesPostPhysicsStep(dt);
        race.StepRaceClock();
    }
    void Run(float seconds)
    {
        for (int s = 0; s < int(seconds / GetRaceCycleLength()); ++s) Step();
    }
    float Along(int i) const
    {
        const CXR_SplineInfo* s = plays[i].GetCurrentSample();
        const CXR_SampledSpline* line = plays[i].GetSpline();
        return s && line ? line->GetLength() - s->m_fDistanceToEnd : 0.0f;
    }
    ZUN::GVector3 Up(int i) const
    {
        const ZUN::GMatrix& m = cars[i]->m_oReference.m_mRotation;
        return {m.m[1][0], m.m[1][1], m.m[1][2]};
    }
    int WheelsOnGround(int i) const
    {
        int n = 0;
        for (int w = 0; w < cars[i]->GetWheelCount(); ++w) n += cars[i]->GetWheel(w)->IsOnGround() ? 1 : 0;
        return n;
    }

    // Driving off the grid the car is turned over where it is, half a metre up, and lies
    // there half a second while the others drive on.
    void TurnCarOver(int i)
    {
        for (int s = 0; s < 200 && cars[i]->GetSpeed() < 5.0f; ++s) Step();
        ASSERT_GE(cars[i]->GetSpeed(), 5.0f) << "moving";
        const ZUN::GVector3 heading = cars[i]->m_vDirection;
        const ZUN::GVector3 side{heading.z, 0.0f, -heading.x};
        ZUN::GMatrix over = ZUN::GMatrix::IDENTITY;
        over.SetAxes(side * -1.0f, {0.0f, -1.0f, 0.0f}, heading, {0.0f, 0.0f, 0.0f});
        cars[i]->PlaceAt(cars[i]->m_oReference.m_vPos + ZUN::GVector3{0.0f, 0.5f, 0.0f}, over, heading, false, 0.0f);
        Run(0.5f);
        EXPECT_LT(Up(i).y, -0.5f) << "on its roof";
        EXPECT_LT(WheelsOnGround(i), 2);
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
    RaceTest::EventLog raceLog;
    AutoRespawn::Params strayed;
    UpsideDownRespawn::Params upside;
    OutOfTrackMessage::Params message;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(RulesRace, ACarThrownFarOffTheRoadIsPutBackOnItAndRacesOn)
{
    Build(1.0f);
    Run(6.0f);
    for (int i = 0; i < kCars; ++i) {
        EXPECT_EQ(events[i].Count(CXR_PhysicsComponent::kEventRespawned), 0) << "racing on the road: car " << i;
        EXPECT_GT(Along(i), 60.0f) << i;
    }
    // Car 2 is thrown 25 m to the side of its sample, onto the open ground.
    const CXR_SplineInfo* at = plays[2].GetCurrentSample();
    ASSERT_NE(at, nullptr);
    const ZUN::GVector3 side = at->m_vSide;
    const ZUN::GVector3 heading = cars[2]->m_vDirection;
    cars[2]->PlaceOnGround(at->m_vPosition + side * 25.0f, heading);
    Step();
    EXPECT_EQ(events[2].Count(CXR_PhysicsComponent::kEventRespawned), 1) << "a computer's car goes back at once";
    Step();
    EXPECT_LT(plays[2].GetDistanceOutside(), 0.01f);
    EXPECT_LT(cars[2]->GetSpeed(), 1.0f) << "at rest where it was put";
    const float backAt = Along(2);
    Run(8.0f);
    EXPECT_EQ(events[2].Count(CXR_PhysicsComponent::kEventRespawned), 1) << "once";
    EXPECT_GT(Along(2), backAt + 60.0f) << "driving on from where it was put";
    EXPECT_LT(plays[2].GetDistanceOutside(), 0.5f);
    EXPECT_GT(Up(2).y, 0.9f);
    EXPECT_EQ(raceLog.Count(OutOfTrackMessage::kEventOutOfTrack), 0) << "nobody stopped off the road";
}

TEST_F(RulesRace, ARestartedTimeAttackRunStartsOnFreshTyresOnlyWhenTheCarsModeAsks)
{
    Build(1.0f);
    Run(6.0f);
    settings.RaceType = ETimeAttack;
    auto worn = [&](int car) {
        float least = 1e9f;
        for (int w = 0; w < cars[car]->GetWheelCount(); ++w)
            least = std::fmin(least, cars[car]->GetWheel(w)->m_sData.fDistanceCovered);
        return least;
    };
    ASSERT_EQ(cars[0]->GetWheelCount(), 4);
    const float driven = worn(0);
    ASSERT_GT(driven, 50.0f) << "every tyre has run";
    // Without the mode the tyres keep what they ran.
    race.RestartVehicleRun(true, 0);
    EXPECT_EQ(worn(0), driven);
    Run(2.0f);
    const float again = worn(0);
    ASSERT_GT(again, driven);
    cars[0]->ModeFlags = CXR_PhysicsComponent::kModeResetTyres;
    race.RestartVehicleRun(true, 0);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(cars[0]->GetWheel(w)->m_sData.fDistanceCovered, 0.0f) << w;
    EXPECT_GT(worn(1), 50.0f) << "only the restarted car";
    // The run goes on from the rolling start on the new tyres.
    Run(4.0f);
    EXPECT_GT(worn(0), 20.0f);
    EXPECT_EQ(events[0].Count(CXR_PhysicsComponent::kEventRespawned), 0);
}

TEST_F(RulesRace, ACarOnItsRoofIsPutBackOnItsWheelsAfterTheWait)
{
    Build(1.0f);
    TurnCarOver(1);
    EXPECT_EQ(events[1].Count(CXR_PhysicsComponent::kEventRespawned), 0) << "not before the wait";
    Run(1.5f);
    EXPECT_EQ(events[1].Count(CXR_PhysicsComponent::kEventRespawned), 1);
    EXPECT_GT(Up(1).y, 0.9f) << "back on its wheels";
    Run(1.0f);
    EXPECT_EQ(WheelsOnGround(1), cars[1]->GetWheelCount());
    EXPECT_EQ(events[1].Count(CXR_PhysicsComponent::kEventRespawned), 1);
}

TEST_F(RulesRace, ACarOnItsRoofStaysThereUntilTheWaitIsOver)
{
    Build(10.0f);
    TurnCarOver(1);
    Run(1.5f);
    EXPECT_EQ(events[1].Count(CXR_PhysicsComponent::kEventRespawned), 0);
    EXPECT_LT(Up(1).y, -0.5f) << "still on its roof";
}

// A car taken from its driver at speed and put somewhere else, upright or on its roof,
// a little above the road: it comes down and stays where it lands.
class PlacedAtSpeed : public RulesRace, public ::testing::WithParamInterface<bool> {
protected:
    static float Horizontal(const ZUN::GVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_P(PlacedAtSpeed, StartsFromRestAndStaysThereUntilDriven)
{
    const bool onRoof = GetParam();
    Build(60.0f);
    CXR_PhysicsComponent& car = *cars[0];
    for (int s = 0; s < 400 && car.GetSpeed() < 9.0f; ++s) Step();
    ASSERT_GE(car.GetSpeed(), 9.0f) << "up to speed";
    ASSERT_GT(car.GetEngine().GetGear(), 0) << "driven in gear";
    // Nobody drives it from here on: its driver is taken out, the car left as it is.
    manager->GetVehicle(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);

    const ZUN::GVector3 heading{0.0f, 0.0f, 1.0f};
    const ZUN::GVector3 side{1.0f, 0.0f, 0.0f};
    ZUN::GMatrix pose = ZUN::GMatrix::IDENTITY;
    if (onRoof)
        pose.SetAxes(side * -1.0f, {0.0f, -1.0f, 0.0f}, heading, {0.0f, 0.0f, 0.0f});
    else
        pose.SetAxes(side, {0.0f, 1.0f, 0.0f}, heading, {0.0f, 0.0f, 0.0f});
    // Back near the start of the road, behind the others driving away.
    const ZUN::GVector3 at{2.5f, car.m_oReference.m_vPos.y + 0.5f, 15.0f};
    car.PlaceAt(at, pose, heading, false, 0.0f);

    // Nothing of the old motion is left: chassis, its body in the world, wheels, engine.
    EXPECT_LT(car.m_oReference.m_vSpeed.Length(), 1e-4f);
    EXPECT_LT(car.m_oReference.m_vOmega.Length(), 1e-4f);
    ASSERT_NE(car.GetBody(), nullptr);
    ZUN::GVector3 linear, angular;
    car.GetBody()->GetLinearVelocity(linear);
    car.GetBody()->GetAngularVelocity(angular);
    EXPECT_LT(linear.Length(), 1e-4f);
    EXPECT_LT(angular.Length(), 1e-4f);
    for (int w = 0; w < car.GetWheelCount(); ++w)
        EXPECT_EQ(car.GetWheel(w)->GetRotationSpeed(), 0.0f) << "wheel " << w;
    EXPECT_FALSE(car.GetEngine().IsSwitchedOff()) << "the engine runs on";

    // It lands and stays: at most a settling crawl along the ground, no old speed back.
    float fastest = 0.0f;
    for (int s = 0; s < int(3.0f / GetRaceCycleLength()); ++s) {
        Step();
        fastest = std::max(fastest, Horizontal(car.m_oReference.m_vSpeed));
    }
    EXPECT_LT(fastest, 0.5f);
    EXPECT_LT(Horizontal(car.m_oReference.m_vPos - at), 0.5f) << "where it was put";
    EXPECT_FALSE(car.GetEngine().IsSwitchedOff());
    if (onRoof) {
        EXPECT_LT(Up(0).y, -0.5f) << "still on its roof";
    } else {
        EXPECT_GT(Up(0).y, 0.9f);
        EXPECT_EQ(WheelsOnGround(0), car.GetWheelCount());
        for (int w = 0; w < car.GetWheelCount(); ++w)
            EXPECT_LT(std::fabs(car.GetWheel(w)->GetRotationSpeed()), 1.0f) << "wheel " << w;
        // Its driver back, it drives off from there.
        manager->GetVehicle(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[0]);
        Run(3.0f);
        EXPECT_GT(Horizontal(car.m_oReference.m_vPos - at), 5.0f);
    }
}

// Put down standing on the road with its driver still at the wheel, as a respawn leaves
// it: the wheels grip at once, and they take it away from rest, not at its old speed.
TEST_F(RulesRace, ACarPutDownOnTheRoadAtSpeedPullsAwayFromRest)
{
    Build(60.0f);
    CXR_PhysicsComponent& car = *cars[0];
    for (int s = 0; s < 400 && car.GetSpeed() < 9.0f; ++s) Step();
    ASSERT_GE(car.GetSpeed(), 9.0f) << "up to speed";
    const ZUN::GVector3 heading{0.0f, 0.0f, 1.0f};
    ZUN::GMatrix pose = ZUN::GMatrix::IDENTITY;
    pose.SetAxes({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, heading, {0.0f, 0.0f, 0.0f});
    car.PlaceAt({2.5f, car.m_oReference.m_vPos.y, 15.0f}, pose, heading, false, 0.0f);
    EXPECT_FALSE(car.GetEngine().IsSwitchedOff());
    for (int s = 0; s < 3; ++s) {
        Step();
        EXPECT_EQ(WheelsOnGround(0), car.GetWheelCount()) << "step " << s;
        EXPECT_LT(car.GetSpeed(), 0.1f) << "step " << s;
    }
    Run(3.0f);
    EXPECT_GT(car.GetSpeed(), 2.0f) << "driven off";
    EXPECT_GT(car.GetEngine().GetGear(), 0);
}

INSTANTIATE_TEST_SUITE_P(UprightAndOnItsRoof, PlacedAtSpeed, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnItsRoof" : "Upright"; });

} // namespace PlayRulesDriveTest
