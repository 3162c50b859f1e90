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
    const ZUN::GMatrix& GetGraphicMatrix() const { return m_mGraphicMatrix; }
    const btTransform& GetBodyTransform() const { return m_bodyTransform; }

private:
    ZUN::GVector3 m_vScale{1.0f, 1.0f, 1.0f};
    ZUN::GVector3 m_vGraphicOffset;
    ZUN::GMatrix m_mOffsetMatrix = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix m_mGraphicMatrix = ZUN::GMatrix::IDENTITY;
    btTransform m_bodyTransform = btTransform::getIdentity();
};

} // namespace Physics
