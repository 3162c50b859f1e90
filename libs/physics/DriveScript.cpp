// The scripted drive and what it measures.
#include "libs/physics/DriveScript.h"

#include <algorithm>
#include <cmath>

#include "libs/physics/VehiclePlacement.h"
#include "libs/physics/VehicleStepper.h"

namespace Physics {

namespace {

// Plays scripted inputs on a vehicle and judges the result. Run holds each phase's input for a
// whole number of steps, calls the stepper once per step and gathers a Report, which BrokenBands
// then compares with fixed limits. The handling drives below do the same with inputs worked out in
// code and fill separate fields of one shared Handling, which HandlingBands reads once the drives
// have run. The scripts keep no state between runs: what carries over is the vehicle itself, so
// the caller places it before each drive.
Vehicle::Input Pedals(uint8_t throttle, uint8_t brake, int8_t steer = 0)
{
    Vehicle::Input input;
    input.cThrottle = throttle;
    input.cFrontBrake = brake;
    input.cSteer = uint8_t(steer);
    return input;
}

// Rests in neutral, pulls away at full throttle, slows to about 40 km/h, weaves one way
// then the other under part throttle and lines up again, brakes to a stop and holds the brake until the
// gearbox backs the car away, then lets go and rolls to a stop.
const DriveScript::Phase kSamplePhases[] = {
    {"rest", DriveScript::Kind::Rest, 10.0f, Pedals(0, 0)},
    {"launch", DriveScript::Kind::Launch, 4.0f, Pedals(127, 0)},
    {"slow", DriveScript::Kind::Slow, 1.0f, Pedals(0, 110)},
    {"steer", DriveScript::Kind::SteerOneWay, 1.2f, Pedals(30, 0, -14)},
    {"steer back", DriveScript::Kind::SteerOtherWay, 2.4f, Pedals(30, 0, 14)},
    {"line up", DriveScript::Kind::Straighten, 1.2f, Pedals(30, 0, -14)},
    {"brake", DriveScript::Kind::Brake, 4.0f, Pedals(0, 127)},
    {"release", DriveScript::Kind::Release, 3.0f, Pedals(0, 0)},
};


// The rows of the rotation matrix are the chassis axes in world space: row 0 points right, row 1
// up, row 2 forward.
ZUN::GVector3 Forward(const ZUN::GMatrix& m) { return {m.m[2][0], m.m[2][1], m.m[2][2]}; }
ZUN::GVector3 Right(const ZUN::GMatrix& m) { return {m.m[0][0], m.m[0][1], m.m[0][2]}; }

constexpr float kPi = 3.14159265f;
constexpr float kCornerRadius = 25.0f;   // m
constexpr float kCornerTolerance = 1.0f; // m off the line
constexpr uint8_t kFullThrottle = 127;

// Rounds to the nearest whole step and gives at least one, so a drive shorter than dt still runs:
// 12 s at 0.01 s is 1200 steps.
int ScriptSteps(float seconds, float dt) { return std::max(1, int(std::lround(seconds / dt))); }

// The steer byte that gives the steered wheels this angle (radians, positive to the right):
// the input turns left for positive values, full scale at the vehicle's steering lock.
uint8_t SteerFor(const Vehicle& vehicle, float angle)
{
    // A vehicle without a lock gets a centred wheel instead of a division by zero. With a lock of
    // 0.5 rad, 0.25 rad to the right gives x = -0.5, then -63.5, which rounds away from zero to
    // -64 and is stored as the byte 192.
    const float lock = vehicle.GetMaxSteer();
    const float x = lock > 0.0f ? std::clamp(-angle / lock, -1.0f, 1.0f) : 0.0f;
    return uint8_t(int8_t(std::lround(x * 127.0f)));
}

// Distance between the axles along the heading, from the wheels' contact points.
float Wheelbase(const Vehicle& vehicle)
{
    // The extremes start far outside any car so that the first wheel replaces both. Wheels 1.3 m
    // ahead of and 1.2 m behind the reference point give 2.5 m.
    const ZUN::GVector3 forward = Forward(vehicle.m_oReference.m_mRotation);
    float front = -1e9f, rear = 1e9f;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
        const float along = (vehicle.GetWheel(i)->m_vPos - vehicle.m_oReference.m_vPos).Dot(forward);
        front = std::max(front, along);
        rear = std::min(rear, along);
    }
    // With fewer than two wheels there is no distance to measure, and with none the starting
    // extremes would leak out. Zero makes DriveCorner steer straight.
    return vehicle.GetWheelCount() > 1 ? front - rear : 0.0f;
}

// Takes the steer as the raw byte that SteerFor returns, unlike Pedals, which takes it signed. The
// brake keeps the default of Input.
Vehicle::Input Drive(uint8_t throttle, uint8_t steer = 0)
{
    Vehicle::Input input;
    input.cThrottle = throttle;
    input.cSteer = steer;
    return input;
}

} // namespace

