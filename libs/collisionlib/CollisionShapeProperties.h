// The shape descriptions of bodies, read from the physics data files or built by their
// owners: a box, sphere, capsule, convex hull or triangle mesh, told apart by "type".
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"

namespace Physics {

// The value of "type" for each kind: the 32-bit hash of the kind's name.
inline constexpr uint32_t kBoxShapeType = ZUN::Hash32("Box");
inline constexpr uint32_t kSphereShapeType = ZUN::Hash32("Sphere");
inline constexpr uint32_t kConvexHullShapeType = ZUN::Hash32("ConvexHull");
inline constexpr uint32_t kMeshShapeType = ZUN::Hash32("Mesh");
inline constexpr uint32_t kCapsuleShapeType = ZUN::Hash32("Capsule");

struct CollisionShapeProperties {
    virtual ~CollisionShapeProperties() = default;

    uint32_t type = 0;
    // Build a convex hull from the graphic model's vertices instead of this geometry.
    bool preferGfxDataIfAvailable = false;
    ZUN_METADATA_DECLARE(CollisionShapeProperties);
};

struct BoxCollisionShapeProperties : CollisionShapeProperties {
    BoxCollisionShapeProperties() { type = kBoxShapeType; }
    ZUN::GVector3 size; // full extents
    ZUN_METADATA_DECLARE(BoxCollisionShapeProperties);
};

struct SphereCollisionShapeProperties : CollisionShapeProperties {
    SphereCollisionShapeProperties() { type = kSphereShapeType; }
    float radius = 0.0f;
    ZUN_METADATA_DECLARE(SphereCollisionShapeProperties);
};

struct ConvexHullCollisionShapeProperties : CollisionShapeProperties {
    ConvexHullCollisionShapeProperties() { type = kConvexHullShapeType; }
    ZUN::CGrowableArray<ZUN::GVector3> vertices;
    ZUN_METADATA_DECLARE(ConvexHullCollisionShapeProperties);
};

struct MeshCollisionShapeProperties : CollisionShapeProperties {
    MeshCollisionShapeProperties() { type = kMeshShapeType; }
    ZUN::CGrowableArray<ZUN::GVector3> vertices;
    ZUN::CGrowableArray<int32_t> indices; // three per triangle
    ZUN_METADATA_DECLARE(MeshCollisionShapeProperties);
};

struct CapsuleCollisionShapeProperties : CollisionShapeProperties {
    CapsuleCollisionShapeProperties() { type = kCapsuleShapeType; }
    float radius = 0.0f;
    float height = 0.0f; // length of the cylinder between the two caps
    ZUN_METADATA_DECLARE(CapsuleCollisionShapeProperties);
};

} // namespace Physics
