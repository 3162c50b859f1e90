/*
 * Blends the eye, the look-at point and the field of view towards car-relative offsets by the
 * strength of one car variable. OnActivate binds the variable and starts the filter at its current
 * value, so activation itself causes no fade. Apply reads the variable again, runs it through the
 * filter when it has dropped, and uses the result as the weight of all three changes.
 */
#include "libs/cameralib/behaviours/BehavBrakeAffector.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/zunutils/SlerpVector3.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavBrakeAffector::SXR_Params, "cameralib::CXR_BehavBrakeAffectorSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavBrakeAffectorClassId());
    c.Member("m_sDependency", &SXR_Params::m_sDependency);
    c.Member("m_fFilterHalvingTime", &SXR_Params::m_fFilterHalvingTime);
    c.Member("m_vPositionDelta", &SXR_Params::m_vPositionDelta);
    c.Member("m_vInterest", &SXR_Params::m_vInterest);
    c.Member("m_fFocalDelta", &SXR_Params::m_fFocalDelta);
    c.Member("m_fNaturalFrequency", &SXR_Params::m_fNaturalFrequency);
    c.Member("m_fCorrectionFactor", &SXR_Params::m_fCorrectionFactor);
    c.Member("m_fViscousFrictionFactor", &SXR_Params::m_fViscousFrictionFactor);
}

const uint64_t* CXR_BehavBrakeAffector::SXR_Params::GetClassId() const { return &BehavBrakeAffectorClassId(); }

void CXR_BehavBrakeAffector::OnActivate(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_dependency.Init(context, p.m_sDependency);
    const float a = m_dependency.Evaluate(context);
    m_filter.m_fValue = a;
    m_filter.m_fHalvingTime = p.m_fFilterHalvingTime;
    // The share of the remaining gap that one step closes: a step equal to the halving time gives
    // 0.5, a step of half that time about 0.29. A halving time of zero or less gives 1 and avoids
    // the division.
    m_filter.m_fFactor =
        p.m_fFilterHalvingTime > 0.0f ? 1.0f - std::pow(0.5f, context.gameTimeStep / p.m_fFilterHalvingTime) : 1.0f;
    m_filter.m_fTimeStep = context.gameTimeStep;
}

void CXR_BehavBrakeAffector::Apply(CameraContext& context)
{
    // Without a followed car there is nothing to move towards.
    if (!context.target) return;
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const ZUN::GMatrix& m = *context.target->GetMatrix(0);
    float a = m_dependency.Evaluate(context);
    // Only a falling variable is smoothed. A rising or equal one is written straight into the
    // filter, so the effect is immediate and the next fade starts from the latest value.
    if (m_filter.m_fValue > a)
        a = m_filter.Update(a, context.gameTimeStep).m_fValue;
    else
        m_filter.m_fValue = a;
    const ZUN::GVector3 d = WorldDirection(m, p.m_vPositionDelta);
    const ZUN::GVector3 look = WorldPoint(m, p.m_vInterest);
    ZUN::GVector3 eye;
    ZUNUtilities::SlerpVector3(eye, a, context.position, context.position + d, false);
    context.position = eye;
    // The look-at point covers the share a of the way to its goal, while the zoom is added to the
    // current angle: at a = 0.5 a focal delta of 10 adds 5 degrees, in radians.
    context.interest += (look - context.interest) * a;
    context.verticalFov += p.m_fFocalDelta * a * kCamDegToRad;
}

} // namespace cameralib
