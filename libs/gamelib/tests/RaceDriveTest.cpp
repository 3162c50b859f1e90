// The offline race as the game ships it: three sample cars with their driving aids on, their
// chassis bodies in the race's Bullet world on the sample stage's ground, the player's
// analogue pad read through the input peripheral into the car each race step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "DrivingWorldSetup.h"
#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "cmake/TestTempFolder.h"
#include "game/components/DamageComponent.h"
#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game/input/InputPeripheral.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputManager.h"

namespace RaceDriveTest {

using RaceTest::ReadStageSource;

class ShippedRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        RaceTest::SetUpDrivingWorld(StageGround(), ground);
        if (HasFatalFailure()) return;

        RaceTest::FillSettings(settings, 3);
        RaceTest::DriveTestCarsWithAids(settings);
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        if (const std::string dirt = DirtFile(); !dirt.empty())
            race.GetVehicleManager()->SetTrackDirtFile(dirt.c_str());
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        for (int i = 0; i < 3; ++i) {
            cars[i] = race.GetVehicleManager()->GetVehicle(i)->GetPhysicsComponent();
            ASSERT_NE(cars[i], nullptr);
            cars[i]->FollowTerrain(ground);
            cars[i]->PlaceOnGround({-4.0f + 4.0f * float(i), 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
        }

        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\n"
                                         "MODE0_ACCELERATE axis RT +\n"
                                         "MODE0_RIGHT axis LX +\n"
                                         "MODE0_LEFT axis LX -\n"
                                         "MODE0_REARBRAKE axis LT +\n"));
        input.SetPadConnected(0, true);
        for (InputPeripheral& p : pads) {
            p.SetControlMode(0);
            p.SetActionMapIndex(input.FindActionMap("GameActionMap", 0));
            p.DestroyFilter(); // the records pass as read: the test sees the pad's values
        }
    }
    void TearDown() override
    {
        race.Release();
        m_files.Close();
    }
    // The ground the cars race on: the test stage's.
    virtual std::string StageGround() const { return ReadStageSource("TestStage.adj.mesh"); }
    // The track's dirt file; empty for the sample's own.
    virtual std::string DirtFile() const { return {}; }
    // One race step: the slots' inputs, then the physics of every car.
    void Step()
    {
        race.FixedStep();
        race.StepVehiclesPhysics(GetRaceCycleLength());
        race.StepRaceClock();
    }

    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    CXR_PhysicsComponent* cars[3] = {};
    ZUN::CInputManager input;
    InputPeripheral pads[3];

private:
    RaceTest::SampleInstallation m_files;
};

// The sample's dirt rules read against its surfaces: every terrain that names a dirt type
// names one of the rules' types, and the gravel throws up the coarse dirt.
TEST(ShippedDirt, TheSamplesSurfacesNameTheDirtTypesOfItsDirtProperties)
{
    RaceTest::SampleInstallation files;
    ASSERT_TRUE(files.Open());
    CXR_AdjMap ground;
    RaceTest::SetUpDrivingWorld(ReadStageSource("TestStage.adj.mesh"), ground);
    if (HasFatalFailure()) return;
    const CollisionLib::MaterialsCatalog& catalog = *CollisionLib::MaterialsCatalog::GetInstance();
    const Physics::WorldData& world = Physics::WorldFactory::GetInstance()->GetData();
    DirtProperties dirt;
    EXPECT_EQ(dirt.Load(DirtProperties::kDefaultPath, catalog, &world), "");
    for (const CollisionLib::MaterialEntry& material : catalog.GetMaterials()) {
        if (material.index < 0 || size_t(material.index) >= CollisionLib::kMaxMaterials) continue;
        const auto& name = world.terrains[size_t(material.index)].DirtType;
        if (!name.empty())
            EXPECT_NE(dirt.FindDirtType(ZUN::CObjectId(name.c_str())), nullptr) << name.c_str();
    }
    const CollisionLib::MaterialEntry* gravel = catalog.FindMaterial(ZUN::CObjectId("GRAVEL"));
    const DirtType* coarse = dirt.FindDirtType(ZUN::CObjectId("Coarse"));
    ASSERT_NE(gravel, nullptr);
    ASSERT_NE(coarse, nullptr);
    EXPECT_NE(coarse->materialGroupMask & gravel->bit, 0u) << "the gravel makes coarse dirt";
    files.Close();
}

