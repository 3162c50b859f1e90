// The one implementation of the render-target manager: creates every shared target once,
// has them cleared at the next synchronisation point and hands them out by id.
#pragma once
#include <cstdint>

#include "libs/renderlib/scene/RenderTargetInterface.h"

namespace ZUN {
class CEngine;
}

namespace RenderLib {

class PrivateRenderTargetManager : public RenderTargetInterface {
public:
    PrivateRenderTargetManager() = default;
    PrivateRenderTargetManager(const PrivateRenderTargetManager&) = delete;
    PrivateRenderTargetManager& operator=(const PrivateRenderTargetManager&) = delete;
    ~PrivateRenderTargetManager() override;

    bool Initialize(ZUN::CEngine* engine, const RenderTargetSettings& settings) override;
    void SetSceneColorParity(uint32_t parity) override { m_parity = parity & 1; }
    uint32_t GetSceneColorParity() const { return m_parity; }
    void ResolveTargets(const SceneEntryTargets& ids, TargetSet& set) override;
    const ZUN::SViewport& GetViewport() const override { return m_viewport; }
    void RequestClearOnNextBind() override { m_bClearOnNextBind = true; }
    bool IsClearOnNextBindRequested() const { return m_bClearOnNextBind; }
    void SetDepthPictureWritten(bool written) override { m_bDepthPictureWritten = written; }
    bool IsDepthPictureWritten() const { return m_bDepthPictureWritten; }
    void ResetDepthBlits() override;
    void RegisterDepthBlits() override;
    bool BlitDepthOnce(uint32_t key, ZUN::CRenderDeviceTargetContext* context) override;
    ZUN::TextureUtils* GetTextureUtils() override { return &m_textureUtils; }
    ZUN::ITexture* GetTarget(uint32_t id) const override;
    int BindTargets(const TargetSet& set, ZUN::CRenderDeviceTargetContext* context) override;
    void SetShadowMap(ZUN::ITexture* texture, const ZUN::ShadowmapShadingData& data) override;
    void ResetShadowMaps() override;
    const RenderTargetSettings* GetSettings() const override { return &m_settings; }
    bool CreateBestReflectionTargets(void* unused) override;
    void ReleaseBestReflectionTargets() override;

    // Binds and clears every target once, in a fixed order (run by the clear helper at the
    // first synchronisation after Initialize). Nothing without an engine or before
    // Initialize succeeded.
    void ClearAllRenderTargets();
    // Drops every target; the manager is no longer initialised.
    void ReleaseAll();
    bool IsInitialized() const { return m_bInitialized; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }
    ZUN::ITexture* GetMainShadowMap() const { return m_pMainShadow; }
    ZUN::ITexture* GetLowResShadowMap() const { return m_pLowResShadow; }
    const ZUN::ShadowmapShadingData& GetMainShadowShading() const { return m_mainShading; }
    const ZUN::ShadowmapShadingData& GetLowResShadowShading() const { return m_lowResShading; }

    // Nearest power of two: 1 below 3; else b (the smallest power of two above n) when
    // n - b/2 is more than b/4, otherwise b/2.
    static uint32_t NearestPowerOfTwo(uint32_t n);

private:
    // Settings with the colour and depth formats the targets use.
    struct ExtendedSettings {
        RenderTargetSettings settings;
        uint32_t colorFormat = 2;
        uint32_t depthFormat = 35;
    };

    bool Make2D(uint32_t id, uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t usage,
                uint32_t multisample);
    bool MakeDepth(uint32_t id, uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                   uint32_t multisample, ZUN::CRenderDevice* device);
    void Alias(uint32_t id, uint32_t of);
    void ReleaseTarget(uint32_t id);
    bool CreateSceneColorGroup();
    bool CreateHalfSceneGroup();
    bool CreateEnvironmentGroup();
    bool CreateShadowGroup(uint32_t colourId, uint32_t depthId, uint32_t workId, uint32_t argA, uint32_t argB,
                           uint32_t argC, bool workBuffer);
    bool CreateReflectionGroup();
    bool CreatePostEffectGroup();
    bool CreateRearViewGroup();
    bool CreateFullResolutionGroup();
    bool CreateHeightMapGroup();
    bool CreateBestReflectionTarget(uint32_t id);
    void ClearBound(ZUN::CRenderDeviceTargetContext& context, ZUN::ITexture* const* colours, uint32_t count,
                    ZUN::ITexture* depth, uint32_t flags, ZUN::GColor colour);
    void ClearOne(ZUN::CRenderDeviceTargetContext& context, uint32_t colourId, uint32_t depthId,
                  ZUN::GColor colour);
    void ClearShadowPair(ZUN::CRenderDeviceTargetContext& context, uint32_t colourId, uint32_t depthId,
                         uint32_t workId);
    ZUN::CRenderDevice* Device() const;

    RenderTargetSettings m_settings;
    ExtendedSettings m_extended;
    ZUN::SViewport m_viewport;
    uint32_t m_parity = 0;
    ZUN::ITexture* m_targets[kTargetIdCount] = {};
    ZUN::ITexture* m_pMainShadow = nullptr;
    ZUN::ITexture* m_pLowResShadow = nullptr;
    ZUN::ShadowmapShadingData m_mainShading;
    ZUN::ShadowmapShadingData m_lowResShading;
    bool m_bClearOnNextBind = false;
    bool m_bDepthPictureWritten = true;
    // The picture of the scene's depth as colour while the scene's draws write it, else null.
    ZUN::ITexture* WrittenDepthPicture() const;
    static constexpr uint32_t kDepthBlitKeys = 3;
    DepthBlitRecord m_blits[kDepthBlitKeys];
    bool m_bBlitsRegistered = false;
    ZUN::TextureUtils m_textureUtils;
    ZUN::CEngine* m_pEngine = nullptr;
    bool m_bInitialized = false;
};

} // namespace RenderLib
