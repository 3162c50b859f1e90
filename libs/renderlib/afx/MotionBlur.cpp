#include "libs/renderlib/afx/MotionBlur.h"

namespace RenderLib {

void CXR_MotionBlur::SetTargetVelocity(const ZUN::GVector3& velocity)
{
    m_targetStep.Set(velocity.x * kTargetStepTime, velocity.y * kTargetStepTime, velocity.z * kTargetStepTime);
}

void CXR_MotionBlur::SyncPhase()
{
    m_previousTargetStep = m_targetStep;
    // The engine effect restarts with the reset; this platform has none yet.
    m_bResetPending = false;
}

void CXR_MotionBlur::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    (void)device;
    (void)camera;
    (void)m_quality;
}

} // namespace RenderLib
