// The choice of devices: an engine asked for a window makes it through the factory the
// program registered, attaches its backend to the device, pumps its events every frame and
// ends every frame with a present; without a factory, or when the window cannot be made, the
// device start fails with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Engine.h"

namespace {

struct FakeDisplay : ZUN::IDisplayWindow, ZUN::IRenderBackend {
    ZUN::IRenderBackend* GetBackend() override { return this; }
    void PumpEvents(ZUN::CWindow& window) override
    {
        ++pumps;
        if (pumps == closeAtPump) window.PostMessage(ZUN::WM_CLOSE, 0, 0);
    }
    void RequestScreenshot(const char*) override {}
    void SetRawEventListener(RawEventListener, void*) override {}
    void OnRecorded(ZUN::CRenderDevice&, const ZUN::RenderEvent&, ZUN::ITexture*) override { ++events; }
    bool Present(ZUN::CRenderDevice&) override
    {
        ++presents;
        return true;
    }
    int pumps = 0, presents = 0, events = 0, closeAtPump = -1;
};

FakeDisplay* g_made = nullptr;
ZUN::TString g_refusal;
uint32_t g_width = 0;

ZUN::IDisplayWindow* MakeFake(const ZUN::SDeviceCreation& creation, const ZUN::SEngineParams&, ZUN::TString* error)
{
    g_width = creation.m_uiBackBufferWidth;
    if (!g_refusal.empty()) {
        *error = g_refusal;
        return nullptr;
    }
    g_made = new FakeDisplay;
    g_made->closeAtPump = 3;
    return g_made;
}

struct FactoryReset {
    ~FactoryReset()
    {
        ZUN::CEngine::RegisterDisplayWindowFactory(nullptr);
        g_refusal.clear();
        g_made = nullptr;
    }
};

} // namespace

TEST(DisplayWindow, AHeadlessEngineMakesNoWindowAndAWindowWithoutAFactoryFailsWithTheReason)
{
    FactoryReset reset;
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    ZUN::CEngine headless;
    ASSERT_EQ(ZUN::CEngine::kResultOk, headless.InitRenderDevice(params));
    EXPECT_EQ(nullptr, headless.GetDisplayWindow());
    EXPECT_EQ(nullptr, headless.GetRenderDevice()->GetBackend());

    params.m_uiDevices = ZUN::SEngineParams::kDevicesWindow;
    ZUN::CEngine windowed;
    EXPECT_EQ(ZUN::CEngine::kResultFailed, windowed.InitRenderDevice(params));
    EXPECT_EQ("this program has no window device", windowed.GetRenderDeviceError());

    ZUN::CEngine::RegisterDisplayWindowFactory(&MakeFake);
    g_refusal = "no display to open a window on";
    EXPECT_EQ(ZUN::CEngine::kResultFailed, windowed.InitRenderDevice(params));
    EXPECT_EQ("no display to open a window on", windowed.GetRenderDeviceError());
    EXPECT_EQ(nullptr, windowed.GetDisplayWindow());
}

// The devices an engine lists name the X display its windows open on (the launcher's video
// page shows it); without a window factory or a display the adapter is the headless one.
TEST(DisplayWindow, TheListedAdapterIsTheDisplayTheWindowsOpenOn)
{
    FactoryReset reset;
    const char* was = std::getenv("DISPLAY");
    const std::string previous = was ? was : "";
    setenv("DISPLAY", ":42", 1);
    {
        ZUN::CEngine headless;
        EXPECT_EQ(std::string("Headless display adapter"),
                  headless.GetEngineDevicesInfo().m_vVideoAdapters[0].m_szDescription.c_str());
    }
    ZUN::CEngine::RegisterDisplayWindowFactory(&MakeFake);
    {
        ZUN::CEngine windowed;
        EXPECT_EQ(std::string("X display :42 (OpenGL 3.3)"),
                  windowed.GetEngineDevicesInfo().m_vVideoAdapters[0].m_szDescription.c_str());
    }
    if (was) setenv("DISPLAY", previous.c_str(), 1);
    else unsetenv("DISPLAY");
}

TEST(DisplayWindow, TheFactorysWindowDrawsTheDeviceAndEveryFrameEndsWithItsPresent)
{
    FactoryReset reset;
    ZUN::CEngine::RegisterDisplayWindowFactory(&MakeFake);
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    params.m_uiDevices = ZUN::SEngineParams::kDevicesWindow;
    ZUN::CEngine engine;
    ASSERT_EQ(ZUN::CEngine::kResultOk, engine.InitRenderDevice(params));
    EXPECT_TRUE(engine.GetRenderDeviceError().empty());
    ASSERT_NE(nullptr, g_made);
    EXPECT_EQ(640u, g_width);
    EXPECT_EQ(static_cast<ZUN::IDisplayWindow*>(g_made), engine.GetDisplayWindow());
    EXPECT_EQ(static_cast<ZUN::IRenderBackend*>(g_made), engine.GetRenderDevice()->GetBackend());
    engine.GetRenderDevice()->BeginScene("frame");
    EXPECT_EQ(1, g_made->events);
    // The window's close (posted by its third pump) ends the loop before the third frame; the
    // presents waited, so the real clock's frames are not slept for.
    ZUN::SRunOptions run;
    run.frames = 10;
    engine.Run(run);
    EXPECT_EQ(3, g_made->pumps);
    EXPECT_EQ(2, g_made->presents);
    EXPECT_EQ(2, engine.GetFrameCount());
}
