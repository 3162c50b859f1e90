// The engine's input stand-in: action maps read from text, actions following the scripted
// devices, device queries and change events, the device script.
#include "platform/engine/InputManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/engine/Hash.h"

namespace {

using ZUN::CInputManager;

// The order of the blocks matters: tests address the maps by index, 0 for the keyboard and 1 for
// pad 0. A sign after an axis binds one half of its travel, read as a positive value; without a
// sign the whole axis is bound and keeps its sign. LX at -0.5 thus gives MODE0_LEFT 64,
// MODE0_RIGHT 0 and MODE0_STEER -64.
constexpr const char* kMaps = R"(# keyboard and first pad
map GameActionMap keyboard
MODE0_ACCELERATE key UP
MODE0_LEFT key LEFT
MODE0_RIGHT key RIGHT
MODE0_LEFT key A        # a second key for the same action
map GameActionMap pad 0
MODE0_ACCELERATE axis RT +
MODE0_LEFT axis LX -
MODE0_RIGHT axis LX +
MODE0_STEER axis LX
MODE0_SHIFTUP button B
)";

// Finds the action afresh on each call, so no pointer is held across a change to the maps. An
// unknown action gives -1000, outside the -127 to 127 of the devices and the pinned 128, so it
// cannot pass for a real reading.
int Value(const CInputManager& input, int map, const char* action)
{
    const ZUN::CInputAction* a = input.GetActionByHash(map, ZUN::Hash64(action));
    return a ? a->m_iValue : -1000;
}

// Keeps the events in the order heard, pad and kind in two vectors of equal length. The kinds are
// stored as int so that a test can compare them with a plain list of numbers.
struct Listener : ZUN::IInputDeviceListener {
    void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event) override
    {
        pads.push_back(pad);
        events.push_back(event);
    }
    std::vector<int> pads;
    std::vector<int> events;
};

} // namespace

// Two numberings meet here. FindActionMap takes the position among the maps of that name, so 1 is
// the second GameActionMap; FindActionMapForDevice takes a device, so 0 is pad 0, whose map has
// index 1. Both return the index that the hash lookups expect, or -1 when nothing fits.
TEST(InputManager, MapsAreFoundByNameAndDeviceAndActionsByHash)
{
    CInputManager input;
    std::string error;
    ASSERT_TRUE(input.LoadActionMaps(kMaps, &error)) << error;
    EXPECT_EQ(CInputManager::GetCurrent(), &input);
    EXPECT_EQ(input.FindActionMap("GameActionMap", 0), 0);
    EXPECT_EQ(input.FindActionMap("GameActionMap", 1), 1);
    EXPECT_EQ(input.FindActionMap("GameActionMap", 2), -1);
    EXPECT_EQ(input.FindActionMap("OrbitScript", 0), -1);
    EXPECT_EQ(input.FindActionMapForDevice("GameActionMap", CInputManager::kKeyboardDevice), 0);
    EXPECT_EQ(input.FindActionMapForDevice("GameActionMap", 0), 1);
    EXPECT_EQ(input.FindActionMapForDevice("GameActionMap", 3), -1);
    EXPECT_TRUE(input.ActionExist(0, ZUN::Hash64("MODE0_ACCELERATE")));
    EXPECT_EQ(input.GetActionByHash(0, ZUN::Hash64("MODE0_STEER")), nullptr);
    // An index out of range on either side gives null, so the -1 of a failed map search can be
    // passed straight on.
    EXPECT_EQ(input.GetActionByHash(7, ZUN::Hash64("MODE0_ACCELERATE")), nullptr);
    EXPECT_EQ(input.GetActionByHash(-1, ZUN::Hash64("MODE0_ACCELERATE")), nullptr);

    const char* names[4] = {};
    // Device 4 is the keyboard, after pads 0 to 3. The names come in the order of the text, LEFT
    // and then A, and the return value is how many there are.
    EXPECT_EQ(input.FindInputAction("GameActionMap", ZUN::Hash64("MODE0_LEFT"), 4, names, 4), 2);
    EXPECT_STREQ(names[0], "LEFT");
    EXPECT_STREQ(names[1], "A");
    EXPECT_EQ(input.FindInputAction("GameActionMap", ZUN::Hash64("MODE0_SHIFTUP"), 0, names, 1), 1);
    EXPECT_STREQ(names[0], "B");
    EXPECT_EQ(input.FindInputAction("GameActionMap", ZUN::Hash64("MODE0_SHIFTUP"), 2, names, 1), 0);
}

