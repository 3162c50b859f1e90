// The UI input manager: which device each UI pad reads, presses, repeats and releases, the
// inputs held when a pad is bound, the per-pad filter, the frame's limit and the default pads.
#include "libs/plixplayer/InputMng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/plixplayer/Player.h"
#include "platform/engine/Keyboard.h"

namespace {

using M = CXR_ZInputMng;

constexpr const char* kMenuMaps = R"(
map PLIX_MENU_SCRIPT keyboard
XR_POV_UP key UP
XR_POV_DOWN key DOWN
XR_BUTTON_OK key RETURN
XR_BUTTON_BACK key ESCAPE
map PLIX_MENU_SCRIPT pad 0
XR_POV_UP button DPAD_UP
XR_JOY1_UP axis LY -
XR_JOY1_DOWN axis LY +
XR_BUTTON_OK button A
XR_BUTTON_CANCEL button B
XR_BUTTON_START button START
XR_R2_TRIGGER axis RT +
map PLIX_MENU_SCRIPT pad 1
XR_BUTTON_OK button A
map PLIX_MENU_SCRIPT pad 3
XR_BUTTON_OK button A
)";

// An engine input with the menu maps, pads 0 and 1 plugged in.
struct MenuInput {
    MenuInput()
    {
        std::string error;
        EXPECT_TRUE(engine.LoadActionMaps(kMenuMaps, &error)) << error;
        engine.SetPadConnected(0, true);
        engine.SetPadConnected(1, true);
    }
    ZUN::CInputManager engine;
};

std::vector<SInputMessage> Messages(CXR_ZInputMng& input)
{
    CXR_ZInputMng::ScopedLock lock(input);
    std::vector<SInputMessage> out;
    for (uint32_t i = 0; i < input.GetMessageCount(); ++i) out.push_back(input.GetMessage(i));
    return out;
}

SInputMessage Msg(int pad, int code, int state = M::kPress)
{
    SInputMessage m;
    m.pad = int8_t(pad);
    m.code = int8_t(code);
    m.state = uint8_t(state);
    return m;
}

// The repeated press of an input held from an earlier frame.
SInputMessage Repeat(int pad, int code)
{
    SInputMessage m = Msg(pad, code);
    m.repeat = 1;
    return m;
}

std::string Describe(const std::vector<SInputMessage>& messages)
{
    std::string s;
    for (const SInputMessage& m : messages)
        s += std::to_string(m.pad) + ":" + std::to_string(m.code) + (m.state ? "r " : "p ");
    return s;
}

} // namespace

TEST(InputMng, CodeTableGivesNamesHashesAndThresholds)
{
    EXPECT_STREQ(M::GetCodeName(M::kPovUp), "XR_POV_UP");
    EXPECT_STREQ(M::GetCodeName(M::kJoy2Y), "XR_JOY2_Y");
    EXPECT_STREQ(M::GetCodeName(M::kButtonOk), "XR_BUTTON_OK");
    EXPECT_STREQ(M::GetCodeName(M::kButtonBack), "XR_BUTTON_BACK");
    EXPECT_STREQ(M::GetCodeName(M::kJoy2Press), "XR_JOY2_PRESS");
    EXPECT_EQ(M::GetCodeName(M::kCodeCount), nullptr);
    EXPECT_EQ(M::GetCodeHash(M::kButtonCancel), ZUN::Hash64("XR_BUTTON_CANCEL"));
    EXPECT_EQ(M::GetCodeHash(M::kButton9), ZUN::Hash64("XR_BUTTON9"));
    for (int code = 0; code < M::kCodeCount; ++code) {
        EXPECT_EQ(M::GetCodeHash(code), ZUN::Hash64(M::GetCodeName(code))) << code;
        EXPECT_EQ(M::GetThreshold(code), code <= M::kJoy2Y ? 64 : 16) << code;
    }
}

