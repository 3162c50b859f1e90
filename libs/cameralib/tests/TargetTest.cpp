/*
 * Checks that a target with no data of its own answers from the manager's context, that state
 * variables are found by name, and which matrix the context gives out as the target's.
 */
#include <gtest/gtest.h>

#include "libs/cameralib/core/CameraMng.h"

using namespace cameralib;

namespace {

struct SpeedTarget : CXR_BaseTarget {
    SpeedTarget()
    {
        AddStateVar("Speed", &SpeedTarget::Kmh);
        AddStateVar("Twice", &SpeedTarget::Twice);
    }
    float Kmh() const { return GetSpeed() * 3.6f; }
    float Twice() const { return 2.0f * GetSpeed(); }
};

} // namespace

TEST(CameraTarget, BaseAnswersComeFromTheManagersContext)
{
    CXR_CameraMng mng;
    CXR_BaseTarget* t = mng.GetTargetList()->GetDefaultTarget();
    ASSERT_EQ(mng.GetTargetList()->GetTargetCount(), 1);
    EXPECT_EQ(mng.GetTargetList()->GetNextTarget(nullptr), t);
    mng.GetContext().targetState.speed = 12.0f;
    // Row 3 holds the translation, so this 4 is the height the ground point must return.
    mng.GetContext().targetState.matrix.m[3][1] = 4.0f;
    EXPECT_EQ(t->GetSpeed(), 12.0f);
    ZUN::GVector3 ground;
    EXPECT_EQ(t->GetGroundPoint(ground).y, 4.0f);
    // Compared by address: even index 7 must yield the context's own matrix, not a copy.
    EXPECT_EQ(t->GetMatrix(7), &mng.GetContext().targetState.matrix);

    SpeedTarget mine;
    // This target is not from the manager's list; the source links it to the speed of 12, giving
    // 12 * 3.6 = 43.2 and 2 * 12 = 24.
    mine.SetSource(&mng);
    const auto* var = mine.FindStateVar(ZUN::CObjectId("Speed"));
    ASSERT_NE(var, nullptr);
    EXPECT_FLOAT_EQ(var->GetValue(mine), 43.2f);
    EXPECT_FLOAT_EQ(mine.FindStateVar(ZUN::CObjectId("Twice"))->GetValue(mine), 24.0f);
    EXPECT_EQ(mine.FindStateVar(ZUN::CObjectId("Nothing")), nullptr);
}

TEST(CameraTarget, ContextTargetMatrixPrefersTheProvider)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    c.target = mng.GetTargetList()->GetDefaultTarget();
    c.targetState.matrix.m[3][0] = 9.0f;
    ZUN::GMatrix out;
    c.GetTargetMatrix(out);
    EXPECT_EQ(out.m[3][0], 9.0f);
    // Never updated, so its x is 0; reading 9 again would mean the provider was ignored.
    CXR_TargetProvider provider;
    c.targetProvider = &provider;
    c.GetTargetMatrix(out);
    EXPECT_EQ(out.m[3][0], 0.0f);
    // Space 1: the target's heading frame, level whatever the target's pitch.
    c.targetState.matrix = ZUN::GMatrix::IDENTITY;
    c.targetState.matrix.m[2][1] = 0.5f;
    c.targetState.matrix.m[3][0] = 1.0f;
    ZUN::GVector3 p;
    // The provider is still set, yet x = 1 comes from the target's matrix. Keeping the pitch would
    // lift the point above y = 0.
    c.TransformPoint(p, {0, 0, 2}, 1, 0);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
}