// No Update is called: the set calls refresh the actions themselves, so a value can be read
// straight after them.
TEST(InputManager, KeysButtonsAndAxesReadAtFullScale127)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 0);
    input.SetKey("UP", true);
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 127);
    // MODE0_LEFT has two keys, LEFT and A, and the second alone is enough for full scale.
    input.SetKey("A", true);
    EXPECT_EQ(Value(input, 0, "MODE0_LEFT"), 127);
    input.SetKey("UP", false);
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 0);

    // An unplugged pad reads nothing.
    input.SetAxis(0, "LX", -0.5f);
    EXPECT_EQ(Value(input, 1, "MODE0_LEFT"), 0);
    input.SetPadConnected(0, true);
    EXPECT_EQ(Value(input, 1, "MODE0_LEFT"), 64);
    EXPECT_EQ(Value(input, 1, "MODE0_RIGHT"), 0);
    EXPECT_EQ(Value(input, 1, "MODE0_STEER"), -64);
    input.SetAxis(0, "LX", 3.0f);
    EXPECT_EQ(Value(input, 1, "MODE0_RIGHT"), 127) << "axes are clamped to full scale";
    // Right minus left gives a signed steering value out of two positive halves: 127 - 0 = 127.
    EXPECT_EQ(Value(input, 1, "MODE0_RIGHT") - Value(input, 1, "MODE0_LEFT"), 127);
    input.SetButton(0, "B", true);
    EXPECT_EQ(Value(input, 1, "MODE0_SHIFTUP"), 127);
    // The key A is still down from above, so the 0 comes from the unplugged keyboard alone.
    input.SetKeyboardConnected(false);
    EXPECT_EQ(Value(input, 0, "MODE0_LEFT"), 0);
}

TEST(InputManager, PinnedAndRemovedActions)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    const uint64_t accelerate = ZUN::Hash64("MODE0_ACCELERATE");
    // 128 is one above what a key can give, so the check after the key press can tell the pinned
    // value from a reading of 127.
    EXPECT_TRUE(input.SetActionValue(0, accelerate, 128));
    input.SetKey("UP", true);
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 128) << "a pinned value ignores the devices";
    // UP was pressed while the value was pinned and is still down, so clearing the pin brings back
    // 127 rather than 0.
    input.ClearActionValue(0, accelerate);
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 127);
    EXPECT_FALSE(input.SetActionValue(0, ZUN::Hash64("MODE0_NOPE"), 1));
    EXPECT_TRUE(input.RemoveAction(0, accelerate));
    EXPECT_EQ(input.GetActionByHash(0, accelerate), nullptr);
    EXPECT_TRUE(input.ActionExist(0, ZUN::Hash64("MODE0_LEFT")));
}