TEST(InputMng, EachUiPadReadsItsOwnDeviceAndTheKeyboardIsPadFour)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    EXPECT_TRUE(input.IsPadConnected(0));
    EXPECT_TRUE(input.IsPadConnected(1));
    EXPECT_FALSE(input.IsPadConnected(2));
    EXPECT_FALSE(input.IsPadConnected(3)); // a map but no device
    EXPECT_TRUE(input.IsPadConnected(4));  // the keyboard
    EXPECT_FALSE(input.IsPadConnected(5));
    EXPECT_FALSE(input.IsPadConnected(6));

    in.engine.SetKey("RETURN", true);
    in.engine.SetButton(1, "A", true);
    input.Update(0.02f);
    const std::vector<SInputMessage> got = Messages(input);
    ASSERT_EQ(got.size(), 2u) << Describe(got);
    EXPECT_EQ(got[0].pad, 1);
    EXPECT_EQ(got[0].code, M::kButtonOk);
    EXPECT_EQ(got[0].value, 127);
    EXPECT_EQ(got[1].pad, 4);
    EXPECT_EQ(got[1].code, M::kButtonOk);

    // Pad 3 has a map; once it is plugged in (the device change binds it) it is heard.
    in.engine.SetPadConnected(3, true);
    in.engine.SetButton(3, "A", true);
    input.Update(0.02f);
    const std::vector<SInputMessage> more = Messages(input);
    ASSERT_EQ(more.size(), 1u) << Describe(more);
    EXPECT_EQ(more[0].pad, 3);
}

TEST(InputMng, AnInputHeldWhenThePadIsBoundGivesNothingUntilLetGo)
{
    MenuInput in;
    in.engine.SetButton(0, "A", true);
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    for (int frame = 0; frame < 20; ++frame) {
        input.Update(0.05f);
        EXPECT_EQ(input.GetMessageCount(), 0u) << frame;
    }
    in.engine.SetButton(0, "A", false);
    input.Update(0.05f);
    EXPECT_EQ(input.GetMessageCount(), 0u) << "no release for a press never sent";
    in.engine.SetButton(0, "A", true);
    input.Update(0.05f);
    const std::vector<SInputMessage> got = Messages(input);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, M::kButtonOk);
    EXPECT_EQ(got[0].state, M::kPress);
    EXPECT_EQ(got[0].repeat, 0);
}

TEST(InputMng, HoldingAnInputRepeatsAfterAPauseThenReleasesOnce)
{
    struct Case {
        float dt;
        std::vector<float> presses; // seconds from the first press
    };
    const Case cases[] = {
        {0.025f, {0.0f, 0.15f, 0.225f, 0.3f, 0.375f}},
        {0.0125f, {0.0f, 0.15f, 0.225f, 0.3f, 0.375f}},
        // Frames that do not land on the repeat times repeat on the first frame past them.
        {0.05f, {0.0f, 0.15f, 0.25f, 0.35f}},
    };
    for (const Case& c : cases) {
        MenuInput in;
        CXR_ZInputMng input;
        input.SetOwner(nullptr, &in.engine);
        in.engine.SetButton(0, "A", true);
        std::vector<float> presses;
        int releases = 0;
        const int frames = int(std::lround(0.4f / c.dt));
        for (int frame = 0; frame <= frames + 5; ++frame) {
            if (frame == frames) in.engine.SetButton(0, "A", false);
            input.Update(c.dt);
            for (const SInputMessage& m : Messages(input)) {
                ASSERT_EQ(m.code, M::kButtonOk);
                if (m.state == M::kRelease) {
                    ++releases;
                    EXPECT_EQ(frame, frames) << "released when let go";
                    EXPECT_EQ(m.repeat, 0);
                    EXPECT_EQ(m.value, 0);
                    continue;
                }
                EXPECT_EQ(m.repeat, presses.empty() ? 0 : 1) << "dt " << c.dt << " frame " << frame;
                EXPECT_EQ(m.value, 127);
                presses.push_back(float(frame) * c.dt);
            }
        }
        ASSERT_EQ(presses.size(), c.presses.size()) << "dt " << c.dt;
        for (size_t i = 0; i < presses.size(); ++i) EXPECT_NEAR(presses[i], c.presses[i], 1e-4f) << "dt " << c.dt;
        EXPECT_EQ(releases, 1) << "dt " << c.dt;
    }
}

