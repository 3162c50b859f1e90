// The connected devices as the options pages see them, the saved device choice, and the
// wheel settings pushed to the pads.
#include <gtest/gtest.h>

#include "InputTestData.h"

#include "game/input/GlobalSettingsManager.h"
#include "game/input/InputDeviceObserver.h"
#include "game/input/InputDeviceSwitcher.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataClass.h"
#include "platform/engine/Hash.h"

#include <string>
#include <vector>

namespace DeviceObservationTest {

using Record = InputDeviceObserver::DeviceRecord;

// The records are copied when the event arrives. The observer rebuilds its list on later updates,
// so kept pointers could not be relied on once the test looks at them.
struct Pages : InputDeviceObserver::IInputDeviceEvent {
    void OnDeviceAdded(Record* device) override { added.push_back(*device); }
    void OnDeviceRemoved(Record* device) override { removed.push_back(*device); }
    std::vector<Record> added;
    std::vector<Record> removed;
};

// The observer and the switcher are shared by the whole process, while the input manager and the
// pages live only as long as one test. SetUp therefore starts from a reset observer and a stored
// device of 0, and TearDown cuts the link and resets both again so that nothing carries over.
struct Observed : ::testing::Test {
    void SetUp() override
    {
        input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n");
        observer = InputDeviceObserver::GetInstance();
        observer->Reset();
        observer->Register(&input);
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        // The link is set after the reset, so the pages hear only what happens in the test itself.
        link.SetPublisher(&observer->GetPublisher());
    }
    void TearDown() override
    {
        link.SetPublisher(nullptr);
        observer->Reset();
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
    }

    ZUN::CInputManager input;
    InputDeviceObserver* observer = nullptr;
    Pages pages;
    // This is declared after the pages because it takes their address. Members are destroyed in
    // reverse order, so the link goes first and never points at destroyed pages.
    SubscriberHelper<InputDeviceObserver::IInputDeviceEvent> link{&pages};
};

} // namespace DeviceObservationTest
using namespace DeviceObservationTest;

using DeviceObserver = Observed;

TEST_F(DeviceObserver, FirstFrameFillsTheListAndNamesTheSelectedDevice)
{
    EXPECT_TRUE(observer->GetDevices().empty());
    // The list is empty while one device, the keyboard, is present. That difference in count is
    // enough for an update that is not forced to rebuild the list and send the event.
    observer->Update(false);
    ASSERT_EQ(observer->GetDevices().size(), 1u);
    // The keyboard is always device 4, after the pads 0 to 3. It is listed even when no pad is
    // connected.
    EXPECT_EQ(observer->GetDevices()[0], (Record{u"Keyboard", 4, 0, 0}));
    EXPECT_EQ(observer->GetSelectedDevice().m_szName, u"Keyboard");
    ASSERT_EQ(pages.added.size(), 1u);
    EXPECT_EQ(pages.added[0], (Record{u"Keyboard", 4, 0, 0}));
    observer->Update(false);
    EXPECT_EQ(pages.added.size(), 1u) << "nothing changed, nothing sent";
}

TEST_F(DeviceObserver, UnpluggingPadOneSendsOneRemoval)
{
    input.SetPadConnected(0, true);
    input.SetPadConnected(1, true);
    observer->Update(false);
    // Two pads and the keyboard make three.
    ASSERT_EQ(observer->CountConnectedDevices(), 3);
    ASSERT_EQ(observer->GetDevices().size(), 3u);
    // The additions sent so far are dropped, so the checks below see only the reaction to the
    // unplugging.
    pages.added.clear();
    input.SetPadConnected(1, false); // the engine's event updates the list at once
    ASSERT_EQ(pages.removed.size(), 1u);
    // The record sent with a removal still carries the name and number of the device, although
    // FindDevice no longer knows it.
    EXPECT_EQ(pages.removed[0], (Record{u"DefaultPad", 1, 0, 0}));
    EXPECT_TRUE(pages.added.empty());
    EXPECT_EQ(observer->FindDevice(1), nullptr);
    ASSERT_NE(observer->FindDevice(0), nullptr);
    EXPECT_EQ(observer->FindDevice(0)->m_szName, u"DefaultPad");
}

