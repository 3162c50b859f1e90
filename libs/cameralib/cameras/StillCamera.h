// The still camera: holds one view (from its record, or captured from the screen when it
// becomes current) and writes it every frame, in the world or riding with the followed
// vehicle; two buttons re-place it next to the vehicle or re-aim it at the vehicle.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/targets/ToogleInput.h"

namespace cameralib {

class CXR_StillCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::GVector3 m_vPosition{1, 1, 1};
        ZUN::GVector3 m_vAt{0, 0, 0};
        ZUN::GVector3 m_vUp{0, 1, 0};
        // 65 degrees.
        float m_fRadFocal = 1.134464f;
        bool m_bPreserveState = false;
        bool m_bLocalToVehicle = false;
        bool m_bIncrementalMode = false;
        CXR_ToogleInput::SXR_Params m_sResetPosConfig;
        CXR_ToogleInput::SXR_Params m_sResetInterestConfig;
        // Kept with the record; the view does not depend on it.
        bool m_bForceInterestDistance = true;
        // Not in camera files: what the camera shows of the followed vehicle.
        bool m_bVehicleVisible = true;
        bool m_bInteriorVisible = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    ZUN::GVector3 m_vPosition{1, 1, 1};
    ZUN::GVector3 m_vInterest{0, 0, 0};
    ZUN::GVector3 m_vUp{0, 1, 0};
    float m_fVerticalFov = 1.134464f;
    bool m_bVehicleVisible = true;
    bool m_bInteriorVisible = false;
    bool m_bApplyPending = false;
    float m_fNearPlane = -1.0f;
    float m_fFarPlane = -1.0f;
    float m_fLodFovDeg = -1.0f;
    CXR_ToogleInput m_resetPosition;
    CXR_ToogleInput m_resetInterest;
};

} // namespace cameralib
