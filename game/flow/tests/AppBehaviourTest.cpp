// The game behaviour inside the engine's loop: the first two frames only start, the first
// game frame has a step of 0, the quit flag leads to the exit ten frames before one close
// message, and the window's messages become requests instead of closing it.
#include "game/flow/program/App.h"
#include "game/flow/program/AppBehaviour.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/program/OnlineSessionState.h"
#include "game/flow/program/WindowAppBridge.h"
#include "game/dialogs/DialogManager.h"
#include "game/flow/director/QuitGameDialog.h"
#include "game/flow/program/GameInterface.h"
#include "platform/engine/Allocator.h"
#include "game/flow/tests/ProgramTestSupport.h"

namespace {

// The program brought up as the entry does, with frames run one at a time.
class RunningGame : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        m_behaviour =
            static_cast<ZUN::CAppBehaviour*>(m_engine->GetEntityManager()->FindBehaviour("QEL2Behaviour"));
        ASSERT_NE(m_behaviour, nullptr);
    }
    void Frame(float step = 0.04f)
    {
        m_total += step;
        m_engine->RunFrame(m_total, step);
    }
    // Runs the engine's own loop (which hands the window's messages over) for `frames`.
    void Loop(int64_t frames)
    {
        ZUN::SRunOptions options;
        options.frames = frames;
        options.frameTime = 0.04f;
        m_engine->Run(options);
    }
    CXR_App& App() { return m_behaviour->GetApp(); }

    ZUN::CAppBehaviour* m_behaviour = nullptr;
    float m_total = 0.0f;
};

TEST_F(RunningGame, TheFirstTwoFramesOnlyStartAndTheFirstGameFrameHasNoLength)
{
    EXPECT_EQ(m_behaviour->GetState(), ZUN::CAppBehaviour::kNotInitialized);
    Frame();
    EXPECT_EQ(m_behaviour->GetState(), ZUN::CAppBehaviour::kInitializedThisFrame);
    EXPECT_TRUE(App().IsInitialized());
    EXPECT_EQ(CXR_App::GetInstance(), &App());
    EXPECT_EQ(App().GetFrameUpdateCount(), 0u);
    EXPECT_EQ(m_engine->GetRegisteredInputDevices(), (1u << 1) | (1u << 3));
    Frame();
    EXPECT_EQ(m_behaviour->GetState(), ZUN::CAppBehaviour::kRunning);
    EXPECT_EQ(App().GetFrameUpdateCount(), 0u);
    Frame(0.04f);
    EXPECT_EQ(App().GetFrameUpdateCount(), 1u);
    EXPECT_EQ(App().GetLastFrameStep(), 0.0f);
    Frame(0.05f);
    EXPECT_EQ(App().GetFrameUpdateCount(), 2u);
    EXPECT_FLOAT_EQ(App().GetLastFrameStep(), 0.05f);
    EXPECT_NE(GetWindowBridge(), nullptr);
}

TEST_F(RunningGame, QuittingEndsTheProcessAndPostsOneCloseTenFramesLater)
{
    for (int i = 0; i < 3; ++i) Frame();
    ZUN::CRenderDevice::NativeDevice* native = m_engine->GetRenderDevice()->GetNativeDevice();
    // Resources still holding the display device.
    native->AddRef();
    native->AddRef();
    native->AddRef();
    App().GetDirector()->SetQuit();
    Frame();
    EXPECT_EQ(m_behaviour->GetState(), ZUN::CAppBehaviour::kQuitting);
    EXPECT_EQ(m_behaviour->GetQuitCountDown(), 10);
    // The exit ran at this frame's synchronisation point.
    EXPECT_EQ(EndRecorder::codes, std::vector<int>{0});
    EXPECT_LE(native->GetRefCount(), 1);
    const uint64_t gameFrames = App().GetFrameUpdateCount();
    ZUN::CWindow* window = m_engine->GetWindow();
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_EQ(window->GetPostedCount(ZUN::WM_CLOSE), 0u) << i;
    }
    Frame();
    EXPECT_EQ(window->GetPostedCount(ZUN::WM_CLOSE), 1u);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(window->GetPostedCount(ZUN::WM_CLOSE), 1u);
    // No game frame runs while quitting.
    EXPECT_EQ(App().GetFrameUpdateCount(), gameFrames);
}

