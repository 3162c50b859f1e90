// An engine instancing level-of-detail model: one mesh drawn once per instance of its
// instance buffers, the level chosen per instance against the camera before it is drawn.
// The stand-in counts the preparations and keeps the last device and camera.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

namespace ZUN {

class CCamera;
class CRenderDevice;

class CInstancingLODModel3d : public CObject3d {
public:
    static constexpr uint32_t kClassInstancingLODModel = 0x882424B3u;

    // The model's set-up as loaded: two byte-wide switches, at its start and at byte 8.
    struct Config {
        uint8_t m_bFirstSwitch = 1;
        uint8_t m_reserved[7] = {};
        uint8_t m_bSecondSwitch = 1;
    };

    uint32_t GetClassId() const override { return kClassInstancingLODModel; }
    Config* GetConfig() { return &m_config; }

    // Chooses each instance's level for the camera; called on the render side.
    void PrepareForRendering(CRenderDevice* device, CCamera* camera)
    {
        m_pLastDevice = device;
        m_pLastCamera = camera;
        ++m_preparations;
    }
    uint32_t GetPrepareCount() const { return m_preparations; }
    CRenderDevice* GetLastDevice() const { return m_pLastDevice; }
    CCamera* GetLastCamera() const { return m_pLastCamera; }

private:
    Config m_config;
    uint32_t m_preparations = 0;
    CRenderDevice* m_pLastDevice = nullptr;
    CCamera* m_pLastCamera = nullptr;
};

} // namespace ZUN
