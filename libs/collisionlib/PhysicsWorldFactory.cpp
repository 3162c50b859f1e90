// The world factory and the loading of the shared physics data.
#include "libs/collisionlib/PhysicsWorldFactory.h"

#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldBuilder.h"

namespace Physics {

// Loads the shared physics data in stages and has the builder make worlds over it. CreateWorld
// runs LoadData first, which skips stages already loaded and stops at the first failure, so a
// later call resumes there. The data owns its parts and the factory owns the builder; worlds
// receive a pointer to the factory's data and must not outlive it.
WorldData::~WorldData()
{
    MemDeleteObject(bumpGenerators);
    MemDeleteObject(tyreCatalogues);
}

WorldFactory::WorldFactory() = default;
WorldFactory::~WorldFactory() { MemDeleteObject(m_poBuilder); }

void WorldFactory::SetBuilder(WorldBuilder* builder)
{
    if (!builder) return;
    // Setting the current builder again must not delete it, or the factory would keep a dangling
    // pointer.
    if (builder != m_poBuilder) MemDeleteObject(m_poBuilder);
    m_poBuilder = builder;
}

bool WorldFactory::LoadMaterialPhysics(const char* path, const CollisionLib::MaterialsCatalog& catalog)
{
    m_oData.materialPhysicsReport = MaterialPhysicsLoadReport{};
    MaterialPhysicsArray records;
    if (!m_pfnMaterialPhysicsReader(path, records)) {
        g_physicsLog.Log(1, "MaterialPhysics: %s cannot be read", path);
        m_oData.materialPhysicsReport.readFailed = true;
        // Leaving the flag false makes the next LoadData try this file again.
        m_oData.materialPhysicsLoaded = false;
        return true;
    }
    ApplyMaterialPhysics(records, catalog, m_oData.materialPhysics, m_oData.materialPhysicsReport);
    m_oData.materialPhysicsLoaded = true;
    return false;
}

bool WorldFactory::LoadData()
{
    m_sLoadError.clear();
    // Terrain records and bump generators belong to the vehicle simulation: without its
    // reader there is nothing to load yet.
    if (!m_oData.terrainsLoaded && m_oData.bumpGenerators) {
        bool failed = m_oData.bumpGenerators->Load(m_oData, m_sTerrainsPath.c_str());
        m_oData.terrainsLoaded = !failed;
        if (failed) {
            m_sLoadError = m_oData.bumpGenerators->LoadError();
            return true;
        }
    }
    if (!m_oData.materialPhysicsLoaded) {
        const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
        // A missing catalogue counts as a failure and is tested first, so it is never
        // dereferenced.
        if (!catalog || LoadMaterialPhysics(m_sMaterialPhysicsPath.c_str(), *catalog)) {
            m_sLoadError = std::string(m_sMaterialPhysicsPath.c_str()) + ": cannot be loaded";
            return true;
        }
    }
    // This stage has no loaded flag: the catalogues are read whenever they are empty, and skipped
    // when no part was supplied.
    if (m_oData.tyreCatalogues && m_oData.tyreCatalogues->IsEmpty() &&
        m_oData.tyreCatalogues->Load(m_oData, m_sTyresPath.c_str())) {
        m_sLoadError = m_oData.tyreCatalogues->LoadError();
        return true;
    }
    return false;
}

World* WorldFactory::CreateWorld()
{
    // The data loads even without a builder, so a null result does not mean that loading failed;
    // GetLoadError is empty in that case.
    if (LoadData() || !m_poBuilder) return nullptr;
    return m_poBuilder->Build(&m_oData);
}

} // namespace Physics
