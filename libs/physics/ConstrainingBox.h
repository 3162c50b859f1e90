// An axis-aligned box that keeps a point inside it and bounces its velocity off the faces:
// the limits of the driver's body and head movement in the seat.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace Physics {

class ConstrainingBox {
public:
    ConstrainingBox() = default;
    virtual ~ConstrainingBox() = default;

    void Set(const ZUN::GVector3& min, const ZUN::GVector3& max, const ZUN::GVector3& restitution);
    // Clamps each axis of p into the box; a velocity leaving through a face is reflected and
    // scaled by that axis' restitution, one already pointing back inside stays. True when p
    // lies on a face afterwards.
    bool Constrain(ZUN::GVector3& p, ZUN::GVector3& v) const;
    // Every axis has min <= max.
    bool IsValid() const;

    ZUN::GVector3 m_rangesMin;
    ZUN::GVector3 m_rangesMax;
    ZUN::GVector3 m_coefficientsOfRestitution;
    ZUN_METADATA_DECLARE(ConstrainingBox);
};

} // namespace Physics
