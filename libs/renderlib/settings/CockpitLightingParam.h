// How the cockpit is lit in one environment, used instead of the vehicle lighting while the
// view is inside the car. Vehicle graphics watch its change counter like the vehicle one's.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/settings/LightingParameter.h"

namespace RenderLib {

struct CockpitLightingParam {
    LightingParameter Plastic;
    LightingParameter Dashboard;
    LightingParameter Metals;
    LightingParameter Wheels;
    LightingParameter Glasses;
    ShadowParameter Shadow;
    // Raised each time the world's lighting changes; not part of the file.
    uint32_t ChangeCounter = 0;
    ZUN_METADATA_DECLARE(CockpitLightingParam);
};

} // namespace RenderLib
