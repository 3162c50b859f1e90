// The programs that lay falling rain over the whole target: thin pale streaks in four layers,
// each slanted and falling at its own pace, fine and short far off (the first layer), coarse
// and long close by (the last).
#pragma once

#include <cstdint>

namespace ZUN {

// The screen is cut into columns, finer for the far layers (RainColumnWidth target heights
// wide, slanted with the layer); a column carries streaks where its pick (RainColumnPick,
// 0 .. 1) is at most kRainColumnShare; along it a streak falls every RainPeriod (target
// heights), a quarter of that long. Each streak is drawn as one instance of a thin quad that
// covers it and nothing more, so that the pixels between streaks are never shaded.
constexpr float kRainColumnShare = 0.35f;
float RainColumnWidth(int layer);
float RainPeriod(int layer);
// The same for a column and layer on every run and machine (an integer hash).
float RainColumnPick(int32_t column, int layer);

// One instance a streak: layout location 0 = (column, layer, pick, the streak's top in target
// heights down the target, before the slant). Uniforms:
// Layers[4] (slant across per unit down, fall speed in screen heights a second, cover 0 .. 1),
// Aspect (width over height). Passes the streak's cover and `across` (-0.3 .. 0.3 over the
// quad, in halves of the column from its middle) to the fragment program.
extern const char kRainVertex[];

// Takes the vertex program's outputs. Writes the streaks' colour with their cover as alpha, for
// blending over the target: each streak a fifth of its column's width thick with a soft edge
// beside, so that the road and the sky between streaks keep their own colour.
extern const char kRainFragment[];

// The storm under the streaks (laid with the haze): the mist's grey, thickening with the
// distance, and the lightning's pale flash over the whole picture (red, green, blue, 0 .. 1).
constexpr float kRainMistColour[3] = {0.74f, 0.76f, 0.79f};
constexpr float kRainFlashColour[3] = {0.93f, 0.95f, 1.0f};

} // namespace ZUN