TEST_F(RunningGame, ClosingTheWindowAsksThePlayerOnceAndYesQuits)
{
    Loop(3);
    auto* dialogs = dynamic_cast<DialogManager*>(GetMessageDispatcher());
    ASSERT_NE(dialogs, nullptr);
    const size_t before = dialogs->GetPostedDialogs().size();
    m_engine->GetWindow()->PostMessage(ZUN::WM_CLOSE, 0, 0);
    Loop(2);
    EXPECT_FALSE(m_engine->GetWindow()->IsDestroyed());
    EXPECT_EQ(GetWindowBridge()->GetRaisedCount(CXR_WindowAppBridge::kRequestClose), 1u);
    ASSERT_EQ(dialogs->GetPostedDialogs().size(), before + 1);
    EXPECT_TRUE(dialogs->GetPostedDialogs().back().IsEqual(ZUN::CObjectId("QuitDialog")));
    EXPECT_TRUE(QuitDialogOpen);
    // A second close while the question is open asks nothing more (the engine's own option
    // posts the same close).
    ZUN::SRunOptions options;
    options.frames = 3;
    options.frameTime = 0.04f;
    options.closeAtFrame = 1;
    EXPECT_EQ(m_engine->Run(options), 1);
    EXPECT_EQ(GetWindowBridge()->GetRaisedCount(CXR_WindowAppBridge::kRequestClose), 2u);
    EXPECT_EQ(dialogs->GetPostedDialogs().size(), before + 1);
    EXPECT_EQ(dialogs->GetShownCount(), 1u) << "the question is on screen";
    EXPECT_EQ(App().GetDirector()->GetQuit(), 0);
    // "YES": the director's quit flag, then the exit.
    // The answer picks the dialog's "YES"; the dialog plays its exit, then the asker hears.
    CXR_App::SetScriptedAnswer("YES");
    for (int i = 0; i < 60 && App().GetDirector()->GetQuit() == 0; ++i) Loop(1);
    Loop(4);
    EXPECT_EQ(App().GetDirector()->GetQuit(), 1);
    EXPECT_EQ(ConfirmedQuitCount, 1);
    EXPECT_FALSE(QuitDialogOpen);
    EXPECT_TRUE(App().IsQuitRequested());
    EXPECT_EQ(m_behaviour->GetState(), ZUN::CAppBehaviour::kQuitting);
    EXPECT_EQ(EndRecorder::codes, std::vector<int>{0});
    EXPECT_FALSE(m_engine->GetWindow()->IsDestroyed());
    CXR_App::SetScriptedAnswer("");
    ConfirmedQuitCount = 0;
}

TEST_F(RunningGame, ACloseBeforeThePlayerCanBeAskedIsDeferred)
{
    CXR_WindowAppBridge bridge(m_engine);
    ZUN::SWindowMessageCall call;
    call.message = ZUN::WM_CLOSE;
    bridge.OnWindowMessage(call);
    EXPECT_TRUE(call.handled);
    bridge.Latch();
    // No application started yet: nobody can be asked.
    bridge.ProcessRequests();
    EXPECT_TRUE(CloseDeferred);
    EXPECT_FALSE(bridge.IsPromptOpen());
    // Once the game is up the deferred close asks the application to quit, without a prompt.
    Loop(3);
    bridge.ProcessRequests();
    EXPECT_FALSE(CloseDeferred);
    EXPECT_TRUE(App().IsQuitRequested());
    EXPECT_FALSE(bridge.IsPromptOpen());
}

TEST_F(RunningGame, LosingFocusAsksForTheOptionsOnlyOutsideAnOnlineSession)
{
    Loop(3);
    CXR_WindowAppBridge* bridge = GetWindowBridge();
    ASSERT_NE(bridge, nullptr);
    struct Case {
        int32_t session;
        int32_t request;
    };
    for (const Case c : {Case{0, CXR_WindowAppBridge::kRequestOptions}, Case{5, CXR_WindowAppBridge::kRequestNone},
                         Case{14, CXR_WindowAppBridge::kRequestNone}}) {
        static int32_t s_session;
        s_session = c.session;
        SetOnlineSessionStateSource([] { return s_session; });
        const uint32_t raised = bridge->GetRaisedCount(CXR_WindowAppBridge::kRequestOptions);
        m_engine->SetApplicationActive(true);
        // Losing the focus but staying on screen keeps a window active.
        m_engine->GetWindow()->PostMessage(ZUN::WM_ACTIVATE, 0, 0);
        Loop(1);
        EXPECT_TRUE(m_engine->IsApplicationActive());
        EXPECT_EQ(bridge->GetRaisedCount(CXR_WindowAppBridge::kRequestOptions), raised);
        // Minimised without the focus.
        m_engine->GetWindow()->PostMessage(ZUN::WM_ACTIVATE, 0x10000, 0);
        Loop(1);
        EXPECT_FALSE(m_engine->IsApplicationActive());
        EXPECT_EQ(bridge->GetRaisedCount(CXR_WindowAppBridge::kRequestOptions), raised + (c.request ? 1u : 0u))
            << c.session;
        EXPECT_EQ(bridge->GetLastActivityWait(), 50u);
        // Activation brings the application back.
        m_engine->GetWindow()->PostMessage(ZUN::WM_ACTIVATE, 1, 0);
        Loop(1);
        EXPECT_TRUE(m_engine->IsApplicationActive());
    }
}

