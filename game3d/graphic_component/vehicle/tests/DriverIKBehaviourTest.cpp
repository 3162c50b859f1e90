// The rider's arms: the two-bone solve (straight beyond reach, the elbow on its present side
// within it), the reach weight, the chassis level that switches the solve off, and an arm
// without its handle left at rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/DriverIKBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;
using ZUN::GVector3;

namespace {

// Checks the arm solver in two stages: first SolveTwoBone on bare points, then the whole behaviour
// on a small rider built from named bones. The fixture starts the buffer manager, Rider places the
// bones and hands the item to the behaviour, and Initialize must follow before Update can be
// judged. Results are read from the matrices buffered for the upper arms. Both stages share one
// arm shape, bones of length 1 and a handle 1.2 from the shoulder, so the elbow (0.6, 0.8) worked
// out for the solver holds for the rider too.
void ExpectNear(const GVector3& a, const GVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(TwoBoneSolve, BeyondReachTheArmStretchesStraightTowardsTheTarget)
{
    // Both bones have length 1, so the reach is 2: a target at 3 is pulled back to 2 along the
    // same direction, and the elbow lands halfway.
    GVector3 target{3, 0, 0}, elbow;
    ASSERT_TRUE(DriverIKBehaviour::SolveTwoBone({0, 0, 0}, {1, 0, 0}, {1, -1, 0}, &target, &elbow));
    ExpectNear(target, {2, 0, 0}, "the wrist moved to the reachable point");
    ExpectNear(elbow, {1, 0, 0}, "the elbow on the line");
}

TEST(TwoBoneSolve, WithinReachTheElbowKeepsItsSideAndBothBonesTheirLengths)
{
    // With equal bones the elbow lies above the middle of the line: 1.2 / 2 = 0.6 along it and
    // sqrt(1 - 0.36) = 0.8 off it. The old elbow's side picks +0.8 over -0.8.
    GVector3 target{1.2f, 0, 0}, elbow;
    ASSERT_TRUE(DriverIKBehaviour::SolveTwoBone({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, &target, &elbow));
    ExpectNear(target, {1.2f, 0, 0}, "a reachable target stays");
    ExpectNear(elbow, {0.6f, 0.8f, 0}, "on the side it bent to");
    // Weight 0: the wrist stays where it is and the elbow is solved for it, as it was.
    GVector3 same{1, 1, 0};
    ASSERT_TRUE(DriverIKBehaviour::SolveTwoBone({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, &same, &elbow));
    ExpectNear(elbow, {0, 1, 0}, "re-solved in place");
    // A target at zero distance gives no direction to lay the arm along, so the solver reports
    // false.
    GVector3 onShoulder{0, 0, 0};
    EXPECT_FALSE(DriverIKBehaviour::SolveTwoBone({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, &onShoulder, &elbow))
        << "a target on the shoulder is skipped";
}

class DriverIK : public ::testing::Test {
protected:
    void SetUp() override { BufferControllersManager::Instance().Start(&threads, 256); }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    ZUN::CObject3d* Bone(const char* name, const GVector3& at)
    {
        ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
        o->SetId(++nextId);
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        o->SetLocalMatrix(m);
        item.AddObject(o.Get(), name);
        // Holds a reference until the fixture ends, which keeps the raw pointers rightArm and
        // leftArm valid.
        kept.push_back(o);
        return o.Get();
    }
    // Right and left arms bent at the elbow, each with a handle out of the wrist's place.
    void Rider(bool leftHandle)
    {
        item.SetName("DriverIK");
        Bone("BONE_DRIVER", {0, 0, 0});
        rightArm = Bone("BONE_R_ARM", {0, 0, 0});
        Bone("BONE_R_FOREARM", {0, 1, 0});
        Bone("BONE_R_WRIST", {1, 1, 0});
        Bone("RightHandlePos", {1.2f, 0, 0});
        // The left arm repeats the right one moved by 5 in z, so the two can't be mistaken for
        // each other.
        leftArm = Bone("BONE_L_ARM", {0, 0, 5});
        Bone("BONE_L_FOREARM", {0, 1, 5});
        Bone("BONE_L_WRIST", {1, 1, 5});
        if (leftHandle) Bone("LeftHandlePos", {1.2f, 0, 5});
        ik.AddItem(&item);
    }
    // Null as long as no matrix has been buffered for the object, which is how a test sees that
    // the solve did not run.
    static const ZUN::GMatrix* Buffered(const ZUN::CObject3d* o) { return BufferController::Get(o)->GetBufferedMatrix(0); }

    ZUN::CThreadManager threads;
    GraphicComponentVehicle body;
    GraphicItem item;
    DriverIKBehaviour ik;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    ZUN::CObject3d* rightArm = nullptr;
    ZUN::CObject3d* leftArm = nullptr;
    uint64_t nextId = 0;
};

TEST_F(DriverIK, TheArmPointsFromTheNewElbowAndAnArmWithoutItsHandleStaysAtRest)
{
    Rider(false);
    ASSERT_TRUE(ik.Initialize(&body));
    BehaviourInputVehicle in;
    ik.Update(&in);
    const ZUN::GMatrix* right = Buffered(rightArm);
    ASSERT_NE(right, nullptr);
    // The upper arm's third axis points from the new elbow (0.6, 0.8) back to the shoulder.
    EXPECT_NEAR(right->m[2][0], -0.6f, 1e-5f);
    EXPECT_NEAR(right->m[2][1], -0.8f, 1e-5f);
    const ZUN::GMatrix* left = Buffered(leftArm);
    // An arm without a handle still gets a matrix buffered; it is the rest matrix, not a missing
    // one.
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->Equals(leftArm->GetLocalMatrix())) << "no left handle: rest pose";
}

TEST_F(DriverIK, AChassisBeyondLevelOneLeavesTheRiderAlone)
{
    Rider(true);
    ZUN::TRef<ZUN::CObject3d> chassis(new ZUN::CObject3d());
    // Bones take ids counting up from 1, so 999 cannot collide with them.
    chassis->SetId(999);
    body.AddObject3d(chassis.Get(), "Chassis_Main");
    body.AddItem("Body", {{"Chassis_Main", "CHASSIS"}}, "Chassis", GraphicItem::kClassId);
    ASSERT_TRUE(ik.Initialize(&body));
    // The level beyond the limit comes first: the null check proves something only while no
    // earlier update has buffered a matrix. The second update then runs without a new Initialize,
    // so the level is read afresh at update time.
    SetObjectLod(chassis.Get(), 2);
    BehaviourInputVehicle in;
    ik.Update(&in);
    EXPECT_EQ(Buffered(rightArm), nullptr);
    SetObjectLod(chassis.Get(), 1);
    ik.Update(&in);
    EXPECT_NE(Buffered(rightArm), nullptr);
}

} // namespace
