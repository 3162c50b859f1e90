// The car body component: recognised by its own id only, its chassis found once and kept,
// its collision shape and wheels found by tag, update mode 2 after every step; the vehicle
// input's wheels found by id.
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"

#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"
#include "platform/render/Animator.h"
#include "platform/render/World.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"

using GCLib::GraphicComponentVehicle;

namespace {

// The local reference ends on return, so the pointer handed back owns nothing; the tests count on
// the component to keep the object alive.
ZUN::CObject3d* AddObject(GCLib::GraphicComponent& component, const char* name)
{
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    component.AddObject3d(object.Get(), name);
    return object.Get();
}

} // namespace

TEST(GraphicComponentVehicle, IsKindOfOnlyItsOwnId)
{
    GraphicComponentVehicle body;
    EXPECT_TRUE(body.IsKindOf(0x51A72CF5u));
    // Zero is among the refused ids, so an unset id is not taken for a car body either.
    for (uint32_t other : {0xFDBF25FFu, 0xAEDF2B08u, 0x3E0BAF06u, 0u}) EXPECT_FALSE(body.IsKindOf(other)) << other;
    EXPECT_EQ(body.GetClassId(), 0x51A72CF5u);
    // The registry hands back the interface type, so the cast below is what proves that this id
    // makes a car body. The caller owns the object and frees it with MemDeleteObject.
    auto* made = ZUN::TRegistry<GCLib::GraphicComponentInterface>::GetInstance()->Create(0x51A72CF5u);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GraphicComponentVehicle*>(made), nullptr);
    MemDeleteObject(made);
}

TEST(GraphicComponentVehicle, TheChassisIsSearchedUntilFoundThenKept)
{
    GraphicComponentVehicle body;
    // The object is already in the component for the first search, so the null result comes from
    // the item that has yet to be added: the search goes by item tag, not by object name.
    ZUN::CObject3d* chassis = AddObject(body, "Chassis_Main");
    EXPECT_EQ(body.GetChassisObject(), nullptr) << "no item tagged Chassis yet";

    body.AddItem("Body", {{"Chassis_Main", "CHASSIS"}}, "Chassis", GCLib::GraphicItem::kClassId);
    // A failed search must not be remembered. If the null from the first call were kept, a chassis
    // whose item is added later would stay unknown.
    EXPECT_EQ(body.GetChassisObject(), chassis) << "searched again and found";

    // Once found it is kept, even when the item goes.
    body.RemoveItem(ZUN::Hash64("Body"));
    EXPECT_EQ(body.GetChassisObject(), chassis);
}

TEST(GraphicComponentVehicle, CollisionShapeAndWheelsAreFoundByTag)
{
    GraphicComponentVehicle body;
    EXPECT_EQ(body.GetCollisionShapeObject(), nullptr);
    ZUN::CObject3d* shape = AddObject(body, "Shape");
    AddObject(body, "WheelA");
    AddObject(body, "WheelB");
    body.AddItem("Collision", {{"Shape", "COLLISIONSHAPE"}}, "COLLISIONSHAPE", GCLib::GraphicItem::kClassId);
    // The wheel objects carry an empty tag of their own, so the two wheels can be told only by the
    // tag of their items.
    body.AddItem("WheelA", {{"WheelA", ""}}, "WHEEL", GCLib::GraphicItem::kClassId);
    body.AddItem("WheelB", {{"WheelB", ""}}, "WHEEL", GCLib::GraphicItem::kClassId);
    EXPECT_EQ(body.GetCollisionShapeObject(), shape);
    std::vector<GCLib::GraphicItem*> wheels;
    body.CollectWheelItems(&wheels);
    EXPECT_EQ(wheels.size(), 2u);

    // Twenty links share two items in turn: even indices take the first, odd ones the second. An
    // array that doubles through 16 has to reach 32 to hold them, which the capacity check below
    // relies on.
    for (uint32_t i = 0; i < 20; ++i) body.AddWheelLink({i, wheels[i % 2], 0.3f});
    ASSERT_EQ(body.GetWheelLinks().Count(), 20u);
    EXPECT_EQ(body.GetWheelLinks()[19].m_uiWheelIndex, 19u);
    EXPECT_GE(body.GetWheelLinks().Capacity(), 32u) << "grown to twice the count";
}

