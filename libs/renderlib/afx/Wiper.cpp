/*
 * Registers the wiper's data members by name and swings its angle between 0 and m_vMaxAngle.
 */
#include "libs/renderlib/afx/Wiper.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(CXR_Wiper, "RenderLib::CXR_Wiper")
{
    c.Member("m_vPivotPos", &CXR_Wiper::m_vPivotPos);
    c.Member("m_vStartPos", &CXR_Wiper::m_vStartPos);
    c.Member("m_vEndPos", &CXR_Wiper::m_vEndPos);
    c.Member("m_vMaxAngle", &CXR_Wiper::m_vMaxAngle);
    c.Member("m_fSpeed", &CXR_Wiper::m_fSpeed);
    c.Member("m_bActive", &CXR_Wiper::m_bActive);
    c.Member("m_bDebug", &CXR_Wiper::m_bDebug);
}

void CXR_Wiper::Update(float elapsed)
{
    if (!m_bActive) return;
    m_fAngle += elapsed * m_fDirection * m_fSpeed;
    // Overshoot is dropped, not reflected: at 1.5 with a sweep of 1.6, a step of 0.3 gives 1.8,
    // which becomes 1.6 and turns back.
    if (m_fAngle > m_vMaxAngle) {
        m_fAngle = m_vMaxAngle;
        m_fDirection = -1.0f;
    } else if (m_fAngle < 0.0f) {
        m_fAngle = 0.0f;
        m_fDirection = 1.0f;
    }
}

} // namespace RenderLib
