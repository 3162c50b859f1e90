// The vehicle: construction, set-up from its tuning, the element protocol, the drivetrain
// and the setters the elements and the race use.
#include "libs/physics/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/collisionlib/TerrainProperties.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/BikeInputHandler.h"
#include "libs/physics/ElementDataKeys.h"
#include "libs/physics/ElectronicStabilityControl.h"
#include "libs/physics/GraphicSteeringWheel.h"
#include "libs/physics/InputHandler.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TuningRanges.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/WheelTransmissionPart.h"
#include "libs/xmllib/XmlElement.h"

namespace Physics {

namespace {

// Builds a vehicle's wheels, suspensions, elements, drivetrain and chassis body from its tuning,
// and moves them on in substeps. SetDataProperties checks the tuning before it changes the car,
// then binds the elements and builds the rest. In a race step UpdateControls sets aside the
// controls' push on the chassis; in a substep PrepareStep gathers the forces and Step advances
// engine, drivetrain, wheels and contacts. They share the chassis frame m_oReference, to which
// forces are added. Wheels 0 and 2 are a car's front pair, 1 and 3 its rear; a bike has 0 in front
// and 1 behind.
constexpr float kDegreesToRadians = 0.0174532924f;
// The chassis bodies' collision group, and the mask bit that makes them meet each other.
constexpr int kVehicleCollisionBit = 0x100;

template <typename T>
void DeleteAll(ZUN::CGrowableArray<T*>& items)
{
    // Null entries are skipped, and the array is emptied afterwards so that it holds no pointers
    // to deleted objects.
    for (T* item : items)
        if (item) MemDeleteObject(item);
    items.Clear();
}

// Clones of the records; false, with nothing kept, when one cannot be made.
bool CloneAll(const ZUN::CGrowableArray<VehicleElement::Properties*>& from,
              ZUN::CGrowableArray<VehicleElement::Properties*>& to)
{
    // The target is emptied first, so it must not be the source array.
    DeleteAll(to);
    for (const VehicleElement::Properties* p : from) {
        VehicleElement::Properties* copy = p ? p->Clone() : nullptr;
        if (p && !copy) {
            DeleteAll(to);
            return false;
        }
        // Null records are dropped, so the result can be shorter than the source but holds no
        // null. SetDataProperties relies on that when it calls methods on the clones unchecked.
        if (copy) to.PushBack(copy);
    }
    return true;
}

// Below this a wheel's rotation, which divides by its inertia, would take one tyre's
// torque to speeds no substep can follow (a real wheel holds about 1 kg·m²).
constexpr float kMinWheelInertia = 1e-3f;
// Stiffer than this a spring is a rigid link: its oscillation is far shorter than any
// substep, and its force on the chassis leaves every range the step works in (real
// springs lie between 10 and 300 kN/m).
constexpr float kMaxSpringRate = 1e7f;
// The chassis inertia per unit mass is inverted for the frame: below this its spin would
// leave every range a step can integrate.
constexpr float kMinChassisInertia = 1e-6f;

// Builds the name used in the messages: record "Front" and key "fMass" give "Front.fMass" within
// double quotes.
std::string Quoted(const char* record, const char* key) { return std::string("\"") + record + "." + key + "\""; }

std::string CheckWheelRecord(const char* name, const Wheel::Properties& w)
{
    // The limits are written as negated comparisons so that a NaN, for which a comparison is
    // false, is refused as well. The first fault found is returned, and an empty string means the
    // record passed.
    if (!(w.fMass > 0.0f)) return Quoted(name, "fMass") + " is not above 0";
    if (!(w.fInertia >= kMinWheelInertia)) return Quoted(name, "fInertia") + " is below 0.001 kg·m²";
    const Suspension::Properties& s = w.suspension;
    if (!(s.m_springStiffness > 0.0f)) return Quoted(name, "suspension.m_springStiffness") + " is not above 0";
    if (!(s.m_springStiffness <= kMaxSpringRate))
        return Quoted(name, "suspension.m_springStiffness") + " is above 10,000,000 N/m";
    if (!s.m_damperProperties) return Quoted(name, "suspension.m_damperProperties") + " is missing";
    return "";
}

bool IsFloatKind(ZUN::Metadata::PropertyTypeCode code)
{
    using namespace ZUN::Metadata;
    // The kinds listed must consist of floats alone, because FindNonFiniteMember reads such an
    // element as a plain run of floats.
    return code == kTypeFloat || code == kTypeSpeed || code == kTypeAngle || code == kTypeTime || code == kTypeVector ||
           code == kTypeVector2 || code == kTypeVector4;
}

// The path of the first float member of the record (nested and pointed-to records
// included) that is not a finite number; empty when there is none. Every key of the
// tuning is read through it, so a value that overflowed or a "nan" is found wherever it is.
std::string FindNonFiniteMember(const ZUN::Metadata::Class* cls, const void* object, const std::string& path,
                                int depth = 0)
{
    using namespace ZUN::Metadata;
    // The drivetrain tree is the deepest record: far below this.
    if (!cls || !object || depth > 32) return "";
    for (int32_t i = 0, n = cls->GetPropertyCount(); i < n; ++i) {
        const Property* p = cls->GetPropertyAt(i);
        if (!p || !p->szName || p->IsComputed()) continue;
        const size_t count = p->GetElementCount(object);
        for (size_t e = 0; e < count; ++e) {
            std::string at = path.empty() ? p->szName : path + "." + p->szName;
            // A dynamic array is numbered even when it holds one element, so a path reads
            // "VehicleElement[0].key", while a single plain member keeps its bare name.
            if (count > 1 || p->bDynamicArray) at += "[" + std::to_string(e) + "]";
            const void* element = p->GetElementAddress(object, e);
            if (!element) continue;
            if (p->eType == kTypeStruct && p->psStruct && p->psStruct->GetPropertyCount() > 0) {
                // A pointer may lead to a derived record, so the class is taken from the object
                // itself; with the declared class the members added by the derived one would be
                // missed. A record held by value is just its declared class.
                const Class* concrete = p->bPointer ? p->psStruct->ResolveDynamicClass(element) : p->psStruct;
                std::string found = FindNonFiniteMember(concrete, element, at, depth + 1);
                if (!found.empty()) return found;
                continue;
            }
            if (!IsFloatKind(p->eType) || p->bPointer) continue;
            // A vector of three floats gives 3 here. The path returned names the member, not the
            // component that failed.
            const size_t floats = p->GetElementSize() / sizeof(float);
            const float* v = static_cast<const float*>(element);
            for (size_t k = 0; k < floats; ++k)
                if (!std::isfinite(v[k])) return at;
        }
    }
    return "";
}

} // namespace

// These names are the tuning keys: the walk for non-finite values and ListMissingTuningKeys both
// go by this list. A new field also needs its line in operator= below, which copies field by
// field.
ZUN_METADATA_DEFINE(Vehicle::Properties, "Physics::Vehicle::Properties")
{
    using P = Vehicle::Properties;
    c.Member("CheckSuspensionMaxCompression", &P::CheckSuspensionMaxCompression);
    c.Member("Transmission", &P::Transmission);
    c.Member("CentralDifferential", &P::CentralDifferential);
    c.Member("FrontDifferential", &P::FrontDifferential);
    c.Member("RearDifferential", &P::RearDifferential);
    c.Member("maxSteeringWheelAngle", &P::maxSteeringWheelAngle);
    c.Member("directWheelRotationFactor", &P::directWheelRotationFactor);
    c.Member("fullMainBrakeTime", &P::fullMainBrakeTime);
    c.Member("fullSecondaryBrakeTime", &P::fullSecondaryBrakeTime);
    c.Member("fMass", &P::fMass);
    c.Member("fInertiaX", &P::fInertiaX);
    c.Member("fInertiaY", &P::fInertiaY);
    c.Member("fInertiaZ", &P::fInertiaZ);
    c.Member("fMinSteerRadius", &P::fMinSteerRadius);
    c.Member("fMinBackSteerRadius", &P::fMinBackSteerRadius);
    c.Member("fBrakeMultiplierWhenAccelerating", &P::fBrakeMultiplierWhenAccelerating);
    c.Member("minDriftAngle", &P::minDriftAngle);
    c.Member("counterSteerReactionTime", &P::counterSteerReactionTime);
    c.Member("fSteerLinearity", &P::fSteerLinearity);
    c.Member("fFrontUpReboundTime", &P::fFrontUpReboundTime);
    c.Member("fRearUpReboundTime", &P::fRearUpReboundTime);
    c.Member("fWaterDrag", &P::fWaterDrag);
    c.Member("fMaxWaterLevel", &P::fMaxWaterLevel);
    c.Member("fBrakeForce", &P::fBrakeForce);
    c.Member("fRearBrakeForce", &P::fRearBrakeForce);
    c.Member("fBrakeBalance", &P::fBrakeBalance);
    c.Member("fCGHeight", &P::fCGHeight);
    c.Member("fCGPosition", &P::fCGPosition);
    c.Member("fWeightDPFront", &P::fWeightDPFront);
    c.Member("fMinSlipStreamSpeed", &P::fMinSlipStreamSpeed);
    c.Member("fMaxSlipStreamSpeed", &P::fMaxSlipStreamSpeed);
    c.Member("fMinSlipstreamDistance", &P::fMinSlipstreamDistance);
    c.Member("fSlowMaxSlipstreamDistance", &P::fSlowMaxSlipstreamDistance);
    c.Member("fMaxSlipstreamDistance", &P::fMaxSlipstreamDistance);
    c.Member("fSlowMaxSlipstreamSideDistance", &P::fSlowMaxSlipstreamSideDistance);
    c.Member("fMaxSlipstreamSideDistance", &P::fMaxSlipstreamSideDistance);
    c.Member("fWheelbase", &P::fWheelbase);
}

ZUN_METADATA_DEFINE(Vehicle::Input, "Physics::Vehicle::Input")
{
    using I = Vehicle::Input;
    c.Member("cThrottle", &I::cThrottle);
    c.Member("bShiftUp", &I::bShiftUp);
    c.Member("cFrontBrake", &I::cFrontBrake);
    c.Member("bShiftDown", &I::bShiftDown);
    c.Member("cRearBrake", &I::cRearBrake);
    c.Member("bReverse", &I::bReverse);
    c.Member("cSteer", &I::cSteer);
    c.Member("cDriver", &I::cDriver);
    c.Member("bRespawn", &I::bRespawn);
}

ZUN_METADATA_DEFINE(Vehicle::DataProperties, "Physics::Vehicle::DataProperties")
{
    using D = Vehicle::DataProperties;
    c.Member("VehicleElement", &D::VehicleElement);
    c.Member("Vehicle", &D::Vehicle);
    c.Member("Front", &D::Front);
    c.Member("Rear", &D::Rear);
    c.Member("Engine", &D::Engine);
}

ZUN_METADATA_DEFINE(Vehicle::SBackupable, "Physics::Vehicle::SBackupable")
{
    using S = Vehicle::SBackupable;
    c.Member("fBrakeEfficiency", &S::fBrakeEfficiency);
    c.Member("fDistance", &S::fDistance);
    c.Member("steerDamage", &S::steerDamage);
    c.Member("iRespawnTimer", &S::iRespawnTimer);
    c.Member("iRandSeed", &S::iRandSeed);
}

ZUN_METADATA_DEFINE(Vehicle::SStatus, "Physics::Vehicle::SStatus")
{
    using S = Vehicle::SStatus;
    // The rotation is registered as four separate floats under dotted names, not as one member.
    c.NestedMember("m_qRot.x", &S::m_qRot, &ZUN::GQuaternion::x);
    c.NestedMember("m_qRot.y", &S::m_qRot, &ZUN::GQuaternion::y);
    c.NestedMember("m_qRot.z", &S::m_qRot, &ZUN::GQuaternion::z);
    c.NestedMember("m_qRot.w", &S::m_qRot, &ZUN::GQuaternion::w);
    c.Member("m_vPos", &S::m_vPos);
    c.Member("m_vAMomentum", &S::m_vAMomentum);
    c.Member("m_vLMomentum", &S::m_vLMomentum);
    // This and the next four keys carry the same names as those of SBackupable above.
    c.Member("fBrakeEfficiency", &S::fBrakeEfficiency);
    c.Member("fDistance", &S::fDistance);
    c.Member("steerDamage", &S::steerDamage);
    c.Member("iRespawnTimer", &S::iRespawnTimer);
    c.Member("iRandSeed", &S::iRandSeed);
    c.Member("Engine", &S::Engine);
    c.Member("Suspension", &S::Suspension);
    c.Member("Wheel", &S::Wheel);
}

// --- Records

Vehicle::Properties::Properties(const Properties& other) { *this = other; }

Vehicle::Properties& Vehicle::Properties::operator=(const Properties& other)
{
    if (this == &other) return *this;
    // The old drivetrain record is put aside and deleted at the end, after the new one has been
    // cloned. The self-assignment test above matters here, as otherwise the record would lose its
    // own drivetrain.
    TransmissionPart::Properties* own = Transmission;
    Transmission = nullptr;
    // Every field but the drivetrain record, which is cloned.
    CheckSuspensionMaxCompression = other.CheckSuspensionMaxCompression;
    CentralDifferential = other.CentralDifferential;
    FrontDifferential = other.FrontDifferential;
    RearDifferential = other.RearDifferential;
    maxSteeringWheelAngle = other.maxSteeringWheelAngle;
    directWheelRotationFactor = other.directWheelRotationFactor;
    fullMainBrakeTime = other.fullMainBrakeTime;
    fullSecondaryBrakeTime = other.fullSecondaryBrakeTime;
    fMass = other.fMass;
    fInertiaX = other.fInertiaX, fInertiaY = other.fInertiaY, fInertiaZ = other.fInertiaZ;
    fMinSteerRadius = other.fMinSteerRadius;
    fMinBackSteerRadius = other.fMinBackSteerRadius;
    fBrakeMultiplierWhenAccelerating = other.fBrakeMultiplierWhenAccelerating;
    minDriftAngle = other.minDriftAngle;
    minDriftAngleForCounterSteer = other.minDriftAngleForCounterSteer;
    counterSteerReactionTime = other.counterSteerReactionTime;
    fSteerLinearity = other.fSteerLinearity;
    fFrontUpReboundTime = other.fFrontUpReboundTime, fRearUpReboundTime = other.fRearUpReboundTime;
    fWaterDrag = other.fWaterDrag;
    fMaxWaterLevel = other.fMaxWaterLevel;
    fBrakeForce = other.fBrakeForce, fRearBrakeForce = other.fRearBrakeForce, fBrakeBalance = other.fBrakeBalance;
    fCGHeight = other.fCGHeight, fCGPosition = other.fCGPosition, fWeightDPFront = other.fWeightDPFront;
    fMinSlipStreamSpeed = other.fMinSlipStreamSpeed, fMaxSlipStreamSpeed = other.fMaxSlipStreamSpeed;
    fMinSlipstreamDistance = other.fMinSlipstreamDistance;
    fSlowMaxSlipstreamDistance = other.fSlowMaxSlipstreamDistance;
    fMaxSlipstreamDistance = other.fMaxSlipstreamDistance;
    fSlowMaxSlipstreamSideDistance = other.fSlowMaxSlipstreamSideDistance;
    fMaxSlipstreamSideDistance = other.fMaxSlipstreamSideDistance;
    fWheelbase = other.fWheelbase;
    // The record owns its drivetrain tree, so a shared pointer would be deleted twice, by both
    // destructors.
    Transmission = other.Transmission ? other.Transmission->Clone() : nullptr;
    if (own) MemDeleteObject(own);
    return *this;
}

Vehicle::Properties::~Properties()
{
    if (Transmission) MemDeleteObject(Transmission);
}

Vehicle::DataProperties::DataProperties(const DataProperties& other) { *this = other; }

Vehicle::DataProperties& Vehicle::DataProperties::operator=(const DataProperties& other)
{
    if (this == &other) return *this;
    // The element records are owned as well and have to be cloned. The four records below copy
    // through their own assignment, which for Vehicle clones the drivetrain.
    CloneAll(other.VehicleElement, VehicleElement);
    Vehicle = other.Vehicle;
    Front = other.Front;
    Rear = other.Rear;
    Engine = other.Engine;
    return *this;
}

Vehicle::DataProperties::~DataProperties() { DeleteAll(VehicleElement); }

// --- Construction

Vehicle::Vehicle(int wheelCount)
{
    m_oReference.Reset();
    m_oReference.SetMass(10.0f);
    // A count of 0 leaves a vehicle without arrays; the loops over the wheels then do nothing and
    // GetWheel returns null.
    if (wheelCount <= 0) return;
    m_poWheels = ZUN::Metadata::AllocateDynArray<Wheel>(size_t(wheelCount));
    if (!m_poWheels) return;
    // Set only once the wheels exist, so a failed allocation leaves the count at its initial value
    // and no loop walks a null array.
    m_iWheelCount = wheelCount;
    const bool bike = wheelCount == 2;
    m_suspensions = static_cast<Suspension**>(MemAlloc(sizeof(Suspension*) * size_t(wheelCount)));
    for (int i = 0; i < wheelCount; ++i) {
        Wheel& w = m_poWheels[i];
        w.m_poVehicle = this;
        // Wheel 0 steers on both kinds of vehicle. Wheel 2 is the other front wheel of a car,
        // which a vehicle with two wheels does not have.
        if (i == 0 || (i == 2 && !bike)) {
            w.m_bIsSteering = true;
            if (m_steeringWheelCount < 2) m_steeringWheels[m_steeringWheelCount++] = &w;
        }
        // Without the array the remaining wheels are still set up, since the steering list and the
        // back pointer above do not depend on it.
        if (!m_suspensions) continue;
        Suspension* s = nullptr;
        if (!bike) s = MemNew<CarVerticalSuspension>();
        else if (i == 0) s = MemNew<BikeFork>();
        else s = MemNew<BikeSwingArm>();
        if (s) s->SetWheel(&w);
        // Stored even when null: the array comes from MemAlloc and its slots must be written
        // before GetSuspension or the destructor reads them.
        m_suspensions[i] = s;
    }
}

namespace {

const VehicleProperties* CatalogEntry(const ZUN::CObjectId& id)
{
    const VehiclePropertiesCatalog& catalog = VehiclePropertiesCatalog::GetInstance();
    const VehicleProperties* entry = catalog.Find(id);
    // An unknown id falls back to the catalogue's first entry, so the result can be a different
    // model from the one asked for.
    return entry ? entry : catalog.GetFirst();
}

} // namespace

// The wheel count comes from the catalogue entry and is fixed from here on. Without an entry it is
// 0, and CheckDataProperties then refuses a tuning because the count is neither 2 nor 4.
Vehicle::Vehicle(const ZUN::CObjectId& id)
    : Vehicle(CatalogEntry(id) ? int(CatalogEntry(id)->numWheels) : 0)
{
    m_id = id;
    m_pVehicleProperties = CatalogEntry(id);
    if (!m_pVehicleProperties) m_setUpError = "the vehicle properties catalogue is empty";
}

// Takes the vehicle down from its dependants to what they rest on: elements go before the records
// they point into, the body before its shape and record, and the suspensions before the wheels
// they were attached to.
Vehicle::~Vehicle()
{
    DeleteDetachableParts();
    if (m_poTransmission) MemDeleteObject(m_poTransmission);
    DeleteAll(m_elements);
    DeleteAll(m_elementProperties);
    if (m_pBody) {
        // The body leaves the world before it is deleted, so the world does not keep a pointer to
        // it.
        if (m_pWorld) m_pWorld->RemoveObject(m_pBody);
        MemDeleteObject(m_pBody);
        m_pBody = nullptr;
    }
    DeleteChassisRecord();
    if (m_suspensions) {
        for (int i = 0; i < m_iWheelCount; ++i)
            if (m_suspensions[i]) MemDeleteObject(m_suspensions[i]);
        MemFree(m_suspensions);
    }
    ZUN::Metadata::FreeDynArray(m_poWheels, size_t(m_iWheelCount));
}

Wheel* Vehicle::GetWheel(int index) const
{
    // An index outside the range gives null instead of an address past the array.
    return index >= 0 && index < m_iWheelCount && m_poWheels ? m_poWheels + index : nullptr;
}

// --- Set-up

std::string Vehicle::CheckDataProperties(const DataProperties& data, int wheelCount)
{
    // Checked first because the later checks on drivetrain and elements are made against this
    // wheel count.
    if (wheelCount != 2 && wheelCount != 4) return "a vehicle has two or four wheels";
    // Runs before the range checks, so they compare finite numbers and the message can name the
    // exact key.
    const std::string nonFinite = FindNonFiniteMember(DataProperties::GetMetaClass(), &data, "");
    if (!nonFinite.empty()) return "\"" + nonFinite + "\" is not a finite number";
    if (!(data.Vehicle.fMass > 0.0f)) return Quoted("Vehicle", "fMass") + " is not above 0";
    for (const auto& [name, record] : {std::pair{"Front", &data.Front}, std::pair{"Rear", &data.Rear}}) {
        std::string fault = CheckWheelRecord(name, *record);
        if (!fault.empty()) return fault;
    }
    // Both flags belong to axles, so one tractive axle is enough.
    if (!data.Front.bTractive && !data.Rear.bTractive) return "no wheel is tractive";
    if (data.Vehicle.Transmission) {
        const char* fault = data.Vehicle.Transmission->CheckWheels(wheelCount);
        // CheckWheels reports with a C string that is empty, not null, when it finds no fault,
        // hence the test of the first character.
        if (*fault) return std::string("\"Vehicle.Transmission\": ") + fault;
    }
    for (const VehicleElement::Properties* p : data.VehicleElement) {
        // dynamic_cast gives null for a null record or one of another class, so the list needs no
        // check of its own and unrelated elements pass through.
        if (const auto* bar = dynamic_cast<const AntiRollBar::Properties*>(p)) {
            const char* fault = AntiRollBar::CheckWheels(*bar, wheelCount);
            if (*fault) return fault;
        }
        if (const auto* esc = dynamic_cast<const ElectronicStabilityControl::Properties*>(p)) {
            const char* fault = ElectronicStabilityControl::CheckWheels(*esc, wheelCount);
            if (*fault) return fault;
        }
        if (dynamic_cast<const GraphicSteeringWheel::Properties*>(p)) {
            const char* fault = GraphicSteeringWheel::CheckWheels(wheelCount);
            if (*fault) return fault;
        }
    }
    return BikeInputHandler::CheckRider(data.VehicleElement);
}

// The stricter check: it starts with CheckDataProperties and adds the inertias, the engine, the
// key ranges and the input handler. SetDataProperties asks for the first part alone, while
// AcceptsTuning asks for all of this.
std::string Vehicle::CheckTuning(const DataProperties& data, int wheelCount)
{
    std::string fault = CheckDataProperties(data, wheelCount);
    if (!fault.empty()) return fault;
    const Properties& v = data.Vehicle;
    for (const auto& [key, value] : {std::pair{"fInertiaX", v.fInertiaX}, std::pair{"fInertiaY", v.fInertiaY},
                                     std::pair{"fInertiaZ", v.fInertiaZ}})
        if (!(value >= kMinChassisInertia)) return Quoted("Vehicle", key) + " is below 1e-06";
    // Validate returns null when there is no fault, unlike the CheckWheels functions, which return
    // an empty string.
    if (const char* why = data.Engine.Validate()) return std::string("\"Engine\": ") + why;
    if (data.Engine.hasTurbo) {
        // The turbo's boost and anti-lag follow the engine's speed as a share of the limiter.
        if (!(data.Engine.fRpmLimiter > 0.0f))
            return Quoted("Engine", "fRpmLimiter") + " is not above 0 while \"hasTurbo\" is set";
        // The turbine's step divides by its inertia, its top speed, its full-speed pressure
        // and the span above its lowest pressure (keys of the settings files' section).
        const TurboCharger::Properties& t = data.Engine.turboProperties;
        struct Bound {
            const char* key;
            float value;
            bool sound;
        };
        // Each row carries its own verdict, so the loop below only has to build the message.
        // minExhaustPressure is the odd one out with an upper limit: 1 is already refused, and 0.9
        // passes.
        const Bound bounds[] = {
            {"turbineInertia", t.m_turbineInertia, t.m_turbineInertia > 0.0f && std::isfinite(t.m_turbineInertia)},
            {"maxRPM", t.m_maxRPM, t.m_maxRPM > 0.0f && std::isfinite(t.m_maxRPM)},
            {"maxExhaustPressure", t.m_maxExhaustPressure,
             t.m_maxExhaustPressure > 0.0f && std::isfinite(t.m_maxExhaustPressure)},
            {"minExhaustPressure", t.m_minExhaustPressure,
             t.m_minExhaustPressure < 1.0f && std::isfinite(t.m_minExhaustPressure)},
        };
        for (const Bound& b : bounds)
            if (!b.sound)
                return Quoted("TurboCharger", b.key) + " is " + std::to_string(b.value) +
                       (std::string_view(b.key) == "minExhaustPressure" ? ", not below 1" : ", not above 0");
    }
    // Every key within its range.
    fault = TuningRanges::Check(data, wheelCount);
    // The general ranges come after the checks above, so a fault that both would catch gets the
    // more specific message.
    if (!fault.empty()) return fault;
    // Throttle, brakes, clutch and gears reach the car through its input handler.
    const VehicleElement::Properties* handler = nullptr;
    for (const VehicleElement::Properties* p : data.VehicleElement)
        if (p && p->ID == ZUN::CObjectId("InputHandler")) handler = p;
    if (!handler) return "no \"VehicleElement\" has the \"ID\" \"InputHandler\"";
    // The ID alone does not prove the class. ApplyRealismSettings finds the handler by the same ID
    // and casts it too, so a record of another class would leave the gear setting without effect.
    if (!dynamic_cast<const InputHandler::Properties*>(handler))
        return "the \"VehicleElement\" \"InputHandler\" is no input handler";
    return "";
}

bool Vehicle::RecordSetUpFault(std::string fault)
{
    m_setUpError = std::move(fault);
    // True means the tuning passed, the reverse of the catalogue loaders. An empty fault also
    // clears the reason left by an earlier refusal.
    if (m_setUpError.empty()) return true;
    g_physicsLog.Log(1, "Vehicle: the tuning is refused: %s", m_setUpError.c_str());
    return false;
}

// Only tests the tuning and records the verdict; the vehicle's set-up stays as it is.
bool Vehicle::AcceptsTuning(const DataProperties& data) { return RecordSetUpFault(CheckTuning(data, m_iWheelCount)); }

bool Vehicle::SetDataProperties(const DataProperties& data)
{
    // The three refusals here come before the first change to the set-up, so a refused tuning
    // leaves the car on its previous records, with the reason in m_setUpError.
    if (!RecordSetUpFault(CheckDataProperties(data, m_iWheelCount))) return false;
    if (!RecordSetUpFault(CheckChassisShape())) return false;
    ZUN::CGrowableArray<VehicleElement::Properties*> records;
    if (!CloneAll(data.VehicleElement, records)) return RecordSetUpFault("the element records could not be copied");
    m_sProperties = data.Vehicle;

    // Elements of the same classes in the same order are kept and bound to the new records.
    bool rebuild = records.Count() != m_elements.Count();
    // The comparison goes by position, so the same elements in another order also cause a rebuild.
    for (size_t i = 0; !rebuild && i < records.Count(); ++i)
        rebuild = m_elements[i]->GetPropertiesClassId() != records[i]->GetClassId();
    // Old elements are deleted while their records still exist, as those are freed further down.
    if (rebuild) {
        DeleteAll(m_elements);
        for (VehicleElement::Properties* p : records)
            if (VehicleElement* e = p->CreateElement(*this)) m_elements.PushBack(e);
    } else {
        // Keeps the element objects themselves, so pointers to them stay valid across such a
        // change of tuning.
        for (size_t i = 0; i < records.Count(); ++i) m_elements[i]->Init(*this, *records[i]);
    }
    // The elements now point into the new records.
    DeleteAll(m_elementProperties);
    // The records are moved as pointers, so the addresses the elements were just given remain
    // right.
    m_elementProperties = std::move(records);
    // Reset runs in a loop of its own, when all elements have been bound to their new records.
    for (VehicleElement* e : m_elements) e->Reset();

    // Stored as a cosine so that it can be compared with m_cosDriftAngle without an arc cosine.
    // The cosine falls as the angle grows: 60 degrees gives 0.5, and a wider drift gives less.
    m_minCosDriftAngle = std::cos(m_sProperties.minDriftAngle * kDegreesToRadians);
    m_minCosDriftAngleForCounterSteer = std::cos(m_sProperties.minDriftAngleForCounterSteer * kDegreesToRadians);
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].m_sContact.SetMaxWaterLevel(m_sProperties.fMaxWaterLevel);
    BuildTransmission();
    // Elements may have been made anew above, so the settings applied last are given to them
    // again.
    ApplyRealismSettings(m_oCurrentSettings);
    CreateChassisBody();
    // Sent at the end, so that observers find the elements, the drivetrain and the body in place.
    m_oLifecyclePublisher.NotifyAll(&VehicleLifecycleObserver::OnPropertiesApplied);
    return true;
}

