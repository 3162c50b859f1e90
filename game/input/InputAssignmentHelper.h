// The rest value of each button of a controller, as the controller options read them when
// the player reassigns an input (an axis at rest reads its rest value, not 0).
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

struct InputAssignmentHelper {
    struct ButtonConfig {
        int32_t m_iRestValue = 0;
        ZUN_METADATA_DECLARE(ButtonConfig);
    };

    ZUN::CGrowableArray<ButtonConfig> m_aButtons;
    ZUN_METADATA_DECLARE(InputAssignmentHelper);
};
