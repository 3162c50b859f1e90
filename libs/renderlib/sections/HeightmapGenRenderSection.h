// The section that renders a height map of its objects around the camera and hands it to
// the render device, where the terrain sections displace their patches from it.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/engine/Math.h"
#include "platform/render/HeightmapManager.h"

namespace RenderLib {

class HeightmapGenRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0xCBEB9928u;

    uint32_t GetClassId() const override { return kClassId; }
    // Forgets the tile and the heights, then sets the generator up on the height-map target
    // and its work buffer; -1 without the target or when the generator refuses.
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    // Clears the device's height map, then, with a known tile, generates it and gives the
    // device the map, its world rectangle and its heights. 1.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    // The first object with a mesh fixes the tile; every object widens the heights.
    bool TryAddObject(ZUN::CObject3d* object) override;

    // (x, z, width, depth) of one terrain tile in local space; width < 0 until known.
    const ZUN::GVector4& GetHeightMapRect() const { return m_rect; }
    // Lowest height (one unit below the objects) and the range (two units more than theirs).
    const ZUN::GVector2& GetHeightStartAndRange() const { return m_startRange; }
    ZUN::HeightmapManager& GetHeightmapManager() { return m_manager; }

private:
    ZUN::GVector4 m_rect{-1.0f, -1.0f, -1.0f, -1.0f};
    ZUN::GVector2 m_texelSize{0.0f, 0.0f};
    ZUN::GVector2 m_texelOffset{0.0f, 0.0f};
    ZUN::GVector2 m_startRange{0.0f, 100.0f};
    ZUN::GBox m_heightBounds;
    bool m_bHeightBoundsAssigned = false;
    ZUN::HeightmapManager m_manager;
    std::vector<ZUN::CObject3d*> m_sequence;
};

} // namespace RenderLib