TEST(InputManager, DevicesWheelsAndChangeEvents)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    Listener listener;
    input.RegisterDeviceEventListener(&listener);
    // Registered a second time: if the manager kept two entries, the exact lists below would show
    // each event twice.
    input.RegisterDeviceEventListener(&listener);
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0));
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 4));
    EXPECT_FALSE(input.IsDeviceConnected(2, 0));

    input.SetPadConnected(0, true);
    input.SetPadConnected(0, true); // no change, no event
    input.SetPadWheel(0, true, "Racing Wheel GT");
    input.SetPadConnected(0, false);
    // Four calls above could raise an event and three are heard: the plug, the change to a wheel
    // and the unplug.
    ASSERT_EQ(listener.pads, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(listener.events, (std::vector<int>{2, 2, 2}));

    // The wheel flag and its name outlive the unplug: plugged in again, the pad still reports
    // Racing Wheel GT.
    input.SetPadConnected(0, true);
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 0, &info));
    EXPECT_EQ(info.m_szName, "Racing Wheel GT");
    EXPECT_FALSE(input.GetDeviceInfos(ZUN::kInputDevicePad, 1, &info));
    EXPECT_TRUE(input.IsPadWheel("GameActionMap", 0));
    EXPECT_FALSE(input.IsPadWheel("GameActionMap", 4));
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 0), CInputManager::kTypeWheel);
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 4), CInputManager::kTypeKeyboard);
    // Slot 2 has no GameActionMap and no pad plugged in, so there is no type to give.
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 2), -1);
    input.SetPadWheel(0, false);
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 0), CInputManager::kTypePad);

    input.UnregisterDeviceEventListener(&listener);
    input.SetPadConnected(1, true);
    // The three events from before, the second plug and the loss of the wheel flag make five. Pad
    // 1 is plugged after the listener was removed and adds none.
    EXPECT_EQ(listener.pads.size(), 5u);

    // The configuration of pad 2 can be read before it is set, with m_bSet false, and setting it
    // needs no wheel plugged in. Index 4 is past the pads and gives null.
    EXPECT_FALSE(input.GetWheelConfig(2)->m_bSet);
    input.SetWheelConfig(2, true, 540, false);
    const ZUN::CWheelConfig* c = input.GetWheelConfig(2);
    EXPECT_TRUE(c->m_bSet && c->m_bFullRangeSteering && !c->m_bCombinePedals);
    EXPECT_EQ(c->m_iFullRangeDegrees, 540);
    EXPECT_EQ(input.GetWheelConfig(4), nullptr);
    input.SetWheelNonLinearFactor(1, 0.0f);
    EXPECT_EQ(input.GetWheelNonLinearFactor(1), 0.0f);
}

// A command stamped n runs in the Update that starts with the frame counter at n, so the first
// call runs frame 0 and the third runs frame 2. Four calls leave the counter at 4.
TEST(InputManager, ScriptRunsEachCommandInTheFrameItIsStampedWith)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    std::string error;
    ASSERT_TRUE(input.LoadScript("0 key UP down\n2 plug 0\n2 axis 0 LX 0.5\n3 key UP up\n"
                                 "3 wheel 0 on Racing Wheel GT\n",
                                 &error))
        << error;
    input.Update();
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 127);
    input.Update();
    // Two calls have run frames 0 and 1, so the plug stamped 2 is still waiting.
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    input.Update();
    EXPECT_EQ(Value(input, 1, "MODE0_RIGHT"), 64);
    // The script is done only once its last command has run; the two commands of frame 3 remain.
    EXPECT_FALSE(input.IsScriptDone());
    input.Update();
    EXPECT_EQ(Value(input, 0, "MODE0_ACCELERATE"), 0);
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 0, &info));
    // The name in a wheel command is the rest of the line, spaces included.
    EXPECT_EQ(info.m_szName, "Racing Wheel GT");
    EXPECT_TRUE(input.IsScriptDone());
    EXPECT_EQ(input.GetFrame(), 4u);
}

