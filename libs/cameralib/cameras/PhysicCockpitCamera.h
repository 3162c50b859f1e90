// The driver's-eye view: one eye point seen rigidly from the cockpit and carried by the
// driver's simulated head, blended by how much of the head's movement the view follows;
// the look-at point can lean towards the direction of travel, the field of view widens with
// speed, and two after-effect blocks show the driver's dazement and the look-back view.
#pragma once
#include "libs/cameralib/cameras/GameCamera.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"

namespace cameralib {

class CXR_PhysicCockpitCamera : public CXR_GameCamera {
public:
    struct SXR_Params : CXR_GameCamera::SXR_Params {
        ~SXR_Params() override;
        const uint64_t* GetClassId() const override;
        // The cockpit frame's origin (the head's pivot) in the frame of the followed part.
        ZUN::GVector3 m_vLocalPos{0, 0.6f, -0.3f};
        ZUN::GVector3 m_vDriverLocalPos{0, 0, 0};
        ZUN::GVector3 m_vLocalPosBack{0, 0.6f, 0.2f};
        ZUN::GVector3 m_vLocalInterest{0, 0.5f, 7};
        float m_fSpeedTargetFactor = 0.0f;
        float m_fSpeedTargetLinearity = 0.0f;
        bool m_bShowCockpit = true;
        bool m_bShowTarget = false;
        bool m_bShowTargetBack = false;
        bool m_bEnvPlanarEnable = false;
        bool m_bLookToApex = true;
        // Kept so that camera files setting them still load; the view does not use them.
        float m_fUpErrorHalvingTime = 0.1f;
        float m_fRiderErrorHalvingTime = 0.1f;
        float m_fStillRadFocal = 1.0471976f;
        float m_fMaxRadFocal = 1.3962634f;
        float m_fMinFocalMsSpeed = 10.0f;
        float m_fMaxFocalMsSpeed = 41.666668f;
        // 0: the rigid cockpit view, 1: the head's view.
        float m_fMovementPercentage = 1.0f;
        char* m_sDamageAfxCategory = nullptr;
        char* m_sLookBackAfxCategory = nullptr;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void BindVirtualCameras(VirtualCameraLibrary& library) override;

    const RenderLib::CXR_AfterEffectsConfig& GetDamageAfx() const { return m_damageAfx; }
    const RenderLib::CXR_AfterEffectsConfig& GetLookBackAfx() const { return m_lookBackAfx; }

private:
    RenderLib::CXR_AfterEffectsConfig m_damageAfx;
    RenderLib::CXR_AfterEffectsConfig m_lookBackAfx;
};

} // namespace cameralib