const char* Vehicle::CheckChassisShape() const
{
    // The same conditions as at the head of CreateChassisBody: where no body would be made, a
    // missing shape is no fault. Asking here lets SetDataProperties refuse before it has changed
    // the set-up.
    if (m_pBody || !m_pWorld || !m_pWorld->IsDynamicsEnabled() || !m_pVehicleProperties) return "";
    const ObjectProperties& record = m_pVehicleProperties->physics;
    if (!record.collisionShape && !record.collisionShapeProperties)
        return "the catalogue entry's \"physics\" record has no \"collisionShapeProperties\": a world of rigid "
               "bodies needs the chassis' shape";
    return "";
}

void Vehicle::CreateChassisBody()
{
    // A body is made once, and later calls return here. The world must have been set before
    // SetDataProperties for that call to make one.
    if (m_pBody || !m_pWorld || !m_pWorld->IsDynamicsEnabled() || !m_pVehicleProperties) return;
    // The vehicle's own copy of its model's record: every car keeps its own tuned mass and
    // inertia and its own shape.
    ObjectProperties* record = MemNew<ObjectProperties>(m_pVehicleProperties->physics);
    if (!record) return;
    record->mass = m_sProperties.fMass;
    record->inertia = {m_sProperties.fInertiaX, m_sProperties.fInertiaY, m_sProperties.fInertiaZ};
    // A shape made here is the vehicle's own and replaces the catalogue's in the copied record. If
    // none can be made, a shape the catalogue entry already had is used.
    if (record->collisionShapeProperties) {
        m_pChassisShape = m_pWorld->CreateCollisionShape(*record->collisionShapeProperties);
        if (m_pChassisShape) record->collisionShape = m_pChassisShape;
    }
    // A catalogue read before the materials' names holds no material for its id: a vehicle
    // made later still takes its body's material (the game reads the materials first; a
    // test reading them second gave its first vehicle a body that bounced off nothing).
    if (!record->material && !record->materialId.IsEmpty())
        record->material = CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(record->materialId);
    // Where the world knows the material, its friction and restitution replace the values copied
    // from the catalogue; otherwise the copied ones stand.
    if (const MaterialPhysicsProperties* m = m_pWorld->GetMaterialPhysics(record->material)) {
        record->friction = m->friction;
        record->restitution = m->restitution;
    }
    // Stored before the body is attempted, so DeleteChassisRecord can free both record and shape
    // when that fails.
    m_pChassisRecord = record;
    m_pBody = record->collisionShape ? m_pWorld->CreateObject(*record, &m_oReference) : nullptr;
    if (!m_pBody) {
        g_physicsLog.Log(1, "Vehicle: no chassis body could be made for its \"physics\" record");
        DeleteChassisRecord();
        return;
    }
    m_pWorld->AddObject(m_pBody, true, 0);
    // Puts the body in the group that SetVehicleCollisions switches on and off through the mask.
    m_pBody->SetCollisionGroupType(kVehicleCollisionBit);
    m_oCollisions.SubscribeTo(m_pBody->GetCollisionPublisher());
    CreateDetachableParts(m_pBody);
}

