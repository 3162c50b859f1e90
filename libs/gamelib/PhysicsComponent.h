// A race vehicle's physics: the simulated vehicle, seen by the race as one of the vehicle's
// components. It chooses between the player's and the computer's settings of its car,
// builds the simulation from them (with the participant's set-up sliders), follows the
// vehicle on and off the track, and puts it back on the road when asked. The race reads
// its state word (who drives, finished) and its driver input record; vehicle events go
// from it to the race's listeners.
#pragma once
#include <cstdint>
#include <string>

#include "game/components/BoxSettingsBinding.h"
#include "game/components/GameObjectComponent.h"
#include "game/components/PhysicsSimulation.h"
#include "game/components/UpgradablePartFactory.h"
#include "libs/gamelib/GameVehicleProperties.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/IObject.h"
#include "libs/collisionlib/VehicleObservers.h"
#include "libs/physics/Vehicle.h"

class CVehicleCfg;
class DamageComponent;
class DamageSkeleton;
class DeformationSource;
class InputPeripheralFilter;
namespace CollisionLib {
class Terrain;
}
namespace ZUN {
class CObject3d;
}
class CXR_SampledSpline;
class CXR_SplineInfo;

class CXR_PhysicsComponent : public Physics::Vehicle,
                             public GameObjectComponent,
                             public IObject,
                             public PhysicsSimulation::SimulatedVehicle {
public:
    // Bits of the state word ("m_uiFlags").
    enum : uint16_t {
        kStatePlayerDriven = 0x0001,
        kStateAIDriven = 0x0002,
        kStateFinished = 0x0100,
        kStateRemote = 0x2000,
    };
    // Driving modes of SetControlMode.
    enum : uint16_t { kModePlayer = 1, kModeAI = 2 };
    // The vehicle event listeners hear after a respawn.
    static constexpr int kEventRespawned = 108;
    // The record a driver (player or AI) writes each step.
    using DriverInput = Physics::Vehicle::Input;

    // Where the vehicle is on the stage, as the play rules follow it: the spline sample it
    // is at and how far its sides are inside the road's edges.
    class TrackPosition {
    public:
        virtual ~TrackPosition() = default;
        virtual const CXR_SampledSpline* GetSpline() const = 0;
        virtual const CXR_SplineInfo* GetCurrentSample() const = 0;
        // Distances of the vehicle's sides inside the left and right edges; below 0 outside.
        virtual void GetEdgeDistances(float& left, float& right) const = 0;
        // How far outside the road the vehicle is (0 on it).
        virtual float GetDistanceOutside() const { return 0.0f; }
    };

    // The vehicle of that model in the vehicle catalogue (its first model for an unknown
    // id). A wet race gives the computer's drivers the wet tyres.
    explicit CXR_PhysicsComponent(const ZUN::CObjectId& vehicleId = ZUN::CObjectId(), bool wet = false);
    ~CXR_PhysicsComponent() override;
    const uint64_t* GetClassId() const override;

    // --- The race's view
    uint16_t GetState() const { return uint16_t(m_uiFlags); }
    void SetStateBits(uint16_t bits) { m_uiFlags |= bits; }
    void ClearStateBits(uint16_t bits) { m_uiFlags &= ~uint32_t(bits); }
    bool IsRaceFinished() const { return m_uiFlags & kStateFinished; }
    bool IsPlayerDriven() const { return m_uiFlags & kStatePlayerDriven; }
    bool IsAIDriven() const { return m_uiFlags & kStateAIDriven; }
    DriverInput& GetDriverInput() { return m_sInput; }
    // The vehicle's full state record, whichever way the component is reached (as the
    // vehicle or as one of the vehicle's components): one record, never an empty one; reading
    // answers whether the vehicle took it (a refused record leaves it as it was).
    void WriteState(NET::BitStream& stream) const override { Physics::Vehicle::WriteState(stream); }
    bool ReadState(NET::BitStream& stream) override { return Physics::Vehicle::ReadState(stream); }
    void ClearDriverInput() { ClearInput(); }
    virtual float GetDistanceDriven() const { return m_sData.fDistance; }

    // --- Damage
    // The damage switch is bit 1 of the damage flags; it is on from construction.
    enum : uint32_t { kDamageOn = 0x2 };
    bool IsDamageEnabled() const { return (m_uiDamageFlags & kDamageOn) != 0; }
    void SetDamageEnabled(bool on)
    {
        if (on) m_uiDamageFlags |= kDamageOn;
        else m_uiDamageFlags &= ~kDamageOn;
    }
    // The vehicle's deformable skeleton element ("DeformableSkeleton"), found at each build;
    // null while the vehicle has none.
    DamageSkeleton* GetDeformableSkeleton() const { return m_pSkeleton; }
    // What the body's deformation graphics follow: the skeleton, when it shows its dents.
    DeformationSource* GetDeformationSource() const;
    // The editor's actions "Save Deformations" and "Load Deformations": the body skeleton's
    // dents to and from its offsets file; nothing without a skeleton. Why one failed is
    // logged and kept (GetDeformationError).
    void SaveDeformations();
    void LoadDeformations();
    const std::string& GetDeformationError() const { return m_deformationError; }

    // --- The simulation's hooks
    Physics::Vehicle* GetSimulatedPhysics() override { return this; }
    // False while the owning vehicle is inactive; a component without one is always run.
    bool IsSimulationActive() const override;
    // Before the vehicles' step: the respawn cooldown, off-track tracking and the rev band.
    // The vehicle itself (controls, forces, the world's or its own integration, the step,
    // derived state, merged collisions and step observers) is stepped by the vehicles'
    // stepper, which the simulation runs between these hooks.
    void PhysicsPreStep(float dt) override;
    // After the vehicles' step: nothing of the component's own yet.
    void PhysicsPostStep(float dt) override;

    // --- Participant and settings
    // Keeps the participant's configuration; its upgrades and set-up sliders join.
    void SetConfig(const CVehicleCfg* config);
    const CVehicleCfg* GetConfig() const { return m_pConfig; }
    void RebuildUpgradableParts();
    void AddConfigElements();
    // The car's folder among the vehicles' settings, and an optional variant's.
    void SetSettingsFiles(const char* car, const char* variant);
    bool HasSettingsFiles() const { return m_szCar[0] != '\0'; }
    const char* GetSettingsCar() const { return m_szCar; }
    const char* GetSettingsVariant() const { return m_szVariant; }
    // The player's and the computer's sets of the car; the one for who drives is applied.
    // Both must be sound, as the car may change hands at a start: false, saying why in
    // GetBuildError (the settings file and the key), when either is refused.
    bool ChooseSettings(bool reload);
    // The race's car from its vehicle catalogue entry: the settings folders its tuning files
    // name, who drives it, then the sets chosen (ChooseSettings). The one way a car is built
    // for the race, the tools and the benchmarks alike. False, saying why in GetBuildError,
    // without a catalogue entry or when a set is refused.
    bool BuildFromCatalogue(bool aiDriven);
    // The settings file the set in force was read from (the car folder's "PlayerData.xml" or
    // "Standard.xml" under "Data\Physics\Vehicles"); empty before a set is chosen.
    const char* GetActiveSettingsFile() const { return m_pActiveSet ? m_pActiveSet->BasePath : ""; }
    // Mode 1: the player drives, 2: the computer. The realism settings (the participant's
    // when null) are applied, then the set of that driver.
    bool SetControlMode(uint16_t mode, const Physics::RealismSettings* settings);
    bool ReapplySettings();
    // A new run: timers, body and vehicle reset, the sets chosen again.
    bool ResetForRun();
    // Builds the simulation from a settings set. False, saying why in GetBuildError, for
    // a set the vehicle cannot be built from: a file value of the wrong kind, or tuning the
    // vehicle's check refuses (naming the key); the vehicle is then left as it was.
    bool BuildVehicleElements(const VehicleDataCache::Node* node);
    // The participant's (or these) realism settings; the computer's drivers get a fixed
    // set of aids whatever the participant chose.
    void ApplyRealismSettings(const Physics::RealismSettings* settings);
    static Physics::RealismSettings ForcedAISettings(const Physics::RealismSettings& from, bool twoWheeled);
    const char* GetBuildError() const { return m_buildError.c_str(); }
    // The player's input filter: each build hands it the set's steering tuning.
    void SetInputFilter(InputPeripheralFilter* filter) { m_pInputFilter = filter; }

    const VehicleDataCache::Node* GetPlayerSet() const { return m_pPlayerSet; }
    const VehicleDataCache::Node* GetAISet() const { return m_pAISet; }
    const VehicleDataCache::Node* GetActiveSet() const { return m_pActiveSet; }
    const GameVehicleProperties& GetCurrentProperties() const { return CurrentProperties; }
    const GameVehicleProperties::Damage& GetWorkingDamage() const { return m_oDamage; }
    const char* GetAITerrainSet() const { return m_szAITerrainSet; }

    // --- Track
    void SetTrackPosition(const TrackPosition* track) { m_pTrack = track; }
    // Counts the respawn cooldown down and follows the vehicle leaving and rejoining the
    // road (it is back once both sides are 0.5 m inside).
    void PreStep();
    bool IsOffTrack() const { return m_bOffTrack; }
    // The race's fall-off test: no wheel of the vehicle on the ground and the vehicle more
    // than 1 m below the height of the track line at its sample; false without a sample.
    static bool IsFallingOff(const Physics::Vehicle& vehicle, const CXR_SplineInfo* sample);
    // The same on the track position the race handed over.
    bool IsFallingOff() const { return IsFallingOff(*this, m_pTrack ? m_pTrack->GetCurrentSample() : nullptr); }
    const CXR_SplineInfo* GetOffTrackSample() const { return m_pOffTrackSample; }
    int GetRespawnCooldown() const { return m_iRespawnCooldown; }
    // Where the engine speed lies in the rev indicator's band, 0 to 1.
    void UpdateRpmBand();
    float GetRpmBandValue() const { return m_fRpmBandValue; }
    void SetRpmBand(float low, float high)
    {
        m_fRpmBandLow = low;
        m_fRpmBandHigh = high;
    }

    // Puts the body at the position heading along the direction (no roll), at rest.
    void Teleport(const ZUN::GVector3& position, const ZUN::GVector3& direction);
    // Puts the vehicle back on the road at a spline sample (the current one when null,
    // moved on by the offset), at rest, heading along the road; listeners hear event 108.
    // Spots the world reports blocked are left for ones further back.
    void Respawn(bool atSample, int sampleOffset, const CXR_SplineInfo* sample);
    // After a physics step: a car whose state is no longer finite is put back on the road at
    // rest where its line last had it (no impact reported, its speed is no number). False
    // when it still is not finite afterwards: the race ends its run.
    bool PutBackIfNotFinite();
    // For a start or restart: at position + direction * distance with the rotation.
    void PlaceAt(const ZUN::GVector3& position, const ZUN::GMatrix& rotation, const ZUN::GVector3& direction,
                 bool fullReset, float distance);
    ZUN::GVector3 LocalToWorld(const ZUN::GVector3& local) const;
    // The stage's ground: every wheel follows it from now on (each placement puts the
    // wheels on it). Without one the wheels stand where the vehicle is placed.
    void FollowTerrain(CollisionLib::Terrain& ground);
    bool HasTerrain() const;
    // The ground under the position, found by a copy of the first wheel's follower; when
    // there is ground there every wheel's follower takes that place and stands on it.
    bool ProbeAt(const ZUN::GVector3& position);
    // The wheels on the ground under the position (ProbeAt); their surface is the body's.
    bool PlaceWheelsAt(const ZUN::GVector3& position) { return ProbeAt(position); }
    // The ground below a position (the stage's under the wheels, else the world's, searched
    // 200 m up and down) plus the ride height; false, with only the ride height added,
    // when there is no ground there.
    bool ProbeGround(ZUN::GVector3& position);
    // Puts the vehicle on the ground below the position, at rest, heading along the direction.
    void PlaceOnGround(const ZUN::GVector3& position, const ZUN::GVector3& direction);
    // Hear of every respawn; not owned.
    void AddRespawnObserver(Physics::VehicleRespawnObserver* observer);
    void RemoveRespawnObserver(Physics::VehicleRespawnObserver* observer);

    // The next respawn reports one impact to the vehicle's damage model (its receiver), as
    // strong as the speed times `ImpactScale`; the respawn rules set both.
    DamageComponent* GetImpactReceiver() const;
    bool ImpactPending = false;
    float ImpactScale = 0.0f;

    // --- What the car's model gives its physics (the race graphics' set-up)
    // The driver's body and neck bones of the car's model (not owned; null: none).
    void SetDriverBones(ZUN::CObject3d* driver, ZUN::CObject3d* neck)
    {
        m_pDriverBone = driver;
        m_pNeckBone = neck;
    }
    ZUN::CObject3d* GetDriverBone() const { return m_pDriverBone; }
    ZUN::CObject3d* GetNeckBone() const { return m_pNeckBone; }
    // Wheel `index` of a four-wheeled car takes the radius and width of the wheel it is drawn
    // as: its suspension's geometry and neutral position follow, and the ride height. False,
    // nothing changed, for another vehicle, a wheel it lacks or a size that is no finite
    // positive number.
    bool TakeWheelSize(int index, float radius, float width);

    int32_t Index = -1;
    // Mode flags: with kModeResetTyres a restarted run starts on fresh tyres.
    enum : uint8_t { kModeResetTyres = 0x02 };
    uint8_t ModeFlags = 0;
    float RespawnPosition = 0.0f;
    float m_driverDazement = 0.0f;
    float RideHeight = 0.0f;
    ZUN_METADATA_DECLARE(CXR_PhysicsComponent);

    // The physics part of a car's replay record: its flags word, the state it starts from
    // and the height it was first put down at.
    struct ReplayData {
        uint16_t Flags = 0;
        Physics::Vehicle::SStatus StartPositionData;
        float InitialHeight = 0.0f;
        ZUN_METADATA_DECLARE(ReplayData);
    };

protected:
    // Whether the body would touch something at that pose; the world's placement test.
    virtual bool IsPlaceBlocked(const ZUN::GVector3& position, const ZUN::GVector3& forward, const ZUN::GVector3& up);

private:
    ZUN::CObject3d* m_pDriverBone = nullptr;
    ZUN::CObject3d* m_pNeckBone = nullptr;
    // Where a respawn at the sample puts the vehicle and which way it heads.
    void RespawnPose(const CXR_SampledSpline& spline, const CXR_SplineInfo& sample, bool shiftToWiderSide,
                     ZUN::GVector3& position, ZUN::GVector3& forward, ZUN::GVector3& up);
    // The impact of a respawn, before the vehicle is moved.
    void ReportRespawnImpact();
    void FreeUpgradableParts();
    void FreeBindings();
    const char* SetUpFrom(GameVehicleProperties& data);
    // The settings file of a set, with its variant's when it has one, as refusals name it.
    static std::string DescribeSet(const VehicleDataCache::Node& node);
    // The body at rest at the pose.
    void SetPose(const ZUN::GVector3& position, const ZUN::GVector3& forward, const ZUN::GVector3& up);

    const CVehicleCfg* m_pConfig = nullptr;
    InputPeripheralFilter* m_pInputFilter = nullptr;
    ZUN::CGrowableArray<Physics::VehicleRespawnObserver*> m_respawnObservers;
    float m_fLastStep = 0.04f;
    const TrackPosition* m_pTrack = nullptr;
    char m_szAITerrainSet[8] = {};
    char m_szCar[VehicleDataCache::kPathCapacity] = {};
    char m_szVariant[VehicleDataCache::kPathCapacity] = {};
    const VehicleDataCache::Node* m_pPlayerSet = nullptr;
    const VehicleDataCache::Node* m_pAISet = nullptr;
    const VehicleDataCache::Node* m_pActiveSet = nullptr;
    GameVehicleProperties CurrentProperties;
    GameVehicleProperties::Damage m_oDamage;
    float m_fReferenceCGHeight = 0.0f;
    ZUN::CGrowableArray<UpgradablePart*> m_upgradableParts;  // owned
    ZUN::CGrowableArray<BoxSettingsBinding*> m_extraElements; // owned
    int m_iRespawnCooldown = 0;
    bool m_bOffTrack = false;
    const CXR_SplineInfo* m_pOffTrackSample = nullptr;
    float m_fRpmBandLow = -1.0f;
    float m_fRpmBandHigh = -1.0f;
    float m_fRpmBandValue = 0.0f;
    float m_fRunTimers[2] = {};
    bool m_bRealismApplied = false;
    bool m_bBuilt = false;
    std::string m_buildError;
    uint32_t m_uiDamageFlags = kDamageOn;
    DamageSkeleton* m_pSkeleton = nullptr;
    std::string m_deformationError;
};
