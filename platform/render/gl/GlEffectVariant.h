// Which of an effect program's steps a draw's engine values leave nothing to do: a dry world
// (no wetness), no world light set, no light probes, no shadow map, no fading of the shadows, the shadows'
// exponential falloff or their plain comparison (whichever the strength leaves out), the shadow map's fourth
// cascade where none was drawn, a car's paint with no dirt on any sector. The software rasteriser
// runs the code behind a branch on a uniform whether the branch is taken or not, so a step
// that cannot change a pixel costs nothing only when it is left out of the program: the
// backend compiles one variant of a pass's program per key, the key's switches handed to it
// as #defines ("ENGINE_WET" 0 or 1 and so on), each at its first use. A sampler that reads
// the backend's white texture (a material without that picture) is said by
// "ENGINE_WHITE_" and its name: a program may take 1 for what it would have read. A sampler
// that reads a depth texture in place of the colour target the pass names (a shadow map whose
// depths only its depth buffer holds) is said by "ENGINE_DEPTH_" and its name: the program
// may read it as a shadow sampler (compared with a depth, the 2 x 2 texels round the point
// weighed by the filter), or as it is (its depth in red).
//
// A switch is set only where the engine values decide the program's branch exactly as the
// program itself would (a value the branch reads as "off" makes the switch 0; one it reads
// as "on", 1); a value it cannot tell so (a light direction too short to be sure of, a pass
// without that value) leaves the switch unset and the program as written, branches and all.
#pragma once
#include <cstdint>
#include <string>

#include "platform/render/Effect.h"

namespace ZUN {

class GlEffectVariant {
public:
    enum eSwitch : uint32_t {
        kWet,        // "WetSurface": a wetness over 0
        kWorldLight, // "LightDirections": the first light's slot used and facing somewhere
        kLightProbes,// "LightProbes": the first band not all zero, or "AmbientProbe": a colour not black
        kShadowMap,  // "ShadowMapMatrix": not all zero (all zero puts every point outside the map)
        kShadowFading, // "ShadowFading": a fade over some distance
        kShadowExp,  // "ShadowExpStrength" (the material's): a strength over 0, the falloff taken
        kShadowFourthCascade, // "ShadowCascadeReach": the fourth cascade's reach over 0 (else no point takes it)
        kDirt,       // the material's six sectors ("DirtFrontLeft" ...): a dirt or scratch level over 0
        kSwitchCount
    };
    // Each switch takes two bits of a key: unset, 0 or 1.
    enum eState : uint32_t { kUnset = 0, kOff = 2, kOn = 3 };
    static constexpr uint32_t kWhiteShift = 16, kWhiteSamplers = 8;
    static constexpr uint32_t kDepthShift = 24, kDepthSamplers = 8;

    // The key of the pass's engine values (`engine`, `engineBytes` of them, laid in the
    // order of the pass's engine uniforms) and of the material's (`material`, in the order of
    // its own uniforms; only the shadows' falloff strength and the dirt's sectors are read
    // there); 0 when none of them decides a switch.
    static uint32_t KeyOf(const CEffect::Pass& pass, const uint8_t* engine, uint32_t engineBytes,
                          const uint8_t* material = nullptr, uint32_t materialBytes = 0);
    static eState StateOf(uint32_t key, eSwitch which) { return eState((key >> (2 * which)) & 3u); }
    // The key with the pass's sampler `index` (below CEffect::kMaxSamplers) reading white.
    static uint32_t WithWhiteSampler(uint32_t key, uint32_t index)
    {
        return index < kWhiteSamplers ? key | (1u << (kWhiteShift + index)) : key;
    }
    static bool IsWhiteSampler(uint32_t key, uint32_t index)
    {
        return index < kWhiteSamplers && (key >> (kWhiteShift + index) & 1u) != 0;
    }
    // The key with the pass's sampler `index` reading a depth texture.
    static uint32_t WithDepthSampler(uint32_t key, uint32_t index)
    {
        return index < kDepthSamplers ? key | (1u << (kDepthShift + index)) : key;
    }
    static bool IsDepthSampler(uint32_t key, uint32_t index)
    {
        return index < kDepthSamplers && (key >> (kDepthShift + index) & 1u) != 0;
    }
    // The #define lines of the key's set switches ("#define ENGINE_WET 0\n" ...) and white
    // samplers ("#define ENGINE_WHITE_DiffuseMap 1\n") and depth samplers ("#define ENGINE_DEPTH_ShadowMap 1\n")
    // of the pass.
    static std::string DefinesOf(uint32_t key, const CEffect::Pass& pass);
    // The name a switch is handed to the program by.
    static const char* NameOf(eSwitch which);
};

} // namespace ZUN
