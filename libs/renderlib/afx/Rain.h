// Rain: four layers of falling streaks over a main one, a flickering lightning term and
// mist; the time runs from the first update.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_Rain : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0xEF1A881Cu;

    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        bool Active = false;
        ZUN::GVector3 RainDirection{0.0f, -1.0f, 0.0f};
        float RainSpeed = 5.0f;
        ZUN::GVector2 RainScale{4.0f, 1.0f};
        float RainIntensity = 1.0f;
        float RainSpeeds[4] = {20.0f, 10.0f, 20.0f, 40.0f};
        float RainIntensitys[4] = {0.2f, 0.2f, 0.2f, 0.2f};
        ZUN::GVector2 RainScales[4] = {{0.1f, 0.025f}, {1.0f, 0.1f}, {4.0f, 0.2f}, {8.0f, 1.0f}};
        ZUN::GVector3 RainDirections[4] = {
            {0.15f, -1.0f, 0.0f}, {0.25f, -1.0f, 0.0f}, {0.25f, -1.0f, 0.0f}, {-0.01f, -1.0f, 0.0f}};
        float RainDistances[4] = {0.0f, 2.0f, 8.0f, 60.0f};
        float LightingDensity = 0.005f;
        float LightingAmbient = 0.05f;
        float m_fMistIntensity = 0.35f;
        float m_fMistDensity = 0.035f;

        // The switch, the main speed and intensity only.
        void CopyFrom(const SXR_Params& o);
        void BlendTowards(const SXR_Params& o, float x);
    };

    // The lightning term at time t: sin t + sin 2t² + sin 3t - 1.5, held to 0..1.
    static float Lightning(float t);

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Update(ZUN::CCamera* camera, float elapsed) override;
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const SXR_Params& params) { m_params = params; }
    const SXR_Params& GetParams() const { return m_params; }
    float GetTime() const { return m_fTime; }

private:
    SXR_Params m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    float m_fTime = 0.0f;
};

} // namespace RenderLib
