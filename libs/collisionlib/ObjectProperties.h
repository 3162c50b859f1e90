// The description of a body of the physics world (vehicle chassis, rider parts, detachable
// parts, collidable track objects); its member names are the keys of the physics data files.
#pragma once
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace Physics {

struct CollisionShapeProperties;
class CollisionShape;

// Bits of "collisionGroupType": the body answers camera rays and wheel ground rays.
constexpr int kCameraRayGroup = 0x40;
constexpr int kWheelRayGroup = 0x80;
// Bits of "collisionBehaviourType".
constexpr int kBehaviourPlaceFollower = 0x01 | 0x02; // setting the surface triangle places the follower
constexpr int kBehaviourTrigger = 0x08;            // no contact response; touching tells the world
constexpr int kBehaviourResting = 0x10;            // starts kinematic until a strong hit
constexpr int kBehaviourFragile = 0x20;            // starts kinematic; any contact releases it

struct ObjectProperties {
    ObjectProperties() = default;
    explicit ObjectProperties(float m) : mass(m) {}
    virtual ~ObjectProperties() = default;

    ZUN::CObjectId id;
    ZUN::CObjectId type;
    int collisionShapeType = 0;
    int collisionGroupType = 0;
    int collisionBehaviourType = 0;
    ZUN::CObjectId materialId;
    float mass = 0.0f; // 0 makes a static body
    ZUN::GVector3 inertia; // per unit mass; all zero: the shape computes it
    float friction = 0.0f; // 0: Bullet's 0.5
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.5f;
    CollisionShapeProperties* collisionShapeProperties = nullptr; // not owned
    // Filled by the owner: the shape built from the description, and the catalogue
    // material of "materialId".
    CollisionShape* collisionShape = nullptr;
    const CollisionLib::MaterialEntry* material = nullptr;
    ZUN::GVector3 graphicOriginOffset;
    ZUN_METADATA_DECLARE(ObjectProperties);
};

} // namespace Physics
