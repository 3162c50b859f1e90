/*
 * Draws a scene's bloom and colour look-up by turning parameter groups into settings of one engine
 * effect, and holds the rules by which those groups are copied and blended. SetParams stores a
 * set, CheckCLUTNames then drops loaded colour tables whose names changed, and the next Render
 * finds them again before it draws. Two weights steer the tone values: how the camera faces the
 * light, or the measured luminance. When nothing may be drawn, Render clears the effect's last
 * result, which the mixer reads to decide on glow.
 */
#include "libs/renderlib/afx/Bloom.h"

#include <cmath>

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/ParticleRenderSection.h"
#include "libs/renderlib/util/RenderMath.h"
#include "libs/renderlib/world/NamedTextureTable.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

namespace RenderLib {

using BloomParamGroup = CXR_Bloom::BloomParamGroup;
using CLUTParamGroup = CXR_Bloom::CLUTParamGroup;
using LuminanceParamGroup = CXR_Bloom::LuminanceParamGroup;

// particleSource is not registered, since ApplyToScene sets it from the mixer's state whenever it
// applies a block.
ZUN_METADATA_DEFINE(BloomParamGroup, "RenderLib::CXR_Bloom::BloomParamGroup")
{
    c.Member("BloomEnable", &BloomParamGroup::BloomEnable);
    c.Member("UserSourceEnabled", &BloomParamGroup::UserSourceEnabled);
    c.Member("AlphaMaskEnable", &BloomParamGroup::AlphaMaskEnable);
    c.Member("LuminanceInterpolation", &BloomParamGroup::LuminanceInterpolation);
    c.Member("UserSourceMultiplier", &BloomParamGroup::UserSourceMultiplier);
    c.Member("PreMultiplier", &BloomParamGroup::PreMultiplier);
    c.Member("ParticleMultiplier", &BloomParamGroup::ParticleMultiplier);
    c.Member("Start", &BloomParamGroup::Start);
    c.Member("GammaExp", &BloomParamGroup::GammaExp);
    c.Member("Desat", &BloomParamGroup::Desat);
    c.Member("Strength", &BloomParamGroup::Strength);
    c.Member("StartNoLight", &BloomParamGroup::StartNoLight);
    c.Member("GammaExpNoLight", &BloomParamGroup::GammaExpNoLight);
    c.Member("DesatNoLight", &BloomParamGroup::DesatNoLight);
    c.Member("StrengthNoLight", &BloomParamGroup::StrengthNoLight);
}

// The keys leave out the fields' prefixes, so a field can be renamed freely, while changing a key
// breaks whatever sets it by name.
ZUN_METADATA_DEFINE(CLUTParamGroup, "RenderLib::CXR_Bloom::CLUTParamGroup")
{
    c.Member("CLUTEnable", &CLUTParamGroup::m_bCLUTEnable);
    c.Member("LuminanceInterpolation", &CLUTParamGroup::m_bLuminanceInterpolation);
    c.Member("WhiteBalance", &CLUTParamGroup::m_WhiteBalance);
    c.Member("ParticleColourMultiplier", &CLUTParamGroup::m_ParticleColourMultiplier);
    c.Member("FirstTextureWeight", &CLUTParamGroup::m_fFirstTextureWeight);
    c.Member("CLUTTexture", &CLUTParamGroup::m_CLUTTexture);
    c.Member("CLUTSecondTexture", &CLUTParamGroup::m_CLUTSecondTexture);
    c.Member("GammaInputMin", &CLUTParamGroup::m_fGammaInputMin);
    c.Member("GammaInputMax", &CLUTParamGroup::m_fGammaInputMax);
    c.Member("GammaOutputMin", &CLUTParamGroup::m_fGammaOutputMin);
    c.Member("GammaOutputMax", &CLUTParamGroup::m_fGammaOutputMax);
    c.Member("Exposure", &CLUTParamGroup::m_fExposure);
    c.Member("Luminosity", &CLUTParamGroup::m_fLuminosity);
    c.Member("Contrast", &CLUTParamGroup::m_fContrast);
    c.Member("Gamma", &CLUTParamGroup::m_fGamma);
    c.Member("Desat", &CLUTParamGroup::m_fDesat);
    c.Member("ExposureNoLight", &CLUTParamGroup::m_fExposureNoLight);
    c.Member("LuminosityNoLight", &CLUTParamGroup::m_fLuminosityNoLight);
    c.Member("ContrastNoLight", &CLUTParamGroup::m_fContrastNoLight);
    c.Member("GammaNoLight", &CLUTParamGroup::m_fGammaNoLight);
    c.Member("DesatNoLight", &CLUTParamGroup::m_fDesatNoLight);
}

ZUN_METADATA_DEFINE(LuminanceParamGroup, "RenderLib::CXR_Bloom::LuminanceParamGroup")
{
    c.Member("LuminanceEnable", &LuminanceParamGroup::LuminanceEnable);
    c.Member("Delay", &LuminanceParamGroup::Delay);
    c.Member("Minimum", &LuminanceParamGroup::Minimum);
    c.Member("Maximum", &LuminanceParamGroup::Maximum);
}

void CXR_Bloom::BloomParamGroup::BlendTowards(const BloomParamGroup& o, float x)
{
    // A switch cannot fade: it turns on in full at any weight that reaches this method, and a
    // blend never turns one off.
    BloomEnable = BloomEnable || o.BloomEnable;
    UserSourceEnabled = UserSourceEnabled || o.UserSourceEnabled;
    particleSource = particleSource || o.particleSource;
    AlphaMaskEnable = AlphaMaskEnable || o.AlphaMaskEnable;
    LuminanceInterpolation = LuminanceInterpolation || o.LuminanceInterpolation;
    // The list names each float that blends; a new one stays unblended until it is added here.
    for (auto member : {&BloomParamGroup::UserSourceMultiplier, &BloomParamGroup::PreMultiplier,
                        &BloomParamGroup::ParticleMultiplier, &BloomParamGroup::Start, &BloomParamGroup::GammaExp,
                        &BloomParamGroup::Desat, &BloomParamGroup::Strength})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

// Plain assignment of the group, as in SetParams, does carry the names and the gamma range; use
// this method only where the target must keep its own.
void CXR_Bloom::CLUTParamGroup::CopyFrom(const CLUTParamGroup& o)
{
    m_bCLUTEnable = o.m_bCLUTEnable;
    m_bLuminanceInterpolation = o.m_bLuminanceInterpolation;
    m_WhiteBalance = o.m_WhiteBalance;
    m_ParticleColourMultiplier = o.m_ParticleColourMultiplier;
    m_fFirstTextureWeight = o.m_fFirstTextureWeight;
    m_fExposure = o.m_fExposure;
    m_fLuminosity = o.m_fLuminosity;
    m_fContrast = o.m_fContrast;
    m_fGamma = o.m_fGamma;
    m_fDesat = o.m_fDesat;
}

void CXR_Bloom::CLUTParamGroup::ResetTone()
{
    // A default-built group, made once on the first call, so the values come from the header's
    // initialisers and cannot drift from them. Switches, colours, names and gamma range are not
    // touched.
    static const CLUTParamGroup kOwn;
    for (auto member : {&CLUTParamGroup::m_fExposure, &CLUTParamGroup::m_fLuminosity, &CLUTParamGroup::m_fContrast,
                        &CLUTParamGroup::m_fGamma, &CLUTParamGroup::m_fDesat, &CLUTParamGroup::m_fExposureNoLight,
                        &CLUTParamGroup::m_fLuminosityNoLight, &CLUTParamGroup::m_fContrastNoLight,
                        &CLUTParamGroup::m_fGammaNoLight, &CLUTParamGroup::m_fDesatNoLight})
        this->*member = kOwn.*member;
}

void CXR_Bloom::CLUTParamGroup::BlendTowards(const CLUTParamGroup& o, float x)
{
    m_bCLUTEnable = m_bCLUTEnable || o.m_bCLUTEnable;
    m_bLuminanceInterpolation = m_bLuminanceInterpolation || o.m_bLuminanceInterpolation;
    LerpColor(m_WhiteBalance, x, m_WhiteBalance, o.m_WhiteBalance);
    LerpColor(m_ParticleColourMultiplier, x, m_ParticleColourMultiplier, o.m_ParticleColourMultiplier);
    // At x = 0.25 the first table weighs 0.75, leaving 0.25 for the other block's. There are just
    // two slots, so a further blend replaces both the second name and the weight: after 0.25 and
    // then 0.5, the weight is 0.5 and the second name is the last block's.
    m_fFirstTextureWeight = 1.0f - x;
    m_CLUTSecondTexture = o.m_CLUTTexture;
    for (auto member : {&CLUTParamGroup::m_fExposure, &CLUTParamGroup::m_fLuminosity, &CLUTParamGroup::m_fContrast,
                        &CLUTParamGroup::m_fGamma, &CLUTParamGroup::m_fDesat})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

void CXR_Bloom::LuminanceParamGroup::BlendTowards(const LuminanceParamGroup& o, float x)
{
    LuminanceEnable = LuminanceEnable || o.LuminanceEnable;
    Delay = AfxBlend(Delay, o.Delay, x);
    Minimum = AfxBlend(Minimum, o.Minimum, x);
    Maximum = AfxBlend(Maximum, o.Maximum, x);
}

// The bloom and luminance groups are assigned whole, NoLight values included; only the look-up
// follows a narrower rule.
void CXR_Bloom::ParamSet::CopyFrom(const ParamSet& o)
{
    m_Bloom = o.m_Bloom;
    m_CLUT.CopyFrom(o.m_CLUT);
    m_Luminance = o.m_Luminance;
}

void CXR_Bloom::ParamSet::BlendTowards(const ParamSet& o, float x)
{
    m_Bloom.BlendTowards(o.m_Bloom, x);
    m_CLUT.BlendTowards(o.m_CLUT, x);
    m_Luminance.BlendTowards(o.m_Luminance, x);
}

float CXR_Bloom::LightFacingFactor(const ZUN::GMatrix& camera, const ZUN::GMatrix& light)
{
    // Row 2 of each matrix serves as its direction. The vertical part is left out, so looking up
    // or down does not change the tone.
    const float cx = camera.m[2][0], cz = camera.m[2][2];
    const float lx = light.m[2][0], lz = light.m[2][2];
    const float c2 = cx * cx + cz * cz, l2 = lx * lx + lz * lz;
    // The limits apply to squared lengths, so a direction shorter than about 0.032 counts as none,
    // such as that of a camera looking straight down. This also keeps the division below away from
    // zero, and NaN input ends here with 1.
    if (!(c2 > 0.001f && l2 > 0.001f)) return 1.0f;
    // The cosine between the directions, mapped from 1..-1 to 0..1. For (0, 2) and (0, -3) the dot
    // product is -6 and the root of 4 * 9 is 6, so the result is (1 + 1) * 0.5 = 1. At right
    // angles it is 0.5.
    return (1.0f - (cx * lx + cz * lz) / std::sqrt(c2 * l2)) * 0.5f;
}

// Defined here because the header only forward-declares CObject3d, which m_light refers to; its
// full type is included in this file.
CXR_Bloom::~CXR_Bloom() = default;

ZUN::AfterFXBase* CXR_Bloom::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Bloom::SetParams(const ParamSet& params)
{
    m_params = params;
    // Raised on each call, even for equal parameters. It causes no reload by itself: Render also
    // wants both slots empty and a changed texture count.
    m_bReloadPending = true;
}

void CXR_Bloom::CheckCLUTNames()
{
    // Equal names keep the loaded tables, so applying the same configuration repeatedly costs two
    // comparisons.
    if (m_cachedNames[0] == m_params.m_CLUT.m_CLUTTexture && m_cachedNames[1] == m_params.m_CLUT.m_CLUTSecondTexture)
        return;
    m_bReloadPending = true;
    // Zero makes any filled texture manager look changed, so the next Render searches at once;
    // with an empty one it waits.
    m_textureCountSeen = 0;
    // Both slots are emptied even if one name changed, because Render searches only while both are
    // null.
    m_pCLUT[0] = m_pCLUT[1] = nullptr;
    m_cachedNames[0] = m_params.m_CLUT.m_CLUTTexture;
    m_cachedNames[1] = m_params.m_CLUT.m_CLUTSecondTexture;
}

void CXR_Bloom::SetLight(ZUN::CObject3d* light)
{
    if (m_light.Get() != light) m_light = ZUN::TRef<ZUN::CObject3d>(light);
}

bool CXR_Bloom::IsEnabled() const
{
    const BloomParamGroup& b = m_params.m_Bloom;
    // While the mixer composites, ApplyToScene sets particleSource, so a light alone is enough to
    // enable the stage.
    return m_light && (b.BloomEnable || m_params.m_CLUT.m_bCLUTEnable || m_params.m_Luminance.LuminanceEnable ||
                       b.UserSourceEnabled || b.particleSource);
}

bool CXR_Bloom::UsesParticleSource() const
{
    return m_params.m_Bloom.particleSource && m_pParticles && m_pParticles->IsOffscreenDrawn();
}

const ZUN::TString& CXR_Bloom::GetCLUTName(int index) const
{
    // Any index other than 0 means the second name; there is no wrapping as in LoadCLUTTexture.
    return index == 0 ? m_params.m_CLUT.m_CLUTTexture : m_params.m_CLUT.m_CLUTSecondTexture;
}

void CXR_Bloom::LoadCLUTTexture(ZUN::CRenderDevice* device, int index)
{
    (void)device;
    index &= 1;
    const ZUN::TString* name = &GetCLUTName(index);
    // An unnamed second slot takes the first's table. With names "A" and "" both slots search for
    // "A", so the weight between them makes no difference.
    if (name->empty() && index == 1) name = &GetCLUTName(0);
    if (m_pTable && !name->empty()) m_pCLUT[index] = m_pTable->Find(ZUN::CObjectId::HashOf(*name));
    // The neutral table stands in when the name is empty or not found. Without a texture table the
    // slot keeps what it had.
    if (m_pTable && !m_pCLUT[index]) m_pCLUT[index] = m_pTable->Find(ZUN::CObjectId::HashOf("NeutralRGBTable"));
    // This is where a slot's table reaches the effect, so a table found before the effect exists
    // is not passed on.
    if (m_pCLUT[index] && m_effect) m_effect->SetTexture("SetCLUTTexture", m_pCLUT[index], index);
}

void CXR_Bloom::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // Searches only when the number of textures differs from the last attempt, which avoids a
    // look-up by name in every frame. If 40 textures held no match, the next attempt needs another
    // count, say 41, and a SetParams call that raises the flag again.
    if (!m_pCLUT[0] && !m_pCLUT[1] && m_pTextures && m_bReloadPending &&
        m_pTextures->GetSize() != m_textureCountSeen) {
        m_textureCountSeen = m_pTextures->GetSize();
        LoadCLUTTexture(device, 0);
        LoadCLUTTexture(device, 1);
        m_bReloadPending = false;
    }
    // If a single slot was filled, it serves both, so GetCLUTTexture returns null for one slot
    // only when it does for the other.
    if (!m_pCLUT[0]) m_pCLUT[0] = m_pCLUT[1];
    if (!m_pCLUT[1]) m_pCLUT[1] = m_pCLUT[0];
    if (!m_effect) return;
    if (!m_light) {
        // Without a light nothing is drawn, and an old result would make the mixer add glow from
        // an earlier frame.
        m_effect->ForgetDrawn();
        return;
    }
    ZUN::AfterFXBase& fx = *m_effect;
    const bool enabled = IsEnabled();
    fx.SetEnabled(enabled);
    if (!enabled) {
        // Nothing glows until it is on again: the mixer adds no stale glow.
        fx.ForgetDrawn();
        return;
    }
    const BloomParamGroup& b = m_params.m_Bloom;
    const CLUTParamGroup& c = m_params.m_CLUT;
    const LuminanceParamGroup& l = m_params.m_Luminance;
    // One bit per part: bloom 1, look-up 2, extra source 4, own composite 16, alpha mask 32. Bloom
    // and look-up composited here give 1 + 2 + 16 = 19. The mixer's mode numbers its bits
    // differently, so the two must not be mixed up.
    uint32_t mode = (b.BloomEnable ? 1u : 0u) + (c.m_bCLUTEnable ? 2u : 0u) +
                    (b.UserSourceEnabled || UsesParticleSource() ? 4u : 0u) + (b.AlphaMaskEnable ? 0x20u : 0u) +
                    (m_params.selfComposite ? 0x10u : 0u);
    fx.Set("SetBloomMode", {float(mode)});
    if (l.LuminanceEnable) {
        fx.Set("SetLuminanceParameters", {l.Delay, l.Minimum, l.Maximum});
        // Runs before the luminance weight is asked for below, so that the answer can rest on this
        // frame's measurement.
        fx.ComputeAverageLuminance(device);
    }
    const float f = camera ? LightFacingFactor(camera->GetWorldMatrix(), m_light->GetWorldMatrix()) : 1.0f;
    const float luminance = fx.Answer("GetLuminanceWeight", 1.0f);
    // Bloom and look-up choose their weight separately, so one may follow the luminance while the
    // other follows the camera.
    const float bf = b.LuminanceInterpolation ? luminance : f;
    fx.Set("SetBloomStartThreshold", {LightBlend(bf, b.Start, b.StartNoLight)});
    fx.Set("SetBloomGammaCorrection", {LightBlend(bf, b.GammaExp, b.GammaExpNoLight)});
    fx.Set("SetBloomDesaturation", {LightBlend(bf, b.Desat, b.DesatNoLight)});
    // With bf = 0.25, a strength of 3 and a NoLight strength of 1 this sends 0.75 * 1 + 0.25 * 3 =
    // 1.5. An unset NoLight value must skip the sum, as infinity times 0 would be NaN.
    fx.Set("SetBloomStrength", {LightBlend(bf, b.Strength, b.StrengthNoLight)});
    // Multiplier 0 belongs to the user source, multiplier 1 to the particles.
    fx.Set("SetBloomUserSourceMultiplier0", {b.UserSourceMultiplier});
    fx.Set("SetBloomUserSourceMultiplier1", {b.ParticleMultiplier});
    fx.Set("SetBloomPreMultiplier", {b.PreMultiplier});
    // With the look-up off its settings are not sent; the effect keeps the earlier ones and the
    // mode bit stays clear.
    if (c.m_bCLUTEnable) {
        const float cf = c.m_bLuminanceInterpolation ? luminance : f;
        fx.Set("SetCLUTExposure", {LightBlend(cf, c.m_fExposure, c.m_fExposureNoLight)});
        fx.Set("SetCLUTGammaRange", {c.m_fGammaInputMin, c.m_fGammaInputMax, c.m_fGammaOutputMin, c.m_fGammaOutputMax});
        fx.SetColour("SetCLUTWhiteBalance", c.m_WhiteBalance);
        fx.Set("SetCLUTGammaCorrection", {LightBlend(cf, c.m_fGamma, c.m_fGammaNoLight)});
        fx.Set("SetCLUTLuminosity", {LightBlend(cf, c.m_fLuminosity, c.m_fLuminosityNoLight)});
        fx.Set("SetCLUTContrast", {LightBlend(cf, c.m_fContrast, c.m_fContrastNoLight)});
        fx.Set("SetCLUTDesaturation", {LightBlend(cf, c.m_fDesat, c.m_fDesatNoLight)});
        fx.Set("SetCLUTFirstTextureWeight", {c.m_fFirstTextureWeight});
    }
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
