// The handling bands, driven on the race's own car: the sample's "TestCar" built as the race
// builds a player's (its catalogue entry's settings folder, "PlayerData.xml"), its chassis in
// a Bullet world of the shipped physics data (the sample's terrains and tyres), with the
// automatic gearbox, anti-lock brakes and stability control, at rest on open level ground
// of the stage's tarmac or of gravel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "SampleInstallation.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/DriveScript.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/VehicleStepper.h"

namespace RaceCarDriveTest {

using Physics::DriveScript;
constexpr float kStep = 0.04f;
using Tune = std::function<void(GameVehicleProperties&)>;

struct EngineDelete {
    template <typename T>
    void operator()(T* p) const { MemDeleteObject(p); }
};

class RaceCarDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        if (materials->GetMaterials().Empty()) materials->LoadMaterials("Data/Materials.xml");
        tarmac = materials->FindMaterial(ZUN::CObjectId("TARMAC"));
        gravel = materials->FindMaterial(ZUN::CObjectId("GRAVEL"));
        ASSERT_NE(tarmac, nullptr);
        ASSERT_NE(gravel, nullptr);
        PhysicsTest::EnsureBulletMemory();
        ASSERT_TRUE(Physics::LoadVehicleWorldData(factory));
        world.reset(MemNew<Physics::BulletWorld>(&factory.GetData(), Physics::BulletWorld::kDefaultPoolSize,
                                                 Physics::BulletWorld::kDefaultPoolSize));
        ASSERT_TRUE(world && world->IsReady());
        world->SetFixedStep(kStep);
    }
    void TearDown() override
    {
        world.reset();
        m_files.Close();
    }

    // A race's player car at rest at the origin on the surface; its player settings tuned
    // first when asked (the settings are read again for the next car).
    std::unique_ptr<CXR_PhysicsComponent> Car(const CollisionLib::MaterialEntry* surface, const Tune& tune = {},
                                              bool stability = true)
    {
        VehicleDataCache::DeleteInstance();
        if (tune) {
            char path[VehicleDataCache::kPathCapacity];
            EXPECT_TRUE(VehicleDataCache::MakePath("TestCar", "PlayerData", path));
            VehicleDataCache::Node* node = VehicleDataCache::GetInstance()->GetComposed(path, "", false);
            EXPECT_NE(node, nullptr);
            if (node) tune(node->Record);
        }
        auto car = std::make_unique<CXR_PhysicsComponent>(ZUN::CObjectId("TestCar"));
        car->SetWorld(world.get());
        EXPECT_TRUE(car->BuildFromCatalogue(false)) << car->GetBuildError();
        Physics::RealismSettings aids;
        aids.bAutoTransmission = true;
        aids.bAntilockBrakingSystem = true;
        aids.bElectronicStabilityControl = stability;
        car->ApplyRealismSettings(&aids);
        DriveScript::PlaceOnOpenGround(*car, {0.0f, 0.0f, 0.0f}, surface);
        return car;
    }
    // Every handling drive, each with a car of its own.
    DriveScript::Handling RunHandling(const Tune& tune = {}, bool stability = true)
    {
        DriveScript::Handling h;
        const std::function<void(Physics::Vehicle&)> drives[] = {
            [&](Physics::Vehicle& c) { DriveScript::DriveCorner(c, kStep, h); },
            [&](Physics::Vehicle& c) { DriveScript::DrivePartThrottle(c, kStep, false, h); },
            [&](Physics::Vehicle& c) { DriveScript::DrivePartThrottle(c, kStep, true, h); },
            [&](Physics::Vehicle& c) { DriveScript::DriveTopSpeed(c, kStep, h); },
            [&](Physics::Vehicle& c) { DriveScript::DriveLiftOff(c, kStep, h); },
            [&](Physics::Vehicle& c) { DriveScript::DriveLaunchAndStop(c, kStep, DriveScript::kTarmac, h); },
        };
        for (const auto& drive : drives) drive(*Car(tarmac, tune, stability));
        DriveScript::DriveLaunchAndStop(*Car(gravel, tune, stability), kStep, DriveScript::kGravel, h);
        return h;
    }

    const CollisionLib::MaterialEntry* tarmac = nullptr;
    const CollisionLib::MaterialEntry* gravel = nullptr;
    Physics::WorldFactory factory;
    std::unique_ptr<Physics::BulletWorld, EngineDelete> world;

private:
    RaceTest::SampleInstallation m_files;
};

template <typename E>
typename E::Properties* TunedElement(GameVehicleProperties& t, const char* id)
{
    for (Physics::VehicleElement::Properties* p : t.VehicleElement)
        if (p->ID == ZUN::CObjectId(id)) return dynamic_cast<typename E::Properties*>(p);
    return nullptr;
}

TEST_F(RaceCarDrive, ThePlayersCarIsBuiltFromItsSettingsFileWithItsChassisInTheWorld)
{
    std::unique_ptr<CXR_PhysicsComponent> car = Car(tarmac);
    EXPECT_NE(std::string(car->GetActiveSettingsFile()).find("PlayerData.xml"), std::string::npos)
        << car->GetActiveSettingsFile();
    EXPECT_TRUE(Physics::VehicleStepper::IsCarriedBy(*car, world.get()));
}

TEST_F(RaceCarDrive, TakesA25MetreCornerAtFullThrottleFasterThan30WithStabilityControl)
{
    DriveScript::Handling h;
    std::unique_ptr<CXR_PhysicsComponent> car = Car(tarmac);
    DriveScript::DriveCorner(*car, kStep, h);
    EXPECT_GT(h.cornerSpeed, 30.0f);
    // The corner is a circle to the right of the start, and the car is on it.
    const float r = (car->m_oReference.m_vPos - ZUN::GVector3{25.0f, 0.0f, 0.0f}).Length();
    EXPECT_LT(std::fabs(r - 25.0f), 8.0f);
}

