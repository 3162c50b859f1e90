// The wiper blades: the "Wipers" item's LEFT and RIGHT objects turned about Y from their rest
// poses by the angles of the cockpit or vehicle input, back at rest on reset.
#include "game3d/graphic_component/cockpit/WiperBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game3d/graphic_component/cockpit/tests/CockpitTestParts.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;

namespace {

// The checks read the pending matrices that Update and Reset leave in the blades' buffer
// controllers, not the objects' own local matrices.
class Wipers : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 64);
        ZUN::GMatrix rest = ZUN::GMatrix::IDENTITY;
        rest.m[3][0] = 2.0f; // the left blade sits off centre
        left->SetLocalMatrix(rest);
        left->SetId(ZUN::CObjectId("WIPER_L").Get64());
        right->SetId(ZUN::CObjectId("WIPER_R").Get64());
        item.SetName("Wipers");
        item.AddObject(left.Get(), "LEFT");
        item.AddObject(right.Get(), "RIGHT");
        wipers = static_cast<WiperBehaviour*>(CreateBehaviour(WiperBehaviour::kClassId));
        ASSERT_NE(wipers, nullptr);
    }
    // gtest runs this before it destroys the members, so `threads` still exists when the manager
    // stops.
    void TearDown() override
    {
        MemDeleteObject(wipers);
        BufferControllersManager::Instance().Stop();
    }
    // The blade's turn about Y and its pending position along X.
    static float Angle(const ZUN::CObject3d* object)
    {
        // With rows as local axes, a turn by a makes row 0 (cos a, 0, -sin a), so this atan2 gives
        // back a: for -0.5 the row is about (0.878, 0, 0.479). A blade with nothing pending gives
        // -100, outside atan2's range, so an angle check fails instead of passing as zero.
        const ZUN::GMatrix* m = BufferController::Get(object)->GetBufferedMatrix(0);
        return m ? std::atan2(-m->m[0][2], m->m[0][0]) : -100.0f;
    }
    static float OffsetX(const ZUN::CObject3d* object) { return BufferController::Get(object)->GetBufferedMatrix(0)->m[3][0]; }

    ZUN::CThreadManager threads;
    CockpitTest::Part component;
    ZUN::TRef<ZUN::CObject3d> left{new ZUN::CObject3d()};
    ZUN::TRef<ZUN::CObject3d> right{new ZUN::CObject3d()};
    GraphicItem item;
    WiperBehaviour* wipers = nullptr;
};

} // namespace

TEST_F(Wipers, BladesTurnToTheAnglesOfTheCockpitOrVehicleInput)
{
    wipers->AddItem(&item);
    ASSERT_TRUE(wipers->Initialize(&component));
    EXPECT_EQ(wipers->GetClassId(), 0x6C22159Eu);
    CockpitBehaviourInput cockpit;
    cockpit.WiperAngleLeft = -0.5f;
    cockpit.WiperAngleRight = 0.25f;
    wipers->Update(&cockpit);
    EXPECT_NEAR(Angle(left.Get()), -0.5f, 1e-5f);
    EXPECT_NEAR(Angle(right.Get()), 0.25f, 1e-5f);
    // The offset shows the pivot: a turn about the parent's origin would shrink x to 2 x cos(0.5),
    // about 1.76.
    EXPECT_NEAR(OffsetX(left.Get()), 2.0f, 1e-5f) << "turned about its own place";

    BehaviourInputVehicle vehicle;
    // Angles count from the rest pose, not from the last update: adding up would give -0.5 + 0.125
    // = -0.375.
    vehicle.WiperAngleLeft = 0.125f;
    vehicle.WiperAngleRight = -0.75f;
    wipers->Update(&vehicle);
    EXPECT_NEAR(Angle(left.Get()), 0.125f, 1e-5f);
    EXPECT_NEAR(Angle(right.Get()), -0.75f, 1e-5f);

    BehaviourInput other;
    wipers->Update(&other);
    EXPECT_NEAR(Angle(left.Get()), 0.0f, 1e-5f) << "any other input parks the blades";
    // Turns the right blade to 0.25 first, so that the reset has something to undo.
    wipers->Update(&cockpit);
    wipers->Reset();
    EXPECT_NEAR(Angle(right.Get()), 0.0f, 1e-5f);
    EXPECT_NEAR(OffsetX(left.Get()), 2.0f, 1e-5f);
}

TEST_F(Wipers, WithoutTheWipersItemNothingMoves)
{
    // The object name LEFT matches; only the item's name differs, and that alone must keep the
    // blade out.
    GraphicItem elsewhere;
    elsewhere.SetName("Other");
    elsewhere.AddObject(left.Get(), "LEFT");
    wipers->AddItem(&elsewhere);
    ASSERT_TRUE(wipers->Initialize(&component));
    CockpitBehaviourInput cockpit;
    cockpit.WiperAngleLeft = 0.5f;
    wipers->Update(&cockpit);
    wipers->Update(nullptr);
    wipers->Reset();
    // Null means no pose was ever queued, which is stricter than a zero angle: parking the blade
    // would also leave a matrix.
    EXPECT_EQ(BufferController::Get(left.Get())->GetBufferedMatrix(0), nullptr);
}
