// The show-room car's wheel records: taken from the car's own wheel items, the front wheels
// turned by the presenter's angle, each wheel at its own spin, sized to the car's wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/vehicle/FillWheelRecords.h"
#include "platform/engine/Hash.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Frustum.h"
#include "platform/render/Object3d.h"

using namespace GCLib;
using ZUN::GMatrix;
using ZUN::GVector3;

namespace {

class ShowRoomWheels : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 256);
        // The body stands 10 up and 5 along, so a wheel's own place and its world place differ.
        body = ZUN::TRef<ZUN::CObject3d>(new ZUN::CObject3d());
        GMatrix at = GMatrix::IDENTITY;
        at.SetTranslation({0.0f, 10.0f, 5.0f});
        body->SetLocalMatrix(at);
        car.AddObject3d(body.Get(), "Body");
    }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }

    // A wheel item of one object: its place on the body and a model `height` tall.
    void Wheel(const char* name, GVector3 place, float height, const char* tag = "WHEEL")
    {
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        GMatrix at = GMatrix::IDENTITY;
        at.SetTranslation(place);
        object->SetLocalMatrix(at);
        object->SetBoundingBox({{-0.1f, -0.5f * height, -0.5f * height}, {0.1f, 0.5f * height, 0.5f * height}});
        body->AddChild(object.Get());
        const std::string logical = std::string(name) + "Object";
        car.AddObject3d(object.Get(), logical.c_str());
        car.AddItem(name, {{logical, "TYRE"}}, tag, 0x02A3D4EBu);
    }

    ZUN::CThreadManager threads;
    GraphicComponent car;
    ZUN::TRef<ZUN::CObject3d> body;
    BehaviourInputVehicle record;
};

} // namespace

TEST_F(ShowRoomWheels, EachWheelIsTakenFromItsItemAndTheFrontWheelsAreTurned)
{
    const struct {
        const char* name;
        GVector3 place;
        float height;
    } wheels[] = {{"FrontLeftWheel", {-0.8f, 0.3f, 1.3f}, 0.64f},
                  {"FrontRightWheel", {0.8f, 0.3f, 1.3f}, 0.64f},
                  {"RearLeftWheel", {-0.8f, 0.32f, -1.2f}, 0.7f},
                  {"RearRightWheel", {0.8f, 0.32f, -1.2f}, 0.7f}};
    // Listed in another order than the records: the records follow the names.
    for (int i : {3, 1, 0, 2}) Wheel(wheels[i].name, wheels[i].place, wheels[i].height);

    ASSERT_TRUE(FillWheelRecords(car, record, 30.0f));
    ASSERT_EQ(record.Wheels.Count(), 4u);
    const float spins[4] = {0.0f, 0.3f, 0.1f, 0.6f};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(wheels[i].name);
        const BehaviourInputVehicle::WheelInput& w = record.Wheels[i];
        EXPECT_EQ(w.m_uiWheelId, ZUN::Hash64(wheels[i].name)) << "the wheel behaviours find their wheel by it";
        EXPECT_FLOAT_EQ(w.m_fSpinAngle, spins[i]);
        EXPECT_FLOAT_EQ(w.m_fRadius, 0.5f * wheels[i].height);
        EXPECT_FLOAT_EQ(w.m_fModelRadius, w.m_fRadius) << "the tyre keeps its model's size";
        EXPECT_TRUE(w.m_vCentre.Equals(wheels[i].place)) << "the item's place on the body";
        EXPECT_TRUE(w.m_vHub.Equals(wheels[i].place));
        const GVector3 world{wheels[i].place.x, wheels[i].place.y + 10.0f, wheels[i].place.z + 5.0f};
        EXPECT_FLOAT_EQ(w.m_vContactPosition.x, world.x);
        EXPECT_FLOAT_EQ(w.m_vContactPosition.y, world.y - w.m_fRadius) << "on the ground under the wheel";
        EXPECT_FLOAT_EQ(w.m_vContactPosition.z, world.z);
    }
    // The front wheels turn by 30 degrees about the vertical axis; the rear ones stand as placed.
    for (size_t i : {0u, 1u}) {
        const GMatrix& m = record.Wheels[i].m_mRotation;
        EXPECT_NEAR(m.m[0][0], std::cos(0.5235988f), 1e-6f) << i;
        EXPECT_NEAR(std::fabs(m.m[0][2]), 0.5f, 1e-6f) << i;
        EXPECT_FLOAT_EQ(m.m[1][1], 1.0f) << i;
        EXPECT_FLOAT_EQ(m.m[3][1], 0.0f) << "a turn only, " << i;
    }
    for (size_t i : {2u, 3u}) {
        const GMatrix& m = record.Wheels[i].m_mRotation;
        EXPECT_FLOAT_EQ(m.m[0][0], 1.0f) << i;
        EXPECT_FLOAT_EQ(m.m[3][1], wheels[i].place.y + 10.0f) << "the item's world matrix, " << i;
    }

    // Straight ahead ("FixedCamera" sets the angle to 0): the front wheels are not turned.
    ASSERT_TRUE(FillWheelRecords(car, record, 0.0f));
    EXPECT_TRUE(record.Wheels[0].m_mRotation.Equals(GMatrix::IDENTITY));
}

TEST_F(ShowRoomWheels, TheRecordsFollowTheCarsWheelCountAndAMissingItemKeepsOnlyItsNameAndSpin)
{
    // Stale records of an earlier car are not kept.
    for (int i = 0; i < 6; ++i) {
        BehaviourInputVehicle::WheelInput old;
        old.m_fRadius = 9.0f;
        old.m_uiWheelId = 99;
        ASSERT_TRUE(record.Wheels.PushBack(old));
    }
    const struct {
        std::vector<const char*> items;
        size_t records;
    } cases[] = {
        // A fourth wheel under another name: the rear right record has no item.
        {{"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "SpareWheel"}, 4},
        // A fifth wheel: its record stays as made.
        {{"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel", "SpareWheel"}, 5},
        // Two wheels: two records.
        {{"FrontLeftWheel", "FrontRightWheel"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        for (size_t i = 0; i < car.GetItemCount();) car.RemoveItem(car.GetItemAt(i)->GetNameHash());
        for (const char* item : c.items) Wheel(item, {0.5f, 0.3f, 1.0f}, 0.6f);
        Wheel("Mirror", {0.9f, 0.9f, 0.5f}, 0.1f, "MIRROR"); // not a wheel
        ASSERT_TRUE(FillWheelRecords(car, record, 30.0f));
        ASSERT_EQ(record.Wheels.Count(), c.records);
        for (size_t i = 0; i < c.records; ++i) {
            const BehaviourInputVehicle::WheelInput& w = record.Wheels[i];
            const bool named = i < 4;
            const bool found = named && car.FindItem(ZUN::Hash64(kPresentedWheelNames[i])) != nullptr;
            EXPECT_EQ(w.m_uiWheelId, named ? ZUN::Hash64(kPresentedWheelNames[i]) : 0u) << i;
            EXPECT_FLOAT_EQ(w.m_fSpinAngle, named ? kPresentedWheelSpin[i] : 0.0f) << i;
            EXPECT_FLOAT_EQ(w.m_fRadius, found ? 0.3f : 0.5f) << i;
            EXPECT_FLOAT_EQ(w.m_vCentre.z, found ? 1.0f : 0.0f) << i;
        }
    }
}
