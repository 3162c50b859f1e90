// The race world's end of each graphics frame: its animated objects run by the race's
// simulation time (backwards while the race plays backwards), the planar environment switch
// of the in-car cameras, where the followed car is on its stage, and the world's special
// section given the followed car.
#include <gtest/gtest.h>

#include <vector>

#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/cameralib/cameras/InternalCamera.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/World.h"

namespace {

// A race world over a source world with one animator, released in order.
struct AnimatedWorld {
    AnimatedWorld()
    {
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        if (!world) return;
        ZUN::ObjectRef::AddRef(world);
        source = MemNew<ZUN::CWorld>();
        ZUN::ObjectRef::AddRef(source);
        animator = new ZUN::CAnimator();
        source->GetAnimatorManager().Add(animator);
        world->SetSourceWorld(source);
    }
    ~AnimatedWorld()
    {
        if (!world) return;
        world->SetSourceWorld(nullptr);
        ZUN::ObjectRef::Release(source);
        ZUN::ObjectRef::Release(world);
    }
    ZUN::CGameWorld* world = nullptr;
    ZUN::CWorld* source = nullptr;
    ZUN::CAnimator* animator = nullptr;
};

} // namespace

TEST(RaceWorldFrame, TheTracksAnimationsRunByTheRacesTimeAndBackwardsWhileItPlaysBackwards)
{
    AnimatedWorld w;
    ASSERT_NE(w.world, nullptr);
    w.world->SetEnabled(ZUN::kWorldAll);
    w.world->ActivateForRace();
    // One engine frame of 0.02 s: the race's graphics, then the world's update and its
    // update phase, where the track's animators move.
    CXR_GraphicsManager graphics;
    auto frame = [&](float stepped) {
        graphics.Update(0.02f, stepped);
        w.world->Update(0.0f, 0.02f);
        w.world->UpdatePhase();
    };
    w.world->Update(0.0f, 0.02f);
    w.world->UpdatePhase();
    EXPECT_FLOAT_EQ(w.animator->GetTime(), 0.02f) << "without race graphics the world's frame time";
    graphics.SetWorld(w.world);
    CRace race;
    graphics.SetupVehicleGraphics(race, 0);
    ASSERT_EQ(graphics.GetRace(), &race);

    const struct {
        bool backwards;
        float stepped;
        float time; // the animator's time after the frame
    } frames[] = {
        {false, 0.04f, 0.06f}, // the race's time, not the frame's
        {false, 0.0f, 0.06f},  // a paused race steps nothing
        {true, 0.03f, 0.03f},
        {true, 0.05f, -0.02f},
        {false, 0.02f, 0.0f},
    };
    for (const auto& f : frames) {
        race.SetBackwardPlayback(f.backwards);
        frame(f.stepped);
        EXPECT_NEAR(w.animator->GetTime(), f.time, 1e-6f) << (f.backwards ? "backwards " : "forwards ") << f.stepped;
        EXPECT_FLOAT_EQ(w.world->GetAnimatedObjectsFrameTime(), 0.02f);
    }
    // Two race frames before the world's next update: both times count, once.
    graphics.Update(0.02f, 0.01f);
    frame(0.01f);
    EXPECT_NEAR(w.animator->GetTime(), 0.02f, 1e-6f);
    // Once the race's graphics are reset its backward play is none of theirs.
    race.SetBackwardPlayback(true);
    graphics.ResetGraphics();
    EXPECT_EQ(graphics.GetRace(), nullptr);
    frame(0.04f);
    EXPECT_NEAR(w.animator->GetTime(), 0.06f, 1e-6f);
    w.world->Deactivate();
    graphics.SetWorld(nullptr);
}

TEST(RaceWorldFrame, OnlyAnInCarCameraThatAsksForItSwitchesThePlanarEnvironment)
{
    AnimatedWorld w;
    ASSERT_NE(w.world, nullptr);
    cameralib::CXR_InternalCamera::SXR_Params internal;
    cameralib::CXR_PhysicCockpitCamera::SXR_Params cockpit;
    cameralib::CXR_Camera::SXR_Params other;
    const struct {
        cameralib::CXR_Camera::SXR_Params* params; // null: a camera without settings
        bool asks;
        bool planar;
    } cases[] = {
        {&internal, true, true}, {&internal, false, false}, {&cockpit, true, true},
        {&cockpit, false, false}, {&other, true, false},    {nullptr, true, false},
    };
    for (const auto& c : cases) {
        internal.m_bEnvPlanarEnable = c.asks;
        cockpit.m_bEnvPlanarEnable = c.asks;
        cameralib::CXR_CameraSet::SXR_Params setParams;
        cameralib::CXR_CameraMng cameras;
        cameras.SetParams(&setParams); // a manager without settings switches to nothing
        auto* camera = MemNew<cameralib::CXR_Camera>();
        camera->SetParams(c.params);
        cameras.AddEntry(camera);
        cameralib::CXR_CameraSet::SelectPath(camera);
        cameras.Update(cameras.GetContext());
        ASSERT_EQ(cameras.GetActiveLeafCamera(), camera);
        EXPECT_EQ(CXR_GraphicsManager::IsInternalCamera(camera), c.params == &internal);
        EXPECT_EQ(CXR_GraphicsManager::IsPhysicCockpitCamera(camera), c.params == &cockpit);

        CXR_GraphicsManager graphics;
        graphics.SetWorld(w.world);
        w.world->SetPlanarEnvMap(!c.planar);
        graphics.SetCameraManager(&cameras);
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(w.world->IsPlanarEnvMap(), c.planar) << "case " << (&c - cases);
        graphics.SetCameraManager(nullptr);
        graphics.Update(0.02f, 0.02f);
        EXPECT_FALSE(w.world->IsPlanarEnvMap()) << "no race cameras, no in-car view";
        graphics.SetWorld(nullptr);
    }
}