void Vehicle::DeleteChassisRecord()
{
    // Null when the body uses the catalogue's shape, so the shape shared with other vehicles is
    // not deleted here.
    if (m_pChassisShape) MemDeleteObject(m_pChassisShape);
    if (m_pChassisRecord) MemDeleteObject(m_pChassisRecord);
    m_pChassisShape = nullptr;
    m_pChassisRecord = nullptr;
}

void Vehicle::SetVehicleCollisions(bool collide)
{
    if (!m_pBody) return;
    const int mask = m_pBody->GetBroadphaseMask();
    // Changes the one bit and keeps the others: a mask of 0x181 becomes 0x081 when collisions are
    // switched off, and 0x181 again when switched on.
    m_pBody->SetBroadphaseMask(collide ? mask | kVehicleCollisionBit : mask & ~kVehicleCollisionBit);
}

void Vehicle::SubscribeCollisions(SubscriberHelper<VehicleCollisionsObserver>& subscriber)
{
    // This publisher belongs to the vehicle and is fed from the body, so a subscriber can join
    // before the body exists. SubscribeBodyCollisions goes to the body directly and does nothing
    // without one.
    subscriber.SetPublisher(&m_oCollisions.GetPublisher());
}

void Vehicle::SubscribeBodyCollisions(SubscriberHelper<VehicleCollisionsObserver>& subscriber)
{
    if (m_pBody) subscriber.SetPublisher(m_pBody->GetCollisionPublisher());
}

