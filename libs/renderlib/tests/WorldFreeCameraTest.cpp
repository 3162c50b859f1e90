// The world's free camera: the world makes its first-person camera when bound, the action
// map loads at the first update with a camera (or the free camera gives up, saying why),
// the game never switches it on, and a tool that does flies the world's camera with the
// input's devices from where that camera stood.
#include "libs/renderlib/world/WorldFreeCamera.h"

#include <gtest/gtest.h>

#include "libs/renderlib/tests/WorldFixture.h"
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
