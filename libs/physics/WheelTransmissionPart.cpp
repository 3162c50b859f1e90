// The drivetrain's wheel leaves.
#include "libs/physics/WheelTransmissionPart.h"

#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

namespace Physics {

// Lets the drivetrain drive one of the vehicle's wheels: a data record holds a wheel index,
// CreatePart turns it into a part bound to that live wheel, and the part's methods read and write
// the wheel directly. The part stores no speed or torque of its own, so a change made to the wheel
// elsewhere shows here at once. CheckWheels tests the index against a wheel count without needing
// a vehicle.
ZUN_METADATA_DEFINE(WheelTransmissionPart::Properties, "Physics::WheelTransmissionPart::Properties")
{
    using P = WheelTransmissionPart::Properties;
    c.Parent<TransmissionPart::Properties>().StructId(P::kClassId);
    c.Member("wheel", &P::wheel);
}

ZUN_METADATA_DEFINE(WheelTransmissionPart, "Physics::WheelTransmissionPart")
{
    c.Parent<TransmissionPart>().StructId(ZUN::Hash64("WheelTransmissionPart"));
    c.Member("Wheel", &WheelTransmissionPart::m_poWheel);
}

TransmissionPart* WheelTransmissionPart::Properties::CreatePart(Vehicle& vehicle) const
{
    Wheel* w = vehicle.GetWheel(wheel);
    if (!w) {
        g_physicsLog.Log(1, "Transmission: wheel %d is not one of the vehicle's %d wheels", wheel,
                         vehicle.GetWheelCount());
        return nullptr;
    }
    return MemNew<WheelTransmissionPart>(w);
}

const char* WheelTransmissionPart::Properties::CheckWheels(int wheelCount) const
{
    // An empty string means accepted: with 4 wheels, 0 to 3 pass, while -1 and 4 return the
    // reason.
    return wheel >= 0 && wheel < wheelCount ? "" : "a drivetrain \"wheel\" index lies outside the vehicle's wheels";
}

TransmissionPart::Properties* WheelTransmissionPart::Properties::Clone() const { return MemNew<Properties>(*this); }

float WheelTransmissionPart::GetAngularSpeed() const { return m_poWheel->m_sData.fRotSpeed; }
float WheelTransmissionPart::GetSlip() const { return std::fabs(m_poWheel->m_fSlipRatio); }
float WheelTransmissionPart::GetInertia() const { return m_poWheel->m_sProperties.fInertia; }
float WheelTransmissionPart::GetReactionTorque() const { return -m_poWheel->m_fTorque; }
void WheelTransmissionPart::AddTorque(float t) { m_poWheel->AddTorque(t); }
// Replaces the spin instead of adding to it: a momentum of 6 with an inertia of 1.5 gives a speed
// of 4. The inertia must not be zero.
void WheelTransmissionPart::SetMomentum(float L) { m_poWheel->m_sData.fRotSpeed = L / m_poWheel->m_sProperties.fInertia; }

} // namespace Physics
