// A script's pad, key and axis steps reach the menus as a person's presses do: through the
// engine's devices and the sample's menu action map, the menu pads and the movies'
// navigation. The start page hears whichever pad presses start, and that pad (the keyboard
// among them) then drives the menus; a confirm acts only on a button that is shown and can
// take the focus; the labels the pages fire are logged, the script's own are not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fsm/FlowLabelLog.h"
#include "fsm/ViewController.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/testing/MenuTestBench.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/widget/View.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace DeviceInputScriptTest {

// A page controller that fires its page's buttons' responses ("GAME_MODE", "BACK") as the
// flow's labels.
class LabelController : public ViewController {
public:
    static constexpr ZUN::TypeDescriptor kType{"DeviceLabelController", &ViewController::kType};
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant&) override
    {
        if (FrontEnd::EventIs(name, "GAME_MODE") || FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, name);
    }
};

std::string ReadSampleFile(const char* name)
{
    std::string text;
    if (FILE* f = std::fopen((std::string(QEL_SAMPLE_FILES) + "/" + name).c_str(), "rb")) {
        char block[4096];
        size_t read = 0;
        while ((read = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, read);
        std::fclose(f);
    }
    return text;
}

// The sample's menu action map on the bench's devices.
void LoadSampleMenuMap(FrontEnd::MenuTestBench& bench)
{
    const std::string map = ReadSampleFile("Data/JoyMenuScript.tml");
    ASSERT_FALSE(map.empty()) << "the sample ships Data/JoyMenuScript.tml";
    std::string error;
    ASSERT_TRUE(bench.LoadActionMaps(map, &error)) << error;
}

// The value of a menu input code on the map that reads a device now.
int MenuValue(const ZUN::CInputManager& input, int device, int code)
{
    for (int map = 0; map < input.GetActionMapCount(); ++map)
        if (input.GetPhysicalDevice(map) == device && input.FindActionMap(CXR_ZInputMng::kActionMapName, map) == map)
            if (const ZUN::CInputAction* action = input.GetActionByHash(map, CXR_ZInputMng::GetCodeHash(code)))
                return action->m_iValue;
    return -1;
}

constexpr auto Prop = &FrontEnd::MenuTestBench::Prop;

std::vector<uint8_t> PageMovie(const char* objectName)
{
    std::string error;
    std::vector<uint8_t> bytes = FrontEnd::MenuTestBench::PageMovie(objectName, 1, 1, false, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// The start page (its start button), the main page whose button's response "GAME_MODE" its
// controller fires as the flow's label, and the game-mode page whose back button (pressed by
// the pads' back) answers "BACK".
struct StartToMain {
    CXR_ProfileMng profiles;
    FrontEnd::MenuTestBench bench{"devices_"};

    void SetUp()
    {
        LoadSampleMenuMap(bench);
        bench.RegisterController<LabelController>();
        const std::string start = bench.WriteFile("start.mwf", PageMovie("BTN_start"));
        const std::string main = bench.WriteFile("main.mwf", PageMovie("BTN_mode"));
        const std::string modes = bench.WriteFile("modes.mwf", PageMovie("PCBTN_BACK"));
        ASSERT_TRUE(bench.LoadPages(
            "<Pages><View Type=\"StartPageView\" Name=\"Start\">" + Prop("FlashFile", start) +
            "<Widget Type=\"Button\" Name=\"BTN_start\"/></View><View Type=\"View\" Name=\"Main\">" + Prop("FlashFile", main) +
            "<Widget Type=\"Button\" Name=\"BTN_mode\">" + Prop("Response", "GAME_MODE") +
            "</Widget></View><View Type=\"View\" Name=\"GameMode\">" + Prop("FlashFile", modes) +
            "<Widget Type=\"Button\" Name=\"PCBTN_BACK\">" + Prop("Response", "BACK") + "</Widget></View></Pages>"));
        ASSERT_TRUE(bench.LoadFlow("<F><FSM Type=\"MenuFSM\" Name=\"Menu\">" + Prop("EntryPoint", "Start") +
                                   "<State Type=\"ViewState\" Name=\"Start\">" + Prop("View", "Start") +
                                   Prop("Controller", "StartPageController") + Prop("Transition", "SKIP_DLC,Main") +
                                   "</State><State Type=\"ViewState\" Name=\"Main\">" + Prop("View", "Main") +
                                   Prop("Controller", "DeviceLabelController") + Prop("Transition", "GAME_MODE,GameMode") +
                                   "</State><State Type=\"ViewState\" Name=\"GameMode\">" + Prop("View", "GameMode") +
                                   Prop("Controller", "DeviceLabelController") + Prop("Transition", "BACK,Main") +
                                   "</State></FSM></F>"))
            << (bench.GetReports().empty() ? "" : bench.GetReports().front());
        ASSERT_TRUE(bench.Start("Menu"));
    }

    // Plays the script until it ends (at most `frames` frames).
    void Play(const std::string& script, int frames = 600)
    {
        ASSERT_TRUE(bench.SetScriptText(script)) << bench.GetScriptErrors().front();
        for (int i = 0; i < frames && !bench.GetScript().HasEnded(); ++i) bench.Frame();
        ASSERT_TRUE(bench.GetScript().HasEnded()) << "state " << bench.GetStateName();
    }
};

} // namespace DeviceInputScriptTest

namespace dis = DeviceInputScriptTest;

TEST(DeviceInputScript, APadStepHoldsItsDevicesControlForTheHoldThenLetsGo)
{
    FrontEnd::MenuTestBench bench("hold_");
    dis::LoadSampleMenuMap(bench);
    ZUN::CInputManager& input = bench.GetInput();
    ASSERT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 2));
    ASSERT_TRUE(bench.SetScriptText("0 hold 3\n0 pad 2:start\n1 pad 4:ok\n1 axis 1:LX=-0.5\n2 hold 1\n2 pad 4:stick2\n"));
    const int start = CXR_ZInputMng::kButtonStart, ok = CXR_ZInputMng::kButtonOk, left = CXR_ZInputMng::kJoy1Left;
    const struct {
        int start, ok, left;
    } expected[] = {
        {127, 0, 0},  // frame 0: pad 2's START button goes down, held three frames
        {127, 127, 64}, // frame 1: the keyboard's RETURN too; pad 1's stick half way left
        {127, 127, 64},
        {0, 127, 64}, // frame 3: the start is let go
        {0, 0, 64},   // frame 4: so is RETURN; an axis stays where it was put
    };
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        SCOPED_TRACE(frame);
        bench.Frame();
        EXPECT_EQ(dis::MenuValue(input, 2, start), expected[frame].start);
        EXPECT_EQ(dis::MenuValue(input, ZUN::CInputManager::kKeyboardDevice, ok), expected[frame].ok);
        EXPECT_EQ(dis::MenuValue(input, 1, left), expected[frame].left);
    }
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 2)) << "a pad a script uses is plugged in";
    EXPECT_EQ(bench.GetInputLog(), (std::vector<std::string>{"hold 3", "pad 2:start", "pad 4:ok", "axis 1:LX=-0.5",
                                                             "hold 1", "no binding for pad 4:stick2"}));
}

