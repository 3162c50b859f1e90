// The game's window drawn with OpenGL: the desktop window and its context (GameWindow) with
// the backend that draws the render device into it. A program that shows the game registers
// its factory with the engine (Register); tools and tests that do not link none of it.
#pragma once
#include <memory>

#include "platform/render/DisplayWindow.h"
#include "platform/render/Engine.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/window/GameWindow.h"

namespace ZUN {

class GlDisplayWindow : public IDisplayWindow {
public:
    GlDisplayWindow();
    ~GlDisplayWindow() override;

    // The engine's factory: a window of the back buffer's size, windowed (centred) or full
    // screen as the description says, titled as the parameters name it, its swap interval
    // from the parameters' vsync. Null with the reason.
    static IDisplayWindow* Create(const SDeviceCreation& creation, const SEngineParams& params, TString* o_error);
    static void Register() { CEngine::RegisterDisplayWindowFactory(&Create); }
    static bool DisplayAvailable() { return GameWindow::DisplayAvailable(); }
    // Opens a window with its backend; false with the reason.
    bool Open(const GameWindow::Options& options, int vsync, std::string* error);

    IRenderBackend* GetBackend() override { return m_pBackend.get(); }
    void PumpEvents(CWindow& window) override { m_window.PumpEvents(window); }
    void SetRawEventListener(RawEventListener listener, void* context) override
    {
        m_window.SetRawEventListener(listener, context);
    }
    void RequestScreenshot(const char* path) override
    {
        if (m_pBackend && path) m_pBackend->RequestScreenshot(path);
    }
    void SetPictureUnseen(bool unseen) override
    {
        if (m_pBackend) m_pBackend->SetPictureUnseen(unseen);
    }
    GameWindow& GetWindow() { return m_window; }
    GlRenderBackend& GetGlBackend() { return *m_pBackend; }

private:
    GameWindow m_window;
    std::unique_ptr<GlRenderBackend> m_pBackend;
};

} // namespace ZUN