TEST(InputManager, BadTextIsRefusedWithTheLineAndChangesNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case maps[] = {
        {"MODE0_ACCELERATE key UP\n", "line 1"},
        {"map GameActionMap pad 4\n", "line 1"},
        {"map GameActionMap keyboard\nMODE0_X button A\n", "line 2"},
        {"map GameActionMap pad 0\nMODE0_X axis LX *\n", "line 2"},
        {"map GameActionMap pad 0\nMODE0_X key UP\n", "line 2"},
        {"map Game$Map keyboard\n", "line 1"},
        {"map GameActionMap keyboard\n\n# c\nMODE0_X key UP extra\n", "line 4"},
    };
    for (const Case& c : maps) {
        CInputManager input;
        std::string error;
        EXPECT_FALSE(input.LoadActionMaps(c.text, &error)) << c.text;
        // With position 0, rfind matches only at the start of the text, so the error has to begin
        // with the line number.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        // A good map line ahead of the bad one is dropped as well: the text is taken whole or not
        // at all.
        EXPECT_EQ(input.GetActionMapCount(), 0);
    }
    CInputManager input;
    // The longest control name taken is 63 characters; one of 64 is refused rather than cut.
    EXPECT_FALSE(input.LoadActionMaps(std::string("map M keyboard\nA key ") + std::string(64, 'K') + "\n"));
    EXPECT_TRUE(input.LoadActionMaps(std::string("map M keyboard\nA key ") + std::string(63, 'K') + "\n"));
    EXPECT_FALSE(input.LoadActionMapFile("/nonexistent/input.map"));

    // Besides wrong or extra words, these cover an axis value beyond 1, nan, a pad number past 3,
    // a negative frame, and stamps that go backwards, 3 and then 1.
    const char* scripts[] = {
        "x key UP down\n", "0 key UP sideways\n", "0 axis 0 LX 1.5\n", "0 axis 0 LX nan\n", "0 plug 4\n",
        "3 key UP down\n1 key UP up\n", "0 wheel 0 off extra\n", "0 teleport\n", "-1 plug 0\n",
    };
    // Loaded but not yet run: the refused scripts below must leave it in place, and the Update at
    // the end plugs pad 1 from it.
    ASSERT_TRUE(input.LoadScript("0 plug 1\n"));
    for (const char* s : scripts) {
        std::string error;
        EXPECT_FALSE(input.LoadScript(s, &error)) << s;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << s;
    }
    input.Update();
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 1)) << "the earlier script stays";
}

TEST(InputManager, SwappingDevicesExchangesTheBindingsOfOneMapOnly)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT button X\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT button Y\nMODE0_RIGHT button B\n"
                                     "map OrbitScript pad 0\nORBIT button Z\n"));
    const uint64_t left = ZUN::Hash64("MODE0_LEFT");
    const char* names[2] = {};
    // The whole list of bindings moves, not single actions: slot 0 held only MODE0_LEFT on X, and
    // afterwards has Y for it and the MODE0_RIGHT of slot 1 as well.
    EXPECT_TRUE(input.SwapDevice("GameActionMap", 0, 1));
    ASSERT_EQ(input.FindInputAction("GameActionMap", left, 0, names, 2), 1);
    EXPECT_STREQ(names[0], "Y");
    ASSERT_EQ(input.FindInputAction("GameActionMap", left, 1, names, 2), 1);
    EXPECT_STREQ(names[0], "X");
    EXPECT_TRUE(input.ActionExist(input.FindActionMapForDevice("GameActionMap", 0), ZUN::Hash64("MODE0_RIGHT")));
    // A device without that map, or an unknown map: refused, nothing moves.
    EXPECT_FALSE(input.SwapDevice("OrbitScript", 0, 1));
    EXPECT_FALSE(input.SwapDevice("Nothing", 0, 1));
    ASSERT_EQ(input.FindInputAction("OrbitScript", ZUN::Hash64("ORBIT"), 0, names, 2), 1);
    EXPECT_STREQ(names[0], "Z");
    // A slot swapped with itself succeeds and keeps its bindings.
    EXPECT_TRUE(input.SwapDevice("GameActionMap", 1, 1));
    ASSERT_EQ(input.FindInputAction("GameActionMap", left, 1, names, 2), 1);
    EXPECT_STREQ(names[0], "X");
}

