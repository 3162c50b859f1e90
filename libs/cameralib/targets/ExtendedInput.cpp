/*
 * Turns a raw two-command axis into a smoothed value within the output range set by the
 * parameters. Both Init overloads store the parameters, then Start binds the commands and seeds
 * the filter and the accumulator. Evaluate then follows one of two paths: a toggle filters a 0 or
 * 1 state, while the other path shapes, optionally accumulates and clamps the value before
 * filtering it in [-1, 1]. The accumulator and the filter carry over between calls, so the result
 * depends on how often Evaluate runs.
 */
#include "libs/cameralib/targets/ExtendedInput.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_ExtendedInput::SXR_Params, "cameralib::CXR_ExtendedInput::SXR_Params")
{
    c.Parent<CXR_Input::SXR_Params>();
    c.Member("m_bCumulative", &SXR_Params::m_bCumulative);
    c.Member("m_bUseGameTime", &SXR_Params::m_bUseGameTime);
    c.Member("m_bToggle", &SXR_Params::m_bToggle);
    c.Member("m_fSpeed", &SXR_Params::m_fSpeed);
    c.Member("m_fSensibility", &SXR_Params::m_fSensibility);
    c.Member("m_fDeathZone", &SXR_Params::m_fDeathZone);
    c.Member("m_fFilterHalvingTime", &SXR_Params::m_fFilterHalvingTime);
    c.Member("m_fMinValue", &SXR_Params::m_fMinValue);
    c.Member("m_fMaxValue", &SXR_Params::m_fMaxValue);
    c.Member("m_fDefaultValue", &SXR_Params::m_fDefaultValue);
}

float CXR_ExtendedInput::GetTimeStep(const CameraContext& context) const
{
    return m_params.m_bUseGameTime ? context.gameTimeStep : context.realTimeStep;
}

float CXR_ExtendedInput::Normalise(float output) const
{
    // With bounds 0 and 10, an output of 7.5 gives d = 0.75 and so a normalised value of 0.5.
    const float range = m_params.m_fMaxValue - m_params.m_fMinValue;
    // Equal bounds cannot be divided by: the offset from the minimum stands in.
    const float d = std::fabs(range) < 9.9999997e-10f ? output - m_params.m_fMinValue
                                                      : (output - m_params.m_fMinValue) / range;
    return 2.0f * d - 1.0f;
}

void CXR_ExtendedInput::Start(CameraContext& context, const SXR_Params& params, float start)
{
    CXR_Input::Init(context, params);
    // m_params must already be set, because GetTimeStep reads it. A toggle starts switched off,
    // and its filter runs over [0, 1] rather than [-1, 1].
    m_filter.Init(GetTimeStep(context), m_params.m_fFilterHalvingTime, m_params.m_bToggle ? 0.0f : start);
    m_fAccumulated = start;
    m_bPressed = m_bToggled = false;
}

void CXR_ExtendedInput::Init(CameraContext& context, const SXR_Params& params)
{
    m_params = params;
    // A cumulative axis starts at normalised 0, the middle of the output range: 5 for bounds 0 and
    // 10, whatever the default value says.
    Start(context, m_params, m_params.m_bCumulative ? 0.0f : Normalise(m_params.m_fDefaultValue));
}

void CXR_ExtendedInput::Init(CameraContext& context, const SXR_Params& params, float initialOutput)
{
    m_params = params;
    Start(context, m_params, Normalise(initialOutput));
}

float CXR_ExtendedInput::Evaluate(CameraContext& context)
{
    const float raw = ReadValue(context);
    const float step = GetTimeStep(context);
    const SXR_Params& p = m_params;
    if (p.m_bToggle) {
        const bool down = raw >= p.m_fDeathZone;
        // Only the change from released to pressed flips the state, so holding the command down
        // does not flip it again every frame.
        if (down && !m_bPressed) m_bToggled = !m_bToggled;
        m_bPressed = down;
        m_filter.Update(m_bToggled ? 1.0f : 0.0f, step);
        return p.m_fMinValue + (p.m_fMaxValue - p.m_fMinValue) * m_filter.m_fValue;
    }
    // A dead zone of 1 leaves no travel: the axis then reads as at rest.
    float v = p.m_fDeathZone == 1.0f ? 0.0f : (raw - p.m_fDeathZone) / (1.0f - p.m_fDeathZone);
    v = SignedPow(v, p.m_fSensibility);
    // The deflection acts as a speed here: at the default of 0.33333334, full deflection takes 3
    // time units to go from 0 to 1.
    if (p.m_bCumulative) v = step * (p.m_fSpeed * v) + m_fAccumulated;
    if (-1.0f > v)
        v = -1.0f;
    else if (v > 1.0f)
        v = 1.0f;
    // Storing the clamped value keeps the accumulator from running past the limit, so reversing
    // the axis takes effect at once.
    m_fAccumulated = v;
    m_filter.Update(v, step);
    // A filtered 0.5 with bounds 0 and 10 becomes 0.75 of the range, which is 7.5.
    return p.m_fMinValue + (p.m_fMaxValue - p.m_fMinValue) * ((m_filter.m_fValue + 1.0f) * 0.5f);
}

} // namespace cameralib