void Vehicle::SubscribeExhaust(SubscriberHelper<ExhaustEventObserver>& subscriber)
{
    subscriber.SetPublisher(&m_oExhaustPublisher);
}

void Vehicle::SubscribeLifecycle(SubscriberHelper<VehicleLifecycleObserver>& subscriber)
{
    subscriber.SetPublisher(&m_oLifecyclePublisher);
}

void Vehicle::SubscribeRespawn(SubscriberHelper<VehicleRespawnObserver>& subscriber)
{
    subscriber.SetPublisher(&m_oRespawnPublisher);
}

// Step does not call this, so observers are not told of the single substeps.
void Vehicle::NotifyStepped() { m_oLifecyclePublisher.NotifyAll(&VehicleLifecycleObserver::OnStepped); }

void Vehicle::BuildTransmission()
{
    // The old tree goes first. Only its root is kept here, as the parts below belong to the
    // differential made over them.
    if (m_poTransmission) MemDeleteObject(m_poTransmission);
    m_poTransmission = nullptr;
    const Properties& p = m_sProperties;
    // A drivetrain record in the tuning takes precedence, and the three differential records are
    // then not used.
    if (p.Transmission) {
        m_poTransmission = p.Transmission->CreatePart(*this);
        return;
    }
    // On a bike the engine drives the rear wheel directly, without a differential.
    if (m_iWheelCount == 2) {
        m_poTransmission = MemNew<WheelTransmissionPart>(GetWheel(1));
        return;
    }
    if (m_iWheelCount != 4) return;
    // Makes one axle from two wheels. Until a differential has taken them the wheel parts belong
    // to no one, so they are deleted here when any of the three allocations fails.
    auto axle = [this](const Differential::Properties& d, int first, int second) -> TransmissionPart* {
        TransmissionPart* a = MemNew<WheelTransmissionPart>(GetWheel(first));
        TransmissionPart* b = MemNew<WheelTransmissionPart>(GetWheel(second));
        TransmissionPart* diff = a && b ? MemNew<Differential>(&d, a, b) : nullptr;
        if (!diff) {
            if (a) MemDeleteObject(a);
            if (b) MemDeleteObject(b);
        }
        return diff;
    };
    TransmissionPart* front = axle(p.FrontDifferential, 0, 2);
    TransmissionPart* rear = axle(p.RearDifferential, 1, 3);
    // The centre differential joins both axles. If it or an axle is missing, what was made is
    // freed below and the vehicle stays without a drivetrain, a case that UpdateControls and Step
    // allow for.
    if (front && rear) m_poTransmission = MemNew<Differential>(&p.CentralDifferential, front, rear);
    if (!m_poTransmission) {
        if (front) MemDeleteObject(front);
        if (rear) MemDeleteObject(rear);
    }
}

