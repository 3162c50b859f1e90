// Box limits fixed to a frame.
#include "libs/physics/ConstrainingReferenceBox.h"

#include "libs/physics/FrameAxes.h"

namespace Physics {

ZUN_METADATA_DEFINE(ConstrainingReferenceBox, "Physics::ConstrainingReferenceBox")
{
    c.Parent<ConstrainingBox>();
    c.Member("m_localDistance", &ConstrainingReferenceBox::m_localDistance);
    c.Member("m_impactLocalDeltaSpeed", &ConstrainingReferenceBox::m_impactLocalDeltaSpeed);
}

ConstrainingReferenceBox::ConstrainingReferenceBox(const ZUN::GVector3& min, const ZUN::GVector3& max,
                                                   const ZUN::GVector3& restitution)
{
    Set(min, max, restitution);
}

bool ConstrainingReferenceBox::Update()
{
    if (!m_pReferenceFrame || !m_pMovingFrame) return false;
    const CReference& r = *m_pReferenceFrame;
    CIReference& m = *m_pMovingFrame;
    // The box limits are given along the reference frame's axes, so both the offset and the
    // relative velocity are turned into them before clamping.
    m_localDistance = r.WorldToLocal(m.m_vPos - r.m_vPos);
    const ZUN::GVector3 before = r.WorldToLocal(m.m_vSpeed - r.m_vSpeed);
    // Constrain changes its arguments in place; the untouched copy is needed for the impact below.
    ZUN::GVector3 after = before;
    const bool hit = Constrain(m_localDistance, after);
    m.m_vPos = r.LocalToWorld(m_localDistance);
    if (!hit) {
        // Reset so that an earlier impact is not read as a new one. The moving frame's velocity is
        // left alone.
        m_impactLocalDeltaSpeed = ZUN::GVector3::ZERO;
        return false;
    }
    // The clamped velocity is relative, so the reference frame's own speed is added back.
    m.SetVelocity(r.m_vSpeed + FrameToWorld(r, after));
    // A local speed turned from -2 to 1 gives 3. It is zero on contact when the body was already
    // moving inward.
    m_impactLocalDeltaSpeed = after - before;
    return true;
}

} // namespace Physics
