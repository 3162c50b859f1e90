// A track ground given as one regular grid of height samples (".hmt"): each sample packs a
// 12-bit height and a 4-bit surface index. Every query is answered afresh from the grid.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/Terrain.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace CollisionLib {

// What a height-map query gives for a horizontal point.
struct HeightmapSample {
    ZUN::GVector3 normal;
    float height = 0.0f;
    ZUN::GVector3 edgeNormal; // only when outside: the way back into the grid
    const MaterialEntry* material = nullptr;
    bool outside = false;
};

class HeighMapTerrain : public Terrain {
public:
    HeighMapTerrain();
    ~HeighMapTerrain() override;

    // Loads the ".hmt" file at the data path. False on failure, with the reason in
    // GetLoadError(); a failed load leaves the terrain as it was.
    bool Load(const char* path);
    bool LoadFromMemory(const void* data, size_t size);

    TerrainFollower* CreateFollower() override;
    TerrainFollower* CreateFollowerAt(float x, float z) override;

    // The query at (x, z); returns whether the point lay outside the grid.
    bool Sample(float x, float z, HeightmapSample& o_sample) const;

    uint32_t GetColumnCount() const { return m_uiColumns; }
    uint32_t GetRowCount() const { return m_uiRows; }
    uint16_t GetRawSample(uint32_t column, uint32_t row) const { return m_oSamples[size_t(row) * m_uiColumns + column]; }
    const ZUN::TString& GetLoadError() const { return m_sLoadError; }

private:
    uint32_t m_uiColumns = 0;
    uint32_t m_uiRows = 0;
    ZUN::CGrowableArray<uint16_t> m_oSamples;
    ZUN::GVector3 m_vLower;
    ZUN::GVector3 m_vUpper;
    float m_fCellSizeX = 0.0f;
    float m_fCellSizeZ = 0.0f;
    float m_fCellArea = 0.0f;
    float m_fScaleX = 0.0f;
    float m_fScaleZ = 0.0f;
    ZUN::GVector3 m_vSize;
    ZUN::TString m_sLoadError;
};

} // namespace CollisionLib
