#include "platform/render/EffectWrapper.h"

#include "platform/render/RenderDevice.h"

namespace ZUN {

EffectWrapper::~EffectWrapper() { ObjectRef::Release(m_pTexture); }

bool EffectWrapper::SetMatrix(uint32_t handle, const GMatrix& m)
{
    if (handle != kParamMatrix) return false;
    m_matrix = m;
    return true;
}

bool EffectWrapper::SetVector(uint32_t handle, const GVector4& v)
{
    if (handle == kParamColourMultiplier) {
        m_colour = v;
        return true;
    }
    if (handle >= kParamMask0 && handle <= kParamMask2) {
        m_mask[handle - kParamMask0] = v;
        return true;
    }
    return false;
}

bool EffectWrapper::SetTexture(uint32_t handle, ITexture* texture)
{
    if (handle != kParamTexture) return false;
    AssignRef(m_pTexture, texture);
    return true;
}

bool EffectWrapper::SetTechnique(uint32_t handle)
{
    if (handle < kTechniqueTextured || handle > kTechniqueReserved) return false;
    m_technique = handle;
    return true;
}

uint32_t EffectWrapper::Begin(uint32_t)
{
    if (m_bOpen || m_technique == 0) return 0;
    m_bOpen = true;
    if (m_pDevice) m_pDevice->SetActiveEffect(this);
    return 1;
}

bool EffectWrapper::BeginPass(uint32_t pass)
{
    if (!m_bOpen || m_bInPass || pass != 0) return false;
    m_bInPass = true;
    return true;
}

void EffectWrapper::EndPass() { m_bInPass = false; }

void EffectWrapper::End()
{
    m_bInPass = false;
    if (!m_bOpen) return;
    m_bOpen = false;
    if (m_pDevice) m_pDevice->SetActiveEffect(nullptr);
}

} // namespace ZUN
