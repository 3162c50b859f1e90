/*
 * Adds weighted offsets to the eye, the look-at point and the field of view that the context
 * already holds. OnActivate binds two optional car variables; Apply turns whichever of them
 * resolved into one weight and scales all three offsets by it.
 */
#include "libs/cameralib/behaviours/BehavCameraModifier.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavCameraModifier::SXR_Params, "cameralib::CXR_BehavCameraModifierSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavCameraModifierClassId());
    c.Member("m_sDependency", &SXR_Params::m_sDependency);
    c.Member("m_sExtraDependency", &SXR_Params::m_sExtraDependency);
    c.Member("m_vPositionDelta", &SXR_Params::m_vPositionDelta);
    c.Member("m_vAtDelta", &SXR_Params::m_vAtDelta);
    c.Member("m_fFocalDelta", &SXR_Params::m_fFocalDelta);
}

const uint64_t* CXR_BehavCameraModifier::SXR_Params::GetClassId() const { return &BehavCameraModifierClassId(); }

void CXR_BehavCameraModifier::OnActivate(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_dependency.Init(context, p.m_sDependency);
    m_extraDependency.Init(context, p.m_sExtraDependency);
}

void CXR_BehavCameraModifier::Apply(CameraContext& context)
{
    // Without a followed car there is no frame to move in.
    if (!context.target) return;
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const bool first = m_dependency.IsResolved(), second = m_extraDependency.IsResolved();
    float w = 0.0f;
    // Two resolved variables multiply, so either one at 0 cancels the effect: 0.5 and 0.4 give
    // 0.2, and a focal delta of 10 then adds 2 degrees. One resolved variable is the weight by
    // itself; with none the weight stays 0 and nothing moves.
    if (first && second)
        w = m_dependency.Evaluate(context) * m_extraDependency.Evaluate(context);
    else if (first)
        w = m_dependency.Evaluate(context);
    else if (second)
        w = m_extraDependency.Evaluate(context);
    const ZUN::GMatrix m = *context.target->GetMatrix(0);
    // The offsets are directions in the car's axes, so the car's own position does not enter into
    // them.
    context.position += WorldDirection(m, p.m_vPositionDelta) * w;
    context.interest += WorldDirection(m, p.m_vAtDelta) * w;
    context.verticalFov += p.m_fFocalDelta * w * kCamDegToRad;
}

} // namespace cameralib
