// Track markers: named lists of oriented points along a stage (the starting grid, the
// finish lines, jumps, change zones, the hole shot), read from the track's markers file and
// published as "Race.Markers" for the rest of the race to query by name.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

struct Marker {
    ZUN::GVector3 Position{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 Direction{0.0f, 0.0f, 0.0f};
    ZUN_METADATA_DECLARE(Marker);
};

struct MarkerSection {
    // The hash of the section's name ("StartingGrid" ...).
    ZUN::CObjectId ID;
    ZUN::CGrowableArray<Marker> Point;
    ZUN_METADATA_DECLARE(MarkerSection);
};

struct Markers {
    ZUN::CGrowableArray<MarkerSection> Section;

    // The first section of that name; null when the track has none.
    const MarkerSection* Find(const char* name) const;
    ZUN_METADATA_DECLARE(Markers);
};
