// A reference point or plane on a vehicle's body, given relative to the body's bounding
// box (0 to 1 per axis from its minimum corner) and fitted to the real box when the race
// starts. The data names the kind by "ZoneType" ("Point" or "Plane").
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

class ControlZone {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("ControlZone");

    virtual ~ControlZone() = default;
    virtual uint64_t GetClassId() const { return kClassId; }
    // Recomputes the result from the owner's box (its extent and minimum corner); `flag`
    // marks the zones that split the body sideways.
    virtual void Update(const ZUN::GVector3& extent, const ZUN::GVector3& origin, bool flag) = 0;
    // The result: a point (x, y, z, 0) or a plane (normal, constant).
    virtual const ZUN::GPlane& GetVector() const = 0;
    virtual float GetRadius() const = 0;

    ZUN::CObjectId ID;
    bool DrawDebugInfo = false;

    ZUN_METADATA_DECLARE(ControlZone);
};
