// A scripted drive: input records held for set times, fed to a vehicle step by step in the
// race's step through the vehicles' stepper, with what the drive showed gathered
// phase by phase. The sample drive rests, pulls away, weaves, brakes and backs away. The
// handling drives each try one thing a player does: a tight corner at full throttle, part
// throttle, a top-speed run, lifting off in a fast bend, a launch and a stop on tarmac and on
// gravel.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "libs/physics/Vehicle.h"

namespace CollisionLib {
struct MaterialEntry;
}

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

    // The handling drives: each starts from a car at rest on open level ground, in gear
    // choice, aids and inputs as a player drives it, and measures one thing a player feels.
    struct Handling {
        float cornerSpeed = 0.0f;   // km/h: the most at full throttle on a 25 m circle, within 1 m of it
        float crawlDistance = 0.0f; // m covered in 10 s at 40 % throttle
        float time50 = -1.0f;       // s to 50 km/h at 60 % throttle; negative when not within 20 s
        int topSpeedUpShifts = 0;   // in 60 s at full throttle
        float topSpeed = 0.0f;      // km/h reached in those 60 s
        float liftOffDrift = 0.0f;  // degrees: the largest drift angle in 4 s after lifting off
        float liftOffRpm = 0.0f;    // the highest engine speed in those 4 s
        // From rest at full throttle to 100 km/h (s; negative when not within 30 s), then the
        // brake held to a stop (m from 100 km/h), on tarmac and on gravel.
        float time100[2] = {-1.0f, -1.0f};
        float stop100[2] = {-1.0f, -1.0f};
    };
    enum Surface { kTarmac = 0, kGravel = 1 };

    // Holds the car on the 25 m circle whose centre lies to its right, at full throttle.
    static void DriveCorner(Vehicle& vehicle, float dt, Handling& out);
    // 40 % throttle for 10 s (crawlDistance) or 60 % for up to 20 s (time50), straight on.
    static void DrivePartThrottle(Vehicle& vehicle, float dt, bool sixty, Handling& out);
    // Full throttle for 60 s, straight on.
    static void DriveTopSpeed(Vehicle& vehicle, float dt, Handling& out);
    // Full throttle to 100 km/h, then 3 degrees of wheel angle to the right and the throttle
    // shut at once, held 4 s.
    static void DriveLiftOff(Vehicle& vehicle, float dt, Handling& out);
    // Full throttle from rest to 100 km/h, then the brake held to a stop, straight on; the
    // figures go to the surface's slot.
    static void DriveLaunchAndStop(Vehicle& vehicle, float dt, Surface surface, Handling& out);

    // The handling bands: "esc corner", "part throttle", "top speed", "lift-off", "gravel"
    // (from 100 km/h the car stops later on gravel than on tarmac, and reaches 100 km/h
    // within 1.5 times its tarmac time), each with whether the drives kept it.
    struct Band {
        const char* name;
        bool kept;
    };
    static constexpr size_t kHandlingBands = 5;
    static void HandlingBands(const Handling& handling, Band (&bands)[kHandlingBands]);
    // Names of the handling bands broken, comma separated; empty when all are kept.
    static std::string BrokenHandlingBands(const Handling& handling);

    // Puts the car at rest on open level ground through point, heading along +z, every
    // wheel's contact on that plane and of that surface (none keeps the contacts' own): no
    // borders and no terrain follower, room for the corner and the long runs.
    static void PlaceOnOpenGround(Vehicle& vehicle, const ZUN::GVector3& point,
                                  const CollisionLib::MaterialEntry* surface);

    // Angle between the chassis' heading and its ground velocity, degrees 0 .. 180.
    static float DriftAngle(const Vehicle& vehicle);

private:
    const Phase* m_phases;
    size_t m_count;
};

} // namespace Physics
