// Torque curve, speed, clutch coupling, gear changes, backfires and anti-lag of an engine.
#include "libs/physics/Engine.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/Random.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

// A remaining shift time below this is rounding, not time (the gearbox takes a gear only
// below it, too).
constexpr float kShiftTimeResolution = 0.0001f;

constexpr float kRpmToRps = 0.10471975803375244f; // 2 pi / 60
constexpr float kRpsPerMappingPoint = 52.35987854003906f; // 500 rpm
constexpr float kDefaultOverRevFactor = 1.2999999523162842f;

// The default torque curve; the points after these stay at 0.6.
constexpr float kDefaultCurve[] = {0.66f, 0.66f, 0.77f, 0.83f, 0.86f, 0.88f, 0.9f, 0.9f, 0.9f, 0.91f,
                                   0.93f, 0.95f, 0.98f, 0.99f, 1.0f,  0.98f, 0.94f, 0.84f, 0.72f};

using StateRanges::kRpsRange;
// The clutch, the torque efficiency and the gearbox damage: shares from 0 to 1.
using StateRanges::kUnitRange;

// The low n bits of a byte as a signed value.
int SignExtend(uint8_t bits, int n)
{
    // Flipping the sign bit and subtracting it again extends it: for 4 bits, 15 becomes 7 and then
    // -1, while 3 becomes 11 and then 3 again.
    const int sign = 1 << (n - 1);
    return (int(bits & ((1 << n) - 1)) ^ sign) - sign;
}

} // namespace

ZUN_METADATA_DEFINE(Engine::Properties, "Physics::Engine::Properties")
{
    using P = Engine::Properties;
    c.Member("iNumGears", &P::iNumGears);
    c.Member("fRpmIdle", &P::fRpmIdle);
    c.Member("fRpmLimiter", &P::fRpmLimiter);
    c.Member("fRpmAutoLimiter", &P::fRpmAutoLimiter);
    c.Member("fRpmOverRev", &P::fRpmOverRev);
    c.Member("fMaxTorque", &P::fMaxTorque);
    c.Member("engineMappings", &P::engineMappings);
    c.Member("defaultEngineMapping", &P::defaultEngineMapping);
    c.Member("fReleaseThrottle", &P::fReleaseThrottle);
    c.Member("fChangeDownThrottle", &P::fChangeDownThrottle);
    c.Member("zeroTorqueThrottle", &P::zeroTorqueThrottle);
    c.Member("fFinalRatio", &P::fFinalRatio);
    c.Member("afGearRatios", &P::afGearRatios);
    c.Member("hasReverse", &P::hasReverse);
    c.Member("fShiftTime", &P::fShiftTime);
    c.Member("fInertia", &P::fInertia);
    c.Member("fBackfireTorqueThreshold", &P::fBackfireTorqueThreshold);
    c.Member("fBackfireTorqueDeltaDown", &P::fBackfireTorqueDeltaDown);
    c.Member("fBackfireTimeThreshold", &P::fBackfireTimeThreshold);
    c.Member("bBackfireGearUp", &P::bBackfireGearUp);
    c.Member("bBackfireGearDown", &P::bBackfireGearDown);
    c.Member("fBackfireMinRpm", &P::fBackfireMinRpm);
    c.Member("hasTurbo", &P::hasTurbo);
    c.Member("allowOverRevsOnDownShift", &P::allowOverRevsOnDownShift);
}

ZUN_METADATA_DEFINE(Engine::SBackupable, "Physics::Engine::SBackupable")
{
    using S = Engine::SBackupable;
    c.Member("fRps", &S::fRps);
    c.Member("clutch", &S::clutch);
    c.Member("fShiftTime", &S::fShiftTime);
    c.Member("fTorque", &S::fTorque);
    c.Member("fTorqueEfficiency", &S::fTorqueEfficiency);
    c.Member("gearboxSynchronizerDamage", &S::gearboxSynchronizerDamage);
    c.Member("iGear", &S::iGear);
    c.Member("currentMapping", &S::currentMapping);
}

