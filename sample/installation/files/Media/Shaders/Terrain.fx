effect 1
# The terrain patches' effect (the race world's terrain section): a patch far from the
# camera draws its own mesh ("MainTechnique", as Generic.fx's Main: its colours picture
# "DiffuseMap" lit by the world's sun and sky); one near the camera is drawn as the section's
# fine grid, lifted vertex by vertex by the patch's heights picture ("DisplaceTechnique":
# "TerrainHeight", 16 bits a texel over "TerrainHeightRange", the lowest height and the
# range, texels across and along; "TerrainTexelSize", the metres between texels across and
# along) and shaded by the slope those heights give. With the world's height map (its
# height-map section), every patch on the map is drawn as the section's compact grid lifted
# by the map ("DisplaceRTTechniqueOpt", the map's heights written from each patch's heights
# picture by "TerrainHeights"). A patch cut into sub-meshes has the grid drawn once a sub-mesh,
# its share of the patch's pictures the engine's "HeightMapTesselUVScaleOffset". Each drawing
# technique shades the ground with the environment's values for its object as Generic.fx's lit
# techniques do (the ambient colour and share, the horizon colour, the sky light, the sun's
# colour and contrast, the shadows' intensity and fades).
param SunDirection float4 0.35 0.8 -0.5 0
param Lighting float4 0.55 0.5 0 0
param TerrainHeightRange float4 0 1 2 2
param TerrainTexelSize float4 1 1 0 0

technique MainTechnique
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear clamp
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

technique DisplaceTechnique
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define DISPLACE
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear clamp
  sampler 2 TerrainHeight point clamp
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform TerrainHeightRange float4
  uniform TerrainTexelSize float4
  uniform HeightMapTesselUVScaleOffset float4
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

technique DisplaceRTTechniqueOpt
pass
  program Generic.glsl
  define ENVIRONMENT_SHADING
  define DISPLACE_MAP
  state DepthTest 1
  state DepthWrite 1
  state DepthFunction 3
  state CullMode 1
  state BlendEnable 0
  sampler 0 DiffuseMap linear clamp
  sampler 3 HeightMap linear clamp
  uniform WorldViewProjection float4x4
  uniform World float4x4
  uniform Diffuse float4
  uniform SunDirection float4
  uniform Lighting float4
  uniform TerrainHeightRange float4
  uniform TerrainTexelSize float4
  uniform HeightMapTesselUVScaleOffset float4
  uniform HeightMapRect float4
  uniform HeightMapStartRange float4
  uniform LightDirections float4[1]
  uniform LightColours float4[1]
  uniform GlobalAmbient float4
  sampler 1 ShadowMap point clamp
  uniform ShadowMapMatrix float4x4
  uniform ShadowMapShading float4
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

technique TerrainHeights
pass
  program TerrainHeights.glsl
  state DepthTest 0
  state DepthWrite 0
  state CullMode 1
  state BlendEnable 0
  sampler 0 TerrainHeight point clamp
  uniform TerrainHeightRange float4
  uniform HeightMapStartRange float4
