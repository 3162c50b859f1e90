// The start page: the pad that presses start takes the first player's slot of the menu,
// race and photo-mode action maps and is committed under a main-menu owner; two idle
// minutes start attract mode once; the page chooses a pad again only when none was
// committed; quitting closes the game's window.
#include "game/menu/controllers/StartPageController.h"
#include "fsm/tests/RecordingFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/modules/IMusicGame.h"
#include "game/flow/modules/IRandomObjectModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/SpecialIds.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Window.h"

namespace StartPageTests {

using StartFlow = RecordingFlow;

// Keeps the calls as text in the order they came, so a test compares the whole sequence at once
// and an extra or misplaced call fails as surely as a missing one.
class Music : public IMusicGame {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"StartPageTestMusic", &IMusicGame::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void PlayTrack(int32_t track) override { calls.push_back("play " + std::to_string(track)); }
    void Stop() override { calls.emplace_back("stop"); }
    void Resume() override { calls.emplace_back("resume"); }
    std::vector<std::string> calls;
};

// Answers the two lookups as a chain: the id returned for the first key is itself the key of the
// second.
class RandomObjects : public IRandomObjectModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"StartPageTestRandom", &IRandomObjectModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // "Categories" gives the category; the category gives the driver.
    ZUN::CObjectId GetRandomItem(const ZUN::CObjectId& group) override
    {
        keys.push_back(group);
        if (group == ZUN::CObjectId("Categories")) return ZUN::CObjectId("CAT_WRC");
        if (group == ZUN::CObjectId("CAT_WRC")) return ZUN::CObjectId("DRIVER_7");
        return ZUN::CObjectId();
    }
    std::vector<ZUN::CObjectId> keys;
};

// Counts the car changes and keeps only the arguments of the latest one, copied into vectors so
// that they can be compared after the caller's arrays are gone.
class Resources : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"StartPageTestResources", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t slot, const ZUN::CGrowableArray<ZUN::CObjectId>& d,
                     const ZUN::CGrowableArray<ZUN::CObjectId>& v, const ZUN::CGrowableArray<ZUN::CObjectId>& e) override
    {
        ++calls;
        lastSlot = slot;
        drivers.assign(&d[0], &d[0] + d.Count());
        vehicles.assign(&v[0], &v[0] + v.Count());
        extras.assign(&e[0], &e[0] + e.Count());
    }
    int calls = 0;
    // Starts at a value the test doesn't expect, so that a call that never came can't pass for one
    // on slot 0.
    int32_t lastSlot = -1;
    std::vector<ZUN::CObjectId> drivers, vehicles, extras;
};

// The page tells its owners apart by the type descriptor. Under this one the chosen pad is
// committed as the active controller.
class MainMenuOwner : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kCMainMenuMacroControllerTypeDescriptor; }
};
// Differs from MainMenuOwner in its descriptor alone, which is enough to leave a chosen pad
// pending. The tests register no modules with it, so a page under it runs without music, random
// objects or resources.
class InitOwner : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kCInitPhaseMacroControllerTypeDescriptor; }
};

// The menu map has all four pads, the two others only pads 0 and 2. So pad 2 can change places
// with pad 0 in all three maps, while pad 3 can do so in the menu map alone.
constexpr const char* kMaps = R"(map PLIX_MENU_SCRIPT pad 0
OK button A
map PLIX_MENU_SCRIPT pad 1
OK button A
map PLIX_MENU_SCRIPT pad 2
OK button A
map PLIX_MENU_SCRIPT pad 3
OK button A
map GameActionMap pad 0
THROTTLE button RT
map GameActionMap pad 2
THROTTLE button RT
map OrbitScript pad 0
ORBIT button X
map OrbitScript pad 2
ORBIT button X
)";

// The engine's input, the UI player and the profile manager the page works on.
class StartPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion, since every slot checked later depends on these maps having been read.
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        // The tests read the fixture's own manager, so it has to be the one the global accessor
        // hands out.
        ASSERT_EQ(GetProfileManager(), &profiles);
        // The switcher is a single instance that outlives each test. It is reset here and again in
        // TearDown, so that no device chosen in one test carries over into another.
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun = false;
        owner.RegisterModule(&music);
        owner.RegisterModule(&random);
        owner.RegisterModule(&resources);
    }

    void TearDown() override
    {
        CXR_InputDeviceSwitcher::GetInstance()->m_iPrevDevice = 0;
        CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun = false;
    }

    // Declared ahead of the player, which takes its address on construction.
    ZUN::CInputManager input;
    CXR_ZPlayer player{&input};
    CXR_ProfileMng profiles;
    StartFlow flow;
    Music music;
    RandomObjects random;
    Resources resources;
    // Declared after the modules, so it is destroyed before them and they exist for as long as it
    // does.
    MainMenuOwner owner;
};

} // namespace StartPageTests

