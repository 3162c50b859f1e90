// The values the engine hands every effect by name: a uniform of an effect file that names
// one of these is filled by the device (transforms of the draw, the skin palette, the
// frame's ambient, lights, probes and times, the shadow map's matrix, the target's size)
// instead of by the material.
#pragma once
#include <cstdint>
#include <string_view>

namespace ZUN {

enum class eUniformType : uint8_t { kFloat, kFloat2, kFloat3, kFloat4, kFloat4x4 };

// Bytes of one value of the type.
constexpr uint32_t UniformTypeBytes(eUniformType type)
{
    switch (type) {
    case eUniformType::kFloat: return 4;
    case eUniformType::kFloat2: return 8;
    case eUniformType::kFloat3: return 12;
    case eUniformType::kFloat4: return 16;
    case eUniformType::kFloat4x4: return 64;
    }
    return 0;
}

enum class eEngineValue : uint8_t {
    kWorld,               // float4x4: the draw's world transform
    kView,                // float4x4
    kProjection,          // float4x4
    kWorldView,           // float4x4
    kViewProjection,      // float4x4
    kWorldViewProjection, // float4x4
    kInverseView,         // float4x4: the camera's world matrix
    kSkinPalette,         // float4x4[n]: the bone matrices of a skinned draw
    kAmbient,             // float4: the frame's ambient colour
    kLightDirections,     // float4[8]: direction of each light slot (w 0 when empty)
    kLightColours,        // float4[8]
    kLightProbes,         // float4[9]: spherical-harmonics coefficients, scaled
    kTimes,               // float2: total and elapsed time of the frame, seconds
    kShadowMapMatrix,     // float4x4[4]: world to shadow-map texture space, a matrix per drawn cascade
    kTargetSize,          // float4: width, height and their inverses of the bound target
    kShadowMapShading,    // float4[4]: the shadow map's texel width and height, each cascade's constant and slope biases
    kWetSurface,          // float4[2]: how wet the surfaces are (SWetSurface) and the sky they reflect
    kWaterSurface,        // float4[2]: the sky a water surface mirrors (SWaterSurface)
    kHeightMapRect,       // float4: the world rectangle the height map covers (x, z, width, depth)
    kHeightMapStartRange, // float4: the height map's lowest height and range (0, 0 after them)
    kShadowCascadeReach,  // float4: how far along the view each drawn cascade reaches (0: not drawn)
    kAmbientProbe,        // float4[6]: the ambient probe's colours along +x, -x, +y, -y, +z, -z
    kProbeScales,         // float4[2]: the lights' and the probes' intensity scales, per channel
    kShadowFading,        // float4: where the dynamic shadows start to fade (metres along the view) and over how far
    kHeightMapTesselUV,   // float4: a terrain sub-mesh's share of its patch's pictures (scale x, z; offset x, z)
};

struct SEngineValue {
    eEngineValue value;
    const char* name;
    eUniformType type;
    uint32_t count; // 1, or the array's length
};

constexpr SEngineValue kEngineValues[] = {
    {eEngineValue::kWorld, "World", eUniformType::kFloat4x4, 1},
    {eEngineValue::kView, "View", eUniformType::kFloat4x4, 1},
    {eEngineValue::kProjection, "Projection", eUniformType::kFloat4x4, 1},
    {eEngineValue::kWorldView, "WorldView", eUniformType::kFloat4x4, 1},
    {eEngineValue::kViewProjection, "ViewProjection", eUniformType::kFloat4x4, 1},
    {eEngineValue::kWorldViewProjection, "WorldViewProjection", eUniformType::kFloat4x4, 1},
    {eEngineValue::kInverseView, "InverseView", eUniformType::kFloat4x4, 1},
    {eEngineValue::kSkinPalette, "SkinPalette", eUniformType::kFloat4x4, 64},
    {eEngineValue::kAmbient, "GlobalAmbient", eUniformType::kFloat4, 1},
    {eEngineValue::kLightDirections, "LightDirections", eUniformType::kFloat4, 8},
    {eEngineValue::kLightColours, "LightColours", eUniformType::kFloat4, 8},
    {eEngineValue::kLightProbes, "LightProbes", eUniformType::kFloat4, 9},
    {eEngineValue::kTimes, "Times", eUniformType::kFloat2, 1},
    {eEngineValue::kShadowMapMatrix, "ShadowMapMatrix", eUniformType::kFloat4x4, 4},
    {eEngineValue::kTargetSize, "TargetSize", eUniformType::kFloat4, 1},
    {eEngineValue::kShadowMapShading, "ShadowMapShading", eUniformType::kFloat4, 4},
    {eEngineValue::kWetSurface, "WetSurface", eUniformType::kFloat4, 2},
    {eEngineValue::kWaterSurface, "WaterSurface", eUniformType::kFloat4, 2},
    {eEngineValue::kHeightMapRect, "HeightMapRect", eUniformType::kFloat4, 1},
    {eEngineValue::kHeightMapStartRange, "HeightMapStartRange", eUniformType::kFloat4, 1},
    {eEngineValue::kShadowCascadeReach, "ShadowCascadeReach", eUniformType::kFloat4, 1},
    {eEngineValue::kAmbientProbe, "AmbientProbe", eUniformType::kFloat4, 6},
    {eEngineValue::kProbeScales, "ProbeScales", eUniformType::kFloat4, 2},
    {eEngineValue::kShadowFading, "ShadowFading", eUniformType::kFloat4, 1},
    {eEngineValue::kHeightMapTesselUV, "HeightMapTesselUVScaleOffset", eUniformType::kFloat4, 1},
};

// How wet the world's surfaces are under rain, as an effect reads it ("WetSurface"): the
// first vector (wetness 0..1; the share of the sky a wet face reflects; how much that share
// follows the Fresnel term, 0 the same at every angle, 1 nothing head-on and all of it at a
// grazing look; how much darker the wet colour is, 0..1), the second the sky's colour the
// surfaces reflect (r, g, b, 0 .. 1). A dry world has wetness 0.
struct SWetSurface {
    float wetness = 0.0f;
    float reflection = 0.0f;
    float fresnelWeight = 0.0f;
    float darkening = 0.0f;
    float sky[3] = {0.0f, 0.0f, 0.0f};
    bool operator==(const SWetSurface&) const = default;
};

// The sky a water surface mirrors, as an effect reads it ("WaterSurface"): the first vector
// the sky's colour at the horizon (r, g, b, 0 .. 1) and the share of it the water mirrors
// (0 .. 1: 0, the water's own colour alone), the second the sky's colour overhead. A world
// without water sections hands 0.
struct SWaterSurface {
    float horizon[3] = {0.0f, 0.0f, 0.0f};
    float reflection = 0.0f;
    float zenith[3] = {0.0f, 0.0f, 0.0f};
    bool operator==(const SWaterSurface&) const = default;
};

// The engine value of that name (exact case), or null.
constexpr const SEngineValue* FindEngineValue(std::string_view name)
{
    for (const SEngineValue& v : kEngineValues)
        if (name == v.name) return &v;
    return nullptr;
}

// Textures the engine hands effects by sampler name.
enum class eEngineTexture : uint8_t { kNone, kShadowMap, kReflectionMap, kHeightMap };

} // namespace ZUN
