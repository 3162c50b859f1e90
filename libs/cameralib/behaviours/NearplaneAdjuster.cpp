/*
 * Scales the context's near plane and detail scale by the ratio of a neutral field of view to the
 * current one, with limits from the parameter record.
 */
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_NearplaneAdjuster::SXR_Params, "cameralib::CXR_NearplaneAdjusterSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(NearplaneAdjusterClassId());
    c.Member("m_MinNearPlane", &SXR_Params::m_MinNearPlane);
    c.Member("m_MaxNearPlane", &SXR_Params::m_MaxNearPlane);
    c.Member("m_fNeutralDegFocal", &SXR_Params::m_fNeutralDegFocal);
}

const uint64_t* CXR_NearplaneAdjuster::SXR_Params::GetClassId() const { return &NearplaneAdjusterClassId(); }

void CXR_NearplaneAdjuster::Apply(CameraContext& context)
{
    // A closed field of view has no scale to give: the frame is left alone.
    if (!(context.verticalFov > 0.0f)) return;
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    // Both angles are in degrees here: with the default 20, a view of 10 gives 2 and a view of 40
    // gives 0.5.
    const float a = p.m_fNeutralDegFocal / (context.verticalFov * kCamRadToDeg);
    context.detailScale = context.detailScale * a;
    const float c = a * context.nearPlane;
    // The limits hold the near plane only; the detail scale keeps the full ratio.
    const float b = c < p.m_MinNearPlane ? p.m_MinNearPlane : (c > p.m_MaxNearPlane ? p.m_MaxNearPlane : c);
    if (b > 0.0f) context.nearPlane = b;
}

} // namespace cameralib
