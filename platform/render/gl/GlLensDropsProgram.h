// The programs that lay drops on the camera's lens over the picture: each drop a round
// sprite drawn once per instance of a four-corner strip, water catching the sky's light at its
// top and darkening at its foot and rim, mud brown and opaque.
#pragma once

namespace ZUN {

// Takes one drop per instance (attribute 0: u and v across and down the target, 0 .. 1, its
// width in target heights, its alpha); uniforms Aspect (width over height) and ReachScale
// (the pixels of the picture the drops lie on per clip unit across and down). Hands the
// fragment program `local` (-1 .. 1 across the drop, y up), `reach` (the same in pixels,
// scaled by the drop's size) and the drop's alpha.
extern const char kLensDropsVertex[];
// Uniforms: Fade (0 .. 1, dims every drop), Mud (1 for mud drops, 0 for water), Bend (how
// far water bends the picture behind it; 0 none), OnGlass (1: drawn into a glass's
// lens-space picture). Over the lens with a bend, Scene holds the picture under the drops
// (SceneRect the pixels copied, x0, y0, x1, y1; SceneSize its size): a water drop's body
// shows it bent, with the drop's light over it. Writes the drop's colour with its cover as
// alpha, for blending over the target; nothing outside it. Output 1 (on a glass): the bend's
// offset in pixels and 1, weighted by the drop's body as its alpha.
// Both built with BENT_OVER_LENS defined: bent water over the lens with no wiper, the same
// pixels with no Mud, OnGlass or wipers to choose between (Fade is then the vertex program's).
extern const char kLensDropsFragment[];

} // namespace ZUN