TEST_F(RaceCarDrive, PartThrottleMovesTheCarAndSixtyPercentReaches50)
{
    DriveScript::Handling h;
    std::unique_ptr<CXR_PhysicsComponent> crawl = Car(tarmac);
    DriveScript::DrivePartThrottle(*crawl, kStep, false, h);
    EXPECT_GT(h.crawlDistance, 5.0f);
    EXPECT_GT(crawl->m_oReference.m_vPos.z, 5.0f);
    crawl.reset();
    DriveScript::DrivePartThrottle(*Car(tarmac), kStep, true, h);
    EXPECT_GT(h.time50, 0.0f);
    EXPECT_LT(h.time50, 20.0f);
}

TEST_F(RaceCarDrive, LiftingOffAt100WithThreeDegreesOfLockDoesNotSpin)
{
    DriveScript::Handling h;
    std::unique_ptr<CXR_PhysicsComponent> car = Car(tarmac);
    DriveScript::DriveLiftOff(*car, kStep, h);
    EXPECT_LT(h.liftOffDrift, 20.0f);
    EXPECT_LT(DriveScript::DriftAngle(*car), 20.0f);
    // Still driving forward, nose first.
    const ZUN::GMatrix& m = car->m_oReference.m_mRotation;
    EXPECT_GT(car->m_oReference.m_vSpeed.Dot(ZUN::GVector3{m.m[2][0], 0.0f, m.m[2][2]}), 5.0f);
}

TEST_F(RaceCarDrive, ATopSpeedRunShiftsUpThroughTheGearsOnceAndPassesWhereFifthHoldsIt)
{
    DriveScript::Handling h;
    std::unique_ptr<CXR_PhysicsComponent> car = Car(tarmac);
    DriveScript::DriveTopSpeed(*car, kStep, h);
    EXPECT_LE(h.topSpeedUpShifts, 6);
    EXPECT_EQ(car->GetEngine().GetGear(), 6);
    // Sixth gear carries the car past where fifth would hold it (215 km/h at its limiter).
    EXPECT_GT(h.topSpeed, 215.0f);
}

TEST_F(RaceCarDrive, OnGravelTheCarStopsLaterAndLaunchesWithinHalfAgainItsTarmacTime)
{
    DriveScript::Handling h;
    DriveScript::DriveLaunchAndStop(*Car(tarmac), kStep, DriveScript::kTarmac, h);
    DriveScript::DriveLaunchAndStop(*Car(gravel), kStep, DriveScript::kGravel, h);
    ASSERT_GT(h.time100[DriveScript::kTarmac], 0.0f);
    ASSERT_GT(h.time100[DriveScript::kGravel], 0.0f) << "no sand trap: the car reaches 100 km/h";
    EXPECT_GT(h.stop100[DriveScript::kGravel], h.stop100[DriveScript::kTarmac]);
    EXPECT_LE(h.time100[DriveScript::kGravel], 1.5f * h.time100[DriveScript::kTarmac]);
}

// Off the road onto the grass: the ground drags (a soft surface) but never holds the car
// fast. From rest, full throttle moves it off and carries it on
// past 60 km/h, so that a player who left the road drives back to it; the drag slows it
// beyond that.
TEST_F(RaceCarDrive, OnGrassTheThrottleStillDrivesTheCarOn)
{
    const CollisionLib::MaterialEntry* grass =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId("GRASS"));
    ASSERT_NE(grass, nullptr);
    auto car = Car(grass);
    Physics::Vehicle& vehicle = *car;
    const ZUN::GVector3 from = vehicle.m_oReference.m_vPos;
    float fastest = 0.0f;
    for (int i = 0; i < int(8.0f / kStep); ++i) {
        Physics::Vehicle::Input input;
        input.cThrottle = 127;
        vehicle.m_sInput = input;
        Physics::VehicleStepper::Step(vehicle, kStep);
        fastest = std::max(fastest, vehicle.m_fSpeed * 3.6f);
    }
    const float moved = (vehicle.m_oReference.m_vPos - from).Length();
    std::printf("on grass: %.1f m in 8 s, %.1f km/h at most\n", moved, fastest);
    EXPECT_GT(fastest, 60.0f) << "the grass holds the car";
    EXPECT_GT(moved, 80.0f);
}

TEST_F(RaceCarDrive, TheHandlingBandsHoldAndCatchTheTuningTheyGuardAgainst)
{
    EXPECT_EQ(DriveScript::BrokenHandlingBands(RunHandling()), "");
    struct Case {
        const char* what;
        Tune tune;
        bool stability;
        const char* band;
    };
    const Case cases[] = {
        {"an engine that brakes below 42 % throttle",
         [](GameVehicleProperties& t) {
             t.Engine.zeroTorqueThrottle = -1.0f;
             t.Engine.fReleaseThrottle = 0.3f;
         },
         true, "part throttle"},
        {"a gear kept only 8 m/s below its down-shift point",
         [](GameVehicleProperties& t) {
             TunedElement<Physics::CarInputHandler>(t, "InputHandler")->ChangeDownSpeedThreshold = 8.0f;
         },
         true, "top speed"},
        {"engine braking with the whole curve and no stability control",
         [](GameVehicleProperties& t) { t.Engine.fReleaseThrottle = 1.0f; }, false, "lift-off"},
    };
    for (const Case& c : cases) {
        const std::string broken = DriveScript::BrokenHandlingBands(RunHandling(c.tune, c.stability));
        EXPECT_NE(broken.find(c.band), std::string::npos) << c.what << ": broke only " << broken;
    }
}

} // namespace RaceCarDriveTest
