// What a vehicle tells its observers (set-ups, steps, exhaust bangs, contacts) and the
// chassis body it makes in a world that simulates rigid bodies.
#include <gtest/gtest.h>

#include <string>

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "LoadedCatalog.h"

using namespace Physics;

namespace VehicleEventsTest {

struct EventCounter : VehicleLifecycleObserver, ExhaustEventObserver {
    void OnPropertiesApplied() override { ++applied; }
    void OnStepped() override { ++stepped; }
    void OnBackfire() override { ++backfires; }
    void OnAntiLagFlame() override { ++flames; }
    int applied = 0, stepped = 0, backfires = 0, flames = 0;
};

Vehicle::DataProperties SmallTuning()
{
    Vehicle::DataProperties d;
    d.Vehicle.fMass = 1200.0f;
    d.Vehicle.fInertiaX = 1.2f;
    d.Vehicle.fInertiaY = 1.5f;
    d.Vehicle.fInertiaZ = 0.5f;
    DoubleSpeedDamper::Properties damper;
    for (Wheel::Properties* w : {&d.Front, &d.Rear}) {
        w->suspension.m_springStiffness = 40000.0f;
        w->suspension.m_maxCompression = 0.2f;
        w->suspension.SetDamperProperties(&damper);
    }
    return d;
}

using Catalogue = PhysicsTest::LoadedCatalog;

} // namespace VehicleEventsTest

using namespace VehicleEventsTest;

