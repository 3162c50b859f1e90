/*
 * Divides the elapsed time by the duration, both supplied through the setters, and leaves the
 * result in the context's trackParameter for the base class's behaviours.
 */
#include "libs/cameralib/cameras/TimedCamera.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_TimedCamera::SXR_Params, "TimedCamera")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(TimedCameraClassId());
    c.Member("m_fSpeedFactor", &SXR_Params::m_fSpeedFactor);
    c.Member("m_eTimeFunction", &SXR_Params::m_eTimeFunction, TimeFunctionNames());
}

const uint64_t* CXR_TimedCamera::SXR_Params::GetClassId() const { return &TimedCameraClassId(); }

void CXR_TimedCamera::ApplyBehaviours(CameraContext& context)
{
    float progress = 0.0f;
    // A duration of about 0.0001 or less gives progress 0 and avoids the division. Otherwise 3 of
    // 4 seconds gives 0.75, and 5 of 4 is held at 1.
    if (std::fabs(m_fDuration) > 9.999999747378752e-05f) {
        progress = m_fElapsed / m_fDuration;
        progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    }
    context.trackParameter = progress;
    CXR_Camera::ApplyBehaviours(context);
}

} // namespace cameralib
