#include "libs/gamelib/RaceDistanceOverride.h"

namespace {
RaceDistanceOverride* s_current = nullptr;
}

RaceDistanceOverride::RaceDistanceOverride() { s_current = this; }

RaceDistanceOverride::~RaceDistanceOverride()
{
    if (s_current == this) s_current = nullptr;
}

RaceDistanceOverride* RaceDistanceOverride::Current() { return s_current; }
