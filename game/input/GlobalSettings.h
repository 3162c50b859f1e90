// The wheel settings every pad gets from "Data\InputSettings.xml" and the controller
// options page.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace Input {

struct GlobalSettings {
    bool WheelFullRangeSteering = false;
    int32_t FullRangeSteeringDegrees = 200;
    bool CombinePedals = true;
    ZUN_METADATA_DECLARE(GlobalSettings);
};

} // namespace Input
