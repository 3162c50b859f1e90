// The variant key of a pass's engine values: each switch set only where the values decide the
// program's branch as the program would (a wetness over 0, a light slot used and pointing
// somewhere, probes not all zero, a shadow map's matrix, a fourth cascade's reach), unset where
// they cannot tell or the pass has no such value; the white samplers; the #define lines a key
// hands the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/Effect.h"
#include "platform/render/gl/GlEffectVariant.h"

namespace {

using ZUN::GlEffectVariant;

ZUN::CEffect::Uniform VariantTestUniform(const char* name, ZUN::eUniformType type, uint32_t count, bool engine)
{
    ZUN::CEffect::Uniform u;
    u.name = name;
    u.type = type;
    u.count = count;
    u.byteSize = ZUN::UniformTypeBytes(type) * count;
    u.source = engine ? ZUN::CEffect::kFromEngine : ZUN::CEffect::kFromMaterial;
    return u;
}

// A pass as the sample's mesh effect has it: a matrix, the material's colour between the
// engine's values, the wetness, one light slot, the probes and the shadow map's matrix.
ZUN::CEffect::Pass VariantTestPass()
{
    using T = ZUN::eUniformType;
    ZUN::CEffect::Pass pass;
    pass.uniforms = {VariantTestUniform("WorldViewProjection", T::kFloat4x4, 1, true),
                     VariantTestUniform("Diffuse", T::kFloat4, 1, false),
                     VariantTestUniform("WetSurface", T::kFloat4, 2, true),
                     VariantTestUniform("LightDirections", T::kFloat4, 1, true),
                     VariantTestUniform("LightProbes", T::kFloat4, 9, true),
                     VariantTestUniform("ShadowMapMatrix", T::kFloat4x4, 1, true)};
    return pass;
}

// The engine's bytes of that pass: WorldViewProjection at 0, WetSurface at 64, LightDirections
// at 96, LightProbes at 112, ShadowMapMatrix at 256.
struct VariantTestValues {
    float wetness = 0.0f;
    float light[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float probe[3] = {0.0f, 0.0f, 0.0f};
    float shadowCorner = 0.0f; // one element of the shadow map's matrix
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes(320, 0);
        std::memcpy(&bytes[64], &wetness, 4);
        std::memcpy(&bytes[96], light, sizeof light);
        std::memcpy(&bytes[112], probe, sizeof probe);
        std::memcpy(&bytes[256 + 60], &shadowCorner, 4);
        return bytes;
    }
};

} // namespace

TEST(GlEffectVariantKey, EachSwitchFollowsTheValueItsBranchReadsAndStaysUnsetWhereItCannotTell)
{
    using S = GlEffectVariant;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        VariantTestValues values;
        S::eState wet, light, probes, shadow;
    };
    const Case cases[] = {
        {"dry, no light, no probes, no map", {}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"wet", {0.5f}, S::kOn, S::kOff, S::kOff, S::kOff},
        {"a wetness below 0 is dry", {-1.0f}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"a wetness of no number is dry", {nan}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"a light set", {0.0f, {0.0f, -1.0f, 0.0f, 1.0f}}, S::kOff, S::kOn, S::kOff, S::kOff},
        {"a light slot unused (w 0)", {0.0f, {0.0f, -1.0f, 0.0f, 0.0f}}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"a light of no length", {0.0f, {0.0f, 0.0f, 0.0f, 1.0f}}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"a light with a part of no number", {0.0f, {nan, 1.0f, 0.0f, 1.0f}}, S::kOff, S::kOff, S::kOff, S::kOff},
        {"a light of endless length", {0.0f, {inf, 0.0f, 0.0f, 1.0f}}, S::kOff, S::kOn, S::kOff, S::kOff},
        {"a light too short to be sure of", {0.0f, {1e-20f, 0.0f, 0.0f, 1.0f}}, S::kOff, S::kUnset, S::kOff, S::kOff},
        {"probes", {0.0f, {}, {0.0f, 0.0f, 0.2f}}, S::kOff, S::kOff, S::kOn, S::kOff},
        {"a shadow map", {0.0f, {}, {}, 1.0f}, S::kOff, S::kOff, S::kOff, S::kOn},
    };
    const ZUN::CEffect::Pass pass = VariantTestPass();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = c.values.Bytes();
        const uint32_t key = S::KeyOf(pass, bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(c.wet, S::StateOf(key, S::kWet));
        EXPECT_EQ(c.light, S::StateOf(key, S::kWorldLight));
        EXPECT_EQ(c.probes, S::StateOf(key, S::kLightProbes));
        EXPECT_EQ(c.shadow, S::StateOf(key, S::kShadowMap));
    }
}

