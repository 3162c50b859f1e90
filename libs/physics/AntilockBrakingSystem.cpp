// Anti-lock brakes.
#include "libs/physics/AntilockBrakingSystem.h"

#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using StateRanges::kAbsValueRange;

} // namespace

// Eases the brakes of the listed wheels while their slip climbs and hands the torque back as the
// slip drops. Init builds two arrays, wheel pointers and slip states, in which one index means the
// same wheel. UpdateControls carries each wheel's last slip and brake factor from step to step and
// passes the result to Brake::LimitTorqueFactor; Brake::SetPedals puts that limit back to 1, so
// the pedals have to be set first. The state functions send two values per wheel in list order and
// no count, so writer and reader need the same wheel list.
ZUN_METADATA_DEFINE(AntilockBrakingSystemProperties, "Physics::AntilockBrakingSystem::Properties")
{
    using P = AntilockBrakingSystemProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("IncreaseThreshold", &P::IncreaseThreshold);
    c.Member("DecreaseThreshold", &P::DecreaseThreshold);
    c.Member("IncreaseMultiplier", &P::IncreaseMultiplier);
    c.Member("DecreaseMultiplier", &P::DecreaseMultiplier);
    c.Member("Intensity", &P::Intensity);
    c.Member("OffIntensity", &P::OffIntensity);
    c.Member("Wheels", &P::Wheels);
}

ZUN_METADATA_DEFINE(AntilockBrakingSystem, "Physics::AntilockBrakingSystem")
{
    c.Parent<ElectronicControlUnit>().StructId(ZUN::Hash64("AntilockBrakingSystem"));
    c.Member("m_isActive", &AntilockBrakingSystem::m_isActive);
    c.Member("m_isIntervening", &AntilockBrakingSystem::m_isIntervening);
}

template struct VehicleElementPropertiesOf<AntilockBrakingSystemProperties, AntilockBrakingSystem>;

uint64_t AntilockBrakingSystem::GetClassId() const { return ZUN::Hash64("AntilockBrakingSystem"); }

void AntilockBrakingSystem::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // A record of another type leaves Properties1 as it was. The base is then given this element's
    // own copy, not the caller's record.
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    VehicleElement::Init(vehicle, Properties1);
    m_wheels.Clear();
    m_states.Clear();
    for (int32_t index : Properties1.Wheels) {
        Wheel* w = vehicle.GetWheel(index);
        if (!w) {
            g_physicsLog.Log(1, "AntilockBrakingSystem: \"Wheels\" names wheel %d of a vehicle with %d wheels; skipped",
                             int(index), vehicle.GetWheelCount());
            continue;
        }
        bool listed = false;
        // A second entry for the same wheel would apply the multipliers through a second state:
        // "Wheels" 0, 1, 0 gives two entries, not three.
        for (Wheel* known : m_wheels) listed = listed || known == w;
        if (listed) continue;
        m_wheels.PushBack(w);
        m_states.PushBack(WheelState());
    }
}

void AntilockBrakingSystem::SetActive(bool on)
{
    m_isActive = on;
    if (on) return;
    m_isIntervening = false;
    // Forgets the slip history, so a later switch-on starts from a full brake.
    for (WheelState& s : m_states) s = WheelState();
}

void AntilockBrakingSystem::UpdateControls(float)
{
    m_isIntervening = false;
    const Properties& p = Properties1;
    // Switched off, the loop still runs and cuts by OffIntensity; only the intervening flag stays
    // false.
    const float k = m_isActive ? p.Intensity : p.OffIntensity;
    for (size_t i = 0; i < m_wheels.Count(); ++i) {
        Wheel& w = *m_wheels[i];
        WheelState& s = m_states[i];
        Brake& brake = w.m_brake;
        // The parking brake is the driver's own: it is never modulated.
        if (brake.IsParkingBrakeDominant()) continue;
        const float slip = w.m_fSlip;
        const float torque = brake.GetEffectiveTorque();
        if (torque == 0.0f || slip <= 0.0f) {
            s.brakeFactor = 1.0f;
        } else {
            // With an increase threshold of 1.1 and multiplier of 0.8, slip going from 0.10 to
            // 0.12 passes 0.11 and the factor drops from 1 to 0.8. With a decrease threshold of
            // 0.9 and multiplier of 0.5, slip then falling to 0.08 is under 0.108 and the factor
            // recovers to 0.8 + 0.2 * 0.5 = 0.9. Between the two thresholds it holds.
            if (slip > p.IncreaseThreshold * s.lastSlip) s.brakeFactor *= p.IncreaseMultiplier;
            else if (slip < p.DecreaseThreshold * s.lastSlip) s.brakeFactor += (1.0f - s.brakeFactor) * p.DecreaseMultiplier;
            // k blends the cut in: a factor of 0.8 at k = 0.5 limits the torque to 0.9, and k = 0
            // leaves it whole.
            brake.LimitTorqueFactor(1.0f + (s.brakeFactor - 1.0f) * k);
            if (m_isActive) m_isIntervening = true;
        }
        s.lastSlip = slip;
    }
}

void AntilockBrakingSystem::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    for (const WheelState& s : m_states) {
        CollisionLib::WriteStateValue(stream, s.lastSlip, kAbsValueRange, compact);
        CollisionLib::WriteStateValue(stream, s.brakeFactor, kAbsValueRange, compact);
    }
}

bool AntilockBrakingSystem::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    // Checked whole first, then taken: a refused record changes no wheel state.
    const uint32_t start = stream.GetCursor();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass reads the same values again, so the cursor has to go back to where the
        // record began.
        if (pass == 1 && !stream.SetCursor(start)) return false;
        for (WheelState& s : m_states) {
            const float lastSlip = CollisionLib::ReadStateValue(stream, kAbsValueRange, compact);
            const float brakeFactor = CollisionLib::ReadStateValue(stream, kAbsValueRange, compact);
            if (!std::isfinite(lastSlip) || !std::isfinite(brakeFactor)) return false;
            if (pass == 1) s = {lastSlip, brakeFactor};
        }
        if (stream.ReadFailed()) return false;
    }
    return true;
}

} // namespace Physics
