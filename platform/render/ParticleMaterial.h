// The material a particle system draws with: the engine's particle shader reads the scene
// depth (soft particles) through a texture slot the particle section fills every frame.
#pragma once
#include <cstdint>

#include "platform/render/Texture.h"

namespace ZUN {

class CParticleMaterial {
public:
    static constexpr uint32_t kTextureSlots = 4;

    CParticleMaterial() = default;
    CParticleMaterial(const CParticleMaterial&) = delete;
    CParticleMaterial& operator=(const CParticleMaterial&) = delete;
    virtual ~CParticleMaterial();

    // Holds a reference to the texture in the slot (slot 1: the depth the particles fade
    // against); a slot past the last is refused (false).
    bool SetTexture(ITexture* texture, uint32_t slot);
    ITexture* GetTexture(uint32_t slot) const { return slot < kTextureSlots ? m_textures[slot] : nullptr; }
    // How dark the shadows the particles receive are (0 none, 1 full), from the environment.
    virtual void SetShadowIntensity(float intensity) { m_fShadowIntensity = intensity; }
    float GetShadowIntensity() const { return m_fShadowIntensity; }

private:
    ITexture* m_textures[kTextureSlots] = {};
    float m_fShadowIntensity = 0.0f;
};

} // namespace ZUN
