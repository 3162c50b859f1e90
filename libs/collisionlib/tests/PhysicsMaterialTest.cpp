// Material friction and restitution from the material physics file, and the factory that
// loads them for every world.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"

using Physics::MaterialPhysicsArray;
using Physics::MaterialPhysicsProperties;

namespace {

// Every call hands out one static catalogue, filled only while it is empty, so a second test does
// not add the names again. The order of adding fixes the indices that the tests use on their
// tables: TARMAC 0, GRAVEL 1, SNOW 2.
CollisionLib::MaterialsCatalog& Catalog()
{
    static CollisionLib::MaterialsCatalog catalog;
    if (catalog.GetMaterials().Empty())
        for (const char* m : {"TARMAC", "GRAVEL", "SNOW"}) catalog.AddMaterial(ZUN::CObjectId(m));
    return catalog;
}

MaterialPhysicsProperties Record(const char* material, float friction, float restitution)
{
    return {ZUN::CObjectId(material), friction, restitution};
}

// The reader's signature has no room for test data, so ReadFile copies its records from here. Fill
// it before the factory loads.
MaterialPhysicsArray g_file;
bool ReadFile(const char*, MaterialPhysicsArray& o_records)
{
    o_records.materialProperties.Assign(g_file.materialProperties);
    return true;
}
// Plays a file that cannot be read, and also shows whether a factory that has already loaded tries
// to read again.
bool ReadNothing(const char*, MaterialPhysicsArray&) { return false; }

} // namespace

TEST(PhysicsMaterials, LaterRecordWinsAndUnnamedMaterialsGetTheDefault)
{
    MaterialPhysicsArray file;
    file.materialProperties.PushBack(Record("GRAVEL", 0.7f, 0.1f));
    file.materialProperties.PushBack(Record("TARMAC", 1.1f, 0.0f));
    file.materialProperties.PushBack(Record("GRAVEL", 0.6f, 0.2f));
    MaterialPhysicsProperties table[CollisionLib::kMaxMaterials];
    Physics::MaterialPhysicsLoadReport report;
    // Records are applied in file order to the slot of their catalogue index: GRAVEL first puts
    // 0.7 in table[1], then the third record replaces it with 0.6.
    Physics::ApplyMaterialPhysics(file, Catalog(), table, report);
    EXPECT_FLOAT_EQ(table[1].friction, 0.6f);
    EXPECT_FLOAT_EQ(table[1].restitution, 0.2f);
    EXPECT_FLOAT_EQ(table[0].friction, 1.1f);
    // "SNOW" is in the catalogue but not in the file.
    EXPECT_FLOAT_EQ(table[2].friction, Physics::kDefaultMaterialFriction);
    EXPECT_TRUE(table[2].id == ZUN::CObjectId("SNOW"));
    ASSERT_EQ(report.defaultedMaterials.Count(), 1u);
    EXPECT_TRUE(report.defaultedMaterials[0] == ZUN::CObjectId("SNOW"));
    // This counts records, not materials: both GRAVEL records and the TARMAC one make 3, though
    // only two slots were filled from the file.
    EXPECT_EQ(report.applied, 3u);
    EXPECT_TRUE(report.unknownIds.Empty());
}

TEST(PhysicsMaterials, UnknownMaterialIsSkippedAndTheRestStillLoads)
{
    MaterialPhysicsArray file;
    // The unknown record stands first on purpose: SNOW's 0.2 can only arrive if loading goes on
    // past it.
    file.materialProperties.PushBack(Record("LAVA", 9.0f, 0.0f));
    file.materialProperties.PushBack(Record("SNOW", 0.2f, 0.0f));
    MaterialPhysicsProperties table[CollisionLib::kMaxMaterials];
    Physics::MaterialPhysicsLoadReport report;
    Physics::ApplyMaterialPhysics(file, Catalog(), table, report);
    ASSERT_EQ(report.unknownIds.Count(), 1u);
    EXPECT_TRUE(report.unknownIds[0] == ZUN::CObjectId("LAVA"));
    EXPECT_FLOAT_EQ(table[2].friction, 0.2f);
}

TEST(PhysicsMaterials, FactoryGivesAWorldDespiteAnUnknownMaterial)
{
    PhysicsTest::EnsureBulletMemory();
    // The world's materials are looked up in the process-wide catalogue, not in the local
    // Catalog(), so TARMAC must be there before the factory loads.
    CollisionLib::MaterialsCatalog::GetInstance()->AddMaterial(ZUN::CObjectId("TARMAC"));
    Physics::WorldFactory factory;
    factory.SetBuilder(MemNew<Physics::BulletWorld::Builder>());
    g_file.materialProperties.Clear();
    g_file.materialProperties.PushBack(Record("NO_SUCH_SURFACE", 1.0f, 0.0f));
    g_file.materialProperties.PushBack(Record("TARMAC", 0.9f, 0.0f));
    factory.SetMaterialPhysicsReader(ReadFile);
    Physics::World* world = factory.CreateWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(factory.GetData().materialPhysicsLoaded);
    EXPECT_EQ(factory.GetData().materialPhysicsReport.unknownIds.Count(), 1u);
    const CollisionLib::MaterialEntry* tarmac =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId("TARMAC"));
    EXPECT_FLOAT_EQ(world->GetMaterialPhysics(tarmac)->friction, 0.9f);
    MemDeleteObject(world);
    // Loaded once: a second world reads nothing again.
    factory.SetMaterialPhysicsReader(ReadNothing);
    // LoadData returns true on failure. With ReadNothing installed, another read would fail, so
    // false means that the loaded data was kept.
    EXPECT_FALSE(factory.LoadData());
    world = factory.CreateWorld();
    EXPECT_NE(world, nullptr);
    MemDeleteObject(world);
}

TEST(PhysicsMaterials, UnreadableFileLeavesTheRaceWithoutAWorld)
{
    PhysicsTest::EnsureBulletMemory();
    Physics::WorldFactory factory;
    factory.SetBuilder(MemNew<Physics::BulletWorld::Builder>());
    factory.SetMaterialPhysicsReader(ReadNothing);
    // True reports the failure here. CreateWorld then gives null instead of a world running on
    // default frictions, so callers must test its result.
    EXPECT_TRUE(factory.LoadData());
    EXPECT_EQ(factory.CreateWorld(), nullptr);
    EXPECT_TRUE(factory.GetData().materialPhysicsReport.readFailed);
}
