/*
 * Describes the five tuning values to the metadata and ties their record to its class id; Apply
 * has an empty body, so changing them does not move the camera.
 */
#include "libs/cameralib/behaviours/BehavNearRectCollision.h"

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavNearRectCollision::SXR_Params, "cameralib::CXR_BehavNearRectCollisionSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavNearRectCollisionClassId());
    c.Member("m_fCollTrackThreshold", &SXR_Params::m_fCollTrackThreshold);
    c.Member("m_fMaxHeightFromFloor", &SXR_Params::m_fMaxHeightFromFloor);
    // The string is the key that camera files carry, so its spelling has to stay.
    c.Member("m_fNoCompressionThereshold", &SXR_Params::m_fNoCompressionThereshold);
    c.Member("m_fMinAngleYDeg", &SXR_Params::m_fMinAngleYDeg);
    c.Member("m_fNearRectInflationPercent", &SXR_Params::m_fNearRectInflationPercent);
}

const uint64_t* CXR_BehavNearRectCollision::SXR_Params::GetClassId() const
{
    return &BehavNearRectCollisionClassId();
}

} // namespace cameralib