std::string Vehicle::ListMissingTuningKeys(const CXR_XmlElement& root)
{
    struct Section {
        const char* name;
        const ZUN::Metadata::Class* cls;
    };
    const Section sections[] = {{"Vehicle", Properties::GetMetaClass()},
                                {"Front", Wheel::Properties::GetMetaClass()},
                                {"Rear", Wheel::Properties::GetMetaClass()},
                                {"Engine", Engine::Properties::GetMetaClass()}};
    std::string missing;
    for (const Section& section : sections) {
        // Null when the section is absent, in which case all its saved keys are listed as missing.
        const CXR_XmlElement* element = root.FindChild(std::string_view(section.name));
        for (int32_t i = 0; section.cls && i < section.cls->GetPropertyCount(); ++i) {
            const ZUN::Metadata::Property* p = section.cls->GetPropertyAt(i);
            if (!p || !p->bSaved || !p->szName) continue;
            const std::string_view key(p->szName);
            const std::u16string wide(key.begin(), key.end());
            // A key may be written as an attribute or as a child element, and either is enough.
            // The attribute lookup takes UTF-16, so the name was widened character by character,
            // which suits ASCII names.
            if (element && (element->HasAttribute(wide.c_str()) || element->FindChild(key))) continue;
            // Entries are parted by one blank, as in "Vehicle.fMass Rear.fInertia", with no blank
            // at either end.
            if (!missing.empty()) missing += ' ';
            missing += std::string(section.name) + "." + p->szName;
        }
    }
    const std::string elements = ListMissingElementKeys(root);
    if (!elements.empty()) missing += (missing.empty() ? "" : " ") + elements;
    return missing;
}

