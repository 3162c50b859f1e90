/*
 * Creates the upscaling effect for an input and an output texture and renders it where their sizes
 * differ. Create has to run before Render can draw.
 */
#include "libs/renderlib/afx/Upscaler.h"

#include "platform/render/Texture.h"

namespace RenderLib {

void CXR_Upscaler::Create(ZUN::ITexture* input, ZUN::ITexture* output)
{
    m_pInput = input;
    m_pOutput = output;
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    m_effect->SetTexture("Initialize", input, 0);
    m_effect->SetTexture("Initialize", output, 1);
}

void CXR_Upscaler::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_effect) return;
    // Equal sizes need no scaling; if either texture is null the sizes aren't compared and the
    // effect is rendered.
    if (m_pInput && m_pOutput && m_pInput->GetWidth() == m_pOutput->GetWidth() &&
        m_pInput->GetHeight() == m_pOutput->GetHeight())
        return;
    m_effect->Render(device, camera, 0);
}

} // namespace RenderLib
