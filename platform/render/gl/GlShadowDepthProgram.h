// A shadow map's colour target whose depths only its depth buffer holds, written out: each
// pixel the depth texture's texel under it in red (what a caster's draw would have written,
// the far plane's 1 where none drew), for a reader that wants the colour after all. Drawn
// with the flare measure's full-target vertex stage.
#pragma once

namespace ZUN {

extern const char kShadowDepthToColourFragment[];

} // namespace ZUN
