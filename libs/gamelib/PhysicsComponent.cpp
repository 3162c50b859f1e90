// A race vehicle's physics: settings, set-up, step hooks, track following and placement.
#include "libs/gamelib/PhysicsComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/components/DamageComponent.h"
#include "game/components/DamageSkeleton.h"
#include "game/components/DeformableSkeletonState.h"
#include "game/input/InputPeripheralFilter.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/gamelib/PoseMath.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TMX09Damper.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/Log.h"

QEL_COMPONENT_CLASS_ID(CXR_PhysicsComponent, "CXR_PhysicsComponent")

ZUN_METADATA_DEFINE(CXR_PhysicsComponent, "PhysicsComponent")
{
    c.Member("Index", &CXR_PhysicsComponent::Index);
    c.Member("CurrentProperties", &CXR_PhysicsComponent::CurrentProperties);
    c.Member("RespawnPosition", &CXR_PhysicsComponent::RespawnPosition);
    c.Member("m_driverDazement", &CXR_PhysicsComponent::m_driverDazement);
    c.Action("Save Deformations", &CXR_PhysicsComponent::SaveDeformations);
    c.Action("Load Deformations", &CXR_PhysicsComponent::LoadDeformations);
}

ZUN_METADATA_DEFINE(CXR_PhysicsComponent::ReplayData, "CXR_PhysicsComponent::ReplayData")
{
    using R = CXR_PhysicsComponent::ReplayData;
    c.Member("Flags", &R::Flags);
    c.Member("StartPositionData", &R::StartPositionData);
    c.Member("InitialHeight", &R::InitialHeight);
}

namespace {

const ZUN::LogContext g_physicsComponentLog("Physics/PhysicsComponent");
// 90 km/h times this is 25 m/s.
constexpr float kKmhToMs = 1.0f / 3.6f;
// How far below the track line a vehicle with no wheel down has fallen off the road.
constexpr float kFallOffDepth = 1.0f;
// Wheels without a track or radius of their own sit where the chassis' mounts are.
constexpr float kDefaultHalfTrack = 0.78f;
constexpr float kDefaultWheelRadius = 0.32f;
constexpr float kDefaultWheelWidth = 0.22f;
constexpr float kMountHeight = 0.05f;
// A bike's fork mount and swing-arm pivot: their heights above the centre of mass (the pivot
// is then raised or lowered so that both wheels stand level), the span between them when the
// data gives no wheelbase and the bike is not anchored yet, and where the rear hub hangs from
// the pivot at rest.
constexpr float kForkMountHeight = 0.35f;
constexpr float kSwingArmPivotHeight = -0.05f;
constexpr float kDefaultBikeMountSpan = 0.6f;
// The hub hangs 0.19 below and 0.55 behind the pivot. The length of this vector, about 0.58, is
// the swing arm's length in SetUpFrom.
const ZUN::GVector3 kSwingArmToHub{0.0f, -0.19f, -0.55f};

// The smoothly saturating damper of a bike's fork or swing arm knows its vehicle and which
// wheel it carries; dampers of other laws are left alone.
void BindBikeDamper(Physics::Suspension::Properties& suspension, Physics::Vehicle* vehicle, bool front)
{
    Physics::Damper::Properties* damper = suspension.m_damperProperties;
    // The class id is compared before the cast, because a static_cast does not check the type
    // itself.
    if (!damper || damper->GetClassId() != Physics::TMX09DamperProperties::kClassId) return;
    auto* tmx = static_cast<Physics::TMX09DamperProperties*>(damper);
    tmx->m_vehicle = vehicle;
    tmx->bIsFrontWheel = front;
}

// On a bike wheel 0 is the front one. Otherwise 0 and 2 are front and 1 and 3 rear, while
// SetUpFrom puts 0 and 1 on the negative x side and 2 and 3 on the positive one.
bool IsFrontWheel(const Physics::Vehicle& v, int i) { return v.IsTwoWheeled() ? i == 0 : i == 0 || i == 2; }

// The order of the arguments sets the sign. Up (0, 1, 0) crossed with forward (0, 0, 1) gives (1,
// 0, 0), the side axis used by SetPose and IsPlaceBlocked.
ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

using PoseMath::Row;

float Length(const ZUN::GVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

ZUN::GVector3 Normalised(const ZUN::GVector3& v)
{
    const float l = Length(v);
    // A vector too short to have a direction gives +z instead of a division by almost 0. A length
    // that is not a number fails the comparison and ends there too.
    return l > 1e-12f ? ZUN::GVector3{v.x / l, v.y / l, v.z / l} : ZUN::GVector3{0.0f, 0.0f, 1.0f};
}

// A null name or one that does not fit leaves an empty string. It is not cut short, since a
// shortened path could name another folder. The capacity includes the terminating zero.
void CopyName(char (&out)[VehicleDataCache::kPathCapacity], const char* name)
{
    out[0] = '\0';
    if (!name) return;
    const size_t n = std::strlen(name);
    if (n >= VehicleDataCache::kPathCapacity) return;
    std::memcpy(out, name, n + 1);
}

} // namespace

CXR_PhysicsComponent::CXR_PhysicsComponent(const ZUN::CObjectId& vehicleId, bool wet) : Physics::Vehicle(vehicleId)
{
    std::strcpy(m_szAITerrainSet, wet ? "AIWet" : "AIDry");
    m_upgradableParts.Reserve(4);
}

CXR_PhysicsComponent::~CXR_PhysicsComponent()
{
    // The parts and bindings are freed before the arrays are destroyed, because the arrays hold
    // just pointers to them.
    FreeUpgradableParts();
    FreeBindings();
    m_upgradableParts.Destroy();
    m_extraElements.Destroy();
}

// A component without an owner counts as active.
bool CXR_PhysicsComponent::IsSimulationActive() const { return !Owner || Owner->ActiveFlag; }

// --- Step hooks

void CXR_PhysicsComponent::PhysicsPreStep(float dt)
{
    // Kept because Respawn converts its cooldown from seconds into steps with it.
    m_fLastStep = dt;
    PreStep();
    UpdateRpmBand();
}

void CXR_PhysicsComponent::PhysicsPostStep(float) {}

void CXR_PhysicsComponent::PreStep()
{
    // The cooldown is counted in steps, not in seconds.
    if (m_iRespawnCooldown > 0) --m_iRespawnCooldown;
    if (!m_pTrack) return;
    float left = 0.0f, right = 0.0f;
    m_pTrack->GetEdgeDistances(left, right);
    // Leaving and returning use different limits so that a car running along the edge does not
    // flip between the two states. One negative edge distance puts it off the track, but both must
    // reach 0.5 before it is back on. A car 0.2 inside keeps the state it had.
    if (!m_bOffTrack) {
        if (left < 0.0f || right < 0.0f) {
            m_bOffTrack = true;
            // The sample is remembered at the moment of leaving. Respawn goes back to it when the
            // car has since strayed far away.
            m_pOffTrackSample = m_pTrack->GetCurrentSample();
        }
    } else if (left >= 0.5f && right >= 0.5f) {
        m_bOffTrack = false;
    }
}

bool CXR_PhysicsComponent::IsFallingOff(const Physics::Vehicle& vehicle, const CXR_SplineInfo* sample)
{
    if (!sample) return false;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i)
        if (const Physics::Wheel* wheel = vehicle.GetWheel(i); wheel && wheel->IsOnGround()) return false;
    // With the line at a height of 10, a vehicle with no wheel down has fallen off once its body
    // is below 9.
    return vehicle.m_oReference.m_vPos.y < sample->m_vPosition.y - kFallOffDepth;
}

