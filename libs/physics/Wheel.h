// One wheel of a vehicle with its tyre: takes its load and slips, asks the tyre curves for
// the force, integrates its rotation under drive and brake torque, heats and wears its tyre,
// and picks the tyre properties that suit the surface under it.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/physics/Brake.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TyreProperties.h"
#include "libs/physics/TyresCatalog.h"
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}
namespace CollisionLib {
class Terrain;
class TerrainFollower;
} // namespace CollisionLib

namespace Physics {

class Vehicle;
class World;
struct TerrainProperties;

// Units: metres, seconds, newtons; angular speeds in rad/s; the world is Y-up.
class Wheel : public ContactPatchObserver, public TyresCatalogObserver {
public:
    // The wheel's record in the vehicle physics files; the brake's keys come first.
    struct Properties : Brake::Properties {
        float slipCorrection = 0.0f; // lowers the combined slip at large slip ratios
        bool bTractive = true;       // the wheel is driven
        float fInertia = 3.0f;       // about the axle, kg·m²
        float fMass = 25.0f;
        float fRadius = -1.0f;     // used by the race's set-up when positive
        float track = -1.0f;       // likewise
        float spacerWidth = -1.0f; // likewise
        Suspension::Properties suspension;
        ZUN_METADATA_DECLARE(Properties);
    };

    // The wheel's saved state.
    struct SBackupable {
        float fAngle = 0.0f;    // accumulated rotation, radians
        float fRotSpeed = 0.0f; // rad/s about the axle, positive rolling forward
        float fSteer = 0.0f;
        float fTireHeating = 1.0f;   // 1 is a warm tyre
        float fTireSkidDecay = 0.0f; // grip lost by skidding
        float fDistanceCovered = 0.0f;
        ZUN_METADATA_DECLARE(SBackupable);
    };

    Wheel();
    ~Wheel() override;
    Wheel(const Wheel&) = delete;
    Wheel& operator=(const Wheel&) = delete;

    // ContactPatchObserver and TyresCatalogObserver.
    void OnContactTerrainChanged(TerrainProperties* terrain) override;
    void OnContactSurfaceChanged() override { m_bTyrePropertiesDirty = true; }
    void OnTyresCatalogChanged() override { SetTyreType(m_oTyreType); }

    // Set-up. SetWorld is taken once.
    void SetWorld(World* world);
    void CreateTerrainFollower(CollisionLib::Terrain& terrain);
    // False, keeping the previous record, for an inertia of 0 or less.
    bool SetProperties(const Properties& properties, float tyreWearMultiplier);
    // True when the current catalogue has no tyre of that id (nothing changes).
    bool SetTyreType(const ZUN::CObjectId& id);
    void SetRadius(float r);
    void SetWidth(float w);
    void SetDecayEndDistance(float d);
    void SetInitialTyreWear(float x) { m_initialTyreWear = x; }
    void SetAligningCoefficients(float shape, float stiffness, float curvature);
    void SetTyreEfficiencyMultiplier(float x) { m_fTyreEfficiencyMultiplier = x; }
    void ResetTyreCondition();
    void Reset();

    // Inputs from the suspension, the drivetrain and the vehicle.
    void SetPosition(const ZUN::GVector3& p) { m_vPos = p; }
    void SetFrame(const ZUN::GVector3& dir, const ZUN::GVector3& up, const ZUN::GVector3& side);
    void SetSpeed(const ZUN::GVector3& v) { m_vSpeed = v; }
    void SetSteer(float a) { m_sData.fSteer = a; }
    void SetGroundDistance(float d) { m_groundDistance = d; }
    void SetUnderground(float x) { m_fUnderground = x; }
    void SetOnGround(bool b) { m_bOnGround = b; }
    void SetProbePosition(const ZUN::GVector3& p) { m_vProbePosition = p; }
    void AddForce(const ZUN::GVector3& f) { m_vForce += f; }
    // The drivetrain's drive torque for this step.
    void AddTorque(float t) { m_fTorque += t; }