// The script only points at the phases, so the array must outlive it. This one is static and does;
// a caller of the constructor has to see to it for its own.
DriveScript DriveScript::SampleDrive() { return DriveScript(kSamplePhases, std::size(kSamplePhases)); }

// Adds the nominal durations, 26.8 s for the sample drive. Run rounds each phase to whole steps on
// its own, so the time played can differ slightly.
float DriveScript::GetDuration() const
{
    float total = 0.0f;
    for (size_t i = 0; i < m_count; ++i) total += m_phases[i].duration;
    return total;
}

float DriveScript::Heading(const Vehicle& vehicle)
{
    // The arguments are x then z, so the angle is 0 along +z and grows toward +x, where it reaches
    // a quarter turn. It jumps by a full turn when the heading passes -z, which Run allows for.
    const ZUN::GVector3 forward = Forward(vehicle.m_oReference.m_mRotation);
    return std::atan2(forward.x, forward.z);
}

DriveScript::Report DriveScript::Run(Vehicle& vehicle, float dt, const std::function<void(const StepRecord&)>& onStep) const
{
    Report report;
    // Written as a negation so that NaN is turned away along with zero and negative steps. The
    // report then keeps its defaults, whose negative times read as events that never happened.
    if (!(dt > 0.0f)) return report;
    // A reference to the live frame: it moves with every Step, while startX, start and
    // startForward are copies that stay put.
    const CIReference& frame = vehicle.m_oReference;
    const float startX = frame.m_vPos.x;
    report.maxZ = frame.m_vPos.z;
    float time = 0.0f;
    for (size_t p = 0; p < m_count; ++p) {
        const Phase& phase = m_phases[p];
        ZUN::GVector3 start = frame.m_vPos;
        const float startHeading = Heading(vehicle);
        const ZUN::GVector3 startForward = Forward(frame.m_mRotation);
        // Read again at the start of each phase, so a gear change is always judged against the
        // step before it.
        int gear = vehicle.GetEngine().GetGear();
        // The entry speeds are taken before the phase's first step, while the car still has the
        // speed the previous phase left. The factor 3.6 turns m/s into km/h.
        if (phase.kind == Kind::SteerOneWay) report.steerSpeed = vehicle.m_fSpeed * 3.6f;
        if (phase.kind == Kind::Brake) report.brakeSpeed = vehicle.m_fSpeed * 3.6f;
        const int steps = std::max(1, int(std::lround(phase.duration / dt)));
        for (int i = 0; i < steps; ++i) {
            vehicle.m_sInput = phase.input;
            VehicleStepper::Step(vehicle, dt);
            time += dt;
            // Time since the start of this phase at the end of the step, counted from the step
            // number so that no rounding adds up. The variable time runs over the whole drive
            // instead.
            const float t = float(i + 1) * dt;
            const int now = vehicle.GetEngine().GetGear();
            const float kmh = vehicle.m_fSpeed * 3.6f;
            report.maxSideOffset = std::max(report.maxSideOffset, std::fabs(frame.m_vPos.x - startX));
            // The y part of the up axis is the cosine of the tilt: 1 when level, 0 when the car
            // lies on its side, negative on its roof.
            report.minUpright = std::min(report.minUpright, frame.m_mRotation.m[1][1]);
            report.maxZ = std::max(report.maxZ, frame.m_vPos.z);
            switch (phase.kind) {
            case Kind::Rest:
                report.restMovement = std::max(report.restMovement, (frame.m_vPos - start).Length());
                break;
            case Kind::Launch:
                // The negative default doubles as a "not yet seen" mark, so only the first step in
                // first gear sets the time. The other event times work the same way.
                if (now == 1 && report.firstGearTime < 0.0f) report.firstGearTime = t;
                // Going from neutral into first is no upshift, hence the test on the old gear: 0
                // to 1 does not count, 1 to 2 does.
                if (now > gear && gear >= 1) ++report.upShifts;
                if (kmh >= 60.0f && report.time60 < 0.0f) report.time60 = t;
                break;
            case Kind::Brake:
                // Speed is measured along the heading at the start of the phase, so a car that
                // turns while braking is still judged along its original path. The 0.1 m/s margin
                // accepts a car that has all but stopped.
                if (report.stopTime < 0.0f && frame.m_vSpeed.Dot(startForward) <= 0.1f) {
                    report.stopTime = t;
                    report.stopZ = frame.m_vPos.z;
                    // From here on start means the stopping point, and backwardDistance below is
                    // measured from it. In this same step that distance is zero.
                    start = frame.m_vPos;
                }
                if (now == 0 && report.neutralTime < 0.0f) report.neutralTime = t;
                if (now == -1 && report.reverseTime < 0.0f) report.reverseTime = t;
                if (report.stopTime >= 0.0f)
                    report.backwardDistance = std::max(report.backwardDistance, -(frame.m_vPos - start).Dot(startForward));
                break;
            case Kind::Release:
                // Overwritten every step, so what remains is the value of the last one.
                report.endSpeed = kmh;
                report.endGear = now;
                break;
            default:
                break;
            }
            gear = now;
            if (onStep) {
                const StepRecord s{phase.name, time, now, vehicle.GetEngine().GetRpm(), kmh, frame.m_vPos, Heading(vehicle)};
                onStep(s);
            }
        }
        // Heading changes are read unwrapped, within half a turn.
        float turn = Heading(vehicle) - startHeading;
        if (turn > 3.14159265f) turn -= 6.28318531f;
        if (turn < -3.14159265f) turn += 6.28318531f;
        if (phase.kind == Kind::SteerOneWay) report.turnOneWay = turn;
        if (phase.kind == Kind::SteerOtherWay) report.turnOtherWay = turn;
    }
    return report;
}

