// Placing a vehicle at rest on the ground, and what the tools print of its world.
#include "libs/physics/VehiclePlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/VehicleStepper.h"

namespace Physics {

void VehiclePlacement::PlaceAtRest(Vehicle& vehicle, const ZUN::GVector3& groundPoint, float heading,
                                   const ZUN::GVector3& groundNormal)
{
    // Mass and inverse inertia are carried across the frame's reset, so placing a tuned vehicle
    // does not cost it its tuning.
    CIReference& frame = vehicle.m_oReference;
    const float mass = frame.GetMass();
    const ZUN::GVector3 inertia = frame.m_vIBodyInv;
    frame.Reset();
    frame.SetMass(mass);
    frame.m_vIBodyInv = inertia;
    ZUN::GVector3 n = groundNormal;
    // Written as a negated test so that a NaN normal, which fails every comparison, also falls
    // back to straight up, as a zero one does.
    if (!(n.LengthSq() > 1e-6f)) n = {0.0f, 1.0f, 0.0f};
    n.Normalize();
    // The heading, then the tilt that takes the vertical onto the ground normal.
    const ZUN::GQuaternion yaw = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, heading);
    // This axis is the reverse of up x n and the angle below is negated too, so the two signs
    // cancel; changing just one would lean the vehicle the wrong way. For n = (0.6, 0.8, 0), s is
    // 0.6 and the tilt is 36.9 degrees about z.
    ZUN::GVector3 axis{-n.z, 0.0f, n.x}; // up x n
    const float s = axis.Length();
    ZUN::GQuaternion q = yaw;
    // With n along the vertical the axis has no length to divide by, and the heading alone stands.
    if (s > 1e-6f) {
        axis *= 1.0f / s;
        const ZUN::GQuaternion tilt = QuaternionFromAxisAngle(axis, -std::atan2(s, n.y));
        // The left operand turns first: heading about the vertical, then the lean.
        D3DXQuaternionMultiply(&q, &yaw, &tilt);
    }
    frame.m_qOrientation = q;
    // The loop below turns the wheel points by this matrix, so it must follow the new orientation
    // first.
    frame.UpdateMatrix();
    // The lowest neutral wheel point, across the ground, rests on the plane.
    float lowest = 0.0f;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
        ZUN::GVector3 p;
        vehicle.GetSuspension(i)->m_wheelNeutralPosition.TransformNormal(p, frame.m_mRotation);
        lowest = std::min(lowest, p.Dot(n));
    }
    // lowest is zero or negative, so the frame moves up the normal: a wheel point 0.3 below the
    // origin gives -0.3 and raises it by 0.3. When no point lies below the origin, the origin
    // itself sits on groundPoint.
    frame.m_vPos = groundPoint - n * lowest;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) {
        Wheel& w = *vehicle.GetWheel(i);
        // Every wheel gets the same point; with the normal it describes the whole plane, not the
        // spot under that wheel.
        w.GetContactPatch().SetPosition(groundPoint);
        w.GetContactPatch().SetNormal(n);
        vehicle.GetSuspension(i)->ResetCompression();
    }
    vehicle.ClearInput();
    vehicle.RefreshState();
    // Riders and the driver take their places on the placed chassis.
    for (VehicleElement* e : vehicle.GetElements()) e->Reset();
}

bool VehiclePlacement::PlaceOnTerrain(Vehicle& vehicle, CollisionLib::Terrain& ground, float x, float z, float heading)
{
    CollisionLib::TerrainFollower* probe = ground.CreateFollowerAt(x, z);
    // Nothing of the vehicle has changed yet, so a false return leaves it where it was.
    if (!probe) return false;
    probe->Update({x, 0.0f, z});
    const ZUN::GVector3 point{x, probe->GetPosition().y, z};
    const ZUN::GVector3 normal = probe->GetSurfaceNormal();
    // Height and normal were copied out above, so the probe can go before they are used.
    MemDeleteObject(probe);
    // The followers come before the placement because its closing RefreshState updates the wheel
    // contacts.
    for (int i = 0; i < vehicle.GetWheelCount(); ++i) vehicle.GetWheel(i)->CreateTerrainFollower(ground);
    PlaceAtRest(vehicle, point, heading, normal);
    return true;
}

std::string VehiclePlacement::DescribeWorld(const Vehicle& vehicle)
{
    if (!VehicleStepper::IsCarriedBy(vehicle, vehicle.GetWorld()))
        return "world: no rigid bodies, the vehicle integrates its own frame";
    std::string shape = "a shape of its own";
    const ObjectProperties* record = vehicle.GetChassisRecord();
    const CollisionShapeProperties* p = record ? record->collisionShapeProperties : nullptr;
    char text[160];
    if (p && p->type == kBoxShapeType) {
        const ZUN::GVector3& size = static_cast<const BoxCollisionShapeProperties*>(p)->size;
        std::snprintf(text, sizeof(text), "box %.2f x %.2f x %.2f m", double(size.x), double(size.y), double(size.z));
        // Copied out because the last snprintf writes into the same buffer while reading shape.
        shape = text;
    } else if (p && p->type == kConvexHullShapeType) {
        shape = "convex hull";
    } else if (p && p->type == kMeshShapeType) {
        shape = "triangle mesh";
    } else if (p && p->type == kSphereShapeType) {
        shape = "sphere";
    } else if (p && p->type == kCapsuleShapeType) {
        shape = "capsule";
    }
    // Without a chassis record the mass prints as 0 and the shape keeps its general wording.
    std::snprintf(text, sizeof(text), "world: bullet, the chassis a rigid body (%.0f kg) of %s",
                  double(record ? record->mass : 0.0f), shape.c_str());
    return text;
}

} // namespace Physics