using StartPageTests::InitOwner;
using StartPageTests::StartPageTest;

TEST_F(StartPageTest, AfterTwoIdleMinutesAttractModeStartsOnceAndTheMusicStops)
{
    StartPageController page(nullptr, nullptr, &flow, &owner);
    page.Update(100.0f);
    page.Update(19.5f);
    EXPECT_TRUE(flow.labels.empty()) << "119.5 s is not yet two minutes";
    // Brings the sum to exactly 120 s, so the limit itself already counts as reached.
    page.Update(0.5f);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ATTRACT_MODE"});
    EXPECT_EQ(music.calls, std::vector<std::string>{"stop"});
    page.Update(1.0f);
    // Another 201 s go by after the start, more than two further minutes, so a timer that merely
    // began again would send the label twice.
    page.Update(200.0f);
    EXPECT_EQ(flow.labels.size(), 1u) << "sent once a page";
    // 100 + 19.5 + 0.5 + 1 + 200 = 321: the idle time runs on after attract mode has started and
    // isn't set back to zero.
    EXPECT_FLOAT_EQ(page.GetIdleTime(), 321.0f);
}

TEST_F(StartPageTest, ThePadThatPressedStartTakesTheFirstSlotOfTheThreeMapsAndIsCommitted)
{
    // Emptied first, so that a key found after the event can only have been made by the page.
    ONLINE::ClearTrackKeys();
    StartPageController page(nullptr, nullptr, &flow, &owner);
    page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(2), ZUN::CObjectId());
    // Going on from the start page makes the online stage keys from what is installed.
    EXPECT_EQ(ONLINE::FindTrackByKey(ONLINE::kUndefinedStageKey), int32_t(DB::kRandomTrackId.Hash32()));
    // The change is an exchange, not a copy: slot 0 reads device 2 and slot 2 reads device 0, so
    // no device is read by two slots or lost.
    for (const char* map : StartPageController::kSwappedMaps) {
        SCOPED_TRACE(map);
        EXPECT_EQ(input.GetSlotSource(map, 0), 2);
        EXPECT_EQ(input.GetSlotSource(map, 2), 0);
    }
    EXPECT_EQ(profiles.GetActiveController(), 2) << "the device slot 0 reads now";
    // Under the main menu's owner the choice goes straight to active and nothing is left pending.
    EXPECT_EQ(profiles.GetPendingController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
    EXPECT_TRUE(player.GetInputMng().IsDefPadEnabled(0));
    EXPECT_FALSE(player.GetInputMng().IsDefPadEnabled(2));
    // Choosing a pad stops the attract timer.
    EXPECT_FALSE(page.IsAttractEnabled());
    // Far beyond the 120 s limit, so an attract timer still running would add a second label here.
    page.Update(500.0f);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
}