TEST(GlEffectVariantKey, APassWithoutAValueOrWithItsBytesCutShortLeavesItsSwitchUnset)
{
    using S = GlEffectVariant;
    ZUN::CEffect::Pass pass = VariantTestPass();
    VariantTestValues values;
    values.wetness = 1.0f;
    const std::vector<uint8_t> bytes = values.Bytes();
    // Cut after the wetness: the light, the probes and the map are not known.
    uint32_t key = S::KeyOf(pass, bytes.data(), 96);
    EXPECT_EQ(S::kOn, S::StateOf(key, S::kWet));
    EXPECT_EQ(S::kUnset, S::StateOf(key, S::kWorldLight));
    EXPECT_EQ(S::kUnset, S::StateOf(key, S::kLightProbes));
    EXPECT_EQ(S::kUnset, S::StateOf(key, S::kShadowMap));
    // Without the wetness among its values (a pass of another program) the switch is unset
    // and the rest is read at their own places.
    pass.uniforms.erase(pass.uniforms.begin() + 2);
    std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + 64);
    shorter.insert(shorter.end(), bytes.begin() + 96, bytes.end());
    key = S::KeyOf(pass, shorter.data(), uint32_t(shorter.size()));
    EXPECT_EQ(S::kUnset, S::StateOf(key, S::kWet));
    EXPECT_EQ(S::kOff, S::StateOf(key, S::kWorldLight));
    // A material's value of an engine value's name decides nothing.
    ZUN::CEffect::Pass own;
    own.uniforms = {VariantTestUniform("WetSurface", ZUN::eUniformType::kFloat4, 2, false)};
    EXPECT_EQ(0u, S::KeyOf(own, bytes.data(), uint32_t(bytes.size())));
}

