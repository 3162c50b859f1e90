/*
 * Reflects and blends the ambient occlusion parameters and sends them to the effect. CreateEffect
 * must have run before Render can do anything. The members randomTextureUsage, highQuality,
 * blurring and distanceScaling2 have no metadata key, so reflected data leaves them alone, though
 * they are blended and sent like the others.
 */
#include "libs/renderlib/afx/Ssao.h"

namespace RenderLib {

using SsaoParams = CXR_Ssao::SXR_Params;

ZUN_METADATA_DEFINE(SsaoParams, "RenderLib::CXR_Ssao::SXR_Params")
{
    c.Member("SsaoActive", &SsaoParams::SsaoActive);
    c.Member("SphereSizeX", &SsaoParams::SphereSizeX);
    c.Member("SphereSizeY", &SsaoParams::SphereSizeY);
    c.Member("SphereSizeZ", &SsaoParams::SphereSizeZ);
    c.Member("SphereScaleOnFarPlane", &SsaoParams::SphereScaleOnFarPlane);
    c.Member("DefaultAperture", &SsaoParams::DefaultAperture);
    c.Member("DepthSoftness", &SsaoParams::DepthSoftness);
    c.Member("HighQualityScale", &SsaoParams::HighQualityScale);
    c.Member("ApertureMultiplier", &SsaoParams::ApertureMultiplier);
    c.Member("ApertureAdder", &SsaoParams::ApertureAdder);
    c.Member("OcclusionRelevance", &SsaoParams::OcclusionRelevance);
    c.Member("DistanceRelevance", &SsaoParams::DistanceRelevance);
    c.Member("ShowSsao", &SsaoParams::ShowSsao);
}

void CXR_Ssao::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    // Pointers to members let one loop merge the switches. A switch missing from this list would
    // keep its own value in a blend.
    for (auto member : {&SXR_Params::SsaoActive, &SXR_Params::randomTextureUsage, &SXR_Params::ShowSsao,
                        &SXR_Params::highQuality, &SXR_Params::blurring})
        this->*member = this->*member || o.*member;
    // The numbers need a loop of their own, because a braced list in a range-for must hold a
    // single type and these point to floats.
    for (auto member : {&SXR_Params::SphereSizeX, &SXR_Params::SphereSizeY, &SXR_Params::SphereSizeZ,
                        &SXR_Params::SphereScaleOnFarPlane, &SXR_Params::distanceScaling2,
                        &SXR_Params::DefaultAperture, &SXR_Params::DepthSoftness, &SXR_Params::HighQualityScale,
                        &SXR_Params::ApertureMultiplier, &SXR_Params::ApertureAdder,
                        &SXR_Params::OcclusionRelevance, &SXR_Params::DistanceRelevance})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

ZUN::AfterFXBase* CXR_Ssao::CreateEffect()
{
    // A second call replaces the held effect, so a pointer returned earlier may no longer be
    // valid.
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Ssao::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    const SXR_Params& p = m_params;
    // Comes before the early return, so switching SsaoActive off still reaches the effect though
    // nothing is drawn.
    fx.SetEnabled(p.SsaoActive);
    if (!device || !camera || !p.SsaoActive) return;
    fx.Set("SetSamplingSphereSize", {p.SphereSizeX, p.SphereSizeY, p.SphereSizeZ});
    fx.Set("SetMaxAperture", {p.DefaultAperture});
    // HighQualityScale is sent whatever highQuality says; that switch has its own setter below.
    fx.Set("SetSphereScaleForIteration", {p.HighQualityScale});
    fx.Set("SetApertureMultiplier", {p.ApertureMultiplier});
    fx.Set("SetApertureAdder", {p.ApertureAdder});
    fx.Set("SetDepthSoftness", {p.DepthSoftness});
    fx.Set("SetRandomTextureUsage", {p.randomTextureUsage ? 1.0f : 0.0f});
    fx.Set("SetShowOnlycontribution", {p.ShowSsao ? 1.0f : 0.0f});
    fx.Set("SetHighQuality", {p.highQuality ? 1.0f : 0.0f});
    fx.Set("SetApertureFactorForOcclusion", {p.OcclusionRelevance});
    fx.Set("SetApertureFactorForDistance", {p.DistanceRelevance});
    // Both scaling values share one call, by default 10 and 20.
    fx.Set("SetDistanceScaling", {p.SphereScaleOnFarPlane, p.distanceScaling2});
    fx.Set("SetBlurring", {p.blurring ? 1.0f : 0.0f});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
