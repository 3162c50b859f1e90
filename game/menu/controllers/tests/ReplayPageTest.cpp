// The replay page driving the race's replay: gathered skips, the interface fading out when
// the player does nothing, playback steered only once the replay's clock runs, the play
// status restored, the camera shown, and the two ways out after which the page ignores
// everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/machine/IReplayModule.h"
#include "game/flow/machine/IReplayPageHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/ReplayController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/menu/views/ReplayView.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/Widget.h"

namespace replay_page_test {

// Records what the page asks of the replay, as text.
class ScriptedReplay : public IReplayModule {
public:
    // Links to the interface's own descriptor, and GetTypeDescriptor returns its address, so it is
    // a static constant that outlives each replay object.
    static constexpr ZUN::TypeDescriptor kOwn{"ScriptedReplay", &IReplayModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // Play and Pause only record the call. They leave `playing` as it is, so a test that needs the
    // replay to agree with the page sets that field itself.
    void Play() override { calls.push_back("play"); }
    void Pause() override { calls.push_back("pause"); }
    // The strength is logged in thousandths, and the added 0.5 rounds it to the nearest: 64/127 =
    // 0.5039 gives 504, where plain truncation would log 503.
    void PlayBackward(float x) override { calls.push_back("backward " + std::to_string(int(x * 1000.0f + 0.5f))); }
    void PlayForward(float x) override { calls.push_back("forward " + std::to_string(int(x * 1000.0f + 0.5f))); }
    void SkipBackward(uint32_t seconds) override { calls.push_back("skip back " + std::to_string(seconds)); }
    void SkipForward(uint32_t seconds) override { calls.push_back("skip forward " + std::to_string(seconds)); }
    bool IsPlaying() const override { return playing; }
    uint32_t GetPosition() const override { return position; }
    uint32_t GetLength() const override { return length; }
    bool IsTimingStarted() const override { return timing; }
    void NextCamera() override
    {
        calls.push_back("camera");
        // The switch takes effect within the call, so the page can read the new name straight
        // afterwards. A default id left in `nextCamera` plays the part of a replay with no camera
        // to name.
        camera = nextCamera;
    }
    ZUN::CObjectId GetCurrentCameraName() const override { return camera; }
    Input::InputItemContainer* GetInputActions() const override { return nullptr; }

    std::vector<std::string> calls;
    bool playing = true;
    // By default the clock already runs, so a test that doesn't care about the count-down can
    // steer at once.
    bool timing = true;
    uint32_t position = 0;
    // Several tests call Update with the length still 0, so a replay without length is a case the
    // page's share has to cope with.
    uint32_t length = 0;
    ZUN::CObjectId camera;
    ZUN::CObjectId nextCamera;
};

// One object in two roles: the macro controller handed to the page and the page host whose notices
// are logged. GetType answers with the race macro controller's descriptor.
class RaceHost : public CMacroController, public IReplayPageHost {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    void OnReplayShown() override { log.push_back("shown"); }
    void OnReplayLeft() override { log.push_back("left"); }
    std::vector<std::string> log;
};

struct ReplayPage : ::testing::Test {
    // Published before the test body runs, because the pages are built there and are never handed
    // the replay directly. Pages are locals of the body, so they are gone before TearDown
    // withdraws it.
    void SetUp() override { IReplayModule::Publish(&replay); }
    void TearDown() override { IReplayModule::Withdraw(&replay); }
    using Calls = std::vector<std::string>;

