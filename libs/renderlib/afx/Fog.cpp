/*
 * Describes the haze parameters to the metadata system, blends one group into another, and hands
 * the group in m_params to the effect through named setters before drawing it. CreateEffect has to
 * come first, since Render returns at once without an effect. Render reads m_params afresh on each
 * call, so new parameters take hold at the next one.
 */
#include "libs/renderlib/afx/Fog.h"

namespace RenderLib {

using HazeParamGroup = CXR_Fog::HazeParamGroup;

ZUN_METADATA_DEFINE(HazeParamGroup, "RenderLib::CXR_Fog::HazeParamGroup")
{
    // falloffZ and falloffW have no key, so reflected data can't reach them; Falloff() still sends
    // them on.
    c.Member("HazeActive", &HazeParamGroup::HazeActive);
    c.Member("NearColor", &HazeParamGroup::NearColor);
    c.Member("FarColor", &HazeParamGroup::FarColor);
    c.Member("NearStrength", &HazeParamGroup::NearStrength);
    c.Member("NearDesat", &HazeParamGroup::NearDesat);
    c.Member("FarStrength", &HazeParamGroup::FarStrength);
    c.Member("FarDesat", &HazeParamGroup::FarDesat);
    c.Member("DeadZone", &HazeParamGroup::DeadZone);
    c.Member("NearDist", &HazeParamGroup::NearDist);
    c.Member("FarDist", &HazeParamGroup::FarDist);
    c.Member("HorizonHeight", &HazeParamGroup::HorizonHeight);
    c.Member("FalloffRangeFromHorizon", &HazeParamGroup::FalloffRangeFromHorizon);
    c.Member("AbsoluteHorizonHeight", &HazeParamGroup::AbsoluteHorizonHeight);
}

void CXR_Fog::HazeParamGroup::BlendTowards(const HazeParamGroup& o, float x)
{
    HazeActive = HazeActive || o.HazeActive;
    // The switch is already merged here, so a mismatch can turn haze on but leaves this group's
    // own horizon in place.
    if (AbsoluteHorizonHeight != o.AbsoluteHorizonHeight) return;
    HorizonHeight = AfxBlend(HorizonHeight, o.HorizonHeight, x);
    FalloffRangeFromHorizon = AfxBlend(FalloffRangeFromHorizon, o.FalloffRangeFromHorizon, x);
}

ZUN::AfterFXBase* CXR_Fog::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Fog::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    const HazeParamGroup& p = m_params;
    fx.SetEnabled(p.HazeActive);
    // Mode 2 hazes, mode 0 leaves the picture alone.
    uint32_t mode = 0;
    if (p.HazeActive) {
        mode = 2;
        const ZUN::GVector4 falloff = p.Falloff();
        fx.Set("SetFogFalloff", {falloff.x, falloff.y, falloff.z, falloff.w, p.AbsoluteHorizonHeight ? 1.0f : 0.0f});
        fx.SetColour("SetFogNearColour", p.NearColor);
        fx.SetColour("SetFogFarColour", p.FarColor);
        fx.Set("SetFogStrengthAndDesat", p.StrengthAndDesat());
        fx.Set("SetFogDistances", p.Distances());
    }
    // Without a device the switch and the parameters have still been handed over; only the mode
    // and the draw are left out.
    if (!device) return;
    fx.Set("SetFogMode", {float(mode)});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
