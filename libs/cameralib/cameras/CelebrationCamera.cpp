/*
 * Moves eye and interest between two poses given in the target's frame, and eases the field of
 * view alongside. Activate primes the focal filter and the clock that Update reads and advances.
 * Once the anchored time is over, the base update's placement stands unless a force flag is set.
 * Without a target neither method goes on, and the clock stands still.
 */
#include "libs/cameralib/cameras/CelebrationCamera.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_CelebrationCamera::SXR_Params, "cameralib::CXR_CelebrationCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(CelebrationCameraClassId());
    c.Member("m_vStartPosition", &SXR_Params::m_vStartPosition);
    c.Member("m_vEndPosition", &SXR_Params::m_vEndPosition);
    c.Member("m_vStartInterest", &SXR_Params::m_vStartInterest);
    c.Member("m_vEndInterest", &SXR_Params::m_vEndInterest);
    c.Member("m_fAnchoredTime", &SXR_Params::m_fAnchoredTime);
    c.Member("m_fLeaveTargetDuration", &SXR_Params::m_fLeaveTargetDuration);
    c.Member("m_fInitialDegFocal", &SXR_Params::m_fInitialDegFocal);
    c.Member("m_fFinalDegFocal", &SXR_Params::m_fFinalDegFocal);
    c.Member("m_fFocalDiffHalving", &SXR_Params::m_fFocalDiffHalving);
    c.Member("m_bForceStartPos", &SXR_Params::m_bForceStartPos);
    c.Member("m_bForceEndPos", &SXR_Params::m_bForceEndPos);
}

const uint64_t* CXR_CelebrationCamera::SXR_Params::GetClassId() const { return &CelebrationCameraClassId(); }

void CXR_CelebrationCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    if (!context.target) return;
    const SXR_Params& p = Params();
    // Eases from the initial value, not from the first input.
    m_focal.m_fValue = p.m_fInitialDegFocal;
    m_focal.m_fHalvingTime = p.m_fFocalDiffHalving;
    // The factor is the share of the remaining difference closed in one step: a step of 0.1 s with
    // a halving time of 0.05 s gives 0.75. A halving time of 0 gives 1, which is an immediate
    // jump.
    m_focal.m_fFactor = p.m_fFocalDiffHalving > 0.0f
                            ? 1.0f - std::pow(0.5f, context.gameTimeStep / p.m_fFocalDiffHalving)
                            : 1.0f;
    m_focal.m_fTimeStep = context.gameTimeStep;
    m_fElapsed = 0.0f;
}

void CXR_CelebrationCamera::Update(CameraContext& context)
{
    if (!context.target) return;
    CXR_Camera::Update(context);
    const SXR_Params& p = Params();
    const float f = m_focal.Update(p.m_fFinalDegFocal, context.gameTimeStep).m_fValue;
    if (f > 0.0f) context.verticalFov = f * kCamDegToRad;
    const float t = m_fElapsed, a = p.m_fAnchoredTime;
    // A force flag holds its pose past the anchored time, and also when that time is 0.
    if ((a > t && a > 0.0f) || p.m_bForceStartPos || p.m_bForceEndPos) {
        // After 0.5 s of a 1 s move r is 0.5, and the curve below makes that 0.75 of the way.
        float r = a > 0.0f ? t / a : 0.0f;
        if (p.m_bForceStartPos) r = 0.0f;
        // Tested last, so the end pose wins when both flags are set.
        if (p.m_bForceEndPos) r = 1.0f;
        // A fast start and a gentle arrival.
        const float h = 1.0f - (1.0f - r) * (1.0f - r);
        // Read on each update, so the poses travel and turn with the target.
        const ZUN::GMatrix& m = *context.target->GetMatrix(0);
        context.position = WorldPoint(m, p.m_vStartPosition + (p.m_vEndPosition - p.m_vStartPosition) * h);
        context.interest = WorldPoint(m, p.m_vStartInterest + (p.m_vEndInterest - p.m_vStartInterest) * h);
    }
    // Advanced after use, so the first update shows the exact start pose.
    m_fElapsed += context.gameTimeStep;
}

} // namespace cameralib
