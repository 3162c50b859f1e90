// The engine's main loop without a display: frames as the options say, behaviours updated in
// each frame's update, the window's messages handed to the game's callback, and a close the
// game leaves unhandled ending the loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/MessageBox.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Threads.h"
#include "platform/render/Engine.h"

namespace {

// Keeps the step of each Update call, so the length of steps tells how many updates ran and its
// values tell which frame time they were given. Update does not look at enabled itself: skipping a
// disabled behaviour is left to the caller, through IsEnabled.
struct CountingBehaviour : ZUN::IBehaviourBase {
    std::vector<float> steps;
    ZUN::CEngine* engine = nullptr;
    bool enabled = true;
    void SetEngine(ZUN::CEngine* e) override { engine = e; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
    int Update(float, float step) override
    {
        steps.push_back(step);
        return 0;
    }
};

// Brings an engine up to the point where Run can be called; the caller owns it and must delete it.
// The checks are EXPECT because gtest's ASSERT macros need a function returning void, so an engine
// comes back even if a step failed.
ZUN::CEngine* StartedEngine(bool windowed)
{
    auto* engine = new ZUN::CEngine();
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    params.m_bFullScreen = windowed ? 0 : 1;
    EXPECT_EQ(engine->Initialize(params), 1);
    EXPECT_EQ(engine->InitRenderDevice(params), 1);
    return engine;
}

TEST(EngineRun, FramesRunAsAskedWithBehavioursInTheirUpdate)
{
    ZUN::CEngine* engine = StartedEngine(true);
    CountingBehaviour behaviour;
    // The behaviour lives on the stack, so the test takes a reference of its own. RemoveAll then
    // brings the count down to 1, not to zero.
    ZUN::ObjectRef::AddRef(&behaviour);
    ASSERT_TRUE(engine->GetEntityManager()->AddBehaviour(&behaviour, "Counting"));
    // A second add of the same behaviour under the same name must be refused, and must leave no
    // extra reference behind, or the final count would not be 1.
    EXPECT_FALSE(engine->GetEntityManager()->AddBehaviour(&behaviour, "Counting"));
    EXPECT_EQ(behaviour.engine, engine);
    ZUN::SRunOptions options;
    options.frames = 4;
    options.frameTime = 0.025f;
    EXPECT_EQ(engine->Run(options), 1);
    // The floats can be compared exactly because the step is expected to be the option's frameTime
    // itself, not a measured time.
    EXPECT_EQ(behaviour.steps, (std::vector<float>{0.025f, 0.025f, 0.025f, 0.025f}));
    behaviour.SetEnabled(false);
    engine->Run(options);
    // The disabled run adds no steps, yet its frames still count: 4 + 4 gives the 8 below, as the
    // frame count carries on from one Run to the next.
    EXPECT_EQ(behaviour.steps.size(), 4u);
    EXPECT_EQ(engine->GetFrameCount(), 8);
    engine->GetEntityManager()->RemoveAll();
    EXPECT_EQ(behaviour.GetRefCount(), 1);
    delete engine;
}

TEST(EngineRun, AFixedFrameTimeKeepsTheClocksAtTheFramesPace)
{
    ZUN::CEngine* engine = StartedEngine(true);
    ZUN::SRunOptions options;
    options.frames = 8;
    options.frameTime = 0.5f;
    const uint32_t tickBefore = ZUN::GetTickCount();
    int64_t counterBefore = 0, frequency = 1;
    ZUN::QueryPerformanceCounter(&counterBefore);
    ZUN::QueryPerformanceFrequency(&frequency);
    engine->Run(options);
    const uint32_t tickAfter = ZUN::GetTickCount();
    int64_t counterAfter = 0;
    ZUN::QueryPerformanceCounter(&counterAfter);
    // Eight frames of half a second: four seconds on both clocks, though the loop took far less.
    EXPECT_GE(tickAfter - tickBefore, 4000u);
    // Real time still runs on top of the added time here, so the upper bound leaves two seconds
    // for a slow machine. The unsigned subtraction stays right even if the tick count wraps
    // between the readings.
    EXPECT_LT(tickAfter - tickBefore, 4000u + 2000u);
    EXPECT_GE(double(counterAfter - counterBefore) / double(frequency), 4.0 - 0.002);
    // The real clock paces the loop by itself: nothing is added.
    const int64_t advance = ZUN::GetClockAdvance();
    options.frames = 2;
    // A frameTime of zero selects the real clock, so the advance must come out exactly as it was
    // before the run.
    options.frameTime = 0.0f;
    engine->Run(options);
    EXPECT_EQ(ZUN::GetClockAdvance(), advance);
    delete engine;
}

TEST(EngineRun, OnTheFrameClockTheClocksReadOnlyTheFramesTime)
{
    ZUN::CEngine* engine = StartedEngine(true);
    // This setting belongs to no engine and outlasts this one, so it is switched back at the end.
    // The checks in between are EXPECT, which do not return early and skip that reset.
    ZUN::SetFrameClock(true);
    int64_t frequency = 1;
    ZUN::QueryPerformanceFrequency(&frequency);
    auto counter = [] {
        int64_t c = 0;
        ZUN::QueryPerformanceCounter(&c);
        return c;
    };
    const uint32_t tickBefore = ZUN::GetTickCount();
    const int64_t counterBefore = counter();
    // Real time passes; the frame clock does not see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(tickBefore, ZUN::GetTickCount());
    EXPECT_EQ(counterBefore, counter());
    ZUN::SRunOptions options;
    options.frames = 8;
    options.frameTime = 0.5f;
    engine->Run(options);
    // Eight frames of half a second: four seconds on both clocks, to the microsecond.
    EXPECT_EQ(4000u, ZUN::GetTickCount() - tickBefore);
    // No tolerance is needed: 8 x 0.5 s is 4 s, 0.5 has an exact binary form, and real time is not
    // counted.
    EXPECT_EQ(4 * frequency, counter() - counterBefore);
    ZUN::SetFrameClock(false);
    delete engine;
}

TEST(EngineRun, AnUnhandledCloseEndsTheLoopAndAHandledOneDoesNot)
{
    for (bool handled : {false, true}) {
        ZUN::CEngine* engine = StartedEngine(true);
        // The lambda must capture nothing to serve as a plain function pointer, so it reaches the
        // list through a static. That list outlives a pass of the loop, hence the clear.
        static std::vector<uint32_t> s_messages;
        s_messages.clear();
        engine->SetCallback(
            ZUN::CEngine::kCallbackWindowMessage,
            [](void* data, void* context) -> intptr_t {
                auto* call = static_cast<ZUN::SWindowMessageCall*>(data);
                s_messages.push_back(call->message);
                // The context doubles as the flag: the engine pointer means handled, null means
                // unhandled.
                call->handled = context != nullptr;
                return 0;
            },
            handled ? engine : nullptr);
        ZUN::SRunOptions options;
        options.frames = 10;
        options.frameTime = 0.04f;
        options.closeAtFrame = 3;
        engine->Run(options);
        // Exactly one close arrives in both passes, so a handled close is not sent again in the
        // frames that follow.
        EXPECT_EQ(s_messages, std::vector<uint32_t>{ZUN::WM_CLOSE});
        EXPECT_EQ(engine->GetWindow()->IsDestroyed(), !handled);
        EXPECT_EQ(engine->GetFrameCount(), handled ? 10 : 3);
        delete engine;
    }
}

TEST(EngineRun, TheDeviceCallbackSeesTheDescriptionBeforeTheDeviceIsMade)
{
    auto* engine = new ZUN::CEngine();
    // The callback has to be set before InitRenderDevice, which is the call that runs it, so
    // StartedEngine cannot be used here.
    engine->SetCallback(
        ZUN::CEngine::kCallbackCreateDevice,
        [](void* data, void* context) -> intptr_t {
            auto* creation = static_cast<ZUN::SDeviceCreation*>(data);
            // No device yet while the description is being made.
            EXPECT_EQ(static_cast<ZUN::CEngine*>(context)->GetRenderDevice(), nullptr);
            creation->m_uiBackBufferFormat = ZUN::SDeviceCreation::kFormatA8R8G8B8;
            return 1;
        },
        engine);
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 800;
    params.m_uiDisplayHeight = 600;
    params.m_bFullScreen = 1;
    ASSERT_EQ(engine->InitRenderDevice(params), 1);
    // The format written by the callback must survive into the description the engine keeps.
    EXPECT_EQ(engine->GetDeviceCreation().m_uiBackBufferFormat, ZUN::SDeviceCreation::kFormatA8R8G8B8);
    EXPECT_EQ(engine->GetDeviceCreation().m_bWindowed, 0);
    ASSERT_NE(engine->GetRenderDevice(), nullptr);
    EXPECT_TRUE(engine->GetRenderDevice()->IsFullScreen());
    EXPECT_EQ(engine->GetWindow()->GetClientWidth(), 800u);
    delete engine;
}

TEST(MessageBox, TheScriptedAnswerComesBackAndTheTextIsKept)
{
    ZUN::SetMessageBoxAnswer(ZUN::IDNO);
    testing::internal::CaptureStderr();
    // The box offers just OK, yet IDNO comes back: the scripted answer is returned whatever the
    // buttons are.
    EXPECT_EQ(ZUN::MessageBox("Mix file damaged!", "IOError Callback", ZUN::MB_OK), ZUN::IDNO);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("IOError Callback: Mix file damaged!"), std::string::npos);
    EXPECT_EQ(ZUN::GetLastMessageBox(), "IOError Callback: Mix file damaged!");
    // The scripted answer persists between calls, so it is set to IDOK for whatever runs next.
    ZUN::SetMessageBoxAnswer(ZUN::IDOK);
}

} // namespace

