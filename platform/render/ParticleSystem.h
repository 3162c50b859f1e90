// An engine particle system: simulated on the update side into one buffer while the render
// side draws the other; the world swaps them at the synchronisation point when asked.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/Object3d.h"
#include "platform/render/ParticleMaterial.h"

namespace ZUN {

class CParticleSystem : public CObject3d {
public:
    static constexpr uint32_t kClassParticleSystem = 0xD49FD7C1u;

    uint32_t GetClassId() const override { return kClassParticleSystem; }
    // The simulation filled its buffer since the last swap.
    void RequestBufferSwap() { m_bSwapNeeded = true; }
    bool IsBufferSwapNeeded() const { return m_bSwapNeeded; }
    void SwapBuffers()
    {
        m_bSwapNeeded = false;
        m_drawBuffer ^= 1;
    }
    // The buffer the render side draws (0 or 1).
    int GetDrawBuffer() const { return m_drawBuffer; }

    // The system's material; null until one is made (a system loaded without a shader).
    CParticleMaterial* GetParticleMaterial() const { return m_pMaterial.get(); }
    CParticleMaterial* CreateParticleMaterial()
    {
        if (!m_pMaterial) m_pMaterial = std::make_unique<CParticleMaterial>();
        return m_pMaterial.get();
    }
    // Some particle of the draw buffer is alive and drawn (the simulation says so).
    bool AnyActiveRenderingParticles() const { return m_bActiveParticles; }
    void SetActiveRenderingParticles(bool active) { m_bActiveParticles = active; }

private:
    std::unique_ptr<CParticleMaterial> m_pMaterial;
    bool m_bActiveParticles = false;
    bool m_bSwapNeeded = false;
    int m_drawBuffer = 0;
};

} // namespace ZUN
