// The sample's two bikes ridden by their computer riders as the race builds them: the bike of
// the database (its physics catalogue entry and its computer riders' settings), its chassis
// in the race's Bullet world, stepped by the race, on the sample stage's centre line (read
// from its source, SampleStage.track.txt) over flat tarmac. Through the count-down the rider
// holds the bike on the grid (throttle, both brakes, weight back) and it stands still; then
// it rides the stage's bends and its hairpin to the finish without coming off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "AITestTrack.h"
#include "DrivingWorldSetup.h"
#include "PlayTestSupport.h"
#include "SampleInstallation.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/MaterialPhysics.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/TrackCentreLine.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/BikeAIComponent.h"
#include "libs/gamelib/MotoXPlayComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/Rider.h"

namespace BikeRideTest {

// The race whose flow stands in the state type the test sets: the count-down (2), then the
// race (3).
class StagedRace : public CRace {
public:
    void SetStateType(int type)
    {
        if (!m_pFlow) m_pFlow = MemNew<RaceTest::StandingFlow>();
        static_cast<RaceTest::StandingFlow*>(m_pFlow)->type = type;
    }
};

// A bike of the database, raced in a fixture of its own; both run in one program, the
// handlebar bike after the older lean bike, so what one race leaves behind reaches the next.
struct SampleBike {
    const char* vehicle;
};

class BikeRide : public ::testing::TestWithParam<SampleBike> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        AIConfig::GetInstance()->Clear();
        std::string report;
        ASSERT_TRUE(AIConfig::GetInstance()->Load(&report)) << report;
        std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/SampleStage/SampleStage.track.txt");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CollisionLib::TrackCentreLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(text, &error)) << error;
        points = line.Points();
        RaceTest::SetUpDrivingWorld(AITest::FlatGround(points), ground);
        if (HasFatalFailure()) return;

