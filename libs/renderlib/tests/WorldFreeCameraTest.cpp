// The world's free camera: the world makes its first-person camera when bound, the action
// map loads at the first update with a camera (from the installation's binary image, or the
// free camera gives up, saying why), the game leaves it off until its toggle action is
// pressed, and switched on it flies the world's camera with the input's devices from where
// that camera stood.
#include "libs/renderlib/world/WorldFreeCamera.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/render/FirstPersonCamera.h"

using WorldFreeCameraTest = TWorldFixture<>;

namespace {

ZUN::GMatrix LookingAlongZ(float x, float y, float z)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation({x, y, z});
    return m;
}

} // namespace

TEST_F(WorldFreeCameraTest, TheWorldMakesTheFirstPersonCameraAndTheGameNeverFliesIt)
{
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ASSERT_NE(nullptr, free.GetFirstPersonCamera());
    EXPECT_EQ(0x1E5BCF74u, free.GetFirstPersonCamera()->GetClassId());
    EXPECT_FALSE(free.GetFirstPersonCamera()->HasActionMap()) << "loaded at the first update";
    GiveFreeCameraItsMap(*m_engine, *m_world);

    ZUN::CCamera* camera = new ZUN::CCamera();
    const ZUN::TRef<ZUN::CCamera> held(camera);
    camera->SetLocalMatrix(LookingAlongZ(1, 2, 3));
    m_world->SetCurrentCamera(camera);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    ASSERT_TRUE(m_engine->GetInputManager()->LoadScript("0 key W down\n"));
    for (int frame = 0; frame < 3; ++frame) {
        m_engine->GetInputManager()->Update();
        Frame();
    }
    EXPECT_TRUE(free.GetFirstPersonCamera()->HasActionMap());
    EXPECT_EQ(m_engine.get(), free.GetEngine());
    EXPECT_FALSE(free.IsActive());
    EXPECT_EQ(3.0f, camera->GetWorldMatrix()(3, 2)) << "the world's camera stays where the game put it";
    EXPECT_EQ(-1.0f, free.GetFrameTime());
    m_world->SetCurrentCamera(nullptr);
}

TEST_F(WorldFreeCameraTest, AMapThatCannotBeLoadedLeavesTheWorldWithoutAFreeCamera)
{
    // The engine was never initialised: it has no input to read the actions from.
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ZUN::CCamera camera;
    free.SetEnabled(true);
    free.Update(&camera, 0.0f, 0.02f);
    EXPECT_EQ(nullptr, free.GetFirstPersonCamera());
    EXPECT_EQ(nullptr, free.GetEngine());
    EXPECT_NE(std::string::npos, free.GetLoadError().find("input")) << free.GetLoadError();
    EXPECT_FALSE(free.IsActive());
    free.Update(&camera, 0.0f, 0.02f);
    EXPECT_FALSE(free.IsActive());

    // Bound again with an input that holds the map, it flies.
    GiveFreeCameraItsMap(*m_engine, *m_world);
    ASSERT_NE(nullptr, free.GetFirstPersonCamera());
    free.Update(&camera, 0.0f, 0.02f);
    EXPECT_TRUE(free.IsActive());
    EXPECT_TRUE(free.GetLoadError().empty());
}