// Maps the engine speed to 0..1 across the band. With no band set and a limiter at 10000, the band
// runs from 6000 to 9500, so 7750 gives 0.5.
void CXR_PhysicsComponent::UpdateRpmBand()
{
    const float rpm = GetEngine().GetRpm();
    float low = m_fRpmBandLow, high = m_fRpmBandHigh;
    // A low end of 0 means that no band was given, which is how ResetForRun leaves it. Written
    // this way the test also catches a value that is not a number.
    if (!(low > 0.0f)) {
        const float top = GetEngine().GetProperties().fRpmLimiter;
        low = 0.6f * top;
        high = 0.95f * top;
    }
    const float span = high - low;
    // A band without width cannot be divided by, so it acts as a switch: 0 below its high end, 1
    // from there on.
    const float t = span > 0.0f ? (rpm - low) / span : (rpm >= high ? 1.0f : 0.0f);
    m_fRpmBandValue = std::clamp(t, 0.0f, 1.0f);
}

// --- Participant

void CXR_PhysicsComponent::FreeUpgradableParts()
{
    // The component owns the parts. Clearing the array afterwards lets this run again, as in a
    // rebuild followed by the destructor, without freeing anything twice.
    for (UpgradablePart* p : m_upgradableParts) MemDeleteObject(p);
    m_upgradableParts.Clear();
}

void CXR_PhysicsComponent::FreeBindings()
{
    for (BoxSettingsBinding* b : m_extraElements) MemDeleteObject(b);
    m_extraElements.Clear();
}

void CXR_PhysicsComponent::SetConfig(const CVehicleCfg* config)
{
    // Just the pointer is kept, and later calls read through it, so the configuration has to live
    // as long as it is set here.
    m_pConfig = config;
    if (!config) return;
    RebuildUpgradableParts();
    AddConfigElements();
}

void CXR_PhysicsComponent::RebuildUpgradableParts()
{
    // The old parts go before the configuration is tested, so without a configuration or a factory
    // the list ends up empty.
    FreeUpgradableParts();
    UpgradablePartFactory* factory = UpgradablePartFactory::GetInstance();
    if (!m_pConfig || !factory) return;
    for (const UpgradablePartFactory::Request& request : m_pConfig->Upgrades) {
        UpgradablePart* part = factory->Create(request);
        if (!part) continue;
        // Requests count levels from 1 and parts from 0: a requested level 1 is stored as 0.
        part->Level = request.Level - 1;
        // A part the array could not take has no other owner, so it is freed on the spot.
        if (!m_upgradableParts.PushBack(part)) MemDeleteObject(part);
    }
}

void CXR_PhysicsComponent::AddConfigElements()
{
    FreeBindings();
    if (!m_pConfig) return;
    // The order counts: BuildVehicleElements applies the bindings in the order of the array, so
    // the alternate set-up is applied after the main one.
    for (const BoxSettings* settings : {m_pConfig->GetSetupProperties(), m_pConfig->GetAlternateSetupProperties()}) {
        if (!settings) continue;
        BoxSettingsBinding* binding = MemNew<BoxSettingsBinding>();
        if (!binding) continue;
        binding->Bind(settings);
        if (!m_extraElements.PushBack(binding)) MemDeleteObject(binding);
    }
}

// --- Settings

void CXR_PhysicsComponent::SetSettingsFiles(const char* car, const char* variant)
{
    // This stores the folder names and loads nothing; ChooseSettings turns them into paths.
    CopyName(m_szCar, car);
    CopyName(m_szVariant, variant);
}

// Fetches the player's and the computer's sets together, so that SetControlMode can later switch
// between them without the cache. Both must pass before the vehicle is built from the one in
// force.
bool CXR_PhysicsComponent::ChooseSettings(bool reload)
{
    VehicleDataCache* cache = VehicleDataCache::GetInstance();
    if (!cache) {
        m_buildError = "the vehicle settings cache could not be made";
        return false;
    }
    const char* sets[2] = {"PlayerData", "Standard"};
    const VehicleDataCache::Node* nodes[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The variant starts out empty because MakePath is skipped for a car without one, and the
        // empty path is still handed to GetComposed.
        char base[VehicleDataCache::kPathCapacity], variant[VehicleDataCache::kPathCapacity] = {};
        if (!VehicleDataCache::MakePath(m_szCar, sets[i], base)) {
            m_buildError = "the car's settings folder name is refused (empty, absolute, \"..\" or too long)";
            return false;
        }
        if (m_szVariant[0] && !VehicleDataCache::MakePath(m_szVariant, sets[i], variant)) {
            m_buildError = "the variant's settings folder name is refused (absolute, \"..\" or too long)";
            return false;
        }
        nodes[i] = cache->GetComposed(base, variant, reload);
    }
    // The indices follow the order of `sets` above: the player's set first, then the computer's.
    m_pPlayerSet = nodes[0];
    m_pAISet = nodes[1];
    m_pActiveSet = IsAIDriven() ? m_pAISet : m_pPlayerSet;
    // The set not in force is checked as it stands: a special human's car is driven by the
    // computer, a replay's by whoever drove it.
    const VehicleDataCache::Node* other = m_pActiveSet == m_pAISet ? m_pPlayerSet : m_pAISet;
    // Both pointers can name the same node, which then needs no second check. A missing active set
    // is refused later by BuildVehicleElements.
    if (other && other != m_pActiveSet) {
        std::string refusal = other->Refusal;
        if (refusal.empty()) {
            // The active set is not checked here, because BuildVehicleElements checks its own copy
            // with the sliders applied.
            const std::string fault = Physics::Vehicle::CheckTuning(other->Record, GetWheelCount());
            if (!fault.empty()) refusal = DescribeSet(*other) + ": " + fault;
        }
        if (!refusal.empty()) {
            m_buildError = refusal;
            return false;
        }
    }
    return BuildVehicleElements(m_pActiveSet);
}

