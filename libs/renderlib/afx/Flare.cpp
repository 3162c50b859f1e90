/*
 * Works out where the sun stands relative to the camera and keeps the flare effect in step with
 * the parameters. SetParams only stores values and marks them dirty; SyncPhase later places the
 * sun, rebuilds the sprite chain if needed and sends the settings. Render and RenderOcclusion then
 * add the camera's position to the stored offset and pass on the frame time and the camera cut.
 * SyncPhase therefore has to run after SetParams and before drawing for new values to show.
 */
#include "libs/renderlib/afx/Flare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "libs/genericlib/ObjectId.h"
#include "platform/render/FlareEffect.h"
#include "platform/render/Manager.h"
#include "platform/render/Texture.h"

namespace RenderLib {

using FlareSprite = CXR_Flare::Flare;
using FlareParams = CXR_Flare::SXR_Params;

ZUN_METADATA_DEFINE(FlareSprite, "RenderLib::CXR_Flare::Flare")
{
    c.Member("szName", &FlareSprite::szName);
    c.Member("fPos", &FlareSprite::fPos);
    c.Member("fSize", &FlareSprite::fSize);
    c.Member("vCol", &FlareSprite::vCol);
}

// selfComposite has no entry here, and neither CopyFrom nor BlendTowards touches it; it reaches
// the effect through SetParams.
ZUN_METADATA_DEFINE(FlareParams, "RenderLib::CXR_Flare::SXR_Params")
{
    c.Member("GlowActive", &FlareParams::GlowActive);
    c.Member("FlaresActive", &FlareParams::FlaresActive);
    c.Member("RadialGlowActive", &FlareParams::RadialGlowActive);
    c.Member("FadeTime", &FlareParams::FadeTime);
    c.Member("OccluderSize", &FlareParams::OccluderSize);
    c.Member("RadialGlowFadeTime", &FlareParams::RadialGlowFadeTime);
    c.Member("RadialGlowOccluderSize", &FlareParams::RadialGlowOccluderSize);
    c.Member("RadialGlowUnoccludedIntensity", &FlareParams::RadialGlowUnoccludedIntensity);
    c.Member("RadialGlowOccludedIntensity", &FlareParams::RadialGlowOccludedIntensity);
    c.Member("RadialGlowRadius", &FlareParams::RadialGlowRadius);
    c.Member("RadialGlowColorStart", &FlareParams::RadialGlowColorStart);
    c.Member("RadialGlowColorEnd", &FlareParams::RadialGlowColorEnd);
    c.Member("SunAzimut", &FlareParams::SunAzimut);
    c.Member("SunHeight", &FlareParams::SunHeight);
    c.Member("Flares", &FlareParams::Flares);
    c.Member("NumFlare", &FlareParams::NumFlare);
}

void CXR_Flare::SXR_Params::CopyFrom(const SXR_Params& o)
{
    GlowActive = o.GlowActive;
    FlaresActive = o.FlaresActive;
    RadialGlowActive = o.RadialGlowActive;
    // The list of member pointers holds floats only. A new number has to be added both here and in
    // BlendTowards, or it will be left out of copies or blends.
    for (auto member : {&SXR_Params::FadeTime, &SXR_Params::OccluderSize, &SXR_Params::RadialGlowFadeTime,
                        &SXR_Params::RadialGlowOccluderSize, &SXR_Params::RadialGlowUnoccludedIntensity,
                        &SXR_Params::RadialGlowOccludedIntensity, &SXR_Params::RadialGlowRadius,
                        &SXR_Params::SunAzimut, &SXR_Params::SunHeight})
        this->*member = o.*member;
}

void CXR_Flare::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    // A switch cannot be blended, so it is on as soon as either side has it on, whatever x is.
    GlowActive = GlowActive || o.GlowActive;
    FlaresActive = FlaresActive || o.FlaresActive;
    RadialGlowActive = RadialGlowActive || o.RadialGlowActive;
    for (auto member : {&SXR_Params::FadeTime, &SXR_Params::OccluderSize, &SXR_Params::RadialGlowFadeTime,
                        &SXR_Params::RadialGlowOccluderSize, &SXR_Params::RadialGlowUnoccludedIntensity,
                        &SXR_Params::RadialGlowOccludedIntensity, &SXR_Params::RadialGlowRadius,
                        &SXR_Params::SunAzimut, &SXR_Params::SunHeight})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

ZUN::AfterFXBase* CXR_Flare::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Flare::SetParams(const SXR_Params& params)
{
    m_bFlaresDirty = true;
    SXR_Params next = params;
    // The count later bounds the loops over Flares, so it is clamped first: 40 becomes 32 and -3
    // becomes 0.
    next.NumFlare = std::clamp(params.NumFlare, 0, kMaxFlares);
    // Records past the new count keep what the old parameters had there.
    for (int i = next.NumFlare; i < kMaxFlares; ++i) next.Flares[i] = m_params.Flares[i];
    next.selfComposite = params.selfComposite;
    m_params = next;
}

bool CXR_Flare::IsEnabled() const
{
    return m_effect && (m_params.GlowActive || m_params.FlaresActive || m_params.RadialGlowActive);
}

void CXR_Flare::Update(ZUN::CCamera* camera, float)
{
    if (camera) m_fFarDistance = camera->GetFar();
}

void CXR_Flare::SyncPhase()
{
    // A cut notified at any time is held until this call, which latches it for the coming draws
    // and clears the request, so one cut is reported for one frame.
    m_bCameraCutThisFrame = m_bCameraCut;
    m_bCameraCut = false;
    if (!m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    // Both angles are given in degrees; the factor is pi / 180.
    const float h = m_params.SunHeight * 0.017453292f;
    const float a = m_params.SunAzimut * 0.017453292f;
    // Slightly less than the far distance keeps the sun in front of the far plane. With the
    // default 1500 the radius is 1470; height 20 and azimuth 0 then give an offset of about (1381,
    // 503, 0).
    const float r = m_fFarDistance * 0.98f;
    m_sunOffset.Set(std::cos(a) * std::cos(h) * r, std::sin(h) * r, std::sin(a) * std::cos(h) * r);
    // The sun is placed before this test because the far distance can change without new
    // parameters; the rest is needed only after SetParams.
    if (!m_bFlaresDirty) return;
    m_bFlaresDirty = false;
    // The effect the manager makes for the flare's id keeps the chain; another keeps nothing.
    auto* chain = dynamic_cast<ZUN::AFX_EffectBased_Flare*>(&fx);
    if (m_params.NumFlare != m_appliedCount) {
        m_appliedCount = m_params.NumFlare;
        if (chain) chain->RemoveAllFlares();
        for (int i = 0; i < m_params.NumFlare && m_pTextures && chain; ++i) {
            const Flare& flare = m_params.Flares[i];
            // strnlen stops at 32, the size of the array, so a name that fills it without a
            // terminator is not read past its end.
            const uint64_t id = ZUN::CObjectId::HashOf(std::string_view(flare.szName, strnlen(flare.szName, 32)));
            ZUN::ITexture* texture = nullptr;
            // The search ends at the first texture whose name id matches; empty slots are passed
            // over.
            for (size_t t = 0; t < m_pTextures->GetSize() && !texture; ++t)
                if (ZUN::ITexture* candidate = m_pTextures->GetAt(t); candidate && candidate->GetNameId() == id)
                    texture = candidate;
            // A record without a matching texture adds no sprite, so the chain can end up shorter
            // than NumFlare.
            if (!texture) continue;
            // Colour components run from 0 to 255 and are scaled to 0 to 1, so 51 becomes 0.2.
            const float colour[4] = {flare.vCol.r / 255.0f, flare.vCol.g / 255.0f, flare.vCol.b / 255.0f,
                                     flare.vCol.a / 255.0f};
            chain->AddFlare(colour, flare.fSize, flare.fPos, true, texture);
        }
    }
    const SXR_Params& p = m_params;
    fx.SetEnabled(p.GlowActive || p.FlaresActive || p.RadialGlowActive);
    fx.Set("SetFadeTime1", {p.FadeTime});
    // Both occluder sizes have a floor of 0.01, so a size of zero or less still reaches the effect
    // as a small positive one.
    fx.Set("SetOccluderSize1", {std::max(p.OccluderSize, 0.01f)});
    fx.Set("SetFadeTime0", {p.RadialGlowFadeTime});
    fx.Set("SetOccluderSize0", {std::max(p.RadialGlowOccluderSize, 0.01f)});
    fx.Set("SetRadialGlowIntensity", {p.RadialGlowUnoccludedIntensity, p.RadialGlowOccludedIntensity, p.RadialGlowRadius});
    fx.Set("SetRadialGlowColors", {p.RadialGlowColorStart.r / 255.0f, p.RadialGlowColorStart.g / 255.0f,
                                   p.RadialGlowColorStart.b / 255.0f, p.RadialGlowColorEnd.r / 255.0f,
                                   p.RadialGlowColorEnd.g / 255.0f, p.RadialGlowColorEnd.b / 255.0f});
    if (chain) chain->SetRadialGlowOn(p.RadialGlowActive);
    // The chain is asked for its length, since skipped records make NumFlare unreliable as an
    // index limit.
    const int n = chain ? chain->GetNumberOfFlares() : 0;
    // Sprite 0 is the glow and follows its own switch; the sprites from 1 on follow FlaresActive.
    if (n > 0) chain->SetFlareEnabled(0, p.GlowActive);
    for (int i = 1; i < n; ++i) chain->SetFlareEnabled(i, p.FlaresActive);
    // The mode is a sum of bits: 1 for glow or flares, 2 for the radial glow, 4 for compositing
    // itself. All on gives 7; the radial glow alone, left to the mixer, gives 2.
    // FlareRenderSection masks bits 1 and 2 out per pass.
    fx.SetMode((p.GlowActive || p.FlaresActive ? 1u : 0u) + (p.RadialGlowActive ? 2u : 0u) +
               (p.selfComposite ? 4u : 0u));
}

ZUN::GVector3 CXR_Flare::SunPosition(ZUN::CCamera* camera) const
{
    // The stored offset is relative to the camera. Adding the matrix's translation row makes the
    // sun travel with the camera, while the camera's rotation has no influence. Without a camera
    // the bare offset is returned.
    ZUN::GVector3 p = m_sunOffset;
    if (camera) {
        const ZUN::GMatrix& m = camera->GetWorldMatrix();
        p.Set(p.x + m.m[3][0], p.y + m.m[3][1], p.z + m.m[3][2]);
    }
    return p;
}

void CXR_Flare::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_effect) return;
    m_effect->Set("SetPosition", SunPosition(camera));
    m_effect->Set("CheckOcclusion", {m_fFrameTime, m_bCameraCutThisFrame ? 1.0f : 0.0f});
    m_effect->Render(device, camera, 0);
    // Cleared once drawn, so a second Render before the next SyncPhase does not report the cut
    // again. RenderOcclusion leaves the flag set for the Render that follows it.
    m_bCameraCutThisFrame = false;
}

void CXR_Flare::RenderOcclusion(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    (void)device;
    if (!m_effect) return;
    m_effect->Set("SetPosition", SunPosition(camera));
    m_effect->Set("RenderOcclusion", {m_fFrameTime, m_bCameraCutThisFrame ? 1.0f : 0.0f});
}

} // namespace RenderLib
