// The shared input handling of cars and bikes.
#include "libs/physics/InputHandler.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Wheel.h"
#include "platform/engine/Hash.h"

namespace Physics {

namespace {

// Range and width of the compact form of the timers. Sixteen bits over 0 to 10 resolve about
// 0.00015. WriteStateTo and ReadStateFrom must share both numbers, or the values read back are
// scaled wrongly.
constexpr float kTimerMax = 10.0f;
constexpr int kTimerBits = 16;

// Row 2 of the rotation matrix is the vehicle's forward axis in world space, so a dot product with
// it gives a signed forward part.
ZUN::GVector3 ForwardAxis(const Vehicle& v)
{
    const ZUN::GMatrix& m = v.m_oReference.m_mRotation;
    return {m.m[2][0], m.m[2][1], m.m[2][2]};
}

} // namespace

ZUN_METADATA_DEFINE(InputHandler::Properties, "Physics::InputHandler::Properties")
{
    using P = InputHandler::Properties;
    c.Parent<VehicleElement::Properties>();
    c.Member("UseOldLogic", &P::UseOldLogic);
    c.Member("OptimalRpmPercentage", &P::OptimalRpmPercentage);
    c.Member("HighClutchReductionRate", &P::HighClutchReductionRate);
    c.Member("LowClutchReductionRate", &P::LowClutchReductionRate);
    c.Member("ErrorAmplification", &P::ErrorAmplification);
    c.Member("ClutchChangeSpeed", &P::ClutchChangeSpeed);
    c.Member("ChangeDownSpeedThreshold", &P::ChangeDownSpeedThreshold);
    c.NoInstancer();
}

ZUN_METADATA_DEFINE(InputHandler::DriverActions, "Physics::InputHandler::DriverActions")
{
    using A = InputHandler::DriverActions;
    c.Member("Throttle", &A::Throttle);
    c.Member("MainBrake", &A::MainBrake);
    c.Member("SecondaryBrake", &A::SecondaryBrake);
    c.Member("Steer", &A::Steer);
    c.Member("Clutch", &A::Clutch);
    c.Member("DesiredGear", &A::DesiredGear);
    c.Member("InReverse", &A::InReverse);
}

ZUN_METADATA_DEFINE(InputHandler::DrivingSituation, "Physics::InputHandler::DrivingSituation")
{
    using S = InputHandler::DrivingSituation;
    c.Member("IsAccelerating", &S::IsAccelerating);
    c.Member("IsBraking", &S::IsBraking);
    c.Member("IsUsingSecondaryBrake", &S::IsUsingSecondaryBrake);
    c.Member("IsAtLowSpeed", &S::IsAtLowSpeed);
    c.Member("IsGoingBackwards", &S::IsGoingBackwards);
}

ZUN_METADATA_DEFINE(InputHandler, "Physics::InputHandler")
{
    using H = InputHandler;
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("InputHandler"));
    c.Member("CanChange", &H::CanChange);
    c.Member("ChangeWithoutClutch", &H::ChangeWithoutClutch);
    c.Member("ChangeAutomatically", &H::ChangeAutomatically);
    c.Member("Sequential", &H::Sequential);
    c.Member("MainBrakeReactionTime", &H::MainBrakeReactionTime);
    c.Member("SecondaryBrakeReactionTime", &H::SecondaryBrakeReactionTime);
    c.Member("DesiredGear", &H::DesiredGear);
    c.Member("Actions", &H::Actions);
    c.Member("Situation", &H::Situation);
    c.Member("GearChangeTimer", &H::GearChangeTimer);
    c.NoInstancer();
}

// Pedals map 0..127 to 0..1. The steer byte is cast to signed first, so that 0x81 reads as -127
// and gives -1, full lock the other way. DesiredGear and InReverse start afresh in each update,
// while Clutch keeps its last value until UpdateClutch replaces it.
void InputHandler::DriverActions::ReadInput(const Vehicle::Input& input)
{
    Throttle = float(double(input.cThrottle) / 127.0);
    MainBrake = float(double(input.cFrontBrake) / 127.0);
    SecondaryBrake = float(double(input.cRearBrake) / 127.0);
    Steer = float(double(int8_t(input.cSteer)) / 127.0);
    DesiredGear = 0;
    InReverse = false;
}