TEST_F(DeviceObserver, EqualCountsSendNothingEvenWhenADeviceWasExchanged)
{
    // With the keyboard this makes two devices. After pad 0 is exchanged for pad 2 there are again
    // two, and events are sent only when the counts differ. A page that relies on events alone
    // would miss such an exchange.
    input.SetPadConnected(0, true);
    observer->Update(false);
    pages.added.clear();
    observer->Register(nullptr); // the change comes without the engine's event
    input.SetPadConnected(0, false);
    input.SetPadConnected(2, true);
    observer->Register(&input);
    // The argument forces the rebuild. Without it, equal counts would leave the old list standing,
    // as the next test shows.
    observer->Update(true);
    EXPECT_TRUE(pages.added.empty());
    EXPECT_TRUE(pages.removed.empty());
    ASSERT_NE(observer->FindDevice(2), nullptr) << "the list itself is rebuilt";
}

TEST_F(DeviceObserver, OnlyTheChangeEventUpdates)
{
    input.SetPadConnected(0, true);
    observer->Update(false);
    observer->Register(nullptr); // exchange pad 0 for pad 2 unheard
    input.SetPadConnected(0, false);
    input.SetPadConnected(2, true);
    observer->Register(&input);
    // A connected event by itself leaves the list alone. Pad 2 appears only after the changed
    // event further down.
    observer->OnEngineDeviceEvent(2, ZUN::kInputDeviceConnected);
    observer->Update(false);
    EXPECT_EQ(observer->FindDevice(2), nullptr) << "same count: the frame update does not rebuild";
    // This event rebuilds the list even though the count is still two, so pad 2 comes in and pad 0
    // goes out in one step.
    observer->OnEngineDeviceEvent(2, ZUN::kInputDeviceChanged);
    EXPECT_NE(observer->FindDevice(2), nullptr);
    EXPECT_EQ(observer->FindDevice(0), nullptr);
}

TEST_F(DeviceObserver, StoredPadThatIsAWheelIsListedUnderItsName)
{
    CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
    // The wheel flag and the name are set before the pad is connected, because connecting raises
    // an event that may update the list at once.
    input.SetPadWheel(0, true, "Racing Wheel GT");
    input.SetPadConnected(0, true);
    input.SetPadConnected(1, true);
    observer->Update(true);
    ASSERT_NE(observer->FindDevice(0), nullptr);
    // The last field is 1 for the wheel and 0 for the ordinary pad, which is listed under the
    // common name "DefaultPad".
    EXPECT_EQ(*observer->FindDevice(0), (Record{u"Racing Wheel GT", 0, 0, 1}));
    EXPECT_EQ(*observer->FindDevice(1), (Record{u"DefaultPad", 1, 0, 0}));
}

TEST_F(DeviceObserver, SelectingTheStoredDevice)
{
    struct Case {
        int stored;
        int selected; // -1: the selection is not changed
    };
    // Pads 0 and 1 are connected. A stored 0 selects the keyboard, 4, even so, while a stored 1
    // selects pad 1. Pad 3 is not connected and -2 is no device, so both leave the selection as it
    // was.
    const Case cases[] = {{0, 4}, {4, 4}, {1, 1}, {3, -1}, {-2, -1}};
    input.SetPadConnected(0, true);
    input.SetPadConnected(1, true);
    for (const Case& c : cases) {
        // The selection survives from one case to the next, so it has to be reset. Otherwise the
        // cases that change nothing would still show the device selected before them.
        observer->Reset();
        observer->Register(&input);
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = c.stored;
        observer->SelectStoredDevice();
        if (c.selected < 0) {
            // Here 0 is the value left by the reset and does not mean that pad 0 was selected. No
            // case expects pad 0, so the two cannot be confused.
            EXPECT_EQ(observer->GetSelectedDevice().m_iDevice, 0) << c.stored;
        } else {
            EXPECT_EQ(observer->GetSelectedDevice().m_iDevice, c.selected) << c.stored;
        }
    }
}

