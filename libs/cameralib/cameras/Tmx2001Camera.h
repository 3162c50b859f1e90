// A chase camera with its own heading and pitch, which chase the car's facing (blended
// towards its direction of travel as the speed rises) and its nose pitch at set rates; the
// eye moves back with speed and looking back can be switched off per camera.
#pragma once
#include "libs/cameralib/cameras/GameCamera.h"

namespace cameralib {

class CXR_Tmx2001Camera : public CXR_GameCamera {
public:
    struct SXR_Params : CXR_GameCamera::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::GVector3 m_vLocalPos{0, 0.45f, -2.8f};
        // Added to the eye offset per m/s.
        ZUN::GVector3 m_vSpeedLocalPosOffset{0, -0.0f, -0.012f};
        ZUN::GVector3 m_vLocalPosBack{0, 1, 3};
        ZUN::GVector3 m_vTargetLocalOffset{0, 0, 0};
        float m_fWorldHeightOffset = 0.0f;
        float m_fStillRadFocal = 1.0471976f;
        float m_fMaxRadFocal = 1.3962634f;
        float m_fMaxFocalMsSpeed = 41.666668f;
        // Below the first speed the heading follows the car's facing, above the second its
        // direction of travel.
        float m_fDirOnlySpeedThreshold = 5.0f;
        float m_fSpeedOnlyThreshold = 5.0f;
        float m_fAngleXFactor = 1.0f;
        float m_fAngleAccuracy = 1.0f;
        // 0: the pitch jumps to its target.
        float m_fAngleXAccuracy = 0.0f;
        float m_fValidSpeedLimit = 5.0f;
        float m_fReverseValidSpeedLimit = 1000.0f;
        bool m_bUseTerrainHeight = true;
        bool m_bDisableLoockingBack = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    float GetHeading() const { return m_fHeading; }
    float GetPitch() const { return m_fPitch; }

private:
    void ResetAngles(CameraContext& context, bool back);

    float m_fHeading = 0.0f;
    float m_fPitch = 0.0f;
    bool m_bLookingBack = false;
};

} // namespace cameralib