std::string CXR_PhysicsComponent::DescribeSet(const VehicleDataCache::Node& node)
{
    std::string name = node.BasePath;
    if (node.VariantPath[0]) name += std::string(" under ") + node.VariantPath;
    return name;
}

bool CXR_PhysicsComponent::BuildFromCatalogue(bool aiDriven)
{
    const Physics::VehicleProperties* entry = GetVehicleProperties();
    if (!entry) {
        m_buildError = "the vehicle catalogue has no entry for the car";
        return false;
    }
    // The temporary strings last until the end of this statement, which is long enough because
    // SetSettingsFiles copies the characters.
    SetSettingsFiles(VehicleDataCache::CarNameFromTuningFile(entry->defaultVehicleTuningFile.c_str()).c_str(),
                     VehicleDataCache::CarNameFromTuningFile(entry->overridingVehicleTuningFile.c_str()).c_str());
    // The driver bits must be in place before ChooseSettings, which asks IsAIDriven which set to
    // put in force. Clearing both first leaves exactly one of them set.
    ClearStateBits(kStatePlayerDriven | kStateAIDriven);
    SetStateBits(aiDriven ? kStateAIDriven : kStatePlayerDriven);
    return ChooseSettings(false);
}

// Switches the driver on a vehicle whose sets ChooseSettings has already fetched. Without that the
// chosen set is null and the call returns false with an error text.
bool CXR_PhysicsComponent::SetControlMode(uint16_t mode, const Physics::RealismSettings* settings)
{
    if (mode & kModePlayer)
        ClearStateBits(kStateAIDriven);
    else if (mode & kModeAI)
        ClearStateBits(kStatePlayerDriven);
    SetStateBits(mode);
    // Comes after the state bits, because ApplyRealismSettings forces its own values for a car
    // that the computer drives.
    ApplyRealismSettings(settings);
    m_pActiveSet = IsAIDriven() ? m_pAISet : m_pPlayerSet;
    return BuildVehicleElements(m_pActiveSet);
}

// Builds again from the set in force, for instance to take in moved sliders. Nothing is read from
// the cache.
bool CXR_PhysicsComponent::ReapplySettings() { return BuildVehicleElements(m_pActiveSet); }

bool CXR_PhysicsComponent::ResetForRun()
{
    m_fRunTimers[0] = m_fRunTimers[1] = 0.0f;
    // Mass and inverse inertia are carried across the body's reset, since a new run clears the
    // motion and not the car's make-up.
    const float mass = m_oReference.GetMass();
    const ZUN::GVector3 inertia = m_oReference.m_vIBodyInv;
    m_oReference.Reset();
    m_oReference.SetMass(mass);
    m_oReference.m_vIBodyInv = inertia;
    for (int i = 0; i < GetWheelCount(); ++i) {
        GetWheel(i)->Reset();
        GetSuspension(i)->Reset();
    }
    GetEngine().Reset();
    ClearInput();
    // A new run: distance, damage and timers start again; the random sequence goes on.
    const uint32_t seed = m_sData.iRandSeed;
    m_sData = SBackupable();
    m_sData.iRandSeed = seed;
    m_iRespawnCooldown = 0;
    m_bOffTrack = false;
    m_pOffTrackSample = nullptr;
    // The result is kept until the end so that the rev band below is cleared even when the build
    // is refused.
    const bool built = ChooseSettings(false);
    // No vehicle table gives a rev band yet: the indicator uses the engine's own range.
    m_fRpmBandLow = 0.0f;
    m_fRpmBandHigh = 0.0f;
    return built;
}

Physics::RealismSettings CXR_PhysicsComponent::ForcedAISettings(const Physics::RealismSettings& from, bool twoWheeled)
{
    // Starting from a copy lets through whatever is not overridden below, so the computer's car
    // still follows the given settings in those points.
    Physics::RealismSettings s = from;
    s.bAutoTransmission = true;
    s.bJoinBrake = false;
    s.fAutoBrake = 0.0f;
    s.bSteeringAssistance = false;
    s.bTireDecay = false;
    s.bBlockedWithRedLight = true;
    s.bStartHelp = false;
    s.bOutOfTrackHelp = true;
    s.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
    s.bAntilockBrakingSystem = true;
    // Bikes and cars get opposite aids here: a bike has brake help, the automatic rider and box
    // help, a car has stability control.
    s.bBrakeHelp = twoWheeled;
    s.bAutoRider = twoWheeled;
    s.bBoxHelp = twoWheeled;
    s.bElectronicStabilityControl = !twoWheeled;
    if (twoWheeled) s.m_firstFlag = s.m_secondFlag = false;
    return s;
}

void CXR_PhysicsComponent::ApplyRealismSettings(const Physics::RealismSettings* settings)
{
    m_bRealismApplied = true;
    // The caller's settings come first, then the configuration's. Without either, the settings
    // already in force are applied again.
    const Physics::RealismSettings& given =
        settings ? *settings : (m_pConfig ? m_pConfig->RealismSettings : m_oCurrentSettings);
    if (IsAIDriven())
        Physics::Vehicle::ApplyRealismSettings(ForcedAISettings(given, IsTwoWheeled()));
    else
        Physics::Vehicle::ApplyRealismSettings(given);
}

