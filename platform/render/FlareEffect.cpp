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

int AFX_EffectBased_Flare::Render(CRenderDevice* device, CCamera* camera, int flag)
{
    const int result = AfterFXBase::Render(device, camera, flag);
    m_lastFlare = SFlare();
    m_lastSprites.clear();
    if (!IsEnabled() || !(GetMode() & kModeFlares) || !device || !camera || Count("SetPosition") < 3) return result;
    const GVector3 sun{Value("SetPosition", 0), Value("SetPosition", 1), Value("SetPosition", 2)};
    if (!std::isfinite(sun.x) || !std::isfinite(sun.y) || !std::isfinite(sun.z)) return result;
    GMatrix viewProjection;
    D3DXMatrixMultiply(&viewProjection, &camera->GetViewMatrix(), &camera->GetProjectionMatrix());
    GVector4 clip;
    D3DXVec3Transform(&clip, &sun, &viewProjection);
    // Behind the camera, or off the screen: the sun is out of view, and nothing shows.
    if (!(clip.w > 1e-6f)) return result;
    const float u = 0.5f * (clip.x / clip.w + 1.0f), v = 0.5f * (1.0f - clip.y / clip.w);
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return result;
    SFlare flare;
    flare.sunU = u;
    flare.sunV = v;
    const float occluder = Value("SetOccluderSize1");
    flare.occluderSize = std::isfinite(occluder) ? std::fmax(0.01f, std::fmin(0.5f, occluder)) : flare.occluderSize;
    flare.depth = Texture("SetDepthTexture");
    for (const Sprite& s : m_flares) {
        if (!s.enabled || s.look.size <= 0.0f || s.look.colour[3] <= 0.0f) continue;
        SFlareSprite sprite = s.look;
        sprite.u = u + (0.5f - u) * s.position;
        sprite.v = v + (0.5f - v) * s.position;
        m_lastSprites.push_back(sprite);
    }
    if (m_lastSprites.empty()) return result;
    if (device->RecordFlare(flare, m_lastSprites.data(), uint32_t(m_lastSprites.size()))) {
        m_lastFlare = flare;
        m_lastFlare.count = uint32_t(m_lastSprites.size());
    }
    return result;
}

} // namespace ZUN
