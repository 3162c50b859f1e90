// A track ground given as a height grid cut into equal tiles, any of which may be absent
// (".mht"); each present tile has its own height scale and offset.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/GridTerrain.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class MultiHeighMapTerrain : public GridTerrain {
public:
    struct Tile {
        float scale = 0.0f;
        float offset = 0.0f;
        ZUN::CGrowableArray<uint16_t> samples; // width x height, row after row
    };

    MultiHeighMapTerrain();
    ~MultiHeighMapTerrain() override;

    // Loads the ".mht" file at the data path. False on failure, with the reason in
    // GetLoadError(); a failed load leaves the terrain as it was.
    bool Load(const char* path);
    bool LoadFromMemory(const void* data, size_t size);

    TerrainFollower* CreateFollower() override;

    uint32_t GetTileWidth() const { return m_uiTileWidth; }
    uint32_t GetTileHeight() const { return m_uiTileHeight; }
    uint32_t GetTilesX() const { return m_uiTilesX; }
    uint32_t GetTilesZ() const { return m_uiTilesZ; }
    // Null for an absent tile.
    const Tile* GetTile(uint32_t i, uint32_t j) const { return m_oTiles[size_t(j) * m_uiTilesX + i]; }
    size_t GetPresentTileCount() const { return m_uiPresentTiles; }
    const ZUN::TString& GetLoadError() const { return m_sLoadError; }

protected:
    void ReadCell(uint32_t c, uint32_t r, float (&o_values)[4], uint32_t& o_surface) const override;
    GridTerrainFollower* NewFollower() override;

private:
    void FreeTiles();
    // Height and surface index of global sample (c, r); an absent tile reads 0 and 0.
    void ReadSample(uint32_t c, uint32_t r, float& o_fHeight, uint32_t& o_uiSurface) const;

    uint32_t m_uiTileWidth = 0;
    uint32_t m_uiTileHeight = 0;
    ZUN::CGrowableArray<Tile*> m_oTiles;
    size_t m_uiPresentTiles = 0;
    uint32_t m_uiTilesX = 0;
    uint32_t m_uiTilesZ = 0;
    int32_t m_iReserved = 0; // carried by the file, unused
    ZUN::TString m_sLoadError;
};

} // namespace CollisionLib
