// Helpers of the physics world tests: the physics pool set up before any Bullet object, a
// flat or sloped grid track built as ".adj" bytes, and a world over it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/ReferenceFrame.h"

namespace PhysicsTest {

// Sets the process pool up once (Bullet's hooks must be in place before its first object).
void EnsureBulletMemory();

struct GridSpec {
    int cellsX = 10;
    int cellsZ = 10;
    float cellSize = 2.0f;
    float originX = -10.0f;
    float originZ = -10.0f;
    float height = 0.0f;
    float slopeX = 0.0f; // ground height rises by this per metre of x
    // Surface names; the cell (i, j) uses name slotOf(i, j).
    std::vector<const char*> materials{"TARMAC"};
    std::function<int(int, int)> slotOf;
};

// The ".adj" bytes (version 2) of a grid track whose outer edges are borders.
std::vector<uint8_t> MakeGridAdj(const GridSpec& spec);
// A loaded grid map; its materials are added to the catalogue first.
std::unique_ptr<CXR_AdjMap> MakeGridMap(const GridSpec& spec);

// A small ragdoll serialised by Bullet's own serializer: bodies "bullet_Pelvis",
// "bullet_Spine" and "bullet_Head" (compound shapes of one capsule each) joined by a hinge
// and a cone twist.
std::vector<uint8_t> MakeRagdollFile();

// Material physics for the catalogue's materials: friction and restitution by name.
void SetMaterialPhysics(Physics::WorldData& data, const char* material, float friction, float restitution);

// A world over its own data and a grid track, stepping at 1/60 s; destroyed in order.
struct TestWorld {
    explicit TestWorld(const GridSpec& spec = GridSpec());
    ~TestWorld();

    // A body with the description, added to the world; kept and removed at the end.
    Physics::BulletObject* AddSphere(float radius, float mass, const ZUN::GVector3& position, bool report = false,
                                     float friction = 0.0f);
    Physics::BulletObject* AddBox(const ZUN::GVector3& size, float mass, const ZUN::GVector3& position,
                                  bool report = false, int groupType = 0, int behaviour = 0);
    Physics::BulletObject* AddBody(Physics::ObjectProperties& properties, const ZUN::GVector3& position, bool report);
    // A sphere body that follows the frame (the world synchronises it with the frame).
    Physics::Object* AddDrivenSphere(CIReference& frame, float radius, float mass, bool report);
    void Step(int count);

    Physics::WorldData data;
    std::unique_ptr<CXR_AdjMap> map;
    Physics::BulletWorld* world = nullptr;
    std::vector<Physics::Object*> objects;
    std::vector<Physics::CollisionShape*> shapes;
    std::vector<Physics::CollisionShapeProperties*> shapeProperties;
};

} // namespace PhysicsTest
