// The sample world's program (Generic.fx): matrices come as the engine keeps them, so a
// position goes through WorldViewProjection on the left.
// The drawing backend may say, by ENGINE_WET, ENGINE_WORLD_LIGHT, ENGINE_LIGHT_PROBES,
// ENGINE_SHADOW_MAP and ENGINE_SHADOW_FADING (0 or 1), which way this draw's values take the
// branches on the wetness, the world's light, the probes, the shadow map and the shadows'
// fading: a step they leave nothing to do is then left out (the same pixels). Unset, every
// branch is taken by the values.
// ENVIRONMENT_SHADING: the pass takes the environment's values for its object ("AmbientColour",
// "ShadowIntensity", "ShadowFade", the engine's "ShadowFading", "DiffuseColour",
// "DiffuseContrast", "GlobalIllumination", "HorizonColour", "SkyLight", "ShadowExpStrength",
// "ShadowExpBias" and, painted vertex by vertex, "VertexPaint"); without it, none of them.
// PAINT (with ENVIRONMENT_SHADING): a car's own material values, its paint's mirror
// ("ReflectionAmount", "FresnelReflection", "EnvReflectivity") and its diffuse level
// ("MaterialDiffuseLevel"); its highlight's level and its Fresnel term's remover and falloff
// ("MaterialSpecularLevel", "FresnelRemover", "FresnelFalloff"), and the dynamic objects' light
// away from the sun and towards their outline ("DiffuseMinLevel", "DiffuseViewDependantFalloff").
// DIRT (with PAINT): the car's dirt and scratches laid over its paint by the body's sectors
// (see the fragment stage); the backend's ENGINE_DIRT 0 says no sector holds any, and the
// paint is then drawn as without it.
// ENGINE_WHITE_DiffuseMap: the material has no diffuse map (white is read).
[vertex]
#if defined(ENGINE_DIRT) && !ENGINE_DIRT
#undef DIRT
#endif
#ifdef DISPLACE_MAP
// The terrain section's compact grid: x and z in the patch, and where across it (0 to 1).
in vec4 inPosition;
#else
in vec3 inPosition;
#endif
in vec3 inNormal;
in vec2 inTexCoord0;
#ifdef VERTEX_COLOUR
in vec4 inColour;
#ifdef ENVIRONMENT_SHADING
// How strongly the vertices' paint colours the object: their colours times it (1 as painted;
// no number, or below none, none).
uniform float VertexPaint;
#endif
#endif
uniform mat4 WorldViewProjection;
uniform mat4 World;
#ifndef SKY
out vec3 worldPosition;
#endif
#ifdef PLANAR
// Where the point lies in the picture: the planar map holds its mirror there.
out vec4 picturePosition;
#endif
out vec3 normal;
out vec2 uv;
out vec4 colour;
out float height;
#if defined(ENVIRONMENT_SHADING) && !defined(SKY)
// How far along the view the point lies (linear over a face, so exact between its corners),
// and the shadows' fading along it as two lines the same for every point of the draw, worked
// out once a corner rather than once a pixel: how much of a shadow shows at `along` metres
// is "ShadowIntensity" times clamp(along x + y) times clamp(along z + w) (each 1 without its
// fade): the device's fading from "ShadowFading".x metres out over "ShadowFading".y, and the
// material's from "ShadowFade".x to .y of the last drawn cascade's reach.
uniform mat4 InverseView;
uniform vec4 ShadowFading;
uniform vec4 ShadowFade;
uniform vec4 ShadowCascadeReach;
out float viewDistance;
flat out vec4 shadowFadeLines;
// The environment's shading of the object, worked out once a corner: the ambient light's tint
// and share (twice "AmbientColour" times "GlobalIllumination", no number or below none none),
// tinted further towards the horizon (twice "HorizonColour" on a face turned sideways, none
// on one turned up or down, blended between by how far the corner's normal leans), and the
// sky's own light from above ("SkyLight": its colour times its strength in alpha, all of it
// on a face turned up, half on a wall, none on one turned down); the sun's tint (twice
// "DiffuseColour"), the same for every point of the draw; and how much harder than its plain
// falloff the sun's light falls across the face ("DiffuseContrast": the cosine to the sun
// raised to the contrast less one at the corner, 1 for a contrast of 1; no number, or below
// none, 1), by which the point's own cosine is multiplied. Without the probes the corner's
// whole ambient light (the frame's ambient colour tinted, and the sky light) goes on as one
// colour; with them the tint and the sky light go on apart, the probes shading the first.
uniform vec4 AmbientColour;
uniform vec4 GlobalIllumination;
uniform vec4 DiffuseColour;
uniform float DiffuseContrast;
uniform vec4 HorizonColour;
uniform vec4 SkyLight;
uniform vec4 GlobalAmbient;
uniform vec4 LightDirections[1];
out vec3 objectAmbient;
#ifdef LIGHT_PROBES
out vec3 objectSkyLight;
#endif
flat out vec3 objectDiffuse;
out float sunFalloffShare;
vec3 EnvironmentShare(vec3 v)
{
    return vec3(v.r > 0.0 ? min(v.r, 1e6) : 0.0, v.g > 0.0 ? min(v.g, 1e6) : 0.0, v.b > 0.0 ? min(v.b, 1e6) : 0.0);
}
#ifdef PAINT
// A car's paint, worked out once a corner: the share of the light round it the paint mirrors
// ("ReflectionAmount", the world's, times "EnvReflectivity", the paint's own, each held to 0
// to 1, no number none; "FresnelReflection" of that share follows Schlick's Fresnel term,
// little looking straight at the paint, all of it along it, the rest the same at every
// angle), and what it mirrors: the sky's light (the frame's ambient colour tinted as the
// object's own ambient light along the horizon, twice it straight up, and the sky light),
// and the sun's glint along the mirrored look (where the world's light is set). The share
// of the sun's light the paint's own colour takes ("MaterialDiffuseLevel", no number or
// below none none) tints the sun's light on it.
uniform float ReflectionAmount;
uniform float FresnelReflection;
uniform float EnvReflectivity;
uniform float MaterialDiffuseLevel;
uniform vec4 LightColours[1];
// The paint's highlight: the sun's glint times "MaterialSpecularLevel" (1 as it is, no number
// or below none none). Its Fresnel term: "FresnelRemover" times the world's "FresnelReflection"
// (held to 0 to 1) is the share of the mirror that follows it, which rises as the look along
// the paint to the power of five times "FresnelFalloff" (1 Schlick's; more: the rise held
// closer to the grazing look, less: spread over more of the paint; held to 0.02 to 20, no
// number 1). The dynamic object's light: on the side turned away from the sun its ambient
// light falls to "DiffuseMinLevel" of itself, evenly from the face turned to the sun (1 as it
// is; held to 0 to 64, no number 1), and the sun's light on it falls towards its outline as
// the cosine to the eye raised to "DiffuseViewDependantFalloff" less one (1 not at all; held to
// 64, no number or below none 1).
uniform float MaterialSpecularLevel;
uniform float FresnelRemover;
uniform float FresnelFalloff;
uniform float DiffuseMinLevel;
uniform float DiffuseViewDependantFalloff;
out vec4 paintMirror;
out vec3 paintGlint;
float PaintShareOf(float v) { return v > 0.0 ? min(v, 1.0) : 0.0; }
#ifdef DIRT
// The body's dirt, worked out once a corner: the point's side of each of the three planes
// that split the body into its sectors ("FrontPlane", "RearPlane", "MedianPlane", in the
// object's space: linear in the place, so exact between the corners), its place on the dirt's
// mask ("DirtMaskPlace": the object's z times x plus y across the mask, its height times z
// plus w down it: the mask seen from the side), the cosine between the mirrored look and the
// sun for the layers' own glint, and whether any sector holds dirt or scratches at all (none:
// the paint as it is).
uniform vec4 FrontPlane;
uniform vec4 RearPlane;
uniform vec4 MedianPlane;
uniform vec4 DirtMaskPlace;
uniform vec4 DirtFrontLeft;
uniform vec4 DirtFrontRight;
uniform vec4 DirtMiddleLeft;
uniform vec4 DirtMiddleRight;
uniform vec4 DirtRearLeft;
uniform vec4 DirtRearRight;
out vec3 dirtSides;
out vec2 dirtMaskPlace;
out float dirtSunCosine;
flat out float dirtShown;
float DirtOf(vec4 sector) { return max(max(sector.x, sector.y), sector.w); }
#endif
#endif
#endif
#if !defined(SKY) && !(defined(ENGINE_SHADOW_MAP) && !ENGINE_SHADOW_MAP)
// Where each cascade of the shadow map holds the point (its matrix times the world position),
// worked out once a corner: linear in the position, so exact between the corners, and no
// matrix a pixel for the fragment stage to pick and multiply. Without a fourth cascade drawn
// (ENGINE_SHADOW_FOURTH_CASCADE 0) no point takes it: three points, one fewer for the
// software rasteriser to carry to every pixel.
uniform mat4 ShadowMapMatrix[4];
#if defined(ENGINE_SHADOW_FOURTH_CASCADE) && !ENGINE_SHADOW_FOURTH_CASCADE
#define SHADOW_CASCADE_POINTS 3
#else
#define SHADOW_CASCADE_POINTS 4
#endif
out vec4 shadowMapPoint[SHADOW_CASCADE_POINTS];
#endif
#ifdef INSTANCED
// The copy's place in the object, from the instance stream: its position, its rotation (a
// quaternion x y z w) and its scale.
in vec3 inTexCoord8;
in vec4 inTexCoord9;
in float inTexCoord11;
vec3 Turned(vec3 v)
{
    vec3 t = 2.0 * cross(inTexCoord9.xyz, v);
    return v + inTexCoord9.w * t + cross(inTexCoord9.xyz, t);
}
#endif
#ifdef DISPLACE
// A terrain patch's heights picture; the metres between its texels across and along.
#include "TerrainPatchHeights.glsl"
uniform vec4 TerrainTexelSize;
#endif
#if defined(DISPLACE) || defined(DISPLACE_MAP)
// The drawn sub-mesh's share of its patch's pictures (scale across and along, then offset): the
// section's grid spans the sub-mesh, so where across the patch a grid vertex lies is its place
// in the grid scaled and moved by it (1 1 0 0 for a patch of one mesh).
uniform vec4 HeightMapTesselUVScaleOffset;
vec2 PatchShareOfGrid(vec2 inGrid)
{
    return inGrid * HeightMapTesselUVScaleOffset.xy + HeightMapTesselUVScaleOffset.zw;
}
#endif
#ifdef DISPLACE_MAP
// The height map the world rendered round the camera (Terrain.fx's "TerrainHeights"): each
// texel a share of its lowest height and range, texel (c, r) c and r texels past the
// rectangle's lowest x and z; the patch's heights picture for its colours' texels.
uniform sampler2D HeightMap;
uniform vec4 HeightMapRect;
uniform vec4 HeightMapStartRange;
uniform vec4 TerrainHeightRange;
// The metres between the patch's texels, then between its own mesh's vertices (across, along).
uniform vec4 TerrainTexelSize;
float MapHeightAt(vec2 place)
{
    vec2 size = vec2(textureSize(HeightMap, 0));
    vec2 at = (place - HeightMapRect.xy) / HeightMapRect.zw + 0.5 / size;
    return HeightMapStartRange.x + textureLod(HeightMap, at, 0.0).r * HeightMapStartRange.y;
}
// A point on the patch's border (`along` metres from `corner` in the direction `axis`, a
// border `extent` long) lies on the straight edges between its own meshes' vertices, `spacing`
// apart and on the edges of the pieces `cut` long the patch is cut into, as the neighbour off
// the map draws those meshes: no crack opens between them.
float MapBorderHeightAt(vec2 corner, vec2 axis, float along, float extent, float spacing, float cut)
{
    float lattice = floor(along / spacing + 1e-3) * spacing;
    float piece = cut > 0.0 ? floor(along / cut + 1e-3) * cut : 0.0;
    float a = clamp(max(lattice, piece), 0.0, extent);
    float b = min(min(lattice + spacing, cut > 0.0 ? piece + cut : extent), extent);
    float share = b > a ? clamp((along - a) / (b - a), 0.0, 1.0) : 0.0;
    return mix(MapHeightAt(corner + axis * a), MapHeightAt(corner + axis * b), share);
}
#endif
void main()
{
#ifdef INSTANCED
    vec3 position = Turned(inPosition * inTexCoord11) + inTexCoord8;
    vec3 facing = Turned(inNormal);
#elif defined(DISPLACE)
    // The section's grid lies flat over the patch, its texture coordinates 0 to 1 across it:
    // lifted by the patch's heights there, facing up the slope they make.
    vec2 texel = PatchShareOfGrid(inTexCoord0) * (TerrainHeightRange.zw - 1.0);
    vec3 position = vec3(inPosition.x, inPosition.y + TerrainHeightAt(texel), inPosition.z);
    float slopeX = (TerrainHeightAt(texel + vec2(1.0, 0.0)) - TerrainHeightAt(texel - vec2(1.0, 0.0))) / (2.0 * TerrainTexelSize.x);
    float slopeZ = (TerrainHeightAt(texel + vec2(0.0, 1.0)) - TerrainHeightAt(texel - vec2(0.0, 1.0))) / (2.0 * TerrainTexelSize.y);
    vec3 facing = normalize(vec3(-slopeX, 1.0, -slopeZ));
#elif defined(DISPLACE_MAP)
    // Lifted to the map's height at its place in the world, facing up the slope the map's
    // neighbouring texels make.
    vec2 place = (World * vec4(inPosition.x, 0.0, inPosition.y, 1.0)).xz;
    float lift = MapHeightAt(place);
    vec2 patchSize = TerrainTexelSize.xy * (TerrainHeightRange.zw - 1.0);
    vec2 corner = place - PatchShareOfGrid(inPosition.zw) * patchSize;
    if (TerrainTexelSize.z > 0.0 && TerrainTexelSize.w > 0.0) {
        bool acrossEdge = inPosition.w < 1e-4 || inPosition.w > 1.0 - 1e-4;
        bool alongEdge = inPosition.z < 1e-4 || inPosition.z > 1.0 - 1e-4;
        vec2 pieceSize = HeightMapTesselUVScaleOffset.xy * patchSize;
        if (acrossEdge && !alongEdge)
            lift = MapBorderHeightAt(vec2(corner.x, place.y), vec2(1.0, 0.0), place.x - corner.x, patchSize.x, TerrainTexelSize.z, pieceSize.x);
        else if (alongEdge && !acrossEdge)
            lift = MapBorderHeightAt(vec2(place.x, corner.y), vec2(0.0, 1.0), place.y - corner.y, patchSize.y, TerrainTexelSize.w, pieceSize.y);
    }
    vec3 position = vec3(inPosition.x, lift - World[3].y, inPosition.y);
    vec2 step = HeightMapRect.zw / vec2(textureSize(HeightMap, 0));
    float slopeX = (MapHeightAt(place + vec2(step.x, 0.0)) - MapHeightAt(place - vec2(step.x, 0.0))) / (2.0 * step.x);
    float slopeZ = (MapHeightAt(place + vec2(0.0, step.y)) - MapHeightAt(place - vec2(0.0, step.y))) / (2.0 * step.y);
    vec3 facing = normalize(vec3(-slopeX, 1.0, -slopeZ));
#else
    vec3 position = inPosition;
    vec3 facing = inNormal;
#endif
    gl_Position = WorldViewProjection * vec4(position, 1.0);
#ifdef PLANAR
    picturePosition = gl_Position;
#endif
#ifndef SKY
    worldPosition = (World * vec4(position, 1.0)).xyz;
#if !(defined(ENGINE_SHADOW_MAP) && !ENGINE_SHADOW_MAP)
    for (int i = 0; i < SHADOW_CASCADE_POINTS; ++i) shadowMapPoint[i] = ShadowMapMatrix[i] * vec4(worldPosition, 1.0);
#endif
#ifdef ENVIRONMENT_SHADING
    viewDistance = dot(worldPosition - InverseView[3].xyz, InverseView[2].xyz);
    vec4 lines = vec4(0.0, 1.0, 0.0, 1.0);
#if !defined(ENGINE_SHADOW_FADING) || ENGINE_SHADOW_FADING
    if (ShadowFading.y > 0.0) lines.xy = vec2(-1.0, ShadowFading.x + ShadowFading.y) / ShadowFading.y;
#endif
    float lastReach = max(max(ShadowCascadeReach.x, ShadowCascadeReach.y), max(ShadowCascadeReach.z, ShadowCascadeReach.w));
    // A fade too long for a number (or none) is none: never a line of no number.
    float fadeSpan = (ShadowFade.y - ShadowFade.x) * lastReach, fadeEnd = ShadowFade.y * lastReach;
    if (fadeSpan > 0.0 && fadeSpan < 1e30 && abs(fadeEnd) < 1e30) lines.zw = vec2(-1.0, fadeEnd) / fadeSpan;
    shadowFadeLines = lines;
    vec3 cornerNormal = mat3(World) * facing;
    float cornerUp = length(cornerNormal) > 0.0 ? normalize(cornerNormal).y : 1.0;
    vec3 towardsHorizon = mix(vec3(1.0), 2.0 * EnvironmentShare(HorizonColour.rgb), 1.0 - abs(cornerUp));
    vec3 ambientTint = 2.0 * AmbientColour.rgb * EnvironmentShare(GlobalIllumination.rgb) * towardsHorizon;
    vec3 skyLight = EnvironmentShare(SkyLight.rgb * SkyLight.a) * (0.5 + 0.5 * cornerUp);
#ifdef LIGHT_PROBES
    objectAmbient = ambientTint;
    objectSkyLight = skyLight;
#else
    objectAmbient = GlobalAmbient.rgb * ambientTint + skyLight;
#endif
    objectDiffuse = 2.0 * DiffuseColour.rgb;
    float contrast = DiffuseContrast >= 0.0 ? min(DiffuseContrast, 64.0) : 1.0;
    sunFalloffShare = 1.0;
    if (contrast != 1.0 && dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0) {
        vec3 turned = mat3(World) * facing;
        float cornerFacing = length(turned) > 0.0 ? dot(normalize(turned), -normalize(LightDirections[0].xyz)) : 1.0;
        sunFalloffShare = min(pow(max(cornerFacing, 1e-3), contrast - 1.0), 1e4);
    }
#ifdef PAINT
    objectDiffuse *= MaterialDiffuseLevel > 0.0 ? min(MaterialDiffuseLevel, 1e6) : 0.0;
    float awayLevel = DiffuseMinLevel < 0.0 ? 0.0 : DiffuseMinLevel >= 0.0 ? min(DiffuseMinLevel, 64.0) : 1.0;
    if (awayLevel != 1.0 && dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0 && dot(cornerNormal, cornerNormal) > 0.0) {
        float towardsSun = 0.5 + 0.5 * dot(normalize(cornerNormal), -normalize(LightDirections[0].xyz));
        float awayShare = mix(awayLevel, 1.0, clamp(towardsSun, 0.0, 1.0));
        objectAmbient *= awayShare;
#ifdef LIGHT_PROBES
        objectSkyLight *= awayShare;
#endif
    }
    float outlineFalloff = DiffuseViewDependantFalloff > 0.0 ? min(DiffuseViewDependantFalloff, 64.0) : 1.0;
    vec3 paintToEye = InverseView[3].xyz - worldPosition;
    if (outlineFalloff != 1.0 && dot(paintToEye, paintToEye) > 0.0 && dot(cornerNormal, cornerNormal) > 0.0)
        sunFalloffShare *= min(pow(max(dot(normalize(cornerNormal), normalize(paintToEye)), 1e-3), outlineFalloff - 1.0), 1e4);
    float paintShare = PaintShareOf(ReflectionAmount) * PaintShareOf(EnvReflectivity);
    paintMirror = vec4(0.0);
    paintGlint = vec3(0.0);
#ifdef DIRT
    dirtSunCosine = 0.0;
    dirtSides = vec3(dot(FrontPlane.xyz, position) + FrontPlane.w, dot(RearPlane.xyz, position) + RearPlane.w,
                     dot(MedianPlane.xyz, position) + MedianPlane.w);
    dirtMaskPlace = vec2(position.z * DirtMaskPlace.x + DirtMaskPlace.y, position.y * DirtMaskPlace.z + DirtMaskPlace.w);
    dirtShown = max(max(max(DirtOf(DirtFrontLeft), DirtOf(DirtFrontRight)), max(DirtOf(DirtMiddleLeft), DirtOf(DirtMiddleRight))),
                    max(DirtOf(DirtRearLeft), DirtOf(DirtRearRight)));
#endif
    vec3 paintLook = worldPosition - InverseView[3].xyz;
    if (paintShare > 0.0 && dot(paintLook, paintLook) > 0.0 && dot(cornerNormal, cornerNormal) > 0.0) {
        vec3 paintNormal = normalize(cornerNormal);
        paintLook = normalize(paintLook);
        vec3 mirrored = reflect(paintLook, paintNormal);
        float fresnelRise = 5.0 * (FresnelFalloff >= 0.02 ? min(FresnelFalloff, 20.0) : FresnelFalloff < 0.02 ? 0.02 : 1.0);
        float fresnel = pow(1.0 - clamp(-dot(paintLook, paintNormal), 0.0, 1.0), fresnelRise);
        paintShare *= mix(1.0, fresnel, PaintShareOf(FresnelReflection * FresnelRemover));
        vec3 skyMirrored = GlobalAmbient.rgb * ambientTint * (1.0 + clamp(mirrored.y, 0.0, 1.0)) + skyLight;
        paintMirror = vec4(skyMirrored, paintShare);
#ifdef DIRT
        if (dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0)
            dirtSunCosine = max(dot(mirrored, -normalize(LightDirections[0].xyz)), 0.0);
#endif
        if (LightDirections[0].w > 0.0 && dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0)
            paintGlint = LightColours[0].rgb * paintShare *
                         pow(max(dot(mirrored, -normalize(LightDirections[0].xyz)), 0.0), 24.0) *
                         (MaterialSpecularLevel > 0.0 ? min(MaterialSpecularLevel, 1e6) : 0.0);
    }
#endif
#endif
#endif
    normal = mat3(World) * facing;
#ifdef DISPLACE
    // The colours picture's texel centres span the patch edge to edge.
    uv = (PatchShareOfGrid(inTexCoord0) * (TerrainHeightRange.zw - 1.0) + 0.5) / TerrainHeightRange.zw;
#elif defined(DISPLACE_MAP)
    uv = (PatchShareOfGrid(inPosition.zw) * (TerrainHeightRange.zw - 1.0) + 0.5) / TerrainHeightRange.zw;
#else
    uv = inTexCoord0;
#endif
#ifdef VERTEX_COLOUR
    // A vertex's colour comes as the bytes blue, green, red, alpha.
    colour = inColour.bgra;
#ifdef ENVIRONMENT_SHADING
    colour.rgb *= VertexPaint > 0.0 ? min(VertexPaint, 1e6) : 0.0;
#endif
#else
    colour = vec4(1.0);
#endif
    height = position.y;
}
[fragment]
#if defined(ENGINE_DIRT) && !ENGINE_DIRT
#undef DIRT
#endif
in vec3 normal;
in vec2 uv;
in vec4 colour;
in float height;
uniform vec4 Diffuse;
uniform vec4 SunDirection;
uniform vec4 Lighting;
#ifndef SKY
in vec3 worldPosition;
// How wet the world is (wetness, the sky's share reflected, how much that share follows the
// Fresnel term, the darkening) and the sky's colour it reflects.
uniform vec4 WetSurface[2];
// The camera's world matrix: where the eye stands.
uniform mat4 InverseView;
#ifdef WATER
// The sky the water mirrors: its horizon's colour and the share mirrored, its colour overhead.
uniform vec4 WaterSurface[2];
// The water's fine ripples: a normal map over its plane (red across the world's x, green along
// its z, blue up; the picture repeating every 4 m), read twice, drifting two ways by the
// frame's time ("Times": its total in seconds) and the second scroll finer, the two tilts
// (the normal's x and z over its height) averaged. Without a map (ENGINE_WHITE_NormalMap) the
// water is as its mesh has it.
uniform sampler2D NormalMap;
uniform vec2 Times;
vec2 TiltOf(vec4 texel)
{
    vec3 m = texel.rgb * 2.0 - 1.0;
    return m.xy / max(m.z, 0.1);
}
vec2 RippleTilt(vec2 place)
{
    vec2 first = place * 0.25 + fract(Times.x * vec2(0.031, 0.017));
    vec2 second = place * 0.41 - fract(Times.x * vec2(0.013, 0.043));
    return 0.5 * (TiltOf(texture(NormalMap, first)) + TiltOf(texture(NormalMap, second)));
}
#endif
#ifdef PLANAR
// The world over the water seen in its mirror, alpha 0 where nothing stands, at the picture's
// own places (the top row first).
in vec4 picturePosition;
uniform sampler2D EnvMapPlanarTexture;
// How far the ripples bend the mirror: the look-up moved by the water's slope times 0.08 of it
// (the engine's 0.25 a fiftieth of the picture for a slope of one; held to 0 to 1, no number
// none).
uniform float PerturbationWater;
// How far the normal map's ripples bend it besides: the look-up moved by their tilt (across
// the picture by its x, down it by its z, as the mesh's slope moves it) times the world's
// perturbation scale ("ReflectionPerturbation".y) less the share its perturbation reduction
// (.x) takes away, that reach's length then held to the perturbation range ("PerturbationRange":
// the least and the most, shares of the picture) wherever it reaches at all: reduction 1 (or
// scale 0) bends nothing, the least lifts a weak tilt's bend and the most holds a strong one's.
// Each value is held to 0 to 1 (no number none); a most below the least is the most.
uniform vec2 ReflectionPerturbation;
uniform vec2 PerturbationRange;
float ShareOf(float v) { return v > 0.0 ? min(v, 1.0) : 0.0; }
vec2 MirrorBend(vec2 tilt)
{
    vec2 reach = tilt * ShareOf(ReflectionPerturbation.y) * (1.0 - ShareOf(ReflectionPerturbation.x));
    float length2 = dot(reach, reach);
    if (!(length2 > 0.0)) return vec2(0.0);
    float most = ShareOf(PerturbationRange.y), least = min(ShareOf(PerturbationRange.x), most);
    float along = sqrt(length2);
    return reach * (clamp(along, least, most) / along);
}
#endif
uniform vec4 LightDirections[1];
uniform vec4 LightColours[1];
uniform vec4 GlobalAmbient;
#if defined(LIGHT_PROBES) && (!defined(ENGINE_LIGHT_PROBES) || ENGINE_LIGHT_PROBES)
// The light along the track round the object: the irradiance over pi a face turned along
// `n` receives, in spherical harmonics of three bands (the engine's order), 1 for an upright
// face under the open sky. It shades the ambient colour; without probes (all zero) the
// colour stays flat.
uniform vec4 LightProbes[9];
// The ambient probe round the object: along each axis (+x, -x, +y, -y, +z, -z) the square root
// of the light a face turned that way receives, in the probes' unit; all black without one.
// Where it has light it shades the ambient colour in place of the harmonics, a face's share
// weighed by the squares of its normal's parts, times the probes' intensity scale (the
// second of "ProbeScales"; the first scales the lights for what the probes light).
uniform vec4 AmbientProbe[6];
uniform vec4 ProbeScales[2];
vec3 AmbientShare(vec3 n)
{
    vec3 probeSum = AmbientProbe[0].rgb + AmbientProbe[1].rgb + AmbientProbe[2].rgb + AmbientProbe[3].rgb +
                    AmbientProbe[4].rgb + AmbientProbe[5].rgb;
    if (probeSum.r + probeSum.g + probeSum.b > 0.0) {
        vec3 x = n.x >= 0.0 ? AmbientProbe[0].rgb : AmbientProbe[1].rgb;
        vec3 y = n.y >= 0.0 ? AmbientProbe[2].rgb : AmbientProbe[3].rgb;
        vec3 z = n.z >= 0.0 ? AmbientProbe[4].rgb : AmbientProbe[5].rgb;
        return (x * x * (n.x * n.x) + y * y * (n.y * n.y) + z * z * (n.z * n.z)) * ProbeScales[1].rgb;
    }
    if (dot(LightProbes[0].xyz, LightProbes[0].xyz) <= 0.0) return vec3(1.0);
    vec3 e = LightProbes[0].xyz * 0.282095 +
             (LightProbes[1].xyz * n.y + LightProbes[2].xyz * n.z + LightProbes[3].xyz * n.x) * 0.488603 +
             (LightProbes[4].xyz * (n.x * n.y) + LightProbes[5].xyz * (n.y * n.z) + LightProbes[7].xyz * (n.x * n.z)) * 1.092548 +
             LightProbes[6].xyz * (0.315392 * (3.0 * n.z * n.z - 1.0)) + LightProbes[8].xyz * (0.546274 * (n.x * n.x - n.y * n.y));
    return max(e, vec3(0.0));
}
#define PROBE_LIGHTS_SCALE ProbeScales[0].rgb
#else
vec3 AmbientShare(vec3 n) { return vec3(1.0); }
#define PROBE_LIGHTS_SCALE vec3(1.0)
#endif
#ifdef ENVIRONMENT_SHADING
// The environment's values for the object: the colour its ambient light is tinted by
// (twice it: mid-grey leaves the frame's ambient colour as it is), how much of the sun's
// light its shadows take (1 all of it), and how far along the view the point lies with the
// shadows' fading along it (the vertex stage's: "ShadowFade" over the last drawn cascade's
// reach, none where its second share is not past its first; "ShadowFading" from its first
// value in metres out over its second, none over no distance).
uniform float ShadowIntensity;
// The shadows' exponential falloff: with a strength, each of the four texels round the point
// lights it by exp(strength x (the texel's depth - the point's) + bias), the four weighed by
// the point's place among them and the sum taken up to all of the light: a shadow's edge and
// the points just behind its caster are softened, the more the smaller the strength (none, or
// no number: the plain comparison; a bias of no number none).
uniform float ShadowExpStrength;
uniform float ShadowExpBias;
in float viewDistance;
flat in vec4 shadowFadeLines;
// The vertex stage's environment shading: the ambient light (with the probes its tint and
// share, and the sky light apart), the sun's tint, and the share of the point's cosine to the
// sun its contrast leaves.
in vec3 objectAmbient;
flat in vec3 objectDiffuse;
in float sunFalloffShare;
float SunFalloff(float facing) { return facing * sunFalloffShare; }
#ifdef LIGHT_PROBES
in vec3 objectSkyLight;
#define AMBIENT_LIGHT(n) (GlobalAmbient.rgb * AmbientShare(n) * objectAmbient + objectSkyLight)
#else
#define AMBIENT_LIGHT(n) objectAmbient
#endif
#define OBJECT_DIFFUSE objectDiffuse
#ifdef PAINT
// The vertex stage's paint: the light mirrored and its share, the sun's glint (shadowed as the
// sun's light is).
in vec4 paintMirror;
in vec3 paintGlint;
#ifdef DIRT
// The car's dirt and scratches over its paint. The point lies in the front sector on the front
// plane's positive side, else in the rear one on the rear plane's negative side, else in the
// middle; on the left on the median plane's positive side, else on the right. Its sector's
// value ("DirtFrontLeft" ... "DirtRearRight", held to 0 to 1) gives the level of the coarse
// dirt (the mud, its first value), of the fine dirt (the dust, its second) and of the
// scratches (its fourth). Each layer has a channel of the mask ("DirtMask": red the mud, green
// the dust, blue the scratches): the layer lies where the mask's channel is over one less its
// level, so a level covers that share of the mask's range, the cover rising from its edge
// over a width of one over one more than its hardness ("DamageMaskHardness", held to 0 to
// 64: harder, the crisper the edge between clean and dirty), times its alpha ("DamageAlpha",
// held to 0 to 1). Where it lies the layer's colour ("DirtMudColor", "DirtDustColor",
// "ScratchesColor") takes the paint's light times its diffuse level, the paint's mirror times
// its mirror's level and its own glint (the sun's light times its specular level, as sharp as
// its gloss level: the cosine to the mirrored look raised to it, held to 1 to 256) ("MudLevels",
// "DustLevels", "ScratchLevels": diffuse, mirror, glint, gloss). The scratches lie in the
// paint, the dust over them and the mud on top.
in vec3 dirtSides;
in vec2 dirtMaskPlace;
in float dirtSunCosine;
flat in float dirtShown;
uniform vec4 DirtFrontLeft;
uniform vec4 DirtFrontRight;
uniform vec4 DirtMiddleLeft;
uniform vec4 DirtMiddleRight;
uniform vec4 DirtRearLeft;
uniform vec4 DirtRearRight;
uniform vec4 DamageAlpha;
uniform vec4 DamageMaskHardness;
uniform vec4 DirtMudColor;
uniform vec4 DirtDustColor;
uniform vec4 ScratchesColor;
uniform vec4 MudLevels;
uniform vec4 DustLevels;
uniform vec4 ScratchLevels;
uniform sampler2D DirtMask;
float DirtCover(float level, float mask, float alpha, float hardness)
{
    float edge = 1.0 + (hardness > 0.0 ? min(hardness, 64.0) : 0.0);
    float shown = alpha > 0.0 ? min(alpha, 1.0) : 0.0;
    return shown * clamp((mask - 1.0 + clamp(level, 0.0, 1.0)) * edge, 0.0, 1.0);
}
// `sun`: the sun's light where it is not shadowed (none without the world's light).
vec3 DirtLayer(vec3 shade, vec3 light, vec3 sun, vec4 colour, vec4 levels, float cover)
{
    vec4 l = max(levels, vec4(0.0));
    vec3 layer = mix(colour.rgb * light * min(l.x, 1e6), paintMirror.rgb, paintMirror.a * min(l.y, 1.0)) +
                 sun * (paintMirror.a * min(l.z, 1e6) * pow(dirtSunCosine, clamp(l.w, 1.0, 256.0)));
    return mix(shade, layer, cover);
}
#endif
#endif
#else
#define AMBIENT_LIGHT(n) (GlobalAmbient.rgb * AmbientShare(n))
#define OBJECT_DIFFUSE vec3(1.0)
float SunFalloff(float facing) { return facing; }
#endif
// The map's depths, or (ENGINE_DEPTH_ShadowMap) a depth texture holding them: where only the
// plain comparison can be taken it compares them itself, the 2 x 2 texels round the point
// weighed by its linear filter in one look-up.
#if defined(ENGINE_DEPTH_ShadowMap) && (!defined(ENVIRONMENT_SHADING) || (defined(ENGINE_SHADOW_EXP) && !ENGINE_SHADOW_EXP))
#define SHADOW_MAP_COMPARES
uniform sampler2DShadow ShadowMap;
#else
uniform sampler2D ShadowMap;
#endif
// Per cascade drawn into the map: where the map holds the point (the vertex stage's, from
// "ShadowMapMatrix"; all at depth 0 without a map), and the map's texel width and height, the
// cascade's constant depth bias and its bias per unit of slope.
#if !(defined(ENGINE_SHADOW_MAP) && !ENGINE_SHADOW_MAP)
#if defined(ENGINE_SHADOW_FOURTH_CASCADE) && !ENGINE_SHADOW_FOURTH_CASCADE
#define SHADOW_CASCADE_POINTS 3
#else
#define SHADOW_CASCADE_POINTS 4
#endif
in vec4 shadowMapPoint[SHADOW_CASCADE_POINTS];
#endif
uniform vec4 ShadowMapShading[4];
// How far along the view each cascade reaches (0: not drawn; all 0, the first alone).
uniform vec4 ShadowCascadeReach;
// 0 where the shadow map holds something nearer the light than this point, else 1, the
// four texels round the point compared and weighed by its place among them, so that a
// shadow's edge runs smooth across a texel; outside the map, and beyond the last cascade's
// reach, 1. The point takes the first cascade that reaches past it. `facing` is the cosine
// between the face and the light.
#if defined(ENGINE_SHADOW_MAP) && !ENGINE_SHADOW_MAP
// No map: every point lies outside it.
float Unshadowed(float facing) { return 1.0; }
#else
float Unshadowed(float facing)
{
    int cascade = 0;
#ifndef SHADOW_FIRST_CASCADE_ONLY
    if (ShadowCascadeReach.x > 0.0) {
#ifdef ENVIRONMENT_SHADING
        float along = viewDistance;
#else
        float along = dot(worldPosition - InverseView[3].xyz, InverseView[2].xyz);
#endif
#if SHADOW_CASCADE_POINTS == 3
        if (along >= ShadowCascadeReach.x) cascade = along < ShadowCascadeReach.y ? 1 : along < ShadowCascadeReach.z ? 2 : 4;
#else
        if (along >= ShadowCascadeReach.x) cascade = along < ShadowCascadeReach.y ? 1 : along < ShadowCascadeReach.z ? 2 : along < ShadowCascadeReach.w ? 3 : 4;
#endif
        if (cascade == 4) return 1.0;
    }
#endif
    // A warped cascade's matrix is a perspective one: its place and depth are over its w (1 in
    // a plain cascade), the biases too (its depth is linear along the light before the divide,
    // so that they are the same metres as in a plain cascade), and a difference of depths is
    // times w again for the falloff below.
    // (Picked by comparisons: an index differing from pixel to pixel costs the software
    // rasteriser a load per pixel for each value.)
#if SHADOW_CASCADE_POINTS == 3
    vec4 mapPoint = cascade == 0 ? shadowMapPoint[0] : cascade == 1 ? shadowMapPoint[1] : shadowMapPoint[2];
    vec4 shading = cascade == 0 ? ShadowMapShading[0] : cascade == 1 ? ShadowMapShading[1] : ShadowMapShading[2];
#else
    vec4 mapPoint = cascade == 0 ? shadowMapPoint[0] : cascade == 1 ? shadowMapPoint[1] : cascade == 2 ? shadowMapPoint[2] : shadowMapPoint[3];
    vec4 shading = cascade == 0 ? ShadowMapShading[0] : cascade == 1 ? ShadowMapShading[1] : cascade == 2 ? ShadowMapShading[2] : ShadowMapShading[3];
#endif
    if (!(mapPoint.w > 0.0)) return 1.0;
    vec3 mapPosition = mapPoint.xyz / mapPoint.w;
    if (mapPosition.x <= 0.0 || mapPosition.x >= 1.0 || mapPosition.y <= 0.0 || mapPosition.y >= 1.0) return 1.0;
    float c = clamp(facing, 0.05, 1.0);
    float depth = mapPosition.z - (shading.z + shading.w * sqrt(1.0 - c * c) / c) / mapPoint.w;
    vec2 texel = shading.xy;
    vec2 at = mapPosition.xy / texel - 0.5;
    vec2 corner = (floor(at) + 0.5) * texel, share = fract(at);
#if defined(ENVIRONMENT_SHADING) && (!defined(ENGINE_SHADOW_EXP) || ENGINE_SHADOW_EXP)
    if (ShadowExpStrength > 0.0) {
        float strength = min(ShadowExpStrength, 1e6);
        float bias = ShadowExpBias > -1e4 && ShadowExpBias < 1e4 ? ShadowExpBias : 0.0;
        float ea = exp(clamp(strength * (texture(ShadowMap, corner).r - depth) * mapPoint.w + bias, -80.0, 80.0));
        float eb = exp(clamp(strength * (texture(ShadowMap, corner + vec2(texel.x, 0.0)).r - depth) * mapPoint.w + bias, -80.0, 80.0));
        float ed = exp(clamp(strength * (texture(ShadowMap, corner + vec2(0.0, texel.y)).r - depth) * mapPoint.w + bias, -80.0, 80.0));
        float ee = exp(clamp(strength * (texture(ShadowMap, corner + texel).r - depth) * mapPoint.w + bias, -80.0, 80.0));
        return clamp(mix(mix(ea, eb, share.x), mix(ed, ee, share.x), share.y), 0.0, 1.0);
    }
#endif
    // With the falloff known to be taken (ENGINE_SHADOW_EXP 1) the plain comparison is left
    // out: the software rasteriser would read its four texels behind the return too.
#if defined(SHADOW_MAP_COMPARES)
    return texture(ShadowMap, vec3(mapPosition.xy, depth));
#elif !defined(ENVIRONMENT_SHADING) || !defined(ENGINE_SHADOW_EXP) || !ENGINE_SHADOW_EXP
    float a = depth > texture(ShadowMap, corner).r ? 0.0 : 1.0;
    float b = depth > texture(ShadowMap, corner + vec2(texel.x, 0.0)).r ? 0.0 : 1.0;
    float d = depth > texture(ShadowMap, corner + vec2(0.0, texel.y)).r ? 0.0 : 1.0;
    float e = depth > texture(ShadowMap, corner + texel).r ? 0.0 : 1.0;
    return mix(mix(a, b, share.x), mix(d, e, share.x), share.y);
#endif
}
#endif
// How much of a shadow shows at the point (0 none, 1 all).
float ShadowShown()
{
#ifdef ENVIRONMENT_SHADING
    return clamp(ShadowIntensity, 0.0, 1.0) * clamp(viewDistance * shadowFadeLines.x + shadowFadeLines.y, 0.0, 1.0) *
           clamp(viewDistance * shadowFadeLines.z + shadowFadeLines.w, 0.0, 1.0);
#else
    return 1.0;
#endif
}
#endif
// Whether the world's light is set (else the effect's own sun lights).
#if !defined(ENGINE_WORLD_LIGHT)
#define WORLD_LIGHT_SET (LightDirections[0].w > 0.0 && dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0)
#elif ENGINE_WORLD_LIGHT
#define WORLD_LIGHT_SET true
#else
#define WORLD_LIGHT_SET false
#endif
#ifdef SKY
uniform vec4 SkyZenith;
#endif
uniform sampler2D DiffuseMap;
out vec4 fragColour;
void main()
{
#ifdef ENGINE_WHITE_DiffuseMap
    vec4 base = Diffuse * colour;
#else
    vec4 base = Diffuse * colour * texture(DiffuseMap, uv);
#endif
#ifdef SKY
    // The dome's height over its radius: 0 at the horizon, 1 overhead.
    float up = clamp(normalize(-normal).y, 0.0, 1.0);
    fragColour = vec4(mix(Diffuse.rgb, SkyZenith.rgb, up), 1.0);
#else
    // The sky's share everywhere, the sun's on faces turned to it: the world's light and
    // ambient colour while its section has set one (its direction is where the light goes),
    // else the effect's own sun.
    vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0, 1.0, 0.0);
    vec3 light;
    vec3 toSun = normalize(SunDirection.xyz), sunColour = vec3(Lighting.y);
    float lit = 1.0;
    if (WORLD_LIGHT_SET) {
        toSun = -normalize(LightDirections[0].xyz);
        sunColour = LightColours[0].rgb;
        float sun = max(dot(n, toSun), 0.0);
        if (sun > 0.0) lit = Unshadowed(sun);
        if (lit < 1.0) lit = 1.0 - (1.0 - lit) * ShadowShown();
        light = AMBIENT_LIGHT(n) +
                LightColours[0].rgb * OBJECT_DIFFUSE * PROBE_LIGHTS_SCALE * SunFalloff(sun) * lit;
    } else {
        float sun = max(dot(n, toSun), 0.0);
        light = vec3(Lighting.x) * AmbientShare(n) + vec3(Lighting.y * sun);
    }
    vec3 shade = base.rgb * light;