namespace DeviceInputScriptTest {
// Counts what the device listeners hear, per pad.
struct Heard : ZUN::IInputDeviceListener {
    std::vector<int> pads;
    void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent) override { pads.push_back(pad); }
};
} // namespace DeviceInputScriptTest

TEST(DeviceInputScript, AWheelStepPlugsAWheelOfItsNameAtRestThatTheListenersHearOnce)
{
    FrontEnd::MenuTestBench bench("wheel_");
    ZUN::CInputManager& input = bench.GetInput();
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 1\nMODE0_STEER axis LX\nMODE0_ACCELERATE axis RT +\n"));
    dis::Heard heard;
    input.RegisterDeviceEventListener(&heard);
    input.SetAxis(1, "LX", 0.75f); // where the slot's last device left it
    input.SetAxis(1, "RT", 0.5f);
    ASSERT_TRUE(bench.SetScriptText("0 wheel 1:Racing_Wheel\n2 wheel 3:W\n"));
    bench.Frame();
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 1));
    EXPECT_TRUE(input.IsPadWheel("GameActionMap", 1));
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 1), ZUN::CInputManager::kTypeWheel);
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 1, &info));
    EXPECT_EQ(info.m_szName, "Racing_Wheel");
    const int map = input.FindActionMapForDevice("GameActionMap", 1);
    const ZUN::CInputAction* steer = input.GetActionByHash(map, ZUN::Hash64("MODE0_STEER"));
    const ZUN::CInputAction* accelerate = input.GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"));
    ASSERT_TRUE(steer && accelerate);
    EXPECT_EQ(steer->m_iValue, 0) << "steering centred";
    EXPECT_EQ(accelerate->m_iValue, 0) << "pedal up";
    EXPECT_EQ(heard.pads, std::vector<int>{1});
    bench.Frame();
    bench.Frame();
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 3));
    EXPECT_EQ(heard.pads, (std::vector<int>{1, 3}));
    EXPECT_EQ(bench.GetInputLog(), (std::vector<std::string>{"wheel 1:Racing_Wheel", "wheel 3:W"}));
    input.UnregisterDeviceEventListener(&heard);
}

