// The 3D resources module: its per-object lists, what each menu state does to the menu
// scene and the turntable, the camera a state shows once the scene's cameras are read, the
// menu states it follows, and the showroom camera the main menu makes of its manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modules/BoxShowRoomCamera.h"
#include "game/flow/modules/ShowRoomConfig.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace resources3d_module_test {

using ZUN::CObjectId;

TEST(Resources3dModule, EachObjectKeepsOneCopyOfAnItemInTheOrderTheObjectsCame)
{
    Resources3dModule module;
    const CObjectId car("CAR_A"), track("TRACK_B");
    EXPECT_TRUE(module.AddEntry(car));
    EXPECT_FALSE(module.AddEntry(car)) << "the object has its list already";
    EXPECT_TRUE(module.AddItem(track, 7)) << "the list is made for the item";
    EXPECT_TRUE(module.AddItem(track, 9));
    EXPECT_FALSE(module.AddItem(track, 7)) << "the same item twice";
    EXPECT_FALSE(module.AddEntry(track));
    // Past the first storage the list grows and keeps every item once.
    for (uint32_t item = 100; item < 140; ++item) EXPECT_TRUE(module.AddItem(car, item));
    EXPECT_FALSE(module.AddItem(car, 120));

    ASSERT_EQ(module.GetObjectListCount(), 2u);
    EXPECT_EQ(module.GetObjectListId(0), car);
    EXPECT_EQ(module.GetObjectListId(1), track);
    const ZUN::CGrowableArray<uint32_t>* items = module.FindItems(track);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 2u);
    EXPECT_EQ((*items)[0], 7u);
    EXPECT_EQ((*items)[1], 9u);
    ASSERT_NE(module.FindItems(car), nullptr);
    EXPECT_EQ(module.FindItems(car)->Count(), 40u);
    EXPECT_EQ(module.FindItems(CObjectId("NONE_YET")), nullptr);
}

// A data root of the test's own holding the menu states' cameras, read with XML text.
class MenuStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        const std::string root = QelTest::TempFolder() + "MenuStates/";
        std::filesystem::create_directories(root + "Data");
        std::ofstream(root + "Data/StateCameraMapping.xml")
            << "<StateCameraMapping>"
               "<StateCameraPair State=\"MainMenu\" Camera=\"RotatingCamera\"/>"
               "<StateCameraPair State=\"Options\" Camera=\"FixedCamera\"/>"
               "<StateCameraPair State=\"Garage\" Camera=\"Showroom\"/>"
               "</StateCameraMapping>";
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // Only this root's files: an installation's archives another test mounted stay
        // mounted for the process and hold a mapping of their own.
        m_source = GetGlobalFileSource();
        SetGlobalFileSource(kFileSourceDisk);
    }
    void TearDown() override
    {
        SetGlobalFileSource(m_source);
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The scene shows (its cameras set up from the data root), then a playlist set of the
    // three named cameras joins the module's manager, which frees it.
    void ShowScene()
    {
        module.EnableMenuScene();
        const char* names[] = {"Showroom", "FixedCamera", "RotatingCamera"};
        playlists = MemNew<cameralib::CXR_PlaylistSet>();
        playlists->SetParams(&set);
        for (int i = 0; i < 3; ++i) {
            std::snprintf(cameras[i].m_szCameraName, sizeof(cameras[i].m_szCameraName), "%s", names[i]);
            auto* camera = MemNew<cameralib::CXR_Camera>();
            camera->SetParams(&cameras[i]);
            playlists->AddEntry(camera);
        }
        module.GetBoxCameraMng().AddEntry(playlists);
    }
    int Requested() const { return playlists->GetRequestedIndex(); }

    // The records outlive the module whose cameras read them.
    cameralib::CXR_PlaylistSet::SXR_Params set;
    cameralib::CXR_Camera::SXR_Params cameras[3];
    Resources3dModule module;
    cameralib::CXR_PlaylistSet* playlists = nullptr;
    uint32_t m_options = 0;
    int m_source = 0;
};

