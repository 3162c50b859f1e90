/*
 * Apply measures how far each near-plane corner lies under the surface BellEllipse gives and
 * raises the whole view by the largest shortfall. Without obstacles that surface is the followed
 * car's ground height, so the corners are kept above that as well.
 */
#include "libs/cameralib/behaviours/BellEdgeEllipseCollision.h"

#include <algorithm>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/NearRect.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BellEdgeEllipseCollision::SXR_Params, "cameralib::CXR_BellEdgeEllipseCollisionSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BellEdgeEllipseCollisionClassId());
    c.Member("m_vObstacleRadii", &SXR_Params::m_vObstacleRadii);
    c.Member("m_vObstacleLocalOffset", &SXR_Params::m_vObstacleLocalOffset);
    c.Member("m_fBellMarginPercent", &SXR_Params::m_fBellMarginPercent);
    c.Member("m_fStilGameTransitionHalvingTime", &SXR_Params::m_fStilGameTransitionHalvingTime);
}

const uint64_t* CXR_BellEdgeEllipseCollision::SXR_Params::GetClassId() const
{
    return &BellEdgeEllipseCollisionClassId();
}

void CXR_BellEdgeEllipseCollision::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_bell.Set(p.m_vObstacleRadii, p.m_fBellMarginPercent);
    ZUN::GVector3 corners[4];
    NearRect::Compute(context).Corners(1.0f, corners);
    // Starting from 0 means the view is never lowered: shortfalls of -0.1, 0.2, 0.35 and 0.05 give
    // a lift of 0.35.
    float lift = 0.0f;
    for (const ZUN::GVector3& corner : corners)
        lift = std::max(lift, m_bell.HeightAt(context, corner, p.m_vObstacleLocalOffset) - corner.y);
    // Eye and look-at point rise together, which keeps the viewing direction; the collision offset
    // adds up the same shift.
    context.position.y += lift;
    context.interest.y += lift;
    context.collisionOffset.y += lift;
}

} // namespace cameralib
