// The fragment program that lays falling rain over the whole target: thin pale streaks in
// four layers, each slanted and falling at its own pace, fine and short far off (the first
// layer), coarse and long close by (the last).
#pragma once

namespace ZUN {

// Takes `uv` (0 .. 1 across and down the target) from the whole-target vertex program;
// uniforms: Layers[4] (slant across per unit down, fall speed in screen heights a second,
// cover 0 .. 1), Time (seconds fallen), Aspect (width over height). Writes the streaks'
// colour with their cover as alpha, for blending over the target.
extern const char kRainFragment[];

} // namespace ZUN