// Only its vehicle creates an engine.
ZUN_METADATA_DEFINE(Engine, "Physics::Engine")
{
    c.NoInstancer();
    c.Member("m_sData", &Engine::m_sData);
    c.Member("m_fThrottle", &Engine::m_fThrottle);
    c.Member("m_fGearRatio", &Engine::m_fGearRatio);
    c.Member("m_fClutchSlip", &Engine::m_fClutchSlip);
    c.Member("m_rpsIdle", &Engine::m_rpsIdle);
    c.Member("m_rpsLimiter", &Engine::m_rpsLimiter);
    c.Member("m_rpsAutoLimiter", &Engine::m_rpsAutoLimiter);
    c.Member("m_rpsOverRev", &Engine::m_rpsOverRev);
    c.Member("m_fMaxTorqueRps", &Engine::m_fMaxTorqueRps);
    c.Member("m_fOldTorque", &Engine::m_fOldTorque);
    c.Member("m_fBackfireTimeAccumulator", &Engine::m_fBackfireTimeAccumulator);
    c.Member("m_intakeManifoldPressure", &Engine::m_intakeManifoldPressure);
    c.Member("m_exhaustManifoldPressure", &Engine::m_exhaustManifoldPressure);
    c.Member("m_loadPercentage", &Engine::m_loadPercentage);
    c.Member("m_sProperties", &Engine::m_sProperties);
    c.Member("m_turboCharger", &Engine::m_turboCharger);
    c.Member("m_antiLagIntervention", &Engine::m_antiLagIntervention);
}

Engine::Properties::Properties()
{
    constexpr int defined = int(std::size(kDefaultCurve));
    for (int m = 0; m < kMappingCount; ++m)
        for (int i = 0; i < kMappingPoints; ++i)
            engineMappings[m * kMappingPoints + i] = i < defined ? kDefaultCurve[i] : 0.6f;
}

// Gives the reason for a refusal, or null when the record can be used. SetProperties calls it
// before it changes anything, and the divisions in CoupleDrivetrain rely on what it checks.
const char* Engine::Properties::Validate() const
{
    // The gear ratios and shift fractions hold kMaxGears forward gears.
    if (iNumGears < 1 || iNumGears > kMaxGears) return "iNumGears must lie between 1 and 6";
    // The negated test refuses a value that is not a number as well.
    if (!(fInertia > 0.0f)) return "fInertia must be above 0";
    // The coupling divides by the ratio of every gear the driver can engage.
    if (hasReverse && afGearRatios[kReverse] == 0.0f) return "the reverse gear has a ratio of 0";
    // Ratios are stored with reverse at 0, neutral at 1 and 1st at 2, so a five-speed gearbox
    // fills indices 2 to 6. The ratio of neutral goes unchecked because the coupling returns
    // before dividing by it.
    for (int g = kNeutral + 1; g <= iNumGears + 1; ++g)
        if (afGearRatios[g] == 0.0f) return "a forward gear has a ratio of 0";
    if (fFinalRatio == 0.0f) return "fFinalRatio is 0";
    return nullptr;
}

// Reset sets the running state and Repair the damage; neither covers the other's fields, so a new
// engine needs both.
Engine::Engine()
{
    m_fMaxTorqueRps = 0.0f;
    m_loadPercentage = 0.0f;
    Reset();
    Repair();
}

Engine::~Engine() { MemDeleteObject(m_turboCharger); }

