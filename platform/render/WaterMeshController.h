// The controller that makes a water object's mesh react to the vehicles: it takes the
// wheel positions, deforms the mesh through the water simulation and says whether the
// object is seen and how far it is. Headless: waves are not computed; the controller
// records the wheels, limits and updates it was given, and its visibility is set by tests.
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
    void SetWaveLimits(float depth, float height)
    {
        m_waveDepth = depth;
        m_waveHeight = height;
    }
    float GetWaveDepth() const { return m_waveDepth; }
    float GetWaveHeight() const { return m_waveHeight; }
    void UpdateMesh(float elapsed);
    uint32_t GetMeshUpdates() const { return m_updates; }
    float GetLastElapsed() const { return m_lastElapsed; }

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
};

} // namespace ZUN