TEST(InputMng, AnalogInputsCountFromTheirThreshold)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    // Half the stick reads 64: the direction threshold itself, not yet held.
    in.engine.SetAxis(0, "LY", -0.5f);
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
    EXPECT_FLOAT_EQ(input.GetAnalogValue(0, M::kJoy1Up), 64.0f / 127.0f);
    in.engine.SetAxis(0, "LY", -0.6f);
    input.Update(0.02f);
    ASSERT_EQ(input.GetMessageCount(), 1u);
    EXPECT_EQ(input.GetMessage(0).code, M::kJoy1Up);
    EXPECT_GT(input.GetMessage(0).value, 64);
    // A trigger counts from 17.
    in.engine.SetAxis(0, "RT", 16.0f / 127.0f);
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
    in.engine.SetAxis(0, "RT", 17.0f / 127.0f);
    input.Update(0.02f);
    ASSERT_EQ(input.GetMessageCount(), 1u);
    EXPECT_EQ(input.GetMessage(0).code, M::kR2Trigger);

    EXPECT_FLOAT_EQ(input.GetAnalogValue(0, M::kR2Trigger), 17.0f / 127.0f);
    EXPECT_EQ(input.GetAnalogValue(1, M::kR2Trigger), 0.0f); // pad 1 has no such action
    EXPECT_EQ(input.GetAnalogValue(5, M::kButtonOk), 0.0f);
    EXPECT_EQ(input.GetAnalogValue(7, M::kButtonOk), 0.0f);
}

TEST(InputMng, FilterDropsContradictionsOfOnePad)
{
    struct Case {
        const char* what;
        std::vector<SInputMessage> in;
        std::vector<SInputMessage> kept;
    };
    const Case cases[] = {
        {"d-pad up and stick up: the first", {Msg(0, M::kPovUp), Msg(0, M::kJoy1Up)}, {Msg(0, M::kPovUp)}},
        {"up and down: none", {Msg(0, M::kPovUp), Msg(0, M::kJoy1Down)}, {}},
        {"left then right stick: none", {Msg(2, M::kJoy2Left), Msg(2, M::kPovRight)}, {}},
        {"an axis agrees with any direction", {Msg(0, M::kPovLeft), Msg(0, M::kJoy1X)}, {Msg(0, M::kPovLeft)}},
        {"a direction after an axis does not", {Msg(0, M::kJoy1Y), Msg(0, M::kPovUp)}, {}},
        {"confirm with start: both", {Msg(0, M::kButtonOk), Msg(0, M::kButtonStart)},
         {Msg(0, M::kButtonOk), Msg(0, M::kButtonStart)}},
        {"cancel with back: both", {Msg(0, M::kButtonBack), Msg(0, M::kButtonCancel)},
         {Msg(0, M::kButtonBack), Msg(0, M::kButtonCancel)}},
        {"confirm with back: none", {Msg(0, M::kButtonOk), Msg(0, M::kButtonBack)}, {}},
        {"confirm with another button: none", {Msg(0, M::kButtonOk), Msg(0, M::kButton3)}, {}},
        {"after confirm and cancel a start is kept",
         {Msg(0, M::kButtonOk), Msg(0, M::kButtonCancel), Msg(0, M::kButtonStart)},
         {Msg(0, M::kButtonStart)}},
        {"pads never filter each other",
         {Msg(0, M::kPovUp), Msg(1, M::kPovDown), Msg(0, M::kButtonOk), Msg(4, M::kButtonBack)},
         {Msg(0, M::kPovUp), Msg(1, M::kPovDown), Msg(0, M::kButtonOk), Msg(4, M::kButtonBack)}},
        {"directions and buttons apart, order kept",
         {Msg(3, M::kButtonOk), Msg(3, M::kPovDown), Msg(3, M::kButtonStart), Msg(3, M::kPovY)},
         {Msg(3, M::kButtonOk), Msg(3, M::kPovDown), Msg(3, M::kButtonStart)}},
        {"releases are filtered alike", {Msg(0, M::kButtonOk, M::kRelease), Msg(0, M::kButtonCancel)}, {}},
        // A held trigger's repeat gives way to a fresh button, before or after it.
        {"a held trigger's repeat gives way to back", {Repeat(0, M::kR2Trigger), Msg(0, M::kButtonBack)},
         {Msg(0, M::kButtonBack)}},
        {"and to a confirm before it", {Msg(0, M::kButtonOk), Repeat(0, M::kR2Trigger)}, {Msg(0, M::kButtonOk)}},
        {"and to a release", {Repeat(0, M::kL2Trigger), Msg(0, M::kButtonBack, M::kRelease)},
         {Msg(0, M::kButtonBack, M::kRelease)}},
        {"a held confirm's repeat goes with a fresh start", {Repeat(0, M::kButtonOk), Msg(0, M::kButtonStart)},
         {Repeat(0, M::kButtonOk), Msg(0, M::kButtonStart)}},
        {"two repeats that do not go together: none", {Repeat(0, M::kR2Trigger), Repeat(0, M::kL2Trigger)}, {}},
        {"a fresh trigger press still drops a fresh back", {Msg(0, M::kR2Trigger), Msg(0, M::kButtonBack)}, {}},
        {"another pad's fresh button leaves the repeat", {Repeat(0, M::kR2Trigger), Msg(1, M::kButtonBack)},
         {Repeat(0, M::kR2Trigger), Msg(1, M::kButtonBack)}},
        {"a direction leaves the repeat", {Repeat(0, M::kR2Trigger), Msg(0, M::kPovUp)},
         {Repeat(0, M::kR2Trigger), Msg(0, M::kPovUp)}},
        {"what stays is filtered as before",
         {Repeat(0, M::kR2Trigger), Msg(0, M::kButtonOk), Msg(0, M::kButtonCancel)}, {}},
    };
    for (const Case& c : cases) {
        CXR_ZInputMng input;
        for (const SInputMessage& m : c.in) ASSERT_TRUE(input.QueueMessage(m));
        input.FilterMessages();
        EXPECT_EQ(Describe(Messages(input)), Describe(c.kept)) << c.what;
    }
}

