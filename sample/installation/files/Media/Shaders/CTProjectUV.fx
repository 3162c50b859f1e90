effect 1
# A decal projected onto the car's meshes, drawn in the livery's texture space: each
# triangle is rasterised where its texture coordinates lie, and the box projector (the
# "World" transform the composed texture sets: the mesh's place times the inverse of the
# box) takes its points into the unit cube, where the decal's picture lies. Outside the box
# nothing is drawn (along a tiled axis the picture repeats); the mask, read at the mesh's
# own texture coordinates, cuts the decal's coverage. Pictures are read texel by texel, as
# the processor's painting of the same livery reads them.
param g_v4MultiplyColor float4 1 1 1 1
param g_v4AlphaScaleOffset float4 1 0 1 0
param g_v2TexHalfpixel float2 0 0

# The coverage pass of the renderers without mask targets: every texel the meshes lie on in
# texture space, inside the box or not, gets the alpha "g_v4AlphaScaleOffset" offsets by
# (the faintest drawn value), which the composed texture's larger-of blending keeps under
# the decals' own coverage. Seam spreading then tells the meshes' texels from the gaps
# between them by that alpha.
technique ConstAlphaAsMask
pass
  program CTProjectUV.glsl
  define COVERAGE
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  sampler 0 g_Pass0_Texture point clamp
  sampler 1 g_Pass0_Mask point clamp
  uniform World float4x4
  uniform g_v4MultiplyColor float4
  uniform g_v4AlphaScaleOffset float4

technique Generic_tileUV
pass
  program CTProjectUV.glsl
  define TILE_U
  define TILE_V
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  sampler 0 g_Pass0_Texture point clamp
  sampler 1 g_Pass0_Mask point clamp
  uniform World float4x4
  uniform g_v4MultiplyColor float4
  uniform g_v4AlphaScaleOffset float4

technique Generic_tileU
pass
  program CTProjectUV.glsl
  define TILE_U
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  sampler 0 g_Pass0_Texture point clamp
  sampler 1 g_Pass0_Mask point clamp
  uniform World float4x4
  uniform g_v4MultiplyColor float4
  uniform g_v4AlphaScaleOffset float4

technique Generic_tileV
pass
  program CTProjectUV.glsl
  define TILE_V
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  sampler 0 g_Pass0_Texture point clamp
  sampler 1 g_Pass0_Mask point clamp
  uniform World float4x4
  uniform g_v4MultiplyColor float4
  uniform g_v4AlphaScaleOffset float4

technique Generic_border
pass
  program CTProjectUV.glsl
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  sampler 0 g_Pass0_Texture point clamp
  sampler 1 g_Pass0_Mask point clamp
  uniform World float4x4
  uniform g_v4MultiplyColor float4
  uniform g_v4AlphaScaleOffset float4
