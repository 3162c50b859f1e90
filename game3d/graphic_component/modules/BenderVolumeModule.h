// The box around the player's car in which the renderer bends the vegetation, handed to
// the race world every frame.
#pragma once
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"
#include "platform/render/Frustum.h"

class CXR_BaseVehicle;
namespace ZUN {
class CGameWorld;
}

namespace GraphicModule {

class BenderVolumeModule : public IGraphicModule {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("GraphicModule::BenderVolumeModule");

    struct Config {
        // Computed from the chassis by SetVehicle.
        float m_fHalfHeight = 1.0f;
        float m_fHalfLength = 1.0f;
        float m_fHalfWidth = 1.0f;
        float m_WidthScale = 1.0f;
        float m_LengthScale = 1.0f;
        ZUN::GVector3 m_Offset;
        ZUN::GVector3 m_vCentre; // in the vehicle's space
        bool m_DebugRender = false;
        ZUN_METADATA_DECLARE(Config);
    };

    bool IsReady() const override { return m_pWorld && m_pVehicle; }
    uint64_t GetClassId() const override { return kClassId; }
    // Reads the element over the current settings: members it lacks keep their values; a
    // refused element changes nothing.
    void Configure(const CXR_XmlElement* element) override;
    // Unbound: nothing happens.
    void Update(float time, float frameTime) override;

    void SetWorld(ZUN::CGameWorld* world) { m_pWorld = world; }
    // Sizes the box from the chassis of the vehicle's "Vehicle" graphics; without one the
    // sizes stay.
    void SetVehicle(CXR_BaseVehicle* vehicle);
    // The half sizes and centre from a chassis box, its width and length scaled.
    void SizeFromBox(const ZUN::GBox& box, float widthScale, float lengthScale, const ZUN::GVector3& offset);
    void SetFrameReader(CXR_GraphicsManager::FrameReader reader) { m_reader = reader; }
    const Config& GetConfig() const { return m_config; }

private:
    ZUN::CGameWorld* m_pWorld = nullptr;
    CXR_BaseVehicle* m_pVehicle = nullptr;
    Config m_config;
    CXR_GraphicsManager::FrameReader m_reader = &CXR_GraphicsManager::ReadVehicleFrame;
};

} // namespace GraphicModule
