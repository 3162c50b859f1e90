#include "platform/render/gl/GlEffectVariant.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace ZUN {

namespace {

// A vector's x, y and z as the program's dot(v, v) > 0.0 reads them: off when it is surely
// not over 0 (all zero, or a part that is no number), on when it surely is, else unset.
GlEffectVariant::eState EffectVariantLengthState(const float* v)
{
    bool zero = true, huge = false;
    double squares = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(v[i])) return GlEffectVariant::kOff;
        if (std::isinf(v[i])) huge = true;
        else squares += double(v[i]) * double(v[i]);
        zero = zero && v[i] == 0.0f;
    }
    if (zero) return GlEffectVariant::kOff;
    // Well over the smallest normal float: no rounding or flushing of the program's own sum
    // takes it to 0.
    if (huge || squares >= 1e-30) return GlEffectVariant::kOn;
    return GlEffectVariant::kUnset;
}

uint32_t EffectVariantSet(uint32_t key, GlEffectVariant::eSwitch which, GlEffectVariant::eState state)
{
    return (key & ~(3u << (2 * which))) | (uint32_t(state) << (2 * which));
}

} // namespace

uint32_t GlEffectVariant::KeyOf(const CEffect::Pass& pass, const uint8_t* engine, uint32_t engineBytes,
                                const uint8_t* material, uint32_t materialBytes)
{
    uint32_t key = 0;
    // The probes' step is left out only where neither the spherical harmonics nor the
    // ambient probe the pass reads has any light.
    eState harmonics = kUnset, ambientProbe = kUnset;
    // The dirt's code is left out only where all six sectors are read and none holds a level
    // over 0 (the program takes the greatest of each sector's coarse, fine and scratch level);
    // a level of no number keeps the program's own test.
    uint32_t sectorsRead = 0;
    bool dirty = false, unsure = false;
    const uint8_t* end = engine + engineBytes;
    const uint8_t* materialEnd = material ? material + materialBytes : nullptr;
    for (const CEffect::Uniform& u : pass.uniforms) {
        if (u.source != CEffect::kFromEngine) {
            // The material's values run in their own bytes, as the program is handed them.
            if (!material || material + u.byteSize > materialEnd) {
                material = nullptr;
                continue;
            }
            const uint8_t* at = material;
            material += u.byteSize;
            if (std::string_view(u.name.c_str()) == "ShadowExpStrength" && u.type == eUniformType::kFloat) {
                // The falloff is taken with a strength over 0 and the plain comparison
                // otherwise (no number included): the switch says which the program runs.
                float strength = 0.0f;
                std::memcpy(&strength, at, sizeof strength);
                key = EffectVariantSet(key, kShadowExp, strength > 0.0f ? kOn : kOff);
            } else if (std::string_view(u.name.c_str()).rfind("Dirt", 0) == 0 && u.type == eUniformType::kFloat4) {
                static constexpr std::string_view kSectors[6] = {"DirtFrontLeft",  "DirtFrontRight", "DirtMiddleLeft",
                                                                 "DirtMiddleRight", "DirtRearLeft",   "DirtRearRight"};
                for (uint32_t s = 0; s < 6; ++s) {
                    if (std::string_view(u.name.c_str()) != kSectors[s]) continue;
                    float v[4];
                    std::memcpy(v, at, sizeof v);
                    for (const float level : {v[0], v[1], v[3]}) {
                        dirty = dirty || level > 0.0f;
                        unsure = unsure || std::isnan(level);
                    }
                    sectorsRead |= 1u << s;
                }
            }
            continue;
        }
        if (engine + u.byteSize > end) break;
        float f[24] = {};
        std::memcpy(f, engine, u.byteSize < sizeof f ? u.byteSize : sizeof f);
        engine += u.byteSize;
        const std::string_view name(u.name.c_str());
        if (name == "WetSurface" && u.type == eUniformType::kFloat4) {
            // The program's wetness times a share of 0 .. 1 is over 0 only when it is.
            key = EffectVariantSet(key, kWet, f[0] > 0.0f ? kOn : kOff);
        } else if (name == "LightDirections" && u.type == eUniformType::kFloat4) {
            // Used when its w is over 0 and it points somewhere.
            const eState length = EffectVariantLengthState(f);
            const eState state = !(f[3] > 0.0f) ? kOff : length;
            key = EffectVariantSet(key, kWorldLight, state);
        } else if (name == "LightProbes" && u.type == eUniformType::kFloat4) {
            // All zero: the program keeps the ambient colour flat. Anything else keeps its
            // own test.
            const bool zero = f[0] == 0.0f && f[1] == 0.0f && f[2] == 0.0f;
            harmonics = zero ? kOff : kOn;
        } else if (name == "AmbientProbe" && u.type == eUniformType::kFloat4) {
            // Black along every axis (the device hands no colour below black): the program
            // takes the harmonics' light. Fewer than the six axes cannot be told so.
            bool black = u.count == 6;
            for (uint32_t i = 0; i < 6 && black; ++i) black = f[4 * i] == 0.0f && f[4 * i + 1] == 0.0f && f[4 * i + 2] == 0.0f;
            ambientProbe = black ? kOff : kOn;
        } else if (name == "ShadowFading" && u.type == eUniformType::kFloat4) {
            // The program fades only over a distance over 0.
            key = EffectVariantSet(key, kShadowFading, f[1] > 0.0f ? kOn : kOff);
        } else if (name == "ShadowCascadeReach" && u.type == eUniformType::kFloat4) {
            // A point takes the fourth cascade only before its reach, and every point that
            // gets so far lies beyond the first's, which is over 0: a reach not over 0 (or no
            // number) is taken by none.
            key = EffectVariantSet(key, kShadowFourthCascade, f[3] > 0.0f ? kOn : kOff);
        } else if (name == "ShadowMapMatrix" && u.type == eUniformType::kFloat4x4) {
            bool zero = true;
            for (float x : f) zero = zero && x == 0.0f;
            key = EffectVariantSet(key, kShadowMap, zero ? kOff : kOn);
        }
    }
    if (dirty) key = EffectVariantSet(key, kDirt, kOn);
    else if (sectorsRead == 0x3Fu && !unsure) key = EffectVariantSet(key, kDirt, kOff);
    if (harmonics == kOn || ambientProbe == kOn) key = EffectVariantSet(key, kLightProbes, kOn);
    else if (harmonics == kOff || ambientProbe == kOff) key = EffectVariantSet(key, kLightProbes, kOff);
    return key;
}