#if defined(ENVIRONMENT_SHADING) && defined(PAINT)
    shade = mix(shade, paintMirror.rgb, paintMirror.a) + paintGlint * lit;
#ifdef DIRT
    // The mask's look-up's slopes taken where every pixel takes them, before the branch.
    vec2 maskSlopeX = dFdx(dirtMaskPlace), maskSlopeY = dFdy(dirtMaskPlace);
    if (dirtShown > 0.0) {
        bool left = dirtSides.z > 0.0;
        vec4 sector = dirtSides.x > 0.0 ? (left ? DirtFrontLeft : DirtFrontRight)
                    : dirtSides.y < 0.0 ? (left ? DirtRearLeft : DirtRearRight)
                                        : (left ? DirtMiddleLeft : DirtMiddleRight);
        if (max(max(sector.x, sector.y), sector.w) > 0.0) {
            vec3 mask = textureGrad(DirtMask, dirtMaskPlace, maskSlopeX, maskSlopeY).rgb;
            vec3 sunShown = WORLD_LIGHT_SET ? LightColours[0].rgb * lit : vec3(0.0);
            shade = DirtLayer(shade, light, sunShown, ScratchesColor, ScratchLevels,
                              DirtCover(sector.w, mask.b, DamageAlpha.w, DamageMaskHardness.w));
            shade = DirtLayer(shade, light, sunShown, DirtDustColor, DustLevels,
                              DirtCover(sector.y, mask.g, DamageAlpha.y, DamageMaskHardness.y));
            shade = DirtLayer(shade, light, sunShown, DirtMudColor, MudLevels,
                              DirtCover(sector.x, mask.r, DamageAlpha.x, DamageMaskHardness.x));
        }
    }
