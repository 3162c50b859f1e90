// The damage component's view of its race vehicle, through the vehicle's physics component.
#include "libs/gamelib/VehicleDamageLink.h"

#include <algorithm>
#include <cmath>

#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Random.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TurboCharger.h"

namespace {
// Lets the damage component work on a vehicle without knowing its physics classes. Collisions come
// in from the physics through the subscription and leave through OnCollision; the conditions'
// readings and the effects' changes go the other way, straight to the engine, brakes, suspensions
// and panels. Nothing of the physics is kept between calls except the subscription, so
// SubscribeCollisions has to be called again when the vehicle gets another physics component. The
// getters have a neutral answer for a vehicle without physics, and the setters then return without
// doing anything.
constexpr float kRpsToRpm = 9.549296f;
}

VehicleDamageLink::VehicleDamageLink(CXR_BaseVehicle& vehicle) : m_vehicle(vehicle) {}

// Leaves the publisher explicitly, so that no collision is delivered to a link that is being
// destroyed.
VehicleDamageLink::~VehicleDamageLink() { UnsubscribeCollisions(); }

CXR_PhysicsComponent* VehicleDamageLink::GetPhysics() const { return m_vehicle.GetPhysicsComponent(); }

void VehicleDamageLink::SubscribeCollisions()
{
    // Without physics the link also drops a subscription it still holds, so IsSubscribed does not
    // go on reporting an earlier publisher.
    if (CXR_PhysicsComponent* p = GetPhysics()) p->SubscribeCollisions(m_collisions);
    else UnsubscribeCollisions();
}

void VehicleDamageLink::UnsubscribeCollisions() { m_collisions.SetPublisher(nullptr); }

void VehicleDamageLink::OnCollision(const Physics::CollisionReport& report)
{
    // A vehicle without a damage component lets the collision pass unrecorded.
    DamageComponent* damage = m_vehicle.GetDamageComponent();
    if (!damage) return;
    DamageComponent::Collision c;
    // The report's velocity is the first body's of the contact pair, in both reports; when the
    // car is the second body (which one Bullet puts first is its own affair) a car driving into
    // a wall would see the wall's zero speed and take no dent. The damage wants the speed at
    // which the two met, so it is taken from the two bodies themselves.
    ZUN::GVector3 relative = report.velocity;
    // The report's velocity stays only when the first object is missing. With no second object the
    // car's own velocity counts. With both it is the difference: 20 against a wall at 0 gives 20,
    // and 20 against an oncoming -15 gives 35.
    if (report.thisObject) {
        report.thisObject->GetLinearVelocity(relative);
        if (report.otherObject) {
            ZUN::GVector3 other;
            report.otherObject->GetLinearVelocity(other);
            relative = relative - other;
        }
    }
    // The two arrays are paired by position: entry k of one is copied into entry k of the other,
    // so a change of order in one must be made in both.
    const ZUN::GVector3* from[3] = {&report.localPoint, &relative, &report.normal};
    float* to[3] = {c.Point, c.RelativeVelocity, c.Normal};
    for (int k = 0; k < 3; ++k) {
        to[k][0] = from[k]->x;
        to[k][1] = from[k]->y;
        to[k][2] = from[k]->z;
    }
    c.Impulse = report.impulse;
    damage->OnCollision(c);
}

// --- What the conditions read

float VehicleDamageLink::GetSteeringAngle() const
{
    // One wheel stands for the whole steering: the first steered one. A vehicle with no steered
    // wheel reads as pointing straight ahead.
    const CXR_PhysicsComponent* p = GetPhysics();
    const Physics::Wheel* w = p ? p->GetFirstSteeredWheel() : nullptr;
    return w ? w->m_sData.fSteer : 0.0f;
}

float VehicleDamageLink::GetMaxSteeringAngle() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetMaxSteer() : 0.0f;
}

float VehicleDamageLink::GetEngineAngularSpeed() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetEngine().GetSpeed() : 0.0f;
}

// The limiter is the lower end of the over-rev range and m_rpsOverRev, returned by GetRevLimit,
// the upper one. Both are scaled by the same constant: a stored 800 comes out as about 7639.
float VehicleDamageLink::GetOverRevSpeed() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetEngine().m_rpsLimiter * kRpsToRpm : 0.0f;
}

float VehicleDamageLink::GetRevLimit() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetEngine().m_rpsOverRev * kRpsToRpm : 0.0f;
}

bool VehicleDamageLink::HasTurbo() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p && p->GetEngine().GetTurboCharger();
}

bool VehicleDamageLink::IsDamageEnabled() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p && p->IsDamageEnabled();
}

float VehicleDamageLink::GetMass() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetMass() : 0.0f;
}

// On false min and max are left unwritten, so a caller must test the result before using them.
bool VehicleDamageLink::GetBoundingBox(float min[3], float max[3]) const
{
    if (GCLib::GraphicComponentInterface* graphics = m_vehicle.GetGraphicComponent())
        if (!graphics->FindChildComponent(ZUN::CObjectId("Vehicle"))) return false;
    const CXR_PhysicsComponent* p = GetPhysics();
    const Physics::Object* body = p ? p->GetBody() : nullptr;
    if (!body) return false;
    ZUN::GVector3 lo, hi;
    body->GetLocalBounds(lo, hi);
    min[0] = lo.x, min[1] = lo.y, min[2] = lo.z;
    max[0] = hi.x, max[1] = hi.y, max[2] = hi.z;
    return true;
}

