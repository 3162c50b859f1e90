/*
 * Makes the filter settings reachable by name through the reflection system, in three
 * registrations: the shaping of one axis, the set of axes and the steering tuning. The strings are
 * the reflected names, so renaming a field leaves them alone, while changing a string changes the
 * name that lookups have to use.
 */
#include "game/input/InputFilterProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace InputFilter {

ZUN_METADATA_DEFINE(AxisFilterProperties, "InputFilter::AxisFilterProperties")
{
    c.Member("LowDeadZone", &AxisFilterProperties::LowDeadZone);
    c.Member("HighDeadZone", &AxisFilterProperties::HighDeadZone);
    c.Member("Linearity", &AxisFilterProperties::Linearity);
}

ZUN_METADATA_DEFINE(Properties, "InputFilter::Properties")
{
    // The array is registered as a whole, its elements in the order of the Axis enum; AxesCount is
    // not registered and so is not reachable by name.
    c.Member("AxesProperties", &Properties::AxesProperties);
}

ZUN_METADATA_DEFINE(SpecialSteerFilterProperties, "InputFilter::SpecialSteerFilterProperties")
{
    c.Member("SteerK", &SpecialSteerFilterProperties::SteerK);
    c.Member("SteerDamp", &SpecialSteerFilterProperties::SteerDamp);
    c.Member("SteerLinearity", &SpecialSteerFilterProperties::SteerLinearity);
    c.Member("SteerSpeedResponseFactor", &SpecialSteerFilterProperties::SteerSpeedResponseFactor);
    c.Member("SteerSpeedMultiplier", &SpecialSteerFilterProperties::SteerSpeedMultiplier);
    c.Member("SteerMultiplier", &SpecialSteerFilterProperties::SteerMultiplier);
    c.Member("ExtraSteerAngle", &SpecialSteerFilterProperties::ExtraSteerAngle);
    c.Member("OverSteerMultiplier", &SpecialSteerFilterProperties::OverSteerMultiplier);
    c.Member("RealigningOverSteerMultiplier", &SpecialSteerFilterProperties::RealigningOverSteerMultiplier);
    c.Member("SteerBrakeMultiplier", &SpecialSteerFilterProperties::SteerBrakeMultiplier);
    c.Member("CountersteerSpeedMultiplier", &SpecialSteerFilterProperties::CountersteerSpeedMultiplier);
}

} // namespace InputFilter
