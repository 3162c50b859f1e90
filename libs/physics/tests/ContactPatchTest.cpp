// A tyre's contact patch: its start, terrain changes told once, water, the rolling frame in
// the ground plane, and the bumps under the tyre.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/TerrainBumpFunction.h"

using Physics::ContactPatch;
using Physics::TerrainProperties;
using ZUN::GVector3;

namespace {

// Keeps each terrain it is told of, in order, so a test can check both the number of calls and
// their argument. Surface changes are dropped and do not disturb the count.
struct TerrainLog : Physics::ContactPatchObserver {
    void OnContactTerrainChanged(TerrainProperties* terrain) override { terrains.push_back(terrain); }
    void OnContactSurfaceChanged() override {}
    std::vector<TerrainProperties*> terrains;
};

// Heights of a ramp: twice the distance along the forward axis, plus the speed.
struct Ramp : TerrainBumpFunction {
    void Evaluate(const GVector3& p, const GVector3& forward, const TerrainProperties&, float speed,
                  float& o_height) const override
    {
        o_height = 2.0f * p.Dot(forward) + speed;
    }
};

} // namespace

TEST(ContactPatch, NewPatch)
{
    const ContactPatch p;
    EXPECT_TRUE(p.GetNormal().Equals({0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(p.GetWidth(), 0.1f);
    EXPECT_EQ(p.GetMaxWaterLevel(), 1.0f);
    EXPECT_TRUE(p.GetPosition().Equals(GVector3::ZERO));
    EXPECT_EQ(p.GetSpeed(), 0.0f);
    EXPECT_EQ(p.GetTerrain(), nullptr);
}

TEST(ContactPatch, TerrainChangesAreToldOnce)
{
    // The world points to this data and the patch to the world and the log, so they are declared
    // in that order and outlive whatever refers to them.
    Physics::WorldData data;
    Physics::World world(&data);
    TerrainLog log;
    ContactPatch p;
    p.SetWorld(&world);
    p.SetObserver(&log);
    CollisionLib::MaterialEntry gravel;
    gravel.index = 5;
    // The material's index picks the record in the world's terrains. The first call moves the
    // patch from no terrain to record 5; the second finds the same record and stays silent.
    p.SetMaterial(gravel);
    p.SetMaterial(gravel);
    ASSERT_EQ(log.terrains.size(), 1u);
    EXPECT_EQ(log.terrains[0], &data.terrains[5]);
    // A terrain set directly is reported just like one found through a material.
    p.SetTerrain(&data.terrains[6]);
    EXPECT_EQ(log.terrains.size(), 2u);
    CollisionLib::MaterialEntry none; // index 64: no record
    // An index without a record leaves the previous terrain in place instead of clearing it.
    p.SetMaterial(none);
    EXPECT_EQ(p.GetTerrain(), &data.terrains[6]);
}

TEST(ContactPatch, KeepsTheIdAndBitOfTheMaterialUnderTheTyreWithOrWithoutAWorld)
{
    ContactPatch p;
    EXPECT_EQ(p.GetMaterialId(), 0u);
    EXPECT_EQ(p.GetMaterialBit(), 0u);
    CollisionLib::MaterialEntry tarmac;
    tarmac.id = ZUN::CObjectId("TARMAC");
    tarmac.index = 3;
    tarmac.bit = uint64_t(1) << 3;
    // The id and the bit come from the material itself, so they are stored even when there is no
    // world to look up a terrain in.
    p.SetMaterial(tarmac); // no world: no terrain record, the material is still known
    EXPECT_EQ(p.GetMaterialId(), ZUN::CObjectId::HashOf("TARMAC"));
    EXPECT_EQ(p.GetMaterialBit(), uint64_t(1) << 3);
    EXPECT_EQ(p.GetTerrain(), nullptr);

    Physics::WorldData data;
    Physics::World world(&data);
    p.SetWorld(&world);
    CollisionLib::MaterialEntry gravel;
    gravel.id = ZUN::CObjectId("GRAVEL");
    gravel.index = 5;
    gravel.bit = uint64_t(1) << 5;
    // The same patch now has a world, so one call replaces the id and the bit and finds the
    // terrain as well.
    p.SetMaterial(gravel);
    EXPECT_EQ(p.GetMaterialId(), ZUN::CObjectId::HashOf("GRAVEL"));
    EXPECT_EQ(p.GetMaterialBit(), uint64_t(1) << 5);
    EXPECT_EQ(p.GetTerrain(), &data.terrains[5]);
}

TEST(ContactPatch, WaterFactor)
{
    struct Case {
        float limit, height;
        float expectedHeight, factor;
    };
    // The factor is height over limit, held between 0 and 1: 0.05 / 0.1 = 0.5. The height itself
    // is not clamped, so -0.2 reads back as it is. With a limit of zero or less the new height is
    // ignored, and the earlier 0.02 / 0.08 = 0.25 remains.
    const Case cases[] = {{0.1f, 0.05f, 0.05f, 0.5f}, {0.1f, 0.3f, 0.3f, 1.0f}, {0.1f, -0.2f, -0.2f, 0.0f},
                          {0.0f, 0.05f, 0.02f, 0.25f}, {-1.0f, 0.05f, 0.02f, 0.25f}};
    for (const Case& c : cases) {
        ContactPatch p;
        p.SetMaxWaterLevel(0.08f);
        p.SetWaterHeight(0.02f);
        p.SetMaxWaterLevel(c.limit);
        p.SetWaterHeight(c.height);
        EXPECT_FLOAT_EQ(p.GetWaterHeight(), c.expectedHeight) << c.limit << " " << c.height;
        EXPECT_FLOAT_EQ(p.GetWaterFactor(), c.factor) << c.limit << " " << c.height;
    }
}

TEST(ContactPatch, FrameLiesInTheGroundPlane)
{
    struct Case {
        GVector3 direction;
        GVector3 expected;
    };
    const float s = std::sqrt(0.5f);
    // The squared length decides whether a direction is normalised: 1.0005 is near enough to 1 to
    // be kept, 0.5 is not. A direction along the normal has nothing left in the plane and gives a
    // zero frame, not a division by zero.
    const Case cases[] = {
        {{0.0f, 0.0f, std::sqrt(1.0005f)}, {0.0f, 0.0f, std::sqrt(1.0005f)}}, // nearly unit: kept
        {{0.0f, 0.0f, s}, {0.0f, 0.0f, 1.0f}},                                // normalised
        {{0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},                              // along the normal
        {{0.0f, 5.0f, 2.0f}, {0.0f, 0.0f, 1.0f}},                              // its normal part removed
    };
    for (const Case& c : cases) {
        ContactPatch p;
        // The normal is still the upward one of a new patch, so the -2 drops out and the speed is
        // the root of 9 + 16, which is 5. It does not depend on the direction: with a zero frame
        // it is still 5, while the longitudinal and side speeds are 0.
        p.Update(c.direction, {3.0f, -2.0f, 4.0f});
        EXPECT_NEAR(p.GetDirection().z, c.expected.z, 1e-6f);
        EXPECT_EQ(p.GetDirection().y, 0.0f);
        EXPECT_NEAR(p.GetSide().x, c.expected.z, 1e-6f) << "n x d";
        EXPECT_FLOAT_EQ(p.GetSpeed(), 5.0f);
        EXPECT_NEAR(p.GetLongitudinalSpeed(), 4.0f * c.expected.z, 1e-5f);
        EXPECT_NEAR(p.GetSideSpeed(), 3.0f * c.expected.z, 1e-5f);
    }
    ContactPatch p;
    // Sets the frame the relative velocity is split along: forward is z and side is x, so the
    // vertical 7 appears in neither speed.
    p.Update({0.0f, 0.0f, 1.0f}, {});
    p.SetGroundRelativeVelocity({1.0f, 7.0f, -2.0f});
    EXPECT_FLOAT_EQ(p.GetLongitudinalRelativeSpeed(), -2.0f);
    EXPECT_FLOAT_EQ(p.GetSideRelativeSpeed(), 1.0f);
}

TEST(ContactPatch, SawToothBumps)
{
    TerrainProperties t;
    t.m_bumpIntensity = 1.0f * 0.2f; // "fBumpIntensity" 1 in the file
    t.fBumpLength = 2.0f;
    struct Case {
        float along, speed, height;
    };
    // At 1.5 the tyre is 0.75 of the way through a bump of length 2, so the full depth is 0.75 x
    // 0.2 = 0.15, downwards. Speed 10 gives half of it and speed 30 all of it. Behind the origin
    // the pattern goes on without mirroring: -0.5 falls at the same 0.75. At 4 a new tooth begins,
    // with height 0.
    const Case cases[] = {{1.5f, 10.0f, -0.075f}, {1.5f, 30.0f, -0.15f}, {-0.5f, 10.0f, -0.075f}, {4.0f, 10.0f, 0.0f}};
    const GVector3 forward{1.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        ContactPatch p;
        p.SetTerrain(&t);
        // Only the distance along forward counts for the tooth, so the 3 and the 7 have no
        // influence on the height.
        p.SetPosition({c.along, 3.0f, 7.0f});
        p.ApplyBump(forward, c.speed);
        EXPECT_NEAR(p.GetPosition().y - 3.0f, c.height, 1e-6f) << c.along << " at " << c.speed;
        // The bump is kept apart from the position that was set, which can still be read without
        // it.
        EXPECT_EQ(p.GetPositionNoBump().y, 3.0f);
    }
    t.m_bumpIntensity = 0.0009f;
    ContactPatch p;
    p.SetTerrain(&t);
    p.SetPosition({1.5f, 3.0f, 7.0f});
    // Scaled as above, this bump would be about 0.0003 deep, which a float near 3 can still show,
    // so the exact comparison proves that it was skipped.
    p.ApplyBump(forward, 10.0f);
    EXPECT_EQ(p.GetPosition().y, 3.0f) << "too weak a saw tooth: no bump";
}

TEST(ContactPatch, GeneratorBumpsKeepTheirSignAndScale)
{
    Ramp ramp;
    TerrainProperties t;
    t.m_bumpGenerator = &ramp;
    t.m_bumpMultiplier = 0.5f;
    ContactPatch p;
    p.SetTerrain(&t);
    // A normal along z shows that the bump follows the normal and not the world's up axis. The
    // ramp gives 2 x 1 + 3 = 5 and the multiplier halves it to 2.5, upwards, where the saw tooth
    // goes down.
    p.SetNormal({0.0f, 0.0f, 1.0f});
    p.SetPosition({1.0f, 0.0f, 0.0f});
    p.ApplyBump({1.0f, 0.0f, 0.0f}, 3.0f);
    EXPECT_FLOAT_EQ(p.GetPosition().z, 0.5f * (2.0f + 3.0f)) << "along the normal";
}
