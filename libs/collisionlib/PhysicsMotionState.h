// Turns a body's pose into the pose of its owner's graphic object (offset by the graphic
// origin), and hands Bullet the body's pose.
#pragma once
#include <LinearMath/btMotionState.h>
#include <LinearMath/btTransform.h>

#include "platform/engine/Math.h"

namespace Physics {

ATTRIBUTE_ALIGNED16(class) MotionState : public btMotionState {
public:
    explicit MotionState(const ZUN::GVector3& graphicOffset);

    void getWorldTransform(btTransform& o_transform) const override { o_transform = m_bodyTransform; }
    void setWorldTransform(const btTransform& transform) override;

    void SetGraphicOffset(const ZUN::GVector3& offset);
    // Places body and graphic at the position and rotation.
    void SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation);

    const ZUN::GVector3& GetGraphicOffset() const { return m_vGraphicOffset; }
    // Made from the last pose set when it is first asked for: a chassis is posed every
    // substep, its graphic read once a frame at most.
    const ZUN::GMatrix& GetGraphicMatrix() const
    {
        if (m_graphicSource != GraphicSource::kMade) MakeGraphicMatrix();
        return m_mGraphicMatrix;
    }
    const btTransform& GetBodyTransform() const { return m_bodyTransform; }

private:
    // Where the graphic matrix is still to be made from: the body transform Bullet set, or
    // the pose SetPose was given.
    enum class GraphicSource : unsigned char { kMade, kBodyTransform, kPose };
    void MakeGraphicMatrix() const;

    ZUN::GVector3 m_vScale{1.0f, 1.0f, 1.0f};
    ZUN::GVector3 m_vGraphicOffset;
    ZUN::GMatrix m_mOffsetMatrix = ZUN::GMatrix::IDENTITY;
    mutable ZUN::GMatrix m_mGraphicMatrix = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix m_mPose = ZUN::GMatrix::IDENTITY;
    mutable GraphicSource m_graphicSource = GraphicSource::kMade;
    btTransform m_bodyTransform = btTransform::getIdentity();
};

} // namespace Physics
