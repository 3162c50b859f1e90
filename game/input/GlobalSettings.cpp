/*
 * Registers the wheel settings under the names by which metadata-driven code, such as the XML
 * loader, finds them.
 */
#include "game/input/GlobalSettings.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Input {

ZUN_METADATA_DEFINE(GlobalSettings, "InputGlobalSettings")
{
    c.Member("WheelFullRangeSteering", &GlobalSettings::WheelFullRangeSteering);
    c.Member("FullRangeSteeringDegrees", &GlobalSettings::FullRangeSteeringDegrees);
    c.Member("CombinePedals", &GlobalSettings::CombinePedals);
}

} // namespace Input
