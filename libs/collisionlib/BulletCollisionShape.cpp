// Building the Bullet shapes of body descriptions.
#include "libs/collisionlib/BulletCollisionShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/PhysicsLog.h"

namespace Physics {

namespace {

// Hull points closer than this to an earlier point of the description add nothing.
constexpr float kHullPointTolerance = 0.001f;

} // namespace

// BulletDelete ignores null, so this also works for a mesh whose shape was never built or was
// already released by the derived destructor.
BulletCollisionShape::~BulletCollisionShape() { BulletDelete(bulletShape); }

BulletCollidableMesh::~BulletCollidableMesh()
{
    // A Bullet triangle mesh shape does not delete its mesh interface, so the interface is fetched
    // and deleted here while the shape can still name it.
    if (bulletShape && bulletShape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        BulletDelete(static_cast<btBvhTriangleMeshShape*>(bulletShape)->getMeshInterface());
    BulletDelete(bulletShape);
    // The base destructor runs next and deletes bulletShape again unless it is null.
    bulletShape = nullptr;
    MemFreeAlignedBlock(vertices);
    MemFreeAlignedBlock(indices);
}

// Meant for one call per object, since a second would overwrite the pointers without freeing what
// they hold. After a failure the object keeps whatever was allocated, and its destructor frees it.
bool BulletCollidableMesh::Build(const MeshCollisionShapeProperties& properties, ZUN::TString& o_error)
{
    size_t vertexCount = properties.vertices.Count();
    // Integer division drops a partial triangle: 8 indices give 2 triangles, and the last two
    // indices are neither checked nor copied.
    size_t triangleCount = properties.indices.Count() / 3;
    // Bullet reads the vertices the indices name without a check.
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        const int32_t index = properties.indices[i];
        if (index < 0 || size_t(index) >= vertexCount) {
            o_error = "mesh shape: triangle " + std::to_string(i / 3) + " names vertex " + std::to_string(index) +
                      " of " + std::to_string(vertexCount);
            return false;
        }
    }
    // Bullet takes both counts as int, so the casts below depend on this limit.
    if (vertexCount > size_t(INT32_MAX) || triangleCount > size_t(INT32_MAX)) {
        o_error = "mesh shape: too many vertices or triangles";
        return false;
    }
    // btIndexedMesh stores pointers, not data, so the shape needs copies that live as long as it
    // does.
    vertices = static_cast<ZUN::GVector3*>(MemAllocAlignedBlock(vertexCount * sizeof(ZUN::GVector3), 32));
    indices = static_cast<int32_t*>(MemAllocAlignedBlock(triangleCount * 3 * sizeof(int32_t), 32));
    if (!vertices || !indices) {
        o_error = "mesh shape: out of memory";
        return false;
    }
    if (vertexCount) std::memcpy(vertices, properties.vertices.Data(), vertexCount * sizeof(ZUN::GVector3));
    if (triangleCount) std::memcpy(indices, properties.indices.Data(), triangleCount * 3 * sizeof(int32_t));

    btIndexedMesh mesh;
    mesh.m_numTriangles = int(triangleCount);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices);
    mesh.m_triangleIndexStride = 3 * sizeof(int32_t);
    mesh.m_numVertices = int(vertexCount);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices);
    // Bullet steps by this stride and reads three floats at each step, so the coordinates must
    // lead the vector.
    mesh.m_vertexStride = sizeof(ZUN::GVector3);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    auto* array = BulletNew<btTriangleIndexVertexArray>();
    if (!array) {
        o_error = "mesh shape: out of memory";
        return false;
    }
    array->addIndexedMesh(mesh, PHY_INTEGER);
    // The flags ask for quantized bounds and for the tree to be built at once, which reads the
    // vertices and indices, so both must already be filled.
    bulletShape = BulletNew<btBvhTriangleMeshShape>(array, true, true);
    if (!bulletShape) {
        // The destructor reaches the array only through the shape, so without one it must be
        // deleted here.
        BulletDelete(array);
        o_error = "mesh shape: out of memory";
        return false;
    }
    return true;
}

CollisionShape* CreateBulletCollisionShape(const CollisionShapeProperties& properties, ZUN::TString* o_psError)
{
    // The type value alone picks the cast, so a description must really be of the class its type
    // stands for.
    switch (properties.type) {
    case kBoxShapeType: {
        const auto& box = static_cast<const BoxCollisionShapeProperties&>(properties);
        // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
        return MemNewOwning<BulletCollidableBox>(BulletNew<btBoxShape>(ToBt(box.size * 0.5f)));
    }
    case kSphereShapeType: {
        const auto& sphere = static_cast<const SphereCollisionShapeProperties&>(properties);
        return MemNewOwning<BulletCollidableSphere>(BulletNew<btSphereShape>(sphere.radius));
    }
    case kConvexHullShapeType: {
        const auto& hull = static_cast<const ConvexHullCollisionShapeProperties&>(properties);
        auto* shape = BulletNew<btConvexHullShape>(nullptr, 0, int(sizeof(btVector3)));
        if (!shape) return nullptr;
        const float tolerance2 = kHullPointTolerance * kHullPointTolerance;
        for (size_t i = 0; i < hull.vertices.Count(); ++i) {
            // Skipped points count as earlier ones too: with points at 0, 0.0008 and 0.0016 on one
            // axis, the third is dropped for being near the second, leaving only the first.
            bool nearEarlier = false;
            for (size_t j = 0; j < i && !nearEarlier; ++j)
                nearEarlier = (hull.vertices[i] - hull.vertices[j]).LengthSq() < tolerance2;
            // Passing false puts off the bounds update, so recalcLocalAabb must follow the loop.
            if (!nearEarlier) shape->addPoint(ToBt(hull.vertices[i]), false);
        }
        shape->recalcLocalAabb();
        return MemNewOwning<BulletCollidableConvexHull>(shape);
    }
    case kMeshShapeType: {
        auto* result = MemNew<BulletCollidableMesh>();
        ZUN::TString error;
        if (result && !result->Build(static_cast<const MeshCollisionShapeProperties&>(properties), error)) {
            g_physicsLog.Log(1, "%s", error.c_str());
            if (o_psError) *o_psError = error;
            MemDeleteObject(result);
            return nullptr;
        }
        return result;
    }
    case kCapsuleShapeType: {
        const auto& capsule = static_cast<const CapsuleCollisionShapeProperties&>(properties);
        // Bullet's capsule height runs between the cap centres: radius 0.5 and height 1 stand 2
        // tall, along Y.
        return MemNewOwning<BulletCollidableCapsule>(BulletNew<btCapsuleShape>(capsule.radius, capsule.height));
    }
    default:
        return nullptr;
    }
}

} // namespace Physics

