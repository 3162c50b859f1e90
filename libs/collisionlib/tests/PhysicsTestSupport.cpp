// Helpers of the physics world tests.
#include "PhysicsTestSupport.h"

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btSerializer.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/LittleEndian.h"

namespace PhysicsTest {

namespace {

// The Put helpers append at the end of the buffer, low byte first, so the order of the calls is
// the layout of the file.
void Put32(std::vector<uint8_t>& b, uint32_t v) { ZUN::AppendLittleEndian(b, v); }
void PutF(std::vector<uint8_t>& b, float f) { ZUN::AppendLittleEndian(b, std::bit_cast<uint32_t>(f)); }
void Put16(std::vector<uint8_t>& b, uint16_t v) { ZUN::AppendLittleEndian(b, v); }
// Writes a fixed 64-byte field. At most 63 characters are copied into the zeroed array, so a
// longer name is cut and still ends in a zero.
void PutName(std::vector<uint8_t>& b, const char* s)
{
    char field[64] = {};
    std::strncpy(field, s, 63);
    b.insert(b.end(), field, field + 64);
}

// Stands where a neighbour's triangle index would go when an edge has no neighbour: plus 1 for the
// left side of the grid, 2 for the bottom, 3 for the top and 4 for the right.
constexpr uint32_t kBorder = 0x3FFFFF00u;

} // namespace

void EnsureBulletMemory() { SetupBulletMemory(0); }

// Lays out 28 bytes of header, 24 of bounds and a 4-byte vertex count, then 8 bytes per vertex, 48
// per triangle, the surface-name table and two 64-byte names per material. The vertices thus start
// at byte 56, an offset the spanning-triangles test computes for itself when it overwrites them.
std::vector<uint8_t> MakeGridAdj(const GridSpec& s)
{
    const int nx = s.cellsX, nz = s.cellsZ;
    const uint32_t triangles = uint32_t(2 * nx * nz);
    // Surface-name table: count, offsets, characters.
    std::vector<uint8_t> table;
    Put16(table, uint16_t(s.materials.size()));
    // The characters follow the count and one offset more than there are names. With TARMAC and
    // GRAVEL they start at 2 + 2 * 3 = 8, and the offsets are 8, 14 and 20.
    uint16_t offset = uint16_t(2 + 2 * (s.materials.size() + 1));
    for (const char* m : s.materials) {
        Put16(table, offset);
        offset = uint16_t(offset + std::strlen(m));
    }
    // The extra offset marks the end of the last name; names are stored without terminators, so a
    // length is the difference of two neighbouring offsets.
    Put16(table, offset);
    for (const char* m : s.materials) table.insert(table.end(), m, m + std::strlen(m));

    std::vector<uint8_t> b;
    b.reserve(64 + size_t(triangles) * 48 + size_t(nx + 1) * size_t(nz + 1) * 8 + table.size());
    for (char c : std::string_view("ADJ_DATA")) b.push_back(uint8_t(c));
    b.push_back(2);
    b.push_back(20);
    b.insert(b.end(), 6, 0);
    Put32(b, triangles);
    Put32(b, uint32_t(table.size()));
    Put32(b, uint32_t(s.materials.size()));
    // The far corner of the track: by default -10 + 10 * 2 = 10 on both axes.
    const float x1 = s.originX + float(nx) * s.cellSize, z1 = s.originZ + float(nz) * s.cellSize;
    const float y0 = s.height + s.slopeX * std::min(s.originX, x1), y1 = s.height + s.slopeX * std::max(s.originX, x1);
    PutF(b, s.originX);
    PutF(b, y0);
    PutF(b, s.originZ);
    PutF(b, x1);
    PutF(b, y1);
    PutF(b, z1);
    Put32(b, uint32_t((nx + 1) * (nz + 1)));
    // Only x and z are stored for a vertex; the height comes from the triangles' plane. Rows run
    // along x, the order vtx relies on.
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            PutF(b, s.originX + float(i) * s.cellSize);
            PutF(b, s.originZ + float(j) * s.cellSize);
        }
    // Plane y = slopeX * x + height: normal (-slopeX, 1, 0) normalised.
    const float len = std::sqrt(s.slopeX * s.slopeX + 1.0f);
    // Chosen so that nxv * x + nyv * y + d = 0 on the ground. Slope 0.1 and height 3 give about
    // (-0.0995, 0.9950) and d = -2.985, which is zero at x = 0, y = 3.
    const float nxv = -s.slopeX / len, nyv = 1.0f / len, d = -s.height * nyv;
    // Must match the order in which the loops below write the triangles. In a grid 10 cells wide,
    // cell (3, 2) holds triangles 46 and 47, and its first vertex is 2 * 11 + 3 = 25.
    auto tri = [nx](int i, int j, int k) { return uint32_t(2 * (j * nx + i) + k); };
    auto vtx = [nx](int i, int j) { return uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Without a slotOf function every cell uses the first material. A slot has to stay
            // below 1024, or its lower copy in the link word would run into the upper one.
            uint32_t slot = s.slotOf ? uint32_t(s.slotOf(i, j)) : 0u;
            for (int k = 0; k < 2; ++k) {
                // Edge e runs from v[e] to the next vertex, wrapping after the third. border[e] is
                // the triangle across it and partner[e] the number the same edge has in that
                // triangle, so both sides must agree: edge 0 here on the left is edge 2 of the
                // cell before. The vertex order of both triangles gives a normal pointing up.
                uint32_t border[3], partner[3], v[3];
                if (k == 0) {
                    // Left edge, diagonal, bottom edge.
                    border[0] = i > 0 ? tri(i - 1, j, 1) : kBorder + 1;
                    partner[0] = 2;
                    border[1] = tri(i, j, 1);
                    partner[1] = 0;
                    border[2] = j > 0 ? tri(i, j - 1, 1) : kBorder + 2;
                    partner[2] = 1;
                    v[0] = vtx(i, j);
                    v[1] = vtx(i, j + 1);
                    v[2] = vtx(i + 1, j);
                } else {
                    // Diagonal, top edge, right edge.
                    border[0] = tri(i, j, 0);
                    partner[0] = 1;
                    border[1] = j + 1 < nz ? tri(i, j + 1, 0) : kBorder + 3;
                    partner[1] = 2;
                    border[2] = i + 1 < nx ? tri(i + 1, j, 0) : kBorder + 4;
                    partner[2] = 0;
                    v[0] = vtx(i + 1, j);
                    v[1] = vtx(i, j + 1);
                    v[2] = vtx(i + 1, j + 1);
                }
                for (uint32_t e : border) Put32(b, e);
                PutF(b, nxv);
                PutF(b, nyv);
                PutF(b, 0.0f);
                PutF(b, d);
                // Two bits per partner edge, then the slot twice. The first triangle of a cell
                // packs 2, 0, 1 into 18 and the second 1, 2, 0 into 9; slot 1 adds 64 + 65536.
                uint32_t link = partner[0] | partner[1] << 2 | partner[2] << 4 | slot << 6 | slot << 16;
                Put32(b, link);
                PutF(b, -897655552.0f);
                for (uint32_t x : v) Put32(b, x);
            }
        }
    b.insert(b.end(), table.begin(), table.end());
    // One pair of names per material, in the order of the table above.
    for (const char* m : s.materials) {
        PutName(b, "grid");
        PutName(b, m);
    }
    return b;
}