// Slot and device must be kept apart: callers name the slot, and its source is the device actually
// read. A swap exchanges the sources together with the bindings.
TEST(InputManager, ASwappedSlotReadsTheDeviceMovedIntoIt)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map PLIX_MENU_SCRIPT pad 0\nOK button A\n"
                                     "map PLIX_MENU_SCRIPT pad 2\nOK button A\n"
                                     "map PLIX_MENU_SCRIPT keyboard\nOK key RETURN\n"));
    // These indexes are taken before the swaps and stay good through them: a swap changes what a
    // slot reads, not its place in the list of maps.
    const int slot0 = input.FindActionMapForDevice("PLIX_MENU_SCRIPT", 0);
    const int slot2 = input.FindActionMapForDevice("PLIX_MENU_SCRIPT", 2);
    const uint64_t ok = ZUN::Hash64("OK");
    input.SetPadConnected(0, true);
    input.SetPadConnected(2, true);
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), 0);
    ASSERT_TRUE(input.SwapDevice("PLIX_MENU_SCRIPT", 2, 0));
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), 2);
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 2), 0);
    // Both pads are plugged in and both slots bind A, so pressing it on pad 2 alone tells which
    // slot reads that pad. Slot 2 reads pad 0 by now and stays at 0.
    input.SetButton(2, "A", true);
    input.Update();
    EXPECT_GT(input.GetActionByHash(slot0, ok)->m_iValue, 0) << "pad 2 drives the first player's slot";
    EXPECT_EQ(input.GetActionByHash(slot2, ok)->m_iValue, 0);
    // The keyboard swapped into a pad's slot reads keys, and the pad's bindings moved into
    // the keyboard's slot read that pad.
    const int keys = input.FindActionMapForDevice("PLIX_MENU_SCRIPT", CInputManager::kKeyboardDevice);
    // Slot 0 reads pad 2 at this point, so it is pad 2, not pad 0, that moves into the keyboard's
    // slot. Its A is still down from above, which is why that slot reads above 0 with no further
    // press.
    ASSERT_TRUE(input.SwapDevice("PLIX_MENU_SCRIPT", 0, CInputManager::kKeyboardDevice));
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), CInputManager::kKeyboardDevice);
    input.SetKey("RETURN", true);
    input.Update();
    EXPECT_GT(input.GetActionByHash(slot0, ok)->m_iValue, 0);
    EXPECT_GT(input.GetActionByHash(keys, ok)->m_iValue, 0) << "pad 2's bindings went with pad 2";
    // The type follows the source: slot 0 reports the keyboard it now reads, not a pad.
    EXPECT_EQ(input.GetDeviceType("PLIX_MENU_SCRIPT", 0), CInputManager::kTypeKeyboard);
    EXPECT_EQ(input.GetSlotSource("Nothing", 0), -1);
}