// The race hears the laps of every car raced on this machine, its computer drivers' as its
// player's: each car's line crossings (its play rules' lap events) reach the race, which
// starts the car's count at the first and counts a lap at the next. On a circuit a computer
// driver unheard would never be finished after its last lap.
TEST_F(ShippedRace, TheRaceCountsTheLapsOfEveryCarOnThisMachine)
{
    race.SetInputPeripheral(0, &pads[0]);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(race.GetVData(i), nullptr);
        ASSERT_NE(race.GetVData(i)->results, nullptr);
    }
    for (int lap = 0; lap <= 2; ++lap)
        for (CXR_PhysicsComponent* car : cars) car->Notify(CXR_PlayComponent::kEventLap, uintptr_t(lap));
    // Slot 0 is the player, slots 1 and 2 computer drivers.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(race.GetVData(i)->results->iLap, 2) << "slot " << i;
}

TEST_F(ShippedRace, ThePlayersPadDrivesTheirCarAndNoOtherSlotsInputGetsIn)
{
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Physics::VehicleStepper::IsCarriedBy(*cars[i], cars[i]->GetWorld())) << i;
    race.SetInputPeripheral(0, &pads[0]);
    // Slot 1 is driven by the computer, slot 2 is a human who takes no local controls.
    race.SetInputPeripheral(1, &pads[1]);
    race.SetInputPeripheral(2, &pads[2]);
    cars[1]->SetStateBits(CXR_PhysicsComponent::kStateAIDriven);
    race.GetVehicleManager()->GetVehicle(2)->SpecialHuman = true;

    input.SetAxis(0, "RT", 0.5f);
    input.SetAxis(0, "LX", -0.25f);
    const float startZ = cars[0]->m_oReference.m_vPos.z;
    const float parkedZ[2] = {cars[1]->m_oReference.m_vPos.z, cars[2]->m_oReference.m_vPos.z};
    Step();
    const Physics::Vehicle::Input& got = cars[0]->GetDriverInput();
    EXPECT_NEAR(int(got.cThrottle), 63, 1) << "half the trigger";
    EXPECT_NEAR(int(int8_t(got.cSteer)), -32, 1) << "a quarter to the left";
    for (int i = 1; i < 3; ++i) EXPECT_EQ(cars[i]->GetDriverInput().cThrottle, 0) << "slot " << i;

    input.SetAxis(0, "RT", 1.0f);
    input.SetAxis(0, "LX", 0.0f);
    for (int s = 0; s < 75; ++s) Step();
    EXPECT_EQ(cars[0]->GetDriverInput().cThrottle, 127);
    EXPECT_GT(cars[0]->m_oReference.m_vPos.z - startZ, 10.0f) << "the pad drove the car up the stage";
    EXPECT_NEAR(cars[1]->m_oReference.m_vPos.z, parkedZ[0], 0.5f);
    EXPECT_NEAR(cars[2]->m_oReference.m_vPos.z, parkedZ[1], 0.5f);
}

