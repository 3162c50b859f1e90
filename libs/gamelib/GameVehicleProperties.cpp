// Reflection of a race vehicle's physics record.
#include "libs/gamelib/GameVehicleProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(GameVehicleProperties, "GameVehicleProperties")
{
    c.Parent<Physics::Vehicle::DataProperties>();
}
