// The car's and the crew's levels of detail: a listed camera's level stands; the menus ask
// the close level of a car, and of a crew seen from behind; in the race the car's level
// follows its distance along the view and the crew's its distance from the camera.
#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/QelCarLodBehaviour.h"
#include "game3d/graphic_component/vehicle/QelPilotLodBehaviour.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"

using namespace GCLib;
using cameralib::CXR_Camera;
using ZUN::CObjectId;

namespace {

// A camera together with the parameters that name it. SetParams receives the address of params, so
// both live in one object; params is declared first and is therefore built before camera and
// destroyed after it.
struct LodNamedCamera {
    CXR_Camera::SXR_Params params;
    CXR_Camera camera;
    explicit LodNamedCamera(const char* name)
    {
        params.SetName(name);
        camera.SetParams(&params);
    }
};

// Runs one behaviour, car or crew, over a single model seen by a single camera. Tests move the
// vehicle, the eye or the owner's flag and read back the level through LevelAt.
template <typename TBehaviour>
class VehicleLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager uses threads, so TearDown stops it while that member still exists.
        BufferControllersManager::Instance().Start(&threads, 64);
        model->SetId(1);
        item.AddObject(model.Get(), "");
        lod.AddItem(&item);
        // The item goes in before Initialize. A failure here is fatal in SetUp, so gtest skips the
        // test body.
        ASSERT_TRUE(lod.Initialize(&owner));
        eye->SetProjection(0.785398f, 16.0f / 9.0f, 0.1f, 1000.0f);
        input.SetCamera(eye.Get());
    }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }

    // The level the behaviour writes for the vehicle at `at`, -100 when it writes none.
    int32_t LevelAt(ZUN::GVector3 at)
    {
        // This replaces the position; the axes a test has set on the matrix stay.
        input.m_mWorld.SetTranslation(at);
        lod.Update(&input);
        const BufferController* c = BufferController::Get(model.Get());
        const int32_t* v = c ? c->GetBufferedValue(BufferController::kValueLod) : nullptr;
        // The level is copied out before RunFrame, because v points into the controller's own
        // storage. A missing controller and a missing value both give -100.
        const int32_t level = v ? *v : -100;
        threads.RunFrame();
        return level;
    }

    // Members are destroyed in reverse order, so lod goes before the item and owner whose
    // addresses it was given, and threads goes last.
    ZUN::CThreadManager threads;
    GraphicComponent owner;
    ZUN::TRef<ZUN::CLODModel3d> model{new ZUN::CLODModel3d()};
    ZUN::TRef<ZUN::CCamera> eye{new ZUN::CCamera()};
    GraphicItem item;
    TBehaviour lod;
    BehaviourInput input;
};

using CarLevels = VehicleLevels<QelCarLodBehaviour>;
using CrewLevels = VehicleLevels<QelPilotLodBehaviour>;

TEST_F(CarLevels, ThePhotoCameraLevelStandsWhereverTheCarIs)
{
    LodNamedCamera photo("PhotoModeCamera");
    lod.ApplyCamera(&photo.camera);
    EXPECT_EQ(lod.GetActiveCamera(), CObjectId("PhotoModeCamera"));
    for (ZUN::GVector3 at : {ZUN::GVector3{0, 0, 5}, ZUN::GVector3{0, 0, 900}, ZUN::GVector3{0, 0, -50}})
        EXPECT_EQ(LevelAt(at), 0) << at.z;
    // The flag alone would ask for level 1, so the listed camera outranks the menus as well as the
    // distance.
    owner.SetFlag(1);
    EXPECT_EQ(LevelAt({0, 0, 900}), 0) << "also in the menus";
}

TEST_F(CarLevels, NearBesideAndBehindTheCameraTheCloseLevelFarAheadTheFarOne)
{
    LodNamedCamera bumper("Bumper");
    lod.ApplyCamera(&bumper.camera);
    struct Case {
        ZUN::GVector3 at;
        int32_t level;
    };
    // A 45-degree view: the slope is tan(22.5 degrees), 0.414; close below 40 / 0.414 = 96.6.
    const Case cases[] = {{{0, 0, 50}, 1},  {{300, 0, 0}, 1}, {{0, 0, -500}, 1}, {{0, 0, 96}, 1},
                          {{0, 0, 97}, 2},  {{0, 0, 900}, 2}, {{500, 40, 200}, 2}};
    // The depth along the view counts, not the straight distance: {300, 0, 0} has depth 0 and
    // stays close, while {500, 40, 200} gives 0.414 x 200 = 82.8, above 40, and is far. A negative
    // depth is close too.
    for (const Case& c : cases) EXPECT_EQ(LevelAt(c.at), c.level) << c.at.x << " " << c.at.z;
}

