// Screen-space ambient occlusion: darkens creases from the inverted depth.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_Ssao : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0xF606413Au;

    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        bool SsaoActive = false;
        float SphereSizeX = 0.1f;
        float SphereSizeY = 0.1f;
        float SphereSizeZ = 0.1f;
        float SphereScaleOnFarPlane = 10.0f;
        float distanceScaling2 = 20.0f;
        float DefaultAperture = 0.4f;
        float DepthSoftness = 64.0f;
        float HighQualityScale = 0.2f;
        float ApertureMultiplier = 1.0f;
        float ApertureAdder = 0.5f;
        float OcclusionRelevance = 0.03f;
        float DistanceRelevance = 0.03f;
        bool randomTextureUsage = false;
        bool ShowSsao = false;
        bool highQuality = false;
        bool blurring = false;

        // The five switches when on in either; every number moved by x.
        void BlendTowards(const SXR_Params& o, float x);
    };

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    // Switches the effect by "SsaoActive" in any case; sets the rest only while active.
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const SXR_Params& params) { m_params = params; }
    const SXR_Params& GetParams() const { return m_params; }

private:
    SXR_Params m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
};

} // namespace RenderLib
