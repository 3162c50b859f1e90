// The anti-roll bar.
#include "libs/physics/AntiRollBar.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Couples two wheels' suspensions so that a difference in compression shifts load from one to the
// other. The wheels come from the data as indices, which CheckWheels tests against the vehicle on
// each force update.
ZUN_METADATA_DEFINE(AntiRollBarProperties, "Physics::AntiRollBar::Properties")
{
    using P = AntiRollBarProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("Stiffness", &P::Stiffness);
    c.Member("Wheels", &P::Wheels);
}

ZUN_METADATA_DEFINE(AntiRollBar, "Physics::AntiRollBar")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("AntiRollBar"));
    c.Member("Properties1", &AntiRollBar::Properties1);
}

template struct VehicleElementPropertiesOf<AntiRollBarProperties, AntiRollBar>;

uint64_t AntiRollBar::GetClassId() const { return ZUN::Hash64("AntiRollBar"); }

void AntiRollBar::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

// Returns an empty text, never null, when the bar is usable, so callers can test the first
// character. The count comes first because the next checks read entries 0 and 1.
const char* AntiRollBar::CheckWheels(const Properties& properties, int wheelCount)
{
    if (properties.Wheels.Count() < 2) return "an anti-roll bar needs two wheels in \"Wheels\"";
    const uint32_t i = properties.Wheels[0], j = properties.Wheels[1];
    if (i >= uint32_t(wheelCount) || j >= uint32_t(wheelCount))
        return "an anti-roll bar names a wheel the vehicle does not have";
    if (i == j) return "an anti-roll bar couples a wheel with itself";
    return "";
}

void AntiRollBar::UpdateForces()
{
    if (!m_vehicle || *CheckWheels(Properties1, m_vehicle->GetWheelCount())) return;
    Suspension* a = m_vehicle->GetSuspension(int(Properties1.Wheels[0]));
    Suspension* b = m_vehicle->GetSuspension(int(Properties1.Wheels[1]));
    if (!a || !b) return;
    // With compressions 0.05 and 0.02 and stiffness 10000, a gains 300 and b loses 300, so the sum
    // of the loads is unchanged.
    const float c = (a->GetCompression() - b->GetCompression()) * Properties1.Stiffness;
    a->AddLoad(c);
    b->AddLoad(-c);
}

} // namespace Physics
