// A car or bike as the physics simulates it: its chassis frame, wheels and suspensions,
// engine, drivetrain and elements, the tuning it was set up with, and what the wheels, the
// drivetrain and the elements read of it.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/VehicleCollisionAccumulator.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/physics/Differential.h"
#include "libs/physics/Engine.h"
#include "libs/physics/RealismSettings.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/VehicleElement.h"
#include "libs/physics/Wheel.h"

class CXR_XmlElement;

namespace NET {
class BitStream;
}

namespace Physics {

class CollisionShape;
class DetachablePart;
class Object;
struct ObjectProperties;
class Suspension;
class TransmissionPart;
class World;
struct VehicleProperties;

class Vehicle {
public:
    // "m_uiFlags": driven by a player, or by the computer.
    static constexpr uint32_t kFlagPlayerDriven = 1;
    static constexpr uint32_t kFlagComputerDriven = 2;

    // The chassis tuning of a vehicle physics file. Keys a file leaves out start at zero.
    struct Properties {
        Properties() = default;
        // Copies own a clone of the other's drivetrain record.
        Properties(const Properties& other);
        Properties& operator=(const Properties& other);
        ~Properties();

        bool CheckSuspensionMaxCompression = false;
        TransmissionPart::Properties* Transmission = nullptr; // owned; replaces the default layout
        Differential::Properties CentralDifferential;
        Differential::Properties FrontDifferential;
        Differential::Properties RearDifferential;
        float maxSteeringWheelAngle = 1.7453293f; // radians at full lock
        float directWheelRotationFactor = 0.0f;
        float fullMainBrakeTime = 0.0f;
        float fullSecondaryBrakeTime = 0.0f;
        float fMass = 0.0f; // chassis, kg
        float fInertiaX = 0.0f, fInertiaY = 0.0f, fInertiaZ = 0.0f; // per unit mass
        float fMinSteerRadius = 0.0f;
        float fMinBackSteerRadius = 0.0f;
        float fBrakeMultiplierWhenAccelerating = 0.0f;
        float minDriftAngle = 0.0f;                // degrees
        float minDriftAngleForCounterSteer = 0.0f; // degrees; no data key
        float counterSteerReactionTime = 0.0f;
        float fSteerLinearity = 0.0f;
        float fFrontUpReboundTime = 0.0f, fRearUpReboundTime = 0.0f;
        float fWaterDrag = 0.0f; // drag of standing water on a wheel
        float fMaxWaterLevel = 0.0f;
        float fBrakeForce = 0.0f, fRearBrakeForce = 0.0f, fBrakeBalance = 0.0f;
        float fCGHeight = 0.0f, fCGPosition = 0.0f, fWeightDPFront = 0.0f;
        float fMinSlipStreamSpeed = 0.0f, fMaxSlipStreamSpeed = 0.0f, fMinSlipstreamDistance = 0.0f;
        float fSlowMaxSlipstreamDistance = 0.0f, fMaxSlipstreamDistance = 0.0f;
        float fSlowMaxSlipstreamSideDistance = 0.0f, fMaxSlipstreamSideDistance = 0.0f;
        float fWheelbase = 0.0f; // not positive: measured from the wheels
        ZUN_METADATA_DECLARE(Properties);
    };

    // The driver's input of one step; 127 is full.
    struct Input {
        uint8_t cThrottle = 0;
        uint8_t bShiftUp = 0;
        uint8_t cFrontBrake = 0;
        uint8_t bShiftDown = 0;
        uint8_t cRearBrake = 0;
        uint8_t bReverse = 0;
        uint8_t cSteer = 0;  // read as signed: -127 to 127
        uint8_t cDriver = 0; // read as signed
        uint8_t bRespawn = 0;
        uint8_t cClutch = 0; // not reflected
        ZUN_METADATA_DECLARE(Input);
    };

    // The tuning a vehicle physics file gives one vehicle. The vehicle takes a copy of what
    // it keeps: this record may go once set-up is done.
    struct DataProperties {
        DataProperties() = default;
        // Copies own clones of the other's element records.
        DataProperties(const DataProperties& other);
        DataProperties& operator=(const DataProperties& other);
        ~DataProperties();

        ZUN::CGrowableArray<Physics::VehicleElement::Properties*> VehicleElement; // owned
        Physics::Vehicle::Properties Vehicle;
        Wheel::Properties Front;
        Wheel::Properties Rear;
        Physics::Engine::Properties Engine;
        ZUN_METADATA_DECLARE(DataProperties);
    };

