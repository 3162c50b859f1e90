#include "platform/input/RealInputDevices.h"

#include "platform/render/Engine.h"

namespace ZUN {

RealInputDevices::~RealInputDevices() { Close(); }

bool RealInputDevices::Open(CEngine& engine, std::string* error)
{
    if (m_pEngine) return true;
    CInputManager* input = engine.GetInputManager();
    if (!input) {
        if (error) *error = "the engine has no input yet";
        return false;
    }
    m_keys.SetInput(input);
    m_keys.SetWindow(engine.GetWindow());
    if (!m_source.Open(input, error)) return false;
    m_source.SetKeyRouter(&m_keys);
    engine.SetCallback(CEngine::kCallbackInputPoll, &SdlInputSource::OnFramePoll, &m_source);
    m_pEngine = &engine;
    return true;
}

void RealInputDevices::Close()
{
    if (!m_pEngine) return;
    m_pEngine->SetCallback(CEngine::kCallbackInputPoll, nullptr, nullptr);
    m_keys.ReleaseAll();
    m_source.SetKeyRouter(nullptr);
    m_source.Close();
    m_pEngine = nullptr;
}

bool RealInputDevices::OnWindowEvent(void* context, const void* sdlEvent)
{
    return context ? SdlKeyRouter::OnSdlEvent(&static_cast<RealInputDevices*>(context)->m_keys, sdlEvent) : false;
}

} // namespace ZUN
