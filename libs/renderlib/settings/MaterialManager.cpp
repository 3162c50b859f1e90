/*
 * Keeps only the latest pair of fade values and counts repeated identical calls too.
 */
#include "libs/renderlib/settings/MaterialManager.h"

namespace RenderLib {

void MaterialManager::SetShadowFade(float distance, float range)
{
    m_fShadowFadeDistance = distance;
    m_fShadowFadeRange = range;
    ++m_iShadowFadeCalls;
}

} // namespace RenderLib