    // The saved scalar state.
    struct SBackupable {
        float fBrakeEfficiency = 1.0f;
        float fDistance = 0.0f;
        float steerDamage = 0.0f;
        int32_t iRespawnTimer = 0;
        uint32_t iRandSeed = 0;
        ZUN_METADATA_DECLARE(SBackupable);
    };

    // A car's whole state as a replay of its start position keeps it: its pose and momenta,
    // the saved scalars, and the engine's, suspensions' and wheels' saved records.
    struct SStatus {
        ZUN::GQuaternion m_qRot = ZUN::GQuaternion::IDENTITY;
        ZUN::GVector3 m_vPos = ZUN::GVector3::ZERO;
        ZUN::GVector3 m_vAMomentum = ZUN::GVector3::ZERO;
        ZUN::GVector3 m_vLMomentum = ZUN::GVector3::ZERO;
        float fBrakeEfficiency = 1.0f;
        float fDistance = 0.0f;
        float steerDamage = 0.0f;
        int32_t iRespawnTimer = 0;
        int32_t iRandSeed = 0;
        Physics::Engine::SBackupable Engine;
        Physics::Suspension::Backupable Suspension[4];
        Physics::Wheel::SBackupable Wheel[4];
        ZUN_METADATA_DECLARE(SStatus);
    };

    // Builds its wheels and their suspensions: vertical ones for a car (wheels 0 and 2
    // steer), a fork for wheel 0 and a swing arm for wheel 1 of a bike (wheel 0 steers).
    explicit Vehicle(int wheelCount);
    // The model of that id in the vehicle properties catalogue, or its first model. With an
    // empty catalogue the vehicle has no wheels and GetSetUpError says why; set-up refuses it.
    explicit Vehicle(const ZUN::CObjectId& id);
    virtual ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // Hands the world to every wheel (a wheel keeps the first it was given).
    void SetWorld(World* world);
    World* GetWorld() const { return m_pWorld; }

    // One fixed step, in this order: the control pre-step, the force pre-step (true when the
    // resting hold settled the vehicle), the world step, Step, then the post-step.
    // VehicleStepper owns the order; these are its parts. The controls act once per race
    // step with the race step's length; the force pre-step, the world step or the vehicle's
    // own integration, and Step run once per substep.
    void UpdateControls(float dt);
    bool PrepareStep(float dt);
    // The length of the substep being taken (the force pre-step's), which the elements'
    // force updates integrate over; 0 before the first.
    float GetStepLength() const { return m_fStepLength; }
    // One step of length dt as the whole race step.
    void Step(float dt) { Step(dt, dt); }
    // One substep of length dt of a race step of length raceStep: the clutch, set once for
    // the race step, couples engine and drivetrain by the substep's share of the step.
    void Step(float dt, float raceStep);
    void UpdateDerivedState();
    // The longest step of the sequence above: a car's springs, dampers and tyres, integrated
    // step by step, stay stable and damped up to about 0.02 s, so a race step of 0.04 s is
    // taken in SubStepCount substeps of at most this length.
    static constexpr float kMaxSubStep = 0.01f;
    static int SubStepCount(float dt);
    // Where the centre of mass stands in the car's frame (m_vCM) for its height above the
    // ground, its distance ahead of the rear axle and the wheelbase.
    static ZUN::GVector3 MakeBodyFrameOffset(float cgHeight, float cgFromRearAxle, float wheelbase)
    {
        return {0.0f, cgHeight, cgFromRearAxle - 0.5f * wheelbase};
    }
    // Placement, reset and state reads: contacts, geometry, then the derived state.
    void UpdateWheelContacts();
    void UpdateSuspensionGeometry();
    void RefreshState();

