// The car input handler: reading the input, manual and automatic shifting, the clutch, the
// standstill brake hold, reverse through the brake pedal, and its state records.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/network/base/BitStream.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

using namespace Physics;

namespace InputHandlerTest {

// The control step in seconds that this file hands to UpdateControls. At 0.04 s a wait of half a
// second takes 13 steps, since 12 steps make only 0.48 s.
constexpr float kDt = 0.04f;

// Holds a car with one input handler. A test puts the car into a state with Gear and Speed, calls
// Step, then reads the handler's actions or the vehicle's fields. Only the handler's
// UpdateControls runs, with no world or vehicle step, so the car keeps the speed it was given
// however many steps follow.
struct Driven {
    explicit Driven(bool automatic)
    {
        EXPECT_TRUE(car.GetEngine().SetProperties(Engine::Properties()));
        for (int i = 0; i < 4; ++i) car.GetWheel(i)->SetRadius(0.3f);
        Vehicle::DataProperties d;
        d.Vehicle.fMass = 1200.0f;
        DoubleSpeedDamper::Properties damper;
        // Both axles get the address of one local damper record, so it must still be in scope when
        // SetDataProperties takes the set-up below.
        for (Wheel::Properties* w : {&d.Front, &d.Rear}) w->suspension.SetDamperProperties(&damper);
        auto* p = MemNew<CarInputHandler::Properties>();
        // FindElement looks the handler up by this same ID further down; with another name the
        // cast would yield null.
        p->ID = ZUN::CObjectId("InputHandler");
        d.VehicleElement.PushBack(p);
        EXPECT_TRUE(car.SetDataProperties(d));
        RealismSettings r;
        r.bAutoTransmission = automatic;
        car.ApplyRealismSettings(r);
        // Full lock: a steer byte at its limit of 127 turns the steered wheels by this much.
        car.m_fMaxSteer = 0.5f;
        handler = dynamic_cast<CarInputHandler*>(car.FindElement(ZUN::CObjectId("InputHandler")));
        EXPECT_NE(handler, nullptr);
    }
    Engine& E() { return car.GetEngine(); }
    // Puts the gearbox into a gear at once. Clearing the shift time ends the change, so the
    // handler sees a settled gear; a test that wants a change in progress must set the shift time
    // after this call.
    void Gear(int g)
    {
        if (E().GetGear() != g) E().RequestGear(g, true);
        E().m_sData.fShiftTime = 0.0f;
    }
    // Takes a signed speed: m_fSpeed gets the magnitude and the z velocity keeps the sign. For -1
    // the car has speed 1 and velocity (0, 0, -1), which is rolling backwards.
    void Speed(float v)
    {
        car.m_fSpeed = std::fabs(v);
        car.m_oReference.m_vSpeed = {0.0f, 0.0f, v};
    }
    // Starts from a blank Input, so nothing stays held from the step before, and Step() without
    // arguments releases both pedals and both shift buttons. Pedal bytes are full at 127.
    void Step(uint8_t throttle = 0, uint8_t brake = 0, uint8_t rearBrake = 0, bool up = false, bool down = false)
    {
        car.m_sInput = Vehicle::Input();
        car.m_sInput.cThrottle = throttle;
        car.m_sInput.cFrontBrake = brake;
        car.m_sInput.cRearBrake = rearBrake;
        car.m_sInput.bShiftUp = up;
        car.m_sInput.bShiftDown = down;
        handler->UpdateControls(kDt);
    }
    const InputHandler::DriverActions& A() { return *handler->GetActions(); }
    Vehicle car{4};
    CarInputHandler* handler = nullptr;
};

} // namespace InputHandlerTest

using namespace InputHandlerTest;

