// How the shape descriptions describe themselves to the metadata loader: "type" holds the
// 32-bit hash of the kind's name and picks the description to create.
#include "libs/collisionlib/CollisionShapeProperties.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Names the field that selects a shape kind; each registration below links back here through
// Parent and gives, through StructId, the value that selects it. A new kind needs both, with an id
// no other kind uses.
ZUN_METADATA_DEFINE(CollisionShapeProperties, "Physics::CollisionShapeProperties")
{
    c.StructIdProperty("type");
    // The selecting key is also bound as an ordinary member, so the description itself carries its
    // kind.
    c.Member("type", &CollisionShapeProperties::type).Kind(ZUN::Metadata::kTypeHash);
    c.Member("preferGfxDataIfAvailable", &CollisionShapeProperties::preferGfxDataIfAvailable);
}

ZUN_METADATA_DEFINE(BoxCollisionShapeProperties, "Physics::BoxCollisionShapeProperties")
{
    c.Parent<CollisionShapeProperties>().StructId(kBoxShapeType);
    c.Member("size", &BoxCollisionShapeProperties::size);
}

ZUN_METADATA_DEFINE(SphereCollisionShapeProperties, "Physics::SphereCollisionShapeProperties")
{
    c.Parent<CollisionShapeProperties>().StructId(kSphereShapeType);
    c.Member("radius", &SphereCollisionShapeProperties::radius);
}

ZUN_METADATA_DEFINE(ConvexHullCollisionShapeProperties, "Physics::ConvexHullCollisionShapeProperties")
{
    c.Parent<CollisionShapeProperties>().StructId(kConvexHullShapeType);
    // Points alone are enough here, because they determine their convex hull; the mesh below also
    // needs indices to say how its vertices connect.
    c.Member("vertices", &ConvexHullCollisionShapeProperties::vertices);
}

ZUN_METADATA_DEFINE(MeshCollisionShapeProperties, "Physics::MeshCollisionShapeProperties")
{
    c.Parent<CollisionShapeProperties>().StructId(kMeshShapeType);
    c.Member("vertices", &MeshCollisionShapeProperties::vertices);
    c.Member("indices", &MeshCollisionShapeProperties::indices);
}

ZUN_METADATA_DEFINE(CapsuleCollisionShapeProperties, "Physics::CapsuleCollisionShapeProperties")
{
    c.Parent<CollisionShapeProperties>().StructId(kCapsuleShapeType);
    // The sphere uses the same key, but each binds its own field, so "type" decides which one a
    // "radius" fills.
    c.Member("radius", &CapsuleCollisionShapeProperties::radius);
    c.Member("height", &CapsuleCollisionShapeProperties::height);
}

} // namespace Physics
