// The engine object as the renderer sees it: its render devices, its frame's thread
// manager and the parameters it was started with.
#pragma once
#include <cstdint>

#include "platform/engine/String.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldManager.h"

namespace ZUN {

// The engine's start parameters. Default-constructed all zero but the flags word and the
// name; the engine fills it in on request.
struct SEngineParams {
    static constexpr uint32_t kFlagWindowed = 1;
    // The picture is drawn at the render size and scaled up to the display.
    static constexpr uint32_t kFlagUpscaling = 2;

    uint32_t m_uiFlags = kFlagWindowed;
    uint32_t m_uiDisplayWidth = 0;
    uint32_t m_uiDisplayHeight = 0;
    uint32_t m_uiMultisample = 0;
    TFixedStringA<32> m_szName{"Engine"};

    bool IsUpscaling() const { return (m_uiFlags & kFlagUpscaling) != 0; }
};

class CEngine {
public:
    // One hardware device of the display size given.
    explicit CEngine(const SEngineParams& params);
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;
    ~CEngine();

    void GetEngineParameters(SEngineParams* params) const;
    // The device that draws the frame (the first hardware device).
    CRenderDevice* GetRenderDevice() const { return m_pDevice; }
    CRenderDevice* GetHardwareDevice(uint32_t index) const { return index == 0 ? m_pDevice : nullptr; }
    CThreadManager* GetThreadManager() const { return m_pThreads; }
    CWorldManager* GetWorldManager() { return &m_worlds; }
    // One frame: a new device log, the sync objects' first hooks, the worlds' updates, the
    // synchronisation point, the second hooks, then the worlds' renders.
    void RunFrame(float time, float elapsed);
    // The frame time of the frame being run (what its hooks and worlds were given).
    float GetFrameTime() const { return m_frameTime; }

private:
    SEngineParams m_params;
    CThreadManager* m_pThreads;
    CRenderDevice* m_pDevice;
    CWorldManager m_worlds;
    float m_frameTime = 0.0f;
};

} // namespace ZUN
