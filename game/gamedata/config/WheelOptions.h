// The steering wheel's response as the player sets it, each in percent.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace GameData {

struct WheelOptions {
    int32_t m_iAccDeadzone = 50;
    int32_t m_iAccSensitivity = 50;
    int32_t m_iBrakeDeadzone = 50;
    int32_t m_iBrakeSensitivity = 50;
    int32_t m_iSteeringLinearity = 50;
    int32_t m_iSteeringDeadzone = 50;

    ZUN_METADATA_DECLARE(WheelOptions);
};

} // namespace GameData
