// Lift on the chassis.
#include "libs/physics/AerodynamicEffect.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Describes the lift element and its data keys to the metadata system, and pushes the chassis
// along its own up axis on each force update. Init hands the vehicle to the base class and has to
// run first, since UpdateForces uses the vehicle without checking for null.
ZUN_METADATA_DEFINE(AerodynamicEffectProperties, "Physics::AerodynamicEffect::Properties")
{
    using P = AerodynamicEffectProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("ApplicationPoint", &P::ApplicationPoint);
    c.Member("Efficiency", &P::Efficiency);
    c.Member("Lift", &P::Lift);
}

ZUN_METADATA_DEFINE(AerodynamicEffect, "Physics::AerodynamicEffect")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("AerodynamicEffect"));
    c.Member("Properties1", &AerodynamicEffect::Properties1);
}

template struct VehicleElementPropertiesOf<AerodynamicEffectProperties, AerodynamicEffect>;

uint64_t AerodynamicEffect::GetClassId() const { return ZUN::Hash64("AerodynamicEffect"); }

void AerodynamicEffect::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // Properties of another type are ignored, and the base then gets the values already held.
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

void AerodynamicEffect::UpdateForces()
{
    Vehicle& v = *m_vehicle;
    // At speed 20, Lift 0.5 and slipstream 1 the force is -200 along up; at speed 40 it is -800.
    const float s = v.m_fSpeed;
    const ZUN::GMatrix& r = v.m_oReference.m_mRotation;
    const ZUN::GVector3 up{r.m[1][0], r.m[1][1], r.m[1][2]};
    // At the frame's own position: no torque.
    v.m_oReference.AddForce(up * (-(s * s) * Properties1.Lift * v.m_fSlipstream));
}

} // namespace Physics
