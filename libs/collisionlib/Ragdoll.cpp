// Ragdolls imported from a serialised Bullet world.
#include "libs/collisionlib/Ragdoll.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletWorldImporter/btBulletWorldImporter.h>

#include <cstring>

#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletFileCheck.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/TrackFile.h"

namespace Physics {

namespace {

bool ReadInstallationFile(const char* path, std::vector<uint8_t>& o_bytes)
{
    ZUN::TString error;
    if (CollisionLib::ReadTrackFile(path, o_bytes, error)) return true;
    g_physicsLog.Log(1, "Ragdoll: %s", error.c_str());
    return false;
}

// Shared by all ragdolls and never null: SetRagdollFileReader puts the default back when handed
// null, so LoadData calls it unchecked.
DataFileReader g_fileReader = ReadInstallationFile;

// Damping of imported bodies, and of bodies once they join the world.
constexpr float kImportLinearDamping = 0.5f;
constexpr float kImportAngularDamping = 1.0f;
// Bullet keeps (1 - damping) of a velocity after a second: 0.3 leaves 70% of the linear speed and
// 0.99 leaves 1% of the spin, where the import's 1.0 stops spin at once.
constexpr float kActiveLinearDamping = 0.3f;
constexpr float kActiveAngularDamping = 0.99f;
// Bullet's parser compares names a few bytes past where it stands: the copy it parses
// ends in zero bytes.
constexpr size_t kParsePadding = 16;

} // namespace

void SetRagdollFileReader(DataFileReader reader) { g_fileReader = reader ? reader : ReadInstallationFile; }
DataFileReader GetRagdollFileReader() { return g_fileReader; }

Ragdoll::Ragdoll(btDiscreteDynamicsWorld* world, CollisionLib::Terrain* terrain, void* owner)
    : m_pOwner(owner), m_poWorld(world), m_poTerrain(terrain)
{
    m_oBindings.Reserve(100);
    m_oConstraints.Reserve(100);
    m_oBodies.Reserve(100);
}

// The importer owns the bodies and constraints; the arrays only borrow them. Everything must leave
// the world before deleteAllData frees it, constraints first because they refer to the bodies. The
// world has to outlive the ragdoll.
Ragdoll::~Ragdoll()
{
    if (m_poWorld) {
        for (btTypedConstraint* c : m_oConstraints) m_poWorld->removeConstraint(c);
        for (btRigidBody* b : m_oBodies) m_poWorld->removeRigidBody(b);
        BulletWorld::NoteFiltersChanged();
    }
    if (m_poImporter) {
        m_poImporter->deleteAllData();
        BulletDelete(m_poImporter);
    }
}

void Ragdoll::LoadData()
{
    std::vector<uint8_t> bytes;
    // No message here: the default reader has already logged the failure, and a replacement reader
    // has to report its own.
    if (!g_fileReader(kRagdollDataPath, bytes)) return;
    ZUN::TString error;
    if (!LoadFromMemory(bytes.data(), bytes.size(), &error))
        g_physicsLog.Log(1, "Ragdoll: %s not loaded: %s", kRagdollDataPath, error.c_str());
}

bool Ragdoll::LoadFromMemory(const void* data, size_t size, ZUN::TString* o_error)
{
    if (!BulletFileCheck::Check(data, size, o_error)) return false;
    if (!m_poImporter) {
        // With no world given, the importer creates the bodies without adding them to a
        // simulation; that waits for AddBody. Later loads reuse the same importer.
        m_poImporter = BulletNew<btBulletWorldImporter>(nullptr);
        if (!m_poImporter) {
            if (o_error) *o_error = "no memory for the importer";
            return false;
        }
    }
    ZUN::CGrowableArray<char> copy;
    if (!copy.Resize(size + kParsePadding)) {
        if (o_error) *o_error = "no memory for the file";
        return false;
    }
    std::memcpy(copy.Data(), data, size);
    std::memset(copy.Data() + size, 0, kParsePadding);
    // The importer keeps the bodies of earlier loads, so only the new ones are appended: with 11
    // present and 4 more loaded, the loop takes 11 to 14.
    const int before = m_poImporter->getNumRigidBodies();
    if (!m_poImporter->loadFileFromMemory(copy.Data(), int(size))) {
        if (o_error) *o_error = "Bullet could not read the file";
        return false;
    }
    for (int i = before; i < m_poImporter->getNumRigidBodies(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_poImporter->getRigidBodyByIndex(i));
        // A collision object that is no rigid body is skipped, so a body's index in m_oBodies can
        // differ from its index in the importer.
        if (!body) continue;
        body->setUserPointer(nullptr);
        body->setDamping(kImportLinearDamping, kImportAngularDamping);
        btCollisionShape* shape = body->getCollisionShape();
        if (shape && shape->isCompound()) {
            auto* compound = static_cast<btCompoundShape*>(shape);
            if (compound->getNumChildShapes() > 0) compound->getChildShape(0)->setMargin(0);
        }
        m_oBodies.PushBack(body);
    }
    return true;
}

// Loading does not fill m_oConstraints, so this must run before AddConstraints has anything to
// add. It starts from the importer's first constraint each time, so call it once, after the last
// load.
void Ragdoll::CollectConstraints()
{
    if (!m_poImporter) return;
    for (int i = 0; i < m_poImporter->getNumConstraints(); ++i) m_oConstraints.PushBack(m_poImporter->getConstraintByIndex(i));
}

void Ragdoll::AddBinding(const char* name, const ZUN::GMatrix& matrix, const ZUN::GVector3& offset)
{
    Binding binding;
    binding.name = name;
    binding.matrix = matrix;
    binding.offset = offset;
    m_oBindings.PushBack(binding);
}

int Ragdoll::FindBinding(const char* name) const
{
    if (!name) return -1;
    // Bindings without a name never match, and the first of several with the same name wins.
    for (size_t i = 0; i < m_oBindings.Count(); ++i)
        if (m_oBindings[i].name && std::strcmp(m_oBindings[i].name, name) == 0) return int(i);
    return -1;
}

int Ragdoll::FindBody(const char* boneName) const
{
    if (!boneName || std::strstr(boneName, "j_") || !m_poImporter) return -1;
    size_t length = std::strlen(boneName);
    ZUN::TString name = "bullet_";
    // "b_Head" looks for "bullet_Head"; a name of two characters or fewer looks for plain
    // "bullet_".
    if (length > 2) name += (boneName + 2);
    btRigidBody* body = m_poImporter->getRigidBodyByName(name.c_str());
    if (!body) return -1;
    size_t at = m_oBodies.IndexOf(body);
    return at < m_oBodies.Count() ? int(at) : -1;
}

void Ragdoll::GetBodyMatrix(int body, ZUN::GMatrix& o_matrix) const
{
    // The index is not checked here or in the other methods that take one: rule out FindBody's -1
    // with IsValidBody first.
    o_matrix = ToMatrix(m_oBodies[size_t(body)]->getWorldTransform());
}

void Ragdoll::SetBodyMatrix(int body, const ZUN::GMatrix& matrix)
{
    m_oBodies[size_t(body)]->setWorldTransform(FromMatrix(matrix));
}

void Ragdoll::AddBody(int body)
{
    btRigidBody* b = m_oBodies[size_t(body)];
    if (m_poWorld) m_poWorld->addRigidBody(b);
    BulletWorld::NoteFiltersChanged();
    // Replaces the import damping, and RemoveBody does not bring it back.
    b->setDamping(kActiveLinearDamping, kActiveAngularDamping);
}

void Ragdoll::RemoveBody(int body)
{
    // Bullet leaves the body's constraints in the world, so call RemoveConstraints first.
    if (m_poWorld) m_poWorld->removeRigidBody(m_oBodies[size_t(body)]);
    BulletWorld::NoteFiltersChanged();
}

void Ragdoll::AddConstraints()
{
    if (!m_poWorld) return;
    // A constraint on a body outside the world breaks Bullet's island building: such a
    // constraint waits until its bodies are added.
    auto inWorld = [](const btRigidBody& body) { return body.getWorldArrayIndex() >= 0 || body.isStaticObject(); };
    // Nothing retries a skipped constraint. After adding more bodies, call RemoveConstraints and
    // then this again, as Bullet does not check for a constraint added twice. The true stops
    // linked bodies from colliding with each other.
    for (btTypedConstraint* c : m_oConstraints)
        if (inWorld(c->getRigidBodyA()) && inWorld(c->getRigidBodyB())) m_poWorld->addConstraint(c, true);
}

void Ragdoll::RemoveConstraints()
{
    if (!m_poWorld) return;
    for (btTypedConstraint* c : m_oConstraints) m_poWorld->removeConstraint(c);
}

void Ragdoll::SetBindingMatrix(int binding, const ZUN::GMatrix& matrix) { m_oBindings[size_t(binding)].matrix = matrix; }

void Ragdoll::ApplyForce(int body, const ZUN::GVector3& force)
{
    // Forces add up until the world clears them after stepping, so a lasting push must be applied
    // again. This does not wake a sleeping body.
    m_oBodies[size_t(body)]->applyCentralForce(ToBt(force));
}

void Ragdoll::SetBodyVelocity(int body, const ZUN::GVector3& velocity)
{
    // Replaces the linear velocity and leaves the spin alone.
    m_oBodies[size_t(body)]->setLinearVelocity(ToBt(velocity));
}

} // namespace Physics
