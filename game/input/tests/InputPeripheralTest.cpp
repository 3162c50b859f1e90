// A player's controls reaching a vehicle: the raw driver record from the actions, the axis
// curves and the speed-sensitive steering of the filter, and the spring's network state.
#include "game/input/InputPeripheral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/input/InputActionTable.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/InputManager.h"

namespace InputPeripheralTest {

using DriverRecord = Physics::Vehicle::Input;

// Leaves the other fields as the record's own defaults, so only the throttle byte tells two
// records apart.
DriverRecord Throttle(uint8_t value)
{
    DriverRecord r;
    r.cThrottle = value;
    return r;
}

// The filter's axis output for a throttle value under a profile made of one axis record.
int FilterThrottle(const InputFilter::AxisFilterProperties& axis, uint8_t value)
{
    // A new filter for each call keeps no profile from an earlier one. The profile goes into slot
    // 0 before that slot is made active, and no vehicle is set, as the throttle needs none.
    InputPeripheralFilter filter;
    InputFilter::Properties profile;
    profile.AxesProperties[InputFilter::kThrottle] = axis;
    filter.SetAxisProperties(0, profile);
    filter.SetProfile(0);
    DriverRecord out;
    filter.Filter(out, Throttle(value), 0.01f);
    return out.cThrottle;
}

// Neutral steering tuning that each test bends where it needs to. The multipliers of 1 leave the
// computed lock as it is, so an expected angle can be written down from the vehicle's numbers
// alone; only braking, at 0.5, changes it.
InputFilter::SpecialSteerFilterProperties Tuning()
{
    InputFilter::SpecialSteerFilterProperties p;
    p.SteerK = 0.0f; // the spring follows its target at once
    p.SteerLinearity = 1.0f;
    p.SteerSpeedResponseFactor = 1.0f;
    p.SteerSpeedMultiplier = 0.0f;
    p.SteerMultiplier = 1.0f;
    p.SteerBrakeMultiplier = 0.5f;
    p.OverSteerMultiplier = 1.0f;
    p.RealigningOverSteerMultiplier = 1.0f;
    p.CountersteerSpeedMultiplier = 1.0f;
    return p;
}

// A vehicle with the few values the steering lock depends on. The wheelbase of 2.5 enters the
// expected angle as 1.5 * 9.81 * 2.5, and 0.6 is the largest angle the lock may reach. With an
// identity rotation the car's axes are the world's, so a velocity along +z is straight ahead.
struct Car {
    Car()
    {
        vehicle.m_wheelbase = 2.5f;
        vehicle.m_fMaxSteer = 0.6f;
        vehicle.m_oReference.m_mRotation.SetIdentity();
    }
    Physics::Vehicle vehicle{4};
};

} // namespace InputPeripheralTest

using namespace InputPeripheralTest;

TEST(InputPeripheralFilter, AxesPassThroughUntilAProfileIsActive)
{
    InputPeripheralFilter filter;
    DriverRecord in;
    in.cThrottle = 64;
    // The steering byte is signed although the field is not: -100 is stored as 156 and has to be
    // cast back to int8_t to be read.
    in.cSteer = uint8_t(-100);
    in.bRespawn = 1;
    DriverRecord out;
    filter.Filter(out, in, 0.01f);
    // No curve: x itself, scaled back with the same truncation.
    EXPECT_EQ(out.cThrottle, 63);
    EXPECT_EQ(int8_t(out.cSteer), -99) << "no profile: no curve and no steering filter";
    EXPECT_EQ(out.bRespawn, 1);
    // -1 stands for no active profile, the state a new filter starts in.
    EXPECT_EQ(filter.GetProfile(), -1);
}

