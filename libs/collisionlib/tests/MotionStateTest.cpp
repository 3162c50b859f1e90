// The link from a body's pose to its graphic object's matrix.
#include <gtest/gtest.h>

#include <cstring>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/PhysicsMotionState.h"
#include "libs/collisionlib/ReferenceFrame.h"

using Physics::FromMatrix;
using Physics::ToMatrix;
using ZUN::GMatrix;
using ZUN::GQuaternion;
using ZUN::GVector3;

namespace {

bool SameBits(const GMatrix& a, const GMatrix& b) { return std::memcmp(&a, &b, sizeof(GMatrix)) == 0; }

// The graphic offset times the body's pose, as a row-vector matrix.
GMatrix Expected(const GVector3& offset, const GMatrix& body)
{
    GMatrix shift = GMatrix::IDENTITY;
    shift.SetTranslation(offset);
    GMatrix out;
    GMatrix::Multiply(out, shift, body);
    return out;
}

GMatrix Pose(const GVector3& position, const GQuaternion& rotation)
{
    GMatrix pose;
    D3DXMatrixRotationQuaternion(&pose, &rotation);
    pose.m[3][0] = position.x;
    pose.m[3][1] = position.y;
    pose.m[3][2] = position.z;
    return pose;
}

} // namespace

// Whatever set the body's pose last (Bullet's transform or a placement), the graphic
// matrix read afterwards is that pose under the offset, read once or many times; an offset
// changed after a pose leaves the graphic of that pose under the offset it was set under,
// and the next pose takes the new one.
TEST(MotionStates, GraphicMatrixIsTheLastPoseUnderItsOffset)
{
    const GVector3 offset{0.1f, -0.35f, 0.6f}, moved{-0.2f, 0.4f, 0.05f};
    const GQuaternion a = QuaternionFromAxisAngle({0.3f, 0.9f, -0.2f}, 0.8f);
    const GQuaternion b = QuaternionFromAxisAngle({-0.5f, 0.1f, 0.7f}, 2.3f);
    const GVector3 p{12.0f, 3.5f, -40.25f}, q{-7.0f, 1.25f, 96.5f};
    const btTransform bulletPose = FromMatrix(Pose(q, b));
    struct Case {
        const char* name;
        void (*pose)(Physics::MotionState&, const GVector3&, const GQuaternion&, const btTransform&);
        bool fromBullet;
    };
    const Case cases[] = {
        {"placed", [](Physics::MotionState& m, const GVector3& at, const GQuaternion& r, const btTransform&) { m.SetPose(at, r); }, false},
        {"moved by Bullet", [](Physics::MotionState& m, const GVector3&, const GQuaternion&, const btTransform& t) { m.setWorldTransform(t); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::MotionState state(offset);
        // Before any pose: the identity.
        EXPECT_TRUE(SameBits(state.GetGraphicMatrix(), GMatrix::IDENTITY));
        // Two poses in a row: only the last shows.
        state.SetPose(p, a);
        c.pose(state, q, b, bulletPose);
        const GMatrix body = c.fromBullet ? ToMatrix(bulletPose) : Pose(q, b);
        EXPECT_TRUE(SameBits(state.GetGraphicMatrix(), Expected(offset, body)));
        EXPECT_TRUE(SameBits(state.GetGraphicMatrix(), Expected(offset, body)));
        btTransform handed;
        state.getWorldTransform(handed);
        EXPECT_TRUE(SameBits(ToMatrix(handed), ToMatrix(c.fromBullet ? bulletPose : FromMatrix(Pose(q, b)))));
        // The offset changed after the pose, before anything read the graphic.
        c.pose(state, q, b, bulletPose);
        state.SetGraphicOffset(moved);
        EXPECT_TRUE(SameBits(state.GetGraphicMatrix(), Expected(offset, body)));
        c.pose(state, q, b, bulletPose);
        EXPECT_TRUE(SameBits(state.GetGraphicMatrix(), Expected(moved, body)));
    }
}
