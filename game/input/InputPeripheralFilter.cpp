/*
 * Reshapes a driver record in two stages. The axes first go through the active profile's dead
 * zones and response curve, then the resulting steering byte sets the target of a damped spring
 * under a lock that depends on speed. Settings are stored per profile and reach the live functions
 * when their profile is active or becomes active. The spring carries its state from one Filter
 * call to the next, so the steering depends on the order and step times of the calls.
 */
#include "game/input/InputPeripheralFilter.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "platform/engine/Hash.h"

namespace {

// The order is the axis index: FilterAxes uses 0 to 2 for the pedals, then steering and driver.
constexpr const char* kAxisNames[InputFilter::kAxisCount] = {"throttleAxis", "mainBrakeAxis", "secondaryBrakeAxis",
                                                              "steerAxis", "driverAxis"};

// The whole byte range of an axis; the steering leaves one step of head room.
constexpr float kFullScale = 127.0f;
constexpr double kSteerScale = 126.0;

// The integer part of a 32-bit float output times the scale: 64 / 127 comes back as 63, as
// the players' settings were tuned against. A curve the settings bent out of range (a
// negative linearity, a NaN) is held to the byte's range.
int ScaleDown(float output)
{
    // The test is negated so that a NaN, which fails every comparison, also gives 0.
    if (!(output > 0.0f)) return 0;
    if (output > 1.0f) output = 1.0f;
    return int(double(output) * double(kFullScale));
}

} // namespace

InputPeripheralFilter::InputPeripheralFilter()
{
    for (int i = 0; i < kAxisCount; ++i) {
        m_axes[i].m_hName = ZUN::Hash64(kAxisNames[i]);
        m_slots[i].m_pEntry = &m_axes[i];
        // Each function wraps the curve of its own slot and profile. These pointers lead into this
        // object, so a member-wise copy would still point into the one it was copied from.
        for (int p = 0; p < kProfileCount; ++p) m_slots[i].m_functions[p].m_pInner = &m_slots[i].m_curves[p];
    }
}

void InputPeripheralFilter::SetProfile(int profile)
{
    if (profile == m_iProfile || profile < 0 || profile >= kProfileCount) return;
    m_iProfile = profile;
    const InputFilter::SpecialSteerFilterProperties& steer = m_steerProperties[profile];
    m_oSpring.SetParameters(steer.SteerK, steer.SteerDamp);
    // Until a valid profile has been set these pointers are null and Evaluate returns its input.
    for (int i = 0; i < kAxisCount; ++i) m_slots[i].m_pEntry->m_pFunction = &m_slots[i].m_functions[profile];
    LoadProfile(profile);
}

void InputPeripheralFilter::LoadProfile(int profile)
{
    // All axes are loaded whatever AxesCount says; those a shorter curve left out get the default
    // properties that SetAxisCurve put in the slot.
    for (int i = 0; i < kAxisCount; ++i) {
        const InputFilter::AxisFilterProperties& axis = m_axisProperties[profile].AxesProperties[i];
        ZUN::InputFilteringFunction& f = m_slots[i].m_functions[profile];
        f.m_fLow = axis.LowDeadZone;
        f.m_fHigh = axis.HighDeadZone;
        m_slots[i].m_curves[profile].Exponent = axis.Linearity;
    }
}

void InputPeripheralFilter::SetAxisProperties(int profile, const InputFilter::Properties& properties)
{
    if (profile < 0 || profile >= kProfileCount) return;
    m_axisProperties[profile] = properties;
    if (profile == m_iProfile) LoadProfile(profile);
}

