// The scene that draws the dynamic reflection: the world seen from the mirrored camera the
// game gives it, drawn into the reflection targets, turned into the final reflection by the
// depth-inverter effect and published as the device's reflection map for the frame.
#pragma once
#include <cstdint>

#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "platform/render/AfterFX.h"

namespace RenderLib {

class CReflectionScene : public CWorldScene {
public:
    // The effect id of the engine's depth-inverter post effect.
    static constexpr uint32_t kDepthInverterEffect = 0x1E3DDF92u;
    // Best reflection (the high-quality targets, no blur) or normal reflection.
    enum Mode : uint32_t { kModeBest = 1, kModeNormal = 2 };

    CReflectionScene() = default;
    ~CReflectionScene() override;
    uint32_t GetClassId() const override { return kSceneReflection; }

    // The base's, then the depth inverter and the targets of the mode the params choose
    // ("BestReflection" in any case: best). False without targets or effect.
    bool Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                    Base3dWorld* world, const char* params) override;
    int Render(ZUN::CRenderDevice* device, float time, float elapsed) override;

    uint32_t GetMode() const { return m_mode; }
    bool IsReady() const { return m_bReady; }
    ZUN::AFX_EffectBased_DepthInverter* GetDepthInverter() const { return m_pDepthInverter; }
    ZUN::ITexture* GetColourTarget() const { return m_pColour; }
    ZUN::ITexture* GetLowResTarget() const { return m_pLowRes; }
    ZUN::ITexture* GetDepthTarget() const { return m_pDepth; }
    ZUN::ITexture* GetDepthColourTarget() const { return m_pDepthColour; }

private:
    void ReleaseTargets();

    ZUN::AFX_EffectBased_DepthInverter* m_pDepthInverter = nullptr;
    // The low-resolution texture holds nothing until the first render clears it.
    bool m_bFirstRender = false;
    ZUN::ITexture* m_pColour = nullptr;
    ZUN::ITexture* m_pDepth = nullptr;
    ZUN::ITexture* m_pLowRes = nullptr;
    ZUN::ITexture* m_pDepthColour = nullptr;
    uint32_t m_mode = kModeNormal;
    // A scene whose initialisation failed draws nothing: its targets would be missing.
    bool m_bReady = false;
};

} // namespace RenderLib
