// The programs of the lens flare: the sprites and the radial glow laid over the picture, one a
// draw of a four-corner strip, and the measure of how open the scene leaves the sun.
#pragma once

namespace ZUN {

// Uniforms: Sprite (u and v across and down the target, 0 .. 1, its radius in target heights),
// Aspect (width over height). Hands the fragment program `local` (0 .. 1 across the sprite).
extern const char kFlareVertex[];
// Uniforms: Texture with HasTexture (the sprite's picture; none: a soft round spot), Colour,
// Open (how open the sun shows, 0 .. 1). Writes the sprite's colour, its alpha scaled by Open,
// for adding to the target.
extern const char kFlareFragment[];
// The radial glow over kFlareVertex: uniforms ColourStart and ColourEnd (red, green, blue at
// the sun and at the rim), Intensity. Writes the glow's colour, falling off to nothing at its
// rim, for adding to the target.
extern const char kFlareGlowFragment[];
// The measure, drawn into a target two pixels wide: uniforms Sun (its u and v), Occluders (the
// sprites' and the glow's disc radius in target heights), Aspect, Depth (the scene's depth,
// 0 .. 1). Writes into the red of the left pixel the share of the taps on the sprites' disc
// that lie at the far plane (the sky), of the right pixel the glow's. A tap off the target
// reads as covered, so a sun half off the screen fades as it leaves.
extern const char kFlareOcclusionVertex[];
extern const char kFlareOcclusionFragment[];

} // namespace ZUN
