// The scripted drive and what it measures.
#include "libs/physics/DriveScript.h"

#include <algorithm>
#include <cmath>

#include "libs/physics/RaceVehicleStandIn.h"

namespace Physics {

namespace {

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
    {"steer", DriveScript::Kind::SteerOneWay, 1.2f, Pedals(50, 0, -14)},
    {"steer back", DriveScript::Kind::SteerOtherWay, 2.4f, Pedals(50, 0, 14)},
    {"line up", DriveScript::Kind::Straighten, 1.2f, Pedals(50, 0, -14)},
    {"brake", DriveScript::Kind::Brake, 4.0f, Pedals(0, 127)},
    {"release", DriveScript::Kind::Release, 3.0f, Pedals(0, 0)},
};


ZUN::GVector3 Forward(const ZUN::GMatrix& m) { return {m.m[2][0], m.m[2][1], m.m[2][2]}; }

} // namespace

DriveScript DriveScript::SampleDrive() { return DriveScript(kSamplePhases, std::size(kSamplePhases)); }

float DriveScript::GetDuration() const
{
    float total = 0.0f;
    for (size_t i = 0; i < m_count; ++i) total += m_phases[i].duration;
    return total;
}

float DriveScript::Heading(const Vehicle& vehicle)
{
    const ZUN::GVector3 forward = Forward(vehicle.m_oReference.m_mRotation);
    return std::atan2(forward.x, forward.z);
}

DriveScript::Report DriveScript::Run(Vehicle& vehicle, float dt, const std::function<void(const StepRecord&)>& onStep) const
{
    Report report;
    if (!(dt > 0.0f)) return report;
    const CIReference& frame = vehicle.m_oReference;
    const float startX = frame.m_vPos.x;
    report.maxZ = frame.m_vPos.z;
    float time = 0.0f;
    for (size_t p = 0; p < m_count; ++p) {
        const Phase& phase = m_phases[p];
        ZUN::GVector3 start = frame.m_vPos;
        const float startHeading = Heading(vehicle);
        const ZUN::GVector3 startForward = Forward(frame.m_mRotation);
        int gear = vehicle.GetEngine().GetGear();
        if (phase.kind == Kind::SteerOneWay) report.steerSpeed = vehicle.m_fSpeed * 3.6f;
        if (phase.kind == Kind::Brake) report.brakeSpeed = vehicle.m_fSpeed * 3.6f;
        const int steps = std::max(1, int(std::lround(phase.duration / dt)));
        for (int i = 0; i < steps; ++i) {
            vehicle.m_sInput = phase.input;
            StepStandInVehicle(vehicle, dt);
            time += dt;
            const float t = float(i + 1) * dt;
            const int now = vehicle.GetEngine().GetGear();
            const float kmh = vehicle.m_fSpeed * 3.6f;
            report.maxSideOffset = std::max(report.maxSideOffset, std::fabs(frame.m_vPos.x - startX));
            report.minUpright = std::min(report.minUpright, frame.m_mRotation.m[1][1]);
            report.maxZ = std::max(report.maxZ, frame.m_vPos.z);
            switch (phase.kind) {
            case Kind::Rest:
                report.restMovement = std::max(report.restMovement, (frame.m_vPos - start).Length());
                break;
            case Kind::Launch:
                if (now == 1 && report.firstGearTime < 0.0f) report.firstGearTime = t;
                if (now > gear && gear >= 1) ++report.upShifts;
                if (kmh >= 60.0f && report.time60 < 0.0f) report.time60 = t;
                break;
            case Kind::Brake:
                if (report.stopTime < 0.0f && frame.m_vSpeed.Dot(startForward) <= 0.1f) {
                    report.stopTime = t;
                    report.stopZ = frame.m_vPos.z;
                    start = frame.m_vPos;
                }
                if (now == 0 && report.neutralTime < 0.0f) report.neutralTime = t;
                if (now == -1 && report.reverseTime < 0.0f) report.reverseTime = t;
                if (report.stopTime >= 0.0f)
                    report.backwardDistance = std::max(report.backwardDistance, -(frame.m_vPos - start).Dot(startForward));
                break;
            case Kind::Release:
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

std::string DriveScript::BrokenBands(const Report& r, float step)
{
    struct Band {
        const char* name;
        bool kept;
    };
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
