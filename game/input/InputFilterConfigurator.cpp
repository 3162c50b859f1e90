/*
 * Registers by name the limits for dead zone and linearity of three axes. The axes share one
 * record type, so a limit added to AxisProperties and registered there applies to each of them.
 */
#include "game/input/InputFilterConfigurator.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace InputFilterConfigurator {

ZUN_METADATA_DEFINE(Properties::AxisProperties, "InputFilterConfigurator::Properties::AxisProperties")
{
    c.Member("maxDeadZone", &Properties::AxisProperties::maxDeadZone);
    c.Member("minLinearity", &Properties::AxisProperties::minLinearity);
    c.Member("maxLinearity", &Properties::AxisProperties::maxLinearity);
}

ZUN_METADATA_DEFINE(Properties, "InputFilterConfigurator::Properties")
{
    c.Member("Accelerator", &Properties::Accelerator);
    c.Member("Brake", &Properties::Brake);
    c.Member("Steer", &Properties::Steer);
}

} // namespace InputFilterConfigurator