void InputPeripheralFilter::SetAxisCurve(int profile, const InputFilter::Properties& curve)
{
    if (profile < 0 || profile >= kProfileCount) return;
    InputFilter::Properties& slot = m_axisProperties[profile];
    // GetAxisProperties hands out a pointer to the slot itself, so a caller may pass it back.
    // Emptying the slot first would then wipe the source; in that case only the reload below is
    // needed.
    if (&slot != &curve) {
        // A negative count becomes 0, which leaves the slot at its defaults.
        const int32_t count = std::clamp<int32_t>(curve.AxesCount, 0, kAxisCount);
        slot = InputFilter::Properties();
        for (int32_t i = 0; i < count; ++i) slot.AxesProperties[i] = curve.AxesProperties[i];
        slot.AxesCount = count;
    }
    if (profile == m_iProfile) LoadProfile(profile);
}

const InputFilter::Properties* InputPeripheralFilter::GetAxisProperties(int profile) const
{
    return profile >= 0 && profile < kProfileCount ? &m_axisProperties[profile] : nullptr;
}

void InputPeripheralFilter::SetSteerProperties(int profile, const InputFilter::SpecialSteerFilterProperties& properties)
{
    if (profile < 0 || profile >= kProfileCount) return;
    m_steerProperties[profile] = properties;
    if (profile == m_iProfile) m_oSpring.SetParameters(properties.SteerK, properties.SteerDamp);
}

const InputFilter::SpecialSteerFilterProperties* InputPeripheralFilter::GetSteerProperties(int profile) const
{
    return profile >= 0 && profile < kProfileCount ? &m_steerProperties[profile] : nullptr;
}

void InputPeripheralFilter::GetSpringState(float& position, float& velocity) const
{
    position = m_oSpring.GetValue();
    velocity = m_oSpring.GetVelocity();
}

void InputPeripheralFilter::SetSpringState(float position, float velocity)
{
    m_oSpring.SetValue(position);
    m_oSpring.SetVelocity(velocity);
}

float InputPeripheralFilter::Evaluate(int axis, float x)
{
    AxisEntry& entry = m_axes[axis];
    const float output = entry.m_pFunction ? entry.m_pFunction->Evaluate(x) : x;
    // This is the value before ScaleDown limits it, so it can lie outside 0 to 1.
    entry.m_fLastOutput = output;
    return output;
}

void InputPeripheralFilter::FilterAxes(Record& record)
{
    uint8_t* const pedals[3] = {&record.cThrottle, &record.cFrontBrake, &record.cRearBrake};
    for (int i = 0; i < 3; ++i) {
        const float x = float(*pedals[i]) / kFullScale;
        *pedals[i] = uint8_t(ScaleDown(Evaluate(i, x)));
    }
    uint8_t* const sticks[2] = {&record.cSteer, &record.cDriver};
    for (int i = 0; i < 2; ++i) {
        // The stick bytes are signed: 129 is -127. The curve sees only the magnitude and the sign
        // is put back afterwards, so both directions respond alike. A byte of -128 gives an x
        // slightly above 1, but ScaleDown's cap keeps the result from going below -127.
        const int value = int8_t(*sticks[i]);
        const int s = value < 0 ? -1 : 1;
        const float x = float(s * value) / kFullScale;
        *sticks[i] = uint8_t(int8_t(s * ScaleDown(Evaluate(InputFilter::kSteering + i, x))));
    }
}

