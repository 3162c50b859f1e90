/*
 * Tracks the newest override through one process-wide pointer.
 */
#include "libs/gamelib/RaceDistanceOverride.h"

namespace {
RaceDistanceOverride* s_pCurrentOverride = nullptr;
}

RaceDistanceOverride::RaceDistanceOverride() { s_pCurrentOverride = this; }

RaceDistanceOverride::~RaceDistanceOverride()
{
    // An older override destroyed after a newer one was made leaves the newer current.
    if (s_pCurrentOverride == this) s_pCurrentOverride = nullptr;
}

RaceDistanceOverride* RaceDistanceOverride::Current() { return s_pCurrentOverride; }
