// One wheel's mark in one trail: where the vehicle graphics writes the wheel's segment each
// frame, and the copy taken at the synchronisation point that the render side writes from.
#pragma once
#include <cstdint>

#include "libs/gamelib/graphics/SkidTrail.h"

struct SkidEntry {
    SkidTrail* trail = nullptr;          // not owned
    const uint8_t* markActive = nullptr; // the wheel lays a mark this frame
    const ZUN::GVector3* points = nullptr;    // four corners
    const float (*uv)[2] = nullptr;           // four pairs
    const uint8_t (*colours)[4] = nullptr;    // four colours
    uint8_t resetRequest = 0;
    uint8_t pendingUpdate = 0;
    uint8_t boundsDirty = 0;
    SkidSegment copy;

    // Points the entry at a wheel's live segment record.
    void Watch(const uint8_t* active, const SkidSegment* live)
    {
        markActive = active;
        points = live ? live->points : nullptr;
        uv = live ? live->uv : nullptr;
        colours = live ? live->colours : nullptr;
    }
    bool IsMarking() const { return markActive && *markActive && points && uv && colours; }
};