TEST(InputMng, UpdateFiltersWhatThePadsGive)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    in.engine.SetButton(0, "DPAD_UP", true);
    in.engine.SetAxis(0, "LY", -1.0f);
    in.engine.SetButton(0, "A", true);
    in.engine.SetButton(0, "B", true);
    in.engine.SetKey("DOWN", true);
    input.Update(0.02f);
    EXPECT_EQ(Describe(Messages(input)), Describe({Msg(0, M::kPovUp), Msg(4, M::kPovDown)}));
}

// The right trigger held down as the throttle, at the program's frame times: a tap of
// another button gives its press and its release whatever frames the trigger repeats on.
TEST(InputMng, AButtonTappedWhileATriggerIsHeldIsPressedAndReleased)
{
    for (const float dt : {0.04f, 0.025f, 1.0f / 60.0f}) {
        for (int tapAt = 10; tapAt < 16; ++tapAt) {
            for (int tapFrames = 1; tapFrames <= 3; ++tapFrames) {
                MenuInput in;
                CXR_ZInputMng input;
                input.SetOwner(nullptr, &in.engine);
                in.engine.SetAxis(0, "RT", 1.0f);
                int presses = 0, releases = 0, triggers = 0;
                for (int frame = 0; frame < 30; ++frame) {
                    if (frame == tapAt) in.engine.SetButton(0, "A", true);
                    if (frame == tapAt + tapFrames) in.engine.SetButton(0, "A", false);
                    input.Update(dt);
                    for (const SInputMessage& m : Messages(input)) {
                        if (m.code == M::kR2Trigger) ++triggers;
                        if (m.code != M::kButtonOk || m.repeat) continue;
                        if (m.state == M::kPress) {
                            ++presses;
                            EXPECT_EQ(frame, tapAt);
                        } else {
                            ++releases;
                            EXPECT_EQ(frame, tapAt + tapFrames);
                        }
                    }
                }
                const std::string what = "dt " + std::to_string(dt) + " tap at " + std::to_string(tapAt) + " for " +
                                         std::to_string(tapFrames);
                EXPECT_EQ(presses, 1) << what;
                EXPECT_EQ(releases, 1) << what;
                EXPECT_GT(triggers, 2) << what << ": the trigger is held all along";
            }
        }
    }
}

