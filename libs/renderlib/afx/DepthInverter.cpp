/*
 * Creates the depth inverter effect and draws it, given a device, a camera and an effect.
 */
#include "libs/renderlib/afx/DepthInverter.h"

namespace RenderLib {

ZUN::AfterFXBase* CXR_DepthInverter::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_DepthInverter::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!device || !camera || !m_effect) return;
    // Passed on at each draw, so SetActive takes effect with the next Render.
    m_effect->SetEnabled(m_bActive);
    m_effect->Render(device, camera, 1);
}

} // namespace RenderLib
