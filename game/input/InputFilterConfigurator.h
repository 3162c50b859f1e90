// The ranges within which the options pages let the player set an axis's dead zone and
// linearity; "Data/SteeringWheelAxisConfiguration.xml" holds the wheel's.
#pragma once

#include "libs/genericlib/Metadata.h"

namespace InputFilterConfigurator {

struct Properties {
    struct AxisProperties {
        float maxDeadZone = 1.0f;
        float minLinearity = 0.1f;
        float maxLinearity = 10.0f;
        ZUN_METADATA_DECLARE(AxisProperties);
    };

    AxisProperties Accelerator;
    AxisProperties Brake;
    AxisProperties Steer;
    ZUN_METADATA_DECLARE(Properties);
};

} // namespace InputFilterConfigurator