TEST_F(WorldFreeCameraTest, SwitchedOnItFliesTheWorldsCameraFromWhereItStood)
{
    GiveFreeCameraItsMap(*m_engine, *m_world);
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ZUN::CCamera* camera = new ZUN::CCamera();
    const ZUN::TRef<ZUN::CCamera> held(camera);
    camera->SetLocalMatrix(LookingAlongZ(5, 0, 0));
    m_world->SetCurrentCamera(camera);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    free.SetEnabled(true);
    ZUN::CInputManager& input = *m_engine->GetInputManager();
    // The key goes down for the second frame only.
    ASSERT_TRUE(input.LoadScript("1 key W down\n2 key W up\n"));
    for (int frame = 0; frame < 3; ++frame) {
        input.Update();
        Frame(); // half a second each
    }
    EXPECT_TRUE(free.IsActive());
    // One half second at 20 m/s along the view (+z), from where the camera stood.
    EXPECT_FLOAT_EQ(5.0f, camera->GetWorldMatrix()(3, 0));
    EXPECT_FLOAT_EQ(10.0f, camera->GetWorldMatrix()(3, 2));
    EXPECT_FLOAT_EQ(10.0f, m_world->GetEngrabberData().Position.z);
    EXPECT_EQ(0.5f, free.GetFrameTime());

    // Reset: the next flight starts again from the world's camera, wherever it is now.
    free.Reset();
    EXPECT_EQ(-1.0f, free.GetTime());
    camera->SetLocalMatrix(LookingAlongZ(-7, 1, 0));
    Frame();
    EXPECT_FLOAT_EQ(-7.0f, m_world->GetEngrabberData().Position.x);
    EXPECT_FLOAT_EQ(0.0f, m_world->GetEngrabberData().Position.z);

    // Switched off, the camera is the game's again.
    free.SetEnabled(false);
    camera->SetLocalMatrix(LookingAlongZ(0, 0, 50));
    Frame();
    EXPECT_FALSE(free.IsActive());
    EXPECT_EQ(50.0f, camera->GetWorldMatrix()(3, 2));
    m_world->SetCurrentCamera(nullptr);
}

namespace {

// An installation of the free camera's map alone: the sample's XML turned into the binary
// image the game reads, under an installation root of its own for the test's lifetime.
class ShippedMapInstallation {
public:
    explicit ShippedMapInstallation(const char* title)
        : m_root(QelTest::TempFolder() + title), m_savedRoot(ZUN::GetInstallRoot())
    {
        std::filesystem::create_directories(m_root + "/Media/ActionMaps");
        EXPECT_TRUE(ZUN::SetInstallRoot(m_root.c_str()));
        // The sample's text, beside the image to be made (the XML layer reads only inside the
        // test's roots).
        const std::string source = m_root + "/ZUN_EnGrabberActionMap.source.xml";
        std::filesystem::copy_file(std::string(QEL_SAMPLE_FILES) + "/Media/ActionMaps/ZUN_EnGrabberActionMap.xml",
                                   source, std::filesystem::copy_options::overwrite_existing);
        const std::string image = m_root + "/Media/ActionMaps/ZUN_EnGrabberActionMap.bml";
        std::string error;
        EXPECT_TRUE(GetXmlManager()->WriteImage(source.c_str(), image.c_str(), false, &error)) << error;
    }
    ~ShippedMapInstallation() { ZUN::SetInstallRoot(m_savedRoot.empty() ? nullptr : m_savedRoot.c_str()); }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::string m_savedRoot;
};

} // namespace

TEST_F(WorldFreeCameraTest, TheShippedMapIsReadFromItsBinaryImage)
{
    const ShippedMapInstallation installation("shipped");
    m_engine->Initialize(ZUN::SEngineParams());
    ZUN::CInputManager& input = *m_engine->GetInputManager();
    ASSERT_LT(input.FindActionMap(ZUN::CFirstPersonCamera::kActionMapName, 0), 0);
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ASSERT_TRUE(free.Bind(m_engine.get()));
    ZUN::CCamera camera;
    free.Update(&camera, 0.0f, 0.02f);
    ASSERT_NE(nullptr, free.GetFirstPersonCamera()) << free.GetLoadError();
    EXPECT_TRUE(free.GetLoadError().empty()) << free.GetLoadError();
    EXPECT_TRUE(free.GetFirstPersonCamera()->HasActionMap());
    // Every action the camera flies by, and its toggle, on the keyboard and the first pad.
    for (int device : {ZUN::CInputManager::kKeyboardDevice, 0}) {
        const int map = input.FindActionMapForDevice(ZUN::CFirstPersonCamera::kActionMapName, device);
        ASSERT_GE(map, 0) << device;
        for (const char* action : {"FPC_FORWARD", "FPC_BACKWARD", "FPC_LEFT", "FPC_RIGHT", "FPC_UP", "FPC_DOWN",
                                   "FPC_TURN_LEFT", "FPC_TURN_RIGHT", "FPC_LOOK_UP", "FPC_LOOK_DOWN"})
            EXPECT_TRUE(input.ActionExist(map, ZUN::Hash64(action))) << device << " " << action;
    }
    const int keyboard = input.FindActionMapForDevice(ZUN::CFirstPersonCamera::kActionMapName,
                                                      ZUN::CInputManager::kKeyboardDevice);
    EXPECT_TRUE(input.ActionExist(keyboard, ZUN::Hash64(WorldFreeCamera::kToggleAction)));
}