TEST(InputHandler, CarDefaultsAndTheGearSpeedTable)
{
    CarInputHandler::Properties p;
    EXPECT_TRUE(p.UseOldLogic);
    EXPECT_FLOAT_EQ(p.OptimalRpmPercentage, 0.7f);
    EXPECT_EQ(p.ClutchChangeSpeed, 8.0f);
    EXPECT_EQ(p.ChangeDownSpeedThreshold, 8.0f);
    Driven t(true);
    const InputHandler::GearSpeeds* table = t.handler->GetGearSpeeds();
    ASSERT_NE(table, nullptr);
    const Engine::Properties& e = t.E().GetProperties();
    // Road speed per unit of engine speed: wheel radius over the overall ratio. The same factor
    // serves the up-shift of entry 1 and the down-shift of entry 2, so the two thresholds differ
    // only by their fractions of the limiter speed.
    const float k = 0.3f / (e.afGearRatios[2] * e.fFinalRatio);
    EXPECT_FLOAT_EQ(table[1].upShift, t.E().m_rpsLimiter * k * e.afUpShiftFractions[1]);
    EXPECT_FLOAT_EQ(table[2].downShift, t.E().m_rpsLimiter * k * e.afDownShiftFractions[2]);
    EXPECT_FLOAT_EQ(table[2].accelDownShift, table[2].downShift);
    // First gear is left below 5 m/s, but under throttle the threshold is 0, so it is kept while
    // pulling away.
    EXPECT_EQ(table[1].downShift, 5.0f);
    EXPECT_EQ(table[1].accelDownShift, 0.0f);
    // A speed the car cannot reach, so the top gear has no up-shift.
    EXPECT_EQ(table[6].upShift, 10000.0f);
    EXPECT_EQ(table[0].upShift, 0.0f);
}

