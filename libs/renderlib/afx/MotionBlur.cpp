/*
 * Reflects and blends the motion blur parameters and drives the effect with them.
 * SetTargetVelocity stores a step, SyncPhase copies it to m_previousTargetStep, and Render reads
 * only that copy, so a new velocity reaches the picture after the next SyncPhase. A reset, pending
 * from construction or requested later, is also sent there.
 */
#include "libs/renderlib/afx/MotionBlur.h"

namespace RenderLib {

using MotionBlurParams = CXR_MotionBlur::SXR_Params;

ZUN_METADATA_DEFINE(MotionBlurParams, "RenderLib::CXR_MotionBlur::SXR_Params")
{
    c.Member("Active", &MotionBlurParams::m_bActive);
    c.Member("TargetModeSpeed", &MotionBlurParams::m_bTargetModeSpeed);
    c.Member("Desaturation", &MotionBlurParams::m_fDesaturation);
    c.Member("Smooth", &MotionBlurParams::m_bSmooth);
    c.Member("Smoothness", &MotionBlurParams::m_fSmoothness);
    c.Member("Strength", &MotionBlurParams::m_fStrength);
    c.Member("MaxVelocity", &MotionBlurParams::m_fMaxVelocity);
}

void CXR_MotionBlur::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    m_bActive = m_bActive || o.m_bActive;
    m_bTargetModeSpeed = m_bTargetModeSpeed || o.m_bTargetModeSpeed;
    m_bSmooth = m_bSmooth || o.m_bSmooth;
    m_fDesaturation = AfxBlend(m_fDesaturation, o.m_fDesaturation, x);
    m_fSmoothness = AfxBlend(m_fSmoothness, o.m_fSmoothness, x);
    m_fStrength = AfxBlend(m_fStrength, o.m_fStrength, x);
    m_fMaxVelocity = AfxBlend(m_fMaxVelocity, o.m_fMaxVelocity, x);
}

ZUN::AfterFXBase* CXR_MotionBlur::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_MotionBlur::SetTargetVelocity(const ZUN::GVector3& velocity)
{
    // The step doesn't depend on the real frame time: a velocity of 30 along x gives a step of
    // about 1.
    m_targetStep.Set(velocity.x * kTargetStepTime, velocity.y * kTargetStepTime, velocity.z * kTargetStepTime);
}

void CXR_MotionBlur::SyncPhase()
{
    // Copied before the early return, so the step advances whether or not a reset is pending.
    m_previousTargetStep = m_targetStep;
    if (!m_bResetPending) return;
    m_bResetPending = false;
    if (m_effect) m_effect->Set("Reset", {});
}

void CXR_MotionBlur::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!device || !camera || !m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    const SXR_Params& p = m_params;
    fx.SetEnabled(p.m_bActive);
    if (p.m_bActive) {
        fx.Set("SetQuality", {float(m_quality)});
        fx.Set("SetDesaturation", {p.m_fDesaturation});
        fx.Set("SetSmoothing", {p.m_bSmooth ? 1.0f : 0.0f, p.m_fSmoothness});
        // The default strength of 0.1 gives a multiplier of 1, and the default MaxVelocity of 0.25
        // is sent as 0.025.
        fx.Set("SetVelocityMultiplier", {p.m_fStrength * 10.0f});
        fx.Set("SetMaxVelocity", {p.m_fMaxVelocity * 0.1f});
    }
    if (p.m_bTargetModeSpeed) {
        // The view from where the camera was a target step ago.
        ZUN::GMatrix moved = camera->GetWorldMatrix();
        // Row 3 holds the camera's position, so subtracting moves it back along the target's path:
        // x = 10 with a step of 1 becomes 9.
        moved.m[3][0] -= m_previousTargetStep.x;
        moved.m[3][1] -= m_previousTargetStep.y;
        moved.m[3][2] -= m_previousTargetStep.z;
        ZUN::GMatrix view;
        // D3DXMatrixInverse returns null when the matrix has no inverse; the current view then
        // stands in.
        if (!D3DXMatrixInverse(&view, nullptr, &moved)) view = camera->GetViewMatrix();
        const float* e = &view.m[0][0];
        fx.Set("SetPreviousViewMatrix", {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                                         e[12], e[13], e[14], e[15]});
    }
    fx.Set("SetCamera", {0.0f});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
