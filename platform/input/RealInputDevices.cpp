/*
 * Connects the SDL device source and the key router to an engine's input manager. Open wires both
 * up and installs the frame poll; events a window hands in are offered to the source first and
 * then to the keys. The engine pointer doubles as the open flag, set last in Open and cleared last
 * in Close.
 */
#include "platform/input/RealInputDevices.h"

#include <SDL2/SDL_events.h>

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
    // The engine now holds a plain pointer to m_source, so Close has to remove the callback before
    // this object goes away.
    engine.SetCallback(CEngine::kCallbackInputPoll, &SdlInputSource::OnFramePoll, &m_source);
    // Set only after everything worked: a failed Open leaves the object closed, and it can be
    // tried again.
    m_pEngine = &engine;
    return true;
}

void RealInputDevices::Close()
{
    if (!m_pEngine) return;
    // The poll goes first, so that no frame polls a source that is being closed.
    m_pEngine->SetCallback(CEngine::kCallbackInputPoll, nullptr, nullptr);
    m_keys.ReleaseAll();
    // An event handed in since the last poll left the refresh held, and no poll will come to
    // release it.
    if (CInputManager* input = m_pEngine->GetInputManager()) input->HoldRefresh(false);
    m_source.SetKeyRouter(nullptr);
    m_source.Close();
    m_pEngine = nullptr;
}

bool RealInputDevices::HandleWindowEvent(const void* sdlEvent)
{
    CInputManager* input = m_pEngine ? m_pEngine->GetInputManager() : nullptr;
    if (!input || !sdlEvent) return false;
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    // Read once, at the frame's poll.
    input->HoldRefresh(true);
    return m_source.HandleEvent(event) || m_keys.HandleEvent(event);
}

void RealInputDevices::OnWindowEvent(const void* sdlEvent, void* context)
{
    if (!context) return;
    try {
        static_cast<RealInputDevices*>(context)->HandleWindowEvent(sdlEvent);
    } catch (...) {
    }
}

} // namespace ZUN