// Takes a copy of the record, replaces its negative placeholders, converts speeds from rpm to
// rad/s and scales the curves to a peak of 1. A refused record leaves the engine as it was.
bool Engine::SetProperties(const Properties& properties)
{
    if (const char* why = properties.Validate()) {
        g_physicsLog.Log(1, "Engine: properties refused, %s", why);
        return false;
    }
    Properties& p = m_sProperties;
    p = properties;
    if (p.fReleaseThrottle < 0.0f) p.fReleaseThrottle = 0.0f;
    if (p.fRpmAutoLimiter < 0.0f) p.fRpmAutoLimiter = p.fRpmLimiter;
    m_rpsIdle = p.fRpmIdle * kRpmToRps;
    m_rpsLimiter = p.fRpmLimiter * kRpmToRps;
    m_rpsAutoLimiter = p.fRpmAutoLimiter * kRpmToRps;
    // A negative over-rev speed means the default: a limiter at 8000 rpm puts it at about 10400
    // rpm.
    m_rpsOverRev = p.fRpmOverRev >= 0.0f ? p.fRpmOverRev * kRpmToRps : m_rpsLimiter * kDefaultOverRevFactor;

    // Curves may be given in N·m: they are normalised to their largest value.
    float largest = 0.1f;
    // The search starts at 0.1, so a table of zeros is not divided by zero below.
    for (float v : p.engineMappings) largest = std::max(largest, v);
    m_fMaxTorqueRps = -1.0f;
    for (int m = 0; m < kMappingCount; ++m) {
        for (int i = 0; i < kMappingPoints; ++i) {
            float& v = p.engineMappings[m * kMappingPoints + i];
            // The first point within 1% of the peak sets the speed of greatest torque, and it must
            // be tested before the division changes the value. In the default curve that is point
            // 14, or 7000 rpm.
            if (m_fMaxTorqueRps < 0.0f && v > largest * 0.9900000095367432f) m_fMaxTorqueRps = float(i) * kRpsPerMappingPoint;
            v /= largest;
        }
    }
    if (m_fMaxTorqueRps < 0.0f) m_fMaxTorqueRps = m_rpsLimiter * 0.699999988079071f;
    // A record without a maximum torque takes the curve's own peak: a curve that reaches 400 N·m
    // gives 400.
    if (p.fMaxTorque == 0.0f) p.fMaxTorque = largest;

    if (p.hasTurbo) {
        // An engine that already has a turbocharger keeps it and hands it the new settings.
        if (!m_turboCharger) m_turboCharger = MemNew<TurboCharger>(this);
        if (m_turboCharger) m_turboCharger->SetProperties(p.turboProperties);
    }
    // The gear ratio of the current gear follows the new ratios.
    m_fGearRatio = p.afGearRatios[m_sData.iGear] * p.fFinalRatio;
    return true;
}

// Leaves torque efficiency, synchronizer damage and the blocked gear alone, so damage outlasts a
// reset until Repair.
void Engine::Reset()
{
    m_sData.fRps = m_sData.clutch = m_sData.fShiftTime = m_sData.fTorque = 0.0f;
    // SetGear reads the gear it leaves, so it is given a definite one first. It then sets the gear
    // ratio for neutral too.
    m_sData.iGear = kReverse;
    m_sData.currentMapping = 0;
    SetGear(kNeutral);
    m_sData.switchedOff = 0;
    m_fOldTorque = 0.0f;
    m_fBackfireTimeAccumulator = 0.0f;
    m_intakeManifoldPressure = 1.0f;
    m_loadPercentage = 0.0f;
    m_antiLagIntervention = 1.0f;
    m_backfirePending = false;
    m_antiLagFlame = false;
    // Going back to the fixed seed makes the flame draws repeat in the same sequence after each
    // reset.
    m_uiFlameRandomState = kFlameRandomSeed;
}

void Engine::Repair()
{
    m_sData.fTorqueEfficiency = 1.0f;
    m_sData.gearboxSynchronizerDamage = 0.0f;
    m_sData.blockedGear = 0;
    if (m_turboCharger) m_turboCharger->SetEfficiencyDamage(0.0f);
}

void Engine::UpdateClutchSlip(float w)
{
    const float rps = m_sData.fRps;
    // An engine at 400 rad/s against a drivetrain that asks for 360 slips by 0.1. Near standstill
    // the division is avoided and the slip is 0.
    m_fClutchSlip = rps > 0.001f ? (rps - m_fGearRatio * w) / rps : 0.0f;
}

// Interpolates linearly between curve points. At 1250 rpm x is 2.5, so the default curve gives
// halfway between 0.77 and 0.83: 0.8 of the maximum torque, times the efficiency.
float Engine::CurveTorque(float rps) const
{
    const float x = rps / kRpsPerMappingPoint;
    // Besides negative speeds this catches one that is not a number, before it is converted to an
    // index.
    if (!(x >= 0.0f)) return 0.0f;
    const float* row = m_sProperties.engineMappings + m_sData.currentMapping * kMappingPoints;
    const float scale = m_sData.fTorqueEfficiency * m_sProperties.fMaxTorque;
    // Beyond the table the last point holds; interpolating there would read past the end of the
    // row.
    if (x >= float(kMappingPoints - 1)) return scale * row[kMappingPoints - 1];
    const int i = int(x);
    const float f = x - float(i);
    return scale * ((1.0f - f) * row[i] + f * row[i + 1]);
}