// Judges the driver's own pedals, since Update calls it before the later stages alter them: the
// half throttle that UpdateThrottle may add during a shift does not count as accelerating.
void InputHandler::DrivingSituation::Evaluate(const Vehicle& vehicle, const DriverActions& actions)
{
    IsAccelerating = actions.Throttle > 0.1f;
    IsBraking = actions.MainBrake > 0.1f;
    IsUsingSecondaryBrake = actions.SecondaryBrake > 0.1f;
    IsAtLowSpeed = vehicle.m_fSpeed < 1.0f;
    // The margin of 0.1 m/s keeps a vehicle that is all but still from counting as rolling
    // backwards.
    IsGoingBackwards = vehicle.m_oReference.m_vSpeed.Dot(ForwardAxis(vehicle)) < -0.1f;
}

InputHandler::~InputHandler()
{
    if (Actions) MemDeleteObject(Actions);
    if (Situation) MemDeleteObject(Situation);
}

// The same hash as the StructId registered in the metadata above; the two must change together.
uint64_t InputHandler::GetClassId() const { return ZUN::Hash64("InputHandler"); }

void InputHandler::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    // Null when the properties are of another type, in which case Update does nothing. Only the
    // pointer is kept, so the properties must outlive the handler.
    m_handlerProperties = dynamic_cast<const Properties*>(&properties);
    VehicleElement::Init(vehicle, properties);
}

InputHandler::DriverActions* InputHandler::CreateDriverActions() { return MemNew<DriverActions>(); }
InputHandler::DrivingSituation* InputHandler::CreateDrivingSituation() { return MemNew<DrivingSituation>(); }

// Actions and Situation are made once and kept over later resets. The gear table is rebuilt each
// time, and a gear request still waiting is dropped.
void InputHandler::Reset()
{
    VehicleElement::Reset();
    BuildGearSpeedTable();
    if (!Actions) Actions = CreateDriverActions();
    if (!Situation) Situation = CreateDrivingSituation();
    DesiredGear = 0;
}

// Works out the road speeds at which each gear shifts, with one row per gear and row 0 for
// neutral. The values follow from the engine's limiter, the gear ratios and the tractive wheel's
// radius, so a change to any of them needs a rebuild.
void InputHandler::BuildGearSpeedTable()
{
    if (!m_vehicle) return;
    const Engine& engine = m_vehicle->GetEngine();
    const Engine::Properties& p = engine.GetProperties();
    const int gears = std::clamp(int(p.iNumGears), 0, Engine::kMaxGears);
    if (m_gearSpeeds.Count() != size_t(gears + 1)) {
        m_gearSpeeds.Clear();
        for (int i = 0; i <= gears; ++i) m_gearSpeeds.PushBack(GearSpeeds());
    }
    // The first tractive wheel stands for all of them.
    float radius = -1.0f;
    for (int i = 0; i < m_vehicle->GetWheelCount(); ++i) {
        const Wheel* w = m_vehicle->GetWheel(i);
        if (w->GetProperties().bTractive) {
            radius = w->m_fWheelRadius;
            break;
        }
    }
    const float limiter = engine.m_rpsLimiter;
    for (int j = 1; j < gears; ++j) {
        // The upshift out of gear j and the downshift out of j + 1 are fractions of one speed, the
        // limiter's speed with this ratio. With limiter 800, radius 0.3 and a total ratio of 6
        // that is 40: fractions 0.9 and 0.6 shift up at 36 and down at 24, and the gap keeps the
        // box from hunting between the two gears.
        const float ratio = p.afGearRatios[j + 1] * p.fFinalRatio;
        const float k = ratio != 0.0f ? radius / ratio : 0.0f;
        m_gearSpeeds[j].upShift = limiter * k * p.afUpShiftFractions[j];
        m_gearSpeeds[j + 1].downShift = limiter * k * p.afDownShiftFractions[j + 1];
        // A zero fraction means the data gives no separate speed for accelerating, and the
        // ordinary downshift speed serves.
        const float accel = p.afAccelDownShiftFractions[j + 1];
        m_gearSpeeds[j + 1].accelDownShift = accel != 0.0f ? limiter * k * accel : m_gearSpeeds[j + 1].downShift;
    }
    // The loop leaves out the downshift of first gear and the upshift of the top gear, which are
    // filled in here. With a single gear the loop does not run at all and both land in row 1.
    if (gears >= 1) {
        // First gear drops to neutral below 5 m/s unless accelerating; top gear never shifts up.
        m_gearSpeeds[1].downShift = 5.0f;
        m_gearSpeeds[1].accelDownShift = 0.0f;
        m_gearSpeeds[gears].upShift = 10000.0f;
    }
}

