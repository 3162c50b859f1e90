// The simplest chase camera: eye and look-at point fixed behind and ahead of the car, the
// car's own up vector and a field of view growing with speed. Smoothing, collision and
// shakes come from its behaviours.
#pragma once
#include "libs/cameralib/cameras/GameCamera.h"

namespace cameralib {

class CXR_RearCamera : public CXR_GameCamera {
public:
    struct SXR_Params : CXR_GameCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::GVector3 m_vLocalPos{0, 2.2f, -3};
        ZUN::GVector3 m_vLocalInterest{0, 0.5f, 10};
        float m_fStillRadFocal = 1.0471976f;
        float m_fMaxRadFocal = 1.0471976f;
        float m_fMaxFocalMsSpeed = 27.777779f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
};

// The field of view growing from `still` at rest to `max` at `maxSpeed` and beyond; a
// maximum speed of 0 or below gives `max`.
float SpeedFocal(float still, float max, float maxSpeed, float speed);

} // namespace cameralib
