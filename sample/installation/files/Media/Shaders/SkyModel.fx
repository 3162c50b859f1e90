effect 1
# The daylight sky of the sky-gradient section: for every direction of the view, Perez's sky
# function of its angle from the zenith and from the sun, divided by its value at the zenith,
# scales the zenith's chromaticity and luminance; the colour follows from them by the
# exposure, turned grey by the desaturation. The section hands every value each frame:
# CHANNELVALUEVECTOR1 .. 5 the function's coefficients A .. E (each for x, y and Y),
# CHANNELVALUEVECTOR0 the direction towards the sun, CHANNELVALUEVECTOR6 the zenith's,
# CHANNELVALUEVECTOR7 the zenith's x, y and Y, CHANNELVALUEVECTOR8 the divisor,
# CHANNELVALUE0 the exposure, CHANNELVALUE1 the desaturation, CHANNELVALUEMATRIX1 the view's
# directions to the world's and CHANNELVALUEMATRIX2 the screen's points to the view's.
param CHANNELVALUEVECTOR0 float3 0 1 0
param CHANNELVALUEVECTOR1 float3 0 0 0
param CHANNELVALUEVECTOR2 float3 0 0 0
param CHANNELVALUEVECTOR3 float3 0 0 0
param CHANNELVALUEVECTOR4 float3 0 0 0
param CHANNELVALUEVECTOR5 float3 0 0 0
param CHANNELVALUEVECTOR6 float3 0 1 0
param CHANNELVALUEVECTOR7 float3 0.3 0.3 1
param CHANNELVALUEVECTOR8 float3 1 1 1
param CHANNELVALUE0 float 0.00009
param CHANNELVALUE1 float 0
param CHANNELVALUEMATRIX1 float4x4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
param CHANNELVALUEMATRIX2 float4x4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1

# The grid at the far plane: drawn where nothing nearer was, writing no depth.
technique SkyLight_Render
pass
  program SkyModel.glsl
  state DepthTest 1
  state DepthWrite 0
  state DepthFunction 3
  state CullMode 0
  state BlendEnable 0
  uniform CHANNELVALUEVECTOR0 float3
  uniform CHANNELVALUEVECTOR1 float3
  uniform CHANNELVALUEVECTOR2 float3
  uniform CHANNELVALUEVECTOR3 float3
  uniform CHANNELVALUEVECTOR4 float3
  uniform CHANNELVALUEVECTOR5 float3
  uniform CHANNELVALUEVECTOR6 float3
  uniform CHANNELVALUEVECTOR7 float3
  uniform CHANNELVALUEVECTOR8 float3
  uniform CHANNELVALUE0 float
  uniform CHANNELVALUE1 float
  uniform CHANNELVALUEMATRIX1 float4x4
  uniform CHANNELVALUEMATRIX2 float4x4