    // The step, in the order the vehicle calls it: the force phase, the step, then the
    // post-step.
    void ComputeLoadAndTraction();
    // The traction's reaction on the wheel, the brake torque and the water drag. Given the
    // step length, also the traction's slope against the slip speed, which the wheel's
    // step takes implicitly: an explicit step near the grip peak would throw the wheel past
    // the ground's speed and back, every step, with the tyre's force flipping.
    void UpdateTorques(float dt = 0.0f);
    void Step(float dt);
    // The same step, its impulse on the chassis added to the chassis' momenta alone: true
    // when there was one, and the chassis' velocities are then to follow its momenta (the
    // vehicle does so once, after all its wheels).
    bool StepLeavingChassisVelocities(float dt);
    void UpdateSlips();
    // At a standstill a wheel that turns free of the engine, with no pedal pressed, keeps a
    // fifth of its slip ratio. Judged on the controls of the step about to be taken (after the
    // controls, before the force phase), so the slips the state leaves depend on it alone.
    void EaseStandstillSlip();
    void BeginStep();

    // The traction control's view of the tyre. The wheel turns faster than the ground under it
    // in the running direction (backwards when reversing): it spins rather than being dragged.
    bool SpinsAhead(bool backwards) const;
    // A wheel whose combined slip lies more than pastPeak beyond its tyre's grip peak is
    // brought toward the spin at which it lies just that far, in the direction it spins,
    // keeping the share kept of the spin in excess; its slips are then taken again from the
    // new spin, so that the next force phase works on it. False, changing nothing, when the
    // wheel was not that far beyond or no slip ratio along the wheel gets it there.
    bool PullSpinTowardGripPeak(float pastPeak, float kept);

    // The tyre selection and its curves.
    void SelectTerrainTyreProperties(const ZUN::CObjectId& terrainId);
    void UpdateGripCurves();
    float ComputeSlipRatio() const;
    float ComputeSlipAngle() const;
    void ComputeTraction(float load);
    // The combined slip of the current slip ratio and angle, and the tyre's slips past its
    // thresholds that follow from it (none at a standstill).
    float CombinedSlip() const;
    void UpdateTyreSlips(float combinedSlip);
    float LongitudinalGrip(float slip);
    float SideGrip(float slip);
    float GripFactor() const;
    float AligningMoment(float slipAngle, float sideForce) const;
    // Slope of the side curve at zero slip, per unit load.
    float GetCorneringStiffness() const;
    // Heating, wear and skid decay of one step.
    void UpdateTyreCondition(float dt);

    // The wheel's state on a bit stream (the tyre's condition only while it is simulated,
    // then the terrain follower's). A short record or a value that is no finite number
    // leaves the wheel and its follower as they were; the record's bits are taken all the same.
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }

    float GetRotationSpeed() const { return m_sData.fRotSpeed; }
    void SetRotationSpeed(float speed) { m_sData.fRotSpeed = speed; }
    // The tyre's record for the ground under it (its dirt's distance to cover, among others).
    const TyreProperties::TerrainSpecificProperties& GetCurrentTerrainTyreProperties() const
    {
        return m_currentTerrainTyreProperties;
    }
    bool IsOnGround() const { return m_bOnGround; }
    ContactPatch& GetContactPatch() { return m_sContact; }
    CollisionLib::TerrainFollower* GetTerrainFollower() const { return m_poTerrainFollower; }
    const Properties& GetProperties() const { return m_sProperties; }
    const TyreProperties* GetTyreProperties() const { return m_poTyreProperties; }

