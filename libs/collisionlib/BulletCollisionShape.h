// The collision shapes of the Bullet world: each owns its Bullet shape, which bodies and the
// world read directly. The mesh also owns the vertex and index arrays its shape refers to.
#pragma once
#include <cstdint>

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "platform/engine/String.h"

class btCollisionShape;

namespace Physics {

class BulletCollisionShape : public CollisionShape {
public:
    // Takes ownership of the Bullet shape.
    explicit BulletCollisionShape(btCollisionShape* shape) : bulletShape(shape) {}
    ~BulletCollisionShape() override;

    btCollisionShape* bulletShape;
};

class BulletCollidableBox : public BulletCollisionShape {
public:
    using BulletCollisionShape::BulletCollisionShape;
};
class BulletCollidableSphere : public BulletCollisionShape {
public:
    using BulletCollisionShape::BulletCollisionShape;
};
class BulletCollidableCapsule : public BulletCollisionShape {
public:
    using BulletCollisionShape::BulletCollisionShape;
};
class BulletCollidableConvexHull : public BulletCollisionShape {
public:
    using BulletCollisionShape::BulletCollisionShape;
};

class BulletCollidableMesh : public BulletCollisionShape {
public:
    BulletCollidableMesh() : BulletCollisionShape(nullptr) {}
    ~BulletCollidableMesh() override;

    // Copies the description's triangles and builds the bounding-volume tree over them;
    // false with the reason when a triangle names a vertex the description does not have,
    // or memory could not be had. A trailing partial triangle is ignored.
    bool Build(const MeshCollisionShapeProperties& properties, ZUN::TString& o_error);

    ZUN::GVector3* vertices = nullptr;
    int32_t* indices = nullptr;
};

// A shape for the description, by its "type"; null for an unknown type, a mesh that names a
// vertex it does not have, or when memory could not be had (`o_psError`, when given,
// receives the reason).
CollisionShape* CreateBulletCollisionShape(const CollisionShapeProperties& properties, ZUN::TString* o_psError = nullptr);

} // namespace Physics