TEST(VehicleEvents, LifecycleObserversHearEverySetUpAndStep)
{
    WorldData data;
    World world(&data);
    Vehicle car{4};
    car.SetWorld(&world);
    EventCounter first, second;
    SubscriberHelper<VehicleLifecycleObserver> a(&first), b(&second);
    car.SubscribeLifecycle(a);
    car.SubscribeLifecycle(b);
    ASSERT_TRUE(car.SetDataProperties(SmallTuning()));
    ASSERT_TRUE(car.SetDataProperties(SmallTuning()));
    EXPECT_EQ(first.applied, 2);
    EXPECT_EQ(second.applied, 2);
    // A refused tuning is not announced.
    Vehicle::DataProperties bad = SmallTuning();
    bad.Vehicle.fMass = 0.0f;
    EXPECT_FALSE(car.SetDataProperties(bad));
    EXPECT_EQ(first.applied, 2);
    // A race step is announced once, however many substeps it is taken in.
    VehiclePlacement::PlaceAtRest(car, {0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_GT(Vehicle::SubStepCount(0.04f), 1);
    VehicleStepper::Step(car, 0.04f);
    EXPECT_EQ(first.stepped, 1);
    // Subscribing again moves the helper: it hears once.
    car.SubscribeLifecycle(a);
    car.NotifyStepped();
    EXPECT_EQ(first.stepped, 2);
}

TEST(VehicleEvents, ExhaustObserversHearBackfires)
{
    WorldData data;
    World world(&data);
    Vehicle car{4};
    car.SetWorld(&world);
    Vehicle::DataProperties d = SmallTuning();
    d.Engine.bBackfireGearUp = true;
    d.Engine.fBackfireMinRpm = 0.0f;
    ASSERT_TRUE(car.SetDataProperties(d));
    ASSERT_TRUE(car.GetEngine().SetProperties(d.Engine));
    car.GetEngine().Reset();
    EventCounter c;
    SubscriberHelper<ExhaustEventObserver> link(&c);
    car.SubscribeExhaust(link);
    // Shifting up with backfires on gear changes: the next step bangs once.
    car.GetEngine().m_sData.fRps = 300.0f;
    ASSERT_TRUE(car.GetEngine().RequestGear(1, true));
    ASSERT_TRUE(car.GetEngine().RequestGear(2, true));
    car.Step(0.01f);
    EXPECT_EQ(c.backfires, 1);
    car.Step(0.01f);
    EXPECT_EQ(c.backfires, 1);
    EXPECT_EQ(c.flames, 0);
}

TEST(VehicleEvents, NoChassisBodyWithoutRigidBodies)
{
    WorldData data;
    World world(&data); // the base world simulates no rigid bodies
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    Vehicle car{ZUN::CObjectId("TestCar")};
    car.SetWorld(&world);
    ASSERT_TRUE(car.SetDataProperties(SmallTuning()));
    EXPECT_EQ(car.GetBody(), nullptr);
    // Without a body there is nothing to subscribe to.
    struct Sink : VehicleCollisionsObserver {
        void OnCollision(const CollisionReport&) override {}
    } sink;
    SubscriberHelper<VehicleCollisionsObserver> link(&sink);
    car.SubscribeBodyCollisions(link);
    EXPECT_EQ(link.GetPublisher(), nullptr);
    car.SubscribeCollisions(link);
    EXPECT_NE(link.GetPublisher(), nullptr);
}

TEST(VehicleEvents, ChassisBodyIsMadeOnceWithTheTunedMass)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    BoxCollisionShapeProperties box;
    box.size = {1.8f, 1.2f, 4.2f};
    auto& record = const_cast<VehicleProperties*>(VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar")))->physics;
    record.collisionShapeProperties = &box;
    const float catalogueMass = record.mass;
    PhysicsTest::TestWorld t;
    {
        Vehicle car{ZUN::CObjectId("TestCar")}, other{ZUN::CObjectId("TestCar")};
        car.SetWorld(t.world);
        other.SetWorld(t.world);
        Vehicle::DataProperties d = SmallTuning();
        d.Vehicle.fMass = 1100.0f;
        ASSERT_TRUE(car.SetDataProperties(d));
        d.Vehicle.fMass = 900.0f;
        d.Vehicle.fInertiaY = 2.5f;
        ASSERT_TRUE(other.SetDataProperties(d));
        Object* body = car.GetBody();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(other.GetBody(), nullptr);
        // Each car keeps its own mass, inertia and shape; the model's entry stays as loaded.
        ASSERT_NE(car.GetChassisRecord(), nullptr);
        ASSERT_NE(other.GetChassisRecord(), nullptr);
        EXPECT_EQ(car.GetChassisRecord()->mass, 1100.0f);
        EXPECT_EQ(car.GetChassisRecord()->inertia.y, 1.5f);
        EXPECT_EQ(other.GetChassisRecord()->mass, 900.0f);
        EXPECT_EQ(other.GetChassisRecord()->inertia.y, 2.5f);
        EXPECT_NE(car.GetChassisRecord()->collisionShape, nullptr);
        EXPECT_NE(car.GetChassisRecord()->collisionShape, other.GetChassisRecord()->collisionShape);
        EXPECT_FLOAT_EQ(1.0f / body->GetInverseMass(), 1100.0f);
        EXPECT_FLOAT_EQ(1.0f / other.GetBody()->GetInverseMass(), 900.0f);
        EXPECT_EQ(record.mass, catalogueMass);
        EXPECT_EQ(record.collisionShape, nullptr);
        EXPECT_EQ(body->GetCollisionGroupType(), 0x100);
        // A second set-up keeps the body.
        ASSERT_TRUE(car.SetDataProperties(d));
        EXPECT_EQ(car.GetBody(), body);
        // Ghosting: the chassis stops meeting other chassis, and meets them again.
        car.SetVehicleCollisions(false);
        EXPECT_EQ(body->GetBroadphaseMask() & 0x100, 0);
        car.SetVehicleCollisions(true);
        EXPECT_NE(body->GetBroadphaseMask() & 0x100, 0);
    }
    record.collisionShapeProperties = nullptr;
    // The vehicle took its body out of the world when it went; the world still steps.
    t.Step(2);
}

TEST(VehicleEvents, AChassisWithoutAShapeIsRefusedInAWorldOfRigidBodies)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    PhysicsTest::TestWorld t;
    Vehicle car{ZUN::CObjectId("TestCar")};
    car.SetWorld(t.world);
    // The catalogue entry names no shape: a body without one would stay out of the world,
    // meeting nothing.
    EXPECT_FALSE(car.SetDataProperties(SmallTuning()));
    EXPECT_NE(std::string(car.GetSetUpError()).find("collisionShapeProperties"), std::string::npos)
        << car.GetSetUpError();
    EXPECT_EQ(car.GetBody(), nullptr);
    EXPECT_EQ(car.GetElements().Count(), 0u) << "the refused set-up left the car as it was";
    // In a world without rigid bodies the vehicle integrates itself and needs none.
    WorldData data;
    World plain(&data);
    Vehicle alone{ZUN::CObjectId("TestCar")};
    alone.SetWorld(&plain);
    EXPECT_TRUE(alone.SetDataProperties(SmallTuning())) << alone.GetSetUpError();
}
