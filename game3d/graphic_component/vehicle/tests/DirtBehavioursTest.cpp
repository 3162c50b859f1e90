// Dirt on the body and the wheels: the rims' dirt spread over the sectors by weight, growing
// only on plain items, gone from detached parts; the wheels' dirt written per surface set,
// only on change and only while the car is shown.
#include <gtest/gtest.h>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/vehicle/AttachablePartLink.h"
#include "game3d/graphic_component/vehicle/DirtBehaviour.h"
#include "game3d/graphic_component/vehicle/DirtWheelBehaviour.h"
#include "game3d/graphic_component/vehicle/tests/SurfaceTestSupport.h"
#include "libs/physics/Wheel.h"

using namespace GCLib;
using surfacetest::Car;

namespace {

const uint32_t (&kDirtSectors)[6] = SectorBasedBehaviour::kSectorParameterIds;

// Dirt types "Coarse" (channel 0) and "Fine" (channel 1), the eight slots, and the front-left
// rim weighing 1 on the front-left sector and 0.5 on the middle-left one.
struct BodyDirt {
    BodyDirt()
    {
        properties.AddDirtType(ZUN::CObjectId("Coarse"));
        properties.AddDirtType(ZUN::CObjectId("Fine"));
        for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight",
                              "WheelThreadRearRight", "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
            properties.AddPartSlot(ZUN::CObjectId(n));
        PartInfluences weights;
        weights.part = ZUN::CObjectId("RimFrontLeft");
        for (float w : {1.0f, 0.0f, 0.5f}) weights.influences.PushBack(w);
        properties.GetPartInfluences().PushBack(weights);
        Physics::Wheel* list[] = {&wheels[0], &wheels[1], &wheels[2], &wheels[3]};
        component.CreatePartsForWheels(properties, list, 4);
    }
    DirtyPart& RimFrontLeft() { return *component.GetPart(4); }

    DirtProperties properties;
    Physics::Wheel wheels[4];
    DirtComponent component;
};

} // namespace

TEST(DirtBehaviour, BodyDirtGrowsOnPlainItemsAndFollowsTheRimOnCleanableOnes)
{
    Car car;
    BodyDirt dirt;
    auto plain = surfacetest::MakeSectorMaterial("Plain");
    auto cleanable = surfacetest::MakeSectorMaterial("Cleanable");
    DirtBehaviour behaviour;
    behaviour.AddItem(car.Item("Plain", "", {{car.Object("DOOR", {plain.Get()}), ""}}));
    behaviour.AddItem(car.Item("Cleanable", "CLEANABLE", {{car.Object("HOOD", {cleanable.Get()}), ""}}));
    ASSERT_TRUE(behaviour.Initialize(&car.owner));
    EXPECT_EQ(behaviour.GetChannelMask(), 0x3u);
    behaviour.SetDirtSources(&dirt.component, &dirt.properties);
    EXPECT_EQ(behaviour.GetSourcePart(0), &dirt.RimFrontLeft());
    dirt.RimFrontLeft().SetLevel(0, 0.6f);
    dirt.RimFrontLeft().SetLevel(1, 0.4f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).x, 0.6f);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).y, 0.4f);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[2]).x, 0.3f);
    // A sector the weights do not reach stays at 0; the damage channel keeps the material's.
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[5]).x, 0.0f);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).w, 0.5f);
    dirt.RimFrontLeft().SetLevel(0, 0.2f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).x, 0.6f);
    EXPECT_FLOAT_EQ(car.Pending(cleanable.Get(), kDirtSectors[0]).x, 0.2f);
    // A weighted sum above 1 is written as 1.
    dirt.RimFrontLeft().SetLevel(0, 1.4f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).x, 1.0f);
    // A reset starts from the current dirt again.
    dirt.RimFrontLeft().SetLevel(0, 0.1f);
    behaviour.Reset();
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(plain.Get(), kDirtSectors[0]).x, 0.1f);
}

