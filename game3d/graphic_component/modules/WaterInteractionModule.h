// Every wheel's contact with water, handed to the world's water surfaces each frame so
// that they ripple where the cars drive.
#pragma once
#include <vector>

#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "platform/engine/Math.h"

class CXR_BaseVehicle;
namespace ZUN {
class CGameWorld;
}

namespace GraphicModule {

class WaterInteractionModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::WaterInteractionModule");
    // Points kept for a vehicle without physics.
    static constexpr int kDefaultWheels = 4;

    bool IsReady() const override { return m_pWorld != nullptr; }
    uint64_t GetClassId() const override { return kClassId; }
    // Rewrites the points (a vehicle's wheels beyond the points kept for it are left out)
    // and hands them to the world. Unbound: nothing happens.
    void Update(float time, float frameTime) override;

    void SetWorld(ZUN::CGameWorld* world) { m_pWorld = world; }
    // One zero point per physics wheel of the vehicle (four without physics).
    void AddVehicle(CXR_BaseVehicle* vehicle);
    void SetFrameReader(CXR_GraphicsManager::FrameReader reader) { m_reader = reader; }
    const std::vector<ZUN::GVector4>& GetPoints() const { return m_points; }

private:
    std::vector<ZUN::GVector4> m_points;
    ZUN::CGameWorld* m_pWorld = nullptr;
    std::vector<CXR_BaseVehicle*> m_vehicles;
    std::vector<int> m_wheelCounts; // points kept per vehicle
    CXR_GraphicsManager::FrameReader m_reader = &CXR_GraphicsManager::ReadVehicleFrame;
};

} // namespace GraphicModule
