/*
 * Apply writes the source values into the context each frame. With no blend running it also saves
 * the resulting view; SetSources starts the timer, which freezes that saved view as the start of
 * the blend. The blend then heads for the sources' current values, so they may move meanwhile.
 */
#include "libs/cameralib/behaviours/ExternalSetBehav.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/zunutils/SlerpVector3.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_ExternalSetBehav::SXR_Params, "cameralib::CXR_ExternalSetBehavSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(ExternalSetBehavClassId());
    c.Member("m_fInterpolationDuration", &SXR_Params::m_fInterpolationDuration);
}

const uint64_t* CXR_ExternalSetBehav::SXR_Params::GetClassId() const { return &ExternalSetBehavClassId(); }

void CXR_ExternalSetBehav::SetSources(const ZUN::GVector3* position, const ZUN::GVector3* interest, const float* fovDeg)
{
    m_pPosition = position;
    m_pInterest = interest;
    m_pFovDeg = fovDeg;
    // A duration of 0 still enters the blend for one frame, at full weight; a negative one skips
    // it.
    m_fBlendTimer = static_cast<const SXR_Params*>(GetParams())->m_fInterpolationDuration;
}

void CXR_ExternalSetBehav::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (m_pPosition) context.position = *m_pPosition;
    if (m_pInterest) context.interest = *m_pInterest;
    if (m_pFovDeg && *m_pFovDeg > 0.0f) context.verticalFov = *m_pFovDeg * kCamDegToRad;
    // Saving only while no blend runs keeps the starting view fixed until the blend ends.
    if (!(m_fBlendTimer >= 0.0f)) {
        m_savedPosition = context.position;
        m_savedInterest = context.interest;
        m_savedUp = context.up;
        m_fSavedFovDeg = context.verticalFov * kCamRadToDeg;
        return;
    }
    m_fBlendTimer -= context.realTimeStep;
    float b = p.m_fInterpolationDuration > 0.0f ? 1.0f - m_fBlendTimer / p.m_fInterpolationDuration : 1.0f;
    // The timer is reduced first, so the last frame can take it below 0; the clamp then lands
    // exactly on full weight. With a duration of 2, a timer of 1.5 gives 0.25.
    b = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
    const float c = EvaluateTimeFunction(eFunctionPseudoExponential, b);
    const ZUN::GVector3 from[3] = {m_savedPosition, Normalized(m_savedInterest - m_savedPosition), m_savedUp};
    const ZUN::GVector3 to[3] = {context.position, Normalized(context.interest - context.position), context.up};
    ZUN::GVector3 frame[3];
    ZUNUtilities::InterpolateFrame(c, from, to, frame);
    context.position = frame[0];
    // Only the direction is blended, so the look-at point does not keep its source's distance from
    // the eye while the blend runs.
    context.interest = frame[0] + frame[1];
    context.up = frame[2];
    const float f = m_fSavedFovDeg + (context.verticalFov * kCamRadToDeg - m_fSavedFovDeg) * c;
    if (f > 0.0f) context.verticalFov = f * kCamDegToRad;
}

} // namespace cameralib
