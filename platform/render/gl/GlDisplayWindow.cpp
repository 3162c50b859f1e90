/*
 * Opens the desktop window, puts the OpenGL backend on it and hands the pair to the engine as one
 * display window. The window comes first because the backend is built on its address and
 * initialised after it opens, and teardown runs the other way round.
 */
#include "platform/render/gl/GlDisplayWindow.h"

#include <cstdlib>
#include <string_view>

namespace ZUN {

GlDisplayWindow::GlDisplayWindow() = default;

// The backend's objects go while the window's context is still there.
GlDisplayWindow::~GlDisplayWindow() { m_pBackend.reset(); }

bool GlDisplayWindow::Open(const GameWindow::Options& options, int vsync, std::string* error)
{
    if (!m_window.Open(options, error)) return false;
    m_pBackend = std::make_unique<GlRenderBackend>(&m_window);
    if (!m_pBackend->Initialize(options.width, options.height, error)) {
        // The backend goes before the window closes, while its context still exists.
        m_pBackend.reset();
        m_window.Close();
        return false;
    }
    // Any positive vsync becomes an interval of 1; zero and negative values become 0.
    m_pBackend->SetVSync(vsync > 0 ? 1 : 0);
    // QEL_UI_DRAWS_APART=1: the UI's draws each drawn on its own, never batched (the window
    // checks compare the batched picture with it).
    if (const char* apart = std::getenv("QEL_UI_DRAWS_APART"); apart && std::string_view(apart) == "1")
        m_pBackend->SetUiBatching(false);
    return true;
}

IDisplayWindow* GlDisplayWindow::Create(const SDeviceCreation& creation, const SEngineParams& params, TString* o_error)
{
    auto window = std::make_unique<GlDisplayWindow>();
    GameWindow::Options options;
    options.title = params.m_szTitle.empty() ? std::string("Game") : std::string(params.m_szTitle.c_str());
    options.width = creation.m_uiBackBufferWidth;
    options.height = creation.m_uiBackBufferHeight;
    options.fullScreen = creation.m_bWindowed == 0;
    // A position counts only when both coordinates are given: x 100 with y centred leaves both at
    // the options' defaults.
    if (params.m_iWindowX != SEngineParams::kWindowCentred && params.m_iWindowY != SEngineParams::kWindowCentred) {
        options.x = params.m_iWindowX;
        options.y = params.m_iWindowY;
    }
    std::string error;
    if (!window->Open(options, params.m_iVSync, &error)) {
        if (o_error) *o_error = TString(error.c_str());
        return nullptr;
    }
    // Ownership passes to the caller; on the failure path above, the unique_ptr destroys the
    // window instead.
    return window.release();
}

} // namespace ZUN