// The kind of the slot's source picks the text: a wheel takes the second script, a pad the pad
// maps of the first, the keyboard its keyboard map. The pad number in the text does not tie it to
// that pad: maps written for pad 0 go into slots 1 and 2 here.
TEST(InputManager, ASlotsMapsComeFromItsScriptOrItsWheelsByTheDeviceItReads)
{
    constexpr const char* kPadScript = "map GameActionMap pad 0\nACCELERATE button A\nmap OrbitScript pad 0\nORBIT button Y\n"
                                       "map GameActionMap keyboard\nACCELERATE key UP\n";
    constexpr const char* kWheelScript = "map GameActionMap pad 0\nACCELERATE axis RT +\n";
    const uint64_t accelerate = ZUN::Hash64("ACCELERATE");
    CInputManager input;
    // Pad 2 is made a wheel before the loads, because LoadActionMap goes by what the device is at
    // the time of the call.
    input.SetPadWheel(2, true, "Rally Wheel");
    const char* names[2] = {};
    const struct {
        int slot;
        const char* control; // what the slot's ACCELERATE reads
        int maps;            // the slot's maps
    } cases[] = {
        {1, "A", 2},                             // a pad: the script's pad maps, for pad 1
        {2, "RT", 1},                            // a wheel: the wheel script
        {CInputManager::kKeyboardDevice, "UP", 1}, // the keyboard: the script's keyboard map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        std::string error;
        ASSERT_TRUE(input.LoadActionMap(c.slot, kPadScript, kWheelScript, false, &error)) << error;
        ASSERT_EQ(input.FindInputAction("GameActionMap", accelerate, c.slot, names, 2), 1);
        EXPECT_STREQ(names[0], c.control);
        // OrbitScript stands only among the pad maps of the first script, so finding it is what
        // tells a slot with two maps from a slot with one.
        EXPECT_EQ(input.FindActionMapForDevice("OrbitScript", c.slot) >= 0, c.maps == 2);
    }
    // Four at this point: two for slot 1, one for slot 2 and one for the keyboard.
    const int maps = input.GetActionMapCount();
    // Loaded again: the same maps, no second copy.
    ASSERT_TRUE(input.LoadActionMap(1, kPadScript, kWheelScript, false));
    EXPECT_EQ(input.GetActionMapCount(), maps);

    // A swap then a reload: the slot keeps the device moved into it, and takes the script of
    // that device's kind (pad 1's wheel-less pad script into the keyboard's slot here).
    ASSERT_TRUE(input.SwapDevice("GameActionMap", 1, CInputManager::kKeyboardDevice));
    ASSERT_TRUE(input.LoadActionMap(CInputManager::kKeyboardDevice, kPadScript, kWheelScript, true));
    EXPECT_EQ(input.GetSlotSource("GameActionMap", CInputManager::kKeyboardDevice), 1);
    ASSERT_EQ(input.FindInputAction("GameActionMap", accelerate, CInputManager::kKeyboardDevice, names, 2), 1);
    EXPECT_STREQ(names[0], "A");
    input.SetPadConnected(1, true);
    input.SetButton(1, "A", true);
    input.Update(0);
    EXPECT_GT(Value(input, input.FindActionMapForDevice("GameActionMap", CInputManager::kKeyboardDevice), "ACCELERATE"), 0)
        << "read at once, no frame passing";
    EXPECT_EQ(input.GetFrame(), 0u);

    // Refused, nothing changed: a bad script, or no map of the slot's kind.
    const int before = input.GetActionMapCount();
    // The reload replaces the GameActionMap already in that slot and adds the OrbitScript it
    // lacked, so 4 maps become 5.
    EXPECT_EQ(before, maps + 1) << "pad 1's orbit map came into the keyboard's slot with the reload";
    std::string error;
    EXPECT_FALSE(input.LoadActionMap(0, "map GameActionMap pad 0\nACCELERATE key UP\n", "", false, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // A well-formed script is refused too when it has nothing for the slot: slot 0 reads a pad and
    // the text holds only a keyboard map. There is no bad line to name, so the error gives the
    // reason instead.
    EXPECT_FALSE(input.LoadActionMap(0, "map GameActionMap keyboard\nACCELERATE key UP\n", "", false, &error));
    EXPECT_EQ(error, "no pad map");
    // The slots run from 0 to 4, so 5 is refused even with a script that loads elsewhere.
    EXPECT_FALSE(input.LoadActionMap(5, kPadScript, "", false, &error));
    EXPECT_EQ(input.GetActionMapCount(), before);
    EXPECT_LT(input.FindActionMapForDevice("GameActionMap", 0), 0);
}

TEST(InputManager, ASlotsReloadedMapsAreAnnouncedSoThatHoldersOfItsOldActionsBindAgain)
{
    // The menus' pads hold the actions of a slot's map; a reload makes new ones, so the slot
    // is announced as changed (as a device change is) and its holders bind again.
    struct Listener : ZUN::IInputDeviceListener {
        void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event) override { heard.emplace_back(pad, event); }
        std::vector<std::pair<int, ZUN::eEngineInputDeviceEvent>> heard;
    } listener;
    constexpr const char* kScript = "map GameActionMap pad 0\nACCELERATE button A\n";
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMap(1, kScript, "", false));
    // Registered after the first load, so the single event counted below can come only from the
    // reload.
    input.RegisterDeviceEventListener(&listener);
    ASSERT_TRUE(input.LoadActionMap(1, kScript, "", true));
    input.UnregisterDeviceEventListener(&listener);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].first, 1);
    EXPECT_EQ(listener.heard[0].second, ZUN::kInputDeviceChanged);
    // A refused script changes nothing and announces nothing.
    input.RegisterDeviceEventListener(&listener);
    EXPECT_FALSE(input.LoadActionMap(1, "map GameActionMap keyboard\nACCELERATE key UP\n", "", true));
    input.UnregisterDeviceEventListener(&listener);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST(InputManager, TwoActionsExchangeTheirControlsAndAControlTheMapCannotReadIsRefused)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMaps));
    const uint64_t accelerate = ZUN::Hash64("MODE0_ACCELERATE"), shift = ZUN::Hash64("MODE0_SHIFTUP");
    const uint64_t steer = ZUN::Hash64("MODE0_STEER");
    // A conflict swapped: each action takes the other's controls.
    const auto a = input.GetInputActionControls("GameActionMap", accelerate, 0);
    const auto b = input.GetInputActionControls("GameActionMap", shift, 0);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].kind, CInputManager::BoundControl::kAxis);
    EXPECT_FALSE(a[0].whole);
    ASSERT_TRUE(input.ChangeInputAction("GameActionMap", accelerate, 0, b));
    ASSERT_TRUE(input.ChangeInputAction("GameActionMap", shift, 0, a));
    const int pad = input.FindActionMapForDevice("GameActionMap", 0);
    input.SetPadConnected(0, true);
    input.SetButton(0, "B", true);
    input.SetAxis(0, "RT", 1.0f);
    input.Update(0);
    EXPECT_EQ(Value(input, pad, "MODE0_ACCELERATE"), 127) << "the button B now";
    EXPECT_EQ(Value(input, pad, "MODE0_SHIFTUP"), 127) << "the trigger now";
    // RT is still fully pressed, so the 0 shows that the trigger no longer drives
    // MODE0_ACCELERATE.
    input.SetButton(0, "B", false);
    input.Update(0);
    EXPECT_EQ(Value(input, pad, "MODE0_ACCELERATE"), 0);
    // The whole axis stays whole; two controls for one action; a new action is added.
    const auto whole = input.GetInputActionControls("GameActionMap", steer, 0);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].whole);
    std::vector<CInputManager::BoundControl> two = whole;
    two.push_back(b[0]);
    // The map's text has no MODE0_NEW: a change to an unknown action adds it. The controls keep
    // the order given, the whole axis first and then B.
    ASSERT_TRUE(input.ChangeInputAction("GameActionMap", ZUN::Hash64("MODE0_NEW"), 0, two));
    const auto added = input.GetInputActionControls("GameActionMap", ZUN::Hash64("MODE0_NEW"), 0);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(added[0].whole);
    EXPECT_EQ(added[1].name, "B");
    // Refused, nothing changed.
    CInputManager::BoundControl key;
    key.kind = CInputManager::BoundControl::kKey;
    key.name = "UP";
    // A control must be of a kind the map's device has and must carry a name, and the map must
    // exist for that device. GameActionMap has none for device 3, so even a good button is refused
    // there.
    const struct {
        const char* map;
        int device;
        std::vector<CInputManager::BoundControl> controls;
    } refused[] = {
        {"GameActionMap", 0, {key}},                          // a key on a pad's map
        {"GameActionMap", CInputManager::kKeyboardDevice, b}, // a button on the keyboard's
        {"GameActionMap", 0, {CInputManager::BoundControl{}}}, // no name
        {"Nothing", 0, b},
        {"GameActionMap", 3, b},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.map) + " " + std::to_string(r.device));
        EXPECT_FALSE(input.ChangeInputAction(r.map, shift, r.device, r.controls));
    }
    // RT from the exchange above is still the only control, so the refused calls did not clear the
    // list before failing.
    ASSERT_EQ(input.GetInputActionControls("GameActionMap", shift, 0).size(), 1u);
    EXPECT_EQ(input.GetInputActionControls("GameActionMap", shift, 0)[0].name, "RT");
    EXPECT_TRUE(input.GetInputActionControls("Nothing", shift, 0).empty());
}