    // Tuning, elements, drivetrain and driving aids. Refuses, naming the fault in
    // GetSetUpError and keeping the vehicle as it was, tuning the step could not run on
    // (CheckDataProperties).
    bool SetDataProperties(const DataProperties& data);
    // The check of a race's set-up (CheckTuning), run before anything of the vehicle
    // changes; false, naming the fault in GetSetUpError, when it refuses the tuning.
    bool AcceptsTuning(const DataProperties& data);
    const char* GetSetUpError() const { return m_setUpError.c_str(); }
    const ZUN::CObjectId& GetId() const { return m_id; }
    const VehicleProperties* GetVehicleProperties() const { return m_pVehicleProperties; }
    // Empty when the tuning suits a vehicle of this many wheels; otherwise the fault,
    // naming the key as "Record.key": a number that is not finite anywhere in the records,
    // a chassis or wheel mass not above 0, a wheel inertia below 0.001 kg·m², a spring
    // rate not above 0 or above 10,000,000 N/m, a missing damper, no tractive wheel, a
    // drivetrain, anti-roll bar or stability control on a wheel the vehicle does not have,
    // a bike's rider without its input handler.
    static std::string CheckDataProperties(const DataProperties& data, int wheelCount);
    // What a race's set-up needs on top: a chassis inertia of at least 1e-06 per unit
    // mass on each axis, an engine record the engine takes (gears, ratios, inertia), with a
    // turbo a limiter above 0 and a turbine the step can divide by, and an element
    // "InputHandler" that is an input handler. Empty when the tuning is taken.
    static std::string CheckTuning(const DataProperties& data, int wheelCount);
    // The keys of the chassis, wheel and engine records that a tuning file's root element
    // leaves out (they start at zero or their record default), as "Record.key" separated by
    // spaces, then the element keys without a default it leaves out, as "ID.key"; empty when
    // the file gives them all.
    static std::string ListMissingTuningKeys(const CXR_XmlElement& root);
    void ApplyRealismSettings(const RealismSettings& settings);
    void BuildTransmission();

    int GetWheelCount() const { return m_iWheelCount; }
    // Null for an index outside the wheels.
    Wheel* GetWheel(int index) const;
    // In line: the stepper asks for each wheel's suspension several times a substep.
    Suspension* GetSuspension(int index) const
    {
        return index >= 0 && index < m_iWheelCount && m_suspensions ? m_suspensions[index] : nullptr;
    }
    // The elements in data-file order; the vehicle owns them.
    ZUN::CGrowableArray<VehicleElement*>& GetElements() { return m_elements; }
    // The first element whose record's "ID" is id, or null.
    VehicleElement* FindElement(const ZUN::CObjectId& id) const;
    TransmissionPart* GetTransmission() const { return m_poTransmission; }
    bool IsTwoWheeled() const { return m_iWheelCount == 2; }
    bool IsDrivenByPlayer() const { return (m_uiFlags & kFlagPlayerDriven) != 0; }
    float GetSpeed() const { return m_fSpeed; }
    float GetMass() const { return m_oReference.GetMass(); }
    float GetMaxSteer() const { return m_fMaxSteer; }
    Engine& GetEngine() { return m_oEngine; }
    const Engine& GetEngine() const { return m_oEngine; }
    const RealismSettings& GetCurrentSettings() const { return m_oCurrentSettings; }
    uint32_t* GetRandSeedAddress() { return &m_sData.iRandSeed; }

    void SetThrottle(float x) { m_fThrottle = x; }
    // Every steered wheel at x plus the steering damage, within the steering lock.
    void SetSteer(float x);
    void SetBroken(bool broken) { m_isBroken = broken; }
    void SetBrakeDamage(float x);
    void SetTyreEfficiencyMultiplier(float x);
    void ResetTyreEfficiencyMultiplier() { SetTyreEfficiencyMultiplier(1.0f); }
    void ClearInput() { m_sInput = Input(); }
    // Moves the chassis frame, velocities untouched; returns the new position.
    virtual ZUN::GVector3& Translate(const ZUN::GVector3& offset);

    // The chassis body in a world that simulates rigid bodies: made once, at the first
    // set-up in such a world, from the catalogue entry's "physics" record with the tuned
    // mass and inertia; it carries the chassis frame. Null in any other world.
    void CreateChassisBody();
    Object* GetBody() const { return m_pBody; }
    // Empty when the chassis body can be made (or is not needed); otherwise why set-up
    // refuses the vehicle: in a world of rigid bodies the chassis needs a shape.
    const char* CheckChassisShape() const;
    // This car's own chassis record, with its tuned mass and inertia; null without a body.
    const ObjectProperties* GetChassisRecord() const { return m_pChassisRecord; }
    // Whether the chassis collides with other vehicles' chassis (bit 256 of its mask).
    void SetVehicleCollisions(bool collide);

