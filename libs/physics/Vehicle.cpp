// The vehicle: construction, set-up from its tuning, the element protocol, the drivetrain
// and the setters the elements and the race use.
#include "libs/physics/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/InputHandler.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/WheelTransmissionPart.h"

namespace Physics {

namespace {

constexpr float kDegreesToRadians = 0.0174532924f;

template <typename T>
void DeleteAll(ZUN::CGrowableArray<T*>& items)
{
    for (T* item : items)
        if (item) MemDeleteObject(item);
    items.Clear();
}

// Clones of the records; false, with nothing kept, when one cannot be made.
bool CloneAll(const ZUN::CGrowableArray<VehicleElement::Properties*>& from,
              ZUN::CGrowableArray<VehicleElement::Properties*>& to)
{
    DeleteAll(to);
    for (const VehicleElement::Properties* p : from) {
        VehicleElement::Properties* copy = p ? p->Clone() : nullptr;
        if (p && !copy) {
            DeleteAll(to);
            return false;
        }
        if (copy) to.PushBack(copy);
    }
    return true;
}

const char* CheckWheelRecord(const Wheel::Properties& w)
{
    if (!(w.fMass > 0.0f)) return "a wheel record has no positive \"fMass\"";
    if (!(w.suspension.m_springStiffness > 0.0f)) return "a suspension has no positive spring rate";
    if (!w.suspension.m_damperProperties) return "a suspension record has no damper properties";
    return "";
}

} // namespace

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

// --- Records

Vehicle::Properties::Properties(const Properties& other) { *this = other; }

Vehicle::Properties& Vehicle::Properties::operator=(const Properties& other)
{
    if (this == &other) return *this;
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
    if (wheelCount <= 0) return;
    m_poWheels = ZUN::Metadata::AllocateDynArray<Wheel>(size_t(wheelCount));
    if (!m_poWheels) return;
    m_iWheelCount = wheelCount;
    const bool bike = wheelCount == 2;
    m_suspensions = static_cast<Suspension**>(MemAlloc(sizeof(Suspension*) * size_t(wheelCount)));
    for (int i = 0; i < wheelCount; ++i) {
        Wheel& w = m_poWheels[i];
        w.m_poVehicle = this;
        if (i == 0 || (i == 2 && !bike)) {
            w.m_bIsSteering = true;
            if (m_steeringWheelCount < 2) m_steeringWheels[m_steeringWheelCount++] = &w;
        }
        if (!m_suspensions) continue;
        Suspension* s = nullptr;
        if (!bike) s = MemNew<CarVerticalSuspension>();
        else if (i == 0) s = MemNew<BikeFork>();
        else s = MemNew<BikeSwingArm>();
        if (s) s->SetWheel(&w);
        m_suspensions[i] = s;
    }
}

Vehicle::~Vehicle()
{
    if (m_poTransmission) MemDeleteObject(m_poTransmission);
    DeleteAll(m_elements);
    DeleteAll(m_elementProperties);
    if (m_suspensions) {
        for (int i = 0; i < m_iWheelCount; ++i)
            if (m_suspensions[i]) MemDeleteObject(m_suspensions[i]);
        MemFree(m_suspensions);
    }
    ZUN::Metadata::FreeDynArray(m_poWheels, size_t(m_iWheelCount));
}

Wheel* Vehicle::GetWheel(int index) const
{
    return index >= 0 && index < m_iWheelCount && m_poWheels ? m_poWheels + index : nullptr;
}

Suspension* Vehicle::GetSuspension(int index) const
{
    return index >= 0 && index < m_iWheelCount && m_suspensions ? m_suspensions[index] : nullptr;
}

// --- Set-up

const char* Vehicle::CheckDataProperties(const DataProperties& data, int wheelCount)
{
    if (wheelCount != 2 && wheelCount != 4) return "a vehicle has two or four wheels";
    if (!(data.Vehicle.fMass > 0.0f)) return "the chassis has no positive \"fMass\"";
    for (const Wheel::Properties* w : {&data.Front, &data.Rear}) {
        const char* fault = CheckWheelRecord(*w);
        if (*fault) return fault;
    }
    if (!data.Front.bTractive && !data.Rear.bTractive) return "no wheel is tractive";
    for (const VehicleElement::Properties* p : data.VehicleElement) {
        if (const auto* bar = dynamic_cast<const AntiRollBar::Properties*>(p)) {
            const char* fault = AntiRollBar::CheckWheels(*bar, wheelCount);
            if (*fault) return fault;
        }
    }
    return "";
}

bool Vehicle::SetDataProperties(const DataProperties& data)
{
    m_setUpError = CheckDataProperties(data, m_iWheelCount);
    if (*m_setUpError) {
        g_physicsLog.Log(1, "Vehicle: the tuning is refused: %s", m_setUpError);
        return false;
    }
    ZUN::CGrowableArray<VehicleElement::Properties*> records;
    if (!CloneAll(data.VehicleElement, records)) {
        m_setUpError = "the element records could not be copied";
        return false;
    }
    m_sProperties = data.Vehicle;

    // Elements of the same classes in the same order are kept and bound to the new records.
    bool rebuild = records.Count() != m_elements.Count();
    for (size_t i = 0; !rebuild && i < records.Count(); ++i)
        rebuild = m_elements[i]->GetPropertiesClassId() != records[i]->GetClassId();
    if (rebuild) {
        DeleteAll(m_elements);
        for (VehicleElement::Properties* p : records)
            if (VehicleElement* e = p->CreateElement(*this)) m_elements.PushBack(e);
    } else {
        for (size_t i = 0; i < records.Count(); ++i) m_elements[i]->Init(*this, *records[i]);
    }
    // The elements now point into the new records.
    DeleteAll(m_elementProperties);
    m_elementProperties = std::move(records);
    for (VehicleElement* e : m_elements) e->Reset();

    m_minCosDriftAngle = std::cos(m_sProperties.minDriftAngle * kDegreesToRadians);
    m_minCosDriftAngleForCounterSteer = std::cos(m_sProperties.minDriftAngleForCounterSteer * kDegreesToRadians);
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].m_sContact.SetMaxWaterLevel(m_sProperties.fMaxWaterLevel);
    BuildTransmission();
    ApplyRealismSettings(m_oCurrentSettings);
    return true;
}