TEST(InputManager, AHeldRefreshReadsTheActionsOnceWhenLetGo)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"
                                     "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"));
    // Looks up the map and the action on each call, by device. An action not found gives -1, which
    // the keys and the half axis bound here cannot give.
    auto value = [&](int device) {
        const ZUN::CInputAction* a =
            input.GetActionByHash(input.FindActionMapForDevice("GameActionMap", device), ZUN::Hash64("MODE0_ACCELERATE"));
        return a ? a->m_iValue : -1;
    };
    // During the hold, set calls store the device state but leave the actions as last read, so the
    // pressed key still gives 0.
    input.HoldRefresh(true);
    input.SetKey("UP", true);
    input.SetAxis(0, "RT", 1.0f);
    EXPECT_EQ(value(ZUN::CInputManager::kKeyboardDevice), 0);
    // Plugging reads the actions at once, as the listeners hear of it.
    input.SetPadConnected(0, true);
    EXPECT_EQ(value(0), 127);
    input.SetKey("UP", false);
    // An old reading: the plug read the keyboard's map as well while UP was down, and the release
    // after it waits for the hold to end.
    EXPECT_EQ(value(ZUN::CInputManager::kKeyboardDevice), 127);
    // Letting go reads the actions from the present state, in which UP is released. After that,
    // set calls refresh at once again.
    input.HoldRefresh(false);
    EXPECT_EQ(value(ZUN::CInputManager::kKeyboardDevice), 0);
    input.SetKey("UP", true);
    EXPECT_EQ(value(ZUN::CInputManager::kKeyboardDevice), 127);
}