namespace {
// Presses a key from the frame-start poll and records what a behaviour then reads.
struct PollingProbe : ZUN::IBehaviourBase {
    std::vector<int> read;
    int polls = 0;
    int map = -1;
    ZUN::CEngine* engine = nullptr;
    void SetEngine(ZUN::CEngine* e) override { engine = e; }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    int Update(float, float) override
    {
        const ZUN::CInputAction* a = engine->GetInputManager()->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"));
        // A missing action is recorded as -1, which keeps a failed lookup apart from a released
        // key, read as 0.
        read.push_back(a ? a->m_iValue : -1);
        return 0;
    }
    // Static so that it can be passed as a callback; the probe arrives as the context and the
    // input manager as the data.
    static intptr_t Poll(void* data, void* context)
    {
        auto* probe = static_cast<PollingProbe*>(context);
        // Frame 1's poll presses the key, frame 2's releases it.
        ++probe->polls;
        // The count is raised first, so the three polls pass false, true, false.
        static_cast<ZUN::CInputManager*>(data)->SetKey("UP", probe->polls == 2);
        return 0;
    }
};
} // namespace

TEST(EngineRun, TheInputPollRunsAtEachFramesStartBeforeTheGameReads)
{
    ZUN::CEngine* engine = StartedEngine(true);
    ZUN::CInputManager* input = engine->GetInputManager();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    PollingProbe probe;
    // The map must be loaded before it can be found, and the probe needs its index before the
    // first update.
    probe.map = input->FindActionMap("GameActionMap", 0);
    ZUN::ObjectRef::AddRef(&probe);
    ASSERT_TRUE(engine->GetEntityManager()->AddBehaviour(&probe, "Probe"));
    engine->SetCallback(ZUN::CEngine::kCallbackInputPoll, &PollingProbe::Poll, &probe);
    ZUN::SRunOptions options;
    options.frames = 3;
    options.frameTime = 0.02f;
    engine->Run(options);
    EXPECT_EQ(probe.polls, 3);
    // A pressed key reads as 127. Were the poll to run after the update, the press would show up a
    // frame late, as 0, 0, 127.
    EXPECT_EQ(probe.read, (std::vector<int>{0, 127, 0}));
    engine->GetEntityManager()->RemoveAll();
    delete engine;
}