TEST(RaceWorldFrame, TheWorldIsToldWhatIsLeftOfTheFollowedCarsStage)
{
    AnimatedWorld w;
    ASSERT_NE(w.world, nullptr);
    // A straight open stage of 1000 m: 100 m run-up and run-out beyond its start and finish.
    std::vector<CXR_SplineInfo> samples(1001);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i].m_vPosition = {float(i), 0.0f, 0.0f};
        samples[i].m_fDistanceToEnd = float(samples.size() - 1 - i);
    }
    CXR_SampledSpline spline;
    ASSERT_TRUE(spline.Assign(samples.data(), int(samples.size()), 1000.0f, false));
    CXR_PlayComponent play, other;
    play.Init(&spline, nullptr, 1, ZUN::GVector3{300.0f, 0.0f, 0.0f}, nullptr);
    other.Init(&spline, nullptr, 1, ZUN::GVector3{700.0f, 0.0f, 0.0f}, nullptr);
    CXR_BaseVehicle car{"NoComponentsForGraphicsTests.xml"}, rival{"NoComponentsForGraphicsTests.xml"};
    car.SetPlayComponent(&play);
    rival.SetPlayComponent(&other);
    CXR_BaseVehicle* vehicles[] = {&car, &rival};
    CXR_GraphicsManager graphics;
    graphics.SetWorld(w.world);
    graphics.TakeVehicles(vehicles, 2);
    graphics.Update(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(w.world->GetStageProgress().m_fLength, 0.0f) << "no car followed: nothing told";

    graphics.SetCameraTarget(&car);
    graphics.Update(0.02f, 0.02f);
    const ZUN::CGameWorld::SStageProgress first = w.world->GetStageProgress();
    EXPECT_FLOAT_EQ(first.m_fLength, 800.0f) << "the stage without its run-up and run-out";
    EXPECT_FALSE(first.m_bClosed);
    EXPECT_FLOAT_EQ(first.m_fRemaining, 800.0f - play.GetStageDistance());

    graphics.SetCameraTarget(&rival);
    graphics.Update(0.02f, 0.02f);
    const ZUN::CGameWorld::SStageProgress second = w.world->GetStageProgress();
    EXPECT_FLOAT_EQ(second.m_fRemaining, first.m_fRemaining - 400.0f) << "400 m further on";

    // A car off every line leaves the last progress standing.
    rival.SetPlayComponent(nullptr);
    graphics.Update(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(w.world->GetStageProgress().m_fRemaining, second.m_fRemaining);
    car.SetPlayComponent(nullptr);
    graphics.SetWorld(nullptr);
}

// The race graphics' per-frame pass: while a race exists, the top of the followed car's body
// goes into the slot of the world's first special section (the race world's water section),
// following the camera's target from car to car; without a race nothing is placed.
TEST(RaceWorldFrame, TheWorldsSpecialSectionTakesTheFollowedCarWhileARaceExists)
{
    GameWorldTest::EngineWorld<> w;
    ASSERT_TRUE(w.OpenWorld());
    auto* water = MemNew<RenderLib::WaterInteractionRenderSection>();
    water->SetName("InteractiveWaterSection");
    ASSERT_TRUE(w.world->AttachRenderSection("Water", water));
    w.Frame();
    ASSERT_EQ(w.world->GetSpecialRenderSection(0), static_cast<RenderLib::SpecialRenderSection*>(water));
    {
        struct Car {
            GCLib::GraphicComponentVehicle body, driver, codriver;
            GameGraphicVehicle car{&body, &driver, &codriver};
            CXR_BaseVehicle vehicle{"NoComponentsForGraphicsTests.xml"};
            ZUN::CObject3d* root = new ZUN::CObject3d();
            Car()
            {
                body.AddObject3d(root, "Root");
                vehicle.SetGraphicComponent(&car);
            }
            ~Car() { vehicle.SetGraphicComponent(nullptr); }
        } a, b;
        CXR_BaseVehicle* vehicles[] = {&a.vehicle, &b.vehicle};
        CXR_GraphicsManager graphics;
        graphics.SetWorld(w.world);
        graphics.TakeVehicles(vehicles, 2);
        graphics.SetCameraTarget(&a.vehicle);
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(water->GetSlotObject(), nullptr) << "no race, no pass";
        CRace race;
        graphics.SetupVehicleGraphics(race, 0);
        const struct {
            CXR_BaseVehicle* followed;
            ZUN::CObject3d* slot;
            uint32_t changes;
        } frames[] = {{&a.vehicle, a.root, 1}, {&a.vehicle, a.root, 1}, {&b.vehicle, b.root, 2}, {nullptr, nullptr, 3}};
        for (const auto& f : frames) {
            graphics.SetCameraTarget(f.followed);
            graphics.Update(0.02f, 0.02f);
            EXPECT_EQ(water->GetSlotObject(), f.slot) << f.changes;
            EXPECT_EQ(water->GetSlotChanges(), f.changes);
        }
        graphics.SetCameraTarget(&a.vehicle);
        graphics.ResetGraphics();
        graphics.Update(0.02f, 0.02f);
        EXPECT_EQ(water->GetSlotObject(), nullptr) << "the race's graphics reset: no pass";
        w.world->SetNearObject(nullptr, ZUN::GMatrix::IDENTITY);
        w.world->SetFocusObject(nullptr);
        graphics.SetWorld(nullptr);
    }
    w.CloseWorld();
}