TEST(GraphicComponentVehicle, AnUpdateLeavesModeTwoForTheNextFrame)
{
    GraphicComponentVehicle body;
    GCLib::BehaviourInputVehicle input;
    input.m_bFlag2 = true;
    body.SetInput(&input);
    // The mode is set to 0 before each of the two calls, so the 2 read afterwards must have been
    // written by that call and is not left from the one before.
    body.SetUpdateMode(0);
    body.Update(0.0f, 0.016f, nullptr);
    EXPECT_EQ(body.GetUpdateMode(), 2);
    body.SetUpdateMode(0);
    body.PostUpdate(0.0f, 0.016f, nullptr);
    EXPECT_EQ(body.GetUpdateMode(), 2);
    // The input is declared after the body and is therefore destroyed first. Detaching it here
    // keeps the body from holding a pointer to a dead object.
    body.SetInput(nullptr);
}

TEST(BehaviourInputVehicle, InputsStartAtTheirRestValuesAndFindWheelsById)
{
    GCLib::BehaviourInputVehicle vehicle;
    EXPECT_EQ(vehicle.InputFlag, 1u);
    EXPECT_FLOAT_EQ(vehicle.EnvReflectivity, 1.0f);
    // With no wheels at all the search answers null, so callers have to test the result before
    // using it.
    EXPECT_EQ(vehicle.FindWheelInput(7), nullptr);
    vehicle.Wheels.Resize(3);
    EXPECT_FLOAT_EQ(vehicle.Wheels[0].m_fRadius, 0.5f);
    EXPECT_FLOAT_EQ(vehicle.Wheels[0].m_vUp.y, 1.0f);
    vehicle.Wheels[1].m_uiWheelId = 7;
    // Two wheels share id 7 and the search returns the one with the lower index, so the order of
    // the array decides between duplicates.
    vehicle.Wheels[2].m_uiWheelId = 7;
    EXPECT_EQ(vehicle.FindWheelInput(7), &vehicle.Wheels[1]);

    GCLib::CockpitBehaviourInput cockpit;
    EXPECT_EQ(cockpit.Gear, -1);
    EXPECT_FLOAT_EQ(cockpit.EngineRpm, -1.0f);
    EXPECT_FLOAT_EQ(cockpit.MaxRpm, 1.0f);
    for (uint32_t id : {0xF8C373B2u, 0xAAC5D749u}) {
        GCLib::BehaviourInput* made = GCLib::CreateBehaviourInput(id);
        ASSERT_NE(made, nullptr) << id;
        EXPECT_EQ(made->GetClassId(), id);
        MemDeleteObject(made);
    }
}

TEST(GraphicComponentAnimated, TheFirstAnimatorOfTheWorldIsFoundOnceAndKept)
{
    GCLib::GraphicComponentAnimated crew;
    EXPECT_EQ(crew.GetAnimator(), nullptr) << "no world";
    ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
    crew.Build(nullptr, world.Get());
    EXPECT_EQ(crew.GetAnimator(), nullptr) << "a world without animators";

    ZUN::TRef<ZUN::CAnimator> first(new ZUN::CAnimator());
    ZUN::TRef<ZUN::CAnimator> second(new ZUN::CAnimator());
    world->GetAnimatorManager().Add(first.Get());
    world->GetAnimatorManager().Add(second.Get());
    // Two earlier searches found nothing, and this one still succeeds, so only a hit is kept. Of
    // the two animators, the one added first is taken.
    EXPECT_EQ(crew.GetAnimator(), first.Get());
    // The local reference still holds the removed animator, so the comparison below is made
    // against a live object.
    world->GetAnimatorManager().Remove(first.Get());
    EXPECT_EQ(crew.GetAnimator(), first.Get()) << "kept when the world's animators change";
    EXPECT_EQ(crew.GetClassId(), 0x310C67D8u);
    // The world is declared after the component and its reference goes first, so the component is
    // taken off it before the test ends.
    crew.Build(nullptr, nullptr);
}

TEST(GraphicComponentAnimated, TheRegistryMakesOneUnderItsGivenIdAndNoneWithoutMemory)
{
    auto* registry = ZUN::TRegistry<GCLib::GraphicComponentInterface>::GetInstance();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(registry->Find(0x310C67D8u), nullptr) << "registered at start-up";
    GCLib::GraphicComponentInterface* made = registry->Create(0x310C67D8u);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GCLib::GraphicComponentAnimated*>(made), nullptr);
    EXPECT_EQ(made->GetClassId(), 0x310C67D8u);
    MemDeleteObject(made);
    // The component's own block is the creator's first allocation.
    ZUN::GetAllocatorStats().failNext = 1;
    GCLib::GraphicComponentInterface* refused = registry->Create(0x310C67D8u);
    // Cleared before the check, so that a creator which allocated nothing could not leave the
    // failure armed for a later test.
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(refused, nullptr);
}
