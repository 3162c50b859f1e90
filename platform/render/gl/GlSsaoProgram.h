// The fragment programs of the ambient occlusion and of the depth inverter: the scene's depth
// inverted into a picture of its own, the occlusion term worked out from that picture at half
// the target's size, and the term laid over the target.
#pragma once

namespace ZUN {

// Takes `uv` from the whole-target vertex program; uniforms: Depth (the scene's depth),
// HasDepth (0: the far plane everywhere). Writes 1 - the depth in every channel.
extern const char kDepthInversionFragment[];

// The occlusion term (SAmbientOcclusion) at a pixel, in every channel. Uniforms: InvertedDepth,
// ProjectionX, ProjectionY, ProjectionW (the projection's columns that give a point's clip x,
// y and w), ToView, ToViewZ, ToViewW (its inverse's columns for the view's z and w), Sphere (metres across, up, along the view), Scaling (far scale - 1,
// 1 / far distance, bias, depth softness), Term (multiplier, adder, 1 - max aperture, distance
// fade), Inner (the second ring's share of the sphere); RandomNormals with RANDOM_NORMALS. Its
// steps by their defines: RANDOM_NORMALS turns each pixel's points by its random normal,
// HIGH_QUALITY takes the second ring of points.
extern const char kAmbientOcclusionFragment[];

// The term (Term, at half size; TexelStep: one of its texels in `uv`) as a grey to multiply the
// target by; with BLURRED the mean of four taps round the pixel.
extern const char kOcclusionCompositeFragment[];

} // namespace ZUN