TEST(InputPeripheralFilter, DefaultCurvesKeepTheEndsAndTruncateBetween)
{
    // The byte becomes a fraction of 127, runs through the curve and is cut back to a whole
    // number. The ends come back exact, while 64 loses its fraction in float and lands on 63.
    const InputFilter::AxisFilterProperties defaults;
    EXPECT_EQ(FilterThrottle(defaults, 0), 0);
    EXPECT_EQ(FilterThrottle(defaults, 127), 127);
    EXPECT_EQ(FilterThrottle(defaults, 64), 63);
}

TEST(InputPeripheralFilter, DeadZonesAndLinearity)
{
    InputFilter::AxisFilterProperties low;
    low.LowDeadZone = 0.1f;
    // A dead zone is a fraction of full travel. 12 / 127 is 0.094, below 0.1, so it gives 0; 13 /
    // 127 is 0.102 and would be outside the zone.
    for (int v = 0; v <= 12; ++v) EXPECT_EQ(FilterThrottle(low, uint8_t(v)), 0) << v;
    EXPECT_GT(FilterThrottle(low, 60), 0);

    InputFilter::AxisFilterProperties high;
    high.HighDeadZone = 0.9f;
    // 115 / 127 is 0.906, past 0.9, and already counts as full throttle; 114 / 127 is 0.898 and
    // must stay below it.
    for (int v = 115; v <= 127; ++v) EXPECT_EQ(FilterThrottle(high, uint8_t(v)), 127) << v;
    EXPECT_LT(FilterThrottle(high, 114), 127);

    InputFilter::AxisFilterProperties curve;
    // Linearity is the exponent of the curve: 64 / 127 is 0.504, its square is 0.254, and 0.254 *
    // 127 is 32.25, cut to 32.
    curve.Linearity = 2.0f;
    EXPECT_EQ(FilterThrottle(curve, 64), 32);

    // Settings bent out of shape stay within the byte.
    InputFilter::AxisFilterProperties bad;
    // An exponent of -1 turns 0.504 into 1.98, which is held at 1 and so gives 127. A NaN has no
    // order to clamp by and must come out as 0, not as whatever a cast of NaN to an integer
    // yields.
    bad.Linearity = -1.0f;
    EXPECT_EQ(FilterThrottle(bad, 64), 127);
    bad.Linearity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FilterThrottle(bad, 64), 0);
}

TEST(InputPeripheralFilter, AxisCurveFillsItsSlotAndTheActiveProfileTakesItAtOnce)
{
    InputPeripheralFilter filter;
    // Slot 2 is active from the start, so writing slot 1 must change nothing in the output and
    // writing slot 2 must show at once.
    filter.SetProfile(2);
    InputFilter::Properties curve;
    curve.AxesProperties[InputFilter::kThrottle].Linearity = 2.0f;
    curve.AxesProperties[InputFilter::kDriver].LowDeadZone = 0.3f;
    curve.AxesCount = 3; // the driver axis lies past the count: not copied

    filter.SetAxisCurve(1, curve);
    const InputFilter::Properties* slot = filter.GetAxisProperties(1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->AxesCount, 3);
    EXPECT_EQ(slot->AxesProperties[InputFilter::kThrottle].Linearity, 2.0f);
    // The axis past the count has its default of 0.0 and not the 0.3 of the source record.
    EXPECT_EQ(slot->AxesProperties[InputFilter::kDriver].LowDeadZone, 0.0f);
    DriverRecord out;
    filter.Filter(out, Throttle(64), 0.01f);
    EXPECT_EQ(out.cThrottle, 63) << "profile 1 is not the active one";

    // The same curve in the active slot takes effect without a second SetProfile: the throttle of
    // 64 goes from 63 to 32.
    filter.SetAxisCurve(2, curve);
    filter.Filter(out, Throttle(64), 0.01f);
    EXPECT_EQ(out.cThrottle, 32) << "the active profile re-applied";

    // A count past the five axes copies five; the slot's own curve is kept as it is.
    curve.AxesCount = 9;
    filter.SetAxisCurve(0, curve);
    EXPECT_EQ(filter.GetAxisProperties(0)->AxesCount, InputFilter::kAxisCount);
    EXPECT_EQ(filter.GetAxisProperties(0)->AxesProperties[InputFilter::kDriver].LowDeadZone, 0.3f);
    // A negative count is held at 0 and copies nothing. Slot 0 still held a throttle linearity of
    // 2.0 from the call before, so reading 1.0 shows that the slot is set back to defaults before
    // the copy.
    curve.AxesCount = -4;
    filter.SetAxisCurve(0, curve);
    EXPECT_EQ(filter.GetAxisProperties(0)->AxesCount, 0);
    EXPECT_EQ(filter.GetAxisProperties(0)->AxesProperties[InputFilter::kThrottle].Linearity, 1.0f) << "emptied";
    // The source here is the slot itself. Since a copy first resets its target, doing so before
    // the source is read would wipe the curve and give 1.0 instead of 2.0.
    filter.SetAxisCurve(2, *filter.GetAxisProperties(2));
    EXPECT_EQ(filter.GetAxisProperties(2)->AxesProperties[InputFilter::kThrottle].Linearity, 2.0f);
    // The slots are 0 to 2. Nothing is expected of these two calls except that they return, one
    // index being just past the end and the other negative.
    filter.SetAxisCurve(3, curve); // no such profile
    filter.SetAxisCurve(-1, curve);
}

