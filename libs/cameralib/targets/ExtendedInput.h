// A shaped player axis: dead zone, sensitivity curve, optional accumulation over time or
// on/off toggling, a smoothing filter and the output range the behaviour wants.
#pragma once
#include "libs/cameralib/targets/Input.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_ExtendedInput : public CXR_Input {
public:
    struct SXR_Params : CXR_Input::SXR_Params {
        bool m_bCumulative = false;
        bool m_bUseGameTime = false;
        bool m_bToggle = false;
        float m_fSpeed = 0.33333334f;
        float m_fSensibility = 1.0f;
        float m_fDeathZone = 0.0f;
        float m_fFilterHalvingTime = 0.0f;
        float m_fMinValue = -1.0f;
        float m_fMaxValue = 1.0f;
        float m_fDefaultValue = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Binds and restarts from the default output (0 for a cumulative axis).
    void Init(CameraContext& context, const SXR_Params& params);
    // Binds and restarts from the given output.
    void Init(CameraContext& context, const SXR_Params& params, float initialOutput);
    // This frame's output; call once a frame.
    float Evaluate(CameraContext& context);
    float GetTimeStep(const CameraContext& context) const;
    const SXR_Params& GetParams() const { return m_params; }
    // The smoothed value in [-1, 1] before it is mapped to the output range.
    float GetNormalisedValue() const { return m_filter.m_fValue; }

private:
    void Start(CameraContext& context, const SXR_Params& params, float start);
    // The output mapped back to [-1, 1].
    float Normalise(float output) const;

    SXR_Params m_params;
    ZUN::HalvingTimeFilter m_filter;
    float m_fAccumulated = 0.0f;
    bool m_bPressed = false;
    bool m_bToggled = false;
};

} // namespace cameralib
