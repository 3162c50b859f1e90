/*
 * Scales a box-relative point and radius to model space, working from the stored fractions on each
 * call, so a refit does not build on the last result.
 */
#include "game/components/ControlPoint.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(ControlPoint, "ControlPoint")
{
    c.Parent<ControlZone>().StructId(ControlPoint::kClassId);
    c.Member("Position", &ControlPoint::Position);
    c.Member("Radius", &ControlPoint::Radius);
}

void ControlPoint::Update(const ZUN::GVector3& extent, const ZUN::GVector3& origin, bool flag)
{
    // An x extent of 2, an x origin of -1 and Position.x = 0.75 give x = 0.5.
    m_result = ZUN::GPlane{origin.x + extent.x * Position.x, origin.y + extent.y * Position.y,
                           origin.z + extent.z * Position.z, 0.0f};
    m_fModelRadius = (flag ? extent.z : extent.x) * Radius;
}