TEST(InputPeripheralFilter, SignedAxesKeepTheirSignThroughTheCurve)
{
    InputPeripheralFilter filter;
    // With the steering filter off only the axis curve acts on the steering, so the sign and size
    // seen below are those of the curve.
    filter.SetSteerFilterEnabled(false);
    InputFilter::Properties profile;
    profile.AxesProperties[InputFilter::kSteering].Linearity = 2.0f;
    profile.AxesProperties[InputFilter::kDriver].LowDeadZone = 0.5f;
    filter.SetAxisProperties(1, profile);
    filter.SetProfile(1);
    DriverRecord in;
    in.cSteer = uint8_t(-64);
    // The dead zone is measured on the magnitude: 50 / 127 is 0.39, inside 0.5, so the driver axis
    // gives 0 although its signed value lies far below the zone's edge.
    in.cDriver = uint8_t(-50);
    DriverRecord out;
    filter.Filter(out, in, 0.01f);
    EXPECT_EQ(int8_t(out.cSteer), -32);
    EXPECT_EQ(int8_t(out.cDriver), 0);
    // -128 is the one byte value without a positive twin. It would be -1.008 of full travel and is
    // held at -1, so the output stays at -127 and both directions reach equally far.
    in.cSteer = uint8_t(-128);
    filter.Filter(out, in, 0.01f);
    EXPECT_EQ(int8_t(out.cSteer), -127);
}

TEST(InputPeripheralFilter, AllZeroSteeringTuningSteersNothing)
{
    Car car;
    InputPeripheralFilter filter;
    filter.SetVehicle(&car.vehicle);
    // No steering properties are set for slot 0, so its tuning is all zero. The lock becomes 0 and
    // the wheels stay straight, yet the last steer input still reports 1.0, as it is taken before
    // the lock is applied.
    filter.SetProfile(0);
    DriverRecord in;
    in.cSteer = 127;
    DriverRecord out;
    filter.Filter(out, in, 0.01f);
    EXPECT_EQ(filter.GetLastSteerLimit(), 0.0f);
    EXPECT_EQ(out.cSteer, 0);
    EXPECT_FLOAT_EQ(filter.GetLastSteerInput(), 1.0f);
}

