// Traction control.
#include "libs/physics/TractionControlSystem.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using StateRanges::kTcsValueRange;
// Longitudinal slip past the grip peak that counts as spin, and where a spinning wheel is
// pulled back to.
constexpr float kSpinSlip = 0.05f;
// A race step: the spin still grows while it has not fallen by 1 % within it, the throttle
// factor halves (or, once the spin falls, doubles) over it, and a pulled-back wheel keeps a
// tenth of its spin past the limit over it.
constexpr float kRateStep = 0.04f;
constexpr float kGrowthRatio = 0.99f;
constexpr float kKeptSpin = 0.1f;

} // namespace

ZUN_METADATA_DEFINE(TractionControlSystemProperties, "Physics::TractionControlSystem::Properties")
{
    using P = TractionControlSystemProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("TCSCoeff", &P::TCSCoeff);
    c.Member("TcsIntensity", &P::TcsIntensity);
    c.Member("TcsOffIntensity", &P::TcsOffIntensity);
}

ZUN_METADATA_DEFINE(TractionControlSystem, "Physics::TractionControlSystem")
{
    c.Parent<ElectronicControlUnit>().StructId(ZUN::Hash64("TractionControlSystem"));
    c.Member("m_isActive", &TractionControlSystem::m_isActive);
    c.Member("m_isIntervening", &TractionControlSystem::m_isIntervening);
}

template struct VehicleElementPropertiesOf<TractionControlSystemProperties, TractionControlSystem>;

uint64_t TractionControlSystem::GetClassId() const { return ZUN::Hash64("TractionControlSystem"); }

void TractionControlSystem::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
}

void TractionControlSystem::SetActive(bool on)
{
    m_isActive = on;
    if (on) return;
    m_isIntervening = false;
    m_previousMaxSlip = 0.0f;
    m_throttleFactor = 1.0f;
}

void TractionControlSystem::UpdateControls(float dt)
{
    Vehicle& v = *m_vehicle;
    const float intensity = m_isActive ? Properties1.TcsIntensity : std::max(Properties1.TcsOffIntensity, 0.0f);
    if (!(intensity > 0.0f)) {
        m_throttleFactor = 1.0f;
        m_isIntervening = false;
        return;
    }
    const float throttle = v.m_fThrottle, brake = v.m_fFrontBrake, secondary = v.m_fRearBrake;
    const Engine& engine = v.GetEngine();
    const bool backwards = engine.IsInReverse();
    // The rates belong to time, not to how often the vehicle calls: the race's step may be cut
    // into any number of physics steps.
    const float steps = dt > 0.0f ? dt / kRateStep : 1.0f;
    float maxSlip = 0.0f;
    m_bPulling = brake < throttle;
    if (m_bPulling) {
        for (int i = 0; i < v.GetWheelCount(); ++i) {
            const Wheel& w = *v.GetWheel(i);
            // A wheel the ground drags along is no spin to cure.
            if (!w.GetProperties().bTractive || !w.SpinsAhead(backwards)) continue;
            maxSlip = std::max(maxSlip, w.m_fLongitudinalSlip);
        }
    }
    // While the clutch slips the launch holds the engine at its own speed and the clutch
    // meters the drive: a cut throttle would only drop that speed, the clutch would open
    // further and the car would hardly move.
    const bool pressing = throttle > 0.001f && brake < 0.001f && secondary < 0.001f && !engine.IsInNeutral() &&
                          !(engine.m_sData.clutch > 0.0f);
    // Growing: seen past the threshold in two calls running and not fallen by 1 % within a
    // race step's time. A wheel's spin seen once is the pull-back's to cure.
    const bool growing = maxSlip > kSpinSlip && m_previousMaxSlip > kSpinSlip &&
                         maxSlip > std::pow(kGrowthRatio, steps) * m_previousMaxSlip;
    if (!pressing) {
        // The driver's own input, or the clutch, is in charge again.
        m_throttleFactor = 1.0f;
    } else if (growing) {
        m_throttleFactor *= std::pow(0.5f, steps);
        if (m_throttleFactor < 0.001f) m_throttleFactor = 0.0f;
    } else if (m_throttleFactor < 1.0f) {
        // Once the spin falls the throttle comes back as fast as it was taken.
        m_throttleFactor = std::max(m_throttleFactor, 0.001f) * std::pow(2.0f, steps);
        if (m_throttleFactor > 0.999f) m_throttleFactor = 1.0f;
    }
    v.m_fThrottle = throttle * (1.0f + (m_throttleFactor - 1.0f) * intensity);
    m_previousMaxSlip = maxSlip;
    m_isIntervening = m_throttleFactor != 1.0f;
}

void TractionControlSystem::UpdateForces()
{
    if (m_vehicle) PullSpin(m_vehicle->GetStepLength());
}

void TractionControlSystem::PullSpin(float h)
{
    if (!m_vehicle) return;
    Vehicle& v = *m_vehicle;
    const float intensity = m_isActive ? Properties1.TcsIntensity : std::max(Properties1.TcsOffIntensity, 0.0f);
    if (!m_bPulling || !(intensity > 0.0f) || !(h > 0.0f)) return;
    const bool backwards = v.GetEngine().IsInReverse();
    // The pull-back keeps a tenth of the spin past the limit over a race step's time: each
    // substep keeps its share of that, so the pull does not depend on how the step is cut.
    const float kept = std::pow(kKeptSpin, h / kRateStep);
    for (int i = 0; i < v.GetWheelCount(); ++i) {
        Wheel& w = *v.GetWheel(i);
        if (!w.GetProperties().bTractive || !w.SpinsAhead(backwards)) continue;
        // Toward the grip peak, not to rolling speed: the tyre keeps nearly its best
        // traction, and the force phase of this substep works on the spin left here.
        if (w.m_fLongitudinalSlip > kSpinSlip) w.PullSpinTowardGripPeak(kSpinSlip, kept);
    }
}

void TractionControlSystem::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    CollisionLib::WriteStateValue(stream, m_previousMaxSlip, kTcsValueRange, compact);
    CollisionLib::WriteStateValue(stream, m_throttleFactor, kTcsValueRange, compact);
}

bool TractionControlSystem::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    const float slip = CollisionLib::ReadStateValue(stream, kTcsValueRange, compact);
    const float factor = CollisionLib::ReadStateValue(stream, kTcsValueRange, compact);
    if (stream.ReadFailed() || !std::isfinite(slip) || !std::isfinite(factor)) return false;
    m_previousMaxSlip = slip;
    m_throttleFactor = factor;
    return true;
}

} // namespace Physics
