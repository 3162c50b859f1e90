// A track's drivable ground: an object that knows the ground height, normal and surface
// material under any horizontal point, and hands out followers that track a moving point
// over it cheaply (wheels, car bodies, cameras, ghosts).
#pragma once
#include <cstdint>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class TerrainFollower;

// One surface of a terrain file: where it came from, the material name it asks for and the
// catalogue material that name resolved to (null when the catalogue has none).
struct TerrainSurface {
    ZUN::TFixedStringA<64> sourceName;
    ZUN::TFixedStringA<64> materialName;
    const MaterialEntry* material = nullptr;
};

// Class ids of the three terrain kinds; the terrain collision picks its contact generator
// by them.
const ZUN::CObjectId& GetAdjTerrainClassId();
const ZUN::CObjectId& GetHeightmapTerrainClassId();
const ZUN::CObjectId& GetMultiHeightmapTerrainClassId();

class Terrain {
public:
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;
    virtual ~Terrain();

    // A new follower on this terrain, owned by the caller; null when it could not be made.
    virtual TerrainFollower* CreateFollower() = 0;
    // A new follower placed at the horizontal point (x, z).
    virtual TerrainFollower* CreateFollowerAt(float x, float z) = 0;
    // False while the terrain's data is lent out (photo mode).
    virtual bool IsAvailable() const { return true; }

    const ZUN::CObjectId& GetClassId() const { return m_oClassId; }
    const ZUN::GVector3& GetBoundsMin() const { return m_vBoundsMin; }
    const ZUN::GVector3& GetBoundsMax() const { return m_vBoundsMax; }

    const ZUN::CGrowableArray<TerrainSurface>& GetSurfaces() const { return m_oSurfaces; }
    // The surface list that triangles and samples name their surface by.
    const ZUN::CGrowableArray<const TerrainSurface*>& GetSurfaceIndex() const { return m_oSurfaceIndex; }

    // The catalogue material of a surface name (its 64-bit id; the empty name has the empty
    // id), or null.
    static const MaterialEntry* LookUpMaterial(std::string_view materialName);

protected:
    Terrain(const ZUN::CObjectId& classId, const ZUN::GVector3& boundsMin, const ZUN::GVector3& boundsMax);

    ZUN::CGrowableArray<TerrainSurface> m_oSurfaces;
    ZUN::CGrowableArray<const TerrainSurface*> m_oSurfaceIndex;
    ZUN::GVector3 m_vBoundsMin;
    ZUN::GVector3 m_vBoundsMax;
    ZUN::CObjectId m_oClassId;
};

// Which terrain kind a track file asks for, by its extension (any case): ".adj", ".hmt" or
// ".mht"; Unknown for anything else.
enum class TerrainFileKind { Unknown, AdjacencyMap, HeightMap, MultiHeightMap };
TerrainFileKind GetTerrainFileKind(std::string_view fileName);

// The track loading step's choice: a new terrain of the kind the file name asks for,
// loaded from that data file (a path inside the data root). Null for an unknown extension
// or a file that does not load; `o_psError`, when given, receives the reason.
Terrain* LoadTrackTerrain(const char* dataPath, ZUN::TString* o_psError = nullptr);

} // namespace CollisionLib
