// Where the current race measures its stage distances from after a car was put back in
// mid-stage: while the flag is set, stage distances count from the override distance. One
// per race; the one made last is current until it goes.
#pragma once
#include <cstdint>

class RaceDistanceOverride {
public:
    RaceDistanceOverride();
    ~RaceDistanceOverride();
    RaceDistanceOverride(const RaceDistanceOverride&) = delete;
    RaceDistanceOverride& operator=(const RaceDistanceOverride&) = delete;
    static RaceDistanceOverride* Current();

    uint8_t Flag = 0;
    float Distance = 0.0f;
};
