/*
 * Loads the material's effect and lets go of its five counted textures at the end.
 */
#include "platform/render/HeatDistortionMaterial.h"

#include "platform/render/RenderDevice.h"

namespace ZUN {

IHeatDistorsionMaterial::~IHeatDistorsionMaterial()
{
    for (ITexture** slot : {&m_pMask, &m_pNoise1, &m_pNoise2, &m_pSceneColour, &m_pSceneDepth})
        AssignRef(*slot, static_cast<ITexture*>(nullptr));
}

bool IHeatDistorsionMaterial::Initialize(CRenderDevice* device, const char* effectFile)
{
    CEffect* effect = device && effectFile ? device->LoadEffect(effectFile) : nullptr;
    if (!effect) return false;
    SetEffect(effect);
    // Gives up the load's own reference; the line below still uses the pointer, so it relies on
    // the material holding the effect.
    ObjectRef::Release(effect);
    if (effect->GetTechniqueCount() > 0) SetTechniqueByHandle(effect->GetTechnique(0).handle);
    return true;
}

} // namespace ZUN
