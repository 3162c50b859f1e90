// The generator of the terrain height map: renders the heights of a set of objects around
// the camera into a target that the terrain is displaced from. Each object's meshes whose
// effect has the heights technique (kHeightsTechnique) draw their world rectangle's texels
// of the map with it, one quad a mesh: the program writes the height there as a share of the
// map's start and range (engine values "HeightMapRect", "HeightMapStartRange"); texel (c, r)
// holds the height at the rectangle's lowest x and z plus c and r texels, row r the r-th from
// the top. Texels no mesh covers keep the start. The map is drawn again only when it would
// change: its rectangle, heights or objects differ from the last drawing, or something else
// wrote into it since (or the device was lost then), or a frame went by without a Generate.
// The device keeps the draws in its log (a
// backend draws them); the manager keeps what it was set up with and what each Generate was
// given, and reports the rectangle the map covers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace ZUN {

class CRenderDevice;
class CCamera;
class CObject3d;

class HeightmapManager {
public:
    static constexpr const char* kHeightsTechnique = "TerrainHeights";

    HeightmapManager() = default;
    ~HeightmapManager();
    HeightmapManager(const HeightmapManager&) = delete;
    HeightmapManager& operator=(const HeightmapManager&) = delete;

    // Renders into `map` (its work buffer `work` may be null; references taken); a texel
    // covers `texelSize` world units, the grid starts at `texelOffset`. False without a
    // device or a map.
    bool Initialize(CRenderDevice* device, ITexture* map, ITexture* work, const GVector2& texelSize,
                    const GVector2& texelOffset, const GVector2& startRange, const char* name);
    bool IsInitialized() const { return m_bInitialized; }
    uint32_t GetInitializeCount() const { return m_initializations; }
    const GVector2& GetTexelSize() const { return m_texelSize; }
    const GVector2& GetTexelOffset() const { return m_texelOffset; }
    ITexture* GetWorkBuffer() const { return m_pWork; }

    void SetHeightMapStartAndRange(const GVector2& startRange) { m_startRange = startRange; }
    const GVector2& GetHeightMapStartAndRange() const { return m_startRange; }

    // Draws the objects' heights; `tileRect` (x, z, width, depth) is one terrain tile in
    // local space. The map covers its texels around the camera, snapped to the texel grid.
    // False before Initialize.
    bool Generate(CRenderDevice* device, CCamera* camera, const GVector4& tileRect,
                  const std::vector<CObject3d*>& objects);
    uint32_t GetGenerateCount() const { return m_generations; }
    const GVector4& GetLastTileRect() const { return m_lastTile; }
    const std::vector<CObject3d*>& GetLastObjects() const { return m_lastObjects; }

    // Meshes drawn into the map by the last Generate (0 when it kept the map as it was), and
    // the meshes the map holds.
    uint32_t GetLastDrawnMeshes() const { return m_lastDrawn; }
    uint32_t GetHeldMeshes() const { return m_held; }

    ITexture* GetHeightMap() const { return m_pMap; }
    const GVector4& GetHeightMapRectWorldSpace() const { return m_worldRect; }

private:
    void DrawHeights(CRenderDevice* device, const std::vector<CObject3d*>& objects);

    bool m_bInitialized = false;
    uint32_t m_initializations = 0;
    ITexture* m_pMap = nullptr;
    ITexture* m_pWork = nullptr;
    GVector2 m_texelSize{1.0f, 1.0f};
    GVector2 m_texelOffset{0.0f, 0.0f};
    GVector2 m_startRange{0.0f, 100.0f};
    uint32_t m_generations = 0;
    GVector4 m_lastTile{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<CObject3d*> m_lastObjects;
    GVector4 m_worldRect{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_lastDrawn = 0;
    uint32_t m_held = 0;
    // What the map holds: drawn for this rectangle, these heights and objects, and the map's
    // write count after the drawing (valid false: nothing known).
    bool m_bHeldValid = false;
    GVector4 m_heldRect{0.0f, 0.0f, 0.0f, 0.0f};
    GVector2 m_heldStartRange{0.0f, 0.0f};
    std::vector<CObject3d*> m_heldObjects;
    uint32_t m_heldWrites = 0;
    uint32_t m_heldFrame = 0;
};

} // namespace ZUN