// Returns null when the loader reports anything but 0.
std::unique_ptr<CXR_AdjMap> MakeGridMap(const GridSpec& spec)
{
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* m : spec.materials) catalog->AddMaterial(ZUN::CObjectId(m));
    std::vector<uint8_t> bytes = MakeGridAdj(spec);
    auto map = std::make_unique<CXR_AdjMap>();
    if (map->LoadFromMemory(bytes.data(), bytes.size()) != 0) return nullptr;
    return map;
}

// Builds a throwaway world that is never stepped, so the bodies are written in exactly the pose
// set here.
std::vector<uint8_t> MakeRagdollFile()
{
    EnsureBulletMemory();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btDefaultSerializer serializer;
    const char* names[3] = {"bullet_Pelvis", "bullet_Spine", "bullet_Head"};
    btCapsuleShape* capsules[3];
    btCompoundShape* compounds[3];
    btDefaultMotionState* states[3];
    btRigidBody* bodies[3];
    for (int i = 0; i < 3; ++i) {
        capsules[i] = new btCapsuleShape(0.15f, 0.3f);
        compounds[i] = new btCompoundShape();
        compounds[i]->addChildShape(btTransform::getIdentity(), capsules[i]);
        btVector3 inertia(0, 0, 0);
        compounds[i]->calculateLocalInertia(2.0f, inertia);
        // Centres at heights 1.0, 1.5 and 2.0.
        states[i] = new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f + 0.5f * i, 0)));
        bodies[i] = new btRigidBody(2.0f, states[i], compounds[i], inertia);
        world.addRigidBody(bodies[i]);
        // The serializer finds names by pointer while it writes, so they have to be registered
        // before serialize runs.
        serializer.registerNameForPointer(bodies[i], names[i]);
    }
    // The joint lies 0.25 above the lower body's centre and 0.25 below the upper one's. For the
    // first pair both give 1.25, so the joints start without any error to correct.
    btTransform a(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0));
    btTransform b(btQuaternion::getIdentity(), btVector3(0, -0.25f, 0));
    auto* hinge = new btHingeConstraint(*bodies[0], *bodies[1], a, b);
    auto* twist = new btConeTwistConstraint(*bodies[1], *bodies[2], a, b);
    // The flag turns off collisions between the joined bodies; the capsules are 0.6 long at a
    // spacing of 0.5 and overlap.
    world.addConstraint(hinge, true);
    world.addConstraint(twist, true);
    world.serialize(&serializer);
    const uint8_t* bytes = serializer.getBufferPointer();
    // Copied because the buffer belongs to the serializer and goes with it on return.
    std::vector<uint8_t> file(bytes, bytes + serializer.getCurrentBufferSize());
    // Bullet's world does not own what was added to it. Constraints refer to bodies, and bodies to
    // motion states and shapes, so each is deleted before what it refers to.
    world.removeConstraint(twist);
    world.removeConstraint(hinge);
    delete twist;
    delete hinge;
    for (int i = 0; i < 3; ++i) {
        world.removeRigidBody(bodies[i]);
        delete bodies[i];
        delete states[i];
        delete compounds[i];
        delete capsules[i];
    }
    return file;
}