        // The catalogue as the first race of a program reads it, before the materials: its
        // entry names its material by id alone. (The first bike raced in a program bounced
        // off nothing when it fell, a later one off its material's restitution.)
        Physics::VehicleProperties* entry = RaceTest::SampleInstallation::Find(GetParam().vehicle);
        ASSERT_NE(entry, nullptr);
        entry->physics.material = nullptr;
        RaceTest::FillSettings(settings, 1, 0);
        settings.Partecipant[0]->Vehicle = ZUN::CObjectId(GetParam().vehicle);
        settings.Partecipant[0]->Pilot = ZUN::CObjectId("AI_Driver_1");
        settings.Partecipant[0]->RealismSettings.bAutoTransmission = true;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.SetStateType(2);
        race.Start(1);
        race.BeginRace();
        manager = race.GetVehicleManager();
        CXR_PlayManager* play = manager->GetPlayManager();
        RaceTest::DrawLine(play->EditTrackSpline(0), points, false);
        play->UpdateSplineRecords();
        CXR_BaseVehicle* v = manager->GetVehicle(0);
        plays.m_iVehicleIndex = 0;
        v->SetPlayComponent(&plays);
        ai.Owner = v;
        v->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai);
        bike = v->GetPhysicsComponent();
        ASSERT_NE(bike, nullptr);
        ASSERT_EQ(bike->GetWheelCount(), 2) << bike->GetBuildError();
        bike->FollowTerrain(ground);
        // The grid's first place, 30 m up the start straight.
        bike->PlaceOnGround({-2.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 1.0f});
        bike->AddObserver(&events);
        play->SetStartPoint({0.0f, 0.0f, 0.0f});
        play->StartRace();
        manager->StartAI();
        rider = dynamic_cast<Physics::Rider*>(bike->FindElement(ZUN::CObjectId("Rider")));
        ASSERT_NE(rider, nullptr);
    }
    void TearDown() override
    {
        if (bike) bike->RemoveObserver(&events);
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
    float Along() const
    {
        const CXR_SplineInfo* s = plays.GetCurrentSample();
        const CXR_SampledSpline* line = plays.GetSpline();
        return s && line ? line->GetLength() - s->m_fDistanceToEnd : 0.0f;
    }
    float Heading() const
    {
        const ZUN::GMatrix& m = bike->m_oReference.m_mRotation;
        return std::atan2(m.m[2][0], m.m[2][2]);
    }

    std::vector<ZUN::GVector3> points;
    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    StagedRace& race = *MemNew<StagedRace>();
    CXR_BaseVehicleManager* manager = nullptr;
    CXR_MotoXPlayComponent plays;
    CXR_BikeAIComponent ai;
    CXR_PhysicsComponent* bike = nullptr;
    Physics::Rider* rider = nullptr;
    RaceTest::EventLog events;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_P(BikeRide, StandsStillThroughTheCountDownAndRidesTheStagesBendsToTheFinishWithoutAFall)
{
    ASSERT_TRUE(bike->IsAIDriven());
    // Its chassis takes the material its id names in the materials' catalogue, whichever was
    // read first, and bounces as that material does.
    const Physics::ObjectProperties* chassis = bike->GetChassisRecord();
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->material, CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(chassis->materialId));
    if (const Physics::MaterialPhysicsProperties* material = bike->GetWorld()->GetMaterialPhysics(chassis->material))
        EXPECT_EQ(chassis->restitution, material->restitution);
    const float dt = GetRaceCycleLength();
    // The count-down's five seconds: the rider holds the bike on the grid. Its first two
    // seconds let the bike settle on its springs where it was put; through the last three it
    // stands still.
    float heading = 0.0f, yaw = 0.0f;
    ZUN::GVector3 at;
    for (int step = 0; step < int(5.0f / dt); ++step) {
        Step();
        if (step == int(2.0f / dt)) {
            heading = Heading();
            at = bike->m_oReference.m_vPos;
        }
        if (step > int(2.0f / dt)) yaw = std::max(yaw, std::fabs(bike->m_oReference.m_vOmega.y));
    }
    EXPECT_STREQ(ai.GetStateName(), "OnStartGrid");
    EXPECT_LT(yaw, 0.01f) << "turning on the spot";
    EXPECT_LT(std::fabs(Heading() - heading), 0.02f);
    const ZUN::GVector3 moved = bike->m_oReference.m_vPos - at;
    EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.2f) << "it creeps";
    EXPECT_GT(bike->m_oReference.m_mRotation.m[1][1], 0.98f) << "upright";
    EXPECT_FALSE(rider->IsFallen);

    // The start: up the straight, round the bends and the hairpin, to the finish 1500 m up.
    race.SetStateType(3);
    constexpr float kFinish = 1500.0f;
    float t = 0.0f, fellAt = -1.0f, finishedAt = -1.0f, worstOutside = 0.0f;
    for (int step = 0; step < int(300.0f / dt) && finishedAt < 0.0f; ++step) {
        Step();
        t += dt;
        if (rider->IsFallen && fellAt < 0.0f) fellAt = Along();
        worstOutside = std::max(worstOutside, plays.GetDistanceOutside());
        if (Along() > kFinish) finishedAt = t;
    }
    std::printf("%s finished at %.1f s, worst %.2f m outside\n", GetParam().vehicle, double(finishedAt), double(worstOutside));
    EXPECT_LT(fellAt, 0.0f) << "the rider came off " << fellAt << " m up the stage";
    ASSERT_GT(finishedAt, 0.0f) << "reached " << Along() << " m in state " << ai.GetStateName();
    EXPECT_EQ(events.Count(CXR_PhysicsComponent::kEventRespawned), 0);
    EXPECT_LT(worstOutside, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(SampleBikes, BikeRide,
                         ::testing::Values(SampleBike{"BIKE_ARDENA_M1"}, SampleBike{"BIKE_BOREAL_X2"}),
                         [](const ::testing::TestParamInfo<SampleBike>& info) { return std::string(info.param.vehicle); });

// A handlebar bike ridden on a steady bend by steering held alone, its computer rider taken
// off: the steering asks for a lean, the bars turn the front tyre into it, and the lean the
// bike settles at balances the turn it makes, tan(lean) = v * yaw rate / g, within a tenth.
// The law's help pushes at the front hub as a force with its torque; as a bare torque, the
// bike leant half as far again as its turn needed. The bike holds the lean its steering
// asks for, within a tenth, and its tyres give at least nine tenths of the side force that
// turns it, m v times its yaw rate (when the law asked the front tyre for the roll torque
// alone, forgetting the moment of its own load, and its help made up the whole force asked
// instead of the tyre's shortfall, they gave three quarters and the help the rest, and the
// bike leant a tenth further than asked).
class BikeBend : public BikeRide {};

TEST_P(BikeBend, OnASteadyBendTheLeanBalancesTheTurn)
{
    manager->GetVehicle(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
    race.SetStateType(3);
    const auto* handler = dynamic_cast<const Physics::BikeInputHandler*>(bike->FindElement(ZUN::CObjectId("InputHandler")));
    ASSERT_NE(handler, nullptr);
    const float dt = GetRaceCycleLength();
    const float g = bike->GetWorld()->GetGravity();
    const struct {
        float speed;
        int8_t steer;
    } bends[] = {{11.0f, 30}, {11.0f, 60}, {17.0f, 45}};
    for (const auto& bend : bends) {
        // Up to speed upright, then the steering held for eight seconds, the speed held by the
        // throttle; the last two seconds are the steady bend.
        float lean = 0.0f, need = 0.0f, asked = 0.0f, tyres = 0.0f, turning = 0.0f;
        int samples = 0;
        for (int i = 0; i < int(13.0f / dt); ++i) {
            const float t = float(i) * dt;
            const float speed = bike->m_oReference.m_vSpeed.Length();
            Physics::Vehicle::Input& in = bike->GetDriverInput();
            in = Physics::Vehicle::Input();
            in.cThrottle = uint8_t(std::clamp(int((bend.speed - speed) * 60.0f), 0, 127));
            in.cSteer = uint8_t(t < 5.0f ? 0 : bend.steer);
            Step();
            ASSERT_FALSE(rider->IsFallen) << bend.speed << " " << int(bend.steer) << " at " << t << " s";
            if (t > 11.0f) {
                lean += std::tan(std::fabs(handler->CurrentLean));
                need += std::fabs(speed * bike->m_oReference.m_vOmega.y) / g;
                asked += std::fabs(handler->RiderLean);
                // The tyres' grip across the bike's travel, level with the ground.
                const ZUN::GVector3& v = bike->m_oReference.m_vSpeed;
                const float level = std::sqrt(v.x * v.x + v.z * v.z);
                const ZUN::GVector3 across{-v.z / level, 0.0f, v.x / level};
                tyres += std::fabs((bike->GetWheel(0)->m_vPreviousTraction + bike->GetWheel(1)->m_vPreviousTraction).Dot(across));
                turning += bike->GetMass() * std::fabs(speed * bike->m_oReference.m_vOmega.y);
                ++samples;
            }
        }
        lean /= float(samples);
        need /= float(samples);
        asked = std::tan(asked / float(samples));
        std::printf("%.0f m/s, steer %d: tan(lean) %.3f (asked %.3f), turn %.3f, the tyres %.0f %% of it\n", double(bend.speed),
                    int(bend.steer), double(lean), double(asked), double(need), double(100.0f * tyres / turning));
        EXPECT_GT(lean, 0.1f) << "it leans into the bend";
        EXPECT_NEAR(lean, need, 0.1f * need) << bend.speed << " m/s, steer " << int(bend.steer);
        EXPECT_NEAR(lean, asked, 0.1f * asked) << bend.speed << " m/s, steer " << int(bend.steer);
        EXPECT_GT(tyres, 0.9f * turning) << bend.speed << " m/s, steer " << int(bend.steer);
        // Upright again before the next bend.
        for (int i = 0; i < int(3.0f / dt); ++i) {
            bike->GetDriverInput() = Physics::Vehicle::Input();
            Step();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBikes, BikeBend, ::testing::Values(SampleBike{"BIKE_BOREAL_X2"}),
                         [](const ::testing::TestParamInfo<SampleBike>& info) { return std::string(info.param.vehicle); });

} // namespace BikeRideTest