void Vehicle::ApplyRealismSettings(const RealismSettings& settings)
{
    m_bSettingsOrPropertiesModified = true;
    // Kept so that SetDataProperties can apply the same settings to the elements of a new tuning.
    m_oCurrentSettings = settings;
    if (auto* handler = dynamic_cast<InputHandler*>(FindElement(ZUN::CObjectId("InputHandler"))))
        handler->SetChangeAutomatically(settings.bAutoTransmission);
    const auto aid = [this](const char* name, bool on) {
        // A vehicle without the named aid, or with an element of another class under that ID, is
        // left alone.
        if (auto* unit = dynamic_cast<ElectronicControlUnit*>(FindElement(ZUN::CObjectId(name)))) unit->SetActive(on);
    };
    aid("ABS", settings.bAntilockBrakingSystem);
    // The traction control setting is a level; anything but 0 switches the unit on.
    aid("TCS", settings.eTractionControl != 0);
    aid("ESC", settings.bElectronicStabilityControl);
    // This unit has no setting of its own and follows the one for "ESC".
    aid("SSC", settings.bElectronicStabilityControl);
}

VehicleElement* Vehicle::FindElement(const ZUN::CObjectId& id) const
{
    // Returns the first match in the order of the tuning's list and passes over elements without a
    // record.
    for (VehicleElement* e : m_elements)
        if (e->GetElementProperties() && e->GetElementProperties()->ID == id) return e;
    return nullptr;
}

// --- Setters

void Vehicle::SetSteer(float x)
{
    // Damage shifts the steering by a share of full lock. With a limit of 30 and a damage of 0.1,
    // an input of 20 becomes 23, and one of 29 would become 32 but is held at 30.
    const float steer = std::clamp(x + m_sData.steerDamage * m_fMaxSteer, -m_fMaxSteer, m_fMaxSteer);
    for (int i = 0; i < m_steeringWheelCount; ++i) m_steeringWheels[i]->SetSteer(steer);
}

// Stores what is left, not what is lost: a damage of 0.3 gives an efficiency of 0.7, and values
// outside 0 to 1 are clamped first.
void Vehicle::SetBrakeDamage(float x) { m_sData.fBrakeEfficiency = 1.0f - std::clamp(x, 0.0f, 1.0f); }

void Vehicle::SetTyreEfficiencyMultiplier(float x)
{
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].SetTyreEfficiencyMultiplier(x);
}

// --- The step

void Vehicle::SetWorld(World* world)
{
    m_pWorld = world;
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].SetWorld(world);
}

// Falls back to the default constant, so forces can be computed for a vehicle that is in no world.
float Vehicle::Gravity() const { return m_pWorld ? m_pWorld->GetGravity() : World::kGravity; }

void Vehicle::UpdateControls(float dt)
{
    if (m_poTransmission) {
        const float inertia = m_poTransmission->GetInertia();
        // The drivetrain's speed is its momentum over its inertia, so 50 over 0.5 gives 100. A
        // zero inertia is skipped to avoid dividing by it.
        if (inertia != 0.0f) m_oEngine.UpdateClutchSlip(m_poTransmission->GetMomentum() / inertia);
    }
    for (VehicleElement* e : m_elements) e->UpdateControls(dt);
    // Comes after the elements, so the engine gets the throttle as they left it.
    m_oEngine.SetThrottle(m_fThrottle);
    // What the controls pushed and turned the chassis with (the aids' yaw torques) acts over
    // the whole race step: each substep's forces take it again.
    CIReference& frame = m_oReference;
    // The force gathered so far is moved out of the frame and the frame is cleared. Left in place,
    // it would count twice in the first substep, where PrepareStep adds the stored copy.
    m_vControlForce = frame.m_vForce;
    m_vControlTorque = frame.m_vTorque;
    frame.m_vForce = frame.m_vTorque = ZUN::GVector3::ZERO;
}

bool Vehicle::PrepareStep(float dt)
{
    m_fStepLength = dt;
    CIReference& frame = m_oReference;
    // Each substep's suspension loads start from nothing: the springs and the anti-roll bar
    // add theirs below.
    for (int i = 0; i < m_iWheelCount; ++i)
        if (Suspension* s = GetSuspension(i)) s->ClearLoad();
    // Gravity is the one force here that depends on nothing else; it is added through the frame's
    // mass, so it pulls at the centre without turning the chassis.
    frame.AddForce({0.0f, -frame.GetMass() * Gravity(), 0.0f});
    frame.AddForce(m_vControlForce);
    frame.m_vTorque += m_vControlTorque;
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].EaseStandstillSlip();
    UpdateDetachableParts();
    for (int i = 0; i < m_iWheelCount; ++i)
        if (Suspension* s = GetSuspension(i)) s->ComputeForce();
    // Between the suspensions and the wheels on purpose: an anti-roll bar adds to loads the
    // springs have just set, and the loop below then reads the total.
    for (VehicleElement* e : m_elements) e->UpdateForces();
    for (int i = 0; i < m_iWheelCount; ++i) {
        Wheel& w = m_poWheels[i];
        const Suspension* s = GetSuspension(i);
        const ZUN::GVector3 f = s ? s->GetForce() : ZUN::GVector3::ZERO;
        const ZUN::GVector3 p = w.m_vPos;
        // The suspension pushes both ways: the wheel takes the opposite of the force that the
        // chassis receives at the wheel's position.
        w.AddForce(-f);
        frame.AddForceAtPoint(p, f);
        // Needs the suspension force just added to the wheel, and comes before the wheel's own
        // force is handed to the chassis below.
        w.ComputeLoadAndTraction();
        w.UpdateTorques(dt);
        frame.AddForceAtPoint(p, w.m_vForce);
        // Water drag acts at the centre, so it slows the chassis without turning it.
        frame.AddForce(w.m_vWaterDragForce);
    }
    m_oEngine.ComputeTorque();
    ApplyTerrainSideFriction(dt);
    // Runs last because it judges the sum of the forces gathered above. True tells the caller that
    // the chassis was brought to rest.
    return ApplyRestingHold();
}