    // Subscriptions: each attaches the caller's helper (set its listener first), detaching
    // it from any publisher it was attached to. Merged contacts of each step, every raw
    // contact of the chassis body (nothing without one), exhaust bangs, set-ups and steps,
    // respawns.
    void SubscribeCollisions(SubscriberHelper<VehicleCollisionsObserver>& subscriber);
    void SubscribeBodyCollisions(SubscriberHelper<VehicleCollisionsObserver>& subscriber);
    void SubscribeExhaust(SubscriberHelper<ExhaustEventObserver>& subscriber);
    void SubscribeLifecycle(SubscriberHelper<VehicleLifecycleObserver>& subscriber);
    void SubscribeRespawn(SubscriberHelper<VehicleRespawnObserver>& subscriber);
    // End of a step, after the post-step: the merged contacts go out, then the lifecycle
    // observers hear of the step.
    void FlushCollisions() { m_oCollisions.Flush(); }
    void NotifyStepped();

    // The whole simulated state on a bit stream, for replays, rewinds and online peers:
    // exact 32-bit values, or compact ones quantised to what a race needs. A read that
    // runs short or holds a value the vehicle cannot take (a gear, mapping or triangle
    // index out of range, a number that is not finite, an orientation that is no
    // rotation, a value outside the bounds of its compact form, a momentum faster than
    // any car goes for the vehicle's mass, a shift longer than its tuning's) is refused and
    // leaves the vehicle exactly as it was.
    void WriteState(NET::BitStream& stream) const;
    bool ReadState(NET::BitStream& stream);
    void WriteCompactState(NET::BitStream& stream) const;
    bool ReadCompactState(NET::BitStream& stream);
    // A record that carries more after the vehicle's state: the state is read, then `rest`
    // reads what follows from the same stream; when either refuses, the vehicle is left
    // exactly as it was (one snapshot serves both).
    template <class Rest>
    bool ReadStateThen(NET::BitStream& stream, bool compact, Rest&& rest)
    {
        using R = std::remove_reference_t<Rest>;
        return ReadWholeState(stream, compact, [](NET::BitStream& s, void* r) { return bool((*static_cast<R*>(r))(s)); },
                              const_cast<void*>(static_cast<const void*>(&rest)));
    }
    // Clears what one step leaves behind; with repair, the damage too.
    void Reset(bool repair);
    // Brakes, steering, suspensions, tyres and engine as new.
    void Repair();
    // On the ground below (or above) the position, facing the forward direction.
    void PlaceOnTrack(const ZUN::GVector3& position, const ZUN::GVector3& forward);
    // At rest where it stands, for a car put somewhere else: the chassis and its body in the
    // world lose all speed, the wheels stop turning and the engine drops back to idle in
    // neutral (a running engine runs on), so no stored spin drives the car back to its
    // old speed.
    void StopMotion();
    // Whether the vehicle stands anywhere at all: its frame's place, momenta and orientation,
    // its engine's speed and its wheels' places and spins are finite numbers. The race puts a
    // car that fails this back on the road before anything reads it.
    bool IsStateFinite() const;
    // Jumps the chassis to a pose another peer sent, velocity given.
    void SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& orientation, const ZUN::GVector3& velocity);
    // Takes one draw of the race's generator (its state word) as the vehicle's own seed.
    void SeedRandom(uint32_t& generator);
    // Re-seats the chassis body on the frame, and every enabled, attached part on the body,
    // after the frame was moved.
    void RestoreDetachableParts();
    // The panels of the catalogue entry, hung on the chassis body (the chassis body's
    // creation calls it); a second call does nothing. DeleteDetachableParts goes before
    // the body does.
    void CreateDetachableParts(Object* chassisBody);
    void DeleteDetachableParts();
    // In the order of their ids.
    const ZUN::CGrowableArray<DetachablePart*>& GetDetachableParts() const { return m_detachableParts; }
    // Keyed by the id of the part's body record; null when there is none.
    DetachablePart* FindDetachablePart(uint64_t id) const;
    // The first of the steered wheels (wheel 0), or null.
    Wheel* GetFirstSteeredWheel() const { return m_steeringWheelCount > 0 ? m_steeringWheels[0] : nullptr; }