TEST(InputPeripheralFilter, SteeringIsScaledBy126WithinTheLock)
{
    Car car;
    InputPeripheralFilter filter;
    filter.SetVehicle(&car.vehicle);
    filter.SetSteerProperties(0, Tuning());
    filter.SetProfile(0);
    DriverRecord in;
    in.cSteer = 127;
    DriverRecord out;
    filter.Filter(out, in, 0.01f);
    // Standing still the lock is a right angle, cut to the vehicle's 0.6.
    EXPECT_FLOAT_EQ(filter.GetLastSteerLimit(), 0.6f);
    // The output is the wheel angle as a share of the vehicle's largest angle, times 126. At 0.6
    // of 0.6 that is 126 and not 127, so steering through this filter never uses the last step of
    // the byte.
    EXPECT_EQ(int8_t(out.cSteer), 126);
    in.cSteer = uint8_t(-127);
    filter.Filter(out, in, 0.01f);
    EXPECT_EQ(int8_t(out.cSteer), -126);

    // Braking narrows the lock.
    auto tuning = Tuning();
    // At 0.2 the right angle shrinks to 0.314, below the vehicle's 0.6. With a multiplier of 1
    // half a right angle, 0.785, would still be above 0.6, and the effect of braking would be
    // hidden by the cap.
    tuning.SteerMultiplier = 0.2f;
    // Slot 0 is already active, so the new tuning applies from the next Filter call without
    // SetProfile.
    filter.SetSteerProperties(0, tuning);
    in.cSteer = 127;
    filter.Filter(out, in, 0.01f);
    const float open = filter.GetLastSteerLimit();
    EXPECT_NEAR(open, 0.2f * std::atan2(1.5f * 9.81f * 2.5f, 0.0f), 1e-6f);
    // The brake is taken from the vehicle's own input and not from the record being filtered,
    // which has no brake here.
    car.vehicle.m_sInput.cFrontBrake = 11;
    filter.Filter(out, in, 0.01f);
    EXPECT_NEAR(filter.GetLastSteerLimit(), open * 0.5f, 1e-6f);
    // Half of 0.314 is 0.157; divided by 0.6 and multiplied by 126 that is 32.99, cut to 32.
    EXPECT_EQ(int8_t(out.cSteer), int(open * 0.5f / 0.6f * 126.0));
}

TEST(InputPeripheralFilter, TheLockNarrowsWithSpeedAndOpensForCountersteer)
{
    Car car;
    InputPeripheralFilter filter;
    filter.SetVehicle(&car.vehicle);
    auto tuning = Tuning();
    // With the speed multiplier at 1 the square of the speed enters the angle: at 30 it is
    // atan2(36.8, 900), about 0.041, far less than the right angle of a standing car.
    tuning.SteerSpeedMultiplier = 1.0f;
    tuning.OverSteerMultiplier = 2.0f;
    filter.SetSteerProperties(0, tuning);
    filter.SetProfile(0);
    car.vehicle.m_fSpeed = 30.0f;
    car.vehicle.m_oReference.m_vSpeed = ZUN::GVector3{0.0f, 0.0f, 30.0f};
    DriverRecord in;
    in.cSteer = 127;
    DriverRecord out;
    filter.Filter(out, in, 0.01f);
    const float straight = filter.GetLastSteerLimit();
    EXPECT_NEAR(straight, std::atan2(1.5f * 9.81f * 2.5f, 900.0f), 1e-6f);

    // Sliding to the left while steering right: the drift angle opens the lock.
    car.vehicle.m_oReference.m_vSpeed = ZUN::GVector3{-10.0f, 0.0f, 28.0f};
    // m_fSpeed stays at 30 while the velocity vector turns, so the narrowing from speed is
    // unchanged and the difference in the lock comes from the slide and the yaw.
    car.vehicle.m_oReference.m_vOmega = ZUN::GVector3{0.0f, 1.0f, 0.0f};
    filter.Filter(out, in, 0.01f);
    // The drift is the angle between the velocity and the car's nose: 28 / 29.73 gives about
    // 0.343. Doubled by OverSteerMultiplier it is 0.686, which the vehicle's largest angle cuts to
    // 0.6.
    const float drift = std::acos(28.0f / std::sqrt(100.0f + 784.0f));
    EXPECT_NEAR(filter.GetLastSteerLimit(), std::min(0.6f, drift * 2.0f), 1e-5f);
    // Steering with the slide does not.
    in.cSteer = uint8_t(-127);
    filter.Filter(out, in, 0.01f);
    EXPECT_NEAR(filter.GetLastSteerLimit(), straight, 1e-6f);
}