// Turns a cached set into the running vehicle: copy, sliders, check, take-over, set-up. A refusal
// before the take-over leaves CurrentProperties as it was, whereas SetUpFrom reports its faults
// after the record has been replaced.
bool CXR_PhysicsComponent::BuildVehicleElements(const VehicleDataCache::Node* node)
{
    if (!node) {
        m_buildError = "no settings set is chosen";
        return false;
    }
    if (!node->Refusal.empty()) {
        m_buildError = node->Refusal;
        return false;
    }
    // Each build starts from an unscaled copy: the sliders scale it once. The copy is
    // checked whole before anything of the vehicle changes: a refused set leaves the car
    // as it was.
    GameVehicleProperties candidate = node->Record;
    for (BoxSettingsBinding* binding : m_extraElements)
        binding->ResolveAndApply(GameVehicleProperties::GetMetaClass(), &candidate);
    const bool accepted = AcceptsTuning(candidate);
    if (accepted) CurrentProperties = candidate;
    // The sliders stay bound to the set in force.
    for (BoxSettingsBinding* binding : m_extraElements)
        binding->Resolve(GameVehicleProperties::GetMetaClass(), &CurrentProperties);
    if (!accepted) {
        m_buildError = DescribeSet(*node) + ": " + GetSetUpError();
        return false;
    }
    m_bBuilt = true;
    // The filters are taken from CurrentProperties and not from the node, so that slider changes
    // reach the steering.
    if (m_pInputFilter)
        for (int i = 0; i < GameVehicleProperties::kSteerFilterCount; ++i)
            m_pInputFilter->SetSteerProperties(i, CurrentProperties.InputFilters[i]);
    // Damage values get a copy of their own because the next lines convert speeds in place.
    // CurrentProperties keeps its km/h, and the next build converts from a fresh copy again.
    m_oDamage = CurrentProperties.DamageProperties;
    // The speeds stand in every second slot from kSpeedRanges on: offsets 0, 2, 4 and so on. The
    // slots between them are left unscaled.
    for (int n = 0; n < GameVehicleProperties::Damage::kSpeedRangeCount; ++n)
        m_oDamage.values[GameVehicleProperties::Damage::kSpeedRanges + 2 * n] *= kKmhToMs;
    // The reference height comes from the player's set as loaded, without sliders, even while the
    // computer's set is in force.
    if (m_pPlayerSet) m_fReferenceCGHeight = m_pPlayerSet->Record.Vehicle.fCGHeight;
    // SetUpFrom writes its corrections and unit conversions back into CurrentProperties, so from
    // here on that record differs from the one that was checked.
    m_buildError = SetUpFrom(CurrentProperties);
    if (!m_buildError.empty()) m_buildError = DescribeSet(*node) + ": " + m_buildError;
    // A missing element, or one of another type, gives null. The deformation calls further down
    // then do nothing.
    m_pSkeleton = dynamic_cast<DamageSkeleton*>(FindElement(ZUN::CObjectId("DeformableSkeleton")));
    return m_buildError.empty();
}

