// The engine's heat-distortion material: it reads a mask and two noise textures and the
// scene's colour and depth, and bends the picture behind a quad by a scale, a time and a
// strength. It keeps what it was given and records those three values for every quad drawn with
// it, so that the section drawing the shimmer can be checked; its effect reads them by name: the
// samplers "SceneColour", "SceneDepth", "HeatMask", "HeatNoise1" and "HeatNoise2" and the value
// "HeatValues" (the scale across and up in metres, the time, the strength), for an effect that
// declares them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace ZUN {

class IHeatDistorsionMaterial : public Material {
public:
    static constexpr uint32_t kClassId = 0xD46EF606u;

    // What one quad was drawn with.
    struct Draw {
        GVector2 scale{0.0f, 0.0f};
        float timeScale = 0.0f;
        float strength = 0.0f;
    };

    IHeatDistorsionMaterial() : Material(kClassId) {}
    ~IHeatDistorsionMaterial() override;
    Object* Instance() const override { return new IHeatDistorsionMaterial(); }

    // Loads the material's effect through the device and selects its first technique;
    // false when the device cannot load it (the material then has no effect).
    bool Initialize(CRenderDevice* device, const char* effectFile);

    // Counted texture slots: the new texture is taken before the old one is let go.
    void SetMaskTexture(ITexture* texture) { Hand(m_pMask, texture, "HeatMask"); }
    void SetNoiseTexture1(ITexture* texture) { Hand(m_pNoise1, texture, "HeatNoise1"); }
    void SetNoiseTexture2(ITexture* texture) { Hand(m_pNoise2, texture, "HeatNoise2"); }
    ITexture* GetMaskTexture() const { return m_pMask; }
    ITexture* GetNoiseTexture1() const { return m_pNoise1; }
    ITexture* GetNoiseTexture2() const { return m_pNoise2; }
    // The picture bent and the depth it is bent by, for the next draws (counted).
    void SetSceneInputs(ITexture* colour, ITexture* depth)
    {
        Hand(m_pSceneColour, colour, "SceneColour");
        Hand(m_pSceneDepth, depth, "SceneDepth");
    }
    ITexture* GetSceneColour() const { return m_pSceneColour; }
    ITexture* GetSceneDepth() const { return m_pSceneDepth; }

    void SetScale(const GVector2& scale)
    {
        m_current.scale = scale;
        HandValues();
    }
    void SetTimeScale(float time)
    {
        m_current.timeScale = time;
        HandValues();
    }
    void SetStrength(float strength)
    {
        m_current.strength = strength;
        HandValues();
    }

    void OnMeshDraw() override { m_draws.push_back(m_current); }
    const std::vector<Draw>& GetDraws() const { return m_draws; }
    void ClearDraws() { m_draws.clear(); }

private:
    // A counted slot and the effect's sampler of that name.
    void Hand(ITexture*& slot, ITexture* texture, const char* sampler)
    {
        AssignRef(slot, texture);
        SetUnknownResource(Graphics::ParamSemantic(sampler), texture);
    }
    void HandValues()
    {
        const float values[4] = {m_current.scale.x, m_current.scale.y, m_current.timeScale, m_current.strength};
        SetUnknownParamRaw(Graphics::ParamSemantic("HeatValues"), values, sizeof values);
    }
    ITexture* m_pMask = nullptr;
    ITexture* m_pNoise1 = nullptr;
    ITexture* m_pNoise2 = nullptr;
    ITexture* m_pSceneColour = nullptr;
    ITexture* m_pSceneDepth = nullptr;
    Draw m_current;
    std::vector<Draw> m_draws;
};

} // namespace ZUN
