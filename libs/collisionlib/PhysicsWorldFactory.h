// Makes the race's physics world: configured once at start-up with a builder, it loads the
// physics data every world shares ("Data/Physics/Terrains.xml", "MaterialPhysics.xml" and
// "TyresCatalogCollection.xml") and hands out worlds built over it.
#pragma once
#include "libs/collisionlib/MaterialPhysics.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/Singleton.h"
#include "platform/engine/String.h"

namespace Physics {

class World;
class WorldBuilder;

// Reads the material physics file (a data path) into its records; false when it cannot be
// read. The XML loader supplies it.
using MaterialPhysicsReader = bool (*)(const char* dataPath, MaterialPhysicsArray& o_records);

class WorldFactory : public ZUN::TSingleton<WorldFactory> {
public:
    WorldFactory();
    ~WorldFactory() override;

    // Takes ownership; a null builder is ignored.
    void SetBuilder(WorldBuilder* builder);
    // Null restores the metadata XML loader.
    void SetMaterialPhysicsReader(MaterialPhysicsReader reader)
    {
        m_pfnMaterialPhysicsReader = reader ? reader : ReadMaterialPhysicsFile;
    }
    // Loads, in this order and only what is not loaded yet: terrains, material physics,
    // tyre catalogues. True when a load failed (the later ones are not tried).
    bool LoadData();
    // Why the last LoadData failed: the file and the key or what was wrong.
    const std::string& GetLoadError() const { return m_sLoadError; }
    // A new world over the shared data, owned by the caller; null when the data does not
    // load or no world can be built.
    World* CreateWorld();

    // The material physics load over the catalogue (true on failure): an element naming an
    // unknown material is skipped and reported, a material the file does not name gets the
    // default friction and is reported.
    bool LoadMaterialPhysics(const char* path, const CollisionLib::MaterialsCatalog& catalog);

    WorldData& GetData() { return m_oData; }
    WorldBuilder* GetBuilder() const { return m_poBuilder; }

    static constexpr const char* kTerrainsPath = "Data/Physics/Terrains.xml";
    static constexpr const char* kMaterialPhysicsPath = "Data/Physics/MaterialPhysics.xml";
    static constexpr const char* kTyresPath = "Data/Physics/TyresCatalogCollection.xml";

private:
    WorldBuilder* m_poBuilder = nullptr;
    WorldData m_oData;
    ZUN::TFixedStringA<256> m_sTerrainsPath{kTerrainsPath};
    ZUN::TFixedStringA<256> m_sMaterialPhysicsPath{kMaterialPhysicsPath};
    ZUN::TFixedStringA<256> m_sTyresPath{kTyresPath};
    MaterialPhysicsReader m_pfnMaterialPhysicsReader = ReadMaterialPhysicsFile;
    std::string m_sLoadError;
};

} // namespace Physics
