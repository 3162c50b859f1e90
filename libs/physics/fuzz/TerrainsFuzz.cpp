// Fuzz entry for the terrains file reader: any bytes as an XML document. The read either
// succeeds or fails with a reason; every terrain record it binds belongs to its material,
// and each generator it made is evaluated once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TerrainBumpFunction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzTerrains.xml";
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* m : {"TARMAC", "GRAVEL", "GRASS"})
        if (!catalog->FindMaterial(ZUN::CObjectId(m))) catalog->AddMaterial(ZUN::CObjectId(m));
    if (!PutXmlDocument(kName, data, size)) return 0;

    Physics::WorldData world;
    Physics::BumpGeneratorTable* table = MemNew<Physics::BumpGeneratorTable>();
    world.bumpGenerators = table;
    if (table->Load(world, kName) && table->GetLastError().empty()) std::abort();
    for (size_t i = 0; i < CollisionLib::kMaxMaterials; ++i) {
        const Physics::TerrainProperties& t = world.terrains[i];
        if (t.IsBound() && size_t(t.material.index) != i) std::abort();
        if (t.m_bumpGenerator) {
            float h = 0.0f;
            t.m_bumpGenerator->Evaluate({1.25f, 0.5f, -3.75f}, {0.0f, 0.0f, 1.0f}, t, 15.0f, h);
        }
    }
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
