// The fragment programs of the ambient occlusion and of the depth inverter: the scene's depth
// inverted into a picture of its own, the occlusion term worked out from that picture (or from
// the depth itself) at a quarter of the target's size, and the term laid over the target.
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
// HIGH_QUALITY takes the second ring of points, SCENE_DEPTH reads the scene's depth itself in
// InvertedDepth's place (each fetch inverted as the inverter would have written it).
extern const char kAmbientOcclusionFragment[];

// The term (Term, at half size; TexelStep: one of its texels in `uv`) as a grey to multiply the
// target by; with BLURRED the mean of four taps round the pixel.
extern const char kOcclusionCompositeFragment[];

// The least of the term over each tile of the target and a margin round it (the texels a
// composite's pixel in the tile can read, blurred or not), one pixel a tile. Uniforms: Term,
// TexelsPerTile (the term's texels across and down a tile).
extern const char kOcclusionTileLeastFragment[];

// The composite's quads, one instance a tile (TilesAcross a row; TileScale: a tile's share of
// the target across and down): a tile whose least term (TileLeast) is 1 darkens nothing and
// is not drawn, unless EveryTile is set (the term shown alone replaces the picture). Passes
// `uv` (0 .. 1 over the target) as the whole-target programs do.
extern const char kOcclusionTileVertex[];

} // namespace ZUN