// Brings the record into a usable form in place and builds the wheels, suspensions and engine from
// it. It must get a fresh copy each time: a second pass over the same record would convert the
// slipstream speeds from km/h twice. The result is an empty string on success, otherwise the
// reason.
const char* CXR_PhysicsComponent::SetUpFrom(GameVehicleProperties& data)
{
    const int wheels = GetWheelCount();
    Physics::Vehicle::Properties& p = data.Vehicle;
    // A negative rear brake force stands for "the same as the main one".
    if (p.fRearBrakeForce < 0.0f) p.fRearBrakeForce = p.fBrakeForce;

    // The wheelbase: the data's, else the distance between the axles' mounts.
    const bool bike = IsTwoWheeled();
    float wheelbase = p.fWheelbase;
    if (!(wheelbase > 0.0f)) {
        const float front = GetSuspension(0) ? GetSuspension(0)->m_handleToCMOffset.z : 0.0f;
        const float rear = GetSuspension(1) ? GetSuspension(1)->m_handleToCMOffset.z : 0.0f;
        // Mounts at z 1.4 and -1.2 give a wheelbase of 2.6.
        wheelbase = front - rear;
        // A bike's fork and swing arm are anchored by its first build, not by its model.
        if (bike && !(wheelbase > 0.0f)) wheelbase = kDefaultBikeMountSpan;
    }
    // The static wheel loads divide by it.
    if (!(wheelbase > 0.0f) || !std::isfinite(wheelbase)) return "the wheelbase is not above 0 (the wheel loads divide by it)";
    // The centre of mass is measured from the rear axle. A front share of 0.4 on a wheelbase of
    // 2.5 puts it at 1.0, so the front mounts sit 1.5 ahead of it and the rear ones 1.0 behind. A
    // share outside 0..1 leaves the position given in the data.
    if (p.fWeightDPFront >= 0.0f && p.fWeightDPFront <= 1.0f) p.fCGPosition = p.fWeightDPFront * wheelbase;
    m_vCM = Physics::Vehicle::MakeBodyFrameOffset(p.fCGHeight, p.fCGPosition, wheelbase);
    if (IsTwoWheeled() && p.fSteerLinearity < 0.001f) p.fSteerLinearity = 0.001f;
    // These radii are divided by further down for the steering limits, so they are kept away from
    // 0.
    p.fMinSteerRadius = std::max(p.fMinSteerRadius, 0.1f);
    p.fMinBackSteerRadius = std::max(p.fMinBackSteerRadius, 0.1f);

    // Brakes: the balance shares the force between the axles; the rear axle also holds the
    // secondary brake.
    const float w = 2.0f / float(wheels);
    // w is one wheel's part of its axle: 0.5 with four wheels, 1 on a bike. A force of 1000 with a
    // balance of 0.6 gives 300 to each front wheel of a car and 200 to each rear one.
    data.Front.brakeForce = p.fBrakeForce * p.fBrakeBalance * w;
    data.Front.parkingBrakeForce = 0.0f;
    data.Rear.brakeForce = p.fBrakeForce * (1.0f - p.fBrakeBalance) * w;
    data.Rear.parkingBrakeForce = p.fRearBrakeForce * w;

    // Slipstream limits.
    p.fMinSlipStreamSpeed = std::max(0.0f, p.fMinSlipStreamSpeed * kKmhToMs);
    p.fMaxSlipStreamSpeed *= kKmhToMs;
    // The upper speed must lie above the lower one, because the coefficient divides by the
    // difference.
    if (p.fMinSlipStreamSpeed >= p.fMaxSlipStreamSpeed) p.fMaxSlipStreamSpeed = p.fMinSlipStreamSpeed + 0.1f;
    m_fSlipstreamSpeedCoeff = 1.0f / (p.fMaxSlipStreamSpeed - p.fMinSlipStreamSpeed);
    // A maximum distance near 0 becomes -100, and the minimum then follows to -90. No real
    // distance, which cannot be negative, lies below such a maximum.
    if (p.fMaxSlipstreamDistance < 0.001f) p.fMaxSlipstreamDistance = -100.0f;
    if (p.fMinSlipstreamDistance < 0.0f) p.fMinSlipstreamDistance = 0.0f;
    if (p.fMinSlipstreamDistance >= p.fMaxSlipstreamDistance) p.fMinSlipstreamDistance = 0.9f * p.fMaxSlipstreamDistance;
    if (p.fMinSlipstreamDistance >= p.fSlowMaxSlipstreamDistance)
        p.fSlowMaxSlipstreamDistance = p.fMinSlipstreamDistance + 0.1f;

    if (!GetEngine().SetProperties(data.Engine)) return "the engine record is refused";
    m_oReference.SetMass(p.fMass);
    m_oReference.SetInertia(p.fInertiaX, p.fInertiaY, p.fInertiaZ);

    const Physics::World* world = GetWorld();
    // Without a world the static loads are worked out with the default gravity.
    const float g = world ? world->GetGravity() : Physics::World::kGravity;
    // The front axle's share of the weight. With 0.4, a mass of 1000, gravity 10 and four wheels,
    // `load` is 5000, so each front wheel carries 2000 and each rear one 3000.
    const float e = p.fCGPosition / wheelbase;
    const float load = g * p.fMass * w;
    const ZUN::CObjectId aiTyre(m_szAITerrainSet);
    // The binding comes before the loop, so the damper records already know their vehicle and
    // wheel when the suspensions receive them.
    if (bike) {
        BindBikeDamper(data.Front.suspension, this, true);
        BindBikeDamper(data.Rear.suspension, this, false);
    }
    for (int i = 0; i < wheels; ++i) {
        Physics::Wheel* wheel = GetWheel(i);
        Physics::Suspension* s = GetSuspension(i);
        if (!wheel || !s) return "the vehicle's wheels could not be built";
        const bool front = IsFrontWheel(*this, i);
        const Physics::Wheel::Properties& record = front ? data.Front : data.Rear;
        if (!wheel->SetProperties(record, 1.0f)) return "a wheel record is refused";
        if (IsAIDriven()) wheel->SetTyreType(aiTyre);
        const float wheelLoad = (front ? e : 1.0f - e) * load;
        if (!s->SetProperties(record.suspension, wheelLoad)) return "a suspension record is refused";
        if (bike) {
            wheel->SetTyreType(ZUN::CObjectId(front ? "SoftSlickFrontBike" : "SoftSlickBike"));
            Physics::Suspension::Geometry geometry = s->GetGeometry();
            // A bike wheel without a radius in the data keeps the one its geometry already has,
            // unlike a car's, which takes the default.
            if (record.fRadius > 0.0f) geometry.wheelRadius = record.fRadius;
            geometry.maxCompression = record.suspension.m_maxCompression + record.suspension.m_extraCompression;
            // The offset to the hub applies to the swing arm alone; the fork keeps the geometry it
            // has.
            if (!front) {
                geometry.spokeToSuspensionOffset = kSwingArmToHub;
                geometry.spokeToSuspensionArm = Length(kSwingArmToHub);
            }
            s->SetGeometry(geometry);
            // As a car's axles: the fork's mount a wheelbase ahead of the swing arm's pivot,
            // both placed about the centre of mass.
            if (front)
                s->SetHandleToCMOffset({0.0f, kForkMountHeight, wheelbase - p.fCGPosition});
            else
                s->SetHandleToCMOffset({0.0f, kSwingArmPivotHeight, -p.fCGPosition});
        } else {
            wheel->SetTyreType(ZUN::CObjectId("SoftSlick"));
            Physics::Suspension::Geometry geometry = s->GetGeometry();
            geometry.wheelRadius = record.fRadius > 0.0f ? record.fRadius : kDefaultWheelRadius;
            // A spacer widens the wheel, and a negative one counts as none.
            geometry.wheelWidth = kDefaultWheelWidth + (record.spacerWidth > 0.0f ? record.spacerWidth : 0.0f);
            geometry.maxCompression = record.suspension.m_maxCompression + record.suspension.m_extraCompression;
            s->SetGeometry(geometry);
            const float halfTrack = record.track > 0.0f ? 0.5f * record.track : kDefaultHalfTrack;
            const float z = front ? wheelbase - p.fCGPosition : -p.fCGPosition;
            // The track is the distance between the two wheels of an axle, so each stands half of
            // it from the middle: 1.6 puts them at -0.8 and 0.8.
            s->SetHandleToCMOffset({i < 2 ? -halfTrack : halfTrack, kMountHeight, z});
        }
        // The order matters from here: the geometry is applied first, then the rest compression is
        // set, and the neutral wheel position is worked out last from both.
        s->ApplyGeometry();
        // A negative rest compression asks for the one at which the spring carries the static
        // load. 3000 on a stiffness of 60000 compresses it by 0.05, and a preload of 0.01 leaves
        // 0.04. A preload that exceeds the load's compression gives 0.
        if (record.suspension.m_restCompression < 0.0f)
            s->SetRestCompression(
                std::max(0.0f, wheelLoad / record.suspension.m_springStiffness - s->GetPreloadCompression()));
        // The fork's hub follows the rest compression from the geometry just applied.
        else if (bike)
            s->SetRestCompression(s->GetRestCompression());
        s->ComputeNeutralWheelPosition();
    }
    if (bike) {
        // Both wheels stand level: the swing arm's pivot takes the fork wheel's height.
        Physics::Suspension& fork = *GetSuspension(0);
        Physics::Suspension& arm = *GetSuspension(1);
        // With the fork's wheel at -0.30 and the arm's at -0.24 the drop is -0.06, so the pivot
        // goes from -0.05 to -0.11 and its wheel comes down to the fork's height.
        const float drop = fork.m_wheelNeutralPosition.y - arm.m_wheelNeutralPosition.y;
        arm.SetHandleToCMOffset({0.0f, kSwingArmPivotHeight + drop, -p.fCGPosition});
        // Moving the pivot made the arm's neutral position out of date, and the ride height below
        // is read from it.
        arm.ComputeNeutralWheelPosition();
    }
    // At rest the body stands as high above the ground as its lowest wheel reaches below it.
    float lowest = 0.0f;
    // Starting from 0 keeps the ride height from becoming negative. A lowest wheel at -0.55 gives
    // 0.55.
    for (int i = 0; i < wheels; ++i) lowest = std::min(lowest, GetSuspension(i)->m_wheelNeutralPosition.y);
    RideHeight = -lowest;
    m_wheelbase = wheelbase;
    // The tightest turning radius sets the steering limit: a wheelbase of 2.5 and a radius of 5
    // give 0.5.
    m_fMaxSteer = wheelbase / p.fMinSteerRadius;
    m_fBackMaxSteer = wheelbase / p.fMinBackSteerRadius;
    // Hands over the record as corrected above, so this has to follow the changes to it.
    if (!SetDataProperties(data)) return GetSetUpError();
    GetEngine().Reset();
    // Wheels, suspensions and the other elements start afresh, so nothing they remember from
    // earlier settings carries over.
    for (int i = 0; i < wheels; ++i) {
        GetWheel(i)->Reset();
        GetSuspension(i)->Reset();
    }
    for (Physics::VehicleElement* e : GetElements()) e->Reset();
    return "";
}