void InputHandler::UpdateControls(float dt)
{
    if (m_vehicle) Update(m_vehicle->m_sInput, dt);
}

// The order matters: the gear stage settles InReverse and Clutch, which the throttle and brake
// stages read, and ApplyActions hands the result to the vehicle last. The input is kept by pointer
// for the gear stage, so it must stay alive throughout the call.
void InputHandler::Update(const Vehicle::Input& input, float dt)
{
    if (!m_vehicle || !m_handlerProperties) return;
    if (!Actions) Actions = CreateDriverActions();
    if (!Situation) Situation = CreateDrivingSituation();
    if (!Actions || !Situation) return;
    if (m_gearSpeeds.Empty()) BuildGearSpeedTable();
    m_input = &input;
    Actions->ReadInput(input);
    Situation->Evaluate(*m_vehicle, *Actions);
    PrepareUpdate();
    UpdateGear(dt);
    UpdateThrottle();
    UpdateBrakes(dt);
    UpdateSteering(dt);
    ApplyActions();
}

float InputHandler::ForwardSpeed() const { return m_vehicle->m_oReference.m_vSpeed.Dot(ForwardAxis(*m_vehicle)); }

// Counts sideways motion at half weight when choosing gears: a speed of 20 with 10 of it along the
// vehicle gives 15.
float InputHandler::AverageSpeed() const { return (m_vehicle->m_fSpeed + std::fabs(ForwardSpeed())) * 0.5f; }

void InputHandler::UpdateGear(float dt)
{
    const Engine& engine = m_vehicle->GetEngine();
    const int gear = engine.GetGear();
    // A request left over from a refused shift overrides both the driver and the automatic choice
    // until the engine takes it. Zero means that none is waiting, so neutral cannot itself be a
    // waiting request.
    if (DesiredGear != 0) {
        Actions->DesiredGear = DesiredGear;
    } else {
        // A manual shift restarts the hold timer, which is counted down further on and stops at
        // zero.
        if ((ChangeAutomatically && m_input->bShiftUp) || (m_input->bShiftDown && gear > 0))
            GearChangeTimer = engine.GetProperties().fManualShiftHoldTime;
        // Must precede the choice of gear, which reads InReverse. The current gear is then the
        // default, and the choosers replace it only when they want another.
        UpdateReverse(dt);
        Actions->DesiredGear = gear;
        if (IsAutomaticShiftingActive()) ChooseGearAutomatically();
        else ChooseGearManually();
    }
    if (GearChangeTimer > 0.0f) GearChangeTimer = std::max(GearChangeTimer - dt, 0.0f);
    UpdateClutch(dt);
}

// One gear per press: CanChange falls while either button is held and returns once both are up, so
// a held button does not run through the gears. Both pressed together cancel out.
void InputHandler::ChooseGearManually()
{
    const Engine& engine = m_vehicle->GetEngine();
    const bool up = m_input->bShiftUp != 0, down = m_input->bShiftDown != 0;
    if (CanChange) {
        const int d = (up ? 1 : 0) - (down ? 1 : 0);
        int desired = std::clamp(engine.GetGear() + d, -1, int(engine.GetProperties().iNumGears));
        // Shifting down from neutral is refused reverse while the average speed is above first
        // gear's downshift speed (5 m/s): at 8 m/s the box stays in neutral.
        if (desired == -1 && (!engine.HasReverse() || (d == -1 && AverageSpeed() > m_gearSpeeds[1].downShift)))
            desired = 0;
        Actions->DesiredGear = desired;
    }
    CanChange = !up && !down;
}

