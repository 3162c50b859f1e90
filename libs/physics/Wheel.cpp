// A wheel: set-up, tyre selection and curves, tyre force, rotation, tyre condition, and
// its state on bit streams.
#include "libs/physics/Wheel.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/StateRanges.h"

namespace Physics {

namespace {

using Grip = TyreProperties::GripProperties::Grip;

// 300 km/h: from here on the air cools the brake discs 1.2 times as fast.
constexpr float kFullAirflowSpeed = 83.333336f;

using StateRanges::kAngleRange;
using StateRanges::kRotSpeedRange;
using StateRanges::kSteerRange;
// The tyre's condition goes as 32-bit floats in both forms.
using StateRanges::kTyreConditionRange;

// D sin(C atan(x / S)); no force at zero slip, also for a slip scale of 0.
float GripCurve(float peak, float shape, float scale, float x)
{
    // Past this line the curve tops out where shape * atan(x / scale) is pi / 2. With peak 1.2,
    // shape 1.5 and scale 0.1, x = 0.1 gives 1.2 sin(1.178) = 1.11, and the full 1.2 comes at x =
    // 0.173.
    if (x == 0.0f) return 0.0f;
    return peak * std::sin(shape * std::atan(x / scale));
}

// NaN differs even from itself, so a NaN counts as a change.
bool Differs(float a, float b) { return !(a == b); }

// Below 4 m/s over the ground part of a wheel's slip ratio is forgiven.
float ForgivenSlip(float groundSpeed)
{
    // The cosine takes the allowance down smoothly, about 0.77 at 1 m/s, 0.45 at 2 m/s and 0 at 4
    // m/s, so the slip ratio does not jump where it ends.
    return groundSpeed < 4.0f ? 0.45f * (std::cos(groundSpeed * kTyrePi / 4.0f) + 1.0f) : 0.0f;
}

} // namespace

ZUN_METADATA_DEFINE(Wheel::Properties, "Physics::Wheel::Properties")
{
    using P = Wheel::Properties;
    // The brake's members belong to the same record, which is why SetProperties can hand the whole
    // of it to m_brake.
    c.Parent<Brake::Properties>();
    c.Member("slipCorrection", &P::slipCorrection);
    c.Member("bTractive", &P::bTractive);
    c.Member("fInertia", &P::fInertia);
    c.Member("fMass", &P::fMass);
    c.Member("fRadius", &P::fRadius);
    c.Member("track", &P::track);
    c.Member("spacerWidth", &P::spacerWidth);
    c.Member("suspension", &P::suspension);
}

ZUN_METADATA_DEFINE(Wheel::SBackupable, "Physics::Wheel::SBackupable")
{
    using S = Wheel::SBackupable;
    c.Member("fAngle", &S::fAngle);
    c.Member("fRotSpeed", &S::fRotSpeed);
    c.Member("fSteer", &S::fSteer);
    c.Member("fTireHeating", &S::fTireHeating);
    c.Member("fTireSkidDecay", &S::fTireSkidDecay);
    c.Member("fDistanceCovered", &S::fDistanceCovered);
}

// Only its vehicle creates a wheel.
ZUN_METADATA_DEFINE(Wheel, "Physics::Wheel")
{
    c.NoInstancer();
    c.Member("m_fBurnOutDecayFactor", &Wheel::m_fBurnOutDecayFactor);
    c.Member("m_fSkidDecayFactor", &Wheel::m_fSkidDecayFactor);
    c.Member("m_fSlip", &Wheel::m_fSlip);
    c.Member("m_fLongitudinalSlip", &Wheel::m_fLongitudinalSlip);
    c.Member("m_fSideSlip", &Wheel::m_fSideSlip);
    c.Member("m_fSlipAngle", &Wheel::m_fSlipAngle);
    c.Member("m_fSlipRatio", &Wheel::m_fSlipRatio);
    c.Member("m_bIsSteering", &Wheel::m_bIsSteering);
    c.Member("m_vTraction", &Wheel::m_vTraction);
    c.Member("m_vForce", &Wheel::m_vForce);
    c.Member("m_vSpeed", &Wheel::m_vSpeed);
    c.Member("m_vSide", &Wheel::m_vSide);
    c.Member("m_vDir", &Wheel::m_vDir);
    c.Member("m_fUnderground", &Wheel::m_fUnderground);
    c.Member("m_fLoad", &Wheel::m_fLoad);
    c.Member("m_fTorque", &Wheel::m_fTorque);
    c.Member("m_fBrakeTorque", &Wheel::m_fBrakeTorque);
    c.Member("m_groundDistance", &Wheel::m_groundDistance);
    c.Member("m_bTireDecayEnabled", &Wheel::m_bTireDecayEnabled);
    c.Member("m_fDecayEndDistance", &Wheel::m_fDecayEndDistance);
    c.Member("m_fMinHeatingSpeed", &Wheel::m_fMinHeatingSpeed);
    c.Member("m_sContact", &Wheel::m_sContact);
    c.Member("m_fWheelRadius", &Wheel::m_fWheelRadius);
    c.Member("m_fColdTireGripPercentage", &Wheel::m_fColdTireGripPercentage);
    c.Member("m_fWornOutTireGripPercentage", &Wheel::m_fWornOutTireGripPercentage);
    c.Member("m_fSkidDecayFraction", &Wheel::m_fSkidDecayFraction);
    c.Member("m_sProperties", &Wheel::m_sProperties);
    c.Member("m_oTyreType", &Wheel::m_oTyreType);
    c.Member("m_width", &Wheel::m_width);
    c.Member("m_initialTyreWear", &Wheel::m_initialTyreWear);
    c.Member("m_vUp", &Wheel::m_vUp);
    c.Member("m_vPos", &Wheel::m_vPos);
    c.Member("m_bOnGround", &Wheel::m_bOnGround);
    c.Member("m_sData", &Wheel::m_sData);
    c.Member("m_brake", &Wheel::m_brake);
    c.Member("m_fTireDistanceEfficiency", &Wheel::m_fTireDistanceEfficiency);
    c.Member("m_fTireMinDistanceDecay", &Wheel::m_fTireMinDistanceDecay);
    c.Member("m_currentTerrainTyreProperties", &Wheel::m_currentTerrainTyreProperties);
}

Wheel::Wheel()
{
    // The contact reports a change of terrain to this wheel through OnContactTerrainChanged.
    m_sContact.SetObserver(this);
    ResetTyreCondition();
}

Wheel::~Wheel() { MemDeleteObject(m_poTerrainFollower); }

void Wheel::OnContactTerrainChanged(TerrainProperties* terrain)
{
    m_poTerrain = terrain;
    // The tyre data is only marked here. UpdateSlips makes the selection, and waits while the
    // terrain is null.
    m_bTyrePropertiesDirty = true;
}

TyresCatalog* Wheel::CurrentCatalog() const
{
    // Gives null without a world, and also when the world's catalogues are missing or of another
    // type; callers have to allow for that.
    auto* collection = m_poWorld ? dynamic_cast<TyresCatalogCollection*>(m_poWorld->GetTyreCatalogues()) : nullptr;
    return collection ? collection->GetCurrent() : nullptr;
}

void Wheel::SubscribeToCatalog()
{
    if (TyresCatalog* catalog = CurrentCatalog()) catalog->Subscribe(&m_tyresCatalogSubscription);
}

void Wheel::SetWorld(World* world)
{
    // A wheel takes its world once; later calls are ignored. m_poWorld is set before the catalogue
    // is asked for, because CurrentCatalog goes through it.
    if (m_poWorld || !world) return;
    m_poWorld = world;
    m_poTerrain = m_poWorldDefaultTerrain = world->GetDefaultTerrain();
    const TyresCatalog* catalog = CurrentCatalog();
    // The first tyre of the catalogue stands in until SetTyreType chooses one.
    m_poTyreProperties = catalog ? catalog->FirstTyre() : nullptr;
    m_bTyrePropertiesDirty = true;
    SubscribeToCatalog();
    m_sContact.SetWorld(world);
}

void Wheel::CreateTerrainFollower(CollisionLib::Terrain& terrain)
{
    CollisionLib::TerrainFollower* follower = terrain.CreateFollower();
    // The wheel owns its follower, so the old one is freed when it is replaced. A null result
    // leaves the wheel without one, which the state functions allow for.
    MemDeleteObject(m_poTerrainFollower);
    m_poTerrainFollower = follower;
}

bool Wheel::SetProperties(const Properties& properties, float tyreWearMultiplier)
{
    // The rotation divides by the inertia.
    if (!(properties.fInertia > 0.0f)) return false;
    m_sProperties = properties;
    m_fTyreWearMultiplier = tyreWearMultiplier;
    m_fTireDistanceEfficiency = 1.0f;
    m_sData.fTireHeating = 1.0f;
    m_brake.SetProperties(m_sProperties);
    return true;
}

bool Wheel::SetTyreType(const ZUN::CObjectId& id)
{
    const TyresCatalog* catalog = CurrentCatalog();
    const TyreProperties* tyre = catalog ? catalog->FindTyre(id.Get64()) : nullptr;
    // Mind the sense of the result: true means that the tyre was not found and the wheel keeps the
    // one it had, false that the new tyre is in use.
    if (!tyre) return true;
    m_oTyreType = id;
    m_poTyreProperties = tyre;
    if (m_poTerrain && m_poTerrain->IsBound()) {
        SelectTerrainTyreProperties(m_poTerrain->material.id);
    } else {
        // With no bound terrain there is no material to select by, so the choice is left to the
        // next UpdateSlips.
        m_bOnGround = false;
        m_bTyrePropertiesDirty = true;
    }
    return false;
}

void Wheel::SetRadius(float r)
{
    m_fWheelRadius = r;
    m_fMinHeatingSpeed = 1.0f;
}

void Wheel::SetWidth(float w)
{
    m_width = w;
    m_sContact.SetWidth(w);
}

void Wheel::SetDecayEndDistance(float d)
{
    // Keeps the end of wear beyond its start. With a start distance of 1000 the end is at least
    // 1101, so the span that UpdateTyreCondition divides by stays positive.
    m_fDecayEndDistance = std::max(d, 1.1f * m_currentTerrainTyreProperties.m_decay.startDistance + 1.0f);
}

void Wheel::SetAligningCoefficients(float shape, float stiffness, float curvature)
{
    m_fAligningShape = shape;
    m_fAligningStiffness = stiffness;
    m_fAligningCurvature = curvature;
}

void Wheel::SetFrame(const ZUN::GVector3& dir, const ZUN::GVector3& up, const ZUN::GVector3& side)
{
    m_vDir = dir;
    m_vUp = up;
    m_vSide = side;
}

void Wheel::ResetTyreCondition()
{
    // With tyre decay on, a fresh tyre starts cold, at the cold grip share; otherwise it counts as
    // fully warm.
    m_sData.fTireHeating = m_bTireDecayEnabled ? m_fColdTireGripPercentage : 1.0f;
    m_fTireDistanceEfficiency = 1.0f;
    m_sData.fTireSkidDecay = 0.0f;
    m_sData.fDistanceCovered = 0.0f;
}

void Wheel::Reset()
{
    // Joins the catalogue that is current now. The heating, skid wear and covered distance are
    // left alone below, so a reset stops the wheel without renewing its tyre; ResetTyreCondition
    // does that.
    SubscribeToCatalog();
    m_sData.fAngle = m_sData.fRotSpeed = m_sData.fSteer = 0.0f;
    m_brake.SetWheel(this);
    m_fRotationStep = 0.0f;
    m_bOnGround = false;
    m_fBrakeTorque = m_fTorque = m_fLoad = m_groundDistance = m_fTractionStiffness = 0.0f;
    m_vPreviousTraction = ZUN::GVector3::ZERO;
    if (m_poWorld) m_brake.ResetTemperature(*m_poWorld);
}

void Wheel::SelectTerrainTyreProperties(const ZUN::CObjectId& terrainId)
{
    // Without a tyre type, or without a "Dry" entry it can reach, the tyre gives no force.
    m_poDryProperties = m_poWetProperties = m_poRubberedProperties = nullptr;
    // The early returns leave m_bTyrePropertiesDirty as it was, so a pending selection is tried
    // again at the next UpdateSlips.
    if (!m_poTyreProperties) return;
    const TyreProperties& tyre = *m_poTyreProperties;
    m_poDryProperties = tyre.Find(terrainId, kDryCondition);
    if (!m_poDryProperties) m_poDryProperties = tyre.FindDefault(kDryCondition);
    if (!m_poDryProperties) return;
    // Looks for the condition on this terrain, then in the tyre's default, and last falls back to
    // the dry entry. The result is never null, so the blend below needs no check.
    const auto entry = [&](const ZUN::CObjectId& condition) {
        const TyreProperties::TerrainSpecificProperties* e = tyre.Find(terrainId, condition);
        if (!e) e = tyre.FindDefault(condition);
        return e ? e : m_poDryProperties;
    };
    m_poWetProperties = entry(kWetCondition);
    m_poRubberedProperties = entry(kRubberedCondition);

    // Water takes precedence: as soon as the contact is at all wet, the blend goes from dry toward
    // wet and the rubber on the track is ignored.
    const bool wet = m_sContact.GetWetPercentage() > 0.0f;
    const float factor = wet ? m_sContact.GetWetPercentage() : m_sContact.GetRubberPercentage();
    const auto* second = wet ? m_poWetProperties : m_poRubberedProperties;

    TyreProperties::TerrainSpecificProperties& current = m_currentTerrainTyreProperties;
    // Copies, not references: Blend overwrites the current entry in place, and the change flags
    // below compare the old values with the new.
    const Grip oldL = current.m_grip.longitudinalGrip;
    const Grip oldS = current.m_grip.sideGrip;
    current.Blend(factor, *m_poDryProperties, *second);
    current.m_name = m_poDryProperties->m_name;
    current.m_condition = m_poDryProperties->m_condition;
    const Grip& L = current.m_grip.longitudinalGrip;
    const Grip& S = current.m_grip.sideGrip;
    // Until curves have been derived once there is nothing to keep, so m_bCurvesDerived forces all
    // four flags on the first pass.
    m_bLongitudinalCurveChanged = Differs(L.slipThreshold, oldL.slipThreshold) || !m_bCurvesDerived;
    m_bLongitudinalShapeChanged = Differs(L.gripReduction, oldL.gripReduction) || !m_bCurvesDerived;
    m_bSideCurveChanged = Differs(S.slipThreshold, oldS.slipThreshold) || !m_bCurvesDerived;
    m_bSideShapeChanged = Differs(S.gripReduction, oldS.gripReduction) || !m_bCurvesDerived;
    // The wear span stays positive when the new surface starts wearing later.
    m_fDecayEndDistance = std::max(m_fDecayEndDistance, 1.1f * current.m_decay.startDistance + 1.0f);
    UpdateGripCurves();
}

void Wheel::UpdateGripCurves()
{
    if (!m_poDryProperties || !m_poWetProperties) return;
    const TyreProperties::TerrainSpecificProperties& t = m_currentTerrainTyreProperties;
    const TyreProperties::GripProperties& g = t.m_grip;
    const Grip& L = g.longitudinalGrip;
    const Grip& W = g.sideGrip;
    m_fColdTireGripPercentage = g.coldTyreGripPercentage;
    m_fWornOutTireGripPercentage = g.wornOutTyreGripPercentage;
    m_fSkidDecayFactor = t.m_decay.skidDecayFactor * m_fTyreWearMultiplier;
    m_fBurnOutDecayFactor = t.m_decay.burnOutDecayFactor * m_fTyreWearMultiplier;
    // The lowest efficiency that distance alone can bring; skidding takes the rest down to the
    // worn-out share. With a skid fraction of 0.25 and a worn-out share of 0.6 it is 1 - 0.75 *
    // 0.4 = 0.7, which leaves 0.1 for skids.
    m_fTireMinDistanceDecay = 1.0f - (1.0f - t.m_decay.skidDecayFraction) * (1.0f - m_fWornOutTireGripPercentage);
    if (m_bLongitudinalShapeChanged) {
        // The peak and slip scale are worked out from the shape, so a new shape makes them out of
        // date even if the threshold stayed the same.
        m_bLongitudinalCurveChanged = true;
        m_fLongitudinalShape = Grip::ShapeOf(L.gripReduction);
    }
    if (m_bSideShapeChanged) {
        m_bSideCurveChanged = true;
        // A side curve with r of 1 or more falls back toward 0 at large slip.
        m_fSideShape = W.gripReduction < 1.0f ? Grip::ShapeOf(W.gripReduction)
                                              : 4.0f * SafeAsin(1.0f / W.gripReduction) / kTyrePi;
    }
    if (m_bLongitudinalCurveChanged) {
        // Both branches make the curve pass through peakValue at slipThreshold. In the first, for
        // a shape above 1, the scale puts the sine's argument at pi / 2 there. In the second the
        // argument there is shape * pi / 4, and dividing by its sine cancels it.
        if (L.gripReduction < 1.0f) {
            m_fLongitudinalPeak = L.peakValue;
            m_fLongitudinalSlipScale = L.slipThreshold / std::tan(kTyrePi / (2.0f * m_fLongitudinalShape));
        } else {
            m_fLongitudinalPeak = L.peakValue / std::sin(m_fLongitudinalShape * kTyrePi / 4.0f);
            m_fLongitudinalSlipScale = L.slipThreshold;
        }
    }
    if (m_bSideCurveChanged) {
        if (W.gripReduction < 1.0f) {
            m_fSidePeak = W.peakValue;
            m_fSideSlipScale = W.slipThreshold / std::tan(kTyrePi / (2.0f * m_fSideShape));
        } else {
            // At the threshold the sine is 1 / gripReduction, because of how the side shape was
            // chosen, so the factor cancels and the curve gives peakValue there. With a reduction
            // of 2 the sine is 0.5 and the peak is doubled.
            m_fSidePeak = W.peakValue * W.gripReduction;
            m_fSideSlipScale = W.slipThreshold;
        }
    }
    m_bCurvesDerived = true;
    m_bTyrePropertiesDirty = false;
}

float Wheel::ComputeSlipRatio() const
{
    const float a = std::fabs(m_sContact.GetLongitudinalSpeed());
    const float b = std::fabs(m_sContact.GetLongitudinalRelativeSpeed());
    // Dividing by a ground speed near zero would blow up, so below 1 m/s the ratio grows with the
    // slip speed alone and reaches the curve's slip scale at 3 m/s. Above that, a ground speed of
    // 2 m/s and a slip speed of 1.2 m/s give 0.6 - 0.45 = 0.15.
    if (a < 1.0f) return m_fLongitudinalSlipScale * b / 3.0f;
    return std::max(b / a - ForgivenSlip(a), 0.0f);
}

float Wheel::ComputeSlipAngle() const
{
    const float v = m_sContact.GetLongitudinalSpeed();
    // Near standstill the angle would swing widely on tiny speeds, so it is held at 0. The
    // absolute value keeps the sign the same when rolling backwards: it always opposes the side
    // speed, about -0.1 rad for 1 m/s sideways at 10 m/s.
    if (std::fabs(v) > 0.01f && m_sContact.GetPlaneVelocity().LengthSq() > 0.001f)
        return -std::atan2(m_sContact.GetSideSpeed(), std::fabs(v));
    return 0.0f;
}

float Wheel::LongitudinalGrip(float x)
{
    const Grip& L = m_currentTerrainTyreProperties.m_grip.longitudinalGrip;
    // Besides returning the grip, this stores how far the slip is past the threshold.
    // ComputeTraction overwrites that value through UpdateTyreSlips.
    m_fLongitudinalSlip = std::clamp(x - L.slipThreshold, 0.0f, 1.0f);
    return GripCurve(m_fLongitudinalPeak, m_fLongitudinalShape, m_fLongitudinalSlipScale, x);
}

float Wheel::SideGrip(float x)
{
    const Grip& W = m_currentTerrainTyreProperties.m_grip.sideGrip;
    m_fSideSlip = std::clamp(std::fabs(x) - W.slipThreshold, 0.0f, 1.0f);
    return GripCurve(m_fSidePeak, m_fSideShape, m_fSideSlipScale, x);
}

float Wheel::GripFactor() const
{
    // Only two-wheelers lose grip through heat and skid wear, and only with tyre decay on and a
    // player riding. Other vehicles feel just the distance efficiency and the multiplier.
    if (m_poVehicle && m_poVehicle->IsTwoWheeled()) {
        float f = 1.0f;
        if (m_bTireDecayEnabled && m_poVehicle->IsDrivenByPlayer()) {
            const float h = m_sData.fTireHeating;
            const float c = m_fColdTireGripPercentage;
            // With c = 0.8 and M = 1.5, a heat of 1.25 gives (-0.25 + 0.7) / 0.5 = 0.9, and 1.5
            // gives 0.8. Up to 1 the heat itself is the factor.
            const float M = m_currentTerrainTyreProperties.m_heating.maxHeating;
            // Overheated: from 1 at h = 1 down to c at h = M.
            const float t = h <= 1.0f ? h : ((c - 1.0f) * h + M - c) / (M - 1.0f);
            f = t * (m_fTireDistanceEfficiency - m_sData.fTireSkidDecay);
        }
        return f * m_fTyreEfficiencyMultiplier;
    }
    return m_fTireDistanceEfficiency * m_fTyreEfficiencyMultiplier;
}

float Wheel::AligningMoment(float alpha, float sideForce) const
{
    if (!m_bIsSteering) return 0.0f;
    // The sign is 0 at zero angle, so the curvature offset works the same way on both sides and
    // vanishes in the middle.
    const float sign = alpha > 0.0f ? 1.0f : (alpha < 0.0f ? -1.0f : 0.0f);
    const float x = alpha * m_fAligningStiffness - sign * m_fAligningCurvature;
    return -std::cos(m_fAligningShape * std::atan(x)) * sideForce;
}

// The slope of the side grip curve at zero slip, per unit of load: for small x, sin(C atan(x / S))
// is about C x / S. A peak of 1.2, shape of 1.4 and scale of 0.07 give 24.
float Wheel::GetCorneringStiffness() const { return m_fSidePeak * m_fSideShape / m_fSideSlipScale; }

void Wheel::ComputeTraction(float load)
{
    // A tyre without a "Dry" entry it can reach gives no force.
    if (!m_poDryProperties) {
        m_vTraction = ZUN::GVector3::ZERO;
        m_fSlip = m_fLongitudinalSlip = m_fSideSlip = m_fAligningMoment = 0.0f;
        return;
    }
    const float sigma = m_fSlipRatio;
    const float alpha = m_fSlipAngle;
    const float k = CombinedSlip();
    float fl = LongitudinalGrip(k);
    // The slip ratio carries no sign, so the direction of the force comes from the relative speed:
    // forward when the wheel runs ahead of the ground, backward when it lags.
    if (m_sContact.GetLongitudinalRelativeSpeed() < 0.0f) fl = -fl;
    const float fs = SideGrip(k);
    float Fl = fl * load;
    float Fs = fs * load;
    // The force at the combined slip is shared out in proportion to the two slips.
    if (k > 0.001f) {
        // Slips of 0.3 along and 0.4 across, with no slip correction, combine to 0.5 and give 0.6
        // of one force and 0.8 of the other, so the two together stay on the friction ellipse. The
        // test above keeps a vanishing k out of the division.
        Fl = Fl * sigma / k;
        Fs = Fs * alpha / k;
    }
    // The moment uses the side force after sharing but before GripFactor, so tyre wear and
    // temperature do not weaken it.
    m_fAligningMoment = AligningMoment(alpha, Fs);
    m_vTraction = (m_sContact.GetDirection() * Fl + m_vSide * Fs) * GripFactor();
    UpdateTyreSlips(k);
}

float Wheel::CombinedSlip() const
{
    const float sigma = m_fSlipRatio;
    const float alpha = m_fSlipAngle;
    // With a correction of 0 this is the plain length of the two slips. The denominator grows with
    // the slip along the wheel: slips of 0.3 and 0.4 with a correction of 1 give 0.5 / 1.3 = 0.38.
    return std::sqrt(alpha * alpha + sigma * sigma) / (std::fabs(sigma) * m_sProperties.slipCorrection + 1.0f);
}

void Wheel::UpdateTyreSlips(float k)
{
    if (!m_poDryProperties) {
        m_fSlip = m_fLongitudinalSlip = m_fSideSlip = 0.0f;
        return;
    }
    const auto& g = m_currentTerrainTyreProperties.m_grip;
    m_fLongitudinalSlip = std::clamp(k - g.longitudinalGrip.slipThreshold, 0.0f, 1.0f);
    m_fSideSlip = std::clamp(std::fabs(k) - g.sideGrip.slipThreshold, 0.0f, 1.0f);
    m_fSlip = std::max(m_fLongitudinalSlip, m_fSideSlip);
    const float speed = m_poVehicle ? m_poVehicle->GetSpeed() : 0.0f;
    // A car that is almost standing on almost still wheels is not skidding, whatever the slip
    // formulas give at such speeds.
    if (speed < 1.0f && std::fabs(m_sData.fRotSpeed) < 0.5f) m_fLongitudinalSlip = m_fSideSlip = m_fSlip = 0.0f;
}

void Wheel::ComputeLoadAndTraction()
{
    const ZUN::GVector3& n = m_sContact.GetNormal();
    // The load is the part of the gathered force that presses into the ground. A force of (200,
    // -4000, 0) on a normal of (0, 1, 0) gives 4000; a zero or negative load means that nothing
    // holds the tyre down.
    m_fLoad = -m_vForce.Dot(n);
    if (m_bOnGround && m_fLoad > 0.0f) {
        // The ground answers the pressing part, so only the part along the surface, (200, 0, 0) in
        // that example, is left. A wheel without load keeps its whole force.
        m_vForce -= n * n.Dot(m_vForce);
        ComputeTraction(m_fLoad);
    } else {
        m_fLoad = 0.0f;
        m_vTraction = ZUN::GVector3::ZERO;
    }
}

void Wheel::UpdateTorques(float dt)
{
    // How stiffly the traction along the wheel follows the wheel's slip speed: the wheel's
    // step takes the traction at the step's end, not at its start (the tyre's grip peak is
    // reached within millimetres a second of slip at low speed, far quicker than a step).
    m_fTractionStiffness = 0.0f;
    if (dt > 0.0f && m_bOnGround && m_fWheelRadius > 0.0f) {
        const float f = m_vTraction.Dot(m_sContact.GetDirection());
        const float slip = m_sContact.GetLongitudinalRelativeSpeed();
        // The slope from zero slip to the present point: 3000 N at 0.3 m/s gives 10000. It is used
        // only when force and slip agree in sign, since a negative slope would eat into the
        // inertia that the wheel's step divides by.
        if (f * slip > 0.0f) m_fTractionStiffness = f / slip;
    }
    m_vForce += m_vTraction;
    // The ground's reaction: traction that pushes the car forward slows the wheel. This assigns
    // the torque and does not add to it, so drive torque must be added after this call.
    m_fTorque = -m_vTraction.Dot(m_sContact.GetDirection()) * m_fWheelRadius;
    m_fBrakeTorque = m_brake.GetEffectiveTorque();
    const float w = m_sContact.GetWaterFactor();
    if (w > 0.0f) {
        const float drag = m_poVehicle ? m_poVehicle->m_sProperties.fWaterDrag : 0.0f;
        // The drag grows with the square of the speed and points against it: the velocity is
        // multiplied by its own length. Here it is only stored, not added to m_vForce.
        m_vWaterDragForce = m_vSpeed * (-m_vSpeed.Length() * drag * w);
    } else {
        m_vWaterDragForce = ZUN::GVector3::ZERO;
    }
}

void Wheel::Step(float dt)
{
    // The call returns true only after giving the chassis an impulse, which needs a vehicle, so
    // the pointer is valid here. Callers of StepLeavingChassisVelocities must bring the chassis
    // velocities in line with its momenta themselves.
    if (StepLeavingChassisVelocities(dt)) m_poVehicle->m_oReference.FollowMomenta();
}

bool Wheel::StepLeavingChassisVelocities(float dt)
{
    bool impulse = false;
    const float w0 = m_sData.fRotSpeed;
    float acceleration = 0.0f;
    // The traction's answer to the wheel's own speed change within the step (backward
    // Euler on its slope): the wheel settles where the tyre holds the drive instead of
    // swinging across the ground's speed from step to step.
    const float r = m_fWheelRadius;
    // Acts as extra inertia. With dt 0.01, radius 0.3 and stiffness 10000 it is 9, so a wheel of
    // inertia 1 under a torque of 100 gains 100 / 10 * 0.01 = 0.1 rad/s instead of 1.
    const float implicit = dt * r * r * m_fTractionStiffness;
    // At rest a wheel stays at rest unless the drive beats the brake.
    if (!(std::fabs(w0) < 0.001f && std::fabs(m_fTorque) - m_fBrakeTorque < 0.1f)) {
        const float s = w0 >= 0.0f ? -1.0f : 1.0f;
        acceleration = (m_fTorque + s * m_fBrakeTorque) / (m_sProperties.fInertia + implicit);
    }
    const float dw = dt * acceleration;
    // No wheel of the game spins faster than its state records carry.
    m_sData.fRotSpeed = std::clamp(w0 + dw, kRotSpeedRange.min, kRotSpeedRange.max);
    // The brake stops the wheel, never turns it backwards.
    if (dw * w0 < 0.0f && m_sData.fRotSpeed * w0 < 0.0f && m_fBrakeTorque > 0.0f) m_sData.fRotSpeed = 0.0f;
    // The chassis took the traction of the step's start; it gets what the wheel's change
    // added to it over the step, at the contact.
    if (implicit > 0.0f && m_poVehicle) {
        // Uses the final spin, after the clamp and the brake's stop, so the chassis gets the
        // change that really took place. In the example above, 10000 * 0.3 * 0.1 = 300 N over 0.01
        // s is an impulse of 3.
        const float change = m_fTractionStiffness * r * (m_sData.fRotSpeed - w0);
        CIReference& frame = m_poVehicle->m_oReference;
        frame.AddImpulseAtPoint(m_sContact.GetDirection() * (change * dt), m_vPos - frame.m_vPos);
        impulse = true;
    }
    m_fRotationStep = m_sData.fRotSpeed * dt;
    m_sData.fAngle += m_fRotationStep;
    if (m_bOnGround) m_sData.fDistanceCovered += m_fRotationStep * m_fWheelRadius;
    const float speed = m_poVehicle ? m_poVehicle->GetSpeed() : 0.0f;
    const float air = m_poWorld ? m_poWorld->GetWind().m_fAirTemperature : 20.0f;
    // The airflow goes from 0 at rest to 1 at kFullAirflowSpeed and no further; half that speed
    // gives 0.5. Without a world the air is taken to be at 20 degrees.
    m_brake.UpdateTemperature(dt, std::min(speed, kFullAirflowSpeed) / kFullAirflowSpeed, air);
    UpdateTyreCondition(dt);
    return impulse;
}

void Wheel::UpdateSlips()
{
    // Tyre data marked as out of date is taken up here, before the slips, because they depend on
    // the selected curves.
    if (m_bTyrePropertiesDirty && m_poTerrain) SelectTerrainTyreProperties(m_poTerrain->material.id);
    m_sContact.Update(m_vDir, m_vSpeed);
    if (m_bOnGround) {
        // The speed of the tread over the ground. A radius of 0.3 m at 100 rad/s gives 30 m/s;
        // over ground passing at 28 m/s the wheel runs 2 m/s ahead, which counts as positive.
        const ZUN::GVector3 relative =
            m_sContact.GetDirection() * (m_fWheelRadius * m_sData.fRotSpeed) - m_sContact.GetPlaneVelocity();
        m_sContact.SetGroundRelativeVelocity(relative);
        m_fSlipRatio = ComputeSlipRatio();
        m_fSlipAngle = ComputeSlipAngle();
        if (m_poVehicle && m_poVehicle->GetSpeed() < 1.0f) {
            const float side = std::fabs(m_sContact.GetSideRelativeSpeed());
            // At a crawl even a slight sideways drift makes a large angle, so it fades with the
            // side speed: 0.3 m/s leaves half of it, and at 0.6 m/s it counts in full.
            if (side < 0.6f) m_fSlipAngle *= side / 0.6f;
        }
        // The aids judge the next step by these, before its force phase takes them again:
        // drawn from the state alone, they are found again when a car is read back.
        UpdateTyreSlips(CombinedSlip());
    } else {
        m_fSlip = m_fLongitudinalSlip = m_fSideSlip = m_fSlipAngle = m_fSlipRatio = 0.0f;
        m_sContact.SetGroundRelativeVelocity(ZUN::GVector3::ZERO);
    }
}

void Wheel::EaseStandstillSlip()
{
    if (!m_bOnGround || !m_poVehicle || !(m_poVehicle->GetSpeed() < 1.0f)) return;
    const Vehicle& v = *m_poVehicle;
    const Engine& e = v.GetEngine();
    // Free means that the engine does not hold this wheel: neutral, clutch past halfway, or a
    // wheel that is not driven.
    const bool free = e.IsInNeutral() || e.m_sData.clutch > 0.5f || !m_sProperties.bTractive;
    if (free && v.m_fThrottle < 0.001f && v.m_fFrontBrake < 0.001f && v.m_fRearBrake < 0.001f) {
        // A fifth of the slip ratio remains, so the tyres tug less at a car left to itself. This
        // must run after UpdateSlips, which works out the ratio anew, and the stored slips are
        // then brought in line.
        m_fSlipRatio *= 0.2f;
        UpdateTyreSlips(CombinedSlip());
    }
}

bool Wheel::SpinsAhead(bool backwards) const
{
    if (!m_bOnGround) return false;
    const float relative = m_sContact.GetLongitudinalRelativeSpeed();
    return backwards ? relative < 0.0f : relative > 0.0f;
}

bool Wheel::PullSpinTowardGripPeak(float pastPeak, float kept)
{
    if (!m_bOnGround || !m_poDryProperties || !(m_fWheelRadius > 0.0f) || !(m_fLongitudinalSlipScale > 0.0f))
        return false;
    // pastPeak moves the limit beyond the slip at the grip peak; 0 aims at the peak itself. A
    // wheel already within the limit is left alone.
    const float limit = m_currentTerrainTyreProperties.m_grip.longitudinalGrip.slipThreshold + pastPeak;
    const float alpha = m_fSlipAngle;
    if (!(limit > 0.0f) || !(CombinedSlip() > limit)) return false;
    // The slip ratio sigma at which the combined slip sqrt(alpha² + sigma²) / (sigma c + 1)
    // meets the limit: the positive root of
    // (1 - L² c²) sigma² - 2 L² c sigma + alpha² - L² = 0.
    // When the side slip alone reaches the limit, the wheel goes back to the ground's speed.
    const float c = m_sProperties.slipCorrection;
    float sigma = 0.0f;
    if (std::fabs(alpha) < limit) {
        const float qa = 1.0f - limit * limit * c * c;
        const float qb = -2.0f * limit * limit * c;
        const float qc = alpha * alpha - limit * limit;
        // A correction so strong that the combined slip never reaches the limit along the
        // wheel leaves nothing to pull back to.
        if (!(qa > 0.0f)) return false;
        // Here qa is positive and qc negative, so the square root is real and this root is
        // positive. With c = 0, a limit of 0.1 and alpha 0.06, qc is -0.0064 and sigma is 0.08.
        sigma = (-qb + std::sqrt(qb * qb - 4.0f * qa * qc)) / (2.0f * qa);
    }
    // Back from the slip ratio to the tyre's speed over the ground: ComputeSlipRatio the other
    // way round.
    const float along = m_sContact.GetLongitudinalSpeed();
    const float ground = std::fabs(along);
    float relative;
    if (ground < 1.0f) relative = 3.0f * sigma / m_fLongitudinalSlipScale;
    else relative = (sigma + ForgivenSlip(ground)) * ground;
    const float now = m_sContact.GetLongitudinalRelativeSpeed();
    // The pull may only reduce the slip speed; when the target lies no closer to the ground's
    // speed than the wheel does, nothing is changed.
    if (!(relative < std::fabs(now))) return false;
    const float target = (along + (now < 0.0f ? -relative : relative)) / m_fWheelRadius;
    // kept is the share of the excess spin that remains: 0 lands on the target, 1 changes nothing,
    // and values outside that range are clamped.
    m_sData.fRotSpeed = target + (m_sData.fRotSpeed - target) * std::clamp(kept, 0.0f, 1.0f);
    // The slips were worked out from the old spin, so they are taken again before anyone reads
    // them.
    UpdateSlips();
    return true;
}

void Wheel::BeginStep()
{
    // The last step's traction and force are kept before being cleared, so this must run before
    // the new step's forces are gathered.
    m_vPreviousTraction = m_vTraction;
    m_vTraction = ZUN::GVector3::ZERO;
    m_vPreviousForce = m_vForce;
    m_vForce = ZUN::GVector3::ZERO;
    m_fTireDistanceEfficiency = 1.0f;
}

void Wheel::UpdateTyreCondition(float dt)
{
    float& h = m_sData.fTireHeating;
    float& s = m_sData.fTireSkidDecay;
    float& e = m_fTireDistanceEfficiency;
    const float m = m_fTireMinDistanceDecay;
    const float c = m_fColdTireGripPercentage;
    const float w = m_fWornOutTireGripPercentage;
    const float i = m_initialTyreWear;
    const TyreProperties::HeatingProperties& heat = m_currentTerrainTyreProperties.m_heating;
    const TyreProperties::DecayProperties& decay = m_currentTerrainTyreProperties.m_decay;
    if (i != 0.0f) {
        // Wear the tyre started with sets a bound on both values. With m = 0.7, w = 0.6 and a wear
        // of 0.5, the efficiency is at most 0.85 and the skid wear at least 0.05.
        e = std::min(e, 1.0f + (m - 1.0f) * i);
        s = std::max(s, (m - w) * i);
    }
    // The computer's tyres keep their state.
    if (!m_poVehicle || !m_poVehicle->IsDrivenByPlayer()) return;
    if (!m_bTireDecayEnabled) {
        s = 0.0f;
        h = 1.0f;
        return;
    }
    const float span = m_fDecayEndDistance - decay.startDistance;
    // Starting wear counts as distance already driven. With wear from 1000 to 11000 and i = 0.5
    // the tyre begins at 6000, halfway; a linearity of 1 then gives 0.5 + 0.5 * 0.7 = 0.85, the
    // same as the bound above.
    const float distance = m_sData.fDistanceCovered + (i > 0.0f ? i * span + decay.startDistance : 0.0f);
    if (distance > decay.startDistance && span > 0.0f) {
        const float r = m_fDecayEndDistance - distance;
        float t = std::clamp(r / span, 0.0f, 1.0f);
        // Past the end distance t is 0 and the power is skipped, so the efficiency settles at m
        // whatever the linearity.
        if (r > 0.0f) t = std::pow(t, decay.linearity);
        e = t + (1.0f - t) * m;
        // GripFactor takes the skid wear off the efficiency, so this floor keeps the difference
        // from falling below the worn-out share. The limits of e - w on the skid wear further down
        // serve the same end.
        e = std::max(e, w + s);
    }
    const float vehicleSpeed = m_poVehicle->GetSpeed();
    if (m_sData.fRotSpeed > m_fMinHeatingSpeed && m_bOnGround) {
        if (h < 1.0f) h = std::min(1.0f, h + m_sData.fRotSpeed * heat.heatingSpeed * dt);
    } else {
        h = std::max(c, h - heat.coolingSpeed * dt);
    }
    const bool sideSkid = m_fSideSlip >= 0.3f;
    const bool longSkid = m_fLongitudinalSlip > 0.3f;
    if (!m_sProperties.bTractive) {
        // A wheel that is not driven wears only through side skids and is done here; the skid
        // heating below is for driven wheels.
        if (sideSkid) s = std::min(e - w, s + m_fSkidDecayFactor * dt);
        return;
    }
    if (sideSkid || longSkid) {
        h = std::min(heat.maxHeating, h + heat.heatingSpeedSkidding * dt);
        // Past a slip of 0.8 the faster choice is made between the two wear rates: the burn-out
        // factor takes over from the skid factor.
        s += (m_fSlip > 0.8f ? m_fBurnOutDecayFactor : m_fSkidDecayFactor) * dt;
        s = std::min(s, e - w);
    } else if (h > 1.0f) {
        // An overheated tyre that has stopped skidding cools to 1 and no further, so it returns to
        // full grip and not to cold.
        h = std::max(1.0f, h - heat.coolingSpeedSkidding * dt);
    } else if (vehicleSpeed > 1.0f && m_bOnGround) {
        if (h < 1.0f) h = std::min(1.0f, h + vehicleSpeed * heat.heatingSpeed * dt);
    } else {
        h = std::max(c, h - heat.coolingSpeed * dt);
    }
}

void Wheel::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    using CollisionLib::WriteStateValue;
    float angle = m_sData.fAngle;
    // Compactly the angle goes within one turn either way.
    if (compact) angle -= 360.0f * std::trunc(angle / 360.0f);
    WriteStateValue(stream, angle, kAngleRange, compact);
    WriteStateValue(stream, m_sData.fRotSpeed, kRotSpeedRange, compact);
    WriteStateValue(stream, m_sData.fSteer, kSteerRange, compact);
    // No flag goes with these values, so writer and reader must agree on m_bTireDecayEnabled, and
    // likewise on having a terrain follower; otherwise the rest of the record is read out of
    // place.
    if (m_bTireDecayEnabled) {
        WriteStateValue(stream, m_sData.fTireHeating, kTyreConditionRange, false);
        WriteStateValue(stream, m_sData.fTireSkidDecay, kTyreConditionRange, false);
        WriteStateValue(stream, m_sData.fDistanceCovered, kTyreConditionRange, false);
    }
    if (m_poTerrainFollower) {
        if (compact) m_poTerrainFollower->WriteCompactState(stream);
        else m_poTerrainFollower->WriteState(stream);
    }
}

