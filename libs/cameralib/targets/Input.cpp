/*
 * Reads an axis from two input actions and tells the context when the player is active. Bind turns
 * the names into a map index and two hashes once, so that ReadValue and IsBound can look the
 * actions up by number. A hash of 0 stands for no command throughout.
 */
#include "libs/cameralib/targets/Input.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace cameralib {

float SignedPow(float x, float e)
{
    // The power is taken of the magnitude because a negative base with a fractional exponent gives
    // NaN. For x = -0.5 and e = 2 the result is -0.25.
    const float magnitude = static_cast<float>(std::pow(static_cast<double>(std::fabs(x)), static_cast<double>(e)));
    return std::copysign(magnitude, x);
}

ZUN_METADATA_DEFINE(CXR_Input::SXR_Params, "cameralib::CXR_Input::SXR_Params")
{
    c.Member("m_szActionMap", &SXR_Params::m_szActionMap);
    c.Member("m_szPositiveCmdName", &SXR_Params::m_szPositiveCmdName);
    c.Member("m_szNegativeCmdName", &SXR_Params::m_szNegativeCmdName);
}

void CXR_Input::Bind(CameraContext& context, const char* actionMapName, const char* positiveName,
                     const char* negativeName)
{
    m_pInputManager = context.inputManager;
    // The old binding is cleared before the early return, so a failed bind cannot leave earlier
    // commands in place.
    m_iActionMap = 0;
    m_uiPositiveCommand = m_uiNegativeCommand = 0;
    if (!m_pInputManager || !actionMapName || !*actionMapName) return;
    m_iActionMap = m_pInputManager->FindActionMap(actionMapName, 0);
    m_uiPositiveCommand = positiveName ? ZUN::Hash64(positiveName) : 0;
    m_uiNegativeCommand = negativeName ? ZUN::Hash64(negativeName) : 0;
}

void CXR_Input::Init(CameraContext& context, const SXR_Params& params)
{
    Bind(context, params.m_szActionMap.c_str(), params.m_szPositiveCmdName.c_str(),
         params.m_szNegativeCmdName.c_str());
}

float CXR_Input::ReadValue(CameraContext& context) const
{
    // Returning here also leaves the idle time untouched, so movement while input is off does not
    // count as activity.
    if (!context.inputEnabled) return 0.0f;
    float value = 0.0f;
    if (m_pInputManager) {
        // Actions read 128 at full deflection.
        constexpr float kScale = 1.0f / 128.0f;
        // An action that is not found adds nothing. With the positive action at 64 and the
        // negative one at 128, the value is 0.5 - 1 = -0.5.
        if (m_uiPositiveCommand)
            if (const ZUN::CInputAction* p = m_pInputManager->GetActionByHash(m_iActionMap, m_uiPositiveCommand))
                value = float(p->m_iValue) * kScale;
        if (m_uiNegativeCommand)
            if (const ZUN::CInputAction* n = m_pInputManager->GetActionByHash(m_iActionMap, m_uiNegativeCommand))
                value -= float(n->m_iValue) * kScale;
    }
    // Activity is judged on the combined value, so two opposite commands held equally cancel out
    // and do not reset the idle time.
    if (std::fabs(value) > 0.0001f) context.inputIdleTime = 0.0f;
    return value;
}

bool CXR_Input::IsBound() const
{
    if (m_iActionMap == 0 && m_uiPositiveCommand == 0 && m_uiNegativeCommand == 0) return false;
    if (!m_pInputManager) return false;
    return m_pInputManager->GetActionByHash(m_iActionMap, m_uiPositiveCommand) ||
           m_pInputManager->GetActionByHash(m_iActionMap, m_uiNegativeCommand);
}

} // namespace cameralib
