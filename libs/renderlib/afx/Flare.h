// The lens flare: a sun at a fixed azimuth and height around the camera, tested for
// occlusion against the depth, drawn as a glow, a chain of flare sprites and a radial glow
// (which the effect mixer composites while it is on).
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace ZUN {
template <typename T>
class TManager;
}

namespace RenderLib {

class CXR_Flare : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0xF49E0D23u;
    static constexpr int kMaxFlares = 32;

    // One sprite of the chain.
    struct Flare {
        ZUN_METADATA_DECLARE(Flare);

        char szName[32] = {};
        float fPos = 0.0f;
        float fSize = 0.0f;
        ZUN::GColor vCol{0, 0, 0, 0};
    };

    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        bool GlowActive = false;
        bool FlaresActive = false;
        bool RadialGlowActive = false;
        // The flare composites its radial glow itself (false while the mixer does).
        bool selfComposite = true;
        float FadeTime = 3.0f;
        float OccluderSize = 0.03f;
        float RadialGlowFadeTime = 0.2f;
        float RadialGlowOccluderSize = 0.05f;
        float RadialGlowUnoccludedIntensity = 0.5f;
        float RadialGlowOccludedIntensity = 1.5f;
        float RadialGlowRadius = 0.4f;
        ZUN::GColor RadialGlowColorStart{50, 230, 255, 255};
        ZUN::GColor RadialGlowColorEnd{25, 102, 255, 255};
        float SunAzimut = 0.0f;
        float SunHeight = 20.0f;
        Flare Flares[kMaxFlares];
        int NumFlare = 0;

        // The three switches and the nine numbers; not the colours or the chain.
        void CopyFrom(const SXR_Params& o);
        void BlendTowards(const SXR_Params& o, float x);
    };

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    // The far distance follows the camera's far plane.
    void Update(ZUN::CCamera* camera, float elapsed) override;
    // Places the sun and, after new parameters, hands them to the effect; the chain is
    // rebuilt only when its length changed.
    void SyncPhase() override;
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void RenderOcclusion(ZUN::CRenderDevice* device, ZUN::CCamera* camera);

    // Takes the switches, numbers, colours, sun and the used part of the chain. A count
    // outside 0..32 is held to it: the chain has 32 records.
    void SetParams(const SXR_Params& params);
    const SXR_Params& GetParams() const { return m_params; }
    void SetTextureManager(const ZUN::TManager<ZUN::ITexture>* textures) { m_pTextures = textures; }
    void SetFrameTime(float seconds) { m_fFrameTime = seconds; }
    void NotifyCameraCut() { m_bCameraCut = true; }
    bool IsEnabled() const;
    bool IsRadialGlowActive() const { return m_effect && m_params.RadialGlowActive; }
    const ZUN::GVector3& GetSunOffset() const { return m_sunOffset; }
    float GetFarDistance() const { return m_fFarDistance; }

private:
    ZUN::GVector3 SunPosition(ZUN::CCamera* camera) const;

    SXR_Params m_params;
    bool m_bFlaresDirty = false;
    int m_appliedCount = 0;
    const ZUN::TManager<ZUN::ITexture>* m_pTextures = nullptr;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    ZUN::GVector3 m_sunOffset;
    float m_fFarDistance = 1500.0f;
    float m_fFrameTime = 0.0f;
    bool m_bCameraCut = false;
    bool m_bCameraCutThisFrame = false;
};

} // namespace RenderLib
