// The collidable-object manager over the sample configuration and a Bullet world: property
// entries and shapes per object id, which processor takes which object, the ramp flag of
// the world and the published name.
#include <gtest/gtest.h>

#include <cmath>

#include "TrackObjectsTestSupport.h"
#include "game/race/trackobjects/CollidableObjectManagerThreadSync.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "game/race/trackobjects/StaticObjectsProcessor.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/ThreadManager.h"

namespace {

using TrackObjectsTest::Installation;
using TrackObjectsTest::Placed;
using TrackObjectsTest::Scene;

// Gives each test a fresh Bullet world, a track spline and a manager over both. Tests fill a Scene
// with Placed objects, pass it to ProcessScene and then look at the property map and the two
// processors.
class CollidableManager : public ::testing::Test {
protected:
    CollidableManager() { TrackObjectsTest::MakeSpline(spline, 201); }
    // The casts are unchecked and rely on the manager's order: processor 0 is the static one,
    // processor 1 the dynamic one.
    SplineCollidableObjectsProcessor& Static() { return *static_cast<SplineCollidableObjectsProcessor*>(manager.GetProcessor(0)); }
    SplineCollidableObjectsProcessor& Dynamic() { return *static_cast<SplineCollidableObjectsProcessor*>(manager.GetProcessor(1)); }

    Installation files;
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    // Must stay below the world and the spline, whose addresses it takes. The constructor body
    // fills the spline only after the manager is built, which is early enough because ProcessScene
    // runs later.
    CollidableObjectManager manager{world.world, nullptr, &spline, nullptr, false};
};

TEST_F(CollidableManager, ObjectsOfOneIdShareTheirEntryAndShape)
{
    Placed a("Cone", {0, 0.5f, 10}), b("Cone", {0, 0.5f, 20});
    a.Number("PhyMass", 5.0f);
    b.Number("PhyMass", 0.0f).Text("PhyShape", "Capsule"); // never read: the entry exists
    Scene scene;
    scene.Add(a);
    scene.Add(b);
    // The map already holds the configuration's templates, so the test compares against this count
    // and not against zero.
    const size_t before = manager.GetPropertyMap().Count();
    manager.ProcessScene(scene.Get(), false);
    EXPECT_EQ(manager.GetPropertyMap().Count(), before + 1);
    const Physics::ObjectProperties* entry = manager.GetPropertyMap().Find(ZUN::CObjectId("Cone").Get64());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mass, 5.0f);
    EXPECT_EQ(entry->collisionShapeType, 0);
    EXPECT_NE(entry->collisionShape, nullptr);
    // The second cone asks for mass 0 but shares the first one's entry with mass 5, so both count
    // as movable and the static processor gets none.
    EXPECT_EQ(Dynamic().GetEntryCount(), 2u);
    EXPECT_EQ(Static().GetEntryCount(), 0u);
    ASSERT_EQ(Dynamic().GetPoolSlotCount(), 2u);
    // Keys are minus the distance along the track: the object farther along comes first.
    EXPECT_EQ(Dynamic().GetPoolSlot(0).body->GetSceneObject(), b.record.Get());
    EXPECT_EQ(Dynamic().GetPoolSlot(1).body->GetSceneObject(), a.record.Get());
}

// The second argument of ProcessScene is the static-only switch. The cone's mass keeps it out of
// the static processor and the switch keeps it out of the dynamic one, yet its property entry and
// shape are still made.
TEST_F(CollidableManager, StaticOnlyGivesNoBodyToObjectsWithMassButBuildsTheirShapes)
{
    Placed cone("Cone", {0, 0.5f, 10}), sign("Sign", {3, 0.5f, 12});
    cone.Number("PhyMass", 5.0f);
    Scene scene;
    scene.Add(cone);
    scene.Add(sign);
    manager.ProcessScene(scene.Get(), true);
    EXPECT_EQ(Dynamic().GetEntryCount(), 0u);
    EXPECT_EQ(Static().GetEntryCount(), 1u);
    EXPECT_NE(manager.GetPropertyMap().Find(ZUN::CObjectId("Cone").Get64())->collisionShape, nullptr);
}