// Gives one wheel of a four-wheeled car a size other than the record's. A refused call changes
// nothing. SetUpFrom writes the record's or the default size again, so the call has to be repeated
// after each build.
bool CXR_PhysicsComponent::TakeWheelSize(int index, float radius, float width)
{
    if (IsTwoWheeled() || GetWheelCount() != 4 || index < 0 || index >= GetWheelCount()) return false;
    // An infinite or undefined size would spread into the neutral positions and the ride height.
    if (!std::isfinite(radius) || !std::isfinite(width) || !(radius > 0.0f) || !(width > 0.0f)) return false;
    Physics::Suspension* s = GetSuspension(index);
    if (!s || !GetWheel(index)) return false;
    Physics::Suspension::Geometry geometry = s->GetGeometry();
    geometry.wheelRadius = radius;
    geometry.wheelWidth = width;
    s->SetGeometry(geometry);
    s->ApplyGeometry();
    s->ComputeNeutralWheelPosition();
    // At rest the body stands as high above the ground as its lowest wheel reaches below it.
    float lowest = 0.0f;
    for (int i = 0; i < GetWheelCount(); ++i)
        if (const Physics::Suspension* other = GetSuspension(i)) lowest = std::min(lowest, other->m_wheelNeutralPosition.y);
    RideHeight = -lowest;
    return true;
}

// --- Placement

ZUN::GVector3 CXR_PhysicsComponent::LocalToWorld(const ZUN::GVector3& local) const
{
    // The rows of the rotation are the side, up and forward axes in the world, so the local point
    // (0, 0, 2) lies 2 ahead of the body.
    const ZUN::GMatrix& m = m_oReference.m_mRotation;
    return m_oReference.m_vPos + Row(m, 0) * local.x + Row(m, 1) * local.y + Row(m, 2) * local.z;
}

// Puts the body down at rest: motion and input are cleared, and the wheels are moved along with
// it. `position` is the body's own, so the caller has to add the ride height; ProbeGround does
// that.
void CXR_PhysicsComponent::SetPose(const ZUN::GVector3& position, const ZUN::GVector3& forward, const ZUN::GVector3& up)
{
    const float mass = m_oReference.GetMass();
    const ZUN::GVector3 inertia = m_oReference.m_vIBodyInv;
    m_oReference.Reset();
    m_oReference.SetMass(mass);
    m_oReference.m_vIBodyInv = inertia;
    const ZUN::GVector3 f = Normalised(forward);
    // Forward is kept exactly and `up` is a hint: the side axis is made square to both, then up is
    // rebuilt from the other two. `up` must not be parallel to forward, or there is no side axis
    // to find.
    const ZUN::GVector3 side = Normalised(Cross(up, f));
    const ZUN::GVector3 u = Cross(f, side);
    ZUN::GMatrix axes;
    axes.SetAxes(side, u, f, {0.0f, 0.0f, 0.0f});
    D3DXQuaternionRotationMatrix(&m_oReference.m_qOrientation, &axes);
    D3DXQuaternionNormalize(&m_oReference.m_qOrientation, &m_oReference.m_qOrientation);
    m_oReference.UpdateMatrix();
    m_oReference.m_vPos = position;
    // The wheels stand on the ground the ride height below the body: the stage's when they
    // follow one, else a plane there with the world's default surface.
    const ZUN::GVector3 ground{position.x, position.y - RideHeight, position.z};
    // If the stage has no ground at that place, the wheels fall back to the flat plane just as
    // without a stage.
    const bool onStage = HasTerrain() && PlaceWheelsAt(ground);
    Physics::TerrainProperties* surface = GetWorld() ? GetWorld()->GetDefaultTerrain() : nullptr;
    for (int i = 0; i < GetWheelCount(); ++i) {
        Physics::ContactPatch& patch = GetWheel(i)->GetContactPatch();
        if (!onStage) patch.SetPosition(ground);
        // A patch that already has a surface keeps it.
        if (!patch.GetTerrain() && surface) patch.SetTerrain(surface);
        GetSuspension(i)->ResetCompression();
    }
    ClearInput();
    StopMotion();
    // Runs after the pose, the contacts and the cleared motion are set, so that what it derives
    // belongs to the new place.
    if (GetWheelCount() > 0) RefreshState();
    // The driver's body and the aids' memories follow the chassis to its new place.
    for (Physics::VehicleElement* e : GetElements()) e->Reset();
}

// The height is taken as given, with no search for the ground; PlaceOnGround does that.
void CXR_PhysicsComponent::Teleport(const ZUN::GVector3& position, const ZUN::GVector3& direction)
{
    // No roll: the side axis stays level.
    SetPose(position, direction, {0.0f, 1.0f, 0.0f});
}

void CXR_PhysicsComponent::PlaceAt(const ZUN::GVector3& position, const ZUN::GMatrix& rotation,
                                   const ZUN::GVector3& direction, bool fullReset, float distance)
{
    // `direction` is not normalised here, so `distance` is in world units just when its length is
    // 1.
    const ZUN::GVector3 at = position + direction * distance;
    SetPose(at, Row(rotation, 2), Row(rotation, 1));
    if (fullReset) m_iRespawnCooldown = 0;
}

bool CXR_PhysicsComponent::IsPlaceBlocked(const ZUN::GVector3& position, const ZUN::GVector3& forward,
                                          const ZUN::GVector3& up)
{
    Physics::World* world = GetWorld();
    // Without a world nothing can be in the way, so Respawn takes the first place it tries.
    if (!world) return false;
    const ZUN::GVector3 f = Normalised(forward);
    const ZUN::GVector3 side = Normalised(Cross(up, f));
    // The vehicle's own chassis body is not in its way.
    return world->IsPlaceOccupied(GetBody(), position, 3.0f, f, side, Cross(f, side));
}

