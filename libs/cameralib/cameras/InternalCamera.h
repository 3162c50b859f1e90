// The in-car view: eye and look-at point fixed in the car, an up vector that keeps as much
// of the car's roll as asked and is smoothed, small eye offsets from the driver's input,
// the lean and the nose lifting, a field of view widening with speed, and an eye point for
// looking back. It also says whether the car's body and its cockpit are drawn.
#pragma once
#include "libs/cameralib/behaviours/HalvingTimeFilterVector3.h"
#include "libs/cameralib/cameras/GameCamera.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_InternalCamera : public CXR_GameCamera {
public:
    struct SXR_Params : CXR_GameCamera::SXR_Params {
        // Kept so that camera files setting them still load; no view depends on them.
        struct SXR_Vibration {
            float m_fAmpMultLow = 0.0f;
            float m_fFreqMultLow = 0.0f;
            float m_fAmpMultLowDelta = 0.0f;
            float m_fMinSpeedA = 0.0f;
            float m_fMinSpeedB = 0.0f;
            ZUN_METADATA_DECLARE(SXR_Vibration);
        };

        const uint64_t* GetClassId() const override;
        ZUN::GVector3 m_vLocalPos{0, 0.6f, -0.3f};
        ZUN::GVector3 m_vLocalPosBack{0, 0.6f, 0.2f};
        ZUN::GVector3 m_vLocalInterest{0, 0.5f, 7};
        ZUN::GVector3 m_vRiderRearOffset{0, 0, -0.1f};
        ZUN::GVector3 m_vRiderFrontOffset{0, 0, 0.1f};
        ZUN::GVector3 m_vSideOffset{0, 0, 0};
        ZUN::GVector3 m_vWheeleOffset{0, 0, 0};
        bool m_bShowCockpit = false;
        bool m_bShowTarget = false;
        bool m_bShowTargetBack = false;
        bool m_bEnvPlanarEnable = false;
        // 0 keeps the car's up vector, -1 takes its sideways lean out.
        float m_fInclinationFactor = 0.0f;
        float m_fCockpitInclinationFactor = 0.0f;
        float m_fUpErrorHalvingTime = 0.1f;
        float m_fRiderErrorHalvingTime = 0.1f;
        float m_fStillRadFocal = 1.0471976f;
        float m_fMaxRadFocal = 1.3962634f;
        float m_fMinFocalMsSpeed = 10.0f;
        float m_fMaxFocalMsSpeed = 41.666668f;
        SXR_Vibration m_sVibration;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;

private:
    HalvingTimeFilterVector3 m_upFilter;
    HalvingTimeFilterVector3 m_riderOffsetFilter;
    ZUN::HalvingTimeFilter m_liftFilter;
};

} // namespace cameralib