TEST_F(WorldFreeCameraTest, WithoutTheImageTheFreeCameraGivesUpNamingTheFile)
{
    const ShippedMapInstallation installation("noimage");
    std::filesystem::remove(installation.Root() + "/Media/ActionMaps/ZUN_EnGrabberActionMap.bml");
    m_engine->Initialize(ZUN::SEngineParams());
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ASSERT_TRUE(free.Bind(m_engine.get()));
    ZUN::CCamera camera;
    free.Update(&camera, 0.0f, 0.02f);
    EXPECT_EQ(nullptr, free.GetFirstPersonCamera());
    EXPECT_EQ(nullptr, free.GetEngine());
    EXPECT_NE(std::string::npos, free.GetLoadError().find("ZUN_EnGrabberActionMap.xml")) << free.GetLoadError();
    EXPECT_EQ(0, m_engine->GetInputManager()->GetActionMapCount()) << "nothing half-loaded";
}

TEST_F(WorldFreeCameraTest, TheToggleSwitchesOnAPressOnceItsCoolDownHasRunOut)
{
    m_engine->Initialize(ZUN::SEngineParams());
    ZUN::CInputManager& input = *m_engine->GetInputManager();
    ASSERT_TRUE(input.LoadActionMaps("map EnGrabberActionMap keyboard\nFPC_TOGGLE key F11\nFPC_FORWARD key W\n"));
    WorldFreeCamera& free = m_world->GetFreeCamera();
    ASSERT_TRUE(free.Bind(m_engine.get()));
    ZUN::CCamera camera;
    camera.SetLocalMatrix(LookingAlongZ(0, 0, 0));
    const float dt = 0.125f;
    float time = 0.0f;
    const auto frame = [&] { free.Update(&camera, time += dt, dt); };

    frame();
    EXPECT_FALSE(free.IsEnabled()) << "off until the toggle is pressed";
    EXPECT_EQ(-1.0f, free.GetToggleCoolDown());
    input.SetKey("F11", true);
    frame();
    EXPECT_TRUE(free.IsEnabled());
    EXPECT_TRUE(free.IsActive());
    EXPECT_FLOAT_EQ(WorldFreeCamera::kToggleCoolDown, free.GetToggleCoolDown());
    frame();
    EXPECT_TRUE(free.IsEnabled()) << "a key held down switches once";

    // A second tap within the cool-down is ignored...
    input.SetKey("F11", false);
    frame();
    input.SetKey("F11", true);
    frame(); // 0.375 s after the switch
    EXPECT_TRUE(free.IsEnabled());
    input.SetKey("F11", false);
    frame();
    EXPECT_EQ(-1.0f, free.GetToggleCoolDown()) << "run out after half a second of frames";
    // ...one after it switches off, and the camera is the game's again.
    input.SetKey("W", true);
    input.SetKey("F11", true);
    camera.SetLocalMatrix(LookingAlongZ(0, 0, 40));
    frame();
    EXPECT_FALSE(free.IsEnabled());
    EXPECT_FALSE(free.IsActive());
    EXPECT_EQ(40.0f, camera.GetWorldMatrix()(3, 2));

    // Switched on again, the flight starts from where the game's camera stands now.
    input.SetKey("F11", false);
    for (int i = 0; i < 5; ++i) frame();
    input.SetKey("F11", true);
    frame();
    EXPECT_TRUE(free.IsActive());
    EXPECT_FLOAT_EQ(40.0f + 20.0f * dt, camera.GetWorldMatrix()(3, 2));

    // Reset stops the cool-down.
    free.Reset();
    EXPECT_EQ(-1.0f, free.GetToggleCoolDown());
}