void CXR_PhysicsComponent::FollowTerrain(CollisionLib::Terrain& ground)
{
    // Each wheel gets a follower of its own. They are handed out together, which is why HasTerrain
    // asks wheel 0 alone.
    for (int i = 0; i < GetWheelCount(); ++i) GetWheel(i)->CreateTerrainFollower(ground);
}

bool CXR_PhysicsComponent::HasTerrain() const
{
    return GetWheelCount() > 0 && GetWheel(0)->GetTerrainFollower();
}

// Searches with a copy of wheel 0's follower, so a miss leaves the wheels' followers and contacts
// as they were. A hit is copied to each wheel, all at the same point.
bool CXR_PhysicsComponent::ProbeAt(const ZUN::GVector3& position)
{
    const CollisionLib::TerrainFollower* first = HasTerrain() ? GetWheel(0)->GetTerrainFollower() : nullptr;
    CollisionLib::TerrainFollower* probe = first ? first->Clone() : nullptr;
    if (!probe) return false;
    // Placed without walking (a respawn or a teleport jumps), then settled on the surface.
    const bool found = probe->Relocate(position) && !probe->Update(position);
    if (found) {
        const ZUN::GVector3 point = probe->GetPosition();
        for (int i = 0; i < GetWheelCount(); ++i) {
            Physics::Wheel* wheel = GetWheel(i);
            if (CollisionLib::TerrainFollower* f = wheel->GetTerrainFollower()) f->CopyFrom(*probe);
            Physics::ContactPatch& patch = wheel->GetContactPatch();
            patch.SetPosition(point);
            patch.SetNormal(probe->GetSurfaceNormal());
            // Without a material under the point, the patch keeps the one it had.
            if (probe->GetSurfaceMaterial()) patch.SetMaterial(*probe->GetSurfaceMaterial());
        }
    }
    MemDeleteObject(probe);
    return found;
}

// Changes the height alone. Ground at 12 with a ride height of 0.5 gives 12.5; on a miss the ride
// height is added to the height passed in. On a stage a hit also moves the wheels' followers and
// contacts, through ProbeAt.
bool CXR_PhysicsComponent::ProbeGround(ZUN::GVector3& position)
{
    bool found = false;
    float height = position.y;
    if (HasTerrain()) {
        found = ProbeAt({position.x, position.y - 200.0f, position.z});
        if (found) height = GetWheel(0)->GetTerrainFollower()->GetPosition().y;
    } else if (Physics::World* world = GetWorld()) {
        ZUN::GVector3 hit, normal;
        // Without a stage, a ray from 200 above to 200 below the position looks for the ground in
        // the physics world.
        found = world->RayTest({position.x, position.y + 200.0f, position.z},
                               {position.x, position.y - 200.0f, position.z}, hit, normal, 0);
        if (found) height = hit.y;
    }
    position.y = height + RideHeight;
    return found;
}

void CXR_PhysicsComponent::PlaceOnGround(const ZUN::GVector3& position, const ZUN::GVector3& direction)
{
    ZUN::GVector3 at = position;
    // The answer is not used: on a miss the car stands at the given height plus the ride height.
    ProbeGround(at);
    SetPose(at, direction, {0.0f, 1.0f, 0.0f});
}

void CXR_PhysicsComponent::AddRespawnObserver(Physics::VehicleRespawnObserver* observer)
{
    if (!observer) return;
    // An observer added twice is kept once, so it hears of each respawn once. The list does not
    // own its observers; they have to be removed before they go.
    for (Physics::VehicleRespawnObserver* o : m_respawnObservers)
        if (o == observer) return;
    m_respawnObservers.PushBack(observer);
}

void CXR_PhysicsComponent::RemoveRespawnObserver(Physics::VehicleRespawnObserver* observer)
{
    for (size_t i = 0; i < m_respawnObservers.Count(); ++i)
        if (m_respawnObservers[i] == observer) {
            m_respawnObservers.RemoveAt(i);
            // Leaves at once, because the removal shifts the indices and AddRespawnObserver allows
            // no duplicates.
            return;
        }
}

void CXR_PhysicsComponent::RespawnPose(const CXR_SampledSpline& spline, const CXR_SplineInfo& sample,
                                       bool shiftToWiderSide, ZUN::GVector3& position, ZUN::GVector3& forward,
                                       ZUN::GVector3& up)
{
    position = sample.m_vPosition;
    // m_vSide points towards the left edge, so a left width of 6 against 4 on the right moves the
    // place 5 along it. Equal widths go left.
    if (shiftToWiderSide) {
        // To the wider side, 1 m inside its edge.
        if (sample.m_fLeftWidth >= sample.m_fRightWidth)
            position = position + sample.m_vSide * (sample.m_fLeftWidth - 1.0f);
        else
            position = position - sample.m_vSide * (sample.m_fRightWidth - 1.0f);
    }
    // Towards the sample 5 ahead; at the end of an open spline, from the one 5 behind.
    if (const CXR_SplineInfo* ahead = spline.GetSampleAtOffset(&sample, 5))
        forward = ahead->m_vPosition - sample.m_vPosition;
    else if (const CXR_SplineInfo* behind = spline.GetSampleAtOffset(&sample, -5))
        forward = sample.m_vPosition - behind->m_vPosition;
    else
        forward = spline.GetSampleTangent(&sample);
    forward = Normalised(forward);
    // A sample without a side vector gets a level one at right angles to the road: forward (0, 0,
    // 1) gives (1, 0, 0).
    const ZUN::GVector3 side = Length(sample.m_vSide) > 1e-6f ? sample.m_vSide : ZUN::GVector3{forward.z, 0.0f, -forward.x};
    up = Normalised(Cross(forward, side));
    // Depending on which way the side vector points, the cross product can come out downwards. It
    // is turned over so that the car does not land on its roof.
    if (up.y < 0.0f) up = up * -1.0f;
    ProbeGround(position);
}

DamageComponent* CXR_PhysicsComponent::GetImpactReceiver() const { return Owner ? Owner->GetDamageComponent() : nullptr; }

