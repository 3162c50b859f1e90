// Traction control.
#include "libs/physics/TractionControlSystem.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

namespace {

constexpr CollisionLib::QuantizedRange kTcsValueRange{0.0f, 1.0f, 16};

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

void TractionControlSystem::UpdateControls(float)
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
    float target = 1.0f, maxSlip = 0.0f;
    if (brake < throttle) {
        for (int i = 0; i < v.GetWheelCount(); ++i) {
            Wheel& w = *v.GetWheel(i);
            if (!w.GetProperties().bTractive) continue;
            const float s = w.m_fLongitudinalSlip;
            maxSlip = std::max(maxSlip, s);
            // A wheel of no radius has no rolling speed to be pulled back to.
            if (s > 0.05f && w.m_fWheelRadius != 0.0f) {
                float rolling = v.m_fSpeed / w.m_fWheelRadius;
                if (engine.IsInReverse()) rolling = -rolling;
                w.m_sData.fRotSpeed = rolling + (w.m_sData.fRotSpeed - rolling) * 0.1f;
            }
        }
    }
    if (throttle > 0.001f && brake < 0.001f && secondary < 0.001f && !engine.IsInNeutral() && maxSlip > 0.05f &&
        maxSlip > 0.99f * m_previousMaxSlip)
        target = m_throttleFactor * 0.5f;
    m_throttleFactor = target;
    if (target > 0.999f) m_throttleFactor = 1.0f;
    else if (target < 0.001f) m_throttleFactor = 0.0f;
    v.m_fThrottle = throttle * (1.0f + (m_throttleFactor - 1.0f) * intensity);
    m_previousMaxSlip = maxSlip;
    m_isIntervening = m_throttleFactor != 1.0f;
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