TEST_F(StartPageTest, TheDeviceThatPressedStartDrivesAsTheSwitchersAndEveryOtherSlotReadsItsOwnDevice)
{
    // The keyboard is UI pad 4 and the engine's device 4; UI pads 5 and 6 are no device.
    constexpr int kKeyboard = ZUN::CInputManager::kKeyboardDevice;
    // One run: the starts are all sent to the same page, one after another, and only the state
    // after the last one is compared.
    struct Case {
        int driving;             // the device the settings gave the race's maps before the page
        std::vector<int> starts; // the devices that pressed start, in order
        int menu, race;          // the devices the first slots read then
        bool chosen = true;      // a device was chosen, to hold over one a save brings
    };
    // Several starts in a row show that an earlier exchange is undone first. With {2, 1}, device 2
    // goes to slot 0 and device 0 to slot 2; exchanging slots 0 and 1 on top of that would leave
    // slot 1 reading device 2. Expected instead are slot 0 on device 1, slot 1 on device 0 and
    // slot 2 on its own device again.
    const Case cases[] = {
        {kKeyboard, {kKeyboard}, kKeyboard, kKeyboard},
        {kKeyboard, {kKeyboard, kKeyboard}, kKeyboard, kKeyboard},
        {0, {kKeyboard}, kKeyboard, kKeyboard},
        // The game started on the keyboard alone: pad 0's start hands the race to pad 0.
        {kKeyboard, {0}, 0, 0},
        {kKeyboard, {0, 0}, 0, 0},
        {kKeyboard, {2}, 2, 2},
        {kKeyboard, {2, 2}, 2, 2},
        {kKeyboard, {2, 1}, 1, 1},
        {kKeyboard, {2, 0}, 0, 0},
        {kKeyboard, {2, kKeyboard}, kKeyboard, kKeyboard},
        {kKeyboard, {kKeyboard, 2}, 2, 2},
        {kKeyboard, {0, 3}, 3, 3},
        {kKeyboard, {1, 3, 2}, 2, 2},
        {kKeyboard, {5}, 0, kKeyboard, false},
        {kKeyboard, {3, 6}, 3, 3},
        // A pad drives already (a saved choice): pad 0's start takes the race.
        {1, {0}, 0, 0},
        {1, {3}, 3, 3},
    };
    // Adds the missing pads and the keyboard to the shared maps, so that devices 0 to 4 each have
    // an entry in all three and any of them can take the first slot.
    std::string maps = StartPageTests::kMaps;
    maps += "map GameActionMap pad 1\nTHROTTLE button RT\nmap GameActionMap pad 3\nTHROTTLE button RT\n"
            "map OrbitScript pad 1\nORBIT button X\nmap OrbitScript pad 3\nORBIT button X\n"
            "map PLIX_MENU_SCRIPT keyboard\nOK key RETURN\nmap GameActionMap keyboard\nTHROTTLE key UP\n"
            "map OrbitScript keyboard\nORBIT key O\n";
    CXR_InputDeviceSwitcher* switcher = CXR_InputDeviceSwitcher::GetInstance();
    for (const Case& c : cases) {
        std::string trace = "driving " + std::to_string(c.driving) + ", starts";
        for (int start : c.starts) trace += " " + std::to_string(start);
        SCOPED_TRACE(trace);
        // A new manager for each case starts with unchanged maps. It has to be the current one,
        // because the switcher and the page aren't handed a manager here.
        ZUN::CInputManager own;
        ASSERT_EQ(ZUN::CInputManager::GetCurrent(), &own);
        ASSERT_TRUE(own.LoadActionMaps(maps));
        // Set back before the next line's switch, so that the remembered device agrees with the
        // new manager's untouched maps.
        switcher->m_iPrevDevice = 0;
        SwapGameInputDevice(c.driving);
        // Cleared after the switch that sets up the case, so that a set flag can only come from
        // the starts sent to the page.
        switcher->m_bChosenThisRun = false;
        // The profile manager is shared by all the cases, so the device committed in the previous
        // one has to go.
        profiles.ClearActiveController();
        StartPageController page(nullptr, nullptr, &flow, &owner);
        for (int start : c.starts) page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(start), ZUN::CObjectId());
        EXPECT_EQ(switcher->m_iPrevDevice, c.race) << "the controls page's device";
        EXPECT_EQ(switcher->m_bChosenThisRun, c.chosen);
        for (const char* map : StartPageController::kSwappedMaps) {
            SCOPED_TRACE(map);
            // The two differ only in the {5} case: the menu's first slot stays on device 0 while
            // the race's stays on the keyboard.
            const int first = map == StartPageController::kMenuMap ? c.menu : c.race;
            // Device 0 sits in the slot of the device it gave way to; every other slot is its own.
            for (int slot = 0; slot <= kKeyboard; ++slot)
                EXPECT_EQ(own.GetSlotSource(map, slot), slot == 0 ? first : slot == first ? 0 : slot) << slot;
        }
        // Holds for {5} as well: nothing changes place, yet device 0, which the first slot still
        // reads, has to be the active one.
        EXPECT_EQ(profiles.GetActiveController(), c.menu) << "the device the menus' first slot reads";
    }
    switcher->m_iPrevDevice = 0;
}

TEST_F(StartPageTest, UnderAnOwnerOfAnotherClassThePadStaysPendingAndOutOfRangePadsChooseNothing)
{
    InitOwner init;
    StartPageController page(nullptr, nullptr, &flow, &init);
    // Unlike 5 and 6, which are UI pads without a device, 7 and -1 lie outside the range, so not
    // even the label that leads on from the page is sent.
    page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(7), ZUN::CObjectId());
    page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(-1), ZUN::CObjectId());
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), 0);
    page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(3), ZUN::CObjectId());
    EXPECT_EQ(profiles.GetPendingController(), 3);
    EXPECT_EQ(profiles.GetActiveController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(input.GetSlotSource("PLIX_MENU_SCRIPT", 0), 3);
    // Pad 3 has no race map: that map is left as it was.
    EXPECT_EQ(input.GetSlotSource("GameActionMap", 0), 0);
    // The page goes on in the same way whether the pad was committed or left pending.
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
}

