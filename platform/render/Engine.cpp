#include "platform/render/Engine.h"

namespace ZUN {

static uint32_t OrDefault(uint32_t v, uint32_t d) { return v ? v : d; }

CEngine::CEngine(const SEngineParams& params)
    : m_params(params),
      m_pThreads(new CThreadManager()),
      m_pDevice(new CRenderDevice(OrDefault(params.m_uiDisplayWidth, 1024), OrDefault(params.m_uiDisplayHeight, 576)))
{
}

CEngine::~CEngine()
{
    m_worlds.RemoveAll();
    // Sync objects may still hold the device: they go first.
    delete m_pThreads;
    delete m_pDevice;
}

void CEngine::GetEngineParameters(SEngineParams* params) const
{
    if (params) *params = m_params;
}

} // namespace ZUN

namespace ZUN {

void CEngine::RunFrame(float time, float elapsed)
{
    m_pDevice->BeginFrame();
    m_frameTime = elapsed;
    m_pThreads->RunFrame([&] { m_worlds.UpdateWorlds(time, elapsed); },
                         [&] { m_worlds.RenderWorlds(m_pDevice, time, elapsed); });
}

} // namespace ZUN
