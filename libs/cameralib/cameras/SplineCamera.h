// A chase camera behind the followed car along the track spline's direction, which can be
// pulled towards the spline's centre line.
#pragma once
#include "libs/cameralib/cameras/GameCamera.h"

namespace cameralib {

class CXR_SplineCamera : public CXR_GameCamera {
public:
    struct SXR_Params : CXR_GameCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The aimed point in the car's frame.
        ZUN::GVector3 m_vTargetLocalOffset{0, 0, 0};
        // y: height above the aimed point; z: distance along the track (negative: behind).
        ZUN::GVector3 m_vSplinePos{0, 2, -5};
        // 0 leaves the eye and the look-at point at the car, 1 puts them on the centre line.
        float m_fCameraSideFactor = 0.0f;
        float m_fTargetSideFactor = 0.0f;
        // Not above 0: the frame's field of view stays.
        float m_fRadFocal = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
};

} // namespace cameralib
