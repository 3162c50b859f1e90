// A body's collision geometry built from its shape description; the world makes it and the
// body's owner keeps it alive as long as a body uses it.
#pragma once

namespace Physics {

class CollisionShape {
public:
    CollisionShape() = default;
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;
    virtual ~CollisionShape() = default;
};

} // namespace Physics
