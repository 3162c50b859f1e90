// The steering wheel: turned by each frame's change of the steering angle, about the axis
// its class names, the last three axes the other way round; nothing without a cockpit input.
#include "game3d/graphic_component/cockpit/SteeringBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;

namespace {

// Feeds steering angles to a behaviour and reads the wheel's turn from its buffered matrix, using
// the direction of its local X axis as the measure. Behaviours come from the factory by axis class
// id, or are constructed directly where only the input's type matters. The wheel keeps its turn
// from one update to the next, so a test that needs a clean start uses an object of its own.
class Steering : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 64);
        item.AddObject(wheel.Get(), "");
    }
    // The controllers must stop before the fixture's thread manager is destroyed.
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    // Where the object's local X axis points after the behaviour's writes.
    static ZUN::GVector3 XAxis(const ZUN::CObject3d* object)
    {
        const ZUN::GMatrix* m = BufferController::Get(object)->GetBufferedMatrix(0);
        // Without a buffered matrix this gives the unturned axis, so it cannot tell an untouched
        // wheel from one at angle zero; the last test looks at the controller itself for that.
        return m ? ZUN::GVector3{m->m[0][0], m->m[0][1], m->m[0][2]} : ZUN::GVector3{1.0f, 0.0f, 0.0f};
    }

    ZUN::CThreadManager threads;
    ZUN::TRef<ZUN::CObject3d> wheel{new ZUN::CObject3d()};
    GraphicItem item;
};

} // namespace

TEST_F(Steering, EachFrameAddsTheChangeOfTheSteeringAngle)
{
    auto* steering = static_cast<SteeringBehaviour*>(CreateBehaviour(SteeringBehaviour::kAxisClassIds[0]));
    ASSERT_NE(steering, nullptr);
    // The behaviour is created by an axis class id but reports the one common class id, so callers
    // need not know the axis.
    EXPECT_EQ(steering->GetClassId(), SteeringBehaviour::kClassId);
    steering->AddItem(&item);
    CockpitBehaviourInput in;
    // The input holds the absolute angle, and the behaviour adds the differences: 0.3, then 0.2, 0
    // and -0.7, which sum to -0.2. The repeated 0.5 shows that an unchanged angle adds no turn.
    const float angles[] = {0.3f, 0.5f, 0.5f, -0.2f};
    for (float a : angles) {
        in.SteeringAngle = a;
        steering->Update(&in);
        EXPECT_NEAR(XAxis(wheel.Get()).x, std::cos(a), 1e-5f) << a;
        EXPECT_NEAR(XAxis(wheel.Get()).y, std::sin(a), 1e-5f) << a;
    }
    MemDeleteObject(steering);
}

TEST_F(Steering, AxisCodeThreeTurnsAgainstAxisCodeZero)
{
    // The sense is the sign expected on the Y part of the axis: about 0.389 for code 0 and -0.389
    // for code 3. The X part, a cosine, would be the same for both.
    struct Case {
        int code;
        float sense;
    } cases[] = {{0, 1.0f}, {3, -1.0f}};
    for (const Case& c : cases) {
        // A new wheel for each code, since a shared one would carry the first case's turn into the
        // second.
        ZUN::TRef<ZUN::CObject3d> own(new ZUN::CObject3d());
        GraphicItem ownItem;
        ownItem.AddObject(own.Get(), "");
        auto* steering = static_cast<SteeringBehaviour*>(CreateBehaviour(SteeringBehaviour::kAxisClassIds[c.code]));
        ASSERT_NE(steering, nullptr);
        EXPECT_EQ(steering->GetAxisCode(), c.code);
        steering->AddItem(&ownItem);
        CockpitBehaviourInput in;
        in.SteeringAngle = 0.4f;
        steering->Update(&in);
        EXPECT_NEAR(XAxis(own.Get()).y, c.sense * std::sin(0.4f), 1e-5f) << c.code;
        MemDeleteObject(steering);
    }
}

TEST_F(Steering, OnlyACockpitInputTurnsTheWheel)
{
    SteeringBehaviour steering(1);
    steering.AddItem(&item);
    BehaviourInputVehicle other;
    // This input has a steering angle too, and a nonzero one, so it is the input's type that must
    // make the behaviour ignore it.
    other.SteeringAngle = 0.7f;
    steering.Update(&other);
    steering.Update(nullptr);
    const BufferController* c = BufferController::Get(wheel.Get());
    // A wheel with no controller at all and one whose controller holds no matrix both count as
    // unwritten; the order of the test keeps the null controller from being used.
    EXPECT_TRUE(!c || !c->GetBufferedMatrix(0)) << "nothing written";
}