void Vehicle::ApplyTerrainSideFriction(float dt)
{
    if (m_iWheelCount == 0) return;
    CIReference& frame = m_oReference;
    const ZUN::GVector3& n = m_poWheels[0].GetContactPatch().GetNormal();
    const ZUN::GVector3 v = frame.m_vSpeed;
    // Takes out the part of the velocity along the ground normal, leaving the motion along the
    // surface. The normal of wheel 0 stands for the whole vehicle.
    const ZUN::GVector3 w = v - n * n.Dot(v);
    const float q = w.LengthSq();
    // Below about 0.03 m/s there is no drag; this also keeps the divisions by the speed and its
    // square away from 0.
    if (q < 0.001f) return;
    const float s = std::sqrt(q);
    const ZUN::GVector3 u = w * (1.0f / s);
    const float mass = frame.GetMass();
    for (int i = m_iWheelCount - 1; i >= 0; --i) {
        const TerrainProperties* t = m_poWheels[i].GetContactPatch().GetTerrain();
        // The last condition keeps the divisor of the next line above 0. A terrain whose two
        // speeds are equal gives no drag.
        if (!t || !(t->fFriction > 0.001f) || !(t->fMinSpeed < s) || !(t->fMinSpeed < t->fMaxSpeed)) continue;
        // Grows from 0 at fMinSpeed to 1 at fMaxSpeed: with 5 and 25, a speed of 10 gives 0.25.
        const float k = std::clamp((s - t->fMinSpeed) / (t->fMaxSpeed - t->fMinSpeed), 0.0f, 1.0f);
        ZUN::GVector3 f = u * (t->fFriction * -m_poWheels[i].m_fLoad * k);
        // The drag may not reverse the velocity within about a quarter of a step.
        const float lambda = (4.0f * dt) / (mass * q);
        const float r = f.Dot(v) * lambda;
        // Holds one wheel's drag to mass * speed / (4 * dt), a quarter of the speed along the
        // ground in one step. For 1000 kg at 2 m/s and 0.01 s that is 50,000 N, or 0.5 m/s; four
        // wheels at this limit together take the full 2 m/s and no more.
        if (r < -1.0f) f = f * (-1.0f / r);
        frame.AddForce(f);
    }
}

bool Vehicle::ApplyRestingHold()
{
    CIReference& frame = m_oReference;
    if (!(m_fSpeed < 0.5f)) return false;
    // A driver pulling away must not be held: in gear, engine above idle by more than half a
    // percent, some throttle and hardly any brake.
    const bool driving = !m_oEngine.IsInNeutral() && m_oEngine.GetSpeed() > 1.005f * m_oEngine.m_rpsIdle &&
                         m_fThrottle >= 0.1f && m_fFrontBrake <= 0.1f && m_fRearBrake <= 0.1f;
    if (driving) return false;
    const float mass = frame.GetMass();
    // The squares are compared, so the limits are about 0.7 rad/s and, for 1000 kg, a torque of
    // about 32 N·m.
    if (!(frame.m_vOmega.LengthSq() < 0.5f) || !(frame.m_vTorque.LengthSq() < mass)) return false;
    ZUN::GVector3 n;
    for (int i = 0; i < m_iWheelCount; ++i) {
        // One wheel in the air is enough to give up the hold, as the vehicle may be tipping or
        // falling.
        if (!m_poWheels[i].IsOnGround()) return false;
        n += m_poWheels[i].GetContactPatch().GetNormal();
    }
    if (m_iWheelCount == 0 || n.LengthSq() == 0.0f) return false;
    n.Normalize();
    // Cancels the part of gravity that runs along the ground.
    const float mg = mass * Gravity();
    // Taking the normal part out of the upward force leaves the part along the slope. On a slope
    // of 10 degrees n.y is 0.985 and the added force is 0.174 of the weight, directed uphill. It
    // is added even if the test below then fails.
    frame.AddForce(ZUN::GVector3{0.0f, mg, 0.0f} - n * (mg * n.y));
    // For 1000 kg the remaining force must be below about 22 N. Then momenta, velocities and
    // forces are all cleared, as a leftover in one of them would set the chassis creeping again.
    if (frame.m_vForce.LengthSq() < 0.5f * mass) {
        frame.m_vLMomentum = ZUN::GVector3::ZERO;
        frame.m_vAMomentum = ZUN::GVector3::ZERO;
        frame.m_vForce = ZUN::GVector3::ZERO;
        frame.m_vTorque = ZUN::GVector3::ZERO;
        frame.m_vSpeed = ZUN::GVector3::ZERO;
        frame.m_vOmega = ZUN::GVector3::ZERO;
        return true;
    }
    return false;
}

void Vehicle::Step(float dt, float raceStep)
{
    // Kept to work out the engine's load from its change of speed after the clutch has acted.
    const float e0 = m_oEngine.GetSpeed();
    m_oEngine.Step(dt);
    if (m_poTransmission && dt > 0.0f) {
        // The clutch's engagement is set once per race step and stands for the whole step:
        // each substep couples its share of it, so the result does not depend on how the
        // step is cut, while the engine's torque still reaches the wheels in every substep.
        const float share = raceStep > dt ? dt / raceStep : 1.0f;
        const float a = m_poTransmission->GetMomentum();
        // The clutch's share is the substep over the race step, so 0.005 s out of 0.02 s gives
        // 0.25.
        const float b = m_oEngine.CoupleDrivetrain(a, m_poTransmission->GetInertia(), share);
        // The coupling returns the momentum the drivetrain should have, and the change is given as
        // a torque over the substep: from 10 to 10.5 in 0.01 s is 50.
        m_poTransmission->AddTorque((b - a) / dt);
        m_poTransmission->Step(dt);
    }
    const float e1 = m_oEngine.GetSpeed();
    const float torque = m_oEngine.m_sData.fTorque;
    // The share of the torque that speeds up the engine itself. From 100 to 101 in 0.01 s with an
    // inertia of 0.2 takes 20, which is 0.1 of a torque of 200. A zero torque or step gives 0 to
    // avoid the division.
    m_oEngine.m_loadPercentage =
        torque != 0.0f && dt > 0.0f
            ? std::clamp((e1 - e0) / dt * m_oEngine.GetProperties().fInertia / torque, -1.0f, 1.0f)
            : 0.0f;
    float rolled = 0.0f;
    // Nothing here reads the chassis' velocities or moves its pose: they follow the wheels'
    // impulses once, after the last wheel.
    bool impulses = false;
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (Suspension* s = GetSuspension(i)) s->Integrate(dt);
        const float angle = m_poWheels[i].m_sData.fAngle;
        // The |= calls the wheel's step whatever the flag already holds; a short-circuiting ||
        // would skip the wheels after the first impulse.
        impulses |= m_poWheels[i].StepLeavingChassisVelocities(dt);
        rolled += (m_poWheels[i].m_sData.fAngle - angle) * m_poWheels[i].m_fWheelRadius;
    }
    // Brings the chassis' velocities into line with its momenta before the contact and push-out
    // code below reads them.
    if (impulses) m_oReference.FollowMomenta();
    // The order from here on matters: contacts give the ground under the wheels, the limits act on
    // the suspensions against it, the geometry then places the wheels, and the push-out corrects
    // the depth that remains.
    UpdateWheelContacts();
    for (int i = 0; i < m_iWheelCount; ++i)
        if (Suspension* s = GetSuspension(i)) s->ApplyLimits();
    UpdateSuspensionGeometry();
    if (m_sProperties.CheckSuspensionMaxCompression) ApplyCompressionPushOut();
    // The distance is the mean over the wheels: four wheels of radius 0.3 turning by 0.5 roll 0.6
    // together, which adds 0.15. A wheel spinning on the spot counts as well, and rolling
    // backwards subtracts.
    if (m_iWheelCount > 0) m_sData.fDistance += rolled / float(m_iWheelCount);
    if (m_oEngine.CheckBackfire(dt)) m_oExhaustPublisher.NotifyAll(&ExhaustEventObserver::OnBackfire);
    if (m_oEngine.HasAntiLagFlame()) m_oExhaustPublisher.NotifyAll(&ExhaustEventObserver::OnAntiLagFlame);
}

