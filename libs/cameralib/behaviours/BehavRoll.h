// Free look for the player: turn and tilt the view about the eye point, roll it, and a
// button that adds a quarter turn of roll (portrait shots in photo mode).
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "libs/cameralib/targets/ToogleInput.h"

namespace cameralib {

class CXR_BehavRoll : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_ExtendedInput::SXR_Params m_sHorizontalConfig;
        CXR_ExtendedInput::SXR_Params m_sVerticalConfig;
        CXR_ExtendedInput::SXR_Params m_sRollControl;
        CXR_ToogleInput::SXR_Params m_s90DegreeSwitch;
        float m_fForceInterestDist = -1.0f;
        float m_fMaxDegAngleWithHorizon = 89.0f;
        float m_fMinDegAngleWithHorizon = -89.0f;
        bool m_bForceUp = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    bool IsSwitched() const { return m_bSwitched; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    CXR_ExtendedInput m_horizontal;
    CXR_ExtendedInput m_vertical;
    CXR_ExtendedInput m_roll;
    CXR_ToogleInput m_switch;
    bool m_bSwitched = false;
    float m_fSinHigh = 0.0f;
    float m_fSinLow = 0.0f;
};

} // namespace cameralib
