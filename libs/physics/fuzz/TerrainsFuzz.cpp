// Fuzz entry for the terrains file reader: any bytes as an XML document. The read either
// succeeds or fails with a reason; every terrain record it binds belongs to its material,
// and each generator it made is evaluated once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RamDrive.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TerrainBumpFunction.h"
#include "libs/xmllib/XmlMng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzTerrains.xml";
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* m : {"TARMAC", "GRAVEL", "GRASS"})
        if (!catalog->FindMaterial(ZUN::CObjectId(m))) catalog->AddMaterial(ZUN::CObjectId(m));
    void* block = MemAllocAligned(size ? size : 1, 32);
    if (!block) return 0;
    if (size) std::memcpy(block, data, size);
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    if (!drive->AddFile(kName, block, int64_t(size), 0)) return 0;
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);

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
    drive->RemoveFile(kName);
    return 0;
}
