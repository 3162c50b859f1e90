/*
 * Holds the depth of field parameters, copies and blends them, and hands them to the effect at
 * each draw. Parameters and focus distance are merely stored when set, so a change shows up with
 * the next Render.
 */
#include "libs/renderlib/afx/DepthOfField.h"

namespace RenderLib {

using DofParams = CXR_DepthOfField::SXR_Params;

ZUN_METADATA_DEFINE(DofParams, "RenderLib::CXR_DepthOfField::SXR_Params")
{
    c.Member("Active", &DofParams::Active);
    c.Member("Exponent", &DofParams::Exponent);
    c.Member("MaxCircleOfConfusion", &DofParams::MaxCircleOfConfusion);
    c.Member("DefaultFocusedDist", &DofParams::DefaultFocusedDist);
    c.Member("LowPassHalfingTime", &DofParams::LowPassHalfingTime);
}

void CXR_DepthOfField::SXR_Params::CopyFrom(const SXR_Params& o)
{
    // selfRender is deliberately absent from the copy, so the destination keeps its own choice of
    // who composites.
    Active = o.Active;
    Exponent = o.Exponent;
    MaxCircleOfConfusion = o.MaxCircleOfConfusion;
    DefaultFocusedDist = o.DefaultFocusedDist;
    LowPassHalfingTime = o.LowPassHalfingTime;
}

void CXR_DepthOfField::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    // On if either side is on, even for a small x, so the effect is already running while the
    // numbers move.
    Active = Active || o.Active;
    Exponent = AfxBlend(Exponent, o.Exponent, x);
    MaxCircleOfConfusion = AfxBlend(MaxCircleOfConfusion, o.MaxCircleOfConfusion, x);
    DefaultFocusedDist = AfxBlend(DefaultFocusedDist, o.DefaultFocusedDist, x);
    LowPassHalfingTime = AfxBlend(LowPassHalfingTime, o.LowPassHalfingTime, x);
}

ZUN::AfterFXBase* CXR_DepthOfField::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_DepthOfField::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!device || !camera || !m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    // The switch is sent before the early return; otherwise an effect that was on would not learn
    // that it has been turned off.
    fx.SetEnabled(m_params.Active);
    if (!m_params.Active) return;
    // Mode 1 composites here, mode 0 leaves the composite to the effect mixer.
    fx.SetMode(m_params.selfRender ? 1u : 0u);
    fx.Set("SetExponent", {m_params.Exponent});
    fx.Set("SetMaxCircleOfConfusionPixelSize", {m_params.MaxCircleOfConfusion});
    // The focus comes from SetFocus and not from DefaultFocusedDist, so SetFocus has to be called
    // before drawing for the blur to follow the target.
    fx.Set("SetZFocus", {m_fFocusDistance});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