TEST_F(MenuStates, AStateShowsItsCameraAndTheFixedOrRotatingCameraMovesTheTurntable)
{
    ShowScene();
    ASSERT_TRUE(module.HasStateCameras()) << module.GetStateCameraError();
    ASSERT_TRUE(module.IsSceneActive());
    const int untouched = Requested();

    // A state without a handler or a camera changes nothing.
    module.SetTurntable(40.0f, 10.0f);
    module.StartReverseRotation();
    module.OnMenuState("SomewhereElse");
    EXPECT_EQ(module.GetTurntableAngle(), 40.0f);
    EXPECT_EQ(module.GetYawOffset(), 10.0f);
    EXPECT_EQ(module.GetRotationSpeed(), -Resources3dModule::kRotationSpeed);
    EXPECT_EQ(Requested(), untouched);

    // The fixed camera stops the turntable at its start and straightens the wheels.
    module.OnMenuState("Options");
    EXPECT_EQ(Requested(), 1);
    EXPECT_EQ(module.GetRotationSpeed(), 0.0f);
    EXPECT_EQ(module.GetTurntableAngle(), 0.0f);
    EXPECT_EQ(module.GetYawOffset(), 0.0f);
    EXPECT_EQ(module.GetSteeringAngle(), 0.0f);

    // Another camera turns the wheels again and leaves the turntable as it was.
    module.SetTurntable(25.0f, 5.0f);
    module.OnMenuState("Garage");
    EXPECT_EQ(Requested(), 0);
    EXPECT_EQ(module.GetSteeringAngle(), Resources3dModule::kMenuSteeringAngle);
    EXPECT_EQ(module.GetTurntableAngle(), 25.0f);
    EXPECT_EQ(module.GetRotationSpeed(), 0.0f);

    // The main menu's handler puts the turntable back to its start, its camera turns it.
    module.OnMenuState("MainMenu");
    EXPECT_EQ(Requested(), 2);
    EXPECT_EQ(module.GetTurntableAngle(), 0.0f);
    EXPECT_EQ(module.GetYawOffset(), 0.0f);
    EXPECT_EQ(module.GetRotationSpeed(), Resources3dModule::kRotationSpeed);
    EXPECT_EQ(module.GetMenuSet(), CObjectId("Menu"));

    // With the scene switched off the handlers still run but no camera changes.
    module.OnMenuState("AttractVideoMode");
    EXPECT_FALSE(module.IsSceneActive());
    module.OnMenuState("Options");
    EXPECT_EQ(Requested(), 2);
    EXPECT_EQ(module.GetRotationSpeed(), Resources3dModule::kRotationSpeed);
}

TEST_F(MenuStates, EachStatesHandlerSetsWhatTheSceneShows)
{
    ShowScene();
    const struct {
        const char* state;
        bool visible, active, deferred, mainMenuReturn;
        int32_t fade;
    } steps[] = {
        {"CategorySelection", false, true, false, false, 0},
        {"DriverSelection", true, true, false, false, 0},
        {"Academy", false, true, false, false, 0},
        {"StageSelection", true, true, false, false, 0},
        {"ToMainMenu", true, true, false, true, 0},
        {"EnterRaceLoadingOpen", false, false, true, true, 0},
        {"ExitToRace", false, false, true, true, 2},
        {"Start", true, true, true, true, 2},
    };
    module.SetMainMenuReturnFlag(false);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.state);
        module.OnMenuState(s.state);
        EXPECT_EQ(module.IsCarVisible(), s.visible);
        EXPECT_EQ(module.IsSceneActive(), s.active);
        EXPECT_EQ(module.IsUnloadDeferred(), s.deferred);
        EXPECT_EQ(module.GetMainMenuReturnFlag(), s.mainMenuReturn);
        EXPECT_EQ(module.GetFadeState(), s.fade);
    }
    EXPECT_EQ(module.GetFadeProgress(), 1.0f) << "the car fades out from full";
    EXPECT_TRUE(module.SetMainMenuReturnFlag(false)) << "the previous value";
    EXPECT_FALSE(module.GetMainMenuReturnFlag());
}

