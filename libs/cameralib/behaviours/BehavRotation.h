// The player's rotation of a camera: free look about the eye point, or an orbit of the
// followed target, with roll and its quarter-turn button, elevation limits, a turning
// speed that follows the zoom, a smoothed look-at point and an eased entry into orbiting.
#pragma once
#include "libs/cameralib/behaviours/HalvingTimeFilterVector3.h"
#include "libs/cameralib/behaviours/StateBlend.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "libs/cameralib/targets/ToogleInput.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavRotation : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_ExtendedInput::SXR_Params m_sHorizontalConfig;
        CXR_ExtendedInput::SXR_Params m_sVerticalConfig;
        CXR_ExtendedInput::SXR_Params m_sRollControl;
        CXR_ToogleInput::SXR_Params m_s90DegreeSwitch;
        float m_fForceInterestDist = -1.0f;
        float m_fMaxDegAngleWithHorizon = 80.0f;
        float m_fMinDegAngleWithHorizon = -80.0f;
        float m_fInterpolationDuration = 0.5f;
        ZUN::GVector3 m_vTargetOffset{0, 0, 0};
        bool m_bRotateAroundTarget = false;
        bool m_bForceUp = false;
        float m_fInterestFilter = -1.0f;
        float m_fNormalSpeedDegFocal = -1.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    bool IsSwitched() const { return m_bSwitched; }
    const StateBlend& GetBlend() const { return m_blend; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    CXR_ExtendedInput m_horizontal;
    CXR_ExtendedInput m_vertical;
    CXR_ExtendedInput m_roll;
    CXR_ToogleInput m_switch;
    bool m_bSwitched = false;
    bool m_bOrbiting = false;
    float m_fSinHigh = 0.0f;
    float m_fSinLow = 0.0f;
    float m_fCosHigh = 1.0f;
    float m_fCosLow = 1.0f;
    HalvingTimeFilterVector3 m_interestFilter;
    StateBlend m_blend;
};

} // namespace cameralib
