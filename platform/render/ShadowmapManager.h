// Shadow-map targets and the generator that renders the cascaded shadow map of a light.
// Without a GPU the generator draws no texels: it keeps what it was set up with and what
// each Generate was given, and hands back its map with a shading record of the right size.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/ShadowmapShadingData.h"
#include "platform/render/SimpleConvexBody.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;
class CObject3d;
class CPVSVisibility;
class CCamera;

class CShadowmapManager {
public:
    static constexpr uint32_t kMaxCascades = 4;

    // Light-space perspective parameters: a resolution factor, optionally looked up by the
    // camera's field of view in the table (degrees to factor).
    struct LiSPSMParams {
        float adjustFactor = 1.0f;
        bool fovDependent = false;
        std::map<float, float> fovToFactor;
        // The factor the first cascade is warped by for a camera of that field of view: the
        // plain factor, times the table's (straight between its entries, its first or last one
        // beyond them) when the switch says so and the table has any. Negative or not finite,
        // 0: no warp (a plain factor of 0 none whatever the table says).
        float FactorForFov(float fovDegrees) const;
    };
    // One cascade: the part of the view it covers, its part of the map (x, y, width,
    // height, normalised) and its biases and thresholds.
    struct Cascade {
        float nearDist = 0.0f;
        float farDist = 0.0f;
        float viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int32_t scaleQuantizationSteps = 0;
        float splitQuantizationStep = 0.0f;
        float depthBias = 0.0f;
        float scaleDepthBias = 0.0f;
        float casterRadiusThreshold = 0.0f;
        uint8_t alphaThreshold = 0;
    };
    struct CascadeParams {
        uint32_t count = 0;
        bool enabled = false;
        Cascade cascades[kMaxCascades];
    };
    // What the last Generate was given.
    struct GenerateRecord {
        const CCamera* camera = nullptr;
        GMatrix cameraWorld = GMatrix::IDENTITY;
        const CObject3d* light = nullptr;
        SimpleConvexBody casterVolume;
        bool hasSecondVolume = false;
        SimpleConvexBody secondVolume;
        std::vector<const CObject3d*> objects;
        std::vector<uint32_t> worldIndices;
        const CPVSVisibility* visibility = nullptr;
        std::optional<GPlane> focusPlane;
        uint32_t renderFlags = 0;
    };

    CShadowmapManager() = default;
    ~CShadowmapManager();
    CShadowmapManager(const CShadowmapManager&) = delete;
    CShadowmapManager& operator=(const CShadowmapManager&) = delete;

    // The colour map is argA x argB (the cascades side by side); argC is the depth
    // precision in bits, 24 or more giving a depth-stencil format. `withColor` false makes
    // the depth buffer alone. Each output gets a new reference; on failure both stay null
    // and the answer is false.
    static bool CreateShadowmaps(CRenderDevice* device, bool withColor, uint32_t argA, uint32_t argB, uint32_t argC,
                                 ITexture** colour, ITexture** depth);
    // Shadow maps made so far (tests).
    static uint32_t GetCreatedCount();

    // Renders into the given targets (references taken); false without a device or a map.
    bool Initialize(CRenderDevice* device, ITexture* depth, ITexture* map, uint32_t size, const char* name);
    // Makes its own targets of the three size arguments.
    bool Initialize(CRenderDevice* device, uint32_t argA, uint32_t argB, uint32_t argC, uint32_t size,
                    const char* name);
    bool IsInitialized() const { return m_bInitialized; }
    uint32_t GetInitializeCount() const { return m_initializations; }

    void SetShadowmappingMode(uint32_t mode) { m_mode = mode; }
    uint32_t GetShadowmappingMode() const { return m_mode; }
    void EnableBlurring(bool on) { m_bBlurring = on; }
    bool IsBlurringEnabled() const { return m_bBlurring; }
    void SetBlurMode(uint32_t mode) { m_blurMode = mode; }
    uint32_t GetBlurMode() const { return m_blurMode; }
    // Counted reference.
    void SetBlurWorkBuffer(ITexture* buffer);
    ITexture* GetBlurWorkBuffer() const { return m_pBlurWork; }
    void SetAlphaThreshold(uint8_t threshold) { m_alphaThreshold = threshold; }
    uint8_t GetAlphaThreshold() const { return m_alphaThreshold; }
    void SetViewFrustumShadowNearDist(float d) { m_nearDist = d; }
    float GetViewFrustumShadowNearDist() const { return m_nearDist; }
    void SetViewFrustumShadowFarDist(float d) { m_farDist = d; }
    float GetViewFrustumShadowFarDist() const { return m_farDist; }
    void SetDepthBias(float bias) { m_depthBias = bias; }
    float GetDepthBias() const { return m_depthBias; }
    void SetScaleDepthBias(float bias) { m_scaleDepthBias = bias; }
    float GetScaleDepthBias() const { return m_scaleDepthBias; }
    void SetPushValue(float value) { m_pushValue = value; }
    float GetPushValue() const { return m_pushValue; }
    void SetNormalizedViewport(float x, float y, float width, float height);
    const float* GetNormalizedViewport() const { return m_viewport; }
    void SetRenderFlags(uint32_t flags) { m_renderFlags = flags; }
    uint32_t GetRenderFlags() const { return m_renderFlags; }
    LiSPSMParams& GetLiSPSMParams() { return m_lispsm; }
    CascadeParams& GetCascadeParams() { return m_cascades; }
    const CascadeParams& GetCascadeParams() const { return m_cascades; }

    // Prepares an object's instances for sorting by the generator; counted (tests).
    void OptimizeObject3dForInstanceSorting(CObject3d* object, bool byCategory, bool recursive);
    uint32_t GetOptimizedCount() const { return m_optimized; }

    // Renders the map from the light over the objects inside the caster volumes; the
    // stand-in records the call. `second` and `focusPlane` may be null; `indices` holds
    // `count` source-world indices parallel to `objects`. False before Initialize.
    bool Generate(CRenderDevice* device, CCamera* camera, CObject3d* light, const SimpleConvexBody& casterVolume,
                  const SimpleConvexBody* second, CObject3d* const* objects, const uint32_t* indices, size_t count,
                  CPVSVisibility* visibility, const GPlane* focusPlane);
    uint32_t GetGenerateCount() const { return m_generations; }
    const GenerateRecord& GetLastGenerate() const { return m_last; }

    ITexture* GetShadowmap() const { return m_pMap; }
    // The depth buffer the map is drawn with.
    ITexture* GetDepthTarget() const { return m_pDepth; }
    // The map's texel size, the first cascade's bias and the fading of the last cascade.
    const ShadowmapShadingData& GetShadowmapShadingData() const { return m_shading; }

private:
    void ReleaseTargets();

    bool m_bInitialized = false;
    uint32_t m_initializations = 0;
    ITexture* m_pMap = nullptr;
    ITexture* m_pDepth = nullptr;
    ITexture* m_pBlurWork = nullptr;
    uint32_t m_mode = 0;
    bool m_bBlurring = false;
    uint32_t m_blurMode = 0;
    uint8_t m_alphaThreshold = 128;
    float m_nearDist = 0.0f;
    float m_farDist = 0.0f;
    float m_depthBias = 0.0f;
    float m_scaleDepthBias = 0.0f;
    float m_pushValue = 0.0f;
    float m_viewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t m_renderFlags = 0;
    LiSPSMParams m_lispsm;
    CascadeParams m_cascades;
    uint32_t m_optimized = 0;
    uint32_t m_generations = 0;
    GenerateRecord m_last;
    ShadowmapShadingData m_shading;
};

} // namespace ZUN
