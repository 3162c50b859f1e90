// The section that renders the cascaded shadow map of the world's directional light. The
// world hands it the environment's shadow settings and the shadow focus every frame; it
// switches itself off, leaving a white null shadow map, while the world's shadows are off.
#pragma once
#include <cstdint>

#include "libs/renderlib/sections/ShadowFrame.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

class ShadowRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0xCFCA7A30u;

    uint32_t GetClassId() const override { return kClassId; }
    // Fresh frame records in both slots (write 0, read 1).
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;
    // Objects marked "DoNotCastDynamicShadow" cast no shadow and are refused.
    bool TryAddObject(ZUN::CObject3d* object) override;

    // The setters write the write slot; settings and focus must be given again each frame.
    void SetShadowSettings(const SceneEnvSettings::SShadowParams& settings);
    void SetShadowFocus(const ShadowFocus& focus, float distanceScale);
    // Clamped to 0..1; carries over from frame to frame.
    void SetViewportScale(float scale);
    void ClearSecondCasterVolume(uint32_t slot);

    const ShadowFrame& GetFrame(uint32_t slot) const { return m_frames[slot & 1]; }
    uint32_t GetWriteSlot() const { return m_writeSlot; }
    uint32_t GetReadSlot() const { return m_readSlot; }

private:
    // The white shadow map the scenes sample while the world's shadows are off.
    void ClearNullShadowMap();

    ShadowFrame m_frames[2];
    uint32_t m_writeSlot = 0;
    uint32_t m_readSlot = 1;
};

} // namespace RenderLib