// A clean launch as the player gives it, the trigger held down from a standstill with the
// aids on: the engine meets its limiter on the way, and the sample's damage data wear no
// part of the car for it (the service page lists any damage above 0).
TEST_F(ShippedRace, AFullThrottleLaunchWearsNoPartOfTheCar)
{
    DamageComponent damage;
    CXR_BaseVehicle* vehicle = race.GetVehicleManager()->GetVehicle(0);
    vehicle->SetDamageComponent(&damage);
    vehicle->ResetForRaceStart();
    ASSERT_NE(damage.GetSettings(), nullptr);
    race.SetInputPeripheral(0, &pads[0]);
    input.SetAxis(0, "RT", 1.0f);
    const float limiter = cars[0]->GetEngine().GetProperties().fRpmLimiter;
    float highest = 0.0f;
    const float dt = GetRaceCycleLength();
    // The handbrake through three seconds of count-down with the throttle down, then away.
    input.SetAxis(0, "LT", 1.0f);
    for (int s = 0; s < int(8.0f / dt); ++s) {
        if (s == int(3.0f / dt)) input.SetAxis(0, "LT", 0.0f);
        Step();
        race.VehiclesPostPhysicsStep(dt);
        highest = std::max(highest, cars[0]->GetEngine().GetRpm());
    }
    EXPECT_GE(highest, limiter) << "the launch reached the limiter";
    EXPECT_EQ(damage.GetDamageLevel(ZUN::Hash64("Gearbox")), 0.0f);
    EXPECT_FALSE(damage.HasDamage());
    vehicle->SetDamageComponent(nullptr);
}

// Every car of the race gets dirty parts from the track's dirt at each start, a tread and a
// rim on each of its wheels as its physics has them for the run, and starts each run clean.
TEST_F(ShippedRace, EveryCarGetsATreadAndARimOnEachWheelFromTheTracksDirtAtEachStart)
{
    CXR_BaseVehicleManager& manager = *race.GetVehicleManager();
    ASSERT_NE(manager.GetTrackDirt(), nullptr) << manager.GetTrackDirtError();
    EXPECT_EQ(manager.GetTrackDirtError(), "");
    auto expectPartsOnWheels = [&](const char* when) {
        for (int i = 0; i < 3; ++i) {
            const DirtComponent* dirt = manager.GetVehicle(i)->GetDirtComponent();
            ASSERT_NE(dirt, nullptr) << when << ", car " << i;
            // Slots 0 to 3 the treads, 4 to 7 the rims, front left, rear left, front right,
            // rear right: the physics' wheels 0 to 3.
            for (size_t slot = 0; slot < 8; ++slot) {
                const DirtyPart* part = dirt->GetPart(slot);
                ASSERT_NE(part, nullptr) << when << ", car " << i << ", slot " << slot;
                EXPECT_EQ(part->GetWheel(), cars[i]->GetWheel(int(slot % 4))) << when << ", car " << i;
                EXPECT_EQ(part->GetLevel(0), 0.0f) << when << ", car " << i << ", slot " << slot;
            }
            EXPECT_EQ(dirt->GetPart(8), nullptr);
        }
    };
    expectPartsOnWheels("the first start");
    if (HasFatalFailure()) return;
    const DirtProperties* first = manager.GetTrackDirt();
    manager.GetVehicle(0)->GetDirtComponent()->GetPart(4)->SetLevel(0, 0.5f);
    race.Start(1);
    EXPECT_EQ(manager.GetTrackDirt(), first) << "read once a race";
    expectPartsOnWheels("a restart");
}

// The test stage with its road laid in gravel.
class GravelRace : public ShippedRace {
protected:
    std::string StageGround() const override
    {
        std::string text = ReadStageSource("TestStage.adj.mesh");
        for (size_t at = text.find("TARMAC"); at != std::string::npos; at = text.find("TARMAC", at))
            text.replace(at, 6, "GRAVEL");
        return text;
    }
};

