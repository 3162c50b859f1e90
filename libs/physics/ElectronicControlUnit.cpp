// The common root of the driving aids.
#include "libs/physics/ElectronicControlUnit.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

ZUN_METADATA_DEFINE(ElectronicControlUnit, "Physics::ElectronicControlUnit")
{
    c.Parent<VehicleElement>();
    c.NoInstancer();
}

} // namespace Physics
