// The replay and rewind pages' actions: each class's table in order, each action's event,
// and the scrub strength taken from the function key and the action map's own device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/controllers/ReplayController.h"
#include "game/menu/controllers/RewindController.h"
#include "fsm/tests/RecordingFlow.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/widget/ActionController.h"
#include "platform/engine/InputManager.h"

namespace {

// What the controller sent itself, in order, with each value as text.
class EventLog : public Widgets::IActionController {
public:
    std::vector<std::string> events;
    std::vector<int32_t> values;
    // Optional: left null when only this log matters. Given the same vector as OrderedFlow, it
    // shows events and labels in the one order they happened.
    std::vector<std::string>* shared = nullptr;
    void SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override
    {
        events.emplace_back(name);
        // Marks an event without an integer as -1, which keeps it apart from a scrub whose
        // strength is 0.
        values.push_back(value.GetType() == ZUN::GVariant::kInt ? value.GetInt() : -1);
        EXPECT_TRUE(sender.IsEqual(ZUN::CObjectId())) << "the controller sends as nobody";
        if (shared) shared->push_back(std::string("event ") + name);
    }
    void Update(float) override {}
};

// Puts the shared log into the labels as well, so that the order of both can be checked.
class OrderedFlow : public IFSMTransitionHandler {
public:
    std::vector<std::string>* shared = nullptr;
    int32_t FireLabel(const char* label) override
    {
        // Written without a null check, so `shared` must be set before the first label fires.
        shared->push_back(std::string("label ") + label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

std::vector<std::string> ActionNames(const ZUN::Metadata::Class* cls)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < cls->GetActionCount(); ++i) names.emplace_back(cls->GetAction(i)->GetName());
    return names;
}

// Two maps of one name: the first reads the keyboard, the second pad 0. Which of them stands first
// decides the device the scrub test reads.
constexpr const char* kRewindMaps = "map GameActionMap keyboard\nMODE0_X key SPACE\nmap GameActionMap pad 0\nMODE0_X button A\n";

TEST(ReplayRewindActions, EachReplayActionSendsItsEventAndRestartsThePagesRunningTime)
{
    const ZUN::Metadata::Class* cls = ReplayController::GetMetaClass();
    const std::vector<std::string> order = {"Exit",    "PlayPause", "PhotoMode", "SaveReplay",
                                            "ChangeCam", "CameraOpt", "Backward",  "Forward",
                                            "SkipBW",  "SkipFW",    "ResetPlayStatus"};
    ASSERT_EQ(ActionNames(cls), order);
    const char* const events[] = {"EXIT",     "PLAY_PAUSE", "PHOTO_MODE",    "SAVE_REPLAY",
                                  "CHANGE_CAMERA", "CAMERA_OPTIONS", "BACKWARD", "FORWARD",
                                  "SKIP_BACKWARD", "SKIP_FORWARD",   "RESET_PLAY_STATUS"};

    // Never handed to the page, but declared ahead of it so that it exists while Backward and
    // Forward read their strength. No key is held, so that strength is 0.
    ZUN::CInputManager input;
    // With no view, registry, flow or host, the actions still have to send their events.
    ReplayController page(nullptr, nullptr, nullptr, nullptr);
    EventLog log;
    page.SetListener(&log);
    page.Update(2.0f);
    page.HandleEvent("PLAY_PAUSE", ZUN::GVariant());
    EXPECT_EQ(page.GetRunningTime(), 2.0f) << "an event from elsewhere keeps the running time";
    for (size_t i = 0; i < order.size(); ++i) {
        // Gives the page a running time other than zero before each action; otherwise the reset by
        // the previous action would hide one that is missing.
        page.Update(1.0f);
        // Called through the class's table, not as a method, so a table entry bound to the wrong
        // action shows up as a wrong event.
        ASSERT_EQ(cls->GetAction(i)->Invoke(&page), 1);
        ASSERT_EQ(log.events.size(), i + 1);
        EXPECT_EQ(log.events[i], events[i]);
        EXPECT_EQ(page.GetRunningTime(), 0.0f) << order[i];
        const bool scrub = order[i] == "Backward" || order[i] == "Forward";
        EXPECT_EQ(log.values[i], scrub ? 0 : -1) << order[i] << ": scrubs carry a strength, nothing else a value";
    }
}

TEST(ReplayRewindActions, TheRewindTableSendsBackToGameBeforeTheFlowHearsBack)
{
    const ZUN::Metadata::Class* cls = RewindController::GetMetaClass();
    ASSERT_EQ(ActionNames(cls),
              (std::vector<std::string>{"EnableExit", "Exit", "Pause", "ChangeCam", "Backward", "Forward"}));

    ZUN::CInputManager input;
    std::vector<std::string> order;
    OrderedFlow flow;
    flow.shared = &order;
    RewindController page(nullptr, nullptr, &flow, nullptr);
    EventLog log;
    log.shared = &order;
    page.SetListener(&log);

    // The exit is locked at first, and a press then is dropped, not kept: enabling it later sends
    // nothing by itself.
    page.Exit();
    EXPECT_TRUE(order.empty()) << "no way out before the exit is enabled";
    page.SetStartPending(true);
    page.EnableExit();
    EXPECT_TRUE(page.IsExitEnabled());
    EXPECT_TRUE(page.IsStartPending()) << "before the rewind started the start still waits";
    page.SetRewindStarted(true);
    // EnableExit clears the pending start only once the rewind has started, so the same call that
    // left it waiting above now ends the wait.
    page.EnableExit();
    EXPECT_FALSE(page.IsStartPending());
    EXPECT_TRUE(order.empty()) << "enabling the exit sends nothing";

    page.Exit();
    // Leaving uses up the permission; another exit would need EnableExit again.
    EXPECT_FALSE(page.IsExitEnabled());
    // Both recorders write to one vector, so this checks that the event goes out before the flow
    // may change state.
    EXPECT_EQ(order, (std::vector<std::string>{"event BACK_TO_GAME", "label BACK"}));

    page.Pause();
    page.ChangeCam();
    page.Backward();
    page.Forward();
    EXPECT_EQ(log.events, (std::vector<std::string>{"BACK_TO_GAME", "PAUSE", "CHANGE_CAMERA", "BACKWARD", "FORWARD"}));
}

TEST(ReplayRewindActions, TheScrubStrengthIsTheStrongerOfTheFunctionKeyAndTheMapsDevice)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kRewindMaps));
    // The pad is connected from the start, yet doesn't count until the map's first slot reads it.
    input.SetPadConnected(0, true);
    ReplayController replay(nullptr, nullptr, nullptr, nullptr);
    EventLog log;
    replay.SetListener(&log);
    RewindController rewind(nullptr, nullptr, nullptr, nullptr);
    EventLog rewindLog;
    rewind.SetListener(&rewindLog);

    // "GameActionMap" first reads the keyboard: its second input is the keyboard's Q / W.
    input.SetKey("F5", true);
    // A key has no half-way position: held, it gives the full 127.
    replay.Backward();
    EXPECT_EQ(log.values.back(), 127) << "held on the keyboard, not on the pad";
    input.SetKey("F5", false);
    input.SetKey("Q", true);
    replay.Backward();
    EXPECT_EQ(log.values.back(), 127) << "the map's own keyboard input";
    input.SetKey("Q", false);

    // Once the map's first slot reads the pad, its triggers count.
    ASSERT_TRUE(input.SwapDevice("GameActionMap", ZUN::CInputManager::kKeyboardDevice, 0));
    input.SetAxis(0, "LT", 0.5f);
    replay.Backward();
    // Half a trigger is 0.5 * 127 = 63.5, rounded to 64.
    EXPECT_EQ(log.values.back(), 64);
    input.SetKey("F5", true);
    replay.Backward();
    // The larger of 127 and 64 is taken; the two are not added up.
    EXPECT_EQ(log.values.back(), 127) << "both pressed: the stronger";
    input.SetKey("F5", false);
    replay.Forward();
    // LT is still half pressed, but Forward reads only its own key and trigger.
    EXPECT_EQ(log.values.back(), 0) << "the other trigger";
    input.SetAxis(0, "RT", 0.25f);
    rewind.Forward();
    // The rewind page scales alike: 0.25 * 127 = 31.75, rounded to 32.
    EXPECT_EQ(rewindLog.values.back(), 32);
    input.SetKey("F6", true);
    rewind.Forward();
    EXPECT_EQ(rewindLog.values.back(), 127);
}

} // namespace