TEST_F(CarLevels, TheDistanceRunsAlongTheCamerasViewFromItsPosition)
{
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    // Looking along +x from (1000, 0, 0).
    placed.SetAxes({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1000, 0, 0});
    // From here the depth is x - 1000: the car at x 1050 gives 0.414 x 50 = 20.7, the one at 1200
    // gives 82.8, and the origin gives a negative depth.
    eye->SetLocalMatrix(placed);
    EXPECT_EQ(LevelAt({1050, 0, 500}), 1) << "50 along the view, far off to the side";
    EXPECT_EQ(LevelAt({1200, 0, 0}), 2);
    EXPECT_EQ(LevelAt({0, 0, 0}), 1) << "1000 behind the camera";
}

TEST_F(CarLevels, ACameraWithoutNearDistanceCountsAsSeventyDegrees)
{
    EXPECT_EQ(LevelAt({0, 0, 60}), 1) << "0.414 x 60 = 24.9";
    // The angle stays at 45 degrees and just the near distance becomes 0, so the steeper slope,
    // tan(35 degrees), comes from the near distance alone.
    eye->SetProjection(0.785398f, 16.0f / 9.0f, 0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(QelCarLodBehaviour::ViewSlope(*eye), 0.70020753f);
    EXPECT_EQ(LevelAt({0, 0, 60}), 2) << "0.700 x 60 = 42.0";
}

TEST_F(CarLevels, AMenuCarGetsTheCloseLevelWhereverItIs)
{
    owner.SetFlag(1);
    EXPECT_EQ(LevelAt({0, 0, 900}), 1);
    // The flag is looked at in each update, so clearing it brings the distance rule back at once:
    // 0.414 x 900 is far above 40.
    owner.SetFlag(0);
    EXPECT_EQ(LevelAt({0, 0, 900}), 2);
}

TEST_F(CrewLevels, ThePhotoAndSemaphoreCamerasLevelsStand)
{
    for (const char* name : {"PhotoModeCamera", "SemaphoreCamera"}) {
        LodNamedCamera camera(name);
        lod.ApplyCamera(&camera.camera);
        EXPECT_EQ(LevelAt({0, 0, 5000}), 0) << name;
    }
    // An unlisted camera ends the fixed level, and 5000 is then judged by distance.
    LodNamedCamera bumper("Bumper");
    lod.ApplyCamera(&bumper.camera);
    EXPECT_EQ(LevelAt({0, 0, 5000}), 1000);
}

TEST_F(CrewLevels, ACrewExactlyOneHundredAwayIsCloseAndFartherIsNotDrawnInDetail)
{
    struct Case {
        ZUN::GVector3 at;
        int32_t level;
    };
    // The limit includes 100 itself: 60 and 80 give exactly 100, while 80.01 gives about 100.008.
    // Direction plays no part, so 100 behind the camera is as close as 100 ahead.
    const Case cases[] = {{{60, 0, 80}, 1}, {{0, 0, -100}, 1}, {{0, 0, 5}, 1}, {{60, 0, 80.01f}, 1000},
                          {{0, 100.01f, 0}, 1000}};
    for (const Case& c : cases) EXPECT_EQ(LevelAt(c.at), c.level) << c.at.x << " " << c.at.y << " " << c.at.z;
    ZUN::GMatrix placed = ZUN::GMatrix::IDENTITY;
    placed.SetTranslation({500, 0, 0});
    eye->SetLocalMatrix(placed);
    EXPECT_EQ(LevelAt({560, 0, 80}), 1) << "measured from where the camera is";
    EXPECT_EQ(LevelAt({60, 0, 80}), 1000);
}

TEST_F(CrewLevels, InTheMenusTheCrewIsCloseUnlessTheCarFacesAlongTheView)
{
    owner.SetFlag(1);
    struct Case {
        ZUN::GVector3 forward;
        int32_t level;
    };
    // The view looks along +z: a car facing +z shows its back, the crew hidden behind it.
    const Case cases[] = {{{0, 0, 1}, 2}, {{0, 0.5f, 0.8660254f}, 2}, {{1, 0, 0}, 1}, {{0, 0, -1}, 1},
                          {{0.8660254f, 0, 0.5f}, 2}, {{0.8717798f, 0, 0.4899f}, 1}};
    // The forward vector's component along the view decides: 0.5 still gives level 2 and 0.4899
    // gives 1, a limit of about 60 degrees. The distance of 5000 does not matter here.
    for (const Case& c : cases) {
        input.m_mWorld.SetZAxis(c.forward);
        EXPECT_EQ(LevelAt({0, 0, 5000}), c.level) << c.forward.x << " " << c.forward.y << " " << c.forward.z;
    }
}

TEST(VehicleLevelsRegistry, BothBehavioursAreMadeByTheirClassIds)
{
    for (uint32_t id : {0x9B86DEB6u, 0xC20CEF06u}) {
        GraphicBehaviourInterface* made = CreateBehaviour(id);
        ASSERT_NE(made, nullptr) << std::hex << id;
        EXPECT_EQ(made->GetClassId(), id);
        EXPECT_NE(dynamic_cast<CameraBasedLodBehaviour*>(made), nullptr);
        // The caller owns what CreateBehaviour returns and gives it back through MemDeleteObject.
        MemDeleteObject(made);
    }
}

} // namespace
