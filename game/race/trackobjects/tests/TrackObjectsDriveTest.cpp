// Track objects in the race as the game ships it: the sample car in the race's Bullet world
// on the sample stage's ground, driven by the player's pad into a cone that the
// collidable-object manager of the race's physics simulation pools; the cone is thrown
// tumbling, comes to rest, is captured for replays and restored after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "TrackObjectsTestSupport.h"
#include "game/input/InputPeripheral.h"
#include "game/race/trackobjects/DeformableManager.h"
#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "game/race/trackobjects/TrackObjectMath.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/InputManager.h"

namespace {

using RaceTest::ReadStageSource;

class TrackObjectsDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        // The sample's cone material beside the names the installation gave the catalogue.
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        if (!materials->FindMaterial(ZUN::CObjectId("CONE"))) materials->AddMaterial(ZUN::CObjectId("CONE"));
        RaceTest::SetUpDrivingWorld(ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        RaceTest::FillSettings(settings, 1);
        CVehicleCfg* p = settings.Partecipant[0];
        p->Vehicle = ZUN::CObjectId("TestCar");
        p->RealismSettings.bAutoTransmission = true;
        p->RealismSettings.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        car = race.GetVehicleManager()->GetVehicle(0)->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        car->FollowTerrain(ground);
        car->PlaceOnGround({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});

        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"));
        input.SetPadConnected(0, true);
        pad.SetControlMode(0);
        pad.SetActionMapIndex(input.FindActionMap("GameActionMap", 0));
        pad.DestroyFilter();
        race.SetInputPeripheral(0, &pad);

        // The track spline runs up the stage along the car's line.
        std::vector<CXR_SplineInfo> samples(201);
        for (int i = 0; i < 201; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.02f * float(i), float(i)};
            samples[size_t(i)].m_fDistanceToEnd = 200.0f - float(i);
        }
        spline.Assign(samples.data(), 201, 200.0f, false);

        simulation = race.GetVehicleManager()->GetPhysicsSimulation();
        manager = simulation->CreateCollidableObjects(&spline, nullptr, false);
        ASSERT_NE(manager, nullptr);
        ASSERT_STREQ(manager->GetConfigurationError(), "");
        cone.Number("PhyMass", 5.0f);
        cone.Text("PhyMaterial", "CONE");
        scene.Add(cone);
        scene.Add(sign);
        PlaceOnGround(cone, 0.5f);
        PlaceOnGround(sign, 1.0f);
        simulation->SetUpCollidableObjects(car, scene.Get(), false);
        processor = static_cast<DynamicObjectsProcessor*>(manager->GetProcessor(1));
        ASSERT_EQ(processor->GetEntryCount(), 1u);
        ASSERT_EQ(processor->GetPoolSlotCount(), 1u);
        start = Position(cone);
    }
    void TearDown() override
    {
        race.Release();
        m_files.Close();
    }
    // The stage climbs 2 m per 100 m along +z.
    static void PlaceOnGround(TrackObjectsTest::Placed& p, float halfHeight)
    {
        ZUN::GMatrix m = p.record->GetMatrix();
        m.m[3][1] = 0.02f * m.m[3][2] + halfHeight;
        p.record->SetMatrix(m);
    }
    static ZUN::GVector3 Position(const TrackObjectsTest::Placed& p)
    {
        const ZUN::GMatrix& m = p.record->GetMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    // One race step, then the frame's synchronisation of the track objects' graphics.
    void Step()
    {
        race.FixedStep();
        race.StepVehiclesPhysics(GetRaceCycleLength());
        race.StepRaceClock();
        manager->SyncGraphics();
    }

    TrackObjectsTest::Installation files;
    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    CXR_PhysicsComponent* car = nullptr;
    ZUN::CInputManager input;
    InputPeripheral pad;
    CXR_SampledSpline spline;
    PhysicsSimulation* simulation = nullptr;
    CollidableObjectManager* manager = nullptr;
    DynamicObjectsProcessor* processor = nullptr;
    TrackObjectsTest::Placed cone{"TrafficCone", {0.0f, 0.0f, 40.0f}, {0.4f, 1.0f, 0.4f}};
    TrackObjectsTest::Placed sign{"RoadSign", {8.0f, 0.0f, 40.0f}, {0.2f, 2.0f, 1.0f}};
    TrackObjectsTest::Scene scene;
    ZUN::GVector3 start;

private:
    RaceTest::SampleInstallation m_files;
};

// The car's contacts with the track objects' bodies: each run of steps in contact with one
// is one hit.
struct HitCounter : Physics::VehicleCollisionsObserver {
    void OnCollision(const Physics::CollisionReport& r) override
    {
        if (r.otherObject && r.otherObject != r.thisObject) touching = true;
    }
    void Step()
    {
        if (touching && !touched) ++hits;
        touched = touching;
        touching = false;
    }
    bool touching = false, touched = false;
    int hits = 0;
    SubscriberHelper<Physics::VehicleCollisionsObserver> link{this};
};

