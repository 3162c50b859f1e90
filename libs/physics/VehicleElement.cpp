// The roots of the vehicle elements and their records.
#include "libs/physics/VehicleElement.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Physics {

// GetClassIdValue is a plain method that calls the virtual GetClassId, so the getter registered
// here reports the class of the derived record it is read from, not this base.
ZUN_METADATA_DEFINE(VehicleElement::Properties, "Physics::VehicleElement::Properties")
{
    using P = VehicleElement::Properties;
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &P::GetClassIdValue);
    c.Member("ID", &P::ID);
}

ZUN_METADATA_DEFINE(VehicleElement, "Physics::VehicleElement")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &VehicleElement::GetClassIdValue);
}

uint64_t VehicleElement::Properties::GetClassId() const { return ZUN::Hash64("VehicleElement::Properties"); }
uint64_t VehicleElement::GetClassId() const { return ZUN::Hash64("VehicleElement"); }

// Keeps addresses, not copies, so the vehicle and the record must outlive the element. The id
// comes from a virtual call and is that of the concrete record.
void VehicleElement::Init(Vehicle& vehicle, const Properties& properties)
{
    m_vehicle = &vehicle;
    m_properties = &properties;
    m_propertiesClassId = properties.GetClassId();
}

} // namespace Physics