TEST_F(CollidableManager, TheFirstRampClearsTheWorldsNoRampFlagEvenUntaken)
{
    {
        Placed sign("Sign", {0, 0.5f, 10});
        Scene scene;
        scene.Add(sign);
        manager.ProcessScene(scene.Get(), false);
        // A scene without a ramp leaves the flag set.
        EXPECT_EQ(world.world->GetFlags() & 0x80, 0x80u);
    }
    // Works in the same world as the fixture's manager, because the flag belongs to the world and
    // not to a manager.
    CollidableObjectManager second(world.world, nullptr, &spline, nullptr, false);
    // Bigger than every processor takes.
    Placed ramp("Ramp", {0, 0.5f, 10}, {2000, 1, 4});
    ramp.Text("PhyGroupType", "Ramp");
    Scene scene;
    scene.Add(ramp);
    second.ProcessScene(scene.Get(), false);
    EXPECT_EQ(world.world->GetFlags() & 0x80, 0u);
    // No entry was added, so the flag was cleared by the ramp's group type alone and not by a
    // processor taking it.
    EXPECT_EQ(static_cast<SplineCollidableObjectsProcessor*>(second.GetProcessor(0))->GetEntryCount(), 0u);
}

// Hidden and vehicle objects are passed over before their properties are read: they leave no entry
// in the map, unlike an object that is read but finds no processor.
TEST_F(CollidableManager, ExcludedAndVehicleObjectsAreSkipped)
{
    Placed hidden("Hidden", {0, 0.5f, 10}), car("CarPart", {0, 0.5f, 12}), sign("Sign", {0, 0.5f, 14});
    hidden.object->SetHidden(true);
    car.Key("IS_VEHICLE_OBJECT", ZUN::GVariant::FromBool(true));
    Scene scene;
    scene.Add(hidden);
    scene.Add(car);
    scene.Add(sign);
    manager.ProcessScene(scene.Get(), false);
    EXPECT_EQ(manager.GetPropertyMap().Find(ZUN::CObjectId("Hidden").Get64()), nullptr);
    EXPECT_EQ(manager.GetPropertyMap().Find(ZUN::CObjectId("CarPart").Get64()), nullptr);
    EXPECT_EQ(Static().GetEntryCount(), 1u);
}

TEST(CollidableProcessorLimits, SizeAndBehaviourDecideWhoTakesAnObject)
{
    struct Case {
        float minDim, maxDim;
        uint32_t accepted;
        float size;
        uint32_t behaviour;
        bool takes;
    } cases[] = {
        {0, 0, 0, 0.0f, 0, false},     {0, 0, 0, 1.0f, 0x10, false}, {0, 10, 0, 0.0f, 0, true},
        {0, 10, 0, 10.0f, 0, false},   {1, 10, 0, 1.0f, 0x10, true}, {1, 10, 0, 0.99f, 0, false},
        {0, 10, 0x100, 1.0f, 0x10, false}, {0, 10, 0x100, 1.0f, 0x110, true},
    };
    for (const Case& c : cases) {
        // The null spline is enough here, since the check depends only on the limits given to the
        // constructor.
        StaticObjectsProcessor p(nullptr, nullptr, 4, c.minDim, c.maxDim, c.accepted);
        EXPECT_EQ(p.AcceptsSizeAndBehaviour(c.size, c.behaviour), c.takes) << c.minDim << " " << c.maxDim << " " << c.size;
    }
}