TEST(InputPeripheralFilter, TheSpringSmoothsTheSteeringAndItsStateTravels)
{
    Car car;
    InputPeripheral peripheral;
    InputPeripheralFilter* filter = peripheral.GetFilter();
    ASSERT_NE(filter, nullptr);
    filter->SetVehicle(&car.vehicle);
    auto tuning = Tuning();
    // A spring constant above zero makes the wheels lag behind their target, where the 0 of Tuning
    // lets them jump to it.
    tuning.SteerK = 400.0f;
    tuning.SteerDamp = 40.0f;
    // The tuning goes to the filter, while the profile is chosen through the peripheral, which has
    // to pass the index on for slot 1 to become active.
    filter->SetSteerProperties(1, tuning);
    peripheral.SetProfile(1);
    // The peripheral is not handed this manager; Read finds it by itself. The action is named for
    // mode 0, the mode of a peripheral that was never given another.
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\nMODE0_RIGHT key RIGHT\n"));
    peripheral.SetActionMapIndex(0);
    input.SetKey("RIGHT", true);
    peripheral.Read(0.01f);
    const int first = int8_t(peripheral.GetFilteredInput().cSteer);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 126) << "the wheels follow the key over several steps";
    // With the first read this makes 201 steps of 0.01, about two seconds for the spring to come
    // to rest.
    for (int i = 0; i < 200; ++i) peripheral.Read(0.01f);
    EXPECT_EQ(int8_t(peripheral.GetFilteredInput().cSteer), 125) << "settles at the lock (float rest)";

    // A change to the active profile keeps the spring.
    float position = 0, velocity = 0;
    filter->GetSpringState(position, velocity);
    peripheral.SetProfile(1);
    float again = 0, againVelocity = 0;
    filter->GetSpringState(again, againVelocity);
    EXPECT_EQ(again, position);

    // Velocity first, then position; read back into another peripheral.
    filter->SetSpringState(0.25f, -1.5f);
    NET::BitStream stream(64);
    peripheral.WriteState(stream);
    // Two floats of four bytes each, with no header or flag around them.
    EXPECT_EQ(stream.GetByteLength(), 8u);
    InputPeripheral other;
    NET::BitStream in(stream.GetData(), stream.GetByteLength());
    EXPECT_TRUE(other.ReadState(in));
    other.GetFilter()->GetSpringState(position, velocity);
    EXPECT_FLOAT_EQ(position, 0.25f);
    EXPECT_FLOAT_EQ(velocity, -1.5f);
}

