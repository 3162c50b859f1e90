// The dirty wheel parts: rims take a ground's dirt by speed up to what the ground holds,
// treads by rolling, fords wash both; the vehicle's dirt is saved in dirt-type order and a
// record from a replay or a peer is checked whole before anything changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game/components/DirtyRim.h"
#include "game/components/DirtyWheelThread.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Wheel.h"

namespace {

// Two dirt types: "Fine" (channel 0, 36..72 km/h, 10 s) left by material bit 0x1, "Coarse"
// (channel 1) by 0x2; a ford of 36 km/h, 2 s, 4 m; the eight wheel slots.
struct DirtWorld {
    DirtWorld()
    {
        DirtType* fine = properties.AddDirtType(ZUN::CObjectId("Fine"));
        fine->minSpeed = 10.0f;
        fine->maxSpeed = 20.0f;
        fine->timeToMaxDirt = 10.0f;
        fine->materialGroupMask = 0x1;
        DirtType* coarse = properties.AddDirtType(ZUN::CObjectId("Coarse"));
        coarse->maxSpeed = 10.0f;
        coarse->materialGroupMask = 0x2;
        properties.GetFord() = FordSettings{10.0f, 2.0f, 4.0f};
        for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight", "WheelThreadRearRight",
                              "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
            properties.AddPartSlot(ZUN::CObjectId(n));
        fineGround.material.bit = 0x1;
        fineGround.m_maxDirt = 0.8f;
        fineGround.TimeToMaxDirtMultiplier = 1.0f;
        cleanGround.material.bit = 0x4;
        wheel.GetContactPatch().SetMaxWaterLevel(1.0f);
    }
    void Drive(float speed) { wheel.GetContactPatch().Update({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, speed}); }

    DirtProperties properties;
    Physics::TerrainProperties fineGround;
    Physics::TerrainProperties cleanGround;
    Physics::Wheel wheel;
};

} // namespace

TEST(DirtyRim, SpeedCountsBetweenTheTypesTwoSpeeds)
{
    DirtType type;
    type.minSpeed = 10.0f;
    type.maxSpeed = 20.0f;
    struct Case {
        float speed, g;
    };
    for (const Case& c : {Case{15.0f, 0.5f}, Case{5.0f, 0.0f}, Case{25.0f, 1.0f}, Case{10.0f, 0.0f}})
        EXPECT_FLOAT_EQ(DirtyRim::SpeedFactor(c.speed, type), c.g) << c.speed;
    // Equal speeds: all above, nothing at or below.
    type.minSpeed = type.maxSpeed = 20.0f;
    EXPECT_FLOAT_EQ(DirtyRim::SpeedFactor(20.5f, type), 1.0f);
    EXPECT_FLOAT_EQ(DirtyRim::SpeedFactor(20.0f, type), 0.0f);
    EXPECT_FALSE(std::isnan(DirtyRim::SpeedFactor(20.0f, type)));
}

TEST(DirtyRim, RisesTowardsWhatTheGroundHoldsAndNoFurther)
{
    DirtWorld w;
    DirtyRim rim(&w.properties, &w.wheel);
    w.wheel.GetContactPatch().SetTerrain(&w.fineGround);
    w.Drive(15.0f);
    rim.Update(1.0f);
    // g 0.5: 0.5 x 1 / (1 x 10) x 0.8 x 0.5.
    EXPECT_NEAR(rim.GetLevel(0), 0.02f, 1e-6f);
    EXPECT_EQ(rim.GetLevel(1), 0.0f);
    for (int i = 0; i < 100; ++i) rim.Update(1.0f);
    EXPECT_FLOAT_EQ(rim.GetLevel(0), 0.8f);
    // A level above the ground's stays.
    rim.SetLevel(0, 0.95f);
    rim.Update(1.0f);
    EXPECT_FLOAT_EQ(rim.GetLevel(0), 0.95f);
    // A ground without a dirt type leaves the rim as it is.
    w.wheel.GetContactPatch().SetTerrain(&w.cleanGround);
    rim.Update(1.0f);
    EXPECT_FLOAT_EQ(rim.GetLevel(0), 0.95f);
}

TEST(DirtyRim, AFordLowersEveryLevelNeverBelowZero)
{
    DirtWorld w;
    DirtyRim rim(&w.properties, &w.wheel);
    rim.SetLevel(0, 0.5f);
    rim.SetLevel(1, 0.01f);
    rim.SetLevel(63, 0.3f);
    w.wheel.GetContactPatch().SetWaterHeight(0.5f);
    w.Drive(5.0f);
    rim.Update(1.0f);
    // c 0.5, d 0.25: 0.25 x 1 / 2 x 0.25.
    EXPECT_NEAR(rim.GetLevel(0), 0.5f - 0.03125f, 1e-6f);
    EXPECT_EQ(rim.GetLevel(1), 0.0f);
    EXPECT_NEAR(rim.GetLevel(63), 0.3f - 0.03125f, 1e-6f);
    DirtyRim clean(&w.properties, &w.wheel);
    clean.Update(1.0f);
    EXPECT_EQ(clean.GetLevel(0), 0.0f);
}