    // As fixture members these three outlive a page built in a test body, which holds pointers to
    // the flow and the host.
    ScriptedReplay replay;
    RaceHost host;
    RecordingFlow flow;
};

// Each press is worth 30 seconds, so three make the 90 of the single call. The presses are only
// counted when sent; the jump itself is made by a later Update.
TEST_F(ReplayPage, SkipPressesWithinTheDelayMakeOneJumpAndAPressTheOtherWayStartsANewCount)
{
    ReplayController page(nullptr, nullptr, &flow, &host);
    for (int press = 0; press < 3; ++press) {
        page.SendEvent("SKIP_BACKWARD", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(page.GetStatus(), ReplayController::kSkippingBackward);
        EXPECT_EQ(page.GetSkipCount(), press + 1);
        // On the third pass 0.8 s have gone by since the first press and still nothing was asked
        // of the replay, so the delay is longer than that.
        EXPECT_TRUE(replay.calls.empty()) << press;
        // The last of these frames brings the total to 1.2 s. Only 0.4 s have passed since the
        // third press, so the jump also shows that later presses don't restart the delay.
        page.Update(0.4f);
    }
    // 1.2 s since the first press: one jump of the three presses, then playing again.
    EXPECT_EQ(replay.calls, (Calls{"skip back 90", "play"}));
    EXPECT_EQ(page.GetStatus(), ReplayController::kPlaying);

    replay.calls.clear();
    page.SendEvent("SKIP_BACKWARD", ZUN::GVariant(), ZUN::CObjectId());
    page.SendEvent("SKIP_BACKWARD", ZUN::GVariant(), ZUN::CObjectId());
    // The turn drops the two backward presses altogether: the log below holds no "skip back 60",
    // only the 30 seconds of the one forward press.
    page.SendEvent("SKIP_FORWARD", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(page.GetSkipCount(), 1) << "the other way counts afresh";
    page.Update(1.1f);
    EXPECT_EQ(replay.calls, (Calls{"skip forward 30", "play"}));
}

TEST_F(ReplayPage, WithoutInputTheInterfaceFadesAfterTwoSecondsAndHidesAfterThree)
{
    ReplayController page(nullptr, nullptr, &flow, &host);
    struct Step {
        float dt;
        int32_t alpha;
        // Running times reached are 2.0, 2.5, 2.75 and 3.25 s. The alpha falls in a straight line
        // from 255 at 2 s towards 0 at 3 s: 127.5 rounds to 128 and 63.75 to 64. Once hidden, the
        // alpha is back at 255 and the visibility alone keeps the interface away.
        bool visible;
    } steps[] = {{2.0f, 255, true}, {0.5f, 128, true}, {0.25f, 64, true}, {0.5f, 255, false}};
    // The steps build on each other: one page is carried through all four, so their order matters.
    for (const Step& s : steps) {
        page.Update(s.dt);
        EXPECT_EQ(page.GetInterfaceAlpha(), s.alpha) << page.GetRunningTime();
        EXPECT_EQ(page.IsInterfaceVisible(), s.visible) << page.GetRunningTime();
    }
    // An action brings the interface back at the next frame.
    page.PlayPause();
    page.Update(0.1f);
    EXPECT_EQ(page.GetInterfaceAlpha(), 255);
    EXPECT_TRUE(page.IsInterfaceVisible());
    // The action set the running time of 3.25 s back to zero, and the frame then added its own 0.1
    // s.
    EXPECT_FLOAT_EQ(page.GetRunningTime(), 0.1f);
}

TEST_F(ReplayPage, PlaybackIsSteeredOnlyOnceTheReplaysClockRunsAndTheStatusIsRestoredAsLeft)
{
    ReplayController page(nullptr, nullptr, &flow, &host);
    // While the clock stands, a scrub changes neither the replay nor the page's status; the same
    // event is sent again below with the clock running.
    replay.timing = false;
    page.SendEvent("BACKWARD", ZUN::GVariant::FromInt(127), ZUN::CObjectId());
    EXPECT_TRUE(replay.calls.empty()) << "the count-down is not steered";
    EXPECT_EQ(page.GetStatus(), ReplayController::kPlaying);
    replay.timing = true;
    // The event's integer runs up to 127 for full strength and reaches the replay as a fraction:
    // 127/127 is logged as 1000, 64/127 as 504.
    page.SendEvent("BACKWARD", ZUN::GVariant::FromInt(127), ZUN::CObjectId());
    page.SendEvent("FORWARD", ZUN::GVariant::FromInt(64), ZUN::CObjectId());
    EXPECT_EQ(replay.calls, (Calls{"backward 1000", "forward 504"}));
    EXPECT_EQ(page.GetStatus(), ReplayController::kPlayingForward);

    replay.calls.clear();
    page.SendEvent("PLAY_PAUSE", ZUN::GVariant(), ZUN::CObjectId());
    // Scrubbing forward had left the page counted as playing, so the toggle pauses it and does not
    // start it.
    EXPECT_FALSE(page.IsPlaying());
    EXPECT_EQ(page.GetStatus(), ReplayController::kPaused);
    // The reset goes by whether the page was playing, not by the last scrub. It also repeats the
    // matching call to the replay, hence the second "pause" in the log.
    page.SendEvent("RESET_PLAY_STATUS", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(page.GetStatus(), ReplayController::kPaused) << "paused it stays";
    EXPECT_EQ(replay.calls, (Calls{"pause", "pause"}));
    page.SendEvent("PLAY_PAUSE", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_TRUE(page.IsPlaying());
    EXPECT_EQ(replay.calls.back(), "play");

    replay.length = 200;
    replay.position = 50;
    // The share is worked out in Update from position and length: 50 / 200 = 0.25. Setting the two
    // fields alone would not change what the page reports.
    page.Update(0.02f);
    EXPECT_FLOAT_EQ(page.GetPercentage(), 0.25f);
}

TEST_F(ReplayPage, TheCameraShownIsNamedAndNoCameraKeepsTheLastName)
{
    // Set before the page exists, so that the name is there to be read by the time OnActivate
    // returns.
    replay.camera = ZUN::CObjectId("Bonnet");
    ReplayController page(nullptr, nullptr, &flow, &host);
    page.OnActivate();
    EXPECT_EQ(page.GetCameraName(), ZUN::CObjectId("Bonnet"));
    EXPECT_EQ(host.log, (Calls{"shown"})) << "the race music plays";
    replay.nextCamera = ZUN::CObjectId("Heli");
    page.ChangeCam();
    EXPECT_EQ(page.GetCameraName(), ZUN::CObjectId("Heli"));
    // A default id stands for no camera. The replay is still asked to switch, which is why the log
    // ends with two "camera" entries, but the page ignores the empty answer.
    replay.nextCamera = ZUN::CObjectId();
    page.ChangeCam();
    EXPECT_EQ(page.GetCameraName(), ZUN::CObjectId("Heli"));
    EXPECT_EQ(replay.calls, (Calls{"camera", "camera"}));
}

TEST_F(ReplayPage, LeavingForPhotoModeOrBackPlaysOrPausesFiresTheLabelAndThenNothingIsHeard)
{
    struct Case {
        const char* event;
        Calls calls;
        Calls hostLog;
        // Photo mode freezes the replay and tells the host nothing. The exit lets it play on and
        // reports "left" to the host.
        bool playing;
    } cases[] = {{"PHOTO_MODE", {"pause"}, {}, false}, {"EXIT", {"play"}, {"left"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Replay, host and flow are shared by both cases, so their logs are emptied before each.
        // The page is built anew, since one that has left can't be used again.
        replay.calls.clear();
        host.log.clear();
        flow.labels.clear();
        ReplayController page(nullptr, nullptr, &flow, &host);
        page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(page.IsExiting());
        EXPECT_EQ(replay.calls, c.calls);
        EXPECT_EQ(host.log, c.hostLog);
        EXPECT_EQ(page.IsPlaying(), c.playing);
        ASSERT_EQ(flow.labels.size(), 1u);
        // The exit's label differs from its event: "EXIT" fires "BACK", while "PHOTO_MODE" keeps
        // its name.
        EXPECT_EQ(flow.labels[0], std::string(c.event) == "EXIT" ? "BACK" : "PHOTO_MODE");
        replay.calls.clear();
        for (const char* e : {"PLAY_PAUSE", "SKIP_FORWARD", "EXIT", "CHANGE_CAMERA"})
            page.SendEvent(e, ZUN::GVariant(), ZUN::CObjectId());
        // Five seconds exceed both the skip delay and the time to hide, so a skip still counted
        // after leaving, or a running fade, would show up in the checks below.
        page.Update(5.0f);
        EXPECT_TRUE(replay.calls.empty());
        EXPECT_EQ(flow.labels.size(), 1u);
        EXPECT_TRUE(page.IsInterfaceVisible()) << "no fading once leaving";
    }
}

// The replay page's view reads the controller the page publishes as "Controller": without
// its movie's clips it still finds the playback share, the interface's alpha and visibility
// once and follows them; a key released while the interface is hidden asks the controller to
// show it again and goes no further, one "RESET_TIMER" per release.
TEST_F(ReplayPage, TheViewFollowsThePublishedControllerAndAReleaseWhileHiddenShowsTheInterface)
{
    ZUN::CXR_MetadataRegistryContext registry;
    ReplayView view(nullptr, "Replay", nullptr);
    ReplayController page(&view, &registry, &flow, &host);
    view.SetController(&page);
    EXPECT_EQ(view.GetPercentage(), -1.0f) << "nothing read yet";
    // The double doesn't follow Pause, so the flag is set by hand to agree with the pause the page
    // is about to ask for.
    replay.playing = false;
    page.SendEvent("PLAY_PAUSE", ZUN::GVariant(), ZUN::CObjectId());
    replay.position = 30;
    replay.length = 120;
    // The share, 30 / 120 = 0.25, has to be computed before the view receives its data.
    page.Update(0.04f);
    view.ReceiveData(&registry);
    ASSERT_TRUE(view.HasValueReferences());
    EXPECT_FALSE(view.IsPlaying()) << "paused by the page";
    EXPECT_FLOAT_EQ(view.GetPercentage(), 0.25f);
    replay.position = 90;
    page.Update(0.04f);
    // 90 / 120 = 0.75 arrives with no second ReceiveData: the view kept references to the
    // controller's values and reads through them.
    EXPECT_FLOAT_EQ(view.GetPercentage(), 0.75f) << "the value followed every frame without a new delivery";

    // What the page is sent, as its listener hears it.
    struct Heard : Widgets::IActionController {
        void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { names.push_back(name); }
        std::vector<std::string> names;
    } heard;
    page.SetListener(&heard);
    SInputMessage release;
    release.state = 1;
    page.Update(float(ReplayController::kHideAfter) + 0.5f);
    ASSERT_FALSE(page.IsInterfaceVisible());
    // Leaves only what the releases themselves cause in the list.
    heard.names.clear();
    EXPECT_FALSE(view.OnInputRelease(release)) << "the release goes no further";
    // No frame has run since the first release, so the interface is still hidden and this one is
    // swallowed and reported too.
    EXPECT_FALSE(view.OnInputRelease(release));
    EXPECT_EQ(heard.names, (std::vector<std::string>{"RESET_TIMER", "RESET_TIMER"})) << "one per release";
    EXPECT_EQ(view.GetResetTimerCount(), 2);
    page.Update(0.04f);
    EXPECT_TRUE(page.IsInterfaceVisible()) << "the timer started again";
    // "RESET_TIMER" zeroed the running time, so only the one frame since then is counted.
    EXPECT_NEAR(page.GetRunningTime(), 0.04f, 1e-6f);
    heard.names.clear();
    EXPECT_TRUE(view.OnInputRelease(release)) << "shown again: the release goes on";
    EXPECT_TRUE(heard.names.empty());
    EXPECT_EQ(view.GetResetTimerCount(), 2);
    // `heard` was declared after the page and is destroyed before it, so the page must let go of
    // the pointer first.
    page.SetListener(nullptr);
    view.Update(0.04f);
}

// Without a published controller the view finds nothing, keeps its interface shown and
// swallows no release.
TEST(ReplayViewAlone, WithoutTheControllersValuesNoReleaseIsSwallowed)
{
    ZUN::CXR_MetadataRegistryContext registry;
    ReplayView view(nullptr, "Replay", nullptr);
    auto* fade = MemNew<Widgets::Widget>("MOV_fade");
    view.AddWidget(fade);
    // The view finds its fade clip in OnShow, so the widget has to be added beforehand.
    view.OnShow();
    ASSERT_EQ(view.GetFade(), fade);
    view.ReceiveData(&registry);
    // The registry is empty, so the view keeps its starting values: playing, and a share of -1.
    EXPECT_FALSE(view.HasValueReferences());
    EXPECT_TRUE(view.IsPlaying());
    EXPECT_EQ(view.GetPercentage(), -1.0f);
    // The clip is hidden by hand, and the view still has to answer after a frame that its
    // interface is shown.
    fade->SetVisible(false);
    view.Update(0.04f);
    EXPECT_TRUE(view.IsInterfaceShown()) << "no visibility to follow: always shown";
    SInputMessage release;
    release.state = 1;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(view.OnInputRelease(release)) << i;
    EXPECT_EQ(view.GetResetTimerCount(), 0);
    EXPECT_TRUE(view.IsInterfaceShown());
}

} // namespace replay_page_test