TEST(DeviceInputScript, Pad2sStartOnTheStartPageMakesPad2ThePlayersAndItDrivesTheMenus)
{
    dis::StartToMain menu;
    menu.SetUp();
    FlowLabelLog::Clear();
    // Pad 1 is no player's yet: its ok on the main menu would do nothing; pad 2's does.
    menu.Play("wait Start\n0 pad 2:start\nwait Main\n0 pad 1:ok\n10 label NOTHING\n20 pad 2:ok\nwait GameMode\n0 end\n");
    EXPECT_EQ(menu.bench.GetStateName(), "GameMode");
    ZUN::CInputManager& input = menu.bench.GetInput();
    for (const char* map : {"PLIX_MENU_SCRIPT", "GameActionMap", "OrbitScript"}) {
        SCOPED_TRACE(map);
        if (input.FindActionMap(map, 0) >= 0) EXPECT_EQ(input.GetSlotSource(map, 0), 2);
    }
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), 2) << "pad 2 reads as the first player's";
    EXPECT_EQ(menu.profiles.GetPendingController(), 2);
    // The pages' labels in order; the script's own "NOTHING" is not among them.
    EXPECT_EQ(FlowLabelLog::Get(), (std::vector<std::string>{"SKIP_DLC", "GAME_MODE"}));
}

TEST(DeviceInputScript, TheKeyboardsEnterOnTheStartPageMakesTheKeyboardThePlayers)
{
    dis::StartToMain menu;
    menu.SetUp();
    menu.Play("wait Start\n0 key RETURN:down\n2 key RETURN:up\nwait Main\n0 pad 4:ok\nwait GameMode\n0 pad 4:back\n"
              "wait Main\n0 end\n");
    EXPECT_EQ(menu.bench.GetStateName(), "Main") << "the keyboard's escape is back";
    EXPECT_EQ(menu.bench.GetInput().GetSlotSource("PLIX_MENU_SCRIPT", 0), ZUN::CInputManager::kKeyboardDevice);
}

TEST(DeviceInputScript, AConfirmActsOnlyOnAButtonShownThatCanTakeTheFocus)
{
    dis::StartToMain menu;
    menu.SetUp();
    menu.Play("wait Start\n0 pad 0:start\nwait Main\n0 end\n");
    Widgets::View* page = menu.bench.PageAt(0);
    ASSERT_NE(page, nullptr);
    CXR_ZNavigationObj* button = page->GetMovie()->GetNavigationMng()->GetFirstObject();
    ASSERT_NE(button, nullptr);
    ASSERT_STREQ(button->GetInstanceName(), "BTN_mode");

    // Each later script starts where the bench stands: its steps count from the wait.
    button->SetVisible(false);
    menu.Play("wait Main\n0 confirm BTN_mode\n1 confirm BTN_none\n10 end\n");
    button->SetVisible(true);
    button->SetEnabled(false);
    menu.Play("wait Main\n0 confirm BTN_mode\n10 end\n");
    EXPECT_EQ(menu.bench.GetStateName(), "Main") << "neither a hidden nor a disabled button is pressed";
    button->SetEnabled(true);
    menu.Play("wait Main\n0 confirm bTN_MODE\nwait GameMode\n0 end\n");
    EXPECT_EQ(menu.bench.GetInputLog(),
              (std::vector<std::string>{"at Start", "pad 0:start", "at Main", "end", "at Main", "BTN_mode not shown",
                                        "no BTN_none", "end", "at Main", "BTN_mode not focusable", "end", "at Main",
                                        "confirm bTN_MODE", "at GameMode", "end"}));
}

// A button that never takes the focus but that a pad button presses by its name (a page's
// confirm, shown on the nav bar) is pressed by that name; a page whose navigation is off
// (a layer without the focus) presses nothing.
TEST(DeviceInputScript, AConfirmPressesByItsNameAButtonThatNeverTakesTheFocus)
{
    dis::StartToMain menu;
    menu.SetUp();
    menu.Play("wait Start\n0 pad 0:start\nwait Main\n0 end\n");
    Widgets::View* page = menu.bench.PageAt(0);
    ASSERT_NE(page, nullptr);
    CXR_ZNavigationMng* navigation = page->GetMovie()->GetNavigationMng();
    CXR_ZNavigationObj* button = navigation->GetFirstObject();
    ASSERT_NE(button, nullptr);
    ASSERT_STREQ(button->GetInstanceName(), "BTN_mode");
    button->SetNavigable(false);
    menu.Play("wait Main\n0 confirm BTN_mode\n10 end\n");
    EXPECT_EQ(menu.bench.GetStateName(), "Main") << "no pad button names it: not pressed";
    navigation->SetButtonObjectName(22, "BTN_MODE");
    navigation->SetEnabled(false);
    menu.Play("wait Main\n0 confirm BTN_mode\n10 end\n");
    EXPECT_EQ(menu.bench.GetStateName(), "Main") << "the page's navigation is off: not pressed";
    navigation->SetEnabled(true);
    menu.Play("wait Main\n0 confirm BTN_mode\nwait GameMode\n0 end\n");
    EXPECT_EQ(menu.bench.GetInputLog(),
              (std::vector<std::string>{"at Start", "pad 0:start", "at Main", "end", "at Main", "BTN_mode not focusable",
                                        "end", "at Main", "BTN_mode not focusable", "end", "at Main", "confirm BTN_mode",
                                        "at GameMode", "end"}));
}
