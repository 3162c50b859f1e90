// Turbine lag and intake pressure of a turbo engine.
#include "libs/physics/TurboCharger.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Engine.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using StateRanges::kTurbineRpmRange;
using StateRanges::kTurboEfficiencyRange;

} // namespace

ZUN_METADATA_DEFINE(TurboCharger::Properties, "Physics::TurboCharger::Properties")
{
    using P = TurboCharger::Properties;
    c.Member("m_turbineInertia", &P::m_turbineInertia);
    c.Member("m_turbineFriction", &P::m_turbineFriction);
    c.Member("m_powerReductionPercentage", &P::m_powerReductionPercentage);
    c.Member("m_powerGainPercentage", &P::m_powerGainPercentage);
    c.Member("m_minExhaustPressure", &P::m_minExhaustPressure);
    c.Member("m_maxExhaustPressure", &P::m_maxExhaustPressure);
    c.Member("m_RPMLossAtLimiter", &P::m_RPMLossAtLimiter);
    c.Member("m_maxRPM", &P::m_maxRPM);
    c.Member("m_maxThrottleForAntiLag", &P::m_maxThrottleForAntiLag);
    c.Member("m_antilagFlameMinRpm", &P::m_antilagFlameMinRpm);
}

// Only its engine creates a turbo charger.
ZUN_METADATA_DEFINE(TurboCharger, "Physics::TurboCharger")
{
    // The members below are the record and the two values that change while driving. The engine
    // pointer comes from the constructor, and the three intake and target limits are worked out in
    // SetProperties.
    c.NoInstancer();
    c.Member("m_properties", &TurboCharger::m_properties);
    c.Member("m_turbineRPM", &TurboCharger::m_turbineRPM);
    c.Member("m_efficiency", &TurboCharger::m_efficiency);
}

// Keeps the limits derived from the record in step with it; assigning m_properties alone would
// leave the old ones in use. With a reduction of 0.3, a gain of 0 and a loss of 0.3 they become
// 0.7, 1.0 and 0.7.
void TurboCharger::SetProperties(const Properties& properties)
{
    m_properties = properties;
    m_minIntakePressure = 1.0f - properties.m_powerReductionPercentage;
    m_maxIntakePressure = 1.0f + properties.m_powerGainPercentage;
    m_limiterTargetFloor = 1.0f - properties.m_RPMLossAtLimiter;
}

// Linear in the turbine speed: at 75000 of 150000 rpm, limits of 0.7 and 1.0 give 0.85. Step does
// not call this, so a new speed reaches the engine only once this has run.
void TurboCharger::UpdateIntakePressure()
{
    if (!m_engine) return;
    const float t = m_turbineRPM / m_properties.m_maxRPM;
    m_engine->m_intakeManifoldPressure = m_minIntakePressure + (m_maxIntakePressure - m_minIntakePressure) * t;
}

void TurboCharger::Step(float dt)
{
    if (!m_engine) return;
    const Properties& p = m_properties;
    const float e = m_efficiency;
    // A damaged turbo feels the exhaust pressure by the square of its efficiency.
    const float q = e * e * m_engine->m_exhaustManifoldPressure;
    // Rescales the pressure so that the minimum becomes 0 and 1 stays 1. The maximum is compared
    // with this rescaled value: with the default record, full speed is asked for at 0.3 + 0.6 x
    // 0.7 = 0.72 of exhaust pressure, not at 0.6.
    const float c = std::clamp((q - p.m_minExhaustPressure) / (1.0f - p.m_minExhaustPressure), 0.0f, 1.0f);
    // With a maximum of 0.6, a loss of 0.3 and a floor of 0.7, c = 0.3 gives a target of 0.5, c =
    // 0.6 gives 1, c = 0.8 gives 0.85 and c = 1 gives 0.7. A maximum of 1 always takes the first
    // branch, so m - 1 is never a zero divisor.
    const float m = p.m_maxExhaustPressure;
    // Beyond the pressure of full speed the turbine loses speed again, down to the floor.
    const float target = m >= c ? c / m : (c - 1.0f) / (m - 1.0f) * p.m_RPMLossAtLimiter + m_limiterTargetFloor;
    // Efficiency also caps the speed: at 0.5 the turbine is never sent above half of m_maxRPM.
    const float targetRpm = std::clamp(target, 0.0f, e) * p.m_maxRPM;
    m_turbineRPM =
        std::clamp(m_turbineRPM + (targetRpm - m_turbineRPM) / p.m_turbineInertia * dt * 60.0f, 0.0f, p.m_maxRPM);
}

// Sets the efficiency outright instead of adding to earlier damage: 0.4 leaves 0.6 however often
// it is called, and Step then feels 0.36 of the exhaust pressure.
void TurboCharger::SetEfficiencyDamage(float x) { m_efficiency = std::clamp(1.0f - x, 0.0f, 1.0f); }

// Speed first, then efficiency: ReadStateValues must keep this order, the same ranges and the same
// compact flag, or the bits are misread.
void TurboCharger::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    CollisionLib::WriteStateValue(stream, m_turbineRPM, kTurbineRpmRange, compact);
    CollisionLib::WriteStateValue(stream, m_efficiency, kTurboEfficiencyRange, compact);
}

// Both values are read before either is judged, so a refused record still moves the stream past
// its bits. The output is written only on success.
bool TurboCharger::ReadStateValues(NET::BitStream& stream, bool compact, StateValues& out)
{
    StateValues v;
    v.turbineRPM = CollisionLib::ReadStateValue(stream, kTurbineRpmRange, compact);
    v.efficiency = CollisionLib::ReadStateValue(stream, kTurboEfficiencyRange, compact);
    if (stream.ReadFailed() || !std::isfinite(v.turbineRPM) || !std::isfinite(v.efficiency)) return false;
    out = v;
    return true;
}

// Takes the values unchecked, as ReadStateValues has already judged them, and leaves the engine's
// intake pressure alone until UpdateIntakePressure runs.
void TurboCharger::SetStateValues(const StateValues& values)
{
    m_turbineRPM = values.turbineRPM;
    m_efficiency = values.efficiency;
}

bool TurboCharger::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    StateValues v;
    if (!ReadStateValues(stream, compact, v)) return false;
    SetStateValues(v);
    return true;
}

} // namespace Physics
