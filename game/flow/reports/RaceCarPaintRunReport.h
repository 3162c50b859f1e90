// The paint the race's car of the player's own driver is built in, read from the race's
// participants each frame a race is there: its livery's place in the career's livery list
// ("none" for one the list does not hold), its colours as 0xAARRGGBB, and whether the race
// asks for that livery ("Qel2 race car paint: livery L, N colour(s) AARRGGBB AARRGGBB
// AARRGGBB, livery asked|not asked"), and the picture its body's paint shows: its size and
// two texels as 0xAARRGGBB, at a fifth across and in the middle, half way down ("Qel2 race
// car body: W x H, texel (X, Y) AARRGGBB, texel (X, Y) AARRGGBB", or "W x H, not painted").
// Nothing before a race held such a car. Then, once any car texture was painted, where the
// paintings were made: "Qel2 car textures painted: G on the GPU, P on the processor" (the
// GPU's drawing when the game draws in its window, the processor's on the recording device).
#pragma once
#include <cstdio>

class RaceCarPaintRunReport {
public:
    static void OnFrame();
    static void Print(std::FILE* out);
};