// The entry is stored under the material's catalogue index, and a later call replaces it. A name
// the catalogue lacks is silently ignored, so the material must have been added first, as
// MakeGridMap does.
void SetMaterialPhysics(Physics::WorldData& data, const char* material, float friction, float restitution)
{
    const CollisionLib::MaterialEntry* entry =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(material));
    if (!entry) return;
    data.materialPhysics[entry->index] = {entry->id, friction, restitution};
}

// The map comes before the material physics because loading it fills the catalogue. The world
// receives a pointer to the data member, which is how a test can still change a surface's friction
// afterwards.
TestWorld::TestWorld(const GridSpec& spec)
{
    EnsureBulletMemory();
    map = MakeGridMap(spec);
    for (const char* m : spec.materials) SetMaterialPhysics(data, m, 1.0f, 0.0f);
    world = MemNew<Physics::BulletWorld>(&data, Physics::BulletWorld::kDefaultPoolSize,
                                         Physics::BulletWorld::kDefaultPoolSize);
    world->SetFixedStep(1.0f / 60.0f);
    world->SetTerrain(map.get());
}

// Objects go before the shapes they use, and shapes before their descriptions; the map and data
// are members and outlive the world. Objects in the list are removed here again, so a test that
// takes one out adds it back, and one that swaps the terrain restores the map.
TestWorld::~TestWorld()
{
    for (Physics::Object* o : objects) {
        world->RemoveObject(o);
        MemDeleteObject(o);
    }
    for (Physics::CollisionShape* s : shapes) MemDeleteObject(s);
    for (Physics::CollisionShapeProperties* p : shapeProperties) delete p;
    world->RemoveTerrain(map.get());
    MemDeleteObject(world);
}

// Creates a shape only when the description has none, and stores it in p, so using p again shares
// it. A ready-made shape is not recorded and the destructor does not free it.
Physics::BulletObject* TestWorld::AddBody(Physics::ObjectProperties& p, const ZUN::GVector3& position, bool report)
{
    if (p.collisionShapeProperties && !p.collisionShape) {
        p.collisionShape = world->CreateCollisionShape(*p.collisionShapeProperties);
        shapes.push_back(p.collisionShape);
    }
    auto* object = Physics::BulletObject::From(world->CreateObject(p, nullptr));
    // Placed before it is added, so that it enters the world at its position.
    object->Teleport(position, ZUN::GQuaternion::IDENTITY);
    world->AddObject(object, report, 0);
    // A free body added at rest would fall asleep at once: the tests set it moving.
    if (p.mass > 0.0f && !(p.collisionBehaviourType & (Physics::kBehaviourResting | Physics::kBehaviourFragile)))
        object->Activate();
    objects.push_back(object);
    return object;
}

// Bypasses AddBody: the pose comes from the frame, so there is no teleport, and no activation
// either; a test calls Activate itself if it needs it.
Physics::Object* TestWorld::AddDrivenSphere(CIReference& frame, float radius, float mass, bool report)
{
    auto* shape = new Physics::SphereCollisionShapeProperties;
    shape->radius = radius;
    // Kept until the destructor, since the object description points to it.
    shapeProperties.push_back(shape);
    Physics::ObjectProperties p(mass);
    p.collisionShapeProperties = shape;
    p.collisionShape = world->CreateCollisionShape(*shape);
    shapes.push_back(p.collisionShape);
    Physics::Object* driven = world->CreateObject(p, &frame);
    world->AddObject(driven, report, 0);
    objects.push_back(driven);
    return driven;
}

Physics::BulletObject* TestWorld::AddSphere(float radius, float mass, const ZUN::GVector3& position, bool report,
                                            float friction)
{
    auto* shape = new Physics::SphereCollisionShapeProperties;
    shape->radius = radius;
    shapeProperties.push_back(shape);
    Physics::ObjectProperties p(mass);
    p.collisionShapeProperties = shape;
    p.friction = friction;
    return AddBody(p, position, report);
}

// The size is in full edge lengths: a 1 m box has its corners 0.5 from the centre. AddBody does
// not activate a box of mass 0 or one with resting or fragile behaviour.
Physics::BulletObject* TestWorld::AddBox(const ZUN::GVector3& size, float mass, const ZUN::GVector3& position,
                                         bool report, int groupType, int behaviour)
{
    auto* shape = new Physics::BoxCollisionShapeProperties;
    shape->size = size;
    shapeProperties.push_back(shape);
    Physics::ObjectProperties p(mass);
    p.collisionShapeProperties = shape;
    p.collisionGroupType = groupType;
    p.collisionBehaviourType = behaviour;
    return AddBody(p, position, report);
}

// Each pass is one fixed step of 1/60 s, so a count of 120 covers two seconds; a count of zero
// does nothing.
void TestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) world->Step();
}

} // namespace PhysicsTest
