// The program that lays the drops on a glass seen through (a windscreen from inside) rather
// than over the whole picture: the drops are first drawn into a picture of the glass's own
// lens space (the lens-drop programs, premultiplied by their cover), which this program
// stretches over the glass's triangles where their lens coordinates put it.
#pragma once

namespace ZUN {

// Attribute 0: the corner's place in clip space (x, y, z, w); attribute 1: its place in lens
// space (u across, v down, 0 .. 1); uniform EngineHalfPixel (one over the viewport's width,
// minus one over its height). GLASS_DEPTH_ZERO_TO_ONE says whether the clipper keeps depth
// 0 .. 1. Hands the fragment program `place`.
extern const char kLensDropsOnGlassVertex[];
// Uniform Drops: the drops' picture of the glass's lens space, colour premultiplied by its
// cover, row 0 at v 0. Writes it at `place`, for blending with one and one minus its alpha.
// With Bent 1: Bends, the drops' offsets of the picture behind (pixels, times their body,
// then their body); Scene, the picture under the glass (SceneRect the pixels copied, x0, y0,
// x1, y1; SceneSize its size), shown bent under each drop's body.
extern const char kLensDropsOnGlassFragment[];

} // namespace ZUN
