/*
 * Reflects the rain parameters, with one key per layer for the array members, and hands them to
 * the effect together with a running time. Update adds to that time, and Render derives the
 * lightning from it and passes it on for the streaks. Copying and blending touch just the switch
 * and the main speed and intensity, so the layers, lightning and mist stay as the receiving group
 * has them.
 */
#include "libs/renderlib/afx/Rain.h"

#include <algorithm>
#include <cmath>

namespace RenderLib {

using RainParams = CXR_Rain::SXR_Params;

namespace {

// One element of a layer array, reflected under a key of its own: the array's member is
// described, then made into the element at its place.
template <typename E, size_t N>
void ReflectLayer(ZUN::Metadata::ClassBuilder<RainParams>& c, const char* name, E (RainParams::*array)[N], size_t index)
{
    // The array is registered first to obtain its base offset and saved flag, from which the
    // element's own property is built.
    ZUN::Metadata::Property& p = c.Member(name, array);
    ZUN::Metadata::Property element = ZUN::Metadata::Declare<E>(name);
    // An index past the end is held to the last element. For RainSpeeds, index 2 lies 2 * 4 = 8
    // bytes after the start of the array.
    element.iOffset = p.iOffset + int32_t((index < N ? index : N - 1) * sizeof(E));
    element.bSaved = p.bSaved;
    // The accessor is built from the element's offset, so the offset has to be final by now.
    element.pAccessor = MemNew<ZUN::Metadata::MemberAccessor>(size_t(element.iOffset));
    // The array's accessor is freed before the assignment overwrites the pointer to it, or it
    // would leak. As p is a reference to the registered property, the element replaces the array
    // under this name.
    p.FreeAccessor();
    p = element;
}

} // namespace

ZUN_METADATA_DEFINE(RainParams, "RenderLib::CXR_Rain::SXR_Params")
{
    c.Member("Active", &RainParams::Active);
    c.Member("RainDirection", &RainParams::RainDirection);
    c.Member("RainSpeed", &RainParams::RainSpeed);
    c.Member("RainScale", &RainParams::RainScale);
    c.Member("RainIntensity", &RainParams::RainIntensity);
    // The four layers, each value under its own numbered key; the last distance's key
    // begins with "v" as the data has always named it.
    static const char* const kSpeeds[] = {"RainSpeeds_1", "RainSpeeds_2", "RainSpeeds_3", "RainSpeeds_4"};
    // The spelling is part of the key, so correcting it would change the name the data is matched
    // by.
    static const char* const kIntensities[] = {"RainIntensitys_1", "RainIntensitys_2", "RainIntensitys_3",
                                               "RainIntensitys_4"};
    static const char* const kScales[] = {"RainScales_1", "RainScales_2", "RainScales_3", "RainScales_4"};
    static const char* const kDirections[] = {"RainDirections_1", "RainDirections_2", "RainDirections_3",
                                              "RainDirections_4"};
    static const char* const kDistances[] = {"RainDistances_1", "RainDistances_2", "RainDistances_3",
                                             "vRainDistances_4"};
    for (size_t i = 0; i < 4; ++i) ReflectLayer(c, kSpeeds[i], &RainParams::RainSpeeds, i);
    for (size_t i = 0; i < 4; ++i) ReflectLayer(c, kIntensities[i], &RainParams::RainIntensitys, i);
    for (size_t i = 0; i < 4; ++i) ReflectLayer(c, kScales[i], &RainParams::RainScales, i);
    for (size_t i = 0; i < 4; ++i) ReflectLayer(c, kDirections[i], &RainParams::RainDirections, i);
    for (size_t i = 0; i < 4; ++i) ReflectLayer(c, kDistances[i], &RainParams::RainDistances, i);
    c.Member("LightingDensity", &RainParams::LightingDensity);
    c.Member("LightingAmbient", &RainParams::LightingAmbient);
    c.Member("m_fMistIntensity", &RainParams::m_fMistIntensity);
    c.Member("m_fMistDensity", &RainParams::m_fMistDensity);
}

void CXR_Rain::SXR_Params::CopyFrom(const SXR_Params& o)
{
    Active = o.Active;
    RainSpeed = o.RainSpeed;
    RainIntensity = o.RainIntensity;
}

void CXR_Rain::SXR_Params::BlendTowards(const SXR_Params& o, float x)
{
    // The switch ignores x: rain active in o turns it on here even at x = 0.
    Active = Active || o.Active;
    RainSpeed = AfxBlend(RainSpeed, o.RainSpeed, x);
    RainIntensity = AfxBlend(RainIntensity, o.RainIntensity, x);
}

float CXR_Rain::Lightning(float t)
{
    // Nothing shows until the three sines add up to more than 1.5. At t = 0 the result is -1.5,
    // held to 0; at t = 0.5 it is 0.479 + 0.479 + 0.997 - 1.5, about 0.46. The squared term speeds
    // up as t grows, which keeps the flashes irregular.
    return std::clamp(std::sin(t) + std::sin(2.0f * t * t) + std::sin(3.0f * t) - 1.5f, 0.0f, 1.0f);
}

ZUN::AfterFXBase* CXR_Rain::CreateEffect()
{
    m_effect = ZUN::TRef<ZUN::AfterFXBase>(ZUN::AfterFXManager::Create(kEffectId));
    return m_effect.Get();
}

void CXR_Rain::Update(ZUN::CCamera*, float elapsed)
{
    if (m_effect) m_effect->Set("Update", {0.0f, elapsed});
    // The time advances without an effect too, and whether or not the rain is active.
    m_fTime += elapsed;
}

void CXR_Rain::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!device || !camera || !m_effect) return;
    ZUN::AfterFXBase& fx = *m_effect;
    const SXR_Params& p = m_params;
    fx.SetEnabled(p.Active);
    fx.Set("SetRainSpeed", {p.RainSpeed});
    fx.Set("SetRainDirection", p.RainDirection);
    fx.Set("SetRainIntensity", {p.RainIntensity});
    fx.Set("SetRainScale", {p.RainScale.x, p.RainScale.y});
    static const char* const kLayers[4][5] = {
        {"SetRainDirection0", "SetRainSpeed0", "SetRainIntensity0", "SetRainScale0", "SetRainDistance0"},
        {"SetRainDirection1", "SetRainSpeed1", "SetRainIntensity1", "SetRainScale1", "SetRainDistance1"},
        {"SetRainDirection2", "SetRainSpeed2", "SetRainIntensity2", "SetRainScale2", "SetRainDistance2"},
        {"SetRainDirection3", "SetRainSpeed3", "SetRainIntensity3", "SetRainScale3", "SetRainDistance3"}};
    // Setter names count from 0 and metadata keys from 1, so the value under "RainSpeeds_1" goes
    // to "SetRainSpeed0".
    for (int i = 0; i < 4; ++i) {
        fx.Set(kLayers[i][0], p.RainDirections[i]);
        fx.Set(kLayers[i][1], {p.RainSpeeds[i]});
        fx.Set(kLayers[i][2], {p.RainIntensitys[i]});
        fx.Set(kLayers[i][3], {p.RainScales[i].x, p.RainScales[i].y});
        fx.Set(kLayers[i][4], {p.RainDistances[i]});
    }
    const float lightning = Lightning(m_fTime);
    // The intensity follows the strength of the flash: the default density of 0.005 at a lightning
    // of 0.46 gives about 0.0023.
    fx.Set("SetLightingIntensity", {p.LightingDensity * lightning});
    // The ambient part is all or nothing: a faint flash brings the same LightingAmbient as a full
    // one.
    fx.Set("SetLightingAmbient", {lightning > 0.0f ? p.LightingAmbient : 0.0f});
    fx.Set("SetMistIntensity", {p.m_fMistIntensity});
    fx.Set("SetMistDensity", {p.m_fMistDensity});
    // The time the streaks have fallen for, which moves them down the screen.
    fx.Set("SetRainTime", {m_fTime});
    fx.Render(device, camera, 0);
}

} // namespace RenderLib
