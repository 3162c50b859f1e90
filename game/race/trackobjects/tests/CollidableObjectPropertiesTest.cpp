// The track objects' physics properties: the configuration file of the sample installation
// and the scene keys of each object, as the collidable-object manager derives them.
#include <gtest/gtest.h>

#include "TrackObjectsTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "game/race/trackobjects/DeformableManager.h"
#include "game/race/trackobjects/SplineCollidableObjectsProcessor.h"

namespace {

using TrackObjectsTest::Installation;
using TrackObjectsTest::Placed;

class CollidableProperties : public ::testing::Test {
protected:
    // The record the manager hands DeriveObjectProperties: the "default" template with the
    // object's id.
    Physics::ObjectProperties Derive(Placed& p)
    {
        Physics::ObjectProperties r;
        if (const Physics::ObjectProperties* d = manager.GetPropertyMap().Find(ZUN::CObjectId("default").Get64())) r = *d;
        r.id = ZUN::CObjectId::FromHash(p.record->GetObjectIdHash());
        manager.DeriveObjectProperties(r, *p.record);
        return r;
    }

    Installation files;
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectManager manager{world.world, nullptr, &spline, nullptr, false};
};

TEST_F(CollidableProperties, TheSampleConfigurationGivesProcessorsTemplatesAndDentSettings)
{
    ASSERT_STREQ(manager.GetConfigurationError(), "");
    ASSERT_EQ(manager.GetProcessorCount(), 2u);
    EXPECT_FALSE(manager.GetProcessor(0)->AcceptsDynamicObjects());
    EXPECT_TRUE(manager.GetProcessor(1)->AcceptsDynamicObjects());
    EXPECT_FALSE(manager.GetProcessor(0)->GetNotify());
    EXPECT_TRUE(manager.GetProcessor(1)->GetNotify());
    EXPECT_EQ(static_cast<SplineCollidableObjectsProcessor*>(manager.GetProcessor(0))->GetPoolSize(), 64u);
    EXPECT_EQ(manager.GetProcessor(1)->GetMaxDim(), 50.0f);
    for (const char* name : {"default", "defaultClothPole", "Wooden_Fence"})
        EXPECT_NE(manager.GetPropertyMap().Find(ZUN::CObjectId(name).Get64()), nullptr) << name;
    const PhysicsAnimators::DeformableManagerSettings& s = manager.GetDeformableManager()->GetSettings();
    EXPECT_EQ(s.minCollisionThreshold, 500.0f);
    EXPECT_EQ(s.maxCollisionThreshold, 5000.0f);
    EXPECT_FLOAT_EQ(s.maxDeformationValue, 0.4f);
    EXPECT_FLOAT_EQ(s.deformationRadius, 0.8f);
    // A template's friction comes from its material's physics in the world.
    const Physics::ObjectProperties* fence = manager.GetPropertyMap().Find(ZUN::CObjectId("defaultClothPole").Get64());
    EXPECT_NE(fence->material, nullptr);
}

TEST_F(CollidableProperties, AnOnlineManagerTakesTheOnlinePoolSizes)
{
    CollidableObjectManager online(world.world, nullptr, &spline, nullptr, true);
    ASSERT_EQ(online.GetProcessorCount(), 2u);
    EXPECT_EQ(static_cast<SplineCollidableObjectsProcessor*>(online.GetProcessor(0))->GetPoolSize(), 32u);
    EXPECT_EQ(static_cast<SplineCollidableObjectsProcessor*>(online.GetProcessor(1))->GetPoolSize(), 16u);
}

TEST(CollidablePropertiesWithoutFile, NoFileGivesNoProcessorsAndZeroDentSettings)
{
    const std::string empty = QelTest::TempFolder();
    Installation files(empty.c_str());
    PhysicsTest::TestWorld world;
    CollidableObjectManager manager(world.world, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(manager.GetProcessorCount(), 0u);
    EXPECT_TRUE(manager.GetPropertyMap().IsEmpty());
    EXPECT_STRNE(manager.GetConfigurationError(), "");
    const PhysicsAnimators::DeformableManagerSettings& s = manager.GetDeformableManager()->GetSettings();
    EXPECT_EQ(s.minCollisionThreshold, 0.0f);
    EXPECT_EQ(s.maxCollisionThreshold, 0.0f);
    EXPECT_EQ(s.maxDeformationValue, 0.0f);
    EXPECT_EQ(s.deformationRadius, 0.0f);
}

TEST_F(CollidableProperties, AWoodenFenceWithSomeMassWeighsAtLeastEighty)
{
    struct Case {
        bool withMass;
        float mass;
        float expected;
    } cases[] = {{true, 30.0f, 80.0f}, {true, 0.0f, 0.0f}, {true, 100.0f, 100.0f}, {false, 0.0f, 80.0f}};
    for (const Case& c : cases) {
        Placed fence("Fence", {0, 0, 0});
        fence.Text("PhyMaterial", "Wooden_Fence");
        if (c.withMass) fence.Number("PhyMass", c.mass);
        const Physics::ObjectProperties r = Derive(fence);
        EXPECT_EQ(r.mass, c.expected) << c.mass;
        EXPECT_EQ(r.id.Get64(), ZUN::CObjectId("Fence").Get64());
        EXPECT_EQ(r.collisionShape, nullptr);
        // Heavy fences fall over; static ones stay.
        EXPECT_EQ((r.collisionBehaviourType & 0x10) != 0, c.expected > 0.0f);
    }
}

TEST_F(CollidableProperties, MasslessPlainObjectsCollideWithTheCamera)
{
    Placed plain("Sign", {0, 0, 0});
    EXPECT_EQ(Derive(plain).collisionGroupType & 0x40, 0x40);
    Placed ignored("Sign2", {0, 0, 0});
    ignored.Key("PhyIgnoreCameraCollision", ZUN::GVariant::FromBool(true));
    EXPECT_EQ(Derive(ignored).collisionGroupType & 0x40, 0);
    Placed bush("Bush", {0, 0, 0});
    bush.Text("PhyType", "Bender");
    const Physics::ObjectProperties b = Derive(bush);
    EXPECT_EQ(b.collisionGroupType & 0x40, 0);
    EXPECT_EQ(b.collisionBehaviourType, 0x09);
    Placed heavy("Barrel", {0, 0, 0});
    heavy.Number("PhyMass", 40.0f);
    EXPECT_EQ(Derive(heavy).collisionGroupType & 0x40, 0);
    Placed ramp("Ramp", {0, 0, 0});
    ramp.Text("PhyGroupType", "Ramp");
    EXPECT_EQ(Derive(ramp).collisionGroupType & 0x80, 0x80);
}

TEST_F(CollidableProperties, ClothKeysReplaceOrAddBehaviourBits)
{
    Placed net("NetPole", {0, 0, 0});
    net.Text("PhyType", "Bender").Text("PhyClothType", "Net2");
    const Physics::ObjectProperties n = Derive(net);
    EXPECT_EQ(n.collisionBehaviourType, 0x110);
    EXPECT_EQ(n.mass, 20.0f); // the cloth pole template's
    EXPECT_EQ(n.id.Get64(), ZUN::CObjectId("NetPole").Get64());
    Placed strip("StripPole", {0, 0, 0});
    strip.Text("PhyClothType", "Strip1");
    EXPECT_EQ(Derive(strip).collisionBehaviourType, 0x90);
    Placed wire("WirePole", {0, 0, 0});
    wire.Text("PhyType", "Yelder").Text("PhyClothType", "Wire1");
    EXPECT_EQ(Derive(wire).collisionBehaviourType, 0x0A | 0x200);
}

TEST(CollidablePropertiesWithoutFile, ANetPoleWithoutItsTemplateStillHasItsBehaviourReplaced)
{
    const std::string empty = QelTest::TempFolder();
    Installation files(empty.c_str());
    CollidableObjectManager manager(nullptr, nullptr, nullptr, nullptr, false);
    Placed net("NetPole", {0, 0, 0});
    net.Text("PhyType", "Bender").Text("PhyClothType", "Net1");
    Physics::ObjectProperties r;
    r.id = ZUN::CObjectId("NetPole");
    manager.DeriveObjectProperties(r, *net.record);
    EXPECT_EQ(r.collisionBehaviourType, 0x110);
}

TEST_F(CollidableProperties, NeverDynamicTemplatesStayStaticWhateverTheirMass)
{
    Physics::ObjectProperties pinned;
    pinned.id = ZUN::CObjectId("Pinned");
    pinned.mass = 50.0f;
    pinned.collisionBehaviourType = 0x20;
    manager.GetPropertyMap().InsertOrReplace(pinned.id.Get64(), pinned);
    Placed p("Post", {0, 0, 0});
    p.Text("PhyCategory", "Pinned");
    const Physics::ObjectProperties r = Derive(p);
    EXPECT_EQ(r.mass, 50.0f);
    EXPECT_EQ(r.collisionBehaviourType, 0x20);
    EXPECT_EQ(r.id.Get64(), ZUN::CObjectId("Post").Get64());
}

TEST_F(CollidableProperties, TypeAndShapeKeysCountOnlyAsTheirExactTexts)
{
    struct Case {
        const char* key;
        ZUN::GVariant value;
        int shape;
        int behaviour;
    } cases[] = {
        {"PhyType", ZUN::GVariant::FromFloat(1.0f), 0, 0},
        {"PhyType", ZUN::GVariant::FromText("bender"), 0, 0},
        {"PhyType", ZUN::GVariant::FromText("Respawn"), 0, 0x0C},
        {"PhyType", ZUN::GVariant::FromText("Hemisphere"), 2, 0},
        {"PhyShape", ZUN::GVariant::FromText("CMesh"), 4, 0},
        {"PhyShape", ZUN::GVariant::FromText("Mesh"), 4, 0},
        {"PhyShape", ZUN::GVariant::FromText("ConvexHull"), 8, 0},
        {"PhyShape", ZUN::GVariant::FromText("Capsule"), 16, 0},
        {"PhyShape", ZUN::GVariant::FromText("Cube"), 0, 0},
    };
    for (const Case& c : cases) {
        Placed p("Thing", {0, 0, 0});
        p.Key(c.key, c.value);
        const Physics::ObjectProperties r = Derive(p);
        EXPECT_EQ(r.collisionShapeType, c.shape) << c.key << " " << c.value.ToString();
        EXPECT_EQ(r.collisionBehaviourType, c.behaviour) << c.key << " " << c.value.ToString();
    }
}

} // namespace