// Either name of a pair works on both sides, in a binding and in a key press. Each row therefore
// presses one name and checks the action bound to it and the action bound to its twin.
TEST(InputManager, EnterAndReturnAreOneKeyAsAreBackspaceAndBack)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map Keys keyboard\nENTERED key ENTER\nRETURNED key RETURN\n"
                                     "ERASED key BACKSPACE\nBACKED key BACK\n"));
    auto value = [&](const char* action) {
        const ZUN::CInputAction* a = input.GetActionByHash(0, ZUN::Hash64(action));
        return a ? a->m_iValue : -1;
    };
    const struct {
        const char* pressed;
        const char* a;
        const char* b;
    } cases[] = {{"ENTER", "ENTERED", "RETURNED"}, {"RETURN", "RETURNED", "ENTERED"},
                 {"BACKSPACE", "ERASED", "BACKED"}, {"BACK", "BACKED", "ERASED"}};
    for (const auto& c : cases) {
        input.SetKey(c.pressed, true);
        EXPECT_EQ(value(c.a), 127) << c.pressed;
        EXPECT_EQ(value(c.b), 127) << c.pressed;
        // Both actions must drop to 0 here, or the next row would start with the key still down.
        input.SetKey(c.pressed, false);
        EXPECT_EQ(value(c.a), 0) << c.pressed;
        EXPECT_EQ(value(c.b), 0) << c.pressed;
    }
}

TEST(InputManager, APadReportsTheNameItWasGiven)
{
    ZUN::CInputManager input;
    input.SetPadConnected(2, true);
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 2, &info));
    EXPECT_EQ(info.m_szName, "Pad");
    input.SetPadName(2, "Xbox 360 Controller");
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 2, &info));
    EXPECT_EQ(info.m_szName, "Xbox 360 Controller");
    // While the pad is a wheel, the wheel's name is reported in place of the pad's own.
    input.SetPadWheel(2, true, "Racing Wheel");
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 2, &info));
    EXPECT_EQ(info.m_szName, "Racing Wheel");
    // Given while the wheel's name is showing and read back once the wheel is off: the pad's own
    // name is kept apart from the wheel's and held to kMaxNameLength characters.
    input.SetPadName(2, std::string(100, 'x'));
    input.SetPadWheel(2, false);
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 2, &info));
    EXPECT_EQ(info.m_szName.size(), ZUN::CInputManager::kMaxNameLength);
}