void DriveScript::PlaceOnOpenGround(Vehicle& vehicle, const ZUN::GVector3& point,
                                    const CollisionLib::MaterialEntry* surface)
{
    // The material is written after the car is placed, so it is the last one set on each contact
    // patch. A null surface leaves the patches as placing left them.
    VehiclePlacement::PlaceAtRest(vehicle, point, 0.0f);
    if (!surface) return;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) vehicle.GetWheel(i)->GetContactPatch().SetMaterial(*surface);
}

float DriveScript::DriftAngle(const Vehicle& vehicle)
{
    const CIReference& frame = vehicle.m_oReference;
    const ZUN::GVector3 forward = Forward(frame.m_mRotation);
    // Heights are dropped from both vectors, so pitch and vertical speed do not count as drift.
    const ZUN::GVector3 v{frame.m_vSpeed.x, 0.0f, frame.m_vSpeed.z};
    const ZUN::GVector3 f{forward.x, 0.0f, forward.z};
    // Near standstill the direction of the velocity means nothing, so below 0.5 m/s the drift is
    // taken as none.
    if (v.Length() < 0.5f) return 0.0f;
    // The cross product gives the sine part and the dot product the cosine part, both scaled by
    // the same lengths, so neither vector needs normalising. Sliding equally forward and sideways
    // gives 45 degrees, rolling straight back 180.
    return std::atan2(std::fabs(f.x * v.z - f.z * v.x), f.Dot(v)) * (180.0f / kPi);
}

void DriveScript::DriveCorner(Vehicle& vehicle, float dt, Handling& out)
{
    const CIReference& frame = vehicle.m_oReference;
    const float wheelbase = Wheelbase(vehicle);
    const ZUN::GVector3 start = frame.m_vPos;
    // The centre lies one radius to the right of where the car stands, so the car starts on the
    // line and already points along it.
    const ZUN::GVector3 centre = start + Right(frame.m_mRotation) * kCornerRadius;
    out.cornerSpeed = 0.0f;
    for (int i = 0, steps = ScriptSteps(12.0f, dt); i < steps; ++i) {
        // The driver looks ahead along the circle (turning right) by about 0.7 s, and steers
        // for the arc that meets the line there.
        const ZUN::GVector3 d{frame.m_vPos.x - centre.x, 0.0f, frame.m_vPos.z - centre.z};
        // Turning right means going round with a falling angle, hence the subtraction. The
        // look-ahead is an arc length divided by the radius: 10 m/s gives 7 m or 0.28 rad, and
        // below about 8.6 m/s the 6 m minimum holds so that the target does not come too close.
        const float along = std::atan2(d.z, d.x) - std::max(6.0f, 0.7f * vehicle.m_fSpeed) / kCornerRadius;
        const ZUN::GVector3 target{centre.x + kCornerRadius * std::cos(along), frame.m_vPos.y,
                                   centre.z + kCornerRadius * std::sin(along)};
        const ZUN::GVector3 to = target - frame.m_vPos;
        const float side = to.Dot(Right(frame.m_mRotation)), ahead = to.Dot(Forward(frame.m_mRotation));
        // Curvature of the arc that leaves along the heading and passes through the target: twice
        // the side offset over the squared distance. On the line it comes to 1/25 = 0.04 per
        // metre, and with a 2.5 m wheelbase the wheels then turn by atan(0.1), about 5.7 degrees.
        // The floor of 1 keeps a target close by from giving a huge value.
        const float curvature = 2.0f * side / std::max(side * side + ahead * ahead, 1.0f);
        vehicle.m_sInput = Drive(kFullThrottle, SteerFor(vehicle, std::atan(wheelbase * curvature)));
        VehicleStepper::Step(vehicle, dt);
        const ZUN::GVector3 e{frame.m_vPos.x - centre.x, 0.0f, frame.m_vPos.z - centre.z};
        // Once the car runs a metre off the line the corner is lost.
        if (std::fabs(e.Length() - kCornerRadius) > kCornerTolerance) break;
        // Reached only while the car is within the tolerance, so the speed of the step that lost
        // the corner is not counted.
        out.cornerSpeed = std::max(out.cornerSpeed, vehicle.m_fSpeed * 3.6f);
    }
}

