/*
 * Keeps one counted reference per texture slot, swapped when the slot is set and given back on
 * destruction.
 */
#include "platform/render/ParticleMaterial.h"

namespace ZUN {

CParticleMaterial::~CParticleMaterial()
{
    for (ITexture*& t : m_textures) AssignRef<ITexture>(t, nullptr);
}

bool CParticleMaterial::SetTexture(ITexture* texture, uint32_t slot)
{
    if (slot >= kTextureSlots) return false;
    AssignRef(m_textures[slot], texture);
    return true;
}

} // namespace ZUN