TEST(DirtyWheelThread, RollingFillsWithTheGroundsDirtAndWearsTheRest)
{
    DirtWorld w;
    DirtyWheelThread tread(&w.properties, &w.wheel);
    tread.SetLevel(1, 0.5f);
    w.wheel.SetRotationSpeed(-10.0f);
    w.wheel.SetOnGround(true);
    w.wheel.GetContactPatch().SetTerrain(&w.fineGround);
    // 10 x 0.1 / 1 (distance to cover) x 0.1.
    tread.Update(0.1f);
    EXPECT_NEAR(tread.GetLevel(0), 0.1f, 1e-6f);
    EXPECT_NEAR(tread.GetLevel(1), 0.4f, 1e-6f);
    for (int i = 0; i < 20; ++i) tread.Update(0.1f);
    EXPECT_FLOAT_EQ(tread.GetLevel(0), 1.0f);
    // On a ground without dirt it gets cleaner while rolling.
    w.wheel.GetContactPatch().SetTerrain(&w.cleanGround);
    tread.Update(0.1f);
    EXPECT_NEAR(tread.GetLevel(0), 0.9f, 1e-6f);
    // In the air nothing changes.
    w.wheel.SetOnGround(false);
    tread.Update(0.1f);
    EXPECT_NEAR(tread.GetLevel(0), 0.9f, 1e-6f);
    // Through a ford: 10 x 0.1 / 4 x 0.1.
    w.wheel.GetContactPatch().SetWaterHeight(0.2f);
    tread.Update(0.1f);
    EXPECT_NEAR(tread.GetLevel(0), 0.875f, 1e-6f);
}

TEST(DirtComponent, PartsGoToTheSlotsOfTheirWheels)
{
    DirtWorld w;
    Physics::Wheel front, rear;
    Physics::Wheel* wheels[] = {&front, &rear};
    DirtComponent dirt;
    dirt.CreatePartsForWheels(w.properties, wheels, 2);
    EXPECT_TRUE(dirt.IsCreated());
    // A two-wheeled vehicle: front left and rear left.
    ASSERT_NE(dirt.GetPart(0), nullptr);
    EXPECT_EQ(dirt.GetPart(0)->GetWheel(), &front);
    EXPECT_NE(dynamic_cast<DirtyWheelThread*>(dirt.GetPart(1)), nullptr);
    EXPECT_EQ(dirt.GetPart(1)->GetWheel(), &rear);
    EXPECT_NE(dynamic_cast<DirtyRim*>(dirt.GetPart(4)), nullptr);
    EXPECT_NE(dynamic_cast<DirtyRim*>(dirt.GetPart(5)), nullptr);
    for (size_t slot : {2u, 3u, 6u, 7u, 8u}) EXPECT_EQ(dirt.GetPart(slot), nullptr) << slot;
}

TEST(DirtComponent, SaveThenLoadRestoresEveryLevelInDirtTypeOrder)
{
    DirtWorld w;
    Physics::Wheel wheels[4];
    Physics::Wheel* list[] = {&wheels[0], &wheels[1], &wheels[2], &wheels[3]};
    DirtComponent a, b;
    a.CreatePartsForWheels(w.properties, list, 4);
    b.CreatePartsForWheels(w.properties, list, 4);
    for (size_t s = 0; s < 8; ++s) {
        a.GetPart(s)->SetLevel(0, 0.1f * float(s));
        a.GetPart(s)->SetLevel(1, 0.05f * float(s));
    }
    NET::BitStream out;
    a.SaveParts(out);
    // Eight parts, two types each, 32 bits a level; the first part's fine level first.
    EXPECT_EQ(out.GetBitLength(), 8u * 2u * 32u);
    NET::BitStream in(out.GetWriteData(), out.GetBitLength() / 8);
    ASSERT_TRUE(b.LoadParts(in));
    for (size_t s = 0; s < 8; ++s) {
        EXPECT_FLOAT_EQ(b.GetPart(s)->GetLevel(0), 0.1f * float(s)) << s;
        EXPECT_FLOAT_EQ(b.GetPart(s)->GetLevel(1), 0.05f * float(s)) << s;
    }
    a.ClearLevels();
    EXPECT_EQ(a.GetPart(7)->GetLevel(0), 0.0f);
}

TEST(DirtComponent, AShortOrUnsoundRecordChangesNothing)
{
    DirtWorld w;
    Physics::Wheel wheel;
    Physics::Wheel* list[] = {&wheel};
    DirtComponent dirt;
    dirt.CreatePartsForWheels(w.properties, list, 1);
    dirt.GetPart(0)->SetLevel(0, 0.3f);
    dirt.GetPart(4)->SetLevel(1, 0.7f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> levels;
    };
    const Case cases[] = {{{0.1f, 0.2f, 0.3f}}, {{0.1f, 0.2f, nan, 0.4f}}, {{0.1f, 0.2f, 0.3f, -0.5f}}, {{inf, 0.2f, 0.3f, 0.4f}}};
    for (const Case& c : cases) {
        NET::BitStream out;
        for (float f : c.levels) out.WriteFloat(f);
        NET::BitStream in(out.GetWriteData(), out.GetBitLength() / 8);
        EXPECT_FALSE(dirt.LoadParts(in)) << c.levels.size();
        EXPECT_FLOAT_EQ(dirt.GetPart(0)->GetLevel(0), 0.3f);
        EXPECT_FLOAT_EQ(dirt.GetPart(4)->GetLevel(1), 0.7f);
    }
}