void DriveScript::DrivePartThrottle(Vehicle& vehicle, float dt, bool sixty, Handling& out)
{
    const ZUN::GVector3 start = vehicle.m_oReference.m_vPos;
    const int steps = ScriptSteps(sixty ? 20.0f : 10.0f, dt);
    // The share of throttle becomes a pedal byte: 40 % is 50.8, rounded to 51, and 60 % is 76.2,
    // rounded to 76.
    const Vehicle::Input input = Drive(uint8_t(std::lround((sixty ? 0.6f : 0.4f) * 127.0f)));
    if (sixty) out.time50 = -1.0f;
    for (int i = 0; i < steps; ++i) {
        vehicle.m_sInput = input;
        VehicleStepper::Step(vehicle, dt);
        // Only the first crossing is kept; the run still goes on for its full length.
        if (sixty && out.time50 < 0.0f && vehicle.m_fSpeed * 3.6f >= 50.0f) out.time50 = float(i + 1) * dt;
    }
    // Straight-line distance between start and end. Each variant writes only its own field, so
    // both can fill the same Handling in either order.
    if (!sixty) out.crawlDistance = (vehicle.m_oReference.m_vPos - start).Length();
}

void DriveScript::DriveTopSpeed(Vehicle& vehicle, float dt, Handling& out)
{
    out.topSpeedUpShifts = 0;
    out.topSpeed = 0.0f;
    int gear = vehicle.GetEngine().GetGear();
    for (int i = 0, steps = ScriptSteps(60.0f, dt); i < steps; ++i) {
        vehicle.m_sInput = Drive(kFullThrottle);
        VehicleStepper::Step(vehicle, dt);
        const int now = vehicle.GetEngine().GetGear();
        // Counts a change to a higher gear once, however many gears it jumps, and leaves out the
        // one from neutral into first.
        if (now > gear && gear >= 1) ++out.topSpeedUpShifts;
        gear = now;
        out.topSpeed = std::max(out.topSpeed, vehicle.m_fSpeed * 3.6f);
    }
}

void DriveScript::DriveLiftOff(Vehicle& vehicle, float dt, Handling& out)
{
    out.liftOffDrift = 0.0f;
    out.liftOffRpm = 0.0f;
    // The run-up ends at 100 km/h or after 30 s, whichever comes first. A car that does not get
    // there lifts off at the speed it has.
    for (int i = 0, steps = ScriptSteps(30.0f, dt); i < steps && vehicle.m_fSpeed * 3.6f < 100.0f; ++i) {
        vehicle.m_sInput = Drive(kFullThrottle);
        VehicleStepper::Step(vehicle, dt);
    }
    // The steer byte is worked out once and held, so the driver does not correct the slide and the
    // drift shows what the car does by itself.
    const Vehicle::Input lift = Drive(0, SteerFor(vehicle, 3.0f * kPi / 180.0f));
    for (int i = 0, steps = ScriptSteps(4.0f, dt); i < steps; ++i) {
        vehicle.m_sInput = lift;
        VehicleStepper::Step(vehicle, dt);
        out.liftOffDrift = std::max(out.liftOffDrift, DriftAngle(vehicle));
        out.liftOffRpm = std::max(out.liftOffRpm, vehicle.GetEngine().GetRpm());
    }
}

