// The program that lays the lens flare over the picture: one sprite a draw of a four-corner
// strip, shown as much as the scene leaves the sun open.
#pragma once

namespace ZUN {

// Uniforms: Sprite (u and v across and down the target, 0 .. 1, its radius in target heights),
// Sun (the sun's u and v), Occluder (the radius in target heights the sun's openness is read
// over), Aspect (width over height), Depth with HasDepth (the scene's depth, 0 .. 1; none: the
// sun open). Hands the fragment program `local` (0 .. 1 across the sprite) and `open`, the share
// of the depth's taps round the sun that lie at the far plane (the sky).
extern const char kFlareVertex[];
// Uniforms: Texture with HasTexture (the sprite's picture; none: a soft round spot), Colour.
// Writes the sprite's colour, its alpha scaled by the sun's openness, for adding to the target.
extern const char kFlareFragment[];

} // namespace ZUN
