// The lens-flare effect: keeps its chain of sprites (the glow first, then the flares) and,
// while enabled with its glow or flares on, lays them over the bound target along the line from
// the sun's place on the screen through the screen's centre, seen through the render's camera;
// with its radial glow on, a glow round the sun. Both fade in and out as the scene covers and
// uncovers the sun, over their own fade times, from what the backend measured of it.
#pragma once
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/LensFlare.h"

namespace ZUN {

class AFX_EffectBased_Flare : public AfterFXBase {
public:
    static constexpr uint32_t kEffectId = 0xF49E0D23u;
    // The bits of the mode ("SetMode"): the glow and the flares; the radial glow; the radial
    // glow composited by the flare itself (else by the mixer).
    static constexpr uint32_t kModeFlares = 0x1u;
    static constexpr uint32_t kModeRadialGlow = 0x2u;
    static constexpr uint32_t kModeSelfComposite = 0x4u;
    // The most sprites a chain holds.
    static constexpr size_t kMaxFlares = 32;

    using AfterFXBase::AfterFXBase;

    // Empties the chain.
    void RemoveAllFlares();
    // Appends a sprite: its colour (red, green, blue, alpha, 0 .. 1), its radius in target
    // heights, its place along the flare's line (0 at the sun, 1 at the screen's centre, 2 as
    // far past it) and its texture. A full chain, a size or place that is no number, or a
    // negative size adds nothing.
    void AddFlare(const float colour[4], float size, float position, bool enabled, ITexture* texture);
    int GetNumberOfFlares() const { return int(m_flares.size()); }
    // Switches sprite `index` on or off (none past the chain's end).
    void SetFlareEnabled(int index, bool enabled);
    bool IsFlareEnabled(int index) const;

    // The radial glow on or off. It is drawn in renders whose mode has kModeRadialGlow: with
    // kModeSelfComposite laid over the bound target (with the sprites, or alone in a render
    // without kModeFlares); without it drawn alone into the effect's "Initialize" picture (slot
    // 0), which the effect mixer adds to its copy as strong as GetRadialGlowIntensity says (the
    // race world's flare section draws it there in its entry ahead of the mixer, its sprites
    // over the mixer's picture after it).
    void SetRadialGlowOn(bool on) { m_bRadialGlow = on; }
    bool IsRadialGlowOn() const { return m_bRadialGlow; }
    // The base's render, then the flare: the sun ("SetPosition", a world position) seen
    // through `camera` on the target, when it stands in front of the camera and on the screen;
    // each enabled sprite strung along the line while the mode has kModeFlares and, while the
    // radial glow is on, the glow round the sun ("SetRadialGlowIntensity": unoccluded and
    // occluded intensity, radius in target heights; "SetRadialGlowColors"). Each shows as open
    // as the sun was found, faded: the device's latest measure of the depth "SetDepthTexture"
    // on a disc of "SetOccluderSize1" (the sprites) and "SetOccluderSize0" (the glow) round the
    // sun, met over "SetFadeTime1" and "SetFadeTime0" seconds of the frame times
    // "CheckOcclusion" gives (its second value, a camera cut, takes the next measure as it is).
    // Without a depth the sun is open; without a backend to measure it too, unless something
    // reported a measure. While enabled the sun is measured and faded even with nothing
    // drawn; nothing without a device or camera.
    int Render(CRenderDevice* device, CCamera* camera, int flag) override;
    // The glow's strength as the sun stands open now: open x (occluded intensity + (unoccluded -
    // occluded) x open); 0 with the sun covered.
    float GetRadialGlowIntensity() const;
    // How open the sprites and the glow show now (0 .. 1, faded).
    float GetSpritesOpen() const { return m_open[1]; }
    float GetGlowOpen() const { return m_open[0]; }
    // The flare the last render laid (count 0 and no glow: none), its sprites in `sprites`.
    const SFlare& GetLastFlare() const { return m_lastFlare; }
    // The glow the last render drew alone into the effect's own picture (no glowTarget: none).
    const SFlare& GetLastGlowAlone() const { return m_lastGlowAlone; }
    const std::vector<SFlareSprite>& GetLastSprites() const { return m_lastSprites; }

private:
    struct Sprite {
        SFlareSprite look;
        float position = 0.0f;
        bool enabled = true;
    };
    // Where the sun stands on the target seen through `camera` (false: behind it or off the
    // screen).
    bool SunOnScreen(CCamera* camera, float& u, float& v) const;
    // Moves the faded openness on by one frame towards what the sun is found to be.
    void FadeTowards(CRenderDevice* device, bool onScreen, bool depth);
    SFlareGlow Glow() const;
    // The radial glow alone (see SetRadialGlowOn); false when nothing could be drawn.
    bool RenderGlowAlone(CRenderDevice* device, CCamera* camera);

    std::vector<Sprite> m_flares;
    // The glow's [0] and the sprites' [1] openness as shown, and what they fade towards.
    float m_open[2] = {0.0f, 0.0f};
    float m_target[2] = {0.0f, 0.0f};
    // The next measure is taken as it is (from the start and after a camera cut): the first
    // whose tag is at least m_snapTag.
    bool m_bSnap = true;
    uint32_t m_snapTag = 1;
    uint32_t m_tag = 0;
    bool m_bRadialGlow = false;
    bool m_bCutWhileGlowAlone = false;
    SFlare m_lastFlare;
    SFlare m_lastGlowAlone;
    std::vector<SFlareSprite> m_lastSprites;
};

} // namespace ZUN
