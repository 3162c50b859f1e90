#include "libs/renderlib/afx/Rain.h"

#include <algorithm>
#include <cmath>

namespace RenderLib {

void CXR_Rain::SXR_Params::CopyFrom(const SXR_Params& o)
{
    Active = o.Active;
    RainSpeed = o.RainSpeed;
    RainIntensity = o.RainIntensity;
}

void CXR_Rain::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    Active = Active || o.Active;
    RainSpeed = AfxBlend(RainSpeed, o.RainSpeed, x);
    RainIntensity = AfxBlend(RainIntensity, o.RainIntensity, x);
}

float CXR_Rain::Lightning(float t)
{
    return std::clamp(std::sin(t) + std::sin(2.0f * t * t) + std::sin(3.0f * t) - 1.5f, 0.0f, 1.0f);
}

ZUN::AfterFXBase* CXR_Rain::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Rain::Update(ZUN::CCamera*, float elapsed)
{
    if (m_effect) m_effect->Set("Update", {0.0f, elapsed});
    m_fTime += elapsed;
}

void CXR_Rain::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!device || !camera || !m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    const SXR_Params& p = m_params;
    fx.SetEnabled(p.Active);
    fx.Set("SetRainSpeed", {p.RainSpeed});
    fx.Set("SetRainDirection", p.RainDirection);
    fx.Set("SetRainIntensity", {p.RainIntensity});
    fx.Set("SetRainScale", {p.RainScale.x, p.RainScale.y});
    static const char* const kLayers[4][5] = {
        {"SetRainDirection0", "SetRainSpeed0", "SetRainIntensity0", "SetRainScale0", "SetRainDistance0"},
        {"SetRainDirection1", "SetRainSpeed1", "SetRainIntensity1", "SetRainScale1", "SetRainDistance1"},
        {"SetRainDirection2", "SetRainSpeed2", "SetRainIntensity2", "SetRainScale2", "SetRainDistance2"},
        {"SetRainDirection3", "SetRainSpeed3", "SetRainIntensity3", "SetRainScale3", "SetRainDistance3"}};
    for (int i = 0; i < 4; ++i) {
        fx.Set(kLayers[i][0], p.RainDirections[i]);
        fx.Set(kLayers[i][1], {p.RainSpeeds[i]});
        fx.Set(kLayers[i][2], {p.RainIntensitys[i]});
        fx.Set(kLayers[i][3], {p.RainScales[i].x, p.RainScales[i].y});
        fx.Set(kLayers[i][4], {p.RainDistances[i]});
    }
    const float lightning = Lightning(m_fTime);
    fx.Set("SetLightingIntensity", {p.LightingDensity * lightning});
    fx.Set("SetLightingAmbient", {lightning > 0.0f ? p.LightingAmbient : 0.0f});
    fx.Set("SetMistIntensity", {p.m_fMistIntensity});
    fx.Set("SetMistDensity", {p.m_fMistDensity});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
