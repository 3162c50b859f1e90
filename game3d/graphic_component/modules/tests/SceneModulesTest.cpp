// The modules that couple the player's car to world effects: the vegetation bender's box,
// the wheels' water contacts, lens drops and wipers after a splash.
#include <gtest/gtest.h>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/modules/BenderVolumeModule.h"
#include "game3d/graphic_component/modules/WaterInteractionModule.h"
#include "game3d/graphic_component/modules/WiperGraphicModule.h"
#include "game3d/graphic_component/modules/tests/ModulesTestSupport.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/WorldScene.h"

using moduletest::TestFrame;

namespace {

// Only the fields the modules' basic paths depend on are set; the rest, such as body matrix, water
// heights and contact bumps, keeps the frame's defaults. Gear 1 counts as driving forward, which
// the splash tests need because gear -1 yields no splash.
CXR_GraphicsManager::SVehicleFrame FrameWithWheels(int wheels, float speed)
{
    CXR_GraphicsManager::SVehicleFrame frame;
    frame.m_bHasPhysics = true;
    frame.m_fSpeed = speed;
    frame.m_iGear = 1;
    frame.m_iWheelCount = wheels;
    return frame;
}

} // namespace

TEST(BenderVolumeModule, TheChassisBoxScaledGivesTheHalfSizes)
{
    GraphicModule::BenderVolumeModule module;
    ZUN::GBox box{ZUN::GVector3{-1.0f, 0.0f, -2.0f}, ZUN::GVector3{1.0f, 1.5f, 2.0f}};
    // This is a copy taken before sizing, so it shows the defaults and doesn't follow the later
    // change.
    GraphicModule::BenderVolumeModule::Config config = module.GetConfig();
    EXPECT_FLOAT_EQ(config.m_WidthScale, 1.0f) << "kept when the element lacks it";
    // Width and length are half the box extent times their scale: 2 / 2 * 1.5 = 1.5 and 4 / 2 *
    // 1.2 = 2.4. Height takes no scale: 1.5 / 2 = 0.75. The offset is added to the middle of the
    // box, so y becomes 0.75 + 0.5 = 1.25.
    module.SizeFromBox(box, 1.5f, 1.2f, ZUN::GVector3{0.0f, 0.5f, 0.0f});
    EXPECT_FLOAT_EQ(module.GetConfig().m_fHalfWidth, 1.5f);
    EXPECT_FLOAT_EQ(module.GetConfig().m_fHalfHeight, 0.75f);
    EXPECT_FLOAT_EQ(module.GetConfig().m_fHalfLength, 2.4f);
    EXPECT_FLOAT_EQ(module.GetConfig().m_vCentre.y, 1.25f);
}