// Picks one of three cases in order of priority: limiter, gear change, throttle. The intake
// pressure is updated first because the throttle case uses it.
void Engine::ComputeTorque()
{
    if (m_turboCharger) m_turboCharger->UpdateIntakePressure();
    if (m_sData.switchedOff) return;
    SBackupable& d = m_sData;
    const Properties& p = m_sProperties;
    // The torque of the last call is kept for CheckBackfire, which looks for a sudden drop between
    // the two.
    m_fOldTorque = d.fTorque;
    const float s = m_fThrottle * m_intakeManifoldPressure;
    if (d.fRps > m_rpsLimiter) {
        // The limiter: engine braking whatever the throttle.
        d.fTorque = -p.fReleaseThrottle * CurveTorque(d.fRps);
        m_exhaustManifoldPressure = 0.0f;
    } else if (d.fShiftTime > 0.001f && d.iGear > kNeutral + 1) {
        // While a change into 2nd or higher is running the engine brakes, whatever the throttle.
        // In 1st, neutral and reverse it keeps following the throttle.
        d.fTorque = -p.fChangeDownThrottle * CurveTorque(d.fRps);
        m_exhaustManifoldPressure = 0.0f;
    } else {
        const float t = m_fThrottle;
        const float z = p.zeroTorqueThrottle;
        const float r = p.fReleaseThrottle;
        // With no boost, a zero-torque throttle of 0.2 and a release factor of 0.1, throttle 0.6
        // gives 0.6 * 0.4 / 0.8 = 0.3 and throttle 0.1 gives -0.05. Both branches reach 0 at 0.2,
        // so the torque does not jump there. A negative zero-torque throttle selects a single line
        // from -r to s.
        float factor;
        if (z < 0.0f) factor = -r + (s + r) * t;
        else if (t >= z) factor = s * (t - z) / (1.0f - z);
        else factor = -r * (1.0f - t / z);
        d.fTorque = CurveTorque(d.fRps) * factor;
        m_exhaustManifoldPressure = s * d.fRps / m_rpsLimiter;
    }
    if (m_turboCharger) UpdateAntiLag();
    // Completed by Step; the vehicle writes its own load value after that.
    m_loadPercentage = d.fTorque != 0.0f ? 1.0f / d.fTorque : 0.0f;
}

void Engine::UpdateAntiLag()
{
    if (!m_turboCharger) return;
    const TurboCharger::Properties& t = m_turboCharger->GetProperties();
    if (t.m_antiLagEnabled && t.m_maxThrottleForAntiLag > m_fThrottle) {
        // The target lies 8% of the way up the pressure range: limits of 1 and 2 give 1.08.
        const float target = t.m_minExhaustPressure + 0.08f * (t.m_maxExhaustPressure - t.m_minExhaustPressure);
        // The share of the target that the exhaust does not supply: a pressure of 0.27 against
        // 1.08 gives 0.75. It has to be taken before the pressure is set to the target below.
        m_antiLagIntervention = 1.0f - std::min(1.0f, m_exhaustManifoldPressure / target);
        // No draw unless the first two conditions hold.
        m_antiLagFlame = m_antiLagIntervention > 0.0f && GetRpm() > t.m_antilagFlameMinRpm &&
                         RandomUnitFloat(&m_uiFlameRandomState) > 0.98f;
        m_exhaustManifoldPressure = target;
    } else {
        m_antiLagIntervention = 0.0f;
        m_antiLagFlame = false;
    }
}

void Engine::ClampSpeed()
{
    float& rps = m_sData.fRps;
    if (rps < m_rpsIdle) rps = m_rpsIdle;
    else if (rps > m_rpsOverRev) rps = m_rpsOverRev;
}