void CXR_PhysicsComponent::ReportRespawnImpact()
{
    DamageComponent* receiver = GetImpactReceiver();
    if (!receiver || !ImpactPending) return;
    // Cleared before the speed is looked at, so an impact too weak to report is used up as well.
    // Without a receiver it stays pending.
    ImpactPending = false;
    const ZUN::GVector3 velocity = m_oReference.m_vSpeed;
    const float speed = Length(velocity);
    if (speed < 1e-8f || ImpactScale < 1e-8f) return;
    receiver->SetRespawning(true);
    // At the point of the body's box furthest along the velocity, as if it met a wall there.
    ZUN::GVector3 lo{-1.0f, -0.5f, -2.0f}, hi{1.0f, 0.5f, 2.0f};
    // The box above stands in for a vehicle without a body.
    if (const Physics::Object* body = GetBody()) body->GetLocalBounds(lo, hi);
    const ZUN::GMatrix& m = m_oReference.m_mRotation;
    // Products with the rows turn the world velocity into the body's axes, the reverse of what
    // LocalToWorld does.
    const ZUN::GVector3 local{velocity.Dot(Row(m, 0)), velocity.Dot(Row(m, 1)), velocity.Dot(Row(m, 2))};
    // Each axis takes the face the car moves towards: a local velocity of (3, 0, 20) picks hi.x,
    // lo.y and hi.z.
    const ZUN::GVector3 point{local.x > 0.0f ? hi.x : lo.x, local.y > 0.0f ? hi.y : lo.y, local.z > 0.0f ? hi.z : lo.z};
    const ZUN::GVector3 normal = velocity * (1.0f / speed);
    DamageComponent::Collision c;
    const ZUN::GVector3* from[3] = {&point, &velocity, &normal};
    float* to[3] = {c.Point, c.RelativeVelocity, c.Normal};
    for (int k = 0; k < 3; ++k) {
        to[k][0] = from[k]->x;
        to[k][1] = from[k]->y;
        to[k][2] = from[k]->z;
    }
    // A speed of 20 with a scale of 0.5 gives an impulse of 10.
    c.Impulse = speed * ImpactScale;
    receiver->OnCollision(c);
}

void CXR_PhysicsComponent::Respawn(bool atSample, int sampleOffset, const CXR_SplineInfo* sample)
{
    // Has to come first, as it needs the speed that SetPose clears.
    ReportRespawnImpact();
    // Six seconds expressed in steps: a step of 1/64 s gives 384. Before the first step the length
    // is not known and there is no cooldown.
    m_iRespawnCooldown = m_fLastStep > 0.0f ? int(6.0f / m_fLastStep) : 0;
    const CXR_SampledSpline* spline = m_pTrack ? m_pTrack->GetSpline() : nullptr;
    const CXR_SplineInfo* start = sample ? sample : (m_pTrack ? m_pTrack->GetCurrentSample() : nullptr);
    if (spline && start && sampleOffset > 0) start = spline->GetSampleAtOffset(start, sampleOffset);
    // More than 30 outside, the place where the car left the track wins over the current sample,
    // and over the one the caller named.
    if (m_pTrack && m_pTrack->GetDistanceOutside() > 30.0f && m_pOffTrackSample) start = m_pOffTrackSample;
    // Without a line or a sample the car stays where it is and nobody is notified, though the
    // impact and the cooldown above have already taken effect.
    if (!spline || !start || spline->GetSampleCount() == 0) return;

    ZUN::GVector3 position, forward, up;
    // The first try may stand to the wider side of the road. The retries below stand on the line
    // itself.
    RespawnPose(*spline, *start, !atSample, position, forward, up);
    const CXR_SplineInfo* tried = start;
    const int count = spline->GetSampleCount();
    int back = 0;
    for (int k = 1; IsPlaceBlocked(position, forward, up); ++k) {
        // Each retry is one sample further back than the step before: 1, 3, 6, 10 ...
        back += k;
        // Counted from the starting sample, not from the last one tried. From 20 the search visits
        // 19, 17, 14, 10 and 5, and ends at -1 on an open spline. The last place tried is then
        // used even though it is blocked.
        const int index = spline->GetSampleIndex(start) - back;
        // An open spline ends the search at its first sample; a closed one after a round.
        if (spline->IsClosed() ? back >= count : index < 0) break;
        // The remainder of a negative number is negative in C++, so the count is added before the
        // second one: -3 of 100 samples becomes 97.
        tried = &spline->GetSample(((index % count) + count) % count);
        RespawnPose(*spline, *tried, false, position, forward, up);
    }
    const int cooldown = m_iRespawnCooldown;
    SetPose(position, forward, up);
    m_iRespawnCooldown = cooldown;
    m_bOffTrack = false;
    // Notifications come after the placement, so a listener that reads the car's position gets the
    // new one.
    Notify(kEventRespawned, 0);
    for (Physics::VehicleRespawnObserver* o : m_respawnObservers) o->OnRespawn();
}

// Returns true when the state is finite, either from the start or after a respawn, and false when
// the car had to be put at the origin.
bool CXR_PhysicsComponent::PutBackIfNotFinite()
{
    if (IsStateFinite()) return true;
    g_physicsComponentLog.Log(1, "the car's state is no longer finite; it is put back on the road");
    // The pending impact is dropped, because its strength would be worked out from a speed that
    // may not be a number.
    ImpactPending = false;
    // Asks for the line itself, without the shift to the wider side.
    Respawn(true, 0, nullptr);
    if (IsStateFinite()) return true;
    // Off any line, or the fault lies deeper than the motion: it stops where it is.
    m_oReference.m_vPos = ZUN::GVector3::ZERO;
    // The origin and no rotation are finite whatever broke the state, and the matrix is then
    // rebuilt from them.
    m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY;
    m_oReference.UpdateMatrix();
    StopMotion();
    return false;
}

void CXR_PhysicsComponent::SaveDeformations()
{
    // The old error is cleared first, so the text left afterwards belongs to this call. It also
    // stays empty when there is no skeleton and nothing was saved.
    m_deformationError.clear();
    if (m_pSkeleton && !m_pSkeleton->SaveOffsets(&m_deformationError))
        g_physicsComponentLog.Log(1, "Save Deformations: %s", m_deformationError.c_str());
}

void CXR_PhysicsComponent::LoadDeformations()
{
    // Behaves like SaveDeformations: without a skeleton nothing happens and the error stays empty.
    m_deformationError.clear();
    if (m_pSkeleton && !m_pSkeleton->LoadOffsets(&m_deformationError))
        g_physicsComponentLog.Log(1, "Load Deformations: %s", m_deformationError.c_str());
}

DeformationSource* CXR_PhysicsComponent::GetDeformationSource() const
{
    // The cast is checked at run time: no skeleton, or one that is not a DeformationSource as
    // well, gives null.
    return dynamic_cast<DeformationSource*>(m_pSkeleton);
}