TEST(DirtBehaviour, ADetachedAnchorLosesItsDirtUntilItGrowsAgain)
{
    Car car;
    BodyDirt dirt;
    auto bonnet = surfacetest::MakeSectorMaterial("Bonnet");
    DirtBehaviour behaviour;
    behaviour.AddItem(car.Item("Bonnet", "", {{car.Object("BONNET_ANCHOR", {bonnet.Get()}), ""}}));
    ASSERT_TRUE(behaviour.Initialize(&car.owner));
    behaviour.SetDirtSources(&dirt.component, &dirt.properties);
    dirt.RimFrontLeft().SetLevel(0, 0.5f);
    behaviour.Update(nullptr);
    AttachablePartLink link;
    link.anchor = ZUN::CObjectId("BONNET_ANCHOR");
    behaviour.OnAttachedChanged(0, link);
    behaviour.Update(nullptr);
    EXPECT_EQ(behaviour.GetRecord(0).sectors[0].c[0], -1.0f);
    EXPECT_EQ(behaviour.GetRecord(0).sectors[0].c[1], -1.0f);
    EXPECT_FLOAT_EQ(car.Pending(bonnet.Get(), kDirtSectors[0]).x, 0.0f);
    behaviour.OnAttachedChanged(1, link);
    behaviour.Update(nullptr);
    EXPECT_EQ(behaviour.GetRecord(0).sectors[0].c[0], -1.0f);
    dirt.RimFrontLeft().SetLevel(0, 0.7f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(behaviour.GetRecord(0).sectors[0].c[0], 0.7f);
    // Unbinding the dirt leaves every source without a part.
    behaviour.SetDirtSources(nullptr, &dirt.properties);
    EXPECT_EQ(behaviour.GetSourcePart(0), nullptr);
}

// A race start gives the car's dirt component new parts (the old ones are freed): the body
// reads the rims the component holds now, never the parts it was bound with.
TEST(DirtBehaviour, PartsMadeAnewAtARaceStartAreTheOnesTheBodyReads)
{
    Car car;
    BodyDirt dirt;
    auto cleanable = surfacetest::MakeSectorMaterial("Cleanable");
    DirtBehaviour behaviour;
    behaviour.AddItem(car.Item("Cleanable", "CLEANABLE", {{car.Object("HOOD", {cleanable.Get()}), ""}}));
    ASSERT_TRUE(behaviour.Initialize(&car.owner));
    behaviour.SetDirtSources(&dirt.component, &dirt.properties);
    dirt.RimFrontLeft().SetLevel(0, 0.6f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(cleanable.Get(), kDirtSectors[0]).x, 0.6f);
    Physics::Wheel* list[] = {&dirt.wheels[0], &dirt.wheels[1], &dirt.wheels[2], &dirt.wheels[3]};
    dirt.component.CreatePartsForWheels(dirt.properties, list, 4);
    EXPECT_EQ(behaviour.GetSourcePart(0), &dirt.RimFrontLeft());
    dirt.RimFrontLeft().SetLevel(0, 0.25f);
    behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(cleanable.Get(), kDirtSectors[0]).x, 0.25f);
}

namespace {

// The asphalt wheel set of a car: the front-left wheel's tyre, outer rim and inner rim, each
// with a material carrying the wheel dirt parameters.
struct WheelCar {
    WheelCar()
    {
        const ZUN::GVector4 zero{0.0f, 0.0f, 0.25f, 0.0f};
        for (int i = 0; i < 3; ++i)
            materials[i] = surfacetest::MakeMaterial(names[i], {{DirtWheelBehaviour::kOwnDirtId, zero},
                                                                {DirtWheelBehaviour::kRimDirtId, zero},
                                                                {DirtWheelBehaviour::kCentreId, zero},
                                                                {DirtWheelBehaviour::kRadiusId, zero}});
        ZUN::CObject3d* tyre = car.Object("TYRE_FL", {materials[0].Get()});
        tyre->GetMeshArray()->front()->SetBoundingSphere(ZUN::CBoundingSphere({0.1f, 0.2f, 0.3f}, 0.5f));
        behaviour.AddItem(car.Item("WheelAsph", "",
                                   {{tyre, "WHEEL,FRONT,LEFT"},
                                    {car.Object("RIM_EXT_FL", {materials[1].Get()}), "RIM_EXT,FRONT,LEFT"},
                                    {car.Object("RIM_INT_FL", {materials[2].Get()}), "RIM_INT,FRONT,LEFT"}}));
        EXPECT_TRUE(behaviour.Initialize(&car.owner));
        behaviour.SetDirtSources(&dirt.component, &dirt.properties);
    }
    ZUN::GVector4 Own(int i) { return car.Pending(materials[i].Get(), DirtWheelBehaviour::kOwnDirtId); }

    const char* names[3] = {"Tyre", "RimOut", "RimIn"};
    Car car;
    BodyDirt dirt;
    ZUN::TRef<ZUN::Material> materials[3];
    DirtWheelBehaviour behaviour;
};

} // namespace

