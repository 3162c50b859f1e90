/*
 * Follows a named variable and turns it into a weight between 0 and 1. Init sets up the filter,
 * subscribes to target switches and binds the variable; Evaluate then reads it, moves the filtered
 * value towards it and maps the result through the input range and exponent. A target switch
 * changes the binding only, so the filtered value glides from the old target's reading to the new
 * one's.
 */
#include "libs/cameralib/targets/FunctionalDependency.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_FunctionalDependency::SXR_Params, "CXR_FunctionalDependency::SXR_Params")
{
    c.Member("m_fRaisingErrorHalvingTime", &SXR_Params::m_fRaisingErrorHalvingTime);
    c.Member("m_fLowingErrorHalvingTime", &SXR_Params::m_fLowingErrorHalvingTime);
    c.Member("m_sInputName", &SXR_Params::m_sInputName);
    c.Member("m_fInputStart", &SXR_Params::m_fInputStart);
    c.Member("m_fInputEnd", &SXR_Params::m_fInputEnd);
    c.Member("m_fInputExp", &SXR_Params::m_fInputExp);
    c.Member("m_bUseGameTime", &SXR_Params::m_bUseGameTime);
    c.Member("m_bResetFilterOnEnter", &SXR_Params::m_bResetFilterOnEnter);
    c.Member("m_bZeroFilterOnEnter", &SXR_Params::m_bZeroFilterOnEnter);
}

float CXR_FunctionalDependency::StepOf(const CameraContext& context) const
{
    return m_params.m_bUseGameTime ? context.gameTimeStep : context.realTimeStep;
}

void CXR_FunctionalDependency::SetTimeStep(float step)
{
    // The factor is the share of the remaining error removed in one step. A step of 0.1 with a
    // halving time of 0.1 gives 0.5, and with 0.2 about 0.29. A halving time of 0 gives 1, which
    // follows the input at once and avoids the division.
    m_fRisingFactor = m_fRisingHalvingTime > 0.0f ? 1.0f - std::pow(0.5f, step / m_fRisingHalvingTime) : 1.0f;
    m_fFallingFactor = m_fFallingHalvingTime > 0.0f ? 1.0f - std::pow(0.5f, step / m_fFallingHalvingTime) : 1.0f;
    m_fTimeStep = step;
}

void CXR_FunctionalDependency::Resolve(CameraContext& context) { ResolveFor(context.target, context.manager); }

void CXR_FunctionalDependency::ResolveFor(CXR_BaseTarget* target, CXR_CameraMng* manager)
{
    // Clearing the variable is enough to unbind, as GetRawValue then returns 0 without using the
    // source.
    if (!target || m_params.m_sInputName.empty()) {
        m_pVariable = nullptr;
        return;
    }
    const ZUN::CObjectId id(m_params.m_sInputName.c_str());
    m_pVariable = target->FindStateVar(id);
    if (m_pVariable) {
        // Variable and source are kept as a pair: a typed variable casts the source to its own
        // class, so it must be read with the object it was found on.
        m_pSource = target;
        return;
    }
    // Variables of the whole field (leader's gap ...) sit on the manager's target list.
    CXR_BaseTargetList* list = manager ? manager->GetTargetList() : nullptr;
    m_pVariable = list ? list->FindStateVar(id) : nullptr;
    if (m_pVariable) m_pSource = list;
}

// The switch is announced before the context takes the new target: bind to the incoming
// one directly.
void CXR_FunctionalDependency::TargetSwitchListener::OnTargetChanged(const CXR_CameraMng::TargetChange& change)
{
    m_owner.ResolveFor(change.to, m_pManager);
}

float CXR_FunctionalDependency::GetRawValue(CameraContext& context) const
{
    if (!context.target || !m_pVariable || !m_pSource) return 0.0f;
    return m_pVariable->GetValue(*m_pSource);
}

void CXR_FunctionalDependency::Init(CameraContext& context, const SXR_Params& params)
{
    m_params = params;
    const float raising = m_params.m_fRaisingErrorHalvingTime, lowing = m_params.m_fLowingErrorHalvingTime;
    // A negative halving time means "use the other one": raising -1 with lowing 0.5 gives 0.5 for
    // both. If both are negative, both become 0.
    m_fRisingHalvingTime = raising >= 0.0f ? raising : (lowing >= 0.0f ? lowing : 0.0f);
    m_fFallingHalvingTime = lowing >= 0.0f ? lowing : (raising >= 0.0f ? raising : 0.0f);
    // The zero flag wins over the reset flag. With neither set, the filter goes on from the value
    // it last held.
    if (m_params.m_bZeroFilterOnEnter)
        m_fValue = 0.0f;
    else if (m_params.m_bResetFilterOnEnter)
        m_fValue = GetRawValue(context);
    SetTimeStep(StepOf(context));
    // Another Init under the same manager keeps the existing subscription.
    if (m_listener.m_pManager != context.manager || !m_listener.IsSubscribed()) {
        m_listener.Subscribe(context.manager);
        m_listener.m_pManager = context.manager;
    }
    Resolve(context);
}

float CXR_FunctionalDependency::Evaluate(CameraContext& context)
{
    const float raw = GetRawValue(context);
    const float step = StepOf(context);
    // The factors cost two powers, so they are worked out again only when the step changes.
    if (!(step == m_fTimeStep)) SetTimeStep(step);
    // Falling and rising inputs use their own factor. With a factor of 0.5, a value of 0 and a raw
    // input of 10, successive calls give 5, then 7.5.
    m_fValue = m_fValue + (raw - m_fValue) * (m_fValue > raw ? m_fFallingFactor : m_fRisingFactor);
    // The start may lie above the end, which inverts the response: with start 100 and end 50, a
    // value of 75 gives 0.5 and one of 40 is clamped to 1.
    const float span = m_params.m_fInputEnd - m_params.m_fInputStart;
    // Equal ends make a step at the start instead of a division by zero.
    float m = span != 0.0f ? (m_fValue - m_params.m_fInputStart) / span : (m_fValue >= m_params.m_fInputStart ? 1.0f : 0.0f);
    if (m < 0.0f)
        m = 0.0f;
    else if (m > 1.0f)
        m = 1.0f;
    // The clamp has to come first, since a negative base with a fractional exponent would give
    // NaN. An exponent of 2 turns 0.5 into 0.25.
    return std::pow(m, m_params.m_fInputExp);
}

} // namespace cameralib
