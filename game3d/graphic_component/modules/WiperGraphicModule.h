// Water drops on the camera lens when the player's car drives fast through water, and the
// windscreen wipers (cockpit and exterior) running for a few seconds afterwards.
#pragma once
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "platform/engine/Math.h"

class CXR_BaseVehicle;
namespace RenderLib {
class Base3dWorld;
class CWorldScene;
class CXR_DropManager;
} // namespace RenderLib

namespace GraphicModule {

class WiperGraphicModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::WiperGraphicModule");
    static constexpr uint64_t kWaterDropScene = ZUN::Hash64("RaceWaterDrop");
    static constexpr uint64_t kWiperBehaviour = ZUN::Hash64("WiperBehaviour");
    // A splash lasts this long; the drops fade over its last tenth.
    static constexpr float kSplashSeconds = 5.0f;
    // The wipers start this long after a splash and stop running for it after kWipeUntil.
    static constexpr float kWipeAfter = 0.35f;
    static constexpr float kWipeUntil = 8.0f;
    // A splash this far (squared: 10 m) from the last one starts anew.
    static constexpr float kNewSplashDistanceSq = 100.0f;

    bool IsReady() const override { return m_pDropManager && m_pWaterDropScene && m_pVehicle; }
    uint64_t GetClassId() const override { return kClassId; }
    // Unbound: nothing happens.
    void Update(float time, float frameTime) override;

    // The world's scene "RaceWaterDrop" (none when the world has none).
    void SetWaterDropScene(RenderLib::Base3dWorld* world);
    void SetWaterDropScene(RenderLib::CWorldScene* scene) { m_pWaterDropScene = scene; }
    // Emission stopped until the first splash.
    void SetDropManager(RenderLib::CXR_DropManager* drops);
    void SetVehicle(CXR_BaseVehicle* vehicle) { m_pVehicle = vehicle; }
    void SetFrameReader(CXR_GraphicsManager::FrameReader reader) { m_reader = reader; }

    // Speed x 1.3 x the wheels' summed water height; 0 in reverse or below 0.0001.
    static float SplashStrength(const CXR_GraphicsManager::SVehicleFrame& frame);
    float GetSplashTimer() const { return m_fSplashTimer; }
    bool IsSplashActive() const { return m_bSplashActive; }
    float GetSplashStartTime() const { return m_fSplashStartTime; }

private:
    RenderLib::CXR_DropManager* m_pDropManager = nullptr;
    RenderLib::CWorldScene* m_pWaterDropScene = nullptr;
    CXR_BaseVehicle* m_pVehicle = nullptr;
    float m_fSplashTimer = 0.0f;
    bool m_bSplashActive = false;
    float m_fSplashStartTime = 0.0f;
    ZUN::GVector3 m_vSplashPosition;
    CXR_GraphicsManager::FrameReader m_reader = &CXR_GraphicsManager::ReadVehicleFrame;
};

} // namespace GraphicModule