TEST(InputDeviceSwitcher, StoredPadBeyondTheConnectedOnesReadsAsKeyboard)
{
    struct Case {
        int stored;
        std::vector<int> pads;
        int expected;
    };
    // A stored pad is kept in the cases where it and all lower numbers are connected, as with 1
    // and the pads 0 and 1. Being connected is not enough by itself: with pads 0 and 2 a stored 2
    // becomes 4, and so does a stored 1 when pad 1 is alone. Negative numbers become 4 as well.
    const std::vector<Case> cases = {
        {2, {0}, 4}, {0, {0}, 0}, {1, {0, 1}, 1}, {1, {1}, 4}, {4, {}, 4}, {0, {}, 4}, {3, {0, 1, 2, 3}, 3},
        {2, {0, 2}, 4}, {-1, {0, 1}, 4}, {-7, {}, 4},
    };
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    for (const Case& c : cases) {
        // A new manager for each case keeps the pads of one case from counting in the next.
        ZUN::CInputManager input;
        for (int pad : c.pads) input.SetPadConnected(pad, true);
        switcher->m_iPrevDevice = c.stored;
        switcher->CheckAfterRead(&input);
        EXPECT_EQ(switcher->m_iPrevDevice, c.expected) << c.stored;
    }
    switcher->m_iPrevDevice = 0;
    // The field must stay registered under exactly this name. The lookup goes by text, so renaming
    // the member or its registration would go unnoticed by the compiler.
    EXPECT_NE(ZUN::Metadata::FindClass("CXR_InputDeviceSwitcher")->FindProperty("m_iPrevDevice"), nullptr);
}

TEST(GlobalSettingsManager, LoadedSettingsReachEveryPad)
{
    InputTest::XmlTextOnDisk disk;
    ZUN::CInputManager input;
    Input::GlobalSettingsManager* manager = Input::GlobalSettingsManager::GetInstance();
    // The manager is shared, so its settings are put back to the defaults before the failed load
    // is checked against them.
    manager->Settings = Input::GlobalSettings();
    manager->SetInputManager(&input);

    EXPECT_FALSE(manager->LoadSettings("Data\\NoSuchInputSettings.xml"));
    EXPECT_EQ(manager->Settings.FullRangeSteeringDegrees, 200) << "a missing file keeps the defaults";
    // The flag is still unset after both calls, so neither attaching the manager nor a failed load
    // pushes anything to the pads.
    EXPECT_FALSE(input.GetWheelConfig(0)->m_bSet) << "and applies nothing";

    ASSERT_TRUE(manager->LoadSettings(QEL_TEST_DATA "/InputSettings.xml"));
    // No pad is connected in this test, yet all four receive the settings. A pad plugged in later
    // therefore finds them already in place.
    for (int pad = 0; pad < 4; ++pad) {
        const ZUN::CWheelConfig* c = input.GetWheelConfig(pad);
        EXPECT_TRUE(c->m_bSet) << pad;
        EXPECT_TRUE(c->m_bFullRangeSteering) << pad;
        EXPECT_EQ(c->m_iFullRangeDegrees, 900) << pad;
        EXPECT_FALSE(c->m_bCombinePedals) << pad;
    }
    // The options page changes a setting and runs the reflected "Apply".
    manager->Settings.FullRangeSteeringDegrees = 540;
    // The action is found by its name in the reflected class and run on the object passed in. Pad
    // 3 stands for the others in the check that follows.
    EXPECT_TRUE(Input::GlobalSettingsManager::GetMetaClass()->InvokeAction(manager, "Apply"));
    EXPECT_EQ(input.GetWheelConfig(3)->m_iFullRangeDegrees, 540);

    // The local input manager is about to be destroyed while the settings manager lives on, so the
    // pointer has to be taken back first.
    manager->SetInputManager(nullptr);
    manager->Settings = Input::GlobalSettings();
}

