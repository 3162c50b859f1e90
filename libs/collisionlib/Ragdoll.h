// A ragdoll: rigid bodies and constraints taken from the serialised Bullet world
// "Data/Physics/ragdollData.bullet", named after a skeleton's bones, and the bindings that
// tie bones to them. The physics world keeps its ragdolls and drives them by index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

class btBulletWorldImporter;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTypedConstraint;

namespace CollisionLib {
class Terrain;
}

namespace Physics {

// The installation file the ragdolls come from.
inline constexpr const char* kRagdollDataPath = "Data/Physics/ragdollData.bullet";

// Reads a whole file of the installation (a path inside the data root) into memory; false
// when it cannot be read. By default the game's file layer (archives, then loose files).
using DataFileReader = bool (*)(const char* dataPath, std::vector<uint8_t>& o_bytes);
// Null restores the file layer.
void SetRagdollFileReader(DataFileReader reader);
DataFileReader GetRagdollFileReader();

class Ragdoll {
public:
    struct Binding {
        const char* name = nullptr; // kept, not copied
        ZUN::GMatrix matrix;
        ZUN::GVector3 offset;
    };

    Ragdoll(btDiscreteDynamicsWorld* world, CollisionLib::Terrain* terrain, void* owner);
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;
    // Takes its bodies and constraints out of the world and deletes everything imported.
    ~Ragdoll();

    // Reads the ragdoll file through the file reader and imports it; a file that cannot be
    // read gives a ragdoll without bodies.
    void LoadData();
    // Imports a serialised Bullet world from memory: only a file whose structure checks out
    // reaches Bullet's parser. False (nothing imported) otherwise, with the reason.
    bool LoadFromMemory(const void* data, size_t size, ZUN::TString* o_error = nullptr);
    // Appends every constraint the import holds.
    void CollectConstraints();

    void AddBinding(const char* name, const ZUN::GMatrix& matrix, const ZUN::GVector3& offset);
    int FindBinding(const char* name) const;
    // The body named "bullet_" and the bone name without its first two characters; -1 for
    // names containing "j_" (joints have no body).
    int FindBody(const char* boneName) const;
    bool IsValidBody(int body) const { return body >= 0 && size_t(body) < m_oBodies.Count(); }
    bool IsValidBinding(int binding) const { return binding >= 0 && size_t(binding) < m_oBindings.Count(); }

    void GetBodyMatrix(int body, ZUN::GMatrix& o_matrix) const;
    void SetBodyMatrix(int body, const ZUN::GMatrix& matrix);
    void AddBody(int body);
    void RemoveBody(int body);
    void AddConstraints();
    void RemoveConstraints();
    void SetBindingMatrix(int binding, const ZUN::GMatrix& matrix);
    void ApplyForce(int body, const ZUN::GVector3& force);
    void SetBodyVelocity(int body, const ZUN::GVector3& velocity);

    size_t GetBodyCount() const { return m_oBodies.Count(); }
    size_t GetConstraintCount() const { return m_oConstraints.Count(); }
    btRigidBody* GetBody(int body) const { return m_oBodies[size_t(body)]; }
    const Binding& GetBinding(int binding) const { return m_oBindings[size_t(binding)]; }
    void* GetOwner() const { return m_pOwner; }

private:
    ZUN::CGrowableArray<Binding> m_oBindings;
    ZUN::CGrowableArray<btTypedConstraint*> m_oConstraints;
    ZUN::CGrowableArray<btRigidBody*> m_oBodies;
    btBulletWorldImporter* m_poImporter = nullptr;
    void* m_pOwner;
    btDiscreteDynamicsWorld* m_poWorld;
    CollisionLib::Terrain* m_poTerrain;
};

} // namespace Physics