void DriveScript::DriveLaunchAndStop(Vehicle& vehicle, float dt, Surface surface, Handling& out)
{
    // Only picks where the figures go. The surface itself must already be on the wheels, through
    // PlaceOnOpenGround.
    const int slot = surface == kGravel ? 1 : 0;
    // Cleared first, so a run that falls short leaves no figures from an earlier one.
    out.time100[slot] = -1.0f;
    out.stop100[slot] = -1.0f;
    for (int i = 0, steps = ScriptSteps(30.0f, dt); i < steps; ++i) {
        vehicle.m_sInput = Drive(kFullThrottle);
        VehicleStepper::Step(vehicle, dt);
        if (vehicle.m_fSpeed * 3.6f >= 100.0f) {
            out.time100[slot] = float(i + 1) * dt;
            break;
        }
    }
    // Without reaching 100 km/h there is no braking distance to measure, and stop100 stays
    // negative.
    if (out.time100[slot] < 0.0f) return;
    const ZUN::GVector3 from = vehicle.m_oReference.m_vPos;
    Vehicle::Input brake = Drive(0);
    brake.cFrontBrake = kFullThrottle;
    for (int i = 0, steps = ScriptSteps(20.0f, dt); i < steps; ++i) {
        vehicle.m_sInput = brake;
        VehicleStepper::Step(vehicle, dt);
        // Forward speed decides, not the length of the velocity, so a car that begins to roll back
        // under the held brake still counts as stopped.
        if (vehicle.m_oReference.m_vSpeed.Dot(Forward(vehicle.m_oReference.m_mRotation)) <= 0.1f) {
            out.stop100[slot] = (vehicle.m_oReference.m_vPos - from).Length();
            return;
        }
    }
}

void DriveScript::HandlingBands(const Handling& h, Band (&bands)[kHandlingBands])
{
    // The order is fixed by index, and the array reference makes the compiler refuse an array of
    // any other size than kHandlingBands.
    bands[0] = {"esc corner", h.cornerSpeed > 30.0f};
    bands[1] = {"part throttle", h.crawlDistance > 5.0f && h.time50 >= 0.0f};
    bands[2] = {"top speed", h.topSpeedUpShifts <= 6};
    // A spin turns the car across its path; a slide the driver catches stays well short of it.
    bands[3] = {"lift-off", h.liftOffDrift < 20.0f};
    // Loose stones give less grip: the stop is longer, the launch slower but not stuck.
    bands[4] = {"gravel", h.time100[kTarmac] > 0.0f && h.stop100[kTarmac] > 0.0f && h.time100[kGravel] > 0.0f &&
                              h.stop100[kGravel] > h.stop100[kTarmac] &&
                              h.time100[kGravel] <= 1.5f * h.time100[kTarmac]};
}

std::string DriveScript::BrokenHandlingBands(const Handling& h)
{
    Band bands[kHandlingBands];
    HandlingBands(h, bands);
    std::string broken;
    for (const Band& b : bands)
        if (!b.kept) broken += std::string(broken.empty() ? "" : ", ") + b.name;
    return broken;
}

std::string DriveScript::BrokenBands(const Report& r, float step)
{
    struct Band {
        const char* name;
        bool kept;
    };
    // Event times are tested against a lower bound as well, since the -1 of an event that never
    // came would pass an upper bound alone. The weave must start between 28 and 52 km/h, and its
    // two turns must have opposite signs, so their product is negative. Times are known only to
    // one step, hence the allowance: at 0.01 s the gap from neutral to reverse may read 0.49 s.
    const Band bands[] = {
        {"rest", r.restMovement < 0.01f},
        {"first gear", r.firstGearTime >= 0.0f && r.firstGearTime <= 0.5f},
        {"shift up", r.upShifts >= 1},
        {"60 km/h", r.time60 >= 2.0f && r.time60 <= 5.0f},
        {"weave speed", std::fabs(r.steerSpeed - 40.0f) <= 12.0f},
        {"weave", std::fabs(r.turnOneWay) > 0.1f && std::fabs(r.turnOtherWay) > 0.1f && r.turnOneWay * r.turnOtherWay < 0.0f},
        {"between the fences", r.maxSideOffset < 10.0f},
        {"upright", r.minUpright > 0.9f},
        {"stop", r.stopTime >= 0.0f && r.stopTime <= 4.0f},
        {"before the end", r.maxZ < 200.0f},
        // Read once a step.
        {"neutral then reverse", r.neutralTime >= 0.0f && r.reverseTime - r.neutralTime >= 0.5f - step},
        {"backs away", r.backwardDistance > 0.5f},
        {"lets go", r.endSpeed >= 0.0f && r.endSpeed < 1.0f && r.endGear == 0},
    };
    std::string broken;
    for (const Band& b : bands)
        if (!b.kept) broken += std::string(broken.empty() ? "" : ", ") + b.name;
    return broken;
}

} // namespace Physics
