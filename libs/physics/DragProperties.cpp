// The drag record of detachable parts.
#include "libs/physics/DragProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Registers the drag record's four fields by name with the metadata system, each name tied to its
// member, so they can be reached without the struct.
ZUN_METADATA_DEFINE(DragProperties, "Physics::DragProperties")
{
    c.Member("dragCoefficient", &DragProperties::dragCoefficient);
    c.Member("minSpeedKmH", &DragProperties::minSpeedKmH);
    c.Member("fictitiousWeight", &DragProperties::fictitiousWeight);
    c.Member("fictitiousAxis", &DragProperties::fictitiousAxis);
}

} // namespace Physics