TEST_F(MenuStates, TheModuleFollowsTheStatesThatBecomeCurrentAndWithoutItsMappingOnlyTheHandlersRun)
{
    PublisherHelper<FSMMenuStateEventsObserver> states;
    module.FollowMenuStates(&states);
    FSMTagArray none;
    // Before the scene's cameras are read the handler still runs.
    module.SetTurntable(30.0f, 0.0f);
    states.NotifyAll(&FSMMenuStateEventsObserver::OnStateChanged, "MainMenu", "Start", "MainMenu", none, none);
    EXPECT_EQ(module.GetTurntableAngle(), 0.0f);
    EXPECT_FALSE(module.HasStateCameras());

    ShowScene();
    states.NotifyAll(&FSMMenuStateEventsObserver::OnStateChanged, "MainMenu", "MainMenu", "Options", none, none);
    EXPECT_EQ(Requested(), 1);
    states.NotifyAll(&FSMMenuStateEventsObserver::OnStateReturned, "MainMenu", "Options", "MainMenu", none, none);
    EXPECT_EQ(Requested(), 2) << "a state returned to is current again";
    // The notices of a state about to be left or entered without changing move nothing.
    states.NotifyAll(&FSMMenuStateEventsObserver::OnStateEntered, "MainMenu", "Options", none);
    states.NotifyAll(&FSMMenuStateEventsObserver::OnTransitionStarted, "MainMenu", "MainMenu", "Options", none, none);
    EXPECT_EQ(Requested(), 2);
    module.FollowMenuStates(nullptr);
    states.NotifyAll(&FSMMenuStateEventsObserver::OnStateChanged, "MainMenu", "MainMenu", "Options", none, none);
    EXPECT_EQ(Requested(), 2) << "no longer followed";
}

TEST(Resources3dModuleMapping, AMappingThatDoesNotLoadSaysWhyAndLeavesTheStatesToTheirHandlers)
{
    const std::string root = QelTest::TempFolder() + "NoMapping/";
    std::filesystem::create_directories(root);
    ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    ZUN::IFileSystem::MountDefaultFileSystem();
    // Only this root's files, not the archives another test left mounted.
    const int source = GetGlobalFileSource();
    SetGlobalFileSource(kFileSourceDisk);
    Resources3dModule module;
    module.EnableMenuScene();
    EXPECT_FALSE(module.HasStateCameras());
    EXPECT_NE(module.GetStateCameraError().find("StateCameraMapping.xml"), std::string::npos)
        << module.GetStateCameraError();
    module.StartRotation();
    module.OnMenuState("Options");
    EXPECT_EQ(module.GetRotationSpeed(), Resources3dModule::kRotationSpeed);
    SetGlobalFileSource(source);
    ZUN::SetInstallRoot("/");
}

// The main menu's showroom turns through the start-up controller's own camera manager.
TEST(Resources3dModuleShowRoom, TheMainMenuHandsTheShowroomACameraOverTheModulesManager)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    {
        CInitPhaseMacroController startUp;
        CMainMenuMacroController menu;
        auto* showRoom = dynamic_cast<ShowRoomModule*>(menu.GetModule<IShowRoomModule>());
        ASSERT_NE(showRoom, nullptr);
        ASSERT_NE(showRoom->GetConfig(), nullptr) << showRoom->GetLoadError();
        auto* camera = dynamic_cast<BoxShowRoomCamera*>(showRoom->GetConfig()->m_pCamera);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetManager(), &startUp.GetResources3d().GetBoxCameraMng());
        EXPECT_EQ(startUp.GetResources3d().GetShowRoomCameraMng(), &startUp.GetResources3d().GetBoxCameraMng());

        // The player's stick reaches the manager: once activated, the view is held.
        showRoom->Activate();
        camera->SetView(0.5f, 50.0f, 10.0f);
        EXPECT_TRUE(startUp.GetResources3d().GetBoxCameraMng().HasLookAtOverride());
        showRoom->Deactivate();
        EXPECT_FALSE(startUp.GetResources3d().GetBoxCameraMng().HasLookAtOverride());
    }
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
}

} // namespace resources3d_module_test