void InputHandler::ChooseGearAutomatically()
{
    const Engine& engine = m_vehicle->GetEngine();
    const DrivingSituation& s = *Situation;
    const int gear = engine.GetGear();
    // Reverse is engaged only below 1 m/s; until then the rules further on may still change down.
    if (Actions->InReverse && !engine.IsInReverse() && s.IsAtLowSpeed) {
        Actions->DesiredGear = -1;
        return;
    }
    // Reverse is left for first on the throttle, or for neutral once below 3 m/s; otherwise it
    // stays in.
    if (engine.IsInReverse()) {
        if (!Actions->InReverse) {
            if (s.IsAccelerating) Actions->DesiredGear = 1;
            else if (m_vehicle->m_fSpeed < 3.0f) Actions->DesiredGear = 0;
        }
        return;
    }
    if (engine.IsInNeutral() && s.IsUsingSecondaryBrake) return;
    const int blocked = engine.GetBlockedGear();
    // When the gear below is blocked, its row is used instead, which delays the downshift. In
    // third with second blocked, third is held until second's own downshift speed; the request is
    // still for second, and if the engine refuses it, ApplyActions asks for first.
    const int row = blocked > 0 && blocked == gear - 1 ? blocked : gear;
    if (row < 0 || size_t(row) >= m_gearSpeeds.Count()) return;
    const float down = s.IsAccelerating ? m_gearSpeeds[row].accelDownShift - m_handlerProperties->ChangeDownSpeedThreshold
                                        : m_gearSpeeds[row].downShift;
    const float average = AverageSpeed();
    // Downshifts happen with or without throttle, upshifts only while accelerating, so a coasting
    // vehicle never changes up.
    if (average < down) Actions->DesiredGear = gear - 1;
    else if (s.IsAccelerating && gear < int(engine.GetProperties().iNumGears) && size_t(gear) < m_gearSpeeds.Count() &&
             average >= m_gearSpeeds[gear].upShift)
        Actions->DesiredGear = gear + 1;
}

// Chooses the clutch for this step, where 0 is closed and 1 fully open.
void InputHandler::UpdateClutch(float dt)
{
    const Engine& engine = m_vehicle->GetEngine();
    const Engine::Properties& p = engine.GetProperties();
    const DrivingSituation& s = *Situation;
    const float span = p.fRpmLimiter - p.fRpmIdle;
    // Revs as a fraction from idle to limiter: with 1000 and 8000, 1700 rpm gives 0.1, below which
    // a manual box off the throttle opens the clutch.
    const float f = span != 0.0f ? std::clamp((engine.GetRpm() - p.fRpmIdle) / span, 0.0f, 1.0f) : 0.0f;
    const int gear = engine.GetGear();
    float c;
    // The first case that holds wins. A shift in progress opens the clutch whatever the pedals do.
    // A clutch already closed stays closed, so the two computed laws only ever work on one that is
    // still slipping.
    if (engine.IsInNeutral()) c = 0.0f;
    else if (engine.GetShiftTime() > 0.0f) c = 1.0f;
    else if (!s.IsAccelerating && f < 0.1f && !IsAutomaticShiftingActive()) c = 1.0f;
    else if (engine.m_sData.clutch <= 0.0f) c = 0.0f;
    else if (!s.IsAccelerating) c = ComputeRollingClutch(dt);
    else if (gear == 1 || gear == -1 ||
             (gear >= 0 && size_t(gear) < m_gearSpeeds.Count() &&
              m_vehicle->m_fSpeed < m_gearSpeeds[gear].accelDownShift - m_handlerProperties->ChangeDownSpeedThreshold))
        c = ComputeLaunchClutch(dt);
    else c = ComputeRollingClutch(dt);
    Actions->Clutch = std::clamp(c, 0.0f, 1.0f);
}

