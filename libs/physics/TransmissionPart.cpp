// The roots of the drivetrain parts and their records.
#include "libs/physics/TransmissionPart.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Physics {

// Exposes a "type" for the two abstract roots, drivetrain parts and their records, and supplies
// the default class ids that derived types can override.
ZUN_METADATA_DEFINE(TransmissionPart::Properties, "Physics::TransmissionPart::Properties")
{
    c.StructIdProperty("type");
    c.Getter("type", &TransmissionPart::Properties::GetClassId);
}

ZUN_METADATA_DEFINE(TransmissionPart, "Physics::TransmissionPart")
{
    c.StructIdProperty("type");
    // GetClassIdValue is not virtual but calls the virtual GetClassId, so a derived part reports
    // its own id.
    c.Getter("type", &TransmissionPart::GetClassIdValue);
}

uint64_t TransmissionPart::Properties::GetClassId() const { return ZUN::Hash64("TransmissionPart::Properties"); }
uint64_t TransmissionPart::GetClassId() const { return ZUN::Hash64("TransmissionPart"); }

} // namespace Physics
