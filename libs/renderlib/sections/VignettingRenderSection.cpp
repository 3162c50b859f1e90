/*
 * Draws a screen vignette through an after-effect object obtained in Initialize. SetParams stores
 * the settings and switches the section on or off with them, and Render passes the stored values
 * to the effect on each draw. BlendTowards merges another set of settings into one by weight.
 */
#include "libs/renderlib/sections/VignettingRenderSection.h"

#include "libs/renderlib/afx/AbstractAfx.h"
#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, VignettingRenderSection, unsigned int> s_vignettingKind(
    VignettingRenderSection::kClassId);

using VignettingParams = VignettingRenderSection::VignettingParams;

ZUN_METADATA_DEFINE(VignettingParams, "RenderLib::VignettingRenderSection::VignettingParams")
{
    c.Member("VignettingActive", &VignettingParams::VignettingActive);
    c.Member("Rectangular", &VignettingParams::Rectangular);
    c.Member("Left", &VignettingParams::Left);
    c.Member("Right", &VignettingParams::Right);
    c.Member("Top", &VignettingParams::Top);
    c.Member("Bottom", &VignettingParams::Bottom);
    c.Member("Color", &VignettingParams::Color);
    c.Member("Start", &VignettingParams::Start);
    c.Member("Extent", &VignettingParams::Extent);
}

void VignettingRenderSection::VignettingParams::BlendTowards(const VignettingParams& o, float w)
{
    // A switch set on either side ends up set whatever the weight, even at w = 0, so blending
    // never turns a side or the vignette off.
    for (auto member : {&VignettingParams::VignettingActive, &VignettingParams::Rectangular, &VignettingParams::Left,
                        &VignettingParams::Right, &VignettingParams::Top, &VignettingParams::Bottom})
        this->*member = this->*member || o.*member;
    // The colour is not weighted: the other side's replaces it outright.
    Color = o.Color;
    Start = AfxBlend(Start, o.Start, w);
    Extent = AfxBlend(Extent, o.Extent, w);
}

int VignettingRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    // A null effect does not change the result returned here; SetParams and Render test for it
    // instead.
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return CWorldRenderSection::Initialize(device, threads, world);
}

void VignettingRenderSection::SetParams(const VignettingParams& params)
{
    m_params = params;
    SetEnableFlags(params.VignettingActive ? 3u : 0u);
    // Switched off, the section is no longer drawn: its effect's last vignette is gone.
    if (!params.VignettingActive && m_effect) m_effect->ForgetDrawn();
}

int VignettingRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t,
                                    float, float)
{
    // Skipping the draw also returns 1, so the result does not tell whether anything was drawn.
    if (!(GetEnableFlags() & kEnableRender) || !m_params.VignettingActive || !m_effect) return 1;
    ZUN::AfterFXBase& fx = *m_effect;
    const VignettingParams& p = m_params;
    if (p.Rectangular) {
        fx.SetMode(2);
        const float s = p.Start, e = p.Extent;
        // Four starts, then the extents for left, right, top and bottom, 0 for a side switched
        // off. Start 0.2 and Extent 0.5 with only Left and Top give 0.2 four times, then 0.5, 0,
        // 0.5, 0.
        fx.Set("SetFreeRectParameters", {s, s, s, s, p.Left ? e : 0.0f, p.Right ? e : 0.0f, p.Top ? e : 0.0f,
                                         p.Bottom ? e : 0.0f});
    } else {
        fx.SetMode(0);
        // The four side switches have no effect on the radial shape.
        fx.Set("SetRadialParameters", {p.Start, p.Extent});
    }
    fx.SetColour("SetColor", p.Color);
    fx.Render(device, camera, 0);
    return 1;
}

} // namespace RenderLib
