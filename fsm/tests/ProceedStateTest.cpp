// The state that proceeds after a wait: frames counted from the update of the entry frame,
// seconds at the menus' rate (bounded), and the wait for every UI layer to close.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fsm/LayerManager.h"
#include "fsm/ProceedState.h"
#include "fsm/tests/FlowTestSupport.h"

using namespace FlowTest;

namespace {

// Builds a flow "Wait" -> "Done" on "PROCEED" with the wait's properties, and counts the
// updates until "Done" is pending (0: it was pending before the first update).
struct Run {
    // Stays -1 when the document can't be read, the flow can't be made or "Done" isn't pending in
    // time, so such a run matches none of the counts expected below.
    int updates = -1;
    uint32_t frames = 0;
};

// The properties are spliced in ahead of the transition, so each case is one XML fragment. The
// wait's frame rate is static state of ProceedState, so callers set it before they come here.
Run Proceed(const std::string& properties, int maxUpdates = 200)
{
    auto factory = MakeFactory();
    Run run;
    if (!Read(*factory, "Proceed.xml", R"(<F><FSM Type="MenuFSM" Name="Flow"><Property Name="EntryPoint" Value="Wait"/>
        <State Type="ProceedState" Name="Wait">)" + properties +
                                           R"(<Property Name="Transition" Value="PROCEED,Done"/></State>
        <State Type="DefaultState" Name="Done"/></FSM></F>)"))
        return run;
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    if (!flow) return run;
    // Read before Start, so it is the wait as the properties set it, before any update has run.
    // The cast holds because the document declares "Wait" as a ProceedState.
    run.frames = static_cast<ProceedState*>(flow->FindState("Wait"))->GetWaitFrames();
    flow->Start("");
    // Looks before it updates: with WaitFrames 4 the transition is found pending at update 4,
    // after four calls of Update. The limit ends the loop for a wait that doesn't finish.
    for (int update = 0; update <= maxUpdates; ++update) {
        if (flow->GetPendingState()) {
            run.updates = update;
            return run;
        }
        flow->Update(1.0f / 30.0f);
    }
    return run;
}

} // namespace

TEST(ProceedState, WaitsItsFramesCountingTheEntryFramesUpdate)
{
    ProceedState::SetWaitFrameRate(30);
    struct Case {
        const char* properties;
        int updates;
    };
    // Half a second at 30 frames is 15 updates, and 2 seconds are 60. Closing the layers takes one
    // update by itself, but together with WaitFrames 3 the count is 3: the two waits overlap and
    // don't add up.
    const Case cases[] = {
        {R"(<Property Name="WaitFrames" Value="0"/>)", 0},
        {"", 0},
        {R"(<Property Name="WaitFrames" Value="1"/>)", 1},
        {R"(<Property Name="WaitFrames" Value="4"/>)", 4},
        {R"(<Property Name="WaitSeconds" Value="0.5"/>)", 15},
        {R"(<Property Name="WaitSeconds" Value="2"/>)", 60},
        {R"(<Property Name="CloseAllLayers" Value="true"/>)", 1},
        {R"(<Property Name="CloseAllLayers" Value="true"/><Property Name="WaitFrames" Value="3"/>)", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Proceed(c.properties).updates, c.updates) << c.properties;
}

TEST(ProceedState, WaitSecondsAreBoundedAndFollowTheRate)
{
    struct Case {
        int32_t rate;
        float seconds;
        uint32_t frames;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Fractions of a frame are dropped: 0.99 s at 30 is 29.7, so 29. Negative and NaN waits give 0
    // and huge ones stop at the maximum, because converting a float outside the integer's range is
    // undefined in C++.
    const Case cases[] = {
        {30, 0.5f, 15},  {30, 1.5f, 45},  {60, 0.5f, 30}, {30, 0.99f, 29},
        {30, -2.0f, 0},  {30, nan, 0},    {30, -inf, 0},  {30, inf, ProceedState::kMaxWaitFrames},
        {30, 1e30f, ProceedState::kMaxWaitFrames},
    };
    for (const Case& c : cases) {
        ProceedState::SetWaitFrameRate(c.rate);
        ProceedState state(nullptr, "Wait", nullptr);
        state.SetWaitSeconds(c.seconds);
        EXPECT_EQ(state.GetWaitFrames(), c.frames) << c.seconds << " s at " << c.rate;
    }
    // The rate outlives the loop, so it is set again whatever the last row used. The two checks
    // below send the bounds through the XML property as well as the setter.
    ProceedState::SetWaitFrameRate(30);
    EXPECT_EQ(Proceed(R"(<Property Name="WaitSeconds" Value="-1"/>)").frames, 0u);
    EXPECT_EQ(Proceed(R"(<Property Name="WaitSeconds" Value="1e12"/>)").frames, ProceedState::kMaxWaitFrames);
}

TEST(ProceedState, ClosingEveryLayerWaitsForTheLayerManager)
{
    ProceedState::SetWaitFrameRate(30);
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // The layer manager is a shared instance, so whatever earlier tests left in it is cleared
    // first.
    layers->Reset();
    struct Recorder : IFSMTransitionHandler {
        int fired = 0;
        int32_t FireLabel(const char*) override { return ++fired; }
        void ExitDialogState(const char*) override {}
    } handler;
    ProceedState state(&handler, "Wait", nullptr);
    state.SetCloseAllLayers(true);
    state.BeginEnter();
    EXPECT_EQ(handler.fired, 0) << "nothing fires during the entry";
    EXPECT_TRUE(layers->IsWaitingToOpen()) << "no layer to close: the manager waits to open at once";
    // An update request takes the manager out of waiting to open, so this Tick has to hold the
    // label back. CloseAllLayers, with no layer open, makes it ready again for the next one.
    layers->RequestUpdate();
    state.Tick();
    EXPECT_EQ(handler.fired, 0) << "the manager has not finished closing";
    layers->CloseAllLayers();
    state.Tick();
    EXPECT_EQ(handler.fired, 1);
    EXPECT_EQ(layers->GetState(), Layers::LayerManager::kStateUpdateRequested) << "the manager is told to proceed";
    state.Tick();
    EXPECT_EQ(handler.fired, 1) << "it fires once";
}
