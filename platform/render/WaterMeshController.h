// The controller that makes a water object's mesh react to the vehicles: it takes the
// wheel positions, deforms the mesh through the water simulation and says whether the
// object is seen and how far it is. The waves run on a height grid laid over the mesh's
// vertices in the object's own frame: a wheel in the water presses a trough into its cell,
// the wave equation carries it outwards, damped, within the wave limits; the mesh takes
// the grid's heights (and the normals of its slopes) when it is prepared for drawing. The
// same on every device: nothing of it needs a GPU.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/render/Controller.h"

namespace ZUN {

class CObject3d;

// Eight floats of wave behaviour; the second and third are the deepest trough and the
// highest crest.
struct WaterMeshParameters {
    float values[8] = {1.0f, -0.2f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(WaterMeshParameters) == 32, "the engine's parameter block is 32 bytes");

class WaterMeshController : public CController {
public:
    static constexpr uint32_t kControllerId = 0x3E4BE21Fu;

    WaterMeshController() : CController(kControllerId) {}

    // The simulation is built in and on (WaterSimulation).
    static bool IsSimulationEnabled();
    // Puts a controller on an object with meshes (keeping one it already has); false for
    // an object without meshes.
    static bool AddFromObject(CObject3d* object);
    // The object's water controller, or null.
    static WaterMeshController* Of(const CObject3d* object);

    const WaterMeshParameters& GetParameters() const { return m_params; }
    void SetParameters(const WaterMeshParameters& params) { m_params = params; }

    // Seen from the position (scripted: SetVisible); remembers the position for the distance.
    bool IsVisible(const GVector3& cameraPosition);
    void SetVisible(bool on) { m_bVisible = on; }
    // Distance from the object's world position to the position last asked about.
    float GetDistToCamera() const;

    bool IsMeshPrepared() const { return m_bPrepared; }
    void SetMeshPrepared(bool on) { m_bPrepared = on; }
    // Readies the deformed mesh for drawing (synchronisation point).
    void PrepareToRender();
    uint32_t GetPrepareCount() const { return m_prepares; }

    void AddWheelsPos(const CGrowableArray<GVector4>& positions);
    const std::vector<GVector4>& GetWheelsPos() const { return m_wheels; }
    uint32_t GetWheelHandOvers() const { return m_handOvers; }
    void ResetWheelsPos();
    uint32_t GetWheelResets() const { return m_resets; }

    void SetWorld(void* world) { m_pWorld = world; }
    void* GetWorld() const { return m_pWorld; }
    // The deepest trough (0 down to -2 m) and the highest crest (0 up to 2 m) the waves
    // reach; a value of no number takes the controller's parameters' own, one beyond its
    // range is held to it.
    void SetWaveLimits(float depth, float height);
    float GetWaveDepth() const { return m_waveDepth; }
    float GetWaveHeight() const { return m_waveHeight; }
    // Steps the waves by `elapsed` seconds (a negative or non-finite time steps nothing;
    // at most a fifth of a second a call), the wheels given last pressing their cells.
    void UpdateMesh(float elapsed);
    uint32_t GetMeshUpdates() const { return m_updates; }
    float GetLastElapsed() const { return m_lastElapsed; }

    // The grid's cells across each side.
    static constexpr uint32_t kGridSize = 48;
    // How fast a wave runs (metres a second) and the share of its height it keeps a second.
    static constexpr float kWaveSpeed = 3.0f;
    static constexpr float kDampingPerSecond = 0.35f;
    // A wheel presses the water while its contact lies no more than this over the surface at
    // rest (and no deeper than a metre under it).
    static constexpr float kWheelReach = 0.5f;
    // The wave's height over the surface at rest at a point of the object's own frame (0
    // outside the grid or before the first step).
    float GetWaveHeightAt(float x, float z) const;
    // The highest crest and the deepest trough the grid held after any step.
    float GetHighestCrest() const { return m_highest; }
    float GetDeepestTrough() const { return m_deepest; }
    // Wheel presses into the water, summed over the steps.
    uint32_t GetWheelPresses() const { return m_presses; }
    // Vertices the last preparation moved off their rest height.
    uint32_t GetMovedVertices() const { return m_moved; }

private:
    WaterMeshParameters m_params;
    bool m_bVisible = true;
    GVector3 m_cameraPosition{0.0f, 0.0f, 0.0f};
    bool m_bPrepared = false;
    uint32_t m_prepares = 0;
    std::vector<GVector4> m_wheels;
    uint32_t m_handOvers = 0;
    uint32_t m_resets = 0;
    void* m_pWorld = nullptr;
    float m_waveDepth = 0.0f;
    float m_waveHeight = 0.0f;
    uint32_t m_updates = 0;
    float m_lastElapsed = 0.0f;

    // The grid over the mesh (built at the first step from the vertices' positions).
    bool BuildGrid();
    void Press();
    void Step(float dt);
    float Sample(float x, float z) const;
    bool m_bGridTried = false;
    bool m_bGrid = false;
    float m_minX = 0.0f, m_minZ = 0.0f, m_cellX = 1.0f, m_cellZ = 1.0f, m_restY = 0.0f;
    std::vector<float> m_height, m_previous, m_next;
    // Each mesh vertex's height at rest (in the order the meshes' first buffers hold them).
    std::vector<float> m_rest;
    float m_pending = 0.0f;
    float m_highest = 0.0f, m_deepest = 0.0f;
    uint32_t m_presses = 0;
    uint32_t m_moved = 0;
};

} // namespace ZUN
