// A bike's handlebar levers: the clutch lever turns the left one up to +30 degrees about Y,
// the front brake the right one up to -30 degrees; without physics or a lever nothing binds.
#include <gtest/gtest.h>

#include <cmath>

#include "game3d/graphic_component/cockpit/LeverBehaviour.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;

namespace {

// Runs a lever behaviour against a vehicle and reads the outcome from the buffered matrices, not
// from the objects' own transforms. The fixture puts two lever objects into one item under the
// names the tests bind by. Each test hands an item, and where wanted a vehicle, to a behaviour,
// then calls Initialize before Update. The buffer controllers are started before each test and
// stopped after it.
class Levers : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 64);
        item.SetName("Levers");
        for (ZUN::TRef<ZUN::CObject3d>* o : {&left, &right}) {
            *o = new ZUN::CObject3d();
            (*o)->SetId(o == &left ? 1 : 2);
        }
        item.AddObject(left.Get(), "LEVER_L");
        item.AddObject(right.Get(), "LEVER_R");
    }
    // TearDown runs before the fixture's members are destroyed, so the controllers stop while the
    // thread manager they were started on still exists.
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    // Degrees of the buffered turn about Y.
    static float YawDegrees(const ZUN::CObject3d* o)
    {
        const ZUN::GMatrix* m = BufferController::Get(o)->GetBufferedMatrix(0);
        // With no buffered matrix the result is 999, outside the -180 to 180 that atan2 can give,
        // so a lever never written fails the angle checks instead of passing as zero.
        return m ? float(std::atan2(-m->m[0][2], m->m[0][0]) * 180.0 / M_PI) : 999.0f;
    }
    ZUN::CThreadManager threads;
    GraphicComponent owner;
    GraphicItem item;
    ZUN::TRef<ZUN::CObject3d> left, right;
};

TEST_F(Levers, FullClutchAndFullBrakeTurnTheLeversThirtyDegreesEachWay)
{
    Physics::Vehicle bike(2);
    LeverBehaviour levers;
    levers.AddItem(&item);
    levers.SetPhysics(&bike);
    ASSERT_TRUE(levers.Initialize(&owner));
    bike.m_sInput.cClutch = 127;
    bike.m_fFrontBrake = 1.0f;
    levers.Update(nullptr);
    // The levers rest at the identity: their matrices are the turns themselves.
    EXPECT_TRUE(BufferController::Get(left.Get())->GetBufferedMatrix(0)->Equals(RotationYDegrees(30.0f)));
    EXPECT_TRUE(BufferController::Get(right.Get())->GetBufferedMatrix(0)->Equals(RotationYDegrees(-30.0f)));
    // The fabs drops the sign here; which way each lever goes is settled by the two matrix
    // comparisons above.
    const float l = YawDegrees(left.Get()), r = YawDegrees(right.Get());
    EXPECT_NEAR(std::fabs(l), 30.0f, 1e-3f);
    EXPECT_NEAR(l, -r, 1e-3f) << "opposite ways";
    // The turn follows the lever's present position and does not pile up: after 30 degrees, a
    // released clutch must give 0 again.
    bike.m_sInput.cClutch = 0;
    bike.m_fFrontBrake = 0.0f;
    levers.Update(nullptr);
    EXPECT_NEAR(YawDegrees(left.Get()), 0.0f, 1e-4f);
}

TEST_F(Levers, WithoutPhysicsOrALeverTheBehaviourDoesNotBind)
{
    LeverBehaviour withoutPhysics;
    withoutPhysics.AddItem(&item);
    EXPECT_FALSE(withoutPhysics.Initialize(&owner));
    withoutPhysics.Update(nullptr);
    EXPECT_EQ(BufferController::Get(left.Get())->GetBufferedMatrix(0), nullptr);

    Physics::Vehicle bike(2);
    GraphicItem one;
    one.SetName("Levers");
    one.AddObject(left.Get(), "LEVER_L");
    LeverBehaviour half;
    half.AddItem(&one);
    // Physics is supplied this time, so the missing right lever is the only reason left for
    // Initialize to fail.
    half.SetPhysics(&bike);
    EXPECT_FALSE(half.Initialize(&owner));
}

} // namespace
