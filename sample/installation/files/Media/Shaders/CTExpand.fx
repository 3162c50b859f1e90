effect 1
# Spreads a decal's work picture across the texture's seams: texels between the meshes'
# pieces in texture space (nothing drawn there) take the colour of a neighbour that holds
# one, so that filtering and the smaller levels at a piece's edge read the decal rather than
# the gap. Each pass spreads one texel; neighbours are looked at left, right, above, below,
# then the four corners, and the first that holds a colour gives its own.
#
# Without mask targets ("ExpandAlphaMask", two passes) the coverage pass has left the
# faintest alpha on every texel of the meshes, so a texel holds a colour when its alpha is
# above 0; the second pass takes that mark off again, leaving the decals' own coverage.
# With mask targets ("Expand", one pass) the mask target's red tells the texels drawn, and
# both pictures spread together.
param g_v2InverseTexture float2 0 0
param g_v4AlphaScaleOffset float4 1 0 1 0

technique Expand
pass
  program CTExpand.glsl
  define WITH_MASK
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  state BlendEnable 0
  sampler 0 g_OriginalColorTexture point clamp
  sampler 1 g_OriginalMaskTexture point clamp

technique ExpandAlphaMask
pass
  program CTExpand.glsl
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  state BlendEnable 0
  sampler 0 g_OriginalColorTexture point clamp
pass
  program CTExpand.glsl
  define UNMARK
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  state BlendEnable 0
  sampler 0 g_OriginalColorTexture point clamp
