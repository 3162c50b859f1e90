/*
 * Derives the vertical field of view from the eye's distance to one part of the target, and leaves
 * it alone when the target or that part's matrix is absent.
 */
#include "libs/cameralib/behaviours/BehavAutoFocal.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavAutoFocal::SXR_Params, "cameralib::CXR_BehavAutoFocalSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAutoFocalClassId());
    c.Member("m_fFocalWidth", &SXR_Params::m_fFocalWidth);
    c.Member("m_iTargetPartIndex", &SXR_Params::m_iTargetPartIndex);
}

const uint64_t* CXR_BehavAutoFocal::SXR_Params::GetClassId() const { return &BehavAutoFocalClassId(); }

void CXR_BehavAutoFocal::Apply(CameraContext& context)
{
    if (!context.target) return;
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const ZUN::GMatrix* part = context.target->GetMatrix(uint32_t(p.m_iTargetPartIndex));
    if (!part) return;
    const float d = (context.position - RowOf(*part, 3)).Length();
    // Twice the angle of half the width: 5 wide at a distance of 5 gives 2 * atan(0.5), about 0.93
    // radians. With atan2 a distance of 0 needs no special case.
    const float f = 2.0f * std::atan2(p.m_fFocalWidth * 0.5f, d);
    // A width of zero or less yields no positive angle, so the current field of view stays.
    if (f > 0.0f) context.verticalFov = f;
}

} // namespace cameralib