void Vehicle::UpdateWheelContacts()
{
    const CIReference& frame = m_oReference;
    for (int i = 0; i < m_iWheelCount; ++i) {
        Wheel& w = m_poWheels[i];
        Suspension* s = GetSuspension(i);
        if (!s) continue;
        // The wheel's lowest point at rest compression: at the ground when the suspension
        // sits at its rest compression.
        ZUN::GVector3 m;
        s->m_wheelNeutralPosition.TransformNormal(m, frame.m_mRotation);
        m += frame.m_vPos;
        w.SetProbePosition(m);
        ZUN::GVector3 q = m;
        // The follower is asked about a point 0.4 below the probe, which is also where the ray
        // test below ends.
        q.y -= 0.4f;
        CollisionLib::TerrainFollower* follower = w.GetTerrainFollower();
        ContactPatch& patch = w.GetContactPatch();
        if (follower) {
            if (follower->Update(q)) {
                if (follower->GetSurfaceMaterial()) patch.SetMaterial(*follower->GetSurfaceMaterial());
                patch.SetNormal(follower->GetSurfaceNormal());
                // Only the height comes from the follower; the contact stays under the wheel in x
                // and z.
                patch.SetPosition({q.x, follower->GetPosition().y, q.z});
                const ZUN::GVector3& border = follower->GetBorderNormal();
                const float d = (follower->GetPosition() - q).Dot(border);
                // Pushes the chassis back into the drivable area.
                if (d > 0.0f) Translate(border * d);
                follower->StepTowardCentroid();
            } else {
                ZUN::GVector3 hit, normal;
                // The ray starts one wheel radius above the probe, so ground that the wheel has
                // already sunk into can still be hit.
                const ZUN::GVector3 from{m.x, m.y + w.m_fWheelRadius, m.z};
                if (m_pWorld && m_pWorld->RayTest(from, q, hit, normal, 0x80)) {
                    if (follower->GetSurfaceMaterial()) patch.SetMaterial(*follower->GetSurfaceMaterial());
                    patch.SetNormal(normal);
                    patch.SetPosition(hit);
                } else {
                    // Neither the follower nor the ray found ground, so the follower's last
                    // surface is used, this time with its own position in full.
                    if (follower->GetSurfaceMaterial()) patch.SetMaterial(*follower->GetSurfaceMaterial());
                    patch.SetNormal(follower->GetSurfaceNormal());
                    patch.SetPosition(follower->GetPosition());
                    if (follower->GetHeightDifference() > 0.0f) {
                        // The depth of the water is the upper height less the ground's, or 0 when
                        // there is no upper height.
                        patch.SetWaterHeight(follower->HasUpperHeight()
                                                 ? follower->GetUpperHeight() - follower->GetPosition().y
                                                 : 0.0f);
                        if (!(m_uiFlags & kFlagComputerDriven)) {
                            // The third row of the rotation is the chassis' forward direction, as
                            // in UpdateDerivedState.
                            const ZUN::GMatrix& r = frame.m_mRotation;
                            patch.ApplyBump({r.m[2][0], r.m[2][1], r.m[2][2]}, m_fSpeed);
                        }
                    }
                }
            }
        }
        // Outside the branches above, so it also runs for a wheel without a follower, on the
        // contact it already had.
        s->UpdateGroundContact();
    }
}

void Vehicle::UpdateSuspensionGeometry()
{
    for (int i = 0; i < m_iWheelCount; ++i)
        if (Suspension* s = GetSuspension(i)) s->UpdateWheelFrame(m_oReference);
}

void Vehicle::ApplyCompressionPushOut()
{
    CIReference& frame = m_oReference;
    ZUN::GVector3 sum;
    float maxDepth = 0.0f;
    int count = 0;
    for (int i = 0; i < m_iWheelCount; ++i) {
        Wheel& w = m_poWheels[i];
        // Wheels that are not below the ground take no part, neither in the sum nor in the count.
        if (w.m_fUnderground == 0.0f) continue;
        const ZUN::GVector3& n = w.GetContactPatch().GetNormal();
        sum += n * w.m_fUnderground;
        maxDepth = std::max(maxDepth, w.m_fUnderground);
        const ZUN::GVector3 r = w.m_vPos - frame.m_vPos;
        const float j = frame.GetNormalImpulse(r, n);
        // A negative value would pull the chassis towards the ground, so such a wheel gets no
        // impulse.
        if (j > 0.0f) {
            frame.ApplyImpulseAtPoint(n * j, r);
            // The impulse has changed the velocity, and code such as ApplyRestingHold reads the
            // stored speed.
            m_fSpeed = frame.m_vSpeed.Length();
        }
        ++count;
    }
    // Moves the chassis by the mean depth and 3 percent more. Two wheels 0.02 and 0.04 deep on
    // level ground give 0.06 * 1.03 / 2, a lift of 0.0309.
    if (maxDepth > 0.0f && count > 0) Translate(sum * (1.03f / float(count)));
}

int Vehicle::SubStepCount(float dt)
{
    if (!(dt > kMaxSubStep)) return 1;
    // The small deduction absorbs rounding: a step of three times kMaxSubStep that comes out as
    // 3.0000002 gives 3 substeps, where a bare ceil would give 4.
    return int(std::ceil(dt / kMaxSubStep - 1e-3f));
}

void Vehicle::UpdateDerivedState()
{
    const CIReference& frame = m_oReference;
    const ZUN::GMatrix& r = frame.m_mRotation;
    const ZUN::GVector3 forward{r.m[2][0], r.m[2][1], r.m[2][2]};
    const ZUN::GVector3& v = frame.m_vSpeed;
    m_fSpeed = v.Length();
    ZUN::GVector3 unit = m_fSpeed > 0.0f ? v * (1.0f / m_fSpeed) : ZUN::GVector3::ZERO;
    // Takes the direction of travel when the vehicle moves forward at more than 1 m/s. When it is
    // slow, sliding sideways or reversing, the way the chassis points is used.
    m_vDirection = v.Dot(forward) > 1.0f ? unit : forward;
    // At 1 m/s or less the direction of the velocity means little, so the angle counts as no
    // drift.
    m_cosDriftAngle = m_fSpeed > 1.0f ? forward.Dot(unit) : 1.0f;
    m_fBrakeForceMultiplier = 1.0f;
    // The forward direction against the ground normal at the rear wheel gives the sine of the
    // bike's pitch: 0 on both wheels along the ground, 0.5 when raised by 30 degrees. The clamp
    // keeps rounding from leaving the range of an arc sine.
    if (m_iWheelCount == 2)
        m_fWheelRaise = std::clamp(forward.Dot(m_poWheels[1].GetContactPatch().GetNormal()), -1.0f, 1.0f);
    for (int i = m_iWheelCount - 1; i >= 0; --i) {
        m_poWheels[i].UpdateSlips();
        m_poWheels[i].BeginStep();
    }
}

void Vehicle::RefreshState()
{
    // Brings contacts, wheel frames and derived values up to date without advancing time. The
    // order is that of Step, since the geometry and the derived values build on the contacts.
    UpdateWheelContacts();
    UpdateSuspensionGeometry();
    UpdateDerivedState();
}

ZUN::GVector3& Vehicle::Translate(const ZUN::GVector3& offset)
{
    // Moves the position alone, so speeds and momenta stay as they are. The wheels follow when
    // their contacts and frames are next updated.
    m_oReference.m_vPos += offset;
    return m_oReference.m_vPos;
}

} // namespace Physics