float VehicleDamageLink::GetContactMargin() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    const Physics::Object* body = p ? p->GetBody() : nullptr;
    return body ? body->GetContactMargin() : 0.0f;
}

// --- What the effects move

float VehicleDamageLink::GetFactor(Factor factor, int wheel) const
{
    // 1 means an intact part, and it is also the answer for a part the vehicle lacks, such as a
    // turbo. The wheel number matters only for the spring and damper factors.
    const CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return 1.0f;
    switch (factor) {
    case kEnginePower: return p->GetEngine().m_sData.fTorqueEfficiency;
    case kTurboEfficiency: {
        const Physics::TurboCharger* t = p->GetEngine().GetTurboCharger();
        return t ? t->GetEfficiency() : 1.0f;
    }
    case kBrakePower: return p->m_sData.fBrakeEfficiency;
    case kSpringStiffness:
    case kDamperCompression: {
        const Physics::Suspension* s = p->GetSuspension(wheel);
        if (!s) return 1.0f;
        return factor == kSpringStiffness ? s->GetBackupable().m_efficiency : s->GetBackupable().m_damperEfficiency;
    }
    }
    return 1.0f;
}

void VehicleDamageLink::SetFactor(Factor factor, int wheel, float value)
{
    CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    // The vehicle keeps each as damage: 1 - factor.
    const float damage = 1.0f - value;
    switch (factor) {
    case kEnginePower: p->GetEngine().SetPowerDamage(damage); break;
    case kTurboEfficiency:
        if (Physics::TurboCharger* t = p->GetEngine().GetTurboCharger()) t->SetEfficiencyDamage(damage);
        break;
    case kBrakePower: p->SetBrakeDamage(damage); break;
    case kSpringStiffness:
        if (Physics::Suspension* s = p->GetSuspension(wheel)) s->SetSpringDamage(damage);
        break;
    case kDamperCompression:
        if (Physics::Suspension* s = p->GetSuspension(wheel)) s->SetDamperDamage(damage);
        break;
    }
}

float VehicleDamageLink::GetGearEngage() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetEngine().m_sData.gearboxSynchronizerDamage : 0.0f;
}

// Held within the bounds of the car's state records (a gearbox damage from 0 to 1, a
// steering offset of at most a full lock either way), so that a state the car reaches is
// one a replay or a peer can send back.
void VehicleDamageLink::SetGearEngage(float value)
{
    // The finite test is needed because std::clamp lets NaN through. A NaN or infinite value
    // leaves the old damage in place, while a finite 1.3 is stored as 1.
    if (CXR_PhysicsComponent* p = GetPhysics(); p && std::isfinite(value))
        p->GetEngine().m_sData.gearboxSynchronizerDamage = std::clamp(value, 0.0f, 1.0f);
}

float VehicleDamageLink::GetSteeringOffset() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->m_sData.steerDamage : 0.0f;
}

void VehicleDamageLink::SetSteeringOffset(float value)
{
    // The sign gives the side: -1.4 is held at -1, and a value that is not finite changes nothing.
    if (CXR_PhysicsComponent* p = GetPhysics(); p && std::isfinite(value))
        p->m_sData.steerDamage = std::clamp(value, -1.0f, 1.0f);
}

float VehicleDamageLink::GetSteeringInput() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    // The cast reads the input as a signed byte, so 0xF6 gives -10. The result runs from -128 to
    // 127 and is not scaled to -1 to 1.
    return p ? float(int8_t(p->m_sInput.cSteer)) : 0.0f;
}

float VehicleDamageLink::RandomUnitFloat()
{
    CXR_PhysicsComponent* p = GetPhysics();
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no seed. The seed is the vehicle physics' own, passed by address.
    return p ? ::RandomUnitFloat(p->GetRandSeedAddress()) : 0.0f;
}

int VehicleDamageLink::GetGearCount() const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->GetEngine().GetProperties().iNumGears : 0;
}

int VehicleDamageLink::GetTransmissionGearCount() const { return GetGearCount(); }

void VehicleDamageLink::SetTopGearLimit(int gear)
{
    CXR_PhysicsComponent* p = GetPhysics();
    if (!p) return;
    // The gearbox keeps the blocked gear as its index plus one, the limit's own form.
    if (gear == 0) p->GetEngine().UnblockGear();
    else p->GetEngine().BlockGear(gear - 1);
}

// Null both without physics and for an id the vehicle does not know; the four panel methods below
// then do nothing.
Physics::DetachablePart* VehicleDamageLink::FindPanel(uint64_t id) const
{
    const CXR_PhysicsComponent* p = GetPhysics();
    return p ? p->FindDetachablePart(id) : nullptr;
}

void VehicleDamageLink::EnableDetachablePart(uint64_t id)
{
    if (Physics::DetachablePart* panel = FindPanel(id)) panel->Enable();
}

void VehicleDamageLink::DetachPart(uint64_t id, bool restoring)
{
    Physics::DetachablePart* panel = FindPanel(id);
    if (!panel) return;
    // The flag only chooses which of the panel's two ways of coming off is used; the lookup is the
    // same for both.
    if (restoring) panel->BreakOff();
    else panel->Detach();
}

void VehicleDamageLink::ResetDetachablePart(uint64_t id)
{
    if (Physics::DetachablePart* panel = FindPanel(id)) panel->Disable();
}

void VehicleDamageLink::MarkDetachablePartPending(uint64_t id)
{
    if (Physics::DetachablePart* panel = FindPanel(id)) panel->MarkAttached();
}
