// A track ground given as one regular grid of height samples (".hmt"): each sample packs a
// 12-bit height and a 4-bit surface index. Every query is answered afresh from the grid.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/GridTerrain.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class HeighMapTerrain : public GridTerrain {
public:
    HeighMapTerrain();
    ~HeighMapTerrain() override;

    // Loads the ".hmt" file at the data path. False on failure, with the reason in
    // GetLoadError(); a failed load leaves the terrain as it was.
    bool Load(const char* path);
    bool LoadFromMemory(const void* data, size_t size);

    TerrainFollower* CreateFollower() override;

    uint32_t GetColumnCount() const { return GetSamplesX(); }
    uint32_t GetRowCount() const { return GetSamplesZ(); }
    uint16_t GetRawSample(uint32_t column, uint32_t row) const
    {
        return m_oSamples[size_t(row) * GetSamplesX() + column];
    }
    const ZUN::TString& GetLoadError() const { return m_sLoadError; }

protected:
    void ReadCell(uint32_t c, uint32_t r, float (&o_values)[4], uint32_t& o_surface) const override;
    GridTerrainFollower* NewFollower() override;

private:
    ZUN::CGrowableArray<uint16_t> m_oSamples;
    ZUN::TString m_sLoadError;
};

} // namespace CollisionLib
