// A scripted drive: input records held for set times, fed to a vehicle step by step in the
// race's step through the stand-in physics driver, with what the drive showed gathered
// phase by phase. The sample drive rests, pulls away, weaves, brakes and backs away.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "libs/physics/Vehicle.h"

namespace Physics {

class DriveScript {
public:
    // What a phase is for: the measures below read the phases by their kind.
    enum class Kind { Rest, Launch, Slow, SteerOneWay, SteerOtherWay, Straighten, Brake, Release };

    struct Phase {
        const char* name;
        Kind kind;
        float duration; // s
        Vehicle::Input input;
    };

    // One row of the drive, after a step.
    struct StepRecord {
        const char* phase;
        float time;     // s since the start
        int gear;       // the driver's gear: -1 reverse, 0 neutral
        float rpm;
        float speed;    // km/h
        ZUN::GVector3 position;
        float heading;  // radians about y, 0 along +z
    };

    // What the drive showed; times in s from the start of their phase, negative when the
    // event never happened.
    struct Report {
        float restMovement = 0.0f;       // m the car moved while resting
        float firstGearTime = -1.0f;     // launch: first gear engaged
        int upShifts = 0;                // launch
        float time60 = -1.0f;            // launch: 60 km/h passed
        float steerSpeed = 0.0f;         // km/h when the weave starts
        float turnOneWay = 0.0f;         // heading change, radians
        float turnOtherWay = 0.0f;
        float maxSideOffset = 0.0f;      // m from the start line's x, over the whole drive
        float minUpright = 1.0f;         // least y of the chassis up axis, over the whole drive
        float brakeSpeed = 0.0f;         // km/h when the brake phase starts
        float stopTime = -1.0f;          // brake: no longer moving forward
        float stopZ = 0.0f;              // z where it stopped
        float neutralTime = -1.0f;       // brake: neutral engaged
        float reverseTime = -1.0f;       // brake: reverse engaged
        float backwardDistance = 0.0f;   // m backed from where it stopped, brake held
        float endSpeed = -1.0f;          // km/h at the end of the release
        int endGear = 99;                // gear at the end of the release
        float maxZ = 0.0f;
    };

    // The sample drive (the one drivedemo plays).
    static DriveScript SampleDrive();

    explicit DriveScript(const Phase* phases, size_t count) : m_phases(phases), m_count(count) {}
    const Phase* GetPhases() const { return m_phases; }
    size_t GetPhaseCount() const { return m_count; }
    float GetDuration() const;

    // Plays the script on a placed vehicle in steps of dt; onStep (may be empty) sees every
    // step.
    Report Run(Vehicle& vehicle, float dt, const std::function<void(const StepRecord&)>& onStep = {}) const;

    static float Heading(const Vehicle& vehicle);

    // The drive bands of the sample drive on the sample stage (fences 10 m either side of the
    // start line, the end 200 m on), measured once every step of that length: empty when the
    // report keeps them all, otherwise the names of those it broke, comma separated.
    static std::string BrokenBands(const Report& report, float step);

private:
    const Phase* m_phases;
    size_t m_count;
};

} // namespace Physics
