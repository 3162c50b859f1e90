// The physics rider's body and joint in the world.
#include "libs/physics/PhysicsRider.h"

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/Constraint.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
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
    if (m_pBody) PlaceBody();
}

void PhysicsRider::UpdateControls(float dt)
{
    m_fLastStep = dt;
    if (!m_pBody && m_vehicle && m_vehicle->GetBody()) AttachTo(*m_vehicle->GetBody());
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
    m_pBody->Teleport(chassis.m_vPos + FrameUp(chassis), chassis.m_qOrientation);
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
