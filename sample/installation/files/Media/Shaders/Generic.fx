effect 1
# The sample world's own effect: the material's colour (times its diffuse map and the
# vertices' colours where it has them) lit by a sky light and a low sun, and the sky's dome.
# The world's light (its section's light and the frame's ambient colour) where the world
# sets one; else the effect's own sun and light's share, which a material may carry. The
# sun's share is taken off where the world's shadow map holds a caster nearer the light.
param SunDirection float4 0.35 0.8 -0.5 0
param Lighting float4 0.55 0.5 0 0
param SkyZenith float4 0.43 0.63 0.86 1

# Meshes of one colour: the material's "Diffuse" times its diffuse map.
technique Main
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float

# Meshes drawn once per copy of an instanced object (trees, posts along a stage, the ground's
# tiles near the road): as Main, wet under rain as Main, each copy placed by its instance's
# position, rotation and scale.
technique Instanced
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define INSTANCED
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float

# Meshes painted vertex by vertex: the vertices' colours times the material's.
technique VertexColour
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define VERTEX_COLOUR
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform VertexPaint float

# Meshes painted vertex by vertex drawn once per copy of an instanced object (a stage's road
# in pieces, each simpler far away): as VertexColour, each copy placed as Instanced places it.
technique InstancedVertexColour
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define VERTEX_COLOUR
  define INSTANCED
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform VertexPaint float

# Water: the material's colour (its depth's) lit as Main, mirroring the sky the world hands
# over ("WaterSurface": its horizon's colour to its colour overhead along the reflected look)
# by the Fresnel term, little looking down into it, much along it, the sun glinting on it;
# its waves are the mesh's, moved by the water's simulation, and its fine ripples its
# "NormalMap"'s (over its plane, a picture every 4 m, read twice drifting two ways by the
# frame's time), which tilt the normal the sky, the Fresnel term and the glint are taken by
# (none without one).
technique Water
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define WATER
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform WaterSurface float4[2]
  sampler 3 NormalMap linear wrap
  uniform Times float2

# Water mirroring the world over it: as Water, what stands above its plane (the banks, a tree,
# a car) seen in the race world's planar environment map ("EnvMapPlanarTexture": the world
# drawn in the mirror of the water's plane) in place of the sky where something stands, bent
# aside by the water's waves as far as the world's "PerturbationWater" says (0 not at all, 1
# four times the engine's own 0.25), and by its normal map's ripples: their tilt times the
# world's perturbation scale ("ReflectionPerturbation".y, the world's 0.1) less the share its
# perturbation reduction (.x, the environment's "fPerturbationReduction") takes away, that
# reach's length held to the perturbation range ("PerturbationRange": the environment's
# "Perturbation_Min_Max_Range_0_1", the least and the most as shares 0 to 1 of the picture)
# wherever it reaches at all (reduction 1 bends nothing). The race world switches the water of
# its stage to it while an in-car camera asks for it.
technique PlanarEnvMapTechnique
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define WATER
  define PLANAR
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform WaterSurface float4[2]
  sampler 2 EnvMapPlanarTexture linear clamp
  uniform PerturbationWater float
  sampler 3 NormalMap linear wrap
  uniform Times float2
  uniform ReflectionPerturbation float2
  uniform PerturbationRange float2

# The sky's dome, seen from inside: "Diffuse" at the horizon to "SkyZenith" overhead, unlit,
# behind everything (it writes no depth).
technique Sky
pass
  program Generic.glsl
  define SKY
  state DepthTest 1
  state DepthWrite 0
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform SkyZenith float4

# Dynamic meshes (the cars' bodies, cabins, lamps and wheels, their crews, the bikes and their
# riders): as Main, the world's ambient colour shaded by the light probes along the track
# round them ("LightProbes", or the ambient probe's six colours where it has them:
# "AmbientProbe"), darker where the stage's trees close the sky; flat where the stage has
# none; the world's light on them scaled as the probes ask ("ProbeScales"). A paint mirrors
# the sky's light and the sun's glint by the world's "ReflectionAmount" times its own
# "EnvReflectivity" (none without one), the more along the look as "FresnelReflection" says;
# its "MaterialDiffuseLevel" is the share of the sun's light its colour takes. Its highlight
# shows by its "MaterialSpecularLevel", its "FresnelRemover" keeps that share of the world's
# Fresnel relevance and its "FresnelFalloff" steepens the term's rise towards the grazing look;
# the world's "DiffuseMinLevel" is the level the light falls to on the side turned away from the
# sun and its "DiffuseViewDependantFalloff" fades the sun's light towards the outline (each 1:
# as without it).
technique Probed
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define LIGHT_PROBES
  define PAINT
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform ReflectionAmount float
  uniform FresnelReflection float
  uniform EnvReflectivity float
  uniform MaterialDiffuseLevel float
  uniform MaterialSpecularLevel float
  uniform FresnelRemover float
  uniform FresnelFalloff float
  uniform DiffuseMinLevel float
  uniform DiffuseViewDependantFalloff float
  uniform LightProbes float4[9]
  uniform AmbientProbe float4[6]
  uniform ProbeScales float4[2]

# A car's paint with its dirt and scratches over it (a paint that takes them; the rest of the
# car's parts and a paint that takes none draw "Probed" and pay nothing for them): as Probed,
# and by the sectors of the body the three planes split it into, each sector's mud, dust and
# scratches laid where the mask ("DirtMask", seen from the side by "DirtMaskPlace") has them
# by the sector's levels, each layer's alpha, hardness, colour and levels (Generic.glsl's
# DIRT). With no dirt and no scratch on any sector the very pixels Probed lays.
technique ProbedDirt
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define LIGHT_PROBES
  define PAINT
  define DIRT
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear wrap
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  sampler 2 DirtMask linear clamp
  uniform ShadowMapMatrix float4x4[4]
  uniform ShadowMapShading float4[4]
  uniform ShadowCascadeReach float4
  uniform WetSurface float4[2]
  uniform InverseView float4x4
  uniform AmbientColour float4
  uniform ShadowIntensity float
  uniform ShadowFade float4
  uniform ShadowFading float4
  uniform DiffuseColour float4
  uniform DiffuseContrast float
  uniform GlobalIllumination float4
  uniform HorizonColour float4
  uniform SkyLight float4
  uniform ShadowExpStrength float
  uniform ShadowExpBias float
  uniform ReflectionAmount float
  uniform FresnelReflection float
  uniform EnvReflectivity float
  uniform MaterialDiffuseLevel float
  uniform MaterialSpecularLevel float
  uniform FresnelRemover float
  uniform FresnelFalloff float
  uniform DiffuseMinLevel float
  uniform DiffuseViewDependantFalloff float
  uniform LightProbes float4[9]
  uniform AmbientProbe float4[6]
  uniform ProbeScales float4[2]
  uniform FrontPlane float4
  uniform RearPlane float4
  uniform MedianPlane float4
  uniform DirtMaskPlace float4
  uniform DirtFrontLeft float4
  uniform DirtFrontRight float4
  uniform DirtMiddleLeft float4
  uniform DirtMiddleRight float4
  uniform DirtRearLeft float4
  uniform DirtRearRight float4
  uniform DamageAlpha float4
  uniform DamageMaskHardness float4
  uniform DirtMudColor float4
  uniform DirtDustColor float4
  uniform ScratchesColor float4
  uniform MudLevels float4
  uniform DustLevels float4
  uniform ScratchLevels float4
