// The orbit camera: the player circles the followed vehicle at a fixed distance with two
// axes, between two heights, always looking at a point fixed in the vehicle's level frame.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/targets/Input.h"

namespace cameralib {

class CXR_OrbitCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fDistance = 5.0f;
        ZUN::GVector2 m_vLinearVelocity{0.6f, 0.6f};
        float m_fMinVerticalAngle = -0.17453292f;
        float m_fMaxVerticalAngle = 0.69813168f;
        // Kept with the record; the camera does not limit the turn.
        float m_fMinHorizontalAngle = -5000.0f;
        float m_fMaxHorizontalAngle = 5000.0f;
        ZUN::GVector3 m_vCameraOffset{0, 0, 0};
        ZUN::GVector3 m_vAtOffset{0, 0.5f, 0};
        bool m_bScreenSpaceRotation = true;
        // Camera files give these two; without them the camera starts behind the vehicle.
        bool m_bConservaativeLocalPos = false;
        ZUN::GVector3 m_DefaultLocalPos{0, 0, -1};
        CXR_Input::SXR_Params m_HorizController;
        CXR_Input::SXR_Params m_VerticalController;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    int GetMode() const override { return 8; }
    const ZUN::GVector3& GetOrbitVector() const { return m_vOrbit; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void StepOrbit(CameraContext& context, const ZUN::GMatrix& frame);

    ZUN::GVector3 m_vOrbit{0, 0, -1};
    float m_fLowest = -10.0f;
    float m_fHighest = 10.0f;
    CXR_Input m_horizontal;
    CXR_Input m_vertical;
};

} // namespace cameralib