// The probes' step is left out only where neither the harmonics nor the ambient probe's six
// colours have light (a probe-lit pass reads both); the shadows' fading step only where the
// fade runs over no distance.
TEST(GlEffectVariantKey, TheProbesStepNeedsBothProbesDarkAndTheFadingStepADistance)
{
    using S = GlEffectVariant;
    using T = ZUN::eUniformType;
    ZUN::CEffect::Pass pass;
    pass.uniforms = {VariantTestUniform("LightProbes", T::kFloat4, 9, true),
                     VariantTestUniform("AmbientProbe", T::kFloat4, 6, true),
                     VariantTestUniform("ShadowFading", T::kFloat4, 1, true)};
    // LightProbes at 0, AmbientProbe at 144 (its colours 16 apart), ShadowFading at 240.
    const struct {
        const char* what;
        float harmonic, axisColour, fadeLength;
        S::eState probes, fading;
    } cases[] = {
        {"both dark, no fade", 0.0f, 0.0f, 0.0f, S::kOff, S::kOff},
        {"harmonics only", 0.3f, 0.0f, 0.0f, S::kOn, S::kOff},
        {"the ambient probe's colours only", 0.0f, 0.6f, 0.0f, S::kOn, S::kOff},
        {"both", 0.3f, 0.6f, 0.0f, S::kOn, S::kOff},
        {"a fade over 30 m", 0.0f, 0.0f, 30.0f, S::kOff, S::kOn},
        {"a fade over a negative distance is none", 0.0f, 0.0f, -2.0f, S::kOff, S::kOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(256, 0);
        std::memcpy(&bytes[0], &c.harmonic, 4);
        // The colour along -z, the last of the six.
        std::memcpy(&bytes[144 + 5 * 16 + 8], &c.axisColour, 4);
        const float fade[2] = {100.0f, c.fadeLength};
        std::memcpy(&bytes[240], fade, sizeof fade);
        const uint32_t key = S::KeyOf(pass, bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(c.probes, S::StateOf(key, S::kLightProbes));
        EXPECT_EQ(c.fading, S::StateOf(key, S::kShadowFading));
    }
    // A pass reading fewer of the probe's colours cannot be told dark: the step stays.
    pass.uniforms[1] = VariantTestUniform("AmbientProbe", T::kFloat4, 3, true);
    pass.uniforms.pop_back();
    const std::vector<uint8_t> dark(192, 0);
    EXPECT_EQ(S::kOn, S::StateOf(S::KeyOf(pass, dark.data(), uint32_t(dark.size())), S::kLightProbes));
    EXPECT_NE(std::string::npos, S::DefinesOf(S::KeyOf(pass, dark.data(), uint32_t(dark.size())), pass)
                                     .find("#define ENGINE_LIGHT_PROBES 1"));
}

TEST(GlEffectVariantKey, AKeysDefinesNameItsSetSwitchesAndWhiteSamplers)
{
    using S = GlEffectVariant;
    ZUN::CEffect::Pass pass = VariantTestPass();
    pass.samplers.resize(2);
    pass.samplers[0].name = "DiffuseMap";
    pass.samplers[1].name = "ShadowMap";
    VariantTestValues values;
    values.light[1] = -1.0f;
    values.light[3] = 1.0f;
    const std::vector<uint8_t> bytes = values.Bytes();
    const uint32_t key = S::WithWhiteSampler(S::KeyOf(pass, bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ("#define ENGINE_WET 0\n#define ENGINE_WORLD_LIGHT 1\n#define ENGINE_LIGHT_PROBES 0\n"
              "#define ENGINE_SHADOW_MAP 0\n#define ENGINE_WHITE_DiffuseMap 1\n",
              S::DefinesOf(key, pass));
    EXPECT_TRUE(S::IsWhiteSampler(key, 0));
    EXPECT_FALSE(S::IsWhiteSampler(key, 1));
    EXPECT_EQ("", S::DefinesOf(0, pass));
    // A sampler reading a depth texture is named after the white ones, in a key of its own.
    const uint32_t depthKey = S::WithDepthSampler(key, 1);
    EXPECT_EQ(S::DefinesOf(key, pass) + "#define ENGINE_DEPTH_ShadowMap 1\n", S::DefinesOf(depthKey, pass));
    EXPECT_TRUE(S::IsDepthSampler(depthKey, 1));
    EXPECT_FALSE(S::IsDepthSampler(depthKey, 0));
    EXPECT_FALSE(S::IsDepthSampler(key, 1));
    EXPECT_TRUE(S::IsWhiteSampler(depthKey, 0));
    EXPECT_NE(key, depthKey);
    // Keys differ with the values, so each variant is kept apart.
    values.wetness = 1.0f;
    const std::vector<uint8_t> wet = values.Bytes();
    EXPECT_NE(key, S::WithWhiteSampler(S::KeyOf(pass, wet.data(), uint32_t(wet.size())), 0));
}

// The shadows' falloff strength is the material's (the world sets it on every material that
// declares it): read from the material's own bytes, between the engine's values in the pass's
// order; over 0 the program takes the falloff, else the plain comparison.
TEST(GlEffectVariantKey, TheShadowFalloffSwitchFollowsTheMaterialsStrength)
{
    using S = GlEffectVariant;
    using T = ZUN::eUniformType;
    ZUN::CEffect::Pass pass;
    pass.uniforms = {VariantTestUniform("Diffuse", T::kFloat4, 1, false),
                     VariantTestUniform("WetSurface", T::kFloat4, 2, true),
                     VariantTestUniform("ShadowExpStrength", T::kFloat, 1, false),
                     VariantTestUniform("ShadowFading", T::kFloat4, 1, true)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float strength;
        uint32_t materialBytes; // 20: the colour and the strength
        S::eState falloff;
    } cases[] = {
        {"a strength of 350", 350.0f, 20, S::kOn},
        {"a strength of 0", 0.0f, 20, S::kOff},
        {"a strength below 0", -5.0f, 20, S::kOff},
        {"a strength of no number", nan, 20, S::kOff},
        {"the material's bytes cut before the strength", 350.0f, 16, S::kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> material(20, 0);
        std::memcpy(&material[16], &c.strength, 4);
        std::vector<uint8_t> engine(48, 0);
        const float fade[2] = {100.0f, 30.0f};
        std::memcpy(&engine[32], fade, sizeof fade);
        const uint32_t key = S::KeyOf(pass, engine.data(), uint32_t(engine.size()), material.data(), c.materialBytes);
        EXPECT_EQ(c.falloff, S::StateOf(key, S::kShadowExp));
        // The engine's values are read at their own places whatever the material holds.
        EXPECT_EQ(S::kOn, S::StateOf(key, S::kShadowFading));
    }
    // Without the material's bytes the switch is unset, and a key that sets it says so.
    std::vector<uint8_t> engine(48, 0);
    EXPECT_EQ(S::kUnset, S::StateOf(S::KeyOf(pass, engine.data(), uint32_t(engine.size())), S::kShadowExp));
    std::vector<uint8_t> material(20, 0);
    const float strength = 1000.0f;
    std::memcpy(&material[16], &strength, 4);
    const uint32_t key = S::KeyOf(pass, engine.data(), uint32_t(engine.size()), material.data(), 20);
    EXPECT_NE(std::string::npos, S::DefinesOf(key, pass).find("#define ENGINE_SHADOW_EXP 1\n"));
}

// A car's paint takes its dirt's code only where a sector holds a level: the six sectors are
// the material's, the greatest of each one's coarse, fine and scratch level (its first, second
// and fourth values) decides; a level of no number, or a sector not among the bytes, leaves the
// program's own test.
TEST(GlEffectVariantKey, TheDirtSwitchFollowsTheMaterialsSectorLevels)
{
    using S = GlEffectVariant;
    using T = ZUN::eUniformType;
    ZUN::CEffect::Pass pass;
    const char* sectors[6] = {"DirtFrontLeft", "DirtFrontRight", "DirtMiddleLeft", "DirtMiddleRight", "DirtRearLeft", "DirtRearRight"};
    pass.uniforms = {VariantTestUniform("WetSurface", T::kFloat4, 2, true)};
    for (const char* name : sectors) pass.uniforms.push_back(VariantTestUniform(name, T::kFloat4, 1, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        uint32_t sector, component;
        float level;
        uint32_t materialBytes; // 96: all six
        S::eState dirt;
    } cases[] = {
        {"clean", 0, 0, 0.0f, 96, S::kOff},
        {"mud on the rear right", 5, 0, 0.3f, 96, S::kOn},
        {"dust on the front left", 0, 1, 0.01f, 96, S::kOn},
        {"scratches in the middle", 3, 3, 1.0f, 96, S::kOn},
        {"the third value, which no layer takes", 2, 2, 1.0f, 96, S::kOff},
        {"a level below 0 (a part not covering the sector)", 1, 0, -1.0f, 96, S::kOff},
        {"a level of no number", 4, 1, nan, 96, S::kUnset},
        {"the bytes cut before the last sector", 0, 0, 0.0f, 80, S::kUnset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> material(96, 0);
        std::memcpy(&material[16 * c.sector + 4 * c.component], &c.level, 4);
        std::vector<uint8_t> engine(32, 0);
        const uint32_t key = S::KeyOf(pass, engine.data(), uint32_t(engine.size()), material.data(), c.materialBytes);
        EXPECT_EQ(c.dirt, S::StateOf(key, S::kDirt));
        EXPECT_EQ(S::kOff, S::StateOf(key, S::kWet)) << "the engine's values at their own places";
        if (c.dirt != S::kUnset)
            EXPECT_NE(std::string::npos,
                      S::DefinesOf(key, pass).find(c.dirt == S::kOn ? "#define ENGINE_DIRT 1\n" : "#define ENGINE_DIRT 0\n"));
    }
}

// A point takes the fourth cascade only before that cascade's reach and past the first's, which
// is over 0: a fourth reach not over 0 (none drawn) or of no number is taken by none, and the
// program may carry no point for it.
TEST(GlEffectVariantKey, TheFourthCascadeSwitchFollowsItsReach)
{
    using S = GlEffectVariant;
    using T = ZUN::eUniformType;
    ZUN::CEffect::Pass pass;
    pass.uniforms = {VariantTestUniform("ShadowMapShading", T::kFloat4, 4, true),
                     VariantTestUniform("ShadowCascadeReach", T::kFloat4, 1, true)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float reach[4];
        S::eState fourth;
    } cases[] = {
        {"four drawn (the stages' settings with the view reaching 700 m)", {16.0f, 60.0f, 200.0f, 700.0f}, S::kOn},
        {"three drawn", {16.0f, 60.0f, 200.0f, 0.0f}, S::kOff},
        {"one drawn", {45.0f, 0.0f, 0.0f, 0.0f}, S::kOff},
        {"none drawn", {0.0f, 0.0f, 0.0f, 0.0f}, S::kOff},
        {"a fourth reach below 0", {16.0f, 60.0f, 200.0f, -3.0f}, S::kOff},
        {"a fourth reach of no number", {16.0f, 60.0f, 200.0f, nan}, S::kOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(80, 0);
        std::memcpy(&bytes[64], c.reach, sizeof c.reach);
        const uint32_t key = S::KeyOf(pass, bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(c.fourth, S::StateOf(key, S::kShadowFourthCascade));
        EXPECT_NE(std::string::npos, S::DefinesOf(key, pass).find(std::string("#define ENGINE_SHADOW_FOURTH_CASCADE ") +
                                                                   (c.fourth == S::kOn ? "1\n" : "0\n")));
    }
    // Cut before the reach, or a pass without it: unset.
    const std::vector<uint8_t> bytes(80, 0);
    EXPECT_EQ(S::kUnset, S::StateOf(S::KeyOf(pass, bytes.data(), 64), S::kShadowFourthCascade));
    pass.uniforms.pop_back();
    EXPECT_EQ(S::kUnset, S::StateOf(S::KeyOf(pass, bytes.data(), 64), S::kShadowFourthCascade));
}