TEST_F(RunningGame, TheCursorHidesOnlyOverTheClientAreaOfAnActiveWindow)
{
    Loop(3);
    ZUN::CWindow* window = m_engine->GetWindow();
    // The fake launcher's choice is a window.
    window->SetActive(true);
    window->SetCursorPos(10, 10);
    window->PostMessage(ZUN::WM_MOUSEMOVE, 0, 0);
    Loop(1);
    EXPECT_LT(window->GetCursorDisplayCount(), 0);
    window->SetCursorPos(-5, 10);
    window->PostMessage(ZUN::WM_MOUSEMOVE, 0, 0);
    Loop(1);
    EXPECT_GE(window->GetCursorDisplayCount(), 0);
    window->SetCursorPos(10, 10);
    window->SetActive(false);
    window->PostMessage(ZUN::WM_SETCURSOR, 0, 0);
    Loop(1);
    EXPECT_GE(window->GetCursorDisplayCount(), 0);
}

TEST_F(ProgramTest, InFullScreenTheCursorIsLeftAlone)
{
    FakeLauncher::windowed = 0;
    ASSERT_TRUE(ZUN::SetInstallRoot(Installation().c_str()));
    CLauncher launcher;
    ASSERT_TRUE(launcher.Init());
    ASSERT_EQ(launcher.Start(), CLauncher::kStarted);
    ZUN::CEngine* engine = launcher.GetEngine();
    ZUN::SRunOptions options;
    options.frames = 3;
    options.frameTime = 0.04f;
    engine->Run(options);
    ZUN::CWindow* window = engine->GetWindow();
    // The start-up hid it once for full screen.
    const int count = window->GetCursorDisplayCount();
    EXPECT_LT(count, 0);
    window->SetCursorPos(-5, -5);
    window->PostMessage(ZUN::WM_MOUSEMOVE, 0, 0);
    options.frames = 1;
    engine->Run(options);
    EXPECT_EQ(window->GetCursorDisplayCount(), count);
    launcher.DestroyEngine();
}

TEST(GameInterface, AHostCreatesAndReleasesTheBehaviourThroughTheExports)
{
    ZUN::IBehaviourBase* behaviour = nullptr;
    ZUN::IAllocator* allocator = ZUN::IAllocator::Instance();
    const uint64_t frees = ZUN::GetAllocatorStats().frees;
    ASSERT_TRUE(CreateInterface(&behaviour, allocator));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetRefCount(), 1);
    EXPECT_EQ(BehaviourAllocator, allocator);
    EXPECT_TRUE(behaviour->IsEnabled());
    EXPECT_EQ(DestroyInterface(&behaviour), 0);
    EXPECT_EQ(behaviour, nullptr);
    // The block went back to the allocator it came from.
    EXPECT_GT(ZUN::GetAllocatorStats().frees, frees);
    EXPECT_EQ(DestroyInterface(&behaviour), 0);
    EXPECT_EQ(DestroyInterface(nullptr), 0);
}

TEST(OverprintNames, TheShellNamesTheStartLightsTheRespawnPageAndTheRaceOverprint)
{
    EXPECT_STREQ(CXR_App::GetSemaphoreOverprintName(), "Menu\\semaphore_lights.mwf");
    EXPECT_STREQ(CXR_App::GetRespawnPageName(0), "Respawn");
    for (int32_t index : {1, -1, 7}) EXPECT_EQ(CXR_App::GetRespawnPageName(index), nullptr) << index;
    EXPECT_STREQ(CXR_App::GetRaceOverprintName(1), "Menu\\base_overprint.mwf");
    for (int32_t mode : {0, 2, -1}) EXPECT_STREQ(CXR_App::GetRaceOverprintName(mode), "Menu\\SS_overprint.mwf") << mode;
}

} // namespace