bool Wheel::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    using CollisionLib::ReadStateValue;
    // The copy holds the wheel's present tyre values for when the record does not carry them, and
    // m_sData changes only after the checks have passed.
    SBackupable d = m_sData;
    d.fAngle = ReadStateValue(stream, kAngleRange, compact);
    d.fRotSpeed = ReadStateValue(stream, kRotSpeedRange, compact);
    d.fSteer = ReadStateValue(stream, kSteerRange, compact);
    if (m_bTireDecayEnabled) {
        d.fTireHeating = ReadStateValue(stream, kTyreConditionRange, false);
        d.fTireSkidDecay = ReadStateValue(stream, kTyreConditionRange, false);
        d.fDistanceCovered = ReadStateValue(stream, kTyreConditionRange, false);
    }
    // Only what the record carries is judged: a wheel whose unsent tyre values went bad can
    // still be put back by a sound record.
    const bool finite = std::isfinite(d.fAngle) && std::isfinite(d.fRotSpeed) && std::isfinite(d.fSteer) &&
                        (!m_bTireDecayEnabled || (std::isfinite(d.fTireHeating) && std::isfinite(d.fTireSkidDecay) &&
                                                  std::isfinite(d.fDistanceCovered)));
    bool followerRead = true;
    if (m_poTerrainFollower) {
        // The follower takes what it reads: keep what it had in case the wheel refuses.
        CollisionLib::TerrainFollowerState before;
        m_poTerrainFollower->SaveState(before);
        followerRead = compact ? m_poTerrainFollower->ReadCompactState(stream) : m_poTerrainFollower->ReadState(stream);
        if (followerRead && (!finite || stream.ReadFailed())) m_poTerrainFollower->RestoreState(before);
    }
    if (stream.ReadFailed() || !finite || !followerRead) return false;
    m_sData = d;
    // The record does not hold the tyre's selected data, so it is chosen again at the next
    // UpdateSlips.
    m_bTyrePropertiesDirty = true;
    return true;
}

} // namespace Physics
