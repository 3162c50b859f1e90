/*
 * Composites the enabled post effects in one pass by translating the routed parameter groups into
 * named settings of a single engine effect. SetParams and the link setters store the state, and
 * Render reads it, so both have to run before the draw. The bloom must already have drawn in the
 * same frame, since its last result decides whether glow is added. Colour tables come from the
 * linked bloom effect or, without one, from the named texture table.
 */
#include "libs/renderlib/afx/AfxMixer.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/ParticleRenderSection.h"
#include "libs/renderlib/world/NamedTextureTable.h"
#include "platform/render/FlareEffect.h"
#include "platform/render/Object3d.h"

namespace RenderLib {

using MixerParams = CXR_AfxMixer::SXR_Params;

// Only the switch is registered by name. The four groups are filled from the configuration's own
// groups when it is applied.
ZUN_METADATA_DEFINE(MixerParams, "RenderLib::CXR_AfxMixer::SXR_Params")
{
    c.Member("DONOTMODIFY", &MixerParams::enable);
}

// Leaves enable out, so copying or blending a block cannot turn the mixer on or off; SetParams
// does carry it.
void CXR_AfxMixer::SXR_Params::CopyFrom(const SXR_Params& o)
{
    haze.CopyFrom(o.haze);
    bloom.CopyFrom(o.bloom);
    flare.CopyFrom(o.flare);
    dof.CopyFrom(o.dof);
}

void CXR_AfxMixer::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    haze.BlendTowards(o.haze, x);
    bloom.BlendTowards(o.bloom, x);
    flare.BlendTowards(o.flare, x);
    dof.BlendTowards(o.dof, x);
}

// The result may be null, in which case Render does nothing.
ZUN::AfterFXBase* CXR_AfxMixer::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

// Plain assignment of each group, unlike CopyFrom: the colour table names and gamma range come
// along, which GetCLUTTexture and Render need.
void CXR_AfxMixer::SetParams(const SXR_Params& params)
{
    m_params.enable = params.enable;
    m_params.haze = params.haze;
    m_params.bloom = params.bloom;
    m_params.flare = params.flare;
    m_params.dof = params.dof;
}

// An unchanged pointer keeps the reference already held, so the repeated refresh costs no more
// than a comparison. Null drops the link.
void CXR_AfxMixer::SetFlareEffect(ZUN::AfterFXBase* effect)
{
    if (m_flare.Get() != effect) m_flare = ZUN::TRef<ZUN::AfterFXBase>(effect);
}

void CXR_AfxMixer::SetBloomEffect(ZUN::AfterFXBase* effect)
{
    if (m_bloom.Get() != effect) m_bloom = ZUN::TRef<ZUN::AfterFXBase>(effect);
}

void CXR_AfxMixer::SetLight(ZUN::CObject3d* light)
{
    if (m_light.Get() != light) m_light = ZUN::TRef<ZUN::CObject3d>(light);
}

ZUN::ITexture* CXR_AfxMixer::GetCLUTTexture(int index) const
{
    // Keeps the slot in range by its lowest bit: 2 becomes 0 and 3 becomes 1.
    index &= 1;
    // A linked bloom effect has the last word: its answer is returned even when null, without a
    // search in the table.
    if (m_bloom) return m_bloom->Texture("SetCLUTTexture", index);
    if (!m_pTable) return nullptr;
    const CXR_Bloom::CLUTParamGroup& c = m_params.bloom.m_CLUT;
    const ZUN::TString* name = index == 0 || c.m_CLUTSecondTexture.empty() ? &c.m_CLUTTexture : &c.m_CLUTSecondTexture;
    ZUN::ITexture* table = name->empty() ? nullptr : m_pTable->Find(ZUN::CObjectId::HashOf(*name));
    return table ? table : m_pTable->Find(ZUN::CObjectId::HashOf("NeutralRGBTable"));
}

