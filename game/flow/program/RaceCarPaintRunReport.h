// The paint the race's car of the player's own driver is built in, read from the race's
// participants each frame a race is there: its livery's place in the career's livery list
// ("none" for one the list does not hold), its colours as 0xAARRGGBB, and whether the race
// asks for that livery ("Qel2 race car paint: livery L, N colour(s) AARRGGBB AARRGGBB
// AARRGGBB, livery asked|not asked"). Nothing before a race held such a car.
#pragma once
#include <cstdio>

class RaceCarPaintRunReport {
public:
    static void OnFrame();
    static void Print(std::FILE* out);
};