float InputHandler::ComputeLaunchClutch(float dt)
{
    const Engine& engine = m_vehicle->GetEngine();
    const Properties& p = *m_handlerProperties;
    // Engine speed as a fraction of the limiter.
    const float q = engine.m_rpsLimiter != 0.0f ? engine.GetSpeed() / engine.m_rpsLimiter : 0.0f;
    if (!p.UseOldLogic) {
        // The clutch closes as the revs rise: with slip times throttle at 0.5 and q at 0.6 it is 1
        // - 0.5 * 0.6 = 0.7. The cap of 0.95 leaves it some bite at full throttle.
        const float a = std::min(engine.m_fClutchSlip * Actions->Throttle, 0.95f);
        return 1.0f - (1.0f - a) * q;
    }
    const float c0 = engine.m_sData.clutch;
    const float rate = c0 < 0.5f ? p.LowClutchReductionRate : p.HighClutchReductionRate;
    // The more gears there are above the current one, the larger the reduction.
    const float reduction =
        std::clamp(rate * float(engine.GetProperties().iNumGears - engine.GetGear()) * dt, 0.0f, 1.0f);
    // Revs below the wanted fraction give a positive error, which with a positive
    // ErrorAmplification opens the clutch and lets the engine speed up; revs above it close the
    // clutch.
    const float error = Situation->IsAccelerating ? p.OptimalRpmPercentage - q : 0.0f;
    return std::clamp(c0 + (-reduction + p.ErrorAmplification * error) * dt * p.ClutchChangeSpeed, 0.0f, 1.0f);
}

float InputHandler::ComputeRollingClutch(float dt) const
{
    const Engine& engine = m_vehicle->GetEngine();
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < m_vehicle->GetWheelCount(); ++i) {
        const Wheel* w = m_vehicle->GetWheel(i);
        if (!w->GetProperties().bTractive) continue;
        sum += w->GetRotationSpeed();
        ++count;
    }
    // Set-up refuses a vehicle without a tractive wheel; this only keeps the clutch closed.
    if (count == 0) return 0.0f;
    const float w = sum / float(count);
    // The wheels' mean speed times the gear ratio is the speed at which they would turn the
    // engine. An engine already that fast needs no more slip, and the clutch closes at once.
    if (!(engine.GetSpeed() < engine.m_fGearRatio * w)) return 0.0f;
    const Properties& p = *m_handlerProperties;
    const float c0 = engine.m_sData.clutch;
    const float rate = c0 < 0.2f ? p.LowClutchReductionRate : p.HighClutchReductionRate;
    const float reduction = std::clamp(rate * float(engine.GetGear()) * dt, 0.0f, 1.0f);
    // Eases toward a point below zero, so that the clamp brings the clutch fully closed instead of
    // only nearing it. From 0.3, with a reduction of 0.1 and half the way covered per step, it
    // goes to 0.1 and then 0.
    return std::clamp(c0 + (-reduction - c0) * dt * p.ClutchChangeSpeed, 0.0f, 1.0f);
}

void InputHandler::UpdateThrottle()
{
    const Engine& engine = m_vehicle->GetEngine();
    DriverActions& a = *Actions;
    // The cases are in order of priority: a broken vehicle gets no throttle even in reverse. Under
    // automatic shifting, a reverse gear that is no longer asked for gets none either, so the
    // engine does not push backwards while the gear is being left.
    if (m_vehicle->m_isBroken) {
        a.Throttle = 0.0f;
    } else if (a.InReverse) {
        a.Throttle = 1.0f;
    } else if (IsAutomaticShiftingActive() && engine.IsInReverse()) {
        a.Throttle = 0.0f;
    } else if ((engine.GetShiftTime() != 0.0f || a.Clutch != 0.0f) && a.Throttle < 0.5f && !engine.IsInReverse() &&
               1.05f * engine.m_rpsIdle < engine.GetSpeed() && engine.GetSpeed() < 0.95f * engine.m_rpsLimiter) {
        // Half throttle holds the revs up while the clutch is open or slipping. The margins of 5%
        // at idle and limiter keep it from acting at either end.
        a.Throttle = 0.5f;
    }
}

