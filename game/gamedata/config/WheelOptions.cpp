// The reflected wheel options.
#include "game/gamedata/config/WheelOptions.h"

namespace GameData {

// Binds the six percentages to names for the metadata system; each name is tied to its field by
// member pointer, so a field can be renamed without changing its name here.
ZUN_METADATA_DEFINE(WheelOptions, "GameData::WheelOptions")
{
    c.Member("AccDeadzone", &WheelOptions::m_iAccDeadzone);
    c.Member("AccSensitivity", &WheelOptions::m_iAccSensitivity);
    c.Member("BrakeDeadzone", &WheelOptions::m_iBrakeDeadzone);
    c.Member("BrakeSensitivity", &WheelOptions::m_iBrakeSensitivity);
    c.Member("SteeringLinearity", &WheelOptions::m_iSteeringLinearity);
    c.Member("SteeringDeadzone", &WheelOptions::m_iSteeringDeadzone);
}

} // namespace GameData
