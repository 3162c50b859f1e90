// A timed camera tied to a stretch of the track: its set makes it current while the car is
// in its stretch and feeds it how far through the stretch the car is; its behaviours place
// it from that progress.
#pragma once
#include "libs/cameralib/cameras/TimedCamera.h"

namespace cameralib {

class CXR_SplineAttachedCamera : public CXR_TimedCamera {
public:
    struct SXR_Params : CXR_TimedCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The world point of the track where the camera's stretch begins.
        ZUN::GVector3 m_vActivationPoint{0, 0, 0};
        float m_fActualLength = -1.0f;
        bool m_bVehicleAttachedMotionBlur = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent) override;
    float GetDuration() const override;

    float GetSplinePosition() const { return m_fSplinePosition; }
    void SetSplinePosition(float distance) { m_fSplinePosition = distance; }
    CXR_CameraSet* GetOwnerSet() const { return m_pOwnerSet; }

private:
    float m_fSplinePosition = -1.0f;
    CXR_CameraSet* m_pOwnerSet = nullptr;
};

} // namespace cameralib