void InputHandler::UpdateBrakes(float)
{
    const Engine& engine = m_vehicle->GetEngine();
    const DrivingSituation& s = *Situation;
    DriverActions& a = *Actions;
    // Reversing runs on the full throttle set by UpdateThrottle, which the main brake would
    // otherwise work against.
    if (a.InReverse) {
        a.MainBrake = 0.0f;
        return;
    }
    // From here on the brake is applied for the driver: fully, when the vehicle is slow or rolling
    // back in reverse, or in neutral below 3 m/s. A driver already braking keeps his own pressure,
    // and one on the throttle with manual shifting is left free to drive in reverse.
    if (!(s.IsGoingBackwards || s.IsAtLowSpeed) || s.IsBraking) return;
    if (!engine.IsInReverse() && !(engine.IsInNeutral() && m_vehicle->m_fSpeed < 3.0f)) return;
    if (s.IsAccelerating && !IsAutomaticShiftingActive()) return;
    a.MainBrake = 1.0f;
}

void InputHandler::ApplyActions()
{
    Engine& engine = m_vehicle->GetEngine();
    DriverActions& a = *Actions;
    m_vehicle->SetThrottle(a.Throttle);
    m_vehicle->m_fFrontBrake = a.MainBrake;
    m_vehicle->m_fRearBrake = a.SecondaryBrake;
    m_vehicle->SetSteer(a.Steer);
    for (int i = m_vehicle->GetWheelCount() - 1; i >= 0; --i)
        m_vehicle->GetWheel(i)->m_brake.SetPedals(a.MainBrake, a.SecondaryBrake);
    const int gear = engine.GetGear();
    // No new request is made during a shift.
    if (a.DesiredGear != gear && engine.GetShiftTime() == 0.0f) {
        // Must be worked out before an accepted request sets the clutch to 1.
        ChangeWithoutClutch = Sequential && !engine.IsInNeutral() && a.Clutch < 0.1f;
        if (engine.RequestGear(a.DesiredGear, false)) {
            a.Clutch = 1.0f;
            DesiredGear = 0;
        } else if (DesiredGear == 0) {
            // One gear beyond the refused one, kept inside reverse .. top.
            const int next = a.DesiredGear > gear ? a.DesiredGear + 1 : a.DesiredGear - 1;
            DesiredGear = std::clamp(next, -1, int(engine.GetProperties().iNumGears));
        }
    }
    // Comes after the gear request so that an accepted shift opens the clutch in the same step.
    engine.SetClutch(a.Clutch);
}

void InputHandler::SaveState(State& state) const
{
    // Only the two low bits are this handler's; the others are passed through unchanged.
    state.flags = uint8_t((state.flags & ~3u) | (CanChange ? 1u : 0u) | (ChangeWithoutClutch ? 2u : 0u));
    state.mainBrakeReactionTime = MainBrakeReactionTime;
    state.secondaryBrakeReactionTime = SecondaryBrakeReactionTime;
    state.gearChangeTimer = GearChangeTimer;
}

void InputHandler::RestoreState(const State& state)
{
    CanChange = (state.flags & 1u) != 0;
    ChangeWithoutClutch = (state.flags & 2u) != 0;
    MainBrakeReactionTime = state.mainBrakeReactionTime;
    SecondaryBrakeReactionTime = state.secondaryBrakeReactionTime;
    GearChangeTimer = state.gearChangeTimer;
}

// The order of the fields is the format and must match ReadStateFrom. The compact form covers only
// 0 to kTimerMax and is rounded; the full form keeps the exact floats.
void InputHandler::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    stream.WriteBool(CanChange);
    stream.WriteBool(ChangeWithoutClutch);
    for (float v : {MainBrakeReactionTime, SecondaryBrakeReactionTime, GearChangeTimer}) {
        if (compact) stream.WriteQuantizedFloat(v, 0.0f, kTimerMax, kTimerBits);
        else stream.WriteFloat(v);
    }
}

bool InputHandler::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    const bool canChange = stream.ReadBool();
    const bool withoutClutch = stream.ReadBool();
    float v[3];
    for (float& x : v) x = compact ? stream.ReadQuantizedFloat(0.0f, kTimerMax, kTimerBits) : stream.ReadFloat();
    // Everything is read into locals and checked first, so a short stream or a NaN leaves the
    // handler's state untouched.
    if (stream.ReadFailed() || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return false;
    CanChange = canChange;
    ChangeWithoutClutch = withoutClutch;
    MainBrakeReactionTime = v[0];
    SecondaryBrakeReactionTime = v[1];
    GearChangeTimer = v[2];
    return true;
}

} // namespace Physics
