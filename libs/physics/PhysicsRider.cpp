// The physics rider's body and joint in the world.
#include "libs/physics/PhysicsRider.h"

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/Constraint.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

ZUN_METADATA_DEFINE(PhysicsRiderProperties, "Physics::PhysicsRider::Properties")
{
    using P = PhysicsRiderProperties;
    c.Parent<VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("Mass", &P::Mass);
    c.Member("Stiffness", &P::Stiffness);
    c.Member("AngularStiffness", &P::AngularStiffness);
    c.Member("Damp", &P::Damp);
    c.Member("AngularDamp", &P::AngularDamp);
    c.Member("Offset", &P::Offset);
}

// Its own class id: the base's "Rider" would clash in the registry.
ZUN_METADATA_DEFINE(PhysicsRider, "Physics::PhysicsRider")
{
    c.Parent<Rider>().StructId(ZUN::Hash64("PhysicsRider"));
    c.Member("Properties1", &PhysicsRider::Properties1);
    c.NoInstancer();
}

template struct VehicleElementPropertiesOf<PhysicsRiderProperties, PhysicsRider>;

PhysicsRider::~PhysicsRider() { Release(); }

// The element id stays the base's: the data and the look-ups know the rider as "Rider".
uint64_t PhysicsRider::GetClassId() const { return ZUN::Hash64("Rider"); }

void PhysicsRider::Init(Vehicle& vehicle, const VehicleElement::Properties& properties)
{
    if (const auto* own = dynamic_cast<const Properties*>(&properties)) Properties1 = *own;
    Rider::Init(vehicle, Properties1);
}

void PhysicsRider::Reset()
{
    // A bike set up or put back carries its rider again: a fall lasts until then (a rider
    // left fallen froze the bike's controls for the rest of the race).
    IsFallen = false;
    if (m_pBody) PlaceBody();
}

void PhysicsRider::UpdateControls(float dt)
{
    m_fLastStep = dt;
    if (!m_pBody && m_vehicle && m_vehicle->GetBody()) AttachTo(*m_vehicle->GetBody());
    else if (m_pBody && m_vehicle && IsLeftBehind()) PlaceBody();
}

bool PhysicsRider::IsLeftBehind() const
{
    // The joint holds the body within a few centimetres of its seat; metres away, the bike was
    // put somewhere else without it.
    ZUN::GVector3 at;
    ZUN::GQuaternion turn;
    m_pBody->GetPose(at, turn);
    const CIReference& chassis = m_vehicle->m_oReference;
    return (at - (chassis.m_vPos + FrameUp(chassis))).LengthSq() > kLeftBehind * kLeftBehind;
}

bool PhysicsRider::AttachTo(Object& chassisBody)
{
    if (m_pBody) return true;
    World* world = m_vehicle ? m_vehicle->GetWorld() : nullptr;
    if (!world) return false;
    SphereCollisionShapeProperties sphere;
    sphere.radius = kBodyRadius;
    ObjectProperties record;
    record.mass = Properties1.Mass;
    record.collisionShapeProperties = &sphere;
    m_pShape = world->CreateCollisionShape(sphere);
    record.collisionShape = m_pShape;
    m_pBody = world->CreateObject(record, nullptr);
    if (!m_pBody) {
        Release();
        return false;
    }
    world->AddObject(m_pBody, false, 0);
    m_pBody->SetBroadphaseMask(0); // it touches nothing
    // Placed before the joint is made: the joint's springs rest where the bodies stand when
    // it is made, so the rider rests on its seat rather than where its body was created.
    PlaceBody();
    // Free to move along the chassis body's y axis only, sprung and damped; never turns.
    const Properties& p = Properties1;
    const SpringConstraintProperties joint(p.Offset, ZUN::GVector3::ZERO, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f},
                                           {0.0f, -1000.0f, 0.0f}, ZUN::GVector3::ZERO, {0.0f, 1000.0f, 0.0f},
                                           ZUN::GVector3::ZERO, p.Stiffness, p.AngularStiffness, p.Damp, p.AngularDamp);
    m_pConstraint = world->CreateConstraint(&chassisBody, m_pBody, joint);
    if (m_pConstraint) world->AddConstraint(m_pConstraint);
    return true;
}

void PhysicsRider::PlaceBody()
{
    if (!m_vehicle) return;
    const CIReference& chassis = m_vehicle->m_oReference;
    const ZUN::GVector3 up = FrameUp(chassis);
    m_pBody->Teleport(chassis.m_vPos + up, chassis.m_qOrientation);
    // It moves with the chassis it is placed on, so that its joint starts at rest: put back
    // with the bike, it would keep the speed it fell at.
    m_pBody->SetLinearVelocity(chassis.m_vSpeed + CollisionLib::CrossProduct(chassis.m_vOmega, up));
    m_pBody->SetAngularVelocity(chassis.m_vOmega);
}

void PhysicsRider::Release()
{
    World* world = m_vehicle ? m_vehicle->GetWorld() : nullptr;
    if (m_pConstraint) {
        if (world) world->RemoveConstraint(m_pConstraint);
        MemDeleteObject(m_pConstraint);
        m_pConstraint = nullptr;
    }
    if (m_pBody) {
        if (world) world->RemoveObject(m_pBody);
        MemDeleteObject(m_pBody);
        m_pBody = nullptr;
    }
    if (m_pShape) {
        MemDeleteObject(m_pShape);
        m_pShape = nullptr;
    }
}

} // namespace Physics