// Away on gravel, the player's rims gather its coarse dirt and none of the fine, the more the
// longer they run; a car left standing on its grid place stays clean.
TEST_F(GravelRace, ThePlayersRimsGatherTheGravelsCoarseDirtAndAStandingCarStaysClean)
{
    const DirtProperties& rules = *race.GetVehicleManager()->GetTrackDirt();
    const DirtType* coarse = rules.FindDirtType(ZUN::CObjectId("Coarse"));
    const DirtType* fine = rules.FindDirtType(ZUN::CObjectId("Fine"));
    ASSERT_NE(coarse, nullptr);
    ASSERT_NE(fine, nullptr);
    for (int i = 0; i < 2; ++i) ASSERT_NE(race.GetVehicleManager()->GetVehicle(i)->GetDirtComponent(), nullptr) << i;
    race.SetInputPeripheral(0, &pads[0]);
    input.SetAxis(0, "RT", 1.0f);
    const float dt = GetRaceCycleLength();
    auto rims = [&](int car, const DirtType& type) {
        float most = 0.0f;
        const DirtComponent* dirt = race.GetVehicleManager()->GetVehicle(car)->GetDirtComponent();
        for (size_t slot = 4; slot < 8; ++slot)
            if (const DirtyPart* rim = dirt->GetPart(slot)) most = std::max(most, rim->GetLevel(type.channel));
        return most;
    };
    float halfway = 0.0f;
    for (int s = 0; s < int(6.0f / dt); ++s) {
        Step();
        race.VehiclesPostPhysicsStep(dt);
        if (s == int(3.0f / dt)) halfway = rims(0, *coarse);
    }
    EXPECT_GT(halfway, 0.0f);
    EXPECT_GT(rims(0, *coarse), halfway);
    EXPECT_EQ(rims(0, *fine), 0.0f);
    EXPECT_EQ(rims(1, *coarse), 0.0f) << "standing";
}

// A race whose dirt file is missing has no track dirt and says which file; its cars race
// clean, their dirt components without parts.
class MissingDirtRace : public ShippedRace {
protected:
    std::string DirtFile() const override { return "Data/NoSuchDirtProperties.xml"; }
};

TEST_F(MissingDirtRace, TheCarsRaceCleanAndTheReasonNamesTheFile)
{
    CXR_BaseVehicleManager& manager = *race.GetVehicleManager();
    EXPECT_EQ(manager.GetTrackDirt(), nullptr);
    const std::string& why = manager.GetTrackDirtError();
    EXPECT_NE(why.find("Data/NoSuchDirtProperties.xml"), std::string::npos) << why;
    race.SetInputPeripheral(0, &pads[0]);
    input.SetAxis(0, "RT", 1.0f);
    for (int s = 0; s < 60; ++s) {
        Step();
        race.VehiclesPostPhysicsStep(GetRaceCycleLength());
    }
    race.Start(1);
    const DirtComponent* dirt = manager.GetVehicle(0)->GetDirtComponent();
    ASSERT_NE(dirt, nullptr);
    for (size_t slot = 0; slot < DirtComponent::kSlotCount; ++slot) EXPECT_EQ(dirt->GetPart(slot), nullptr) << slot;
    EXPECT_TRUE(std::isfinite(cars[0]->m_oReference.m_vPos.z));
}

// A dirt file with a value out of range or no number is refused whole: no track dirt, and the
// reason names the file and what was wrong.
TEST(TrackDirt, AFileWithAValueOutOfRangeIsRefusedNamingTheFileAndTheFault)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    const struct {
        const char* type;
        const char* fault;
    } cases[] = {{R"(id="Coarse" minSpeed="90" maxSpeed="10" timeToMaxDirt="60")", "\"Coarse\" has speeds out of order"},
                 {R"(id="Coarse" minSpeed="10" maxSpeed="80" timeToMaxDirt="0")", "\"Coarse\" has speeds out of order or no time"},
                 {R"(id="Fine" minSpeed="fast" maxSpeed="80" timeToMaxDirt="60")", "\"minSpeed\" of a dirt type is no number"}};
    for (const auto& c : cases) {
        const std::string path = QelTest::TempFolder() + "DirtProperties.xml";
        std::ofstream(path) << "<DirtProperties><DirtType " << c.type << "/></DirtProperties>";
        CXR_BaseVehicleManager manager;
        manager.SetTrackDirtFile(path.c_str());
        manager.ShareTrackDirt();
        EXPECT_EQ(manager.GetTrackDirt(), nullptr) << c.type;
        const std::string& why = manager.GetTrackDirtError();
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
    GetXmlManager()->SetOptions(options);
}

} // namespace RaceDriveTest
