// Tyre marks in a real race: the shipped test car on the sample stage's tarmac, its chassis in
// the race's Bullet world, its wheels following the stage's ground. The material under each
// tyre comes from the physics, so a car that brakes hard and slides lays skid marks in the
// trails the race's graphics made for it in the track world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Wheel.h"
#include "platform/render/Camera.h"

namespace StageSkidMarksTest {

// The car items of a test: the behaviours it gives them.
class CarItems : public GCLib::GraphicComponentInterface {
public:
    size_t GetBehaviourCount() const override { return behaviours.size(); }
    GCLib::GraphicBehaviourInterface* GetBehaviourAt(size_t i) const override { return behaviours[i]; }
    std::vector<GCLib::GraphicBehaviourInterface*> behaviours;
};

class StageSkidMarks : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    static constexpr float kStep = 0.04f;

    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        RaceTest::SetUpDrivingWorld(RaceTest::ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(OpenWorld());

        RaceTest::FillSettings(settings, 1);
        RaceTest::DriveTestCarsWithAids(settings);
        // No anti-lock brakes: full brakes lock the wheels and the tyres slide.
        settings.Partecipant[0]->RealismSettings.bAntilockBrakingSystem = false;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        vehicle = race.GetVehicleManager()->GetVehicle(0);
        ASSERT_NE(vehicle, nullptr);
        ASSERT_TRUE(vehicle->LocalHuman);
        car = vehicle->GetPhysicsComponent();
        ASSERT_NE(car, nullptr);
        car->FollowTerrain(ground);
        car->PlaceOnGround({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f});

        // The race's graphics: the marks of the stage's materials, the hand-over in the world.
        std::vector<uint64_t> materials;
        const auto& held = CollisionLib::MaterialsCatalog::GetInstance()->GetMaterials();
        for (size_t i = 0; i < held.Count(); ++i) materials.push_back(held[i].id.Get64());
        std::string why;
        ASSERT_TRUE(graphics.LoadFurrows(CXR_GraphicsManager::kFurrowsFile, materials, &why)) << why;
        graphics.SetWorld(world);
        graphics.InstallSkidManager();
        ASSERT_NE(graphics.GetSkidManager(), nullptr);
        world->ActivateForRace();
        items.behaviours = {&particles};
        graphics.BindVehicleItems(&items, vehicle, CXR_GraphicsManager::SVehicleBinding{});
        trails = graphics.FindSkidTrails(vehicle);
        ASSERT_NE(trails, nullptr);

        eye = new ZUN::CCamera(); // at the stage's start, looking up it
        ZUN::ObjectRef::AddRef(eye);
        input.SetCamera(eye);
    }
    void TearDown() override
    {
        graphics.SetWorld(nullptr);
        input.SetCamera(nullptr);
        if (eye) ZUN::ObjectRef::Release(eye);
        race.Release();
        CloseWorld();
        m_files.Close();
    }
    // One race step: the car's physics, its particle behaviour seeing it, the graphics' frame,
    // then the engine's frame (the hand-over's synchronisation point).
    void Step()
    {
        race.StepVehiclesPhysics(kStep);
        input.m_fTime2 = kStep;
        input.m_mWorld = car->m_oReference.m_mRotation;
        input.m_mWorld.m[3][0] = car->m_oReference.m_vPos.x;
        input.m_mWorld.m[3][1] = car->m_oReference.m_vPos.y;
        input.m_mWorld.m[3][2] = car->m_oReference.m_vPos.z;
        input.m_mWorld.m[3][3] = 1.0f;
        particles.Update(&input);
        graphics.Update(kStep, kStep);
        Frame();
    }
    // Segments held by the trails of one material, over all wheels and both buffers.
    uint32_t Written(uint64_t material) const
    {
        uint32_t n = 0;
        for (int wheel = 0; wheel < 4; ++wheel)
            if (const SkidTrail* t = trails->FindTrail(material, wheel))
                n += t->IsWrapped(0) || t->IsWrapped(1) ? t->GetCapacity() : t->GetCount(0) + t->GetCount(1);
        return n;
    }

    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    CXR_BaseVehicle* vehicle = nullptr;
    CXR_PhysicsComponent* car = nullptr;
    // The behaviour and its items outlive the graphics that bind them.
    GCLib::ParticlesBehaviour particles;
    CarItems items;
    CXR_GraphicsManager graphics;
    const VehicleSkidTrails* trails = nullptr;
    ZUN::CCamera* eye = nullptr;
    GCLib::BehaviourInput input;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(StageSkidMarks, TheWheelsKnowTheTarmacUnderThemFromThePhysics)
{
    const uint64_t tarmac = ZUN::CObjectId::HashOf("TARMAC");
    EXPECT_TRUE(particles.IsSubscribed()) << "the race's graphics let it hear the car's bangs and collisions";
    for (int s = 0; s < 5; ++s) Step();
    for (int i = 0; i < car->GetWheelCount(); ++i) {
        const Physics::ContactPatch& contact = car->GetWheel(i)->GetContactPatch();
        EXPECT_EQ(contact.GetMaterialId(), tarmac) << "wheel " << i;
        const CollisionLib::MaterialEntry* entry =
            CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId("TARMAC"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(contact.GetMaterialBit(), entry->bit) << "wheel " << i;
    }
}

TEST_F(StageSkidMarks, ALaunchAndAHardStopOnTheTarmacLeaveSkidMarksAGrippingTyreNone)
{
    const uint64_t tarmac = ZUN::CObjectId::HashOf("TARMAC");
    const uint64_t gravel = ZUN::CObjectId::HashOf("GRAVEL");
    ASSERT_NE(trails->FindTrail(tarmac, 0), nullptr) << "the stage's tarmac takes skid marks";
    auto perWheel = [&](int wheel) {
        const SkidTrail* t = trails->FindTrail(tarmac, wheel);
        return t->GetCount(0) + t->GetCount(1);
    };

    // Full throttle from standstill: the driven wheels spin up and mark the start.
    car->GetDriverInput().cThrottle = 127;
    for (int s = 0; s < 20; ++s) Step();
    EXPECT_GT(Written(tarmac), 0u) << "the launch's wheelspin marks the tarmac";

    // Under way the tyres grip: once the launch's marks have ended, nothing more is laid.
    for (int s = 0; s < 55; ++s) Step();
    const float speed = car->GetSpeed();
    ASSERT_GT(speed, 12.0f) << "the car is under way";
    const uint32_t rolling = Written(tarmac);
    for (int s = 0; s < 10; ++s) Step();
    EXPECT_EQ(Written(tarmac), rolling) << "a gripping tyre lays no mark";
    uint32_t before[4];
    for (int wheel = 0; wheel < 4; ++wheel) before[wheel] = perWheel(wheel);

    // Full brakes: the locked tyres slide and lay their marks.
    car->GetDriverInput().cThrottle = 0;
    car->GetDriverInput().cFrontBrake = 127;
    car->GetDriverInput().cRearBrake = 127;
    float slip = 0.0f;
    for (int s = 0; s < 25; ++s) {
        Step();
        for (int i = 0; i < car->GetWheelCount(); ++i) slip = std::max(slip, car->GetWheel(i)->m_fSlip);
    }
    EXPECT_GT(slip, 0.7f) << "locked wheels slip";
    EXPECT_LT(car->GetSpeed(), speed) << "the brakes slow the car";
    EXPECT_GT(Written(tarmac), rolling) << "the slide leaves skid marks";
    // The test car's rear wheels lock first (wheels 1 and 3: rear left, rear right).
    for (int wheel : {1, 3}) EXPECT_GT(perWheel(wheel), before[wheel]) << "wheel " << wheel;
    EXPECT_EQ(Written(gravel), 0u) << "no furrow on tarmac";
    EXPECT_GT(trails->FindTrail(tarmac, 0)->GetBoundsRadius(), 1.0f) << "the mark stretches along the slide";
}

} // namespace StageSkidMarksTest
