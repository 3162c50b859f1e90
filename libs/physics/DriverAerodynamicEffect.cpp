// Air drag on the chassis.
#include "libs/physics/DriverAerodynamicEffect.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Publishes the drag settings to the data system, keeps its own copy of them from Init on, and in
// UpdateForces adds a single force to the chassis that points against its velocity. Init has to
// come first, because the force is worked out from the copied settings.
ZUN_METADATA_DEFINE(DriverAerodynamicEffectProperties, "Physics::DriverAerodynamicEffect::Properties")
{
    using P = DriverAerodynamicEffectProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("fAirDrag", &P::fAirDrag);
    c.Member("fAirDragUp", &P::fAirDragUp);
    c.Member("fAirDragNeutral", &P::fAirDragNeutral);
    c.Member("fAirDragDown", &P::fAirDragDown);
}

ZUN_METADATA_DEFINE(DriverAerodynamicEffect, "Physics::DriverAerodynamicEffect")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("DriverAerodynamicEffect"));
    c.Member("Properties1", &DriverAerodynamicEffect::Properties1);
}

template struct VehicleElementPropertiesOf<DriverAerodynamicEffectProperties, DriverAerodynamicEffect>;

uint64_t DriverAerodynamicEffect::GetClassId() const { return ZUN::Hash64("DriverAerodynamicEffect"); }

void DriverAerodynamicEffect::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // A record of another type is passed over, and the values already held stay in use.
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

void DriverAerodynamicEffect::UpdateForces()
{
    Vehicle& v = *m_vehicle;
    const float k = Properties1.fAirDragNeutral;
    // The velocity vector brings one factor of speed and m_fSpeed the second. With a combined
    // factor of 0.5 and a slipstream of 1, 20 m/s gives 0.5 * 20 * 20 = 200.
    v.m_oReference.AddForce(v.m_oReference.m_vSpeed * (-(k * Properties1.fAirDrag) * v.m_fSpeed * v.m_fSlipstream));
}

} // namespace Physics