void Engine::Step(float dt)
{
    // The turbocharger is stepped even when the engine is switched off.
    if (m_turboCharger) m_turboCharger->Step(dt);
    if (m_sData.switchedOff) return;
    SBackupable& d = m_sData;
    if (d.fShiftTime > 0.0f) {
        d.fShiftTime -= dt;
        // What rounding leaves after the substeps of a whole shift is no time: the shift ends
        // in the same race step however the step is cut.
        if (d.fShiftTime < kShiftTimeResolution) d.fShiftTime = 0.0f;
    }
    // ComputeTorque left the reciprocal of its torque here, so the product is 1 if the torque is
    // unchanged since, 0.5 if it was halved in between, and 0 without torque.
    m_loadPercentage = std::clamp(m_loadPercentage * d.fTorque, -1.0f, 1.0f);
    // A running engine turns at least at idle: from a reset (speed 0) the step starts there
    // rather than spending its torque on the jump, which would lose a substep's worth.
    ClampSpeed();
    // A torque of 300 on an inertia of 0.2 adds 15 rad/s in 0.01 s.
    d.fRps += dt * d.fTorque / m_sProperties.fInertia;
    ClampSpeed();
}

// Treats the clutch as a partly inelastic collision between two spinning masses. L is the
// drivetrain's angular momentum and J its inertia; the result is the new momentum, while the
// engine's speed is changed in place.
float Engine::CoupleDrivetrain(float L, float J, float share)
{
    SBackupable& d = m_sData;
    if (d.switchedOff) {
        // A stopped engine holds the drivetrain still.
        m_fClutchSlip = 0.0f;
        return 0.0f;
    }
    if (d.iGear == kNeutral) {
        m_fClutchSlip = 0.0f;
        return L;
    }
    const float g = m_fGearRatio;
    // L / J is the drivetrain's speed, and times the ratio it is the speed at which the engine
    // would turn without slip.
    const float target = g * L / J;
    // Seen from the engine shaft, inertia shrinks with the square of the ratio: J = 20 through a
    // ratio of 10 counts as 0.2.
    const float drivetrainInertia = J / (g * g);
    // The engine's part of the speed difference. With 0.2 on both sides it is 0.5, so a difference
    // of 100 rad/s costs the engine 50 and brings the drivetrain side up by 50.
    const float k = drivetrainInertia / (drivetrainInertia + m_sProperties.fInertia);
    const float delta = d.fRps - target;
    // The slip the clutch leaves in a race step, taken over the substeps: n substeps of
    // share 1/n leave clutch^(1/n) each, clutch in all.
    const float open = std::clamp(d.clutch, 0.0f, 1.0f);
    // With a clutch of 0.25 and two substeps of share 0.5, each leaves 0.5 of the slip, and
    // together they leave 0.25.
    const float engaged = share == 1.0f ? 1.0f - d.clutch : 1.0f - std::pow(open, std::clamp(share, 0.0f, 1.0f));
    const float engineDelta = delta * k * engaged;
    const float drivetrainDelta = (delta - delta * k) * engaged;
    d.fRps -= engineDelta;
    // Open the clutch rather than stall.
    if (d.fRps < m_rpsIdle) d.clutch = 1.0f;
    // Has to follow the idle test, since raising the speed to idle first would hide the stall.
    ClampSpeed();
    // Dividing by the ratio turns the change from engine speed back into drivetrain speed, and J
    // turns that into momentum.
    return L + drivetrainDelta * J / g;
}

// Takes the driver's numbering, -1 for reverse and 0 for neutral; the stored index is one higher.
// True means that the requested gear is now engaged.
bool Engine::RequestGear(int gear, bool force)
{
    SBackupable& d = m_sData;
    const Properties& p = m_sProperties;
    if (d.switchedOff) return false;
    if (d.iGear == kReverse && !p.hasReverse) return false;
    // Only the gears the gearbox has.
    if (gear < (p.hasReverse ? -1 : 0) || gear > p.iNumGears) return false;
    // Forcing cancels the wait of a change still running; the other checks apply all the same.
    if (force) d.fShiftTime = 0.0f;
    if (d.fShiftTime >= 0.0001f) return false;
    const int c = gear + 1;
    if (c > kNeutral + 1 && c <= p.iNumGears && c == d.blockedGear) {
        // Reaching for the blocked gear leaves the gearbox in neutral for a while.
        d.fShiftTime = p.fMissedGearShiftTime;
        SetGear(kNeutral);
        m_gearboxPublisher.NotifyAll(&GearboxEventsObserver::OnGearboxEvent);
        // False here does not mean that nothing happened: the gearbox is now in neutral and the
        // wait is running.
        return false;
    }
    if (c == d.iGear) return false;
    if (c < d.iGear && !p.allowOverRevsOnDownShift && m_fGearRatio != 0.0f) {
        // The speed the engine would turn at in the new gear.
        const float newRps = d.fRps * (p.afGearRatios[c] * p.fFinalRatio) / m_fGearRatio;
        // Changing down from a total ratio of 8 to 12 at 600 rad/s would give 900, which is
        // refused unless the over-rev speed is higher.
        if (!(m_rpsOverRev > newRps)) return false;
    }
    SetGear(c);
    // A base time of 0.2 s, half damage and a factor of 0.4 s make 0.4 s.
    d.fShiftTime = p.fShiftTime + d.gearboxSynchronizerDamage * p.fSynchronizerShiftTimeFactor;
    return true;
}