void CXR_AfxMixer::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    // The effect is told its state before the early return, so that it also learns when it is
    // switched off.
    fx.SetEnabled(m_params.enable);
    if (!m_params.enable) return;
    const CXR_Bloom::BloomParamGroup& b = m_params.bloom.m_Bloom;
    const CXR_Bloom::CLUTParamGroup& c = m_params.bloom.m_CLUT;
    const CXR_Fog::HazeParamGroup& h = m_params.haze;
    const CXR_DepthOfField::SXR_Params& d = m_params.dof;
    // The particle buffer is composited only if the section drew into it; otherwise its bit stays
    // clear.
    const bool particles = m_pParticles && m_pParticles->IsOffscreenDrawn();
    // Each part has its own bit, so the sum is a plain bit mask: depth of field 1, particles 2,
    // radial glow 4, bloom 8, look-up 16, haze 32. Depth of field, look-up and haze together give
    // 1 + 16 + 32 = 49. All six give 63, which a float holds exactly.
    const uint32_t mode = (particles ? 2u : 0u) + (b.BloomEnable ? 8u : 0u) + (c.m_bCLUTEnable ? 0x10u : 0u) +
                          (h.HazeActive ? 0x20u : 0u) + (m_params.flare.RadialGlowActive ? 4u : 0u) +
                          (d.Active ? 1u : 0u);
    fx.Set("SetMixerMode", {float(mode)});
    if (d.Active) {
        fx.Set("SetDofMaxCircleOfConfusionPixelSize", {d.MaxCircleOfConfusion});
        fx.Set("SetDofFocus", {m_fFocusDistance});
        fx.Set("SetDofExponent", {d.Exponent});
    }
    // The bloom's glow goes into the copy at the bloom's strength, while the bloom drew it
    // this frame (before the mixer): a bloom switched off or without its light adds nothing.
    if (b.BloomEnable) {
        const bool glowed = m_bloom && m_bloom->GetLastDrawn().bloomed;
        // Without a camera or a light the factor is 1, which makes LightBlend return the value
        // towards the light.
        const float f = camera && m_light ? CXR_Bloom::LightFacingFactor(camera->GetWorldMatrix(), m_light->GetWorldMatrix())
                                          : 1.0f;
        fx.Set("SetBloomStrength", {glowed ? CXR_Bloom::LightBlend(f, b.Strength, b.StrengthNoLight) : 0.0f});
    }
    if (c.m_bCLUTEnable) {
        float f = 1.0f;
        // The luminance weight needs the bloom's effect; without it the test falls through to the
        // facing factor, and without camera or light f stays 1.
        if (c.m_bLuminanceInterpolation && m_bloom) f = m_bloom->Answer("GetLuminanceWeight", 1.0f);
        else if (camera && m_light) f = CXR_Bloom::LightFacingFactor(camera->GetWorldMatrix(), m_light->GetWorldMatrix());
        fx.Set("SetCLUTGammaRange", {c.m_fGammaInputMin, c.m_fGammaInputMax, c.m_fGammaOutputMin, c.m_fGammaOutputMax});
        // With f = 0.25, an exposure of 1 and a NoLight exposure of 2 the result is 0.75 * 2 +
        // 0.25 * 1 = 1.75. An unset NoLight value gives 1.
        fx.Set("SetCLUTExposure", {CXR_Bloom::LightBlend(f, c.m_fExposure, c.m_fExposureNoLight)});
        fx.SetColour("SetCLUTWhiteBalance", c.m_WhiteBalance);
        fx.Set("SetCLUTGammaCorrection", {CXR_Bloom::LightBlend(f, c.m_fGamma, c.m_fGammaNoLight)});
        fx.Set("SetCLUTLuminosity", {CXR_Bloom::LightBlend(f, c.m_fLuminosity, c.m_fLuminosityNoLight)});
        fx.Set("SetCLUTContrast", {CXR_Bloom::LightBlend(f, c.m_fContrast, c.m_fContrastNoLight)});
        fx.Set("SetCLUTDesaturation", {CXR_Bloom::LightBlend(f, c.m_fDesat, c.m_fDesatNoLight)});
        fx.SetTexture("SetCLUTTexture", GetCLUTTexture(0), 0);
        fx.SetTexture("SetCLUTTexture", GetCLUTTexture(1), 1);
        fx.Set("SetCLUTFirstTextureWeight", {c.m_fFirstTextureWeight});
        fx.SetColour("SetParticleBlitColourMultiplier", c.m_ParticleColourMultiplier);
    }
    if (h.HazeActive) {
        fx.SetColour("SetFogNearColour", h.NearColor);
        fx.SetColour("SetFogFarColour", h.FarColor);
        fx.Set("SetFogStrengthAndDesat", h.StrengthAndDesat());
        fx.Set("SetFogDistances", h.Distances());
        const ZUN::GVector4 falloff = h.Falloff();
        // The fifth value carries the horizon switch as 1 or 0, beside the four falloff numbers.
        fx.Set("SetFogFalloff", {falloff.x, falloff.y, falloff.z, falloff.w, h.AbsoluteHorizonHeight ? 1.0f : 0.0f});
    }
    // The flare's own effect knows how open its sun stands; a recording one answers what a
    // test scripted.
    auto* flare = dynamic_cast<ZUN::AFX_EffectBased_Flare*>(m_flare.Get());
    // With no flare linked the intensity is 0, though the mode bit for the glow stays set.
    if (m_params.flare.RadialGlowActive)
        fx.Set("SetRadialGlowIntensity", {flare ? flare->GetRadialGlowIntensity()
                                                : m_flare ? m_flare->Answer("GetRadialGlowIntensity", 0.0f) : 0.0f});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
