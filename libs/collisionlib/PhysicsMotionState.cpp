// The body-to-graphic pose link.
#include "libs/collisionlib/PhysicsMotionState.h"

#include "libs/collisionlib/BulletConvert.h"

namespace Physics {

// Keeps a body's pose for Bullet and derives the graphic matrix from it on demand. Each new pose
// only marks its source; MakeGraphicMatrix does the multiplication at the next read or offset
// change, then marks the matrix as made.
MotionState::MotionState(const ZUN::GVector3& graphicOffset) { SetGraphicOffset(graphicOffset); }

void MotionState::setWorldTransform(const btTransform& transform)
{
    m_bodyTransform = transform;
    m_graphicSource = GraphicSource::kBodyTransform;
}

void MotionState::MakeGraphicMatrix() const
{
    if (m_graphicSource == GraphicSource::kBodyTransform) {
        const ZUN::GMatrix body = ToMatrix(m_bodyTransform);
        // The offset applies in the body's own axes and so turns with the body. Offset (0, -1, 0)
        // on an unrotated body at (5, 2, 0) puts the graphic at (5, 1, 0).
        ZUN::GMatrix::Multiply(m_mGraphicMatrix, m_mOffsetMatrix, body);
    } else if (m_graphicSource == GraphicSource::kPose) {
        ZUN::GMatrix::Multiply(m_mGraphicMatrix, m_mOffsetMatrix, m_mPose);
    }
    m_graphicSource = GraphicSource::kMade;
}

void MotionState::SetGraphicOffset(const ZUN::GVector3& offset)
{
    // A pose set before the offset keeps the offset it was set under.
    MakeGraphicMatrix();
    m_vGraphicOffset = offset;
    m_mOffsetMatrix = ZUN::GMatrix::IDENTITY;
    m_mOffsetMatrix.SetTranslation(offset);
}

void MotionState::SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation)
{
    ZUN::GMatrix rot, scale, pose;
    D3DXMatrixScaling(&scale, m_vScale.x, m_vScale.y, m_vScale.z);
    D3DXMatrixRotationQuaternion(&rot, &rotation);
    ZUN::GMatrix::Multiply(pose, scale, rot);
    pose.m[3][0] = position.x;
    pose.m[3][1] = position.y;
    pose.m[3][2] = position.z;
    m_bodyTransform = FromMatrix(pose);
    m_mPose = pose;
    m_graphicSource = GraphicSource::kPose;
}

} // namespace Physics
