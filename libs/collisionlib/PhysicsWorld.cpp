// The world without dynamics: the data every world shares and neutral answers.
#include "libs/collisionlib/PhysicsWorld.h"

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/Memory.h"

namespace Physics {

// Takes what a world needs from the shared data once, at construction, and answers material
// lookups from it. The world keeps pointers into that data, so the data must outlive it; with null
// data they stay null.
World::World(WorldData* data) : m_poPhysicsData(data)
{
    if (!data) return;
    for (TerrainProperties& terrain : data->terrains)
        if (terrain.IsBound()) {
            m_poDefaultTerrain = &terrain;
            break;
        }
    m_poMaterialPhysics = data->materialPhysics;
    m_poTyreCatalogues = data->tyreCatalogues;
}

World::~World() = default;

Object* World::CreateObject(const ObjectProperties&, CIReference* referenceFrame)
{
    return MemNew<Object>(referenceFrame);
}

const MaterialPhysicsProperties* World::GetMaterialPhysics(const CollisionLib::MaterialEntry* material) const
{
    // The index is checked for being negative before the cast to size_t, and the last valid slot
    // is kMaxMaterials - 1.
    if (!m_poMaterialPhysics || !material || material->index < 0 ||
        size_t(material->index) >= CollisionLib::kMaxMaterials)
        return nullptr;
    return &m_poMaterialPhysics[material->index];
}

} // namespace Physics