// The box measures 2 by 1 by 4 and the matrix rows have lengths 1, 2 and 1, giving 2, 2 and 4. The
// determinant is -2, and its sign goes on every axis, so y and z turn negative as well although
// only x is mirrored.
TEST(CollidableExtents, MirroredObjectsGetNegativeExtents)
{
    Placed p("Board", {0, 0, 0}, {2, 1, 4});
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[0][0] = -1.0f; // mirrored in x
    m.m[1][1] = 2.0f;  // and twice as high
    p.record->SetMatrix(m);
    const ZUN::GVector3 e = CollidableObjectManager::ScaledExtents(*p.record);
    EXPECT_FLOAT_EQ(e.x, -2.0f);
    EXPECT_FLOAT_EQ(e.y, -2.0f);
    EXPECT_FLOAT_EQ(e.z, -4.0f);
    p.record->SetMatrix(ZUN::GMatrix::IDENTITY);
    EXPECT_FLOAT_EQ(CollidableObjectManager::ScaledExtents(*p.record).x, 2.0f);
}

TEST_F(CollidableManager, ItIsPublishedWhileItLivesAndItsSyncStopsOnceItIsGone)
{
    ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    // Looked up while the fixture's manager is the only one alive, before the second one is
    // created.
    const ZUN::RegistryBinding* binding = registry->Find(CollidableObjectManager::kPublishedName);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->pObject, &manager);
    auto* other = new CollidableObjectManager(world.world, nullptr, &spline, nullptr, false);
    // The sync outlives its manager here. It must notice the deletion by itself: GetManager turns
    // null, and CallThird changes from false, meaning keep calling, to true, meaning finished.
    CollidableObjectManagerThreadSync sync(other);
    EXPECT_EQ(sync.GetManager(), other);
    EXPECT_FALSE(sync.CallThird());
    delete other;
    EXPECT_EQ(sync.GetManager(), nullptr);
    EXPECT_TRUE(sync.CallThird());
}

// At the engine's synchronisation point a knocked cone's pose reaches its scene object and the
// replay sets; once the manager is gone the hook finishes and the thread manager frees it.
TEST_F(CollidableManager, TheThreadManagersThirdHookCarriesMovedBodiesToTheScene)
{
    // A manager of the test's own, so that it can be deleted while the thread manager still holds
    // its sync.
    auto* other = new CollidableObjectManager(world.world, nullptr, &spline, nullptr, false);
    Placed cone("Cone", {0, 0.5f, 10});
    cone.Number("PhyMass", 5.0f);
    Scene scene;
    scene.Add(cone);
    // The section starts as a sphere of radius 1 around the origin, too small for where the cone
    // will end up.
    scene.sections.push_back({{0, 0, 0}, 1.0f});
    cone.record->SetSectionIndex(0);
    other->ProcessScene(scene.Get(), false);
    auto& dynamic = *static_cast<SplineCollidableObjectsProcessor*>(other->GetProcessor(1));
    ASSERT_EQ(dynamic.GetPoolSlotCount(), 1u);
    Physics::Object& body = *dynamic.GetPoolSlot(0).body;
    // The pooled body is made dynamic and woken before the teleport, as if a car had knocked it;
    // the hook is what carries the new pose on.
    body.MakeDynamic();
    body.Activate();
    body.Teleport({2, 0.5f, 12}, ZUN::GQuaternion::IDENTITY);
    ZUN::CThreadManager threads;
    ASSERT_TRUE(threads.Add(other->MakeThreadSync()));
    threads.RunThirdHooks();
    EXPECT_FLOAT_EQ(cone.record->GetMatrix().m[3][0], 2.0f);
    // The sets hold entry ids, and the only registered object has id 0.
    EXPECT_TRUE(dynamic.KeyMovedSet().Contains(0));
    EXPECT_TRUE(dynamic.RestoreSet().Contains(0));
    // The section's bounds grew to hold the cone: half its diagonal plus its distance.
    EXPECT_NEAR(scene.sections[0].radius, std::sqrt(3.0f) * 0.5f + std::sqrt(4.0f + 0.25f + 144.0f),
                1e-3f);
    delete other;
    threads.RunThirdHooks(); // finishes and is freed: nothing left to touch
}