// Engages an index without any checks, so the caller must pass a valid one. A change up into 2nd
// or higher, or down into a forward gear, can arm a backfire that waits for CheckBackfire; a
// change to neutral arms none.
void Engine::SetGear(int c)
{
    const Properties& p = m_sProperties;
    const int from = m_sData.iGear;
    if ((p.bBackfireGearUp && c > kNeutral + 1 && c > from) || (p.bBackfireGearDown && c > kNeutral && c < from))
        m_backfirePending = true;
    m_sData.iGear = int8_t(c);
    m_fGearRatio = p.afGearRatios[c] * p.fFinalRatio;
}

// Reports a backfire from either of two causes: the throttle closing after enough time under load,
// or a gear change that armed one.
bool Engine::CheckBackfire(float dt)
{
    if (m_sData.switchedOff) return false;
    const Properties& p = m_sProperties;
    const float torque = m_sData.fTorque;
    // The time adds up over separate stretches of high torque; a dip below the threshold does not
    // clear it.
    if (torque > p.fBackfireTorqueThreshold) m_fBackfireTimeAccumulator += dt;
    if (m_fBackfireTimeAccumulator > p.fBackfireTimeThreshold && m_fOldTorque - torque > p.fBackfireTorqueDeltaDown &&
        GetRpm() > p.fBackfireMinRpm && m_fThrottle < 0.001f) {
        m_fBackfireTimeAccumulator = 0.0f;
        return true;
    }
    if (m_backfirePending) {
        // Cleared before the speed is tested, so a gear change at low revs does not fire later on.
        m_backfirePending = false;
        return GetRpm() > p.fBackfireMinRpm;
    }
    return false;
}

// Switching off clears speed, throttle, clutch and shift time and drops into neutral. After
// switching on, the speed stays at 0 until the clamp in the next Step lifts it to idle.
void Engine::SetSwitchedOff(bool off)
{
    m_sData.switchedOff = off;
    if (!off) {
        m_intakeManifoldPressure = 1.0f;
        return;
    }
    m_sData.fRps = m_fThrottle = m_fClutchSlip = m_sData.clutch = m_sData.fShiftTime = 0.0f;
    SetGear(kNeutral);
    m_fOldTorque = 0.0f;
    m_fBackfireTimeAccumulator = 0.0f;
    m_intakeManifoldPressure = 0.0f;
}

// A damage of 0.25 leaves an efficiency of 0.75, which CurveTorque applies to drive and engine
// braking alike.
void Engine::SetPowerDamage(float x) { m_sData.fTorqueEfficiency = 1.0f - std::clamp(x, 0.0f, 1.0f); }

// A negative gear becomes a huge unsigned number and is ignored. With six gears, 2 to 5 are
// accepted, and 3 is stored as index 4.
void Engine::BlockGear(int gear)
{
    // Neither 1st nor the top gear can be blocked.
    if (unsigned(gear) > 1u && unsigned(gear) < unsigned(m_sProperties.iNumGears)) m_sData.blockedGear = uint8_t(gear + 1);
}