TEST(InputPeripheral, ShortOrNonFiniteStateIsRefusedAndKeepsTheSpring)
{
    InputPeripheral peripheral;
    peripheral.GetFilter()->SetSpringState(0.5f, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first of each pair is the velocity and the second the position. Each pair has one bad
    // value, in either place, so a reader that stored the good one before checking the other would
    // alter the spring.
    const float pairs[][2] = {{nan, 0.0f}, {0.0f, inf}, {-inf, 1.0f}};
    for (const auto& pair : pairs) {
        NET::BitStream stream(16);
        stream.WriteFloat(pair[0]);
        stream.WriteFloat(pair[1]);
        NET::BitStream in(stream.GetData(), stream.GetByteLength());
        EXPECT_FALSE(peripheral.ReadState(in));
    }
    // Half a state: the velocity of 1.0 is readable and the position is missing. The velocity must
    // stay at 2.0 below, so nothing is stored until both values have been read.
    NET::BitStream shortStream(16);
    shortStream.WriteFloat(1.0f);
    NET::BitStream in(shortStream.GetData(), shortStream.GetByteLength());
    EXPECT_FALSE(peripheral.ReadState(in));
    float position = 0, velocity = 0;
    peripheral.GetFilter()->GetSpringState(position, velocity);
    EXPECT_FLOAT_EQ(position, 0.5f);
    EXPECT_FLOAT_EQ(velocity, 2.0f);

    // Without a filter nothing is written or read.
    peripheral.DestroyFilter();
    NET::BitStream none(16);
    peripheral.WriteState(none);
    EXPECT_EQ(none.GetBitLength(), 0u);
    NET::BitStream empty(16);
    EXPECT_TRUE(peripheral.ReadState(empty));
}

TEST(InputPeripheral, RawRecordFromTheActionsOfItsModeAndMap)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\n"
                                     "MODE2_ACCELERATE key UP\nMODE2_FRONTBRAKE key DOWN\nMODE2_REARBRAKE key SPACE\n"
                                     "MODE2_LEFT key LEFT\nMODE2_RIGHT key RIGHT\nMODE2_SHIFTUP key A\n"
                                     "MODE2_SHIFTDOWN key Z\nMODE2_REVERSE key R\nMODE2_RESPAWN key BACK\n"
                                     "MODE2_DRIVER_UP key W\nMODE2_DRIVER_DOWN key S\nMODE0_ACCELERATE key UP\n"));
    InputPeripheral peripheral;
    // Without a filter the filtered record is a plain copy, so the exact raw values can be
    // compared with it.
    peripheral.DestroyFilter();
    peripheral.SetControlMode(2);
    peripheral.Read(0.01f);
    EXPECT_EQ(peripheral.GetRawInput().cThrottle, 0) << "no map bound yet";
    peripheral.SetActionMapIndex(0);
    // DOWN and Z are left up: the front brake gets its value by hand below, and the shift down has
    // to stay 0.
    for (const char* key : {"UP", "SPACE", "LEFT", "A", "R", "BACK", "S"}) input.SetKey(key, true);
    const uint64_t brake = *GetInputActionHash(Input::kInputFrontBrake, 2);
    // 0x140 is 320; stored in a byte it leaves 0x40, which is 64. Analogue inputs are cut to their
    // low byte and not held at 127.
    ASSERT_TRUE(input.SetActionValue(0, brake, 0x140)); // only the low byte counts
    peripheral.Read(0.01f);
    const DriverRecord& r = peripheral.GetRawInput();
    EXPECT_EQ(r.cThrottle, 127);
    EXPECT_EQ(r.bShiftUp, 1);
    EXPECT_EQ(r.cFrontBrake, 0x40);
    EXPECT_EQ(r.bShiftDown, 0);
    EXPECT_EQ(r.cRearBrake, 127);
    EXPECT_EQ(r.bReverse, 1);
    // LEFT without RIGHT pulls the signed axis to its negative end, and S without W does the same
    // for the driver.
    EXPECT_EQ(int8_t(r.cSteer), -127);
    EXPECT_EQ(int8_t(r.cDriver), -127);
    EXPECT_EQ(r.bRespawn, 1);
    EXPECT_EQ(r.cClutch, 0);
    const DriverRecord& f = peripheral.GetFilteredInput();
    EXPECT_EQ(f.cThrottle, r.cThrottle) << "without a filter the record is copied";
    EXPECT_EQ(f.cSteer, r.cSteer);

    // 0x100 is not zero but its low byte is, so the flag stays off. A test of the whole value
    // would shift down here.
    ASSERT_TRUE(input.SetActionValue(0, *GetInputActionHash(Input::kInputShiftDown, 2), 0x100));
    peripheral.Read(0.01f);
    EXPECT_EQ(peripheral.GetRawInput().bShiftDown, 0) << "flags test the low byte";
}
