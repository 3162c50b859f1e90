// An engine particle system: simulated on the update side into one buffer while the render
// side draws the other; the world swaps them at the synchronisation point when asked.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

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

private:
    bool m_bSwapNeeded = false;
    int m_drawBuffer = 0;
};

} // namespace ZUN