    float m_fBurnOutDecayFactor = 0.0f;
    float m_fSkidDecayFactor = 0.0f;
    Vehicle* m_poVehicle = nullptr;
    float m_fSlip = 0.0f;
    float m_fLongitudinalSlip = 0.0f;
    float m_fSideSlip = 0.0f;
    float m_fSlipAngle = 0.0f;
    float m_fSlipRatio = 0.0f;
    bool m_bIsSteering = false;
    TerrainProperties* m_poTerrain = nullptr;
    TerrainProperties* m_poWorldDefaultTerrain = nullptr;
    ZUN::GVector3 m_vTraction;
    ZUN::GVector3 m_vForce;
    ZUN::GVector3 m_vPreviousForce;
    // The tyre's own force of the step before (its grip along and across the ground), kept
    // when a step begins.
    ZUN::GVector3 m_vPreviousTraction;
    ZUN::GVector3 m_vSpeed;
    ZUN::GVector3 m_vSide;
    ZUN::GVector3 m_vDir;
    float m_fUnderground = 0.0f;
    float m_fLoad = 0.0f;
    float m_fTorque = 0.0f;
    float m_fBrakeTorque = 0.0f;
    float m_fTractionStiffness = 0.0f; // N per m/s of slip speed, this step
    float m_groundDistance = 0.0f;
    CollisionLib::TerrainFollower* m_poTerrainFollower = nullptr;
    bool m_bTireDecayEnabled = false;
    float m_fDecayEndDistance = 0.0f;
    float m_fMinHeatingSpeed = 1.0f;
    ContactPatch m_sContact;
    float m_fWheelRadius = 0.0f;
    float m_fColdTireGripPercentage = 0.0f;
    float m_fWornOutTireGripPercentage = 0.0f;
    float m_fSkidDecayFraction = 0.0f;
    Properties m_sProperties;
    ZUN::CObjectId m_oTyreType;
    float m_width = 0.0f;
    float m_fAligningMoment = 0.0f;
    float m_fTyreWearMultiplier = 1.0f;
    float m_fLongitudinalPeak = 0.0f, m_fLongitudinalSlipScale = 0.0f, m_fLongitudinalShape = 0.0f;
    float m_fSidePeak = 0.0f, m_fSideSlipScale = 0.0f, m_fSideShape = 0.0f;
    float m_initialTyreWear = 0.0f;
    ZUN::GVector3 m_vUp;
    ZUN::GVector3 m_vPos;
    ZUN::GVector3 m_vProbePosition;
    bool m_bOnGround = false;
    SBackupable m_sData;
    Brake m_brake;
    float m_fTireDistanceEfficiency = 1.0f;
    float m_fTireMinDistanceDecay = 0.0f;
    float m_fTyreEfficiencyMultiplier = 1.0f;
    float m_fRotationStep = 0.0f;
    const TyreProperties* m_poTyreProperties = nullptr;
    TyreProperties::TerrainSpecificProperties m_currentTerrainTyreProperties;
    const TyreProperties::TerrainSpecificProperties* m_poDryProperties = nullptr;
    const TyreProperties::TerrainSpecificProperties* m_poWetProperties = nullptr;
    const TyreProperties::TerrainSpecificProperties* m_poRubberedProperties = nullptr;
    bool m_bTyrePropertiesDirty = true;
    SubscriberHelper<TyresCatalogObserver> m_tyresCatalogSubscription{this};
    World* m_poWorld = nullptr;
    bool m_bLongitudinalShapeChanged = true, m_bSideShapeChanged = true;
    bool m_bLongitudinalCurveChanged = true, m_bSideCurveChanged = true;
    // False until the curves were first derived: the first selection derives them whatever
    // the change flags say.
    bool m_bCurvesDerived = false;
    float m_fAligningShape = 1.0f, m_fAligningStiffness = 1.0f, m_fAligningCurvature = 1.0f;
    ZUN::GVector3 m_vWaterDragForce;
    ZUN_METADATA_DECLARE(Wheel);

private:
    TyresCatalog* CurrentCatalog() const;
    void SubscribeToCatalog();
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
};

} // namespace Physics