#endif
#endif
    // Water lies on the faces turned up: darker, mirroring the sky by Schlick's Fresnel term
    // (little looking down on it, much along it), the sun glinting where it is not shadowed.
    // The term's fifth power and the glint's 48th are taken by products: the software
    // rasteriser's pow is a logarithm and an exponential, dearer than the few products on
    // every wet pixel (the same pixels, to a level here and there).
#if !defined(ENGINE_WET) || ENGINE_WET
    float wet = WetSurface[0].x * smoothstep(0.6, 0.95, n.y);
    if (wet > 0.0) {
        vec3 view = normalize(worldPosition - InverseView[3].xyz);
        float facing = clamp(-dot(view, n), 0.0, 1.0);
        float away = 1.0 - facing, away2 = away * away;
        float fresnel = away2 * away2 * away;
        float share = wet * WetSurface[0].y * mix(1.0, fresnel, WetSurface[0].z);
        float mirrored = max(dot(reflect(view, n), toSun), 0.0), mirrored3 = mirrored * mirrored * mirrored;
        float mirrored12 = mirrored3 * mirrored3 * mirrored3 * mirrored3;
        float glint = mirrored12 * mirrored12 * mirrored12 * mirrored12 * wet * lit;
        shade = mix(shade * (1.0 - WetSurface[0].w * wet), WetSurface[1].rgb, share) + sunColour * glint;
    }
