// Four buttons step the followed car to the next or previous one and the owning camera set
// to its next or previous camera; leaving the camera can give the game back the car it
// started with.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/targets/ToogleInput.h"

namespace cameralib {

class CXR_BaseTarget;

class CXR_BehavCameraSwitch : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_ToogleInput::SXR_Params m_sNextTargetConfig;
        CXR_ToogleInput::SXR_Params m_sPrevTargetConfig;
        CXR_ToogleInput::SXR_Params m_sNextCameraConfig;
        CXR_ToogleInput::SXR_Params m_sPrevCameraConfig;
        // Kept with the record; the switch does not read them.
        bool m_bNeverSmoothTrasition = false;
        bool m_bRestoreTargetOnExit = true;
        float m_fTransitionMaxDistance = 0.0f;
        float m_fTransitionDuration = 2.0f;
        filters::EInterpolationType m_eTransitionInterpolationType = filters::eCylindricalInterpolation;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    void OnDeactivate(CameraContext& context) override;
    static bool SetPendingTarget(CameraContext& context, CXR_BaseTarget* target);
    CXR_BaseTarget* GetSavedTarget() const { return m_pSavedTarget; }

private:
    CXR_ToogleInput m_nextTarget;
    CXR_ToogleInput m_previousTarget;
    CXR_ToogleInput m_nextCamera;
    CXR_ToogleInput m_previousCamera;
    CXR_BaseTarget* m_pSavedTarget = nullptr;
};

} // namespace cameralib
