effect 1
# The heat-distortion section's shimmer: a quad at each heat source, facing the camera and as
# large as the source's scale (metres across and up), which draws the scene's picture behind it
# shifted a little this way and that by the noise drifting up through it, most in its middle
# (the mask), by the source's strength; the section hands the time the noise drifts by.
# HeatValues: the scale across, the scale up, the time, the strength.
param HeatValues float4 1 1 0 0

technique Heat
pass
  program HeatDistortion.glsl
  state DepthTest 0
  state DepthWrite 0
  state CullMode 0
  state BlendEnable 0
  sampler 0 SceneColour linear clamp
  sampler 1 HeatNoise1 linear wrap
  sampler 2 HeatNoise2 linear wrap
  sampler 3 HeatMask linear clamp
  uniform WorldViewProjection float4x4
  uniform InverseView float4x4
  uniform HeatValues float4
