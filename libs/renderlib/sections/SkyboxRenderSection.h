// The sky: its objects follow the camera (turned by the environment's sky rotation, at the
// sky's height), tinted by the environment's sky colour, drawn with the far plane pushed
// out so that the sky is never clipped; the camera is as before afterwards.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/DefaultRenderSection.h"

namespace RenderLib {

class SkyboxRenderSection : public DefaultRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionSkybox;
    // The sky colour's parameter in the sky materials.
    static constexpr uint32_t kSkyColourSemantic = 0x7B73FD5Eu;

    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void RenderPhase() override;

    // Set by the scene the sky is listed in: the environment-map scene uses the lit colour
    // times the environment map's sky multiplier, every other scene blends lit and unlit.
    void SetColourInterpolation(bool on) { m_bColourInterpolation = on; }
    bool GetColourInterpolation() const { return m_bColourInterpolation; }
    void SetSkyMultiplier(bool on) { m_bSkyMultiplier = on; }
    bool GetSkyMultiplier() const { return m_bSkyMultiplier; }
    // The colour last written into the sky materials.
    const ZUN::GVector3& GetSkyColour() const { return m_skyColour; }
    // Centre and radius enclosing the sky objects (their local bounds).
    const ZUN::GVector3& GetSkyCentre() const { return m_skyCentre; }
    float GetSkyRadius() const { return m_skyRadius; }

private:
    ZUN::GVector3 m_skyColour{0.0f, 0.0f, 0.0f};
    bool m_bColourInterpolation = false;
    bool m_bSkyMultiplier = false;
    ZUN::GVector3 m_skyCentre{0.0f, 0.0f, 0.0f};
    float m_skyRadius = 0.0f;
};

} // namespace RenderLib