void InputPeripheralFilter::FilterSteering(Record& record, float stepTime)
{
    // Indexing by the profile and using the vehicle rely on the checks Filter makes before
    // calling.
    const InputFilter::SpecialSteerFilterProperties& p = m_steerProperties[m_iProfile];
    const Physics::Vehicle& v = *m_pVehicle;
    const float a = float(int8_t(record.cSteer)) / kFullScale;
    m_fLastSteerInput = a;
    m_oSpring.SetParameters(p.SteerK, p.SteerDamp);

    // The lock narrows with speed: the angle at which the wheels would ask more than about
    // one and a half g of side grip.
    const Physics::World* world = v.GetWorld();
    const float gravity = world ? world->GetGravity() : Physics::World::kGravity;
    // With gravity 9.81 and a wheelbase of 2, c is 29.43. At speed 10 and a speed multiplier of 1,
    // h is 100 and the angle about 0.29 radians; at standstill h is 0 and the angle is a quarter
    // turn, before the multiplier and the extra angle.
    const float c = 1.5f * gravity * v.m_wheelbase;
    const float h = (p.SteerSpeedMultiplier * v.m_fSpeed) * (p.SteerSpeedMultiplier * v.m_fSpeed);
    float limit = std::atan2(c, h) * p.SteerMultiplier + p.ExtraSteerAngle;
    // The brake tested is the one the vehicle currently holds, not the one in the record being
    // filtered.
    if (v.m_sInput.cFrontBrake > 10) limit *= p.SteerBrakeMultiplier;

    // Counter-steering into a drift may open the lock up to the drift angle.
    const ZUN::GVector3& speed = v.m_oReference.m_vSpeed;
    const float vx = speed.x, vz = speed.z;
    const float planar = vx * vx + vz * vz;
    const ZUN::GMatrix& rotation = v.m_oReference.m_mRotation;
    const float fx = rotation(2, 0), fz = rotation(2, 2);
    // Below a planar speed of 1 the direction of travel is ignored, which also keeps the division
    // away from zero. The clamp holds rounding errors inside the range acos accepts.
    if (planar > 1.0f && (fz * vx - fx * vz) * a < 0.0f) {
        const float cosine = std::clamp((fx * vx + fz * vz) / std::sqrt(planar), -1.0f, 1.0f);
        const float drift = std::acos(cosine);
        const float m = v.m_oReference.m_vOmega.y * a > 0.0f ? p.OverSteerMultiplier : p.RealigningOverSteerMultiplier;
        limit = std::max(limit, drift * m);
    }
    // This cap comes last so that neither the extra angle nor the drift can exceed the vehicle's
    // own lock.
    limit = std::min(limit, v.m_fMaxSteer);
    m_fLastSteerLimit = limit;

    // The power is taken of the magnitude, since a negative base with a fractional exponent gives
    // NaN. An input of -0.5 with linearity 2 and a limit of 0.4 becomes 0.25, then a target of
    // -0.1.
    const float magnitude = float(std::pow(double(std::fabs(a)), double(p.SteerLinearity)));
    const float target = (a > 0.0f ? 1.0f : a < 0.0f ? -1.0f : 0.0f) * magnitude * limit;
    const float position = m_oSpring.GetValue();
    // True when the wheels must come back: position 0.3 for target 0.1, or the two on opposite
    // sides of centre.
    const bool overshoot = std::fabs(position) > std::fabs(target) || position * target < 0.0f;
    const float g = overshoot ? p.CountersteerSpeedMultiplier : 1.0f;
    // The blend reaches the full response factor at speed 100. At speed 50 with a factor of 0.6
    // the rate is 0.8, and it scales the spring's time step, not its stiffness.
    const float k = std::clamp(v.m_fSpeed * 0.01f, 0.0f, 1.0f);
    const float rate = (p.SteerSpeedResponseFactor * k + (1.0f - k)) * g;
    const float angle = m_oSpring.Step(target, rate * stepTime);

    // A vehicle without a steering lock (or a spring gone wrong) steers nothing.
    float share = 0.0f;
    // The finite test is needed because clamp would let a NaN through to the integer conversion.
    if (v.m_fMaxSteer > 0.0f && std::isfinite(angle)) share = std::clamp(angle / v.m_fMaxSteer, -1.0f, 1.0f);
    // The byte is a share of the full lock: an angle of 0.2 with a maximum of 0.4 gives 63.
    record.cSteer = uint8_t(int8_t(int(double(share) * kSteerScale)));
}

void InputPeripheralFilter::Filter(Record& out, const Record& in, float stepTime)
{
    out = in;
    FilterAxes(out);
    // Without a profile there is no steering tuning to use, and without a vehicle no speed.
    if (m_bSteerFilter && m_iProfile >= 0 && m_pVehicle) FilterSteering(out, stepTime);
}
