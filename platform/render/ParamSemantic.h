// Shader parameter semantics: one 32-bit id per meaning of a parameter. Engine semantics
// are fixed numbers; a named semantic gets its id from the name (always below 2^31, the
// range of the fixed ones).
#pragma once
#include <cstdint>

#include "platform/engine/Hash.h"

namespace ZUN::Graphics {

enum eParamSemantic : uint32_t {
    kSemanticAmbient = 0x100,
    kSemanticDiffuse = 0x101,
    kSemanticSpecular = 0x102,
    kSemanticEmissive = 0x103,
    kSemanticSpecularPower = 0x104,
    kSemanticAlphaReference = 0x105,
    kSemanticDiffuseMap = 0x200,
    kSemanticNormalMap = 0x201,
    kSemanticSpecularMap = 0x202,
    kSemanticEnvironmentMap = 0x203,
    kSemanticLightMap = 0x204,
    kSemanticDetailMap = 0x205,
    // What the world's environment gives the materials of its objects: the ambient colour
    // an object's ambient light is tinted by, how dark its shadows are (0 none, 1 the light
    // all taken) and over what share of the shadow map's last cascade's reach they fade out.
    kSemanticAmbientColour = 0x6352236B,
    kSemanticShadowIntensity = 0x6B0FCF91,
    kSemanticShadowFade = 0x219CBFCB,
    // The colour the sun's light on an object is tinted by and how sharply that light falls
    // off across the faces turned partly away from it; how strongly the vertices' paint
    // colours an object; the share of the ambient light (the light the world gives back)
    // an object takes, channel by channel.
    kSemanticDiffuseColour = 0x7B73FD5E,
    kSemanticDiffuseContrast = 0x2952626F,
    kSemanticVertexPaint = 0x210395A3,
    kSemanticGlobalIllumination = 0x012E0385,
    // The colour the ambient light takes towards the horizon (on faces turned sideways), and
    // the sky's own light from above (its colour times its strength in alpha).
    kSemanticHorizonColour = 0x0824060D,
    kSemanticSkyLight = 0x535329EB,
    // How hard a shadow falls off behind its caster in the shadow map's depth (none: the plain
    // comparison), and the lift given to every shadowed point's light before it.
    kSemanticShadowExpStrength = 0x483A33A9,
    kSemanticShadowExpBias = 0x06C86816,
    // A car's paint: the share of the sky and the sun it mirrors (the world's reflection amount
    // times the paint's own reflectivity, which the vehicle graphics scale by the
    // environment's), how much of that share follows the Fresnel term (0 none: the same
    // looking down on the paint as along it), and the share of the sun's light the paint's own
    // colour takes (its diffuse level, 1 all of it).
    kSemanticReflectionAmount = 0x5018EAB8,
    kSemanticFresnelReflection = 0x482E9E8F,
    kSemanticEnvReflectivity = 0x26B958FC,
    kSemanticMaterialDiffuseLevel = 0x51895D14,
    // More of a car's paint: the share of its highlight (the sun's glint) it shows (1 all of
    // it), how much of the world's Fresnel share it keeps (its Fresnel remover: 1 all of it,
    // none the same share at every angle) and how steeply the Fresnel term rises towards the
    // grazing look (its falloff: 1 Schlick's fifth power, more held closer to the grazing
    // look); and, for every dynamic object, the level its light falls to on the side turned
    // away from the sun (1 the ambient light as it is) and how its share of the sun's light
    // falls towards its outline as seen (1 not at all, 2 as the cosine to the eye).
    kSemanticMaterialSpecularLevel = 0x57BC44A6,
    kSemanticFresnelRemover = 0x2BB5EFB8,
    kSemanticFresnelFalloff = 0x3544B58D,
    kSemanticDiffuseMinLevel = 0x25B0F35C,
    kSemanticDiffuseViewDependantFalloff = 0x593630C8,
    // How far the water's ripples bend its mirror of the world over it (0 not at all, 1 the
    // most; the world's environment gives it to every object).
    kSemanticPerturbationWater = 0x6A76627D,
    // How far a normal map's tilt bends a mirror of the world: the share of the bend taken
    // away (the perturbation reduction, 0 none, 1 all of it) and the bend a unit of tilt
    // makes (as a share of the picture); and the least and the most a tilted point's bend
    // reaches, as shares of the picture (the world's environment gives both to every object).
    kSemanticReflectionPerturbation = 0x729320CC,
    kSemanticPerturbationRange = 0x148ACCF4,
    // A car's dirt and damage, which the car's graphics write: the coarse and fine dirt and
    // the scratch level of each of the body's six sectors (front, middle and rear, each left
    // then right; in the first, second and fourth values), the three planes that split the body
    // into them (front, rear and median, a b c d in the object's space), and for the mud, the
    // dust and the scratches (in the first, second and fourth values where one value holds
    // all three) how much each layer shows, how hard its edge is, its colour and the levels of
    // its diffuse light, its mirror, its glint and its glint's gloss.
    kSemanticDirtFrontLeft = 0x0FD6BE00,
    kSemanticDirtFrontRight = 0x0FD6C400,
    kSemanticDirtMiddleLeft = 0x0FD6BE07,
    kSemanticDirtMiddleRight = 0x0FD6C407,
    kSemanticDirtRearLeft = 0x0FD6BE0C,
    kSemanticDirtRearRight = 0x0FD6C40C,
    kSemanticFrontPlane = 0x16E440AF,
    kSemanticRearPlane = 0x24459728,
    kSemanticMedianPlane = 0x1FF43B69,
    kSemanticDamageAlpha = 0x75FE72E9,
    kSemanticDamageMaskHardness = 0x56379498,
    kSemanticDirtMudColor = 0x3AA1DE63,
    kSemanticDirtDustColor = 0x25699B75,
    kSemanticScratchesColor = 0x61EAD83E,
    kSemanticMudLevels = 0x388CB21B,
    kSemanticDustLevels = 0x59852822,
    kSemanticScratchLevels = 0x288FF52F,
};

class ParamSemantic {
public:
    constexpr ParamSemantic() = default;
    constexpr ParamSemantic(eParamSemantic semantic) : m_id(semantic) {}
    constexpr explicit ParamSemantic(const char* name) : m_id(Hash32(name) & 0x7FFFFFFFu) {}
    static constexpr ParamSemantic FromId(uint32_t id)
    {
        ParamSemantic s;
        s.m_id = id;
        return s;
    }
    constexpr uint32_t GetId() const { return m_id; }
    constexpr bool operator==(const ParamSemantic& o) const { return m_id == o.m_id; }
    constexpr bool operator!=(const ParamSemantic& o) const { return m_id != o.m_id; }

private:
    uint32_t m_id = 0;
};

} // namespace ZUN::Graphics