const char* GlEffectVariant::NameOf(eSwitch which)
{
    switch (which) {
    case kWet: return "ENGINE_WET";
    case kWorldLight: return "ENGINE_WORLD_LIGHT";
    case kLightProbes: return "ENGINE_LIGHT_PROBES";
    case kShadowMap: return "ENGINE_SHADOW_MAP";
    case kShadowFading: return "ENGINE_SHADOW_FADING";
    case kShadowExp: return "ENGINE_SHADOW_EXP";
    case kShadowFourthCascade: return "ENGINE_SHADOW_FOURTH_CASCADE";
    case kDirt: return "ENGINE_DIRT";
    case kSwitchCount: break;
    }
    return "";
}

std::string GlEffectVariant::DefinesOf(uint32_t key, const CEffect::Pass& pass)
{
    std::string lines;
    for (uint32_t i = 0; i < kSwitchCount; ++i) {
        const eState state = StateOf(key, eSwitch(i));
        if (state == kUnset) continue;
        lines += std::string("#define ") + NameOf(eSwitch(i)) + (state == kOn ? " 1\n" : " 0\n");
    }
    for (uint32_t i = 0; i < pass.samplers.size(); ++i)
        if (IsWhiteSampler(key, i)) lines += std::string("#define ENGINE_WHITE_") + pass.samplers[i].name.c_str() + " 1\n";
    for (uint32_t i = 0; i < pass.samplers.size(); ++i)
        if (IsDepthSampler(key, i)) lines += std::string("#define ENGINE_DEPTH_") + pass.samplers[i].name.c_str() + " 1\n";
    return lines;
}

} // namespace ZUN