// An observer attached to the first notifying processor hears of the bodies it places.
struct CountingObserver : ProcessorObserver {
    void OnObjectActivated(const PoolSlot&) override { ++activated; }
    void OnObjectReleased(const PoolSlot&) override { ++released; }
    int activated = 0;
    int released = 0;
};

TEST_F(CollidableManager, ObserversFollowTheFirstNotifyingProcessor)
{
    CountingObserver observer;
    // Declared after the observer, so the link is destroyed before the object it points to.
    SubscriberHelper<ProcessorObserver> link(&observer);
    // Subscribing comes before ProcessScene, because the activations are reported while the
    // scene's bodies are placed.
    manager.SubscribeObserver(link);
    EXPECT_EQ(link.GetPublisher(), &Dynamic().GetObservers());
    manager.SubscribeObserver(link); // again: nothing changes
    EXPECT_EQ(Dynamic().GetObservers().Count(), 1u);
    Placed pole("Pole", {0, 0.5f, 10}), sign("Sign", {0, 0.5f, 12});
    pole.Number("PhyMass", 10.0f);
    Scene scene;
    scene.Add(pole);
    scene.Add(sign);
    manager.ProcessScene(scene.Get(), false);
    // One and not two: the pole has mass and goes to the dynamic processor, while the massless
    // sign goes to the static one, which this observer is not attached to.
    EXPECT_EQ(observer.activated, 1);
}

} // namespace

// Data paths from the published manager reach the entries of its property map (the
// configuration's templates and the scene's objects) and tune them in place.
TEST_F(CollidableManager, DataPathsReachEveryPropertyEntryAndTuneItInPlace)
{
    Placed cone("Cone", {0, 0.5f, 10});
    cone.Number("PhyMass", 5.0f);
    Scene scene;
    scene.Add(cone);
    manager.ProcessScene(scene.Get(), false);
    const CollidableObjectPropertyMap& map = manager.GetPropertyMap();
    // With at least two entries, finding exactly one further down shows that the condition
    // filters.
    ASSERT_GE(map.Count(), 2u) << "the sample's templates and the cone";

    MetadataPath path;
    ASSERT_TRUE(path.ParseRegistered("Physics.CollidableObjectManager/m_collidableObjectPropertyMap/entries/properties"))
        << path.GetError();
    MetadataObjectList found;
    ASSERT_TRUE(path.Evaluate(found));
    ASSERT_EQ(found.GetCount(), map.Count());
    // Compares addresses, so the path must yield the map's own entries, in map order, and not
    // copies.
    for (size_t i = 0; i < map.Count(); ++i) EXPECT_EQ(found.GetObject(i), &map.At(i).properties) << i;

    // Only the cone weighs 5: a condition on the properties finds it alone.
    ASSERT_TRUE(path.ParseRegistered("Physics.CollidableObjectManager/m_collidableObjectPropertyMap/entries/properties[mass=5]"))
        << path.GetError();
    // The same list is used again; the count of 1 below also shows that Evaluate drops the earlier
    // results.
    ASSERT_TRUE(path.Evaluate(found));
    ASSERT_EQ(found.GetCount(), 1u);
    Physics::ObjectProperties* conesEntry = manager.GetPropertyMap().Find(ZUN::CObjectId("Cone").Get64());
    ASSERT_EQ(found.GetObject(0), conesEntry);
    const ZUN::Metadata::Property* mass = found.GetItemClass()->FindProperty("mass");
    ASSERT_NE(mass, nullptr);
    // Writes through the pointer the path returned. The value 2.5 is exact in binary, so the plain
    // equality check below holds.
    ASSERT_TRUE(mass->SetFromText(found.GetObject(0), 0, "2.5"));
    EXPECT_EQ(conesEntry->mass, 2.5f) << "tuned where the processors read it";
}
