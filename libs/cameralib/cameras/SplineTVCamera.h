// A roadside camera: placed a distance ahead of the car beside the track spline, it waits
// there until the car has passed, then jumps ahead again; its field of view frames a set
// width at the car.
#pragma once
#include "libs/cameralib/cameras/GameCamera.h"
#include "platform/engine/String.h"

namespace cameralib {

class CXR_SplineTVCamera : public CXR_GameCamera {
public:
    // Settings of an export of the placed spots; kept with the record.
    struct ExportParams {
        ZUN::TString m_szFileName = "AutoTrackCameras.xml";
        ZUN_METADATA_DECLARE(ExportParams);
    };

    struct SXR_Params : CXR_GameCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fPlaceDistance = 50.0f;
        float m_fPlaceHeight = 4.0f;
        // Where the camera moves on, from its spot (negative: before it).
        float m_fChangeDistance = -10.0f;
        // The width the view frames at the car's distance.
        float m_fFocalWidth = 5.0f;
        ExportParams m_ExportParams;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;

    const ZUN::GVector3& GetEye() const { return m_eye; }
    float GetStartDistance() const { return m_fStartDistance; }
    float GetChangeDistance() const { return m_fChangeDistance; }

private:
    // Chooses the spot ahead of the car; a car without a spline follower keeps the spot.
    void Place(CameraContext& context);

    ZUN::GVector3 m_eye{0, 0, 0};
    float m_fStartDistance = 0.0f;
    float m_fChangeDistance = 0.0f;
};

} // namespace cameralib