TEST(InputMng, AFrameHoldsAtMost64Messages)
{
    CXR_ZInputMng input;
    for (uint32_t i = 0; i < M::kMaxMessages; ++i) EXPECT_TRUE(input.QueueMessage(Msg(int(i % 7), M::kButtonOk)));
    EXPECT_FALSE(input.QueueMessage(Msg(6, M::kButtonStart)));
    EXPECT_EQ(input.GetMessageCount(), 64u);
    EXPECT_EQ(input.GetMessage(63).pad, 63 % 7);
    EXPECT_EQ(input.GetMessage(63).code, M::kButtonOk);
    input.ClearMessages();
    EXPECT_EQ(input.GetMessageCount(), 0u);
    EXPECT_TRUE(input.QueueMessage(Msg(6, M::kButtonStart)));
    // The next frame starts empty.
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
}

TEST(InputMng, OnlyTheChosenDefaultPadListens)
{
    CXR_ZInputMng input;
    for (int pad = 0; pad < M::kPadCount; ++pad) EXPECT_EQ(input.IsDefPadEnabled(pad), pad == 0) << pad;
    input.SetEnabledOnlyDefPad(4);
    for (int pad = 0; pad < M::kPadCount; ++pad) EXPECT_EQ(input.IsDefPadEnabled(pad), pad == 4) << pad;
    input.SetEnabledOnlyDefPad(-1);
    for (int pad = 0; pad < M::kPadCount; ++pad) EXPECT_FALSE(input.IsDefPadEnabled(pad)) << pad;
    input.SetEnabledOnlyDefPad(2);
    input.SetEnabledOnlyDefPad(7);
    for (int pad = 0; pad < M::kPadCount; ++pad) EXPECT_FALSE(input.IsDefPadEnabled(pad)) << pad;
    EXPECT_FALSE(input.IsDefPadEnabled(-1));
    EXPECT_FALSE(input.IsDefPadEnabled(7));
}

// A release would click whatever the menu focuses: a pad that goes away while a button is
// held says nothing, and the device change that follows binds it afresh.
TEST(InputMng, APadUnpluggedWhileHeldSendsNoRelease)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    in.engine.SetButton(0, "A", true);
    input.Update(0.02f);
    ASSERT_EQ(input.GetMessageCount(), 1u);
    in.engine.SetPadConnected(0, false);
    for (int frame = 0; frame < 3; ++frame) {
        input.Update(0.02f);
        EXPECT_EQ(input.GetMessageCount(), 0u);
    }
    EXPECT_FALSE(input.IsPadConnected(0));
    // Plugged in again with the button still down: bound while held, so silent.
    in.engine.SetPadConnected(0, true);
    in.engine.SetButton(0, "A", true);
    for (int frame = 0; frame < 10; ++frame) {
        input.Update(0.02f);
        EXPECT_EQ(input.GetMessageCount(), 0u) << frame;
    }
    in.engine.SetButton(0, "A", false);
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
}

// Without the device change (a device that goes unannounced) the pad is only passed over:
// it keeps its repeating state until it is bound again.
TEST(InputMng, APadGoneUnannouncedIsPassedOverAndKeepsItsRepeats)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    in.engine.UnregisterDeviceEventListener(&input);
    in.engine.SetButton(0, "A", true);
    input.Update(0.02f);
    ASSERT_EQ(input.GetMessageCount(), 1u);
    in.engine.SetPadConnected(0, false);
    for (int frame = 0; frame < 3; ++frame) {
        input.Update(0.1f);
        EXPECT_EQ(Describe(Messages(input)), "") << frame;
    }
    in.engine.SetPadConnected(0, true);
    input.Update(0.2f); // past the first repeat's time
    ASSERT_EQ(input.GetMessageCount(), 1u);
    EXPECT_EQ(input.GetMessage(0).repeat, 1) << "the hold goes on where it stopped";
    input.BindPad(0);
    input.Update(0.1f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
}

TEST(InputMng, EventZeroBindsThePadsAgainAndOtherEventsDoNot)
{
    MenuInput in;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &in.engine);
    in.engine.SetButton(0, "A", true);
    input.Update(0.02f);
    ASSERT_EQ(input.GetMessageCount(), 1u);
    input.OnNotify(nullptr, 3, 0);
    input.Update(0.2f);
    EXPECT_EQ(input.GetMessageCount(), 1u) << "still repeating";
    input.OnNotify(nullptr, 0, 0);
    input.Update(0.2f);
    EXPECT_EQ(input.GetMessageCount(), 0u) << "bound again while held";
}

