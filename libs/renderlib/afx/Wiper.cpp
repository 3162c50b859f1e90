#include "libs/renderlib/afx/Wiper.h"

namespace RenderLib {

void CXR_Wiper::Update(float elapsed)
{
    if (!m_bActive) return;
    m_fAngle += elapsed * m_fDirection * m_fSpeed;
    if (m_fAngle > m_vMaxAngle) {
        m_fAngle = m_vMaxAngle;
        m_fDirection = -1.0f;
    } else if (m_fAngle < 0.0f) {
        m_fAngle = 0.0f;
        m_fDirection = 1.0f;
    }
}

} // namespace RenderLib
