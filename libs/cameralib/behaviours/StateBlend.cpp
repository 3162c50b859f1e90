/*
 * Hides a jump in camera placement by mixing a frozen copy of the context with the live one.
 * Update takes the context as the live result and overwrites it, so it must run after the code
 * that places the camera. A negative elapsed time means that no blend runs.
 */
#include "libs/cameralib/behaviours/StateBlend.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/zunutils/SlerpVector3.h"

namespace cameralib {

float StateBlend::Ease(int easing, float x)
{
    // Half way through, easing 1 gives 0.4375 and the other gives 0.875.
    if (easing == 1) {
        const float k = 1.0f - x * x;
        return 1.0f - k * k;
    }
    const float k = 1.0f - x;
    return 1.0f - k * k * k;
}

void StateBlend::Start(CameraContext& context, float duration)
{
    // Read before the elapsed time is reset, since its sign tells whether a blend was running.
    m_iEasing = m_fElapsed < 0.0f ? 1 : 3;
    m_fElapsed = 0.0f;
    m_fDuration = duration;
    m_vPosition = context.position;
    m_vUp = context.up;
    m_vInterest = context.interest;
    m_fVerticalFov = context.verticalFov;
    m_fNearPlane = context.nearPlane;
    m_fFarPlane = context.farPlane;
    m_afx = context.afx;
}

void StateBlend::Update(CameraContext& context)
{
    if (m_fElapsed < 0.0f) return;
    m_fElapsed += context.realTimeStep;
    // A duration of 0 ends the blend here, ahead of the division.
    if (m_fElapsed >= m_fDuration || context.cut) {
        m_fElapsed = -1.0f;
        return;
    }
    float x = m_fElapsed / m_fDuration;
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    const float c = Ease(m_iEasing, x);
    // Taken before the position is overwritten; the blended view is later added to the blended
    // eye.
    const ZUN::GVector3 liveView = context.interest - context.position;
    context.position = m_vPosition + (context.position - m_vPosition) * c;
    ZUN::GVector3 up;
    context.up = ZUNUtilities::SlerpVector3(up, c, m_vUp, context.up, false);
    ZUN::GVector3 view;
    ZUNUtilities::SlerpVector3(view, c, m_vInterest - m_vPosition, liveView, false);
    context.interest = context.position + view;
    if (m_fNearPlane > 0.0f) {
        context.nearPlane = context.nearPlane + (m_fNearPlane - context.nearPlane) * (1.0f - c);
        context.farPlane = context.farPlane + (m_fFarPlane - context.farPlane) * (1.0f - c);
    }
    const float f = m_fVerticalFov + (context.verticalFov - m_fVerticalFov) * c;
    if (f > 0.0f) context.verticalFov = f;
    context.BlendAfx(m_afx, 1.0f - c);
}

} // namespace cameralib