    CIReference m_oReference;
    uint32_t m_uiFlags = 0;
    float m_fSlipstream = 1.0f;
    float m_fMaxSteer = 0.0f;
    float m_fBackMaxSteer = 0.0f;
    Engine m_oEngine;
    Input m_sInput;
    Properties m_sProperties;
    SBackupable m_sData;
    // The car's frame: its origin is the middle of the wheelbase at ground level (x across,
    // y up, z forward), where its model is built around and its cameras' records are given
    // from; this is where the centre of mass stands in that frame, so the origin is always the
    // body's position less this offset turned by its rotation (see MakeBodyFrameOffset).
    ZUN::GVector3 m_vCM;
    ZUN::GVector3 m_vDirection;
    float m_fSpeed = 0.0f; // m/s
    float m_fWheelRaise = 0.0f;
    bool m_bWet = false;
    RealismSettings m_oCurrentSettings;
    bool m_bSettingsOrPropertiesModified = false;
    float m_fTotalDistance = 100000.0f;
    float m_fLapLength = 1000.0f;
    float m_fSlipstreamSpeedCoeff = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fFrontBrake = 0.0f;
    float m_fRearBrake = 0.0f;
    float m_fBrakeForceMultiplier = 1.0f;
    float m_fFrontToCMDistance = 0.0f, m_fRearToCMDistance = 0.0f;
    float m_fSideToCMDistance = 0.1f;
    float m_wheelbase = 0.0f;
    bool m_isBroken = false;
    float m_minCosDriftAngle = 0.0f;
    float m_minCosDriftAngleForCounterSteer = 0.0f;
    float m_cosDriftAngle = 0.0f;
    bool m_isBeingPushedBack = false;

    // Parts of the force pre-step and of Step, each usable alone.
    void ApplyTerrainSideFriction(float dt);
    // True when it settled the vehicle: momenta, force and torque cleared.
    bool ApplyRestingHold();
    void ApplyCompressionPushOut();
    // Drag on the panels and their separation test.
    void UpdateDetachableParts();

private:
    float Gravity() const;
    // Keeps the fault as the set-up error; true when there is none.
    bool RecordSetUpFault(std::string fault);
    // The walks shared by the full and compact forms; a read stops at the first refusal.
    void WriteStateWalk(NET::BitStream& stream, bool compact) const;
    bool ReadStateWalk(NET::BitStream& stream, bool compact);
    bool ReadWholeState(NET::BitStream& stream, bool compact, bool (*rest)(NET::BitStream&, void*) = nullptr,
                        void* restContext = nullptr);
    // The chassis body takes the frame's pose and velocities; reset, it forgets its surface
    // and starts from wheel 0's.
    void SyncChassisBody(bool reset);
    void DeleteChassisRecord();
    void SetOrientationFromRows(const ZUN::GVector3& side, const ZUN::GVector3& up, const ZUN::GVector3& forward);

    World* m_pWorld = nullptr;
    ZUN::CObjectId m_id;
    const VehicleProperties* m_pVehicleProperties = nullptr;
    Wheel* m_poWheels = nullptr;
    Suspension** m_suspensions = nullptr;
    int m_iWheelCount = 0;
    Wheel* m_steeringWheels[2] = {};
    int m_steeringWheelCount = 0;
    TransmissionPart* m_poTransmission = nullptr;
    ZUN::CGrowableArray<VehicleElement*> m_elements;
    // The vehicle's own copy of the element records its elements point into.
    ZUN::CGrowableArray<VehicleElement::Properties*> m_elementProperties;
    std::string m_setUpError;
    float m_fStepLength = 0.0f;
    // The force and torque the race step's controls put on the chassis, given again in each
    // of its substeps.
    ZUN::GVector3 m_vControlForce;
    ZUN::GVector3 m_vControlTorque;
    Object* m_pBody = nullptr; // owned
    // This vehicle's own chassis record (the catalogue entry's, with this car's tuned mass and
    // inertia) and the shape made from it; the body refers to both.
    ObjectProperties* m_pChassisRecord = nullptr; // owned
    CollisionShape* m_pChassisShape = nullptr;     // owned
    VehicleCollisionAccumulator m_oCollisions;
    PublisherHelper<ExhaustEventObserver> m_oExhaustPublisher{8};
    PublisherHelper<VehicleLifecycleObserver> m_oLifecyclePublisher{8};
    PublisherHelper<VehicleRespawnObserver> m_oRespawnPublisher{8};
    Object* m_pPartsChassisBody = nullptr; // not owned
    ZUN::CGrowableArray<DetachablePart*> m_detachableParts;
};

} // namespace Physics
