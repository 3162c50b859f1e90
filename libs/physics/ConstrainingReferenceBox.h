// A constraining box fixed to a moving frame, keeping another frame with mass inside it:
// the driver's body inside the cockpit, the head around the body.
#pragma once
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/physics/ConstrainingBox.h"

namespace Physics {

class ConstrainingReferenceBox : public ConstrainingBox {
public:
    ConstrainingReferenceBox() = default;
    ConstrainingReferenceBox(const ZUN::GVector3& min, const ZUN::GVector3& max, const ZUN::GVector3& restitution);

    void SetReferenceFrame(CReference* frame) { m_pReferenceFrame = frame; }
    void SetMovingFrame(CIReference* frame) { m_pMovingFrame = frame; }

    // Puts the moving frame back inside the box (in the reference frame's axes) and, when it
    // reached a face, gives it the reflected relative velocity. The position is rewritten
    // from the clamped local distance on every call. True when a face was touched; false,
    // changing nothing, without both frames.
    bool Update();

    ZUN::GVector3 m_localDistance;
    // How much the last clamp changed the local relative velocity; zero when it touched nothing.
    ZUN::GVector3 m_impactLocalDeltaSpeed;

private:
    CReference* m_pReferenceFrame = nullptr;
    CIReference* m_pMovingFrame = nullptr;

public:
    ZUN_METADATA_DECLARE(ConstrainingReferenceBox);
};

} // namespace Physics