namespace DeviceObservationTest {

// The name bound to the action of the map of that device ("" when none).
std::string Bound(const ZUN::CInputManager& input, const char* map, const char* action, int device)
{
    // There is room for one name, and the function returns how many it found. Any other count than
    // 1 gives "", and the name is returned as a string of its own, so later swaps cannot change
    // it.
    const char* names[1] = {};
    return input.FindInputAction(map, ZUN::Hash64(action), device, names, 1) == 1 ? names[0] : "";
}

TEST(InputDeviceSwitcher, ThePlayersBindingsFollowTheChosenDevice)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT button P0\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT button P1\n"
                                     "map GameActionMap pad 2\nMODE0_LEFT button P2\n"
                                     "map OrbitScript pad 0\nORBIT button O0\n"
                                     "map OrbitScript pad 1\nORBIT button O1\n"));
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    switcher->m_iPrevDevice = 0;
    // The names tell where a binding started: P1 belongs to pad 1. After this swap slot 1 holds P0
    // and slot 0 holds P1. No manager is passed, so the swap acts on the one living in this scope.
    SwapGameInputDevice(1);
    EXPECT_EQ(switcher->m_iPrevDevice, 1);
    EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", 1), "P0");
    EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", 0), "P1");
    EXPECT_EQ(Bound(input, "OrbitScript", "ORBIT", 1), "O0");
    // The last device gets its own bindings back before the next one takes the player's.
    SwapGameInputDevice(2);
    // Undoing the first swap gives P0, P1, P2 again, and exchanging slots 0 and 2 then gives P2,
    // P1, P0. Without the undo, slot 2 would end up with P1 and the player's P0 would stay in slot
    // 1.
    EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", 2), "P0");
    EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", 1), "P1");
    EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", 0), "P2");
    // Pad 2 has no orbit map: that map stays as it was.
    EXPECT_EQ(Bound(input, "OrbitScript", "ORBIT", 0), "O0");
    // The orbit bindings were still swapped back from device 1, so undoing works for this map
    // although the new device has none.
    EXPECT_EQ(Bound(input, "OrbitScript", "ORBIT", 1), "O1");
    // Choosing device 0 only undoes the last swap, which leaves each pad with the bindings it was
    // loaded with.
    SwapGameInputDevice(0);
    for (int pad = 0; pad < 3; ++pad)
        EXPECT_EQ(Bound(input, "GameActionMap", "MODE0_LEFT", pad), "P" + std::to_string(pad));
    switcher->m_iPrevDevice = 0;
}

// Records the slots it is asked to reload.
struct SlotLoader : IGameMapLoader {
    bool LoadGameMaps(int slot, bool load) override
    {
        // A call with load set is recorded as -1, which no case expects. So the comparison of
        // slots also checks that the flag was false.
        slots.push_back(load ? -1 : slot);
        return true;
    }
    std::vector<int> slots;
};

TEST(InputDeviceSwitcher, ADevicesResetReloadsTheSlotHoldingItsBindingsNow)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT button P0\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT button P1\n"
                                     "map GameActionMap pad 2\nMODE0_LEFT button P2\n"));
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    switcher->m_iPrevDevice = 0;
    SwapGameInputDevice(2);
    // After the swap slot 0 holds the bindings of device 2 and slot 2 those of device 0, so
    // resetting one of them must reload the other's slot. Pad 1 and the keyboard, 4, were not
    // moved and keep their own. Numbers outside 0 to 4 must not reach the loader.
    const struct {
        int device;
        int slot; // -2: nothing reloaded
    } cases[] = {{2, 0}, {0, 2}, {1, 1}, {4, 4}, {5, -2}, {-1, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        SlotLoader loader;
        switcher->ResetDeviceMaps(c.device, loader);
        // Comparing the whole list also catches a slot that was reloaded twice.
        EXPECT_EQ(loader.slots, c.slot == -2 ? std::vector<int>{} : std::vector<int>{c.slot});
    }
    SwapGameInputDevice(0);
    switcher->m_iPrevDevice = 0;
}

TEST(InputDeviceSwitcher, TheWheelsNameOnlyWhenTheDrivingDeviceIsAConnectedWheel)
{
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_LEFT button P0\n"
                                     "map GameActionMap pad 1\nMODE0_LEFT button P1\n"
                                     "map GameActionMap pad 2\nMODE0_LEFT button P2\n"));
    input.SetPadConnected(1, true);
    input.SetPadConnected(2, true);
    input.SetPadWheel(2, true, "Rally Wheel");
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    switcher->m_iPrevDevice = 0;
    // The name belongs to the device the player drives with, so it changes with each swap although
    // the same wheel stays plugged in until the last check.
    SwapGameInputDevice(2);
    EXPECT_EQ(switcher->GetWheelName(), u"Rally Wheel");
    SwapGameInputDevice(1);
    EXPECT_EQ(switcher->GetWheelName(), u"") << "a pad";
    SwapGameInputDevice(2);
    // The wheel is still the chosen device here. Only its connection changes, and that alone has
    // to empty the name.
    input.SetPadConnected(2, false);
    EXPECT_EQ(switcher->GetWheelName(), u"") << "unplugged";
    SwapGameInputDevice(0);
    switcher->m_iPrevDevice = 0;
}

} // namespace DeviceObservationTest
