/*
 * Turns one fraction of the body's box into an axis-aligned plane, computed afresh from the box on
 * each call, so repeated fits do not build on each other.
 */
#include "game/components/ControlPlane.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(ControlPlane, "ControlPlane")
{
    c.Parent<ControlZone>().StructId(ControlPlane::kClassId);
    c.Member("d", &ControlPlane::d);
}

void ControlPlane::Update(const ZUN::GVector3& extent, const ZUN::GVector3& origin, bool flag)
{
    // With a z extent of 4, a z origin of -2 and d = 0.25, the unflagged plane stands at z = -1
    // and its constant is 1.
    if (flag)
        m_result = ZUN::GPlane{-1.0f, 0.0f, 0.0f, -(extent.x * d + origin.x)};
    else
        m_result = ZUN::GPlane{0.0f, 0.0f, 1.0f, -(extent.z * d + origin.z)};
}