#endif
#ifdef WATER
    // The sky along the look reflected off the waves, mirrored by Schlick's Fresnel term, and
    // the sun's glint where the water is not shadowed, all three by the mesh's normal tilted by
    // the ripples.
    vec3 eye = normalize(worldPosition - InverseView[3].xyz);
#ifdef ENGINE_WHITE_NormalMap
    vec3 rippled = n;
#else
    vec2 tilt = RippleTilt(worldPosition.xz);
    vec3 rippled = normalize(n + vec3(tilt.x, 0.0, tilt.y));
#endif
    vec3 mirrored = reflect(eye, rippled);
    vec3 sky = mix(WaterSurface[0].rgb, WaterSurface[1].rgb, sqrt(clamp(mirrored.y, 0.0, 1.0)));
#ifdef PLANAR
    // What stands over the water in place of the sky where it stands, looked up a little
    // aside where the waves tilt the water and where its ripples do.
    vec2 at = picturePosition.xy / picturePosition.w;
    float rippleBend = 0.08 * (PerturbationWater > 0.0 ? min(PerturbationWater, 1.0) : 0.0);
    vec2 lookUp = vec2(0.5 + 0.5 * at.x, 0.5 - 0.5 * at.y) + n.xz * rippleBend;
#ifndef ENGINE_WHITE_NormalMap
    lookUp += MirrorBend(tilt);
#endif
    vec4 over = texture(EnvMapPlanarTexture, lookUp);
    sky = mix(sky, over.rgb, over.a);
#endif
    float fresnel = 0.02 + 0.98 * pow(1.0 - clamp(-dot(eye, rippled), 0.0, 1.0), 5.0);
    float glint = pow(max(dot(mirrored, toSun), 0.0), 64.0) * lit * WaterSurface[0].w;
    shade = mix(shade, sky, fresnel * WaterSurface[0].w) + sunColour * glint;
#endif
    fragColour = vec4(shade, base.a);
#endif
}