TEST(InputMng, WithoutAnEngineInputNoPadGivesAnything)
{
    CXR_ZInputMng input;
    EXPECT_TRUE(input.SetOwner(nullptr, nullptr));
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
    for (int pad = 0; pad < M::kPadCount; ++pad) EXPECT_FALSE(input.IsPadConnected(pad));
    EXPECT_FALSE(input.GetMouse().IsEnabled());
    EXPECT_FLOAT_EQ(input.GetMouse().GetStandbyTime(), 15.0f);
    EXPECT_TRUE(input.GetMouse().AddIcon(2));
    EXPECT_FALSE(input.GetMouse().AddIcon(3));
    EXPECT_EQ(input.GetMouse().GetIcon(), 2);
}

TEST(InputMng, ThePlayerConnectsOnceAndReadsThePadsAtTheStartOfItsFrame)
{
    MenuInput in;
    CXR_ZPlayer player(&in.engine);
    CXR_ZInputMng& input = player.GetInputMng();
    EXPECT_EQ(input.GetOwner(), &player);
    EXPECT_EQ(input.GetEngineInput(), &in.engine);
    EXPECT_FALSE(input.SetOwner(nullptr, nullptr));
    EXPECT_EQ(input.GetOwner(), &player);
    in.engine.SetKey("ESCAPE", true);
    player.Update(0.02f);
    const std::vector<SInputMessage> got = Messages(input);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pad, 4);
    EXPECT_EQ(got[0].code, M::kButtonBack);
}

// The sample installation's action maps: the menus read the keyboard as UI pad 4 (arrows,
// Enter confirms, Escape goes back) and the first pad as UI pad 0.
TEST(InputMng, TheSampleActionMapsDriveTheMenusFromKeyboardAndPad)
{
    const std::filesystem::path maps = std::filesystem::weakly_canonical(
        std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data/GameActionMap.map");
    ZUN::CInputManager engine;
    std::string error;
    ASSERT_TRUE(engine.LoadActionMapFile(maps.c_str(), &error)) << error;
    engine.SetPadConnected(0, true);
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &engine);
    input.SetEnabledOnlyDefPad(4); // a start page gives the keyboard sole control
    EXPECT_TRUE(input.IsDefPadEnabled(4));
    struct Case {
        const char* key;
        int code;
    };
    for (const Case& c : {Case{"UP", M::kPovUp}, Case{"DOWN", M::kPovDown}, Case{"ENTER", M::kButtonOk},
                          Case{"ESCAPE", M::kButtonBack}}) {
        engine.SetKey(c.key, true);
        input.Update(0.02f);
        engine.SetKey(c.key, false);
        const std::vector<SInputMessage> got = Messages(input);
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_EQ(got[0].pad, 4) << c.key;
        EXPECT_EQ(got[0].code, c.code) << c.key;
        input.Update(0.02f); // the release
    }
    engine.SetButton(0, "A", true);
    engine.SetAxis(0, "LY", 1.0f);
    input.Update(0.02f);
    EXPECT_EQ(Describe(Messages(input)), Describe({Msg(0, M::kJoy1Down), Msg(0, M::kButtonOk)}));
}