void Vehicle::BuildTransmission()
{
    if (m_poTransmission) MemDeleteObject(m_poTransmission);
    m_poTransmission = nullptr;
    const Properties& p = m_sProperties;
    if (p.Transmission) {
        m_poTransmission = p.Transmission->CreatePart(*this);
        return;
    }
    if (m_iWheelCount == 2) {
        m_poTransmission = MemNew<WheelTransmissionPart>(GetWheel(1));
        return;
    }
    if (m_iWheelCount != 4) return;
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
    if (front && rear) m_poTransmission = MemNew<Differential>(&p.CentralDifferential, front, rear);
    if (!m_poTransmission) {
        if (front) MemDeleteObject(front);
        if (rear) MemDeleteObject(rear);
    }
}

void Vehicle::ApplyRealismSettings(const RealismSettings& settings)
{
    m_bSettingsOrPropertiesModified = true;
    m_oCurrentSettings = settings;
    if (auto* handler = dynamic_cast<InputHandler*>(FindElement(ZUN::CObjectId("InputHandler"))))
        handler->SetChangeAutomatically(settings.bAutoTransmission);
}

VehicleElement* Vehicle::FindElement(const ZUN::CObjectId& id) const
{
    for (VehicleElement* e : m_elements)
        if (e->GetElementProperties() && e->GetElementProperties()->ID == id) return e;
    return nullptr;
}

// --- Setters

void Vehicle::SetSteer(float x)
{
    const float steer = std::clamp(x + m_sData.steerDamage * m_fMaxSteer, -m_fMaxSteer, m_fMaxSteer);
    for (int i = 0; i < m_steeringWheelCount; ++i) m_steeringWheels[i]->SetSteer(steer);
}

void Vehicle::SetBrakeDamage(float x) { m_sData.fBrakeEfficiency = 1.0f - std::clamp(x, 0.0f, 1.0f); }

void Vehicle::SetTyreEfficiencyMultiplier(float x)
{
    for (int i = 0; i < m_iWheelCount; ++i) m_poWheels[i].SetTyreEfficiencyMultiplier(x);
}

ZUN::GVector3& Vehicle::Translate(const ZUN::GVector3& offset)
{
    m_oReference.m_vPos += offset;
    return m_oReference.m_vPos;
}

} // namespace Physics
