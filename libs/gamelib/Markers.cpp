/*
 * Finds a track's marker section by its hashed name and registers the marker types' fields as
 * metadata.
 */
#include "libs/gamelib/Markers.h"

const MarkerSection* Markers::Find(const char* name) const
{
    const ZUN::CObjectId id(name);
    for (const MarkerSection& s : Section)
        if (s.ID.IsEqual(id)) return &s;
    return nullptr;
}

ZUN_METADATA_DEFINE(Marker, "Marker")
{
    c.Member("Position", &Marker::Position);
    c.Member("Direction", &Marker::Direction);
}

ZUN_METADATA_DEFINE(MarkerSection, "MarkerSection")
{
    c.Member("ID", &MarkerSection::ID);
    c.Member("Point", &MarkerSection::Point);
}

ZUN_METADATA_DEFINE(Markers, "Markers")
{
    c.Member("Section", &Markers::Section);
}
