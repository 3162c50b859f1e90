// A built car's parts reached by its damage record between stages: the skeleton's dents read
// back as bone offsets and put back on the next stage's car, a damaged offset leaving its
// bone at rest, and the parts a car lacks left unconnected.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game/flow/modules/VehicleDamageLinks.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "libs/physics/Wheel.h"

namespace vehicle_damage_links_test {

// A body of three points linked in a triangle.
PhysicsAnimators::DeformableSkeletonFile Triangle()
{
    PhysicsAnimators::DeformableSkeletonFile file;
    file.points = {{-0.6f, 0.5f, 1.8f, 1.0f, 0.2f}, {0.6f, 0.5f, 1.8f, 1.0f, 0.2f}, {0.0f, 0.6f, 0.0f, 2.0f, 0.2f}};
    file.links = {{0, 1}, {1, 2}, {0, 2}};
    return file;
}

void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(VehicleDamageLinks, TheRecordTakesTheDentsAndPutsThemBackOnTheNextStagesBody)
{
    PhysicsAnimators::DeformableSkeleton dented(Triangle(), 0.0f, 0.0f);
    ASSERT_EQ(dented.GetPointCount(), 3u);
    const ZUN::GVector3 dents[] = {{0.1f, 0.0f, -0.02f}, {0.0f, -0.05f, 0.0f}};
    dented.ApplyOffsets(dents, 2);

    GameData::VehicleDamages record(nullptr);
    VehicleDamageLinks stage1(nullptr, nullptr, &dented);
    stage1.Connect(record);
    ASSERT_GE(record.GetCurrentDeformation().Count(), 3u);
    record.ReadFromVehicle();
    ExpectNear(record.GetCurrentDeformation()[0], dents[0]);
    ExpectNear(record.GetCurrentDeformation()[1], dents[1]);
    ExpectNear(record.GetCurrentDeformation()[2], {0.0f, 0.0f, 0.0f});
    record.CommitCurrent();

    // The next stage's car is built straight; the record dents it as the last one ended.
    PhysicsAnimators::DeformableSkeleton next(Triangle(), 0.0f, 0.0f);
    VehicleDamageLinks stage2(nullptr, nullptr, &next);
    stage2.Connect(record);
    record.ApplyToVehicle();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(next.GetPoints()[i], dented.GetPoints()[i]);
    }
    EXPECT_FLOAT_EQ(next.DamageLevel, dented.DamageLevel);

    // An offset that is no number (a damaged save) leaves its bone at rest; bones the body
    // does not have are not its own.
    ZUN::CGrowableArray<ZUN::GVector3> bones;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const ZUN::GVector3& b : {ZUN::GVector3{nan, 0.0f, 0.0f}, ZUN::GVector3{0.0f, 0.2f, 0.0f},
                                   ZUN::GVector3{0.0f, 0.0f, 0.0f}, ZUN::GVector3{9.0f, 9.0f, 9.0f}})
        bones.PushBack(b);
    stage2.SetDeformation(bones);
    ExpectNear(stage2.GetBoneDeformation(0), {0.0f, 0.0f, 0.0f});
    ExpectNear(stage2.GetBoneDeformation(1), {0.0f, 0.2f, 0.0f});
    EXPECT_TRUE(std::isfinite(next.DamageLevel));
    ExpectNear(stage2.GetBoneDeformation(7), {0.0f, 0.0f, 0.0f});
}

TEST(VehicleDamageLinks, APartsDirtIsItsMostOfAnyTypeAndComesBackInTheSameMix)
{
    // Two dirt types and the slots of two wheels' treads and rims.
    DirtProperties properties;
    properties.AddDirtType(ZUN::CObjectId("Fine"));
    properties.AddDirtType(ZUN::CObjectId("Coarse"));
    for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight", "WheelThreadRearRight",
                          "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
        properties.AddPartSlot(ZUN::CObjectId(n));
    Physics::Wheel front, rear;
    Physics::Wheel* wheels[] = {&front, &rear};
    DirtComponent dirt;
    dirt.CreatePartsForWheels(properties, wheels, 2);
    DirtyPart* tread = dirt.GetPart(0);
    ASSERT_NE(tread, nullptr);
    tread->SetLevel(0, 0.2f);
    tread->SetLevel(1, 0.6f);
    VehicleDamageLinks links(nullptr, &dirt, nullptr);
    EXPECT_EQ(links.GetDirtCount(), DirtComponent::kSlotCount);
    EXPECT_FLOAT_EQ(links.GetDirtLevel(0), 0.6f);

    struct Case {
        const char* name;
        float before[2];
        float level;
        float after[2];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"halved, the mix kept", {0.2f, 0.6f}, 0.3f, {0.1f, 0.3f}},
        {"a clean part takes it as its first type's", {0.0f, 0.0f}, 0.4f, {0.4f, 0.0f}},
        {"a negative level cleans", {0.2f, 0.6f}, -1.0f, {0.0f, 0.0f}},
        {"no number cleans", {0.2f, 0.6f}, nan, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tread->SetLevel(0, c.before[0]);
        tread->SetLevel(1, c.before[1]);
        links.SetDirtLevel(0, c.level);
        EXPECT_NEAR(tread->GetLevel(0), c.after[0], 1e-6f);
        EXPECT_NEAR(tread->GetLevel(1), c.after[1], 1e-6f);
    }
    // A slot without a part reads clean and takes nothing.
    ASSERT_EQ(dirt.GetPart(2), nullptr);
    links.SetDirtLevel(2, 0.5f);
    EXPECT_EQ(links.GetDirtLevel(2), 0.0f);
}

TEST(VehicleDamageLinks, ACarWithoutAPartLeavesTheRecordWithoutIt)
{
    GameData::VehicleDamages record(nullptr);
    PhysicsAnimators::DeformableSkeleton body(Triangle(), 0.0f, 0.0f);
    VehicleDamageLinks bodyOnly(nullptr, nullptr, &body);
    bodyOnly.Connect(record);
    // No dirt component: nothing to read or write, the record's dirt stays as it was.
    EXPECT_EQ(bodyOnly.GetDirtCount(), 0u);
    EXPECT_EQ(bodyOnly.GetDirtLevel(0), 0.0f);
    bodyOnly.SetDirtLevel(0, 5.0f);
    EXPECT_EQ(bodyOnly.GetDamageLevel(ZUN::CObjectId("ENGINE")), 0.0f);
    bodyOnly.SetDamageLevels({{ZUN::CObjectId("ENGINE"), 0.5f}});
    EXPECT_EQ(bodyOnly.GetExcludedElements().Count(), 0u);

    // A car without a skeleton: the record no longer reaches the old body.
    VehicleDamageLinks bare(nullptr, nullptr, nullptr);
    bare.Connect(record);
    const ZUN::GVector3 dent{0.3f, 0.0f, 0.0f};
    body.ApplyOffsets(&dent, 1);
    record.ReadFromVehicle();
    ExpectNear(record.GetCurrentDeformation()[0], {0.0f, 0.0f, 0.0f});
    bodyOnly.Connect(record);
    record.ReadFromVehicle();
    ExpectNear(record.GetCurrentDeformation()[0], dent);
    VehicleDamageLinks::Disconnect(record);
    body.ApplyOffsets(&dent, 0);
    record.ReadFromVehicle();
    // Disconnected: the last read stays.
    ExpectNear(record.GetCurrentDeformation()[0], dent);
}

} // namespace vehicle_damage_links_test
