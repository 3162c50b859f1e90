// The terrain base: surface tables, bounds and the class ids the collision code tells the
// three kinds apart by; and the track loading step's choice of kind by file extension.
#include "libs/collisionlib/Terrain.h"

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/MultiHeighMapTerrain.h"

namespace CollisionLib {

namespace {
// Computed once at start-up and kept, as the collision code compares them every contact.
const ZUN::CObjectId s_oAdjTerrainId("AdjTerrain");
const ZUN::CObjectId s_oHeightmapTerrainId("HeightmapTerrain");
const ZUN::CObjectId s_oMultiHeightmapTerrainId("MultiHeightmapTerrain");

bool EndsWithNoCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && ZUN::EqualsNoCaseAscii(text.substr(text.size() - tail.size()), tail);
}

// A new terrain of the given kind loaded from the file; null with the reason when it does
// not load.
template <typename Map, typename Load>
Terrain* LoadNew(const char* path, ZUN::TString& o_error, Load load)
{
    Map* map = MemNew<Map>();
    if (map && !load(*map, path)) {
        o_error = map->GetLoadError();
        MemDeleteObject(map);
        return nullptr;
    }
    return map;
}
} // namespace

const ZUN::CObjectId& GetAdjTerrainClassId() { return s_oAdjTerrainId; }
const ZUN::CObjectId& GetHeightmapTerrainClassId() { return s_oHeightmapTerrainId; }
const ZUN::CObjectId& GetMultiHeightmapTerrainClassId() { return s_oMultiHeightmapTerrainId; }

Terrain::Terrain(const ZUN::CObjectId& classId, const ZUN::GVector3& boundsMin, const ZUN::GVector3& boundsMax)
    : m_vBoundsMin(boundsMin), m_vBoundsMax(boundsMax), m_oClassId(classId)
{
}

Terrain::~Terrain() = default;

const MaterialEntry* Terrain::LookUpMaterial(std::string_view materialName)
{
    const MaterialsCatalog* catalog = MaterialsCatalog::GetInstance();
    return catalog ? catalog->FindMaterial(ZUN::CObjectId(materialName)) : nullptr;
}

TerrainFileKind GetTerrainFileKind(std::string_view fileName)
{
    if (EndsWithNoCase(fileName, ".adj")) return TerrainFileKind::AdjacencyMap;
    if (EndsWithNoCase(fileName, ".hmt")) return TerrainFileKind::HeightMap;
    if (EndsWithNoCase(fileName, ".mht")) return TerrainFileKind::MultiHeightMap;
    return TerrainFileKind::Unknown;
}

Terrain* LoadTrackTerrain(const char* dataPath, ZUN::TString* o_psError)
{
    ZUN::TString error;
    Terrain* terrain = nullptr;
    // The height maps report a load as true, the adjacency map as 0.
    const auto heightMapLoad = [](auto& map, const char* path) { return map.Load(path); };
    const auto adjMapLoad = [](CXR_AdjMap& map, const char* path) { return map.Load(path) == 0; };
    switch (GetTerrainFileKind(dataPath ? dataPath : "")) {
    case TerrainFileKind::AdjacencyMap:
        terrain = LoadNew<CXR_AdjMap>(dataPath, error, adjMapLoad);
        break;
    case TerrainFileKind::HeightMap:
        terrain = LoadNew<HeighMapTerrain>(dataPath, error, heightMapLoad);
        break;
    case TerrainFileKind::MultiHeightMap:
        terrain = LoadNew<MultiHeighMapTerrain>(dataPath, error, heightMapLoad);
        break;
    case TerrainFileKind::Unknown:
        error = "no terrain kind for this file extension";
        break;
    }
    if (!terrain && error.empty()) error = "out of memory";
    if (o_psError) *o_psError = terrain ? ZUN::TString() : error;
    return terrain;
}

} // namespace CollisionLib
