// A camera that knows how long it wants to be shown and how far through its showing it
// is; its behaviours see that progress. The VCR player and the spline-attached cameras
// are timed cameras.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/CameraMaths.h"

namespace cameralib {

class CXR_TimedCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Kept with the record; playback does not read it.
        float m_fSpeedFactor = 1.0f;
        ETimeFunction m_eTimeFunction = eFunctionLinear;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Publishes the progress (elapsed over duration, within [0, 1]) before the behaviours.
    void ApplyBehaviours(CameraContext& context) override;
    // How long the camera wants to be shown, in seconds.
    virtual float GetDuration() const = 0;

    void SetElapsed(float seconds) { m_fElapsed = seconds; }
    float GetElapsed() const { return m_fElapsed; }
    void SetTimedDuration(float seconds) { m_fDuration = seconds; }
    float GetTimedDuration() const { return m_fDuration; }

private:
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
};

} // namespace cameralib