TEST_F(StartPageTest, ReturningAfterAPadWasCommittedDoesNotChooseAgain)
{
    // A pad is chosen on display only if one is pending and none is committed; in {1, 2} the
    // committed pad wins over the pending one.
    struct Case {
        uint8_t committed, pending;
        bool chooses;
    };
    const Case cases[] = {
        {1, CXR_ProfileMng::kNoController, false},
        {1, 2, false},
        {CXR_ProfileMng::kNoController, 2, true},
        {CXR_ProfileMng::kNoController, CXR_ProfileMng::kNoController, false},
    };
    for (const Case& c : cases) {
        // Packs both values into one number, so {1, 2} shows as 1002. A pending value is at most
        // 255 and can't run into the thousands.
        SCOPED_TRACE(int(c.committed) * 1000 + int(c.pending));
        flow.labels.clear();
        profiles.ClearActiveController();
        if (c.committed != CXR_ProfileMng::kNoController) profiles.SetActiveController(c.committed);
        profiles.SetPendingController(c.pending);
        // This owner leaves the pad uncommitted, so in the third case pad 2 is still pending at
        // the second display. The silence there then comes from the page looking only once, not
        // from a committed pad.
        InitOwner init;
        StartPageController page(nullptr, nullptr, &flow, &init);
        page.SendEvent("VIEW_DISPLAYED", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(!flow.labels.empty(), c.chooses);
        // Only the first display looks.
        flow.labels.clear();
        page.SendEvent("VIEW_DISPLAYED", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(flow.labels.empty());
        ZUN::CInputManager* engine = &input;
        // Undoes the exchange for the next case, as the input is shared by all of them. If slot 0
        // reads device 2, slot 2 holds device 0, and exchanging the two again puts both back.
        for (const char* map : StartPageController::kSwappedMaps)
            if (engine->GetSlotSource(map, 0) != 0) engine->SwapDevice(map, 0, engine->GetSlotSource(map, 0));
    }
}

TEST_F(StartPageTest, TheMenuMusicStartsAndARandomCategorysDriverStandsInCarSlotZero)
{
    StartPageController page(nullptr, nullptr, &flow, &owner);
    // Checked before any event is sent: the car is set while the page is being constructed.
    ASSERT_EQ(resources.calls, 1);
    // The order matters, since the second key is the answer to the first lookup.
    EXPECT_EQ(random.keys, (std::vector<ZUN::CObjectId>{ZUN::CObjectId("Categories"), ZUN::CObjectId("CAT_WRC")}));
    EXPECT_EQ(resources.lastSlot, 0);
    EXPECT_EQ(resources.drivers, std::vector<ZUN::CObjectId>{ZUN::CObjectId("DRIVER_7")});
    // No database is loaded: the category has no roster, so no car.
    EXPECT_EQ(resources.vehicles, std::vector<ZUN::CObjectId>{ZUN::CObjectId()});
    EXPECT_EQ(resources.extras, std::vector<ZUN::CObjectId>{ZUN::CObjectId()});
    page.SendEvent("ENTER_START", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(music.calls, std::vector<std::string>{"play 0"});
    // Without an owner every step that needs a module is left out.
    StartPageController alone(nullptr, nullptr, &flow, nullptr);
    alone.SendEvent("ENTER_START", ZUN::GVariant(), ZUN::CObjectId());
    // Starts attract mode at once, without any idle time. The label is still sent although there
    // is no music module to stop.
    alone.SendEvent("ATTRACT_TRIGGER", ZUN::GVariant(), ZUN::CObjectId());
    // Still the one call made by the first page.
    EXPECT_EQ(resources.calls, 1);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ATTRACT_MODE"});
}

TEST_F(StartPageTest, QuittingClosesTheGameWindow)
{
    StartPageController page(nullptr, nullptr, &flow, &owner);
    // Sent while this test has not yet set a window: the request has to pass without effect.
    page.SendEvent("QUIT_REQUEST", ZUN::GVariant::FromInt(0), ZUN::CObjectId());
    ZUN::CWindow window(640, 480);
    FrontEnd::SetGameWindow(&window);
    page.SendEvent("QUIT_REQUEST", ZUN::GVariant::FromInt(0), ZUN::CObjectId());
    // The front end was given the address of a local object, so it is cleared before the window
    // goes out of scope.
    FrontEnd::SetGameWindow(nullptr);
    // Exactly one message: the earlier request was dropped, not kept until a window was there.
    EXPECT_EQ(window.GetPostedCount(ZUN::WM_CLOSE), 1u);
    // Quitting goes to the window directly and sends no label through the flow.
    EXPECT_TRUE(flow.labels.empty());
}