TEST(BenderVolumeModule, TheBoxFollowsTheBodyAndIsDisabledWithoutOne)
{
    moduletest::CameraWorld scene;
    CXR_BaseVehicle vehicle(nullptr);
    GraphicModule::BenderVolumeModule module;
    module.SetFrameReader(&moduletest::ReadTestFrame);
    module.SetWorld(scene.world);
    EXPECT_FALSE(module.IsReady());
    module.SetVehicle(&vehicle); // no graphics: the sizes stay
    EXPECT_TRUE(module.IsReady());
    EXPECT_FLOAT_EQ(module.GetConfig().m_fHalfWidth, 1.0f);
    module.SizeFromBox(ZUN::GBox{ZUN::GVector3{-1.0f, 0.0f, -2.0f}, ZUN::GVector3{1.0f, 1.0f, 2.0f}}, 1.0f, 1.0f,
                       ZUN::GVector3{});
    TestFrame() = FrameWithWheels(4, 0.0f);
    // Turned a quarter about y (the body's z axis along world x), at (10, 0, 5).
    TestFrame().m_mBody = ZUN::GMatrix::IDENTITY;
    // Rows 0 to 2 hold the body's axes and row 3 its position. Row 2 becoming (1, 0, 0) is what
    // points the body's z along world x. The volume's centre lies on the y axis, so this turn
    // leaves it in place and only the translation moves it.
    TestFrame().m_mBody.m[0][0] = 0.0f;
    TestFrame().m_mBody.m[0][2] = -1.0f;
    TestFrame().m_mBody.m[2][0] = 1.0f;
    TestFrame().m_mBody.m[2][2] = 0.0f;
    TestFrame().m_mBody.m[3][0] = 10.0f;
    TestFrame().m_mBody.m[3][2] = 5.0f;
    module.Update(0.0f, 0.04f);
    const ZUN::SBenderVolume& volume = scene.world->GetBenderVolume();
    EXPECT_TRUE(volume.enabled);
    EXPECT_FLOAT_EQ(volume.vector.x, 1.0f);
    EXPECT_FLOAT_EQ(volume.vector.y, 0.5f);
    EXPECT_FLOAT_EQ(volume.vector.z, 2.0f);
    // The centre (0, 0.5, 0) rotated and moved.
    EXPECT_FLOAT_EQ(volume.matrix.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(volume.matrix.m[3][1], 0.5f);
    EXPECT_FLOAT_EQ(volume.matrix.m[3][2], 5.0f);
    EXPECT_FLOAT_EQ(volume.matrix.m[2][0], 1.0f);

    // A default frame stands for a car without a body. The update must then switch the volume off
    // and clear its translation from 10 back to 0, while the half sizes survive for the next frame
    // that has a body.
    TestFrame() = CXR_GraphicsManager::SVehicleFrame{};
    module.Update(0.0f, 0.04f);
    EXPECT_FALSE(scene.world->GetBenderVolume().enabled);
    EXPECT_FLOAT_EQ(scene.world->GetBenderVolume().vector.x, 1.0f);
    EXPECT_FLOAT_EQ(scene.world->GetBenderVolume().matrix.m[3][0], 0.0f);
}

TEST(WaterInteractionModule, OnePointPerWheelInRegistrationAndWheelOrder)
{
    moduletest::CameraWorld scene;
    GraphicModule::WaterInteractionModule module;
    module.SetFrameReader(&moduletest::ReadTestFrame);
    EXPECT_FALSE(module.IsReady());
    module.SetWorld(scene.world);
    module.Update(0.0f, 0.04f);
    EXPECT_EQ(scene.world->GetWaterInteractionPointCount(), 0u) << "none registered: an empty array";

    CXR_BaseVehicle cars[3] = {CXR_BaseVehicle(nullptr), CXR_BaseVehicle(nullptr), CXR_BaseVehicle(nullptr)};
    // One shared frame serves every vehicle, so it has to be set before each AddVehicle: the wheel
    // count read at that moment fixes how many points the vehicle owns. Here that is 4 + 4 + 2 =
    // 10.
    TestFrame() = FrameWithWheels(4, 0.0f);
    module.AddVehicle(&cars[0]);
    module.AddVehicle(&cars[1]);
    TestFrame() = FrameWithWheels(2, 0.0f);
    module.AddVehicle(&cars[2]);
    ASSERT_EQ(module.GetPoints().size(), 10u);

    TestFrame() = FrameWithWheels(4, 12.0f);
    // Each wheel's x is its own index, so a point's x tells which wheel wrote it.
    for (int w = 0; w < 4; ++w) TestFrame().m_aWheels[w].m_vContactBump = ZUN::GVector3{float(w), 0.5f, 0.0f};
    module.Update(0.0f, 0.04f);
    ASSERT_EQ(scene.world->GetWaterInteractionPointCount(), 10u);
    const ZUN::GVector4* points = scene.world->GetWaterInteractionPoints();
    // The world points at the module's own array instead of a copy. Anything that reallocates that
    // array must be followed by a new handover, or the world's pointer goes stale.
    EXPECT_EQ(points, module.GetPoints().data()) << "handed over in place";
    EXPECT_FLOAT_EQ(points[5].x, 1.0f); // the second car's wheel 1
    // The fourth component carries the vehicle's speed.
    EXPECT_FLOAT_EQ(points[5].w, 12.0f);
    // The two-wheeled car reads four wheels now: only its own two points are written.
    EXPECT_FLOAT_EQ(points[9].x, 1.0f);
    EXPECT_EQ(module.GetPoints().size(), 10u);
}

TEST(WaterInteractionModule, AVehicleWithoutPhysicsKeepsFourPointsAndWritesNone)
{
    moduletest::CameraWorld scene;
    GraphicModule::WaterInteractionModule module;
    module.SetFrameReader(&moduletest::ReadTestFrame);
    module.SetWorld(scene.world);
    CXR_BaseVehicle car(nullptr);
    TestFrame() = CXR_GraphicsManager::SVehicleFrame{};
    module.AddVehicle(&car);
    // With no wheel count to go by, four points are reserved, so the layout of vehicles added
    // later doesn't depend on whether this one has physics.
    ASSERT_EQ(module.GetPoints().size(), 4u);
    module.Update(0.0f, 0.04f);
    EXPECT_FLOAT_EQ(module.GetPoints()[0].w, 0.0f);
}

namespace {

// The player's car with a cockpit, an exterior wiper behaviour, and a splash scene.
struct WiperRig {
    // The components are attached before SetVehicle, so they can be found from then on. The
    // water-drop scene is left out on purpose: each test supplies it, and the module isn't ready
    // until then.
    WiperRig()
    {
        vehicle.SetCockpitGraphicComponent(&cockpit);
        body.behaviours[GraphicModule::WiperGraphicModule::kWiperBehaviour] = &exterior;
        graphics.children[CXR_GraphicsManager::kVehicleKey.Get64()] = &body;
        vehicle.SetGraphicComponent(&graphics);
        module.SetFrameReader(&moduletest::ReadTestFrame);
        module.SetDropManager(&drops);
        module.SetVehicle(&vehicle);
    }
    // Members are destroyed in reverse order, so the vehicle outlives the cockpit and graphics it
    // points to. Detaching them here keeps it from holding dead pointers during its own
    // destruction.
    ~WiperRig()
    {
        vehicle.SetCockpitGraphicComponent(nullptr);
        vehicle.SetGraphicComponent(nullptr);
    }
    // Replaces the whole shared frame, so a body position set earlier is lost.
    void SetWater(float speed, float water)
    {
        TestFrame() = FrameWithWheels(4, speed);
        TestFrame().m_aWheels[0].m_fWaterHeight = water;
    }
    // True only when the cockpit sweep and the exterior behaviour both run; either one being off
    // makes it false.
    bool Wiping() const { return cockpit.GetWiperSweep(0).active && exterior.IsEnabled(); }

    CXR_BaseVehicle vehicle{nullptr};
    GameCockpitGraphicComponent cockpit{nullptr, nullptr};
    moduletest::Component graphics;
    moduletest::Component body;
    moduletest::Behaviour exterior;
    RenderLib::CXR_DropManager drops;
    GraphicModule::WiperGraphicModule module;
};

} // namespace

TEST(WiperGraphicModule, SplashStrengthFromSpeedAndWaterAndNoneInReverse)
{
    CXR_GraphicsManager::SVehicleFrame frame = FrameWithWheels(4, 10.0f);
    const float heights[4] = {0.1f, 0.1f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) frame.m_aWheels[i].m_fWaterHeight = heights[i];
    // At speed 10 the strength is 13 times the summed water heights: 0.1 + 0.1 gives 2.6. The
    // later tests use the same ratio with one wet wheel. The result isn't clamped here.
    EXPECT_NEAR(GraphicModule::WiperGraphicModule::SplashStrength(frame), 2.6f, 1e-5f);
    frame.m_iGear = -1;
    EXPECT_EQ(GraphicModule::WiperGraphicModule::SplashStrength(frame), 0.0f);
    frame.m_iGear = 0;
    // The speed alone is above 0.0001; it is the strength, with 0.2 of water in total, that falls
    // below the limit.
    frame.m_fSpeed = 0.0003f;
    EXPECT_EQ(GraphicModule::WiperGraphicModule::SplashStrength(frame), 0.0f) << "below 0.0001 counts as none";
}

namespace {

class SplashScene : public RenderLib::CWorldScene {
public:
    uint32_t GetClassId() const override { return 0x5C3E7E57u; }
};

// Frames of 0.05 s from `from` to `to` seconds (frame numbers, so that times are exact
// multiples), with the water the callback gives at each time.
template <typename Water, typename Check>
void Drive(WiperRig& rig, int fromFrame, int toFrame, Water water, Check check)
{
    // Both ends are included. Water is set before the update and checked after it, so each check
    // sees the result of its own frame.
    for (int k = fromFrame; k <= toFrame; ++k) {
        const float t = float(k) * 0.05f;
        water(t);
        rig.module.Update(t, 0.05f);
        check(t);
    }
}

} // namespace

TEST(WiperGraphicModule, ASingleSplashWipesFromJustAfterItsStartUntilTheTimerEnds)
{
    WiperRig rig;
    SplashScene scene;
    EXPECT_FALSE(rig.module.IsReady()) << "no water-drop scene yet";
    rig.module.SetWaterDropScene(&scene);
    ASSERT_TRUE(rig.module.IsReady());
    // An impossible amount, so the final comparison fails if the splash frame is never reached.
    float amountAtStart = -1.0f;
    Drive(rig, 190, 320,
          [&](float t) {
              // Frames are 0.05 s apart, so this window matches frame 200 alone, without comparing
              // floats for equality.
              if (t > 9.99f && t < 10.01f) rig.SetWater(10.0f, 0.2f);
              else rig.SetWater(10.0f, 0.0f);
          },
          [&](float t) {
              if (t > 9.99f && t < 10.01f) {
                  amountAtStart = rig.drops.m_fSplashAmount;
                  EXPECT_EQ(rig.drops.m_uiEmissionMask, 0xFFFFu);
                  EXPECT_EQ(scene.GetMode(), 3);
              }
              // The amount is a pulse: it's back to zero on the very next frame, while the wipers
              // go on.
              if (t > 10.02f && t < 14.0f) EXPECT_EQ(rig.drops.m_fSplashAmount, 0.0f) << t;
              // The two windows leave gaps around 10.35 s and from about 14.9 to 15 s, where the
              // state changes and rounding could decide the frame.
              const bool wipe = t > 10.37f && t < 14.9f;
              const bool still = t < 10.33f || t > 15.01f;
              if (wipe) EXPECT_TRUE(rig.Wiping()) << t;
              if (still) EXPECT_FALSE(rig.Wiping()) << t;
              if (t > 10.0f && t < 14.45f) EXPECT_FLOAT_EQ(rig.drops.m_fFade, 1.0f) << t;
              if (t > 14.69f && t < 14.71f) EXPECT_NEAR(rig.drops.m_fFade, 0.5f, 0.02f) << t;
          });
    EXPECT_FLOAT_EQ(amountAtStart, 1.0f) << "2.6 clamped";
    EXPECT_FALSE(rig.module.IsSplashActive());
    EXPECT_EQ(rig.drops.m_uiEmissionMask, 0u);
    EXPECT_TRUE(rig.drops.m_dropSet.m_bResetPositions);
    EXPECT_TRUE(rig.drops.m_dropSet.m_bResetLifetimes);
    EXPECT_EQ(scene.GetMode(), 0);
}

TEST(WiperGraphicModule, StayingInWaterEndsTheSplashConditionEightSecondsAfterItsStart)
{
    WiperRig rig;
    SplashScene scene;
    rig.module.SetWaterDropScene(&scene);
    Drive(rig, 200, 380, [&](float) { rig.SetWater(10.0f, 0.2f); },
          [&](float t) {
              // There is water on every frame, but the car doesn't move, so it all counts as one
              // splash and the start time stays put.
              EXPECT_FLOAT_EQ(rig.module.GetSplashStartTime(), 10.0f);
              if (t > 10.4f && t < 17.9f) EXPECT_TRUE(rig.Wiping()) << t;
              if (t > 18.01f) EXPECT_FALSE(rig.Wiping()) << t;
          });
    // The water keeps the timer nearly full, so it is the eight-second limit, not an expired
    // timer, that stopped the wipers.
    EXPECT_GT(rig.module.GetSplashTimer(), 0.98f);
    // An unreturned left blade keeps them running.
    rig.cockpit.GetWiperSweep(0).phase = 0.3f;
    rig.module.Update(19.1f, 0.05f);
    EXPECT_TRUE(rig.Wiping());
    rig.cockpit.GetWiperSweep(0).phase = 0.0f;
    rig.module.Update(19.15f, 0.05f);
    EXPECT_FALSE(rig.Wiping());
}

TEST(WiperGraphicModule, ASecondSplashFarAwayRestartsTheDropsOneNearOnlyRefillsTheTimer)
{
    WiperRig rig;
    SplashScene scene;
    rig.module.SetWaterDropScene(&scene);
    rig.SetWater(10.0f, 0.02f); // s = 0.26
    rig.module.Update(1.0f, 0.05f);
    EXPECT_FLOAT_EQ(rig.drops.m_fSplashAmount, 0.26f);
    // Written straight into the frame, since SetWater would reset the position.
    TestFrame().m_mBody.m[3][0] = 5.0f; // 5 m on: the same splash
    TestFrame().m_aWheels[0].m_fWaterHeight = 0.05f;
    rig.module.Update(2.0f, 0.05f);
    EXPECT_EQ(rig.drops.m_fSplashAmount, 0.0f);
    EXPECT_FLOAT_EQ(rig.module.GetSplashStartTime(), 1.0f);
    // Distance counts from where the current splash began, not from the previous frame. The new
    // amount is 13 * 0.05 = 0.65, below the clamp, and the start time moves along.
    TestFrame().m_mBody.m[3][0] = 20.0f; // 20 m from the first: a new splash
    rig.module.Update(3.0f, 0.05f);
    EXPECT_FLOAT_EQ(rig.drops.m_fSplashAmount, 0.65f);
    EXPECT_FLOAT_EQ(rig.module.GetSplashStartTime(), 3.0f);
}

TEST(WiperGraphicModule, WithoutACockpitNothingHappens)
{
    WiperRig rig;
    SplashScene scene;
    rig.module.SetWaterDropScene(&scene);
    // The cockpit is removed after SetVehicle, so the module has to notice its absence at update
    // time. The water below would otherwise start a full splash.
    rig.vehicle.SetCockpitGraphicComponent(nullptr);
    rig.SetWater(10.0f, 0.2f);
    rig.module.Update(1.0f, 0.05f);
    EXPECT_FALSE(rig.module.IsSplashActive());
    EXPECT_EQ(rig.drops.m_uiEmissionMask, 0u);
}
