// The record a rigid body's user pointer points to: the body's terrain follower and triangle
// hint (read by the terrain collision), its owner object and surface material (read by the
// collision reports). Only bodies a BulletObject made carry one: BulletObject::RecordOf
// tells them from bodies whose user pointer is someone else's.
#pragma once

namespace CollisionLib {
class TerrainFollower;
struct MaterialEntry;
} // namespace CollisionLib

namespace Physics {

class BulletObject;

struct BodyRecord {
    CollisionLib::TerrainFollower* follower = nullptr; // owned by the object
    int triangleIndex = -1;                             // hint for the first terrain contact; -1 none
    BulletObject* owner = nullptr;
    const CollisionLib::MaterialEntry* material = nullptr;
    void* userData = nullptr;
};

} // namespace Physics