TEST(InputHandler, ReadsPedalsAndSteerAndWritesThemIntoTheVehicle)
{
    Driven t(false);
    t.Gear(1);
    t.Speed(10.0f);
    // The input is filled by hand here because Step has no steer argument and would clear it.
    t.car.m_sInput = Vehicle::Input();
    t.car.m_sInput.cThrottle = 127;
    t.car.m_sInput.cRearBrake = 64;
    // Steer is a signed value kept in an unsigned byte: -127 is stored as 129 and must be read
    // back as signed, giving -127 / 127 * 0.5 = -0.5.
    t.car.m_sInput.cSteer = uint8_t(int8_t(-127));
    t.handler->UpdateControls(kDt);
    EXPECT_EQ(t.car.m_fThrottle, 1.0f);
    EXPECT_FLOAT_EQ(t.car.m_fRearBrake, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(t.car.GetWheel(0)->m_sData.fSteer, -0.5f);
    EXPECT_FLOAT_EQ(t.car.GetWheel(2)->m_sData.fSteer, -0.5f);
    // A wrecked car gets no throttle.
    t.car.SetBroken(true);
    t.Step(127);
    EXPECT_EQ(t.car.m_fThrottle, 0.0f);
}

TEST(InputHandler, ManualShifting)
{
    struct Case {
        const char* what;
        int gear;
        float speed;
        bool up, down;
        int desired;
        bool canChange;
    };
    // A held button uses up CanChange even when the gear stays, as with both buttons or an
    // up-shift from top. From neutral, reverse is granted at 5 m/s and refused at 6.
    const Case cases[] = {
        {"up from first", 1, 10.0f, true, false, 2, false},
        {"both buttons", 3, 20.0f, true, true, 3, false},
        {"down from neutral, fast", 0, 6.0f, false, true, 0, false},
        {"down from neutral, slow", 0, 5.0f, false, true, -1, false},
        {"up from top", 6, 50.0f, true, false, 6, false},
        {"nothing held", 2, 10.0f, false, false, 2, true},
    };
    for (const Case& c : cases) {
        // A new car for each row, so a used-up CanChange or a running timer cannot reach the next
        // one.
        Driven t(false);
        t.Gear(c.gear);
        t.Speed(c.speed);
        t.Step(0, 0, 0, c.up, c.down);
        EXPECT_EQ(t.A().DesiredGear, c.desired) << c.what;
        EXPECT_EQ(t.handler->CanChange, c.canChange) << c.what;
    }
    // Holding a button moves one gear only.
    Driven t(false);
    t.Gear(1);
    t.Speed(10.0f);
    t.Step(0, 0, 0, true);
    // With the change finished, only the button still being held can keep the next step in second.
    t.E().m_sData.fShiftTime = 0.0f;
    EXPECT_EQ(t.E().GetGear(), 2);
    t.Step(0, 0, 0, true);
    EXPECT_EQ(t.E().GetGear(), 2);
    // The step with the buttons released allows shifting again, so the following press reaches
    // third.
    t.Step();
    t.Step(0, 0, 0, true);
    EXPECT_EQ(t.E().GetGear(), 3);
}

TEST(InputHandler, AutomaticShifting)
{
    struct Case {
        const char* what;
        int gear;
        float speed;
        uint8_t throttle, rearBrake;
        int desired;
    };
    // The two rows at 4 m/s differ only in throttle: without it 4 is below the threshold of 5 and
    // first is dropped, with it the threshold is 0 and first stays.
    const Case cases[] = {
        {"neutral to first on throttle", 0, 0.0f, 127, 0, 1},
        {"neutral held by the secondary brake", 0, 0.0f, 127, 127, 0},
        {"first up at speed", 1, 30.0f, 127, 0, 2},
        {"first down below 5 m/s without throttle", 1, 4.0f, 0, 0, 0},
        {"first kept at 4 m/s on throttle", 1, 4.0f, 127, 0, 1},
        {"reverse to neutral when slow", -1, 1.0f, 0, 0, 0},
        {"reverse to first on throttle", -1, 1.0f, 127, 0, 1},
    };
    for (const Case& c : cases) {
        Driven t(true);
        t.Gear(c.gear);
        // Rows give the speed as a magnitude; in reverse it is negated so that the car really
        // rolls backwards.
        t.Speed(c.gear < 0 ? -c.speed : c.speed);
        t.Step(c.throttle, 0, c.rearBrake);
        EXPECT_EQ(t.A().DesiredGear, c.desired) << c.what;
    }
    // A shift button suspends the automatic choice for the hold time.
    Driven t(true);
    t.Gear(1);
    t.Speed(30.0f);
    t.Step(127, 0, 0, false, true);
    // The press sets the timer to 5 s and the same step already counts it down, leaving 4.96.
    EXPECT_FLOAT_EQ(t.handler->GearChangeTimer, 5.0f - kDt);
    t.E().m_sData.fShiftTime = 0.0f;
    // Full throttle at 30 m/s would otherwise call for another gear; the timer still running keeps
    // the current one.
    t.Step(127);
    EXPECT_EQ(t.A().DesiredGear, t.E().GetGear());
}

TEST(InputHandler, ClutchAndStandstillBrake)
{
    Driven t(true);
    t.Gear(0);
    t.Speed(0.0f);
    t.Step();
    EXPECT_EQ(t.A().Clutch, 0.0f);   // neutral: closed
    EXPECT_EQ(t.A().MainBrake, 1.0f); // held still
    t.Gear(2);
    t.Speed(15.0f);
    // Set after Gear, which would have reset it to 0.
    t.E().m_sData.fShiftTime = 0.1f;
    t.Step(127);
    EXPECT_EQ(t.A().Clutch, 1.0f); // mid-change: open
    EXPECT_EQ(t.car.m_fFrontBrake, 0.0f);
}

TEST(CarInputHandler, BrakePedalReversesAfterHalfASecondInNeutral)
{
    struct Case {
        const char* what;
        uint32_t flags;
        uint8_t throttle, rearBrake;
        bool reverses;
    };
    const Case cases[] = {
        {"player", Vehicle::kFlagPlayerDriven, 0, 0, true},
        {"computer", Vehicle::kFlagComputerDriven, 0, 0, false},
        {"secondary brake pulled", Vehicle::kFlagPlayerDriven, 0, 127, false},
        {"throttle touched", Vehicle::kFlagPlayerDriven, 64, 0, false},
    };
    for (const Case& c : cases) {
        Driven t(true);
        t.car.m_uiFlags = c.flags;
        t.Gear(1);
        t.Speed(0.5f);
        // The countdown runs only in neutral, so this step leaves the full half second for the
        // loop below.
        t.Step(c.throttle, 127, c.rearBrake); // in gear: timer held at 0.5 s
        EXPECT_FLOAT_EQ(t.handler->ReverseTimer, 0.5f) << c.what;
        t.Gear(0);
        int steps = 0;
        // The limit of 30 steps, 1.2 s, ends the rows that must not reverse and is well past the
        // half second for the one that does.
        while (steps < 30 && !t.A().InReverse) {
            t.Step(c.throttle, 127, c.rearBrake);
            ++steps;
        }
        EXPECT_EQ(t.A().InReverse, c.reverses) << c.what;
        if (c.reverses) {
            // The margin absorbs float rounding and is far smaller than a step: 12 steps (0.48 s)
            // still fail, 13 (0.52 s) pass.
            EXPECT_GE(steps * kDt, 0.5f - 1e-4f) << c.what;
            EXPECT_EQ(t.A().DesiredGear, -1);
            EXPECT_EQ(t.A().Throttle, 1.0f);  // reversing is at full throttle
            EXPECT_EQ(t.A().MainBrake, 0.0f); // the pedal drives it
        }
    }
}

TEST(InputHandler, RefusedGearIsRetriedOneBeyondWithinTheGearbox)
{
    Driven t(false);
    t.Gear(5);
    t.Speed(60.0f);
    // The engine refuses the top gear; one beyond it is no gear of the gearbox.
    t.E().m_sData.switchedOff = true;
    t.Step(0, 0, 0, true);
    EXPECT_EQ(t.handler->GetPendingGear(), 6);
    t.E().m_sData.switchedOff = false;
    // No button is held: the pending gear alone brings the change, after which 0 means that none
    // is pending.
    t.Step();
    EXPECT_EQ(t.E().GetGear(), 6);
    EXPECT_EQ(t.handler->GetPendingGear(), 0);
}

TEST(InputHandler, BlockedGearEndsInTheNextOne)
{
    Driven t(false);
    t.Gear(3);
    t.Speed(30.0f);
    // The field holds the gear number plus one; writing 0 below lifts the block.
    t.E().m_sData.blockedGear = 5; // gear 4
    t.Step(0, 0, 0, true);
    // Fourth is refused, and the gear beyond it, fifth, exists, so that one becomes pending.
    EXPECT_EQ(t.handler->GetPendingGear(), 5);
    t.E().m_sData.blockedGear = 0;
    t.E().m_sData.fShiftTime = 0.0f;
    t.Step();
    EXPECT_EQ(t.E().GetGear(), 5);
}

TEST(InputHandler, StateRecords)
{
    Driven t(true);
    t.handler->CanChange = false;
    t.handler->ChangeWithoutClutch = true;
    t.handler->MainBrakeReactionTime = 0.25f;
    t.handler->GearChangeTimer = 12.0f;
    for (bool compact : {false, true}) {
        NET::BitStream out;
        compact ? t.handler->WriteCompactState(out) : t.handler->WriteState(out);
        // Two flag bits come first; the timers take 96 bits in full and half of that in the
        // compact form.
        EXPECT_EQ(out.GetBitLength(), compact ? 2u + 48u : 2u + 96u);
        Driven back(true);
        NET::BitStream in(out.GetData(), out.GetByteLength());
        ASSERT_TRUE(compact ? back.handler->ReadCompactState(in) : back.handler->ReadState(in));
        EXPECT_FALSE(back.handler->CanChange);
        EXPECT_TRUE(back.handler->ChangeWithoutClutch);
        EXPECT_NEAR(back.handler->MainBrakeReactionTime, 0.25f, compact ? 1e-3f : 0.0f);
        // The compact form limits this timer to 10 s, so 12 arrives as 10; the full form keeps 12.
        EXPECT_FLOAT_EQ(back.handler->GearChangeTimer, compact ? 10.0f : 12.0f);
    }
    InputHandler::State s;
    // Preset values show what SaveState leaves alone: 0x80 and the reserved field survive, and
    // 0x02 is added for the one flag that is set.
    s.flags = 0x80;
    s.reserved = 7;
    t.handler->SaveState(s);
    EXPECT_EQ(s.flags, 0x82);
    EXPECT_EQ(s.reserved, 7u);
    Driven other(true);
    other.handler->RestoreState(s);
    EXPECT_FALSE(other.handler->CanChange);
    EXPECT_TRUE(other.handler->ChangeWithoutClutch);
    EXPECT_EQ(other.handler->GearChangeTimer, 12.0f);
}
