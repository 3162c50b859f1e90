#include "platform/render/FlareEffect.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"

namespace ZUN {

void AFX_EffectBased_Flare::RemoveAllFlares()
{
    m_flares.clear();
    Set("RemoveAllFlares", {});
}

void AFX_EffectBased_Flare::AddFlare(const float colour[4], float size, float position, bool enabled, ITexture* texture)
{
    Set("AddFlare", {colour[0], colour[1], colour[2], colour[3], size, position, enabled ? 1.0f : 0.0f});
    SetTexture("AddFlare", texture);
    if (m_flares.size() >= kMaxFlares || !std::isfinite(size) || !std::isfinite(position) || size < 0.0f) return;
    Sprite s;
    for (int c = 0; c < 4; ++c) s.look.colour[c] = std::isfinite(colour[c]) ? std::fmax(0.0f, std::fmin(1.0f, colour[c])) : 0.0f;
    // No sprite wider than the screen's height twice over, nor strung further than its far side.
    s.look.size = std::fmin(size, 2.0f);
    s.look.texture = texture;
    s.position = std::fmax(-4.0f, std::fmin(4.0f, position));
    s.enabled = enabled;
    m_flares.push_back(s);
}

void AFX_EffectBased_Flare::SetFlareEnabled(int index, bool enabled)
{
    Set("SetFlareEnabled", {float(index), enabled ? 1.0f : 0.0f});
    if (index >= 0 && size_t(index) < m_flares.size()) m_flares[size_t(index)].enabled = enabled;
}

bool AFX_EffectBased_Flare::IsFlareEnabled(int index) const
{
    return index >= 0 && size_t(index) < m_flares.size() && m_flares[size_t(index)].enabled;
}

bool AFX_EffectBased_Flare::SunOnScreen(CCamera* camera, float& u, float& v) const
{
    if (!camera || Count("SetPosition") < 3) return false;
    const GVector3 sun{Value("SetPosition", 0), Value("SetPosition", 1), Value("SetPosition", 2)};
    if (!std::isfinite(sun.x) || !std::isfinite(sun.y) || !std::isfinite(sun.z)) return false;
    GMatrix viewProjection;
    D3DXMatrixMultiply(&viewProjection, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
    GVector4 clip;
    D3DXVec3Transform(&clip, &sun, &viewProjection);
    // Behind the camera, or off the screen: the sun is out of view.
    if (!(clip.w > 1e-6f)) return false;
    u = 0.5f * (clip.x / clip.w + 1.0f);
    v = 0.5f * (1.0f - clip.y / clip.w);
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

void AFX_EffectBased_Flare::FadeTowards(CRenderDevice* device, bool onScreen, bool depth)
{
    const float frameTime = Value("CheckOcclusion", 0);
    const float elapsed = std::isfinite(frameTime) ? std::fmax(0.0f, std::fmin(1.0f, frameTime)) : 0.0f;
    if (Value("CheckOcclusion", 1) > 0.5f || m_bCutWhileGlowAlone) {
        // A camera cut: the new view's first measure, not a fade from the old one's.
        m_bCutWhileGlowAlone = false;
        m_bSnap = true;
        m_snapTag = m_tag;
    }
    bool found = true;
    float open[2] = {1.0f, 1.0f};
    SFlareOpenness measured;
    if (!onScreen) {
        open[0] = open[1] = 0.0f;
    } else if (!depth) {
        // Nothing to read the scene's cover from: the sun is open.
    } else if (device && device->GetFlareOpenness(measured)) {
        found = !m_bSnap || measured.tag >= m_snapTag;
        open[0] = measured.glow;
        open[1] = measured.sprites;
    } else {
        // Nothing measures without a backend: the sun is open; with one, its first measure is
        // a frame or two away.
        found = device && !device->GetBackend();
    }
    if (found)
        for (int i = 0; i < 2; ++i) m_target[i] = std::isfinite(open[i]) ? std::fmax(0.0f, std::fmin(1.0f, open[i])) : 0.0f;
    if (m_bSnap) {
        for (int i = 0; i < 2; ++i) m_open[i] = found ? m_target[i] : 0.0f;
        m_bSnap = !found;
        return;
    }
    const char* fadeTimes[2] = {"SetFadeTime0", "SetFadeTime1"};
    for (int i = 0; i < 2; ++i) {
        const float fadeTime = Value(fadeTimes[i]);
        // The whole way from covered to open takes the fade time; none (or no number): at once.
        const float step = std::isfinite(fadeTime) && fadeTime > 0.0f ? elapsed / fadeTime : 1.0f;
        const float gap = m_target[i] - m_open[i];
        m_open[i] = std::fabs(gap) <= step ? m_target[i] : m_open[i] + std::copysign(step, gap);
    }
}

float AFX_EffectBased_Flare::GetRadialGlowIntensity() const
{
    const float unoccluded = Value("SetRadialGlowIntensity", 0), occluded = Value("SetRadialGlowIntensity", 1);
    const float a = std::isfinite(unoccluded) ? std::fmax(0.0f, std::fmin(4.0f, unoccluded)) : 0.5f;
    const float b = std::isfinite(occluded) ? std::fmax(0.0f, std::fmin(4.0f, occluded)) : 1.5f;
    // A sun half behind cover glows more for its open part (the light round the cover's edge),
    // none when covered.
    return m_open[0] * (b + (a - b) * m_open[0]);
}

SFlareGlow AFX_EffectBased_Flare::Glow() const
{
    SFlareGlow glow;
    const float radius = Value("SetRadialGlowIntensity", 2);
    glow.radius = std::isfinite(radius) ? std::fmax(0.0f, std::fmin(2.0f, radius)) : 0.4f;
    glow.intensity = GetRadialGlowIntensity();
    if (Count("SetRadialGlowColors") >= 6)
        for (int c = 0; c < 3; ++c) {
            const float start = Value("SetRadialGlowColors", size_t(c)), end = Value("SetRadialGlowColors", size_t(3 + c));
            glow.colourStart[c] = std::isfinite(start) ? std::fmax(0.0f, std::fmin(1.0f, start)) : 0.0f;
            glow.colourEnd[c] = std::isfinite(end) ? std::fmax(0.0f, std::fmin(1.0f, end)) : 0.0f;
        }
    return glow;
}

bool AFX_EffectBased_Flare::RenderGlowAlone(CRenderDevice* device, CCamera* camera)
{
    const uint32_t mode = GetMode();
    ITexture* mask = Texture("Initialize", 0);
    const bool composite = (mode & kModeSelfComposite) != 0;
    if (!IsEnabled() || !device || !camera || (!composite && !mask)) return false;
    float u = 0.5f, v = 0.5f;
    const bool onScreen = SunOnScreen(camera, u, v);
    SFlare flare;
    flare.sunU = u;
    flare.sunV = v;
    if (onScreen) flare.glow = Glow();
    if (composite) {
        // Laid over the bound target as open as the last render found the sun.
        if (!onScreen || !(flare.glow.intensity > 0.0f)) return true;
        if (device->RecordFlare(flare, nullptr, 0)) m_lastFlare = flare;
        return true;
    }
    // Into the glow's own picture at full strength (the mixer adds it as strong as the sun
    // stands open), round over the picture the camera sees; black while the sun is out of view.
    const GMatrix& projection = camera->GetProjectionMatrix();
    const float aspect = projection.m[0][0] > 0.0f ? projection.m[1][1] / projection.m[0][0] : 1.0f;
    flare.glowTarget = mask;
    flare.glowAspect = std::isfinite(aspect) && aspect > 0.1f && aspect < 10.0f ? aspect : 1.0f;
    flare.glow.intensity = onScreen && flare.glow.radius > 0.0f ? 1.0f : 0.0f;
    if (device->RecordFlare(flare, nullptr, 0)) m_lastGlowAlone = flare;
    return true;
}

int AFX_EffectBased_Flare::Render(CRenderDevice* device, CCamera* camera, int flag)
{
    const int result = AfterFXBase::Render(device, camera, flag);
    const uint32_t mode = GetMode();
    // A render of the radial glow without the sprites draws the glow alone (the flare's
    // section's entry without a colour target): into its own picture for the mixer, or laid
    // over the bound target when the flare composites it itself. Neither measures nor fades.
    if (m_bRadialGlow && (mode & kModeRadialGlow) && !(mode & kModeFlares)) {
        // A camera cut told to this render is the next fading render's.
        if (Value("CheckOcclusion", 1) > 0.5f) m_bCutWhileGlowAlone = true;
        m_lastGlowAlone = SFlare();
        RenderGlowAlone(device, camera);
        return result;
    }
    m_lastFlare = SFlare();
    m_lastSprites.clear();
    // The sun is measured and faded whenever the flare renders, so that a radial glow the mixer
    // composites knows it too.
    if (!IsEnabled() || !device || !camera) return result;
    ++m_tag;
    float u = 0.5f, v = 0.5f;
    const bool onScreen = SunOnScreen(camera, u, v);
    ITexture* depth = Texture("SetDepthTexture");
    FadeTowards(device, onScreen, depth != nullptr);
    if (!onScreen) return result;
    SFlare flare;
    flare.sunU = u;
    flare.sunV = v;
    const float occluder = Value("SetOccluderSize1"), glowOccluder = Value("SetOccluderSize0");
    flare.occluderSize = std::isfinite(occluder) ? std::fmax(0.01f, std::fmin(0.5f, occluder)) : flare.occluderSize;
    flare.glowOccluderSize =
        std::isfinite(glowOccluder) ? std::fmax(0.01f, std::fmin(0.5f, glowOccluder)) : flare.glowOccluderSize;
    flare.depth = depth;
    flare.tag = m_tag;
    flare.open = m_open[1];
    // The radial glow goes with the sprites only when the flare composites it itself; else its
    // own render draws it for the mixer (RenderGlowAlone).
    if (m_bRadialGlow && (mode & kModeRadialGlow) && (mode & kModeSelfComposite)) flare.glow = Glow();
    for (const Sprite& s : m_flares) {
        if (!(mode & kModeFlares) || !s.enabled || s.look.size <= 0.0f || s.look.colour[3] <= 0.0f) continue;
        SFlareSprite sprite = s.look;
        sprite.u = u + (0.5f - u) * s.position;
        sprite.v = v + (0.5f - v) * s.position;
        m_lastSprites.push_back(sprite);
    }
    if (device->RecordFlare(flare, m_lastSprites.data(), uint32_t(m_lastSprites.size()))) {
        m_lastFlare = flare;
        m_lastFlare.count = uint32_t(m_lastSprites.size());
    }
    // Drawn with the sprites in one render (no separate glow render): the glow into its own
    // picture too, when the mixer composites it.
    if (m_bRadialGlow && (mode & kModeRadialGlow) && !(mode & kModeSelfComposite)) {
        m_lastGlowAlone = SFlare();
        RenderGlowAlone(device, camera);
    }
    return result;
}

} // namespace ZUN