TEST_F(TrackObjectsDrive, TheCarKnocksTheConeWhichFliesRestsAndReturnsForTheReplay)
{
    HitCounter hits;
    car->SubscribeBodyCollisions(hits.link);
    // The manager follows the player's car and hears of its collisions for the dents.
    EXPECT_EQ(manager->GetFollowedVehicle(), car);
    EXPECT_TRUE(manager->GetDeformableManager()->IsSubscribed());
    input.SetAxis(0, "RT", 1.0f);
    bool recorded = false;
    NET::BitStream dynamics;
    // Where the car ran across the road until it reached the cone.
    float pathX = car->m_oReference.m_vPos.x;
    for (int s = 0; s < 150; ++s) {
        Step();
        hits.Step();
        pathX = car->m_oReference.m_vPos.z < Position(cone).z ? car->m_oReference.m_vPos.x : pathX;
        if (!recorded && !processor->MovingSet().IsEmpty()) {
            recorded = processor->CaptureDynamics(dynamics);
        }
    }
    EXPECT_TRUE(recorded) << "the cone moved in some step";
    const ZUN::GVector3 knocked = Position(cone);
    EXPECT_GT((knocked - start).Length(), 1.0f) << "the cone flew";
    // The static sign beside the road stays.
    EXPECT_NEAR(Position(sign).z, 40.0f, 1e-3f);

    // It comes to rest where it fell once the car has gone.
    input.SetAxis(0, "RT", 0.0f);
    for (int s = 0; s < 150; ++s) {
        Step();
        hits.Step();
    }
    const ZUN::GVector3 rested = Position(cone);
    // Knocked off, not ridden ahead: the car, on the throttle the whole way, has left it far
    // behind on the run-out.
    ZUN::GVector3 low, carHalf;
    car->GetBody()->GetLocalBounds(low, carHalf);
    EXPECT_LT(rested.z, car->m_oReference.m_vPos.z - carHalf.z - 50.0f) << "left behind by the car";
    // Thrown aside, off the car's path and beyond the road's edge (6 m either side of its
    // line), hit once only, and at rest there.
    EXPECT_EQ(hits.hits, 1) << "the car met the cone again";
    EXPECT_GT(std::fabs(rested.x - pathX), carHalf.x + 0.5f) << "off the car's path";
    EXPECT_GT(std::fabs(rested.x), 6.0f) << "beside the road";
    for (int s = 0; s < 25; ++s) Step();
    EXPECT_NEAR((Position(cone) - rested).Length(), 0.0f, 0.01f) << "at rest";
    NET::BitStream objects;
    processor->KeyMovedSet().Insert(0);
    manager->CaptureObjects(objects);

    // A restart puts it back; the captured objects record brings it where it rested.
    simulation->ResetWorld();
    EXPECT_NEAR((Position(cone) - start).Length(), 0.0f, 1e-3f);
    NET::BitStream in(objects.GetData(), objects.GetByteLength());
    ASSERT_TRUE(manager->RestoreObjects(in, false));
    EXPECT_STREQ(processor->GetRefusal(), "");
    EXPECT_NEAR((Position(cone) - rested).Length(), 0.0f, 0.05f);
    ZUN::GVector3 bodyPosition;
    ZUN::GQuaternion bodyRotation;
    processor->GetPoolSlot(0).body->GetPose(bodyPosition, bodyRotation);
    EXPECT_NEAR((bodyPosition - rested).Length(), 0.0f, 0.6f);
}

// A cone of the sample's springy plastic, hit by the car at full throttle, is thrown aside
// tumbling: its body turns over and leaves the car's path to its side, instead of riding
// upright on its front. (The product of the car's and the cone's restitutions kept it stuck to the bumper.)
TEST_F(TrackObjectsDrive, AKnockedConeIsThrownTumblingClearOfTheCar)
{
    Physics::Object* body = processor->GetPoolSlot(0).body;
    input.SetAxis(0, "RT", 1.0f);
    ZUN::GVector3 low, carHalf, coneHalf;
    car->GetBody()->GetLocalBounds(low, carHalf);
    body->GetLocalBounds(low, coneHalf);
    float gapAfterHit = 0.0f, tilt = 0.0f;
    bool hit = false;
    for (int s = 0; s < 120; ++s) {
        Step();
        ZUN::GVector3 p, c;
        ZUN::GQuaternion q, cq;
        body->GetPose(p, q);
        car->GetBody()->GetPose(c, cq);
        if (!hit && (p - start).Length() > 0.1f) hit = true;
        // The body's up axis against the world's: 0 upright, 1 on its side.
        const ZUN::GVector3 up = TrackObjectMath::Rotate(q, {0.0f, 1.0f, 0.0f});
        tilt = std::max(tilt, 1.0f - up.y);
        // Centre to centre across the road, less the car's half width and the cone's: it is
        // thrown to the side of the car's path, not ahead of it.
        if (hit) gapAfterHit = std::max(gapAfterHit, std::fabs(p.x - c.x) - carHalf.x - coneHalf.x);
    }
    ASSERT_TRUE(hit) << "the car reached the cone";
    EXPECT_GT(tilt, 0.7f) << "the cone turned over";
    EXPECT_GT(gapAfterHit, 1.0f) << "the cone left the car's path to its side";
}

} // namespace
