// The air drag of a detachable part while it hangs on the chassis.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace Physics {

struct DragProperties {
    float dragCoefficient = 0.0f; // 0: no drag
    float minSpeedKmH = 0.0f;     // the drag acts above this speed
    float fictitiousWeight = 0.0f; // share of the drag given to the lever effect
    ZUN::GVector3 fictitiousAxis;  // in the part's frame
    ZUN_METADATA_DECLARE(DragProperties);
};

} // namespace Physics