// Order and widths must match ReadStateFrom exactly, as the stream holds no tags.
void Engine::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    using CollisionLib::WriteStateValue;
    const SBackupable& d = m_sData;
    WriteStateValue(stream, d.fRps, kRpsRange, compact);
    WriteStateValue(stream, d.clutch, kUnitRange, compact);
    stream.WriteFloat(d.fShiftTime);
    stream.WriteFloat(d.fTorque);
    WriteStateValue(stream, d.fTorqueEfficiency, kUnitRange, compact);
    WriteStateValue(stream, d.gearboxSynchronizerDamage, kUnitRange, compact);
    if (compact) {
        // Indices run up to 7 at most, which fits in 4 bits with the sign bit clear, so the
        // reader's sign extension leaves them unchanged.
        stream.WritePartialByte(uint8_t(d.iGear), 4);
        stream.WriteByte(d.currentMapping);
        stream.WritePartialByte(d.blockedGear, 4);
    } else {
        stream.WriteByte(uint8_t(d.iGear));
        stream.WriteByte(d.currentMapping);
        stream.WriteByte(d.blockedGear);
    }
    stream.WriteBool(d.switchedOff);
    // Nothing in the stream tells whether a turbocharger follows, so the engine that reads it must
    // have one exactly when the writer had.
    if (m_turboCharger) {
        if (compact) m_turboCharger->WriteCompactState(stream);
        else m_turboCharger->WriteState(stream);
    }
}

float Engine::LongestShiftTime() const
{
    // A change takes the shift time, lengthened by a fully damaged synchronizer, or the
    // wait after a missed gear; the slack covers the rounding of the sum.
    const Properties& p = m_sProperties;
    // With a shift of 0.2 s, a factor of 0.3 s and a missed-gear wait of 0.6 s, the wait decides.
    // A negative factor counts as 0, since the change is then longest without damage.
    const float change = p.fShiftTime + std::max(p.fSynchronizerShiftTimeFactor, 0.0f);
    return std::max({change, p.fMissedGearShiftTime, 0.0f}) * 1.001f + 1e-4f;
}

// Reads everything into locals, checks it, and then takes it over in one go, so a refused state
// leaves the engine untouched even though the stream has moved on.
bool Engine::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    using CollisionLib::ReadStateValue;
    SBackupable d;
    d.fRps = ReadStateValue(stream, kRpsRange, compact);
    d.clutch = ReadStateValue(stream, kUnitRange, compact);
    d.fShiftTime = stream.ReadFloat();
    d.fTorque = stream.ReadFloat();
    d.fTorqueEfficiency = ReadStateValue(stream, kUnitRange, compact);
    d.gearboxSynchronizerDamage = ReadStateValue(stream, kUnitRange, compact);
    // Read as a signed number, so that a value such as -1 fails the range test below instead of
    // becoming an array index.
    const int gear = compact ? SignExtend(stream.ReadPartialByte(4), 4) : int(int8_t(stream.ReadByte()));
    const int mapping = stream.ReadByte();
    const int blocked = compact ? stream.ReadPartialByte(4) : stream.ReadByte();
    const bool off = stream.ReadBool();
    TurboCharger::StateValues turbo;
    const bool turboRead = !m_turboCharger || TurboCharger::ReadStateValues(stream, compact, turbo);

    const int top = m_sProperties.iNumGears + 1;
    const bool finite = std::isfinite(d.fRps) && std::isfinite(d.clutch) && std::isfinite(d.fShiftTime) &&
                        std::isfinite(d.fTorque) && std::isfinite(d.fTorqueEfficiency) &&
                        std::isfinite(d.gearboxSynchronizerDamage) && d.fShiftTime >= 0.0f &&
                        d.fShiftTime <= LongestShiftTime();
    // A blocked gear is none, or 2nd up to the gear below the top.
    const bool blockable = blocked == 0 || (blocked > kNeutral + 1 && blocked < top);
    // The bounds on gear and mapping protect the ratio and curve tables, which are later indexed
    // without a check.
    if (stream.ReadFailed() || !turboRead || !finite || gear < kReverse || gear > top || mapping >= kMappingCount ||
        !blockable)
        return false;

    d.iGear = int8_t(gear);
    d.currentMapping = uint8_t(mapping);
    d.blockedGear = uint8_t(blocked);
    d.switchedOff = off;
    m_sData = d;
    if (m_turboCharger) m_turboCharger->SetStateValues(turbo);
    // The ratio is not part of the stream and is worked out again here. Going through SetGear
    // instead could arm a backfire for a change that the driver did not make.
    m_fGearRatio = m_sProperties.afGearRatios[d.iGear] * m_sProperties.fFinalRatio;
    return true;
}

} // namespace Physics
