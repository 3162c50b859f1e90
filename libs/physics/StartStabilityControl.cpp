// Start stability control.
#include "libs/physics/StartStabilityControl.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

// Damps the yaw of a slow vehicle with a torque about its own up axis. Each control step works out
// a share from 0 to 1, which grows with the yaw rate and fades as the speed nears StopSpeed, and
// adds the matching counter-torque to the chassis frame. Init must have run first, since the step
// uses the vehicle unchecked.
ZUN_METADATA_DEFINE(StartStabilityControlProperties, "Physics::StartStabilityControl::Properties")
{
    using P = StartStabilityControlProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("StartDriftSpeed", &P::StartDriftSpeed);
    c.Member("MaxDriftSpeed", &P::MaxDriftSpeed);
    c.Member("Intensity", &P::Intensity);
    c.Member("OffIntensity", &P::OffIntensity);
    c.Member("Linearity", &P::Linearity);
    c.Member("StopSpeed", &P::StopSpeed);
}

ZUN_METADATA_DEFINE(StartStabilityControl, "Physics::StartStabilityControl")
{
    using S = StartStabilityControl;
    c.Parent<ElectronicControlUnit>().StructId(ZUN::Hash64("StartStabilityControl"));
    c.Member("IsActive", &S::IsActiveFlag);
    c.Member("FrameTime", &S::FrameTime);
    c.Member("OperationPercentage", &S::OperationPercentage);
}

template struct VehicleElementPropertiesOf<StartStabilityControlProperties, StartStabilityControl>;

uint64_t StartStabilityControl::GetClassId() const { return ZUN::Hash64("StartStabilityControl"); }

void StartStabilityControl::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // Properties of another type leave Properties1 as it was, and the base is given this element's
    // own copy.
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

void StartStabilityControl::UpdateControls(float)
{
    const Properties& p = Properties1;
    Vehicle& v = *m_vehicle;
    // Cleared first, so that an early return doesn't leave the last step's share standing.
    OperationPercentage = 0.0f;
    const float intensity = IsActiveFlag ? p.Intensity : p.OffIntensity;
    // Below a positive stop speed only: the ramp divides by it.
    if (!(intensity > 0.0f) || !(v.m_fSpeed < p.StopSpeed)) return;
    // 1 at standstill, 0 at StopSpeed: speed 4 with a StopSpeed of 10 gives 0.6.
    const float slow = std::clamp((v.m_fSpeed - p.StopSpeed) / -p.StopSpeed, 0.0f, 1.0f);
    CIReference& frame = v.m_oReference;
    const ZUN::GMatrix& r = frame.m_mRotation;
    const ZUN::GVector3 up{r.m[1][0], r.m[1][1], r.m[1][2]};
    const float yawRate = frame.m_vOmega.Dot(up);
    const float spin = std::fabs(yawRate);
    // Equal thresholds would divide by zero, so they act as a switch instead of a ramp.
    const float turning = p.MaxDriftSpeed == p.StartDriftSpeed
                              ? (spin > p.StartDriftSpeed ? 1.0f : 0.0f)
                              : std::clamp((spin - p.StartDriftSpeed) / (p.MaxDriftSpeed - p.StartDriftSpeed), 0.0f, 1.0f);
    OperationPercentage = std::pow(turning * slow, p.Linearity);
    if (!(FrameTime > 0.0f)) return;
    // Inertia times yaw rate over FrameTime is the torque that would stop the yaw within
    // FrameTime; intensity and share scale it, and the minus sign opposes the turn.
    const float torque = intensity * OperationPercentage * v.m_sProperties.fInertiaY * -yawRate / FrameTime;
    frame.m_vTorque += up * torque;
}

} // namespace Physics
