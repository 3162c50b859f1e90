effect 1
# A lit, textured surface with a tint of its own.
param Tint float4 1 1 1 1
technique Main
pass
program Lit.glsl
define SKINNED 0
state BlendEnable 1
state BlendSource 4
state BlendDestination 5
sampler 0 DiffuseMap linear wrap
sampler 1 ShadowMap point clamp
uniform WorldViewProjection float4x4
uniform Diffuse float4
uniform Tint float4
uniform SkinPalette float4x4[32]
technique Plain
