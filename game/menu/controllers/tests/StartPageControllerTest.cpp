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

class Music : public IMusicGame {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"StartPageTestMusic", &IMusicGame::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void PlayTrack(int32_t track) override { calls.push_back("play " + std::to_string(track)); }
    void Stop() override { calls.emplace_back("stop"); }
    void Resume() override { calls.emplace_back("resume"); }
    std::vector<std::string> calls;
};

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
    int32_t lastSlot = -1;
    std::vector<ZUN::CObjectId> drivers, vehicles, extras;
};

class MainMenuOwner : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kCMainMenuMacroControllerTypeDescriptor; }
};
class InitOwner : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kCInitPhaseMacroControllerTypeDescriptor; }
};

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
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        ASSERT_EQ(GetProfileManager(), &profiles);
        owner.RegisterModule(&music);
        owner.RegisterModule(&random);
        owner.RegisterModule(&resources);
    }

    ZUN::CInputManager input;
    CXR_ZPlayer player{&input};
    CXR_ProfileMng profiles;
    StartFlow flow;
    Music music;
    RandomObjects random;
    Resources resources;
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
    page.Update(0.5f);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ATTRACT_MODE"});
    EXPECT_EQ(music.calls, std::vector<std::string>{"stop"});
    page.Update(1.0f);
    page.Update(200.0f);
    EXPECT_EQ(flow.labels.size(), 1u) << "sent once a page";
    EXPECT_FLOAT_EQ(page.GetIdleTime(), 321.0f);
}

TEST_F(StartPageTest, ThePadThatPressedStartTakesTheFirstSlotOfTheThreeMapsAndIsCommitted)
{
    ONLINE::ClearTrackKeys();
    StartPageController page(nullptr, nullptr, &flow, &owner);
    page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(2), ZUN::CObjectId());
    // Going on from the start page makes the online stage keys from what is installed.
    EXPECT_EQ(ONLINE::FindTrackByKey(ONLINE::kUndefinedStageKey), int32_t(DB::kRandomTrackId.Hash32()));
    for (const char* map : StartPageController::kSwappedMaps) {
        SCOPED_TRACE(map);
        EXPECT_EQ(input.GetSlotSource(map, 0), 2);
        EXPECT_EQ(input.GetSlotSource(map, 2), 0);
    }
    EXPECT_EQ(profiles.GetActiveController(), 2) << "the device slot 0 reads now";
    EXPECT_EQ(profiles.GetPendingController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
    EXPECT_TRUE(player.GetInputMng().IsDefPadEnabled(0));
    EXPECT_FALSE(player.GetInputMng().IsDefPadEnabled(2));
    // Choosing a pad stops the attract timer.
    EXPECT_FALSE(page.IsAttractEnabled());
    page.Update(500.0f);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
}

TEST_F(StartPageTest, TheGameMapsStayWithTheKeyboardThatWasGivenThemWhenTheKeyboardPressesStart)
{
    // The keyboard is UI pad 4 and the engine's device 4. The settings give the game's maps
    // to the keyboard when they load them; the menu map stays on its own slots.
    constexpr int kKeyboard = ZUN::CInputManager::kKeyboardDevice;
    struct Case {
        int chosen;
        bool keyboardDrives; // the game's maps given to the keyboard before the page
        int presses;         // how many times the page is told the device pressed start
        int menuSlot0, gameSlot0;
    };
    const Case cases[] = {
        {kKeyboard, true, 1, kKeyboard, kKeyboard},
        {kKeyboard, true, 2, kKeyboard, kKeyboard},
        {kKeyboard, false, 1, kKeyboard, kKeyboard},
        {2, true, 1, 2, 2},
        {0, true, 1, 0, kKeyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen * 100 + int(c.keyboardDrives) * 10 + c.presses);
        ZUN::CInputManager own;
        ASSERT_EQ(ZUN::CInputManager::GetCurrent(), &own);
        ASSERT_TRUE(own.LoadActionMaps(std::string(StartPageTests::kMaps) + "map PLIX_MENU_SCRIPT keyboard\nOK key RETURN\n"
                                                            "map GameActionMap keyboard\nTHROTTLE key UP\n"
                                                            "map OrbitScript keyboard\nORBIT key O\n"));
        if (c.keyboardDrives)
            for (const char* map : {"GameActionMap", "OrbitScript"}) ASSERT_TRUE(own.SwapDevice(map, 0, kKeyboard));
        profiles.ClearActiveController();
        StartPageController page(nullptr, nullptr, &flow, &owner);
        for (int i = 0; i < c.presses; ++i)
            page.SendEvent("SELECT_PAD", ZUN::GVariant::FromInt(c.chosen), ZUN::CObjectId());
        EXPECT_EQ(own.GetSlotSource("PLIX_MENU_SCRIPT", 0), c.menuSlot0);
        for (const char* map : {"GameActionMap", "OrbitScript"}) {
            SCOPED_TRACE(map);
            EXPECT_EQ(own.GetSlotSource(map, 0), c.gameSlot0);
        }
        EXPECT_EQ(profiles.GetActiveController(), c.menuSlot0) << "the device the menus' first slot reads";
    }
}

TEST_F(StartPageTest, UnderAnOwnerOfAnotherClassThePadStaysPendingAndOutOfRangePadsChooseNothing)
{
    InitOwner init;
    StartPageController page(nullptr, nullptr, &flow, &init);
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
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SKIP_DLC"});
}

TEST_F(StartPageTest, ReturningAfterAPadWasCommittedDoesNotChooseAgain)
{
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
        SCOPED_TRACE(int(c.committed) * 1000 + int(c.pending));
        flow.labels.clear();
        profiles.ClearActiveController();
        if (c.committed != CXR_ProfileMng::kNoController) profiles.SetActiveController(c.committed);
        profiles.SetPendingController(c.pending);
        InitOwner init;
        StartPageController page(nullptr, nullptr, &flow, &init);
        page.SendEvent("VIEW_DISPLAYED", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(!flow.labels.empty(), c.chooses);
        // Only the first display looks.
        flow.labels.clear();
        page.SendEvent("VIEW_DISPLAYED", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_TRUE(flow.labels.empty());
        ZUN::CInputManager* engine = &input;
        for (const char* map : StartPageController::kSwappedMaps)
            if (engine->GetSlotSource(map, 0) != 0) engine->SwapDevice(map, 0, engine->GetSlotSource(map, 0));
    }
}

TEST_F(StartPageTest, TheMenuMusicStartsAndARandomCategorysDriverStandsInCarSlotZero)
{
    StartPageController page(nullptr, nullptr, &flow, &owner);
    ASSERT_EQ(resources.calls, 1);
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
    alone.SendEvent("ATTRACT_TRIGGER", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(resources.calls, 1);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"ATTRACT_MODE"});
}

TEST_F(StartPageTest, QuittingClosesTheGameWindow)
{
    StartPageController page(nullptr, nullptr, &flow, &owner);
    page.SendEvent("QUIT_REQUEST", ZUN::GVariant::FromInt(0), ZUN::CObjectId());
    ZUN::CWindow window(640, 480);
    FrontEnd::SetGameWindow(&window);
    page.SendEvent("QUIT_REQUEST", ZUN::GVariant::FromInt(0), ZUN::CObjectId());
    FrontEnd::SetGameWindow(nullptr);
    EXPECT_EQ(window.GetPostedCount(ZUN::WM_CLOSE), 1u);
    EXPECT_TRUE(flow.labels.empty());
}