// The sample's menu maps (the ones the program loads, and the game's action map file): the
// keyboard has a key for every menu input the first pad binds, and pressing that key gives
// that input alone on the keyboard's UI pad. A whole stick axis is the pad's analogue
// reading: the keyboard gives the stick by its four directions.
TEST(InputMng, TheSampleKeyboardHasAKeyForEveryMenuInputOfThePad)
{
    const std::filesystem::path data = std::filesystem::weakly_canonical(
        std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data");
    for (const char* file : {"JoyMenuScript.tml", "GameActionMap.map"}) {
        ZUN::CInputManager engine;
        std::string error;
        ASSERT_TRUE(engine.LoadActionMapFile((data / file).c_str(), &error)) << file << ": " << error;
        engine.SetPadConnected(0, true);
        CXR_ZInputMng input;
        input.SetOwner(nullptr, &engine);
        input.SetEnabledOnlyDefPad(4);
        int padInputs = 0;
        for (int code = 0; code < M::kCodeCount; ++code) {
            ZUN::CInputManager::BoundControl pad, key;
            if (!engine.FindBoundControl(M::kActionMapName, M::GetCodeHash(code), 0, pad) || pad.whole) continue;
            ++padInputs;
            ASSERT_TRUE(engine.FindBoundControl(M::kActionMapName, M::GetCodeHash(code), 4, key))
                << file << ": no key for the pad's " << M::GetCodeName(code);
            ASSERT_EQ(key.kind, ZUN::CInputManager::BoundControl::kKey) << file << ": " << M::GetCodeName(code);
            engine.SetKey(key.name.c_str(), true);
            input.Update(0.02f);
            engine.SetKey(key.name.c_str(), false);
            EXPECT_EQ(Describe(Messages(input)), Describe({Msg(4, code)}))
                << file << ": the key " << key.name << " for " << M::GetCodeName(code);
            input.Update(0.02f); // the release
        }
        EXPECT_GE(padInputs, 16) << file;
    }
}

// While a text field takes the typed keys (its keyboard read them since the last update), the
// sample keyboard's keys that type (letters, digits, the backspace) press no menu input; the
// arrows, Enter, Escape and Tab still do. A typing key held when the typing starts is let go
// for the menus, and one held on past the typing gives nothing until it is let go.
TEST(InputMng, KeysThatTypeAreNoMenuInputsWhileATextFieldTakesThem)
{
    const std::filesystem::path maps = std::filesystem::weakly_canonical(
        std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data/JoyMenuScript.tml");
    ZUN::CInputManager engine;
    std::string error;
    ASSERT_TRUE(engine.LoadActionMapFile(maps.c_str(), &error)) << error;
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &engine);
    struct Case {
        const char* key;
        int code; // -1: no message while typing
    };
    const Case cases[] = {
        {"X", -1}, {"C", -1}, {"V", -1}, {"B", -1}, {"1", -1}, {"2", -1}, {"3", -1}, {"Q", -1},
        {"E", -1}, {"P", -1}, {"U", -1}, {"O", -1}, {"I", -1}, {"J", -1}, {"K", -1}, {"L", -1},
        {"8", -1}, {"5", -1}, {"4", -1}, {"6", -1}, {"BACKSPACE", -1},
        {"UP", M::kPovUp}, {"DOWN", M::kPovDown}, {"LEFT", M::kPovLeft}, {"RIGHT", M::kPovRight},
        {"RETURN", M::kButtonOk}, {"ESCAPE", M::kButtonBack}, {"TAB", M::kButtonSelect},
    };
    for (const Case& c : cases) {
        engine.SetKey(c.key, true);
        ZUN::Keyboard::NoteTextInput();
        input.Update(0.02f);
        engine.SetKey(c.key, false);
        EXPECT_EQ(Describe(Messages(input)), c.code < 0 ? "" : Describe({Msg(4, c.code)})) << c.key;
        ZUN::Keyboard::NoteTextInput();
        input.Update(0.02f); // the release
    }

    // X held before the field opens: pressed, then let go for the menus once typing starts.
    engine.SetKey("X", true);
    input.Update(0.02f);
    EXPECT_EQ(Describe(Messages(input)), Describe({Msg(4, M::kButton1)}));
    ZUN::Keyboard::NoteTextInput();
    input.Update(0.02f);
    EXPECT_EQ(Describe(Messages(input)), Describe({Msg(4, M::kButton1, M::kRelease)}));
    // Held on once the field is gone: nothing until it is let go, then a press is a press.
    for (int frame = 0; frame < 20; ++frame) {
        input.Update(0.02f);
        EXPECT_EQ(input.GetMessageCount(), 0u) << frame;
    }
    engine.SetKey("X", false);
    input.Update(0.02f);
    EXPECT_EQ(input.GetMessageCount(), 0u);
    engine.SetKey("X", true);
    input.Update(0.02f);
    EXPECT_EQ(Describe(Messages(input)), Describe({Msg(4, M::kButton1)}));
}
