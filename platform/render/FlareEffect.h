// The lens-flare effect: keeps its chain of sprites (the glow first, then the flares) and,
// while enabled with its glow or flares on, lays them over the bound target along the line from
// the sun's place on the screen through the screen's centre, seen through the render's camera.
#pragma once
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/LensFlare.h"

namespace ZUN {

class AFX_EffectBased_Flare : public AfterFXBase {
public:
    static constexpr uint32_t kEffectId = 0xF49E0D23u;
    // The bit of the mode ("SetMode") that draws the glow and the flares (2: the radial glow,
    // 4: it composites the radial glow itself).
    static constexpr uint32_t kModeFlares = 0x1u;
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

    // The base's render, then the flare: the sun ("SetPosition", a world position) seen
    // through `camera` on the target, when it stands in front of the camera and on the screen;
    // each enabled sprite strung along the line, read against the depth "SetDepthTexture" on a
    // disc of "SetOccluderSize1" round the sun. Nothing while the mode lacks kModeFlares, no
    // sprite is enabled, or there is no device or camera.
    int Render(CRenderDevice* device, CCamera* camera, int flag) override;
    // The flare the last render laid (count 0: none), its sprites in `sprites`.
    const SFlare& GetLastFlare() const { return m_lastFlare; }
    const std::vector<SFlareSprite>& GetLastSprites() const { return m_lastSprites; }

private:
    struct Sprite {
        SFlareSprite look;
        float position = 0.0f;
        bool enabled = true;
    };
    std::vector<Sprite> m_flares;
    SFlare m_lastFlare;
    std::vector<SFlareSprite> m_lastSprites;
};

} // namespace ZUN