TEST(DirtWheelBehaviour, EachPartGetsItsOwnAndItsRimsDirtOnChange)
{
    WheelCar w;
    const DirtWheelBehaviour::WheelDirtEntry& entry = w.behaviour.GetEntry(0, 0);
    EXPECT_EQ(entry.parts[2].materials.size(), 1u);
    EXPECT_FLOAT_EQ(entry.radii[0], 0.45f);
    int32_t asphalt = 0;
    w.behaviour.SetSurfaceSet(&asphalt);
    w.dirt.component.GetPart(0)->SetLevel(0, 0.3f); // front-left tread, coarse
    w.dirt.RimFrontLeft().SetLevel(1, 0.6f);        // front-left rim, fine
    BehaviourInput shown;
    w.behaviour.Update(&shown);
    // The tyre: its tread (coarse 0.3, fine 0), c2 kept, 0 last.
    EXPECT_FLOAT_EQ(w.Own(0).x, 0.3f);
    EXPECT_FLOAT_EQ(w.Own(0).z, 0.25f);
    EXPECT_FLOAT_EQ(w.Own(1).y, 0.6f);
    EXPECT_FLOAT_EQ(w.car.Pending(w.materials[0].Get(), DirtWheelBehaviour::kRimDirtId).y, 0.6f);
    const uint32_t writes = w.behaviour.GetWriteCount();
    w.behaviour.Update(&shown);
    EXPECT_EQ(w.behaviour.GetWriteCount(), writes);
    // A reset writes the geometry and, at the next frame, every parameter.
    w.behaviour.Reset();
    EXPECT_FLOAT_EQ(w.car.Pending(w.materials[1].Get(), DirtWheelBehaviour::kCentreId).y, 0.2f);
    EXPECT_FLOAT_EQ(w.car.Pending(w.materials[1].Get(), DirtWheelBehaviour::kRadiusId).w, 0.45f);
    w.behaviour.Update(&shown);
    EXPECT_EQ(w.behaviour.GetWriteCount(), writes + 6);
}

// The wheels likewise read the parts the dirt component holds now.
TEST(DirtWheelBehaviour, PartsMadeAnewAtARaceStartAreTheOnesTheWheelsRead)
{
    WheelCar w;
    int32_t asphalt = 0;
    w.behaviour.SetSurfaceSet(&asphalt);
    w.dirt.component.GetPart(0)->SetLevel(0, 0.3f);
    BehaviourInput shown;
    w.behaviour.Update(&shown);
    EXPECT_FLOAT_EQ(w.Own(0).x, 0.3f);
    Physics::Wheel* list[] = {&w.dirt.wheels[0], &w.dirt.wheels[1], &w.dirt.wheels[2], &w.dirt.wheels[3]};
    w.dirt.component.CreatePartsForWheels(w.dirt.properties, list, 4);
    EXPECT_EQ(w.behaviour.GetPart(w.behaviour.GetEntry(0, 0).parts[2]), w.dirt.component.GetPart(0));
    w.dirt.component.GetPart(0)->SetLevel(0, 0.7f);
    w.behaviour.Update(&shown);
    EXPECT_FLOAT_EQ(w.Own(0).x, 0.7f);
}

TEST(DirtWheelBehaviour, OnlyTheFirstHiddenFrameWrites)
{
    WheelCar w;
    int32_t asphalt = 0;
    w.behaviour.SetSurfaceSet(&asphalt);
    BehaviourInput hidden;
    hidden.m_bHidden = true;
    w.behaviour.Update(&hidden);
    const uint32_t writes = w.behaviour.GetWriteCount();
    EXPECT_GT(writes, 0u);
    w.dirt.RimFrontLeft().SetLevel(0, 0.5f);
    w.behaviour.Update(&hidden);
    EXPECT_EQ(w.behaviour.GetWriteCount(), writes);
    BehaviourInput shown;
    w.behaviour.Update(&shown);
    EXPECT_GT(w.behaviour.GetWriteCount(), writes);
}

TEST(DirtWheelBehaviour, SurfaceSetsOutsideTheFiveDoNothing)
{
    for (int32_t set : {5, 6, 7, -1}) {
        WheelCar w;
        w.behaviour.SetSurfaceSet(&set);
        w.dirt.RimFrontLeft().SetLevel(0, 0.5f);
        BehaviourInput shown;
        w.behaviour.Update(&shown);
        w.behaviour.Reset();
        EXPECT_EQ(w.behaviour.GetWriteCount(), 0u) << set;
        // The store never got a record of the radius: nothing was written.
        EXPECT_FLOAT_EQ(w.car.Pending(w.materials[1].Get(), DirtWheelBehaviour::kRadiusId).w, -9.0f) << set;
    }
}
