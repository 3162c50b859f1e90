// A race vehicle's physics: the settings sets it chooses, the set-up it builds from them,
// the aids forced on the computer's drivers, the rev band, track following and placement.
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/PhysicsComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/input/InputPeripheralFilter.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/collisionlib/SplineInfo.h"
#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldBuilder.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/Driver.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/OldPhysicsBikeInputHandler.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "libs/physics/TMX09Damper.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhysicsComponentTest {

// The sample car from the sample installation's files.
class SampleCar : public ::testing::Test {
protected:
    // The car's name is taken from the tuning file of the TestCar entry, not written out here, so
    // the tests follow the path by which the settings folder is found. A fatal failure in SetUp
    // makes gtest skip the test body but still run TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        const Physics::VehicleProperties* entry = RaceTest::SampleInstallation::Find("TestCar");
        ASSERT_NE(entry, nullptr);
        car = VehicleDataCache::CarNameFromTuningFile(entry->defaultVehicleTuningFile.c_str());
    }
    void TearDown() override { m_files.Close(); }
    std::string car;
    RaceTest::SampleInstallation m_files;
};

// One component is built three times, as player, computer and player again. Mass and brake force
// differ between the two sets, so they tell which set the build took.
TEST_F(SampleCar, TheDriverDecidesWhichSetTheVehicleIsBuiltFrom)
{
    ASSERT_EQ(car, "TestCar");
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    ASSERT_EQ(physics.GetWheelCount(), 4);
    physics.SetSettingsFiles(car.c_str(), "");
    // The driver bit is set before ChooseSettings because the choice of the set depends on it.
    physics.SetStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    ASSERT_TRUE(physics.ChooseSettings(false)) << physics.GetBuildError();
    EXPECT_EQ(physics.GetActiveSet(), physics.GetPlayerSet());
    EXPECT_FLOAT_EQ(physics.GetMass(), 1200.0f);

    // Changing the mode does more than flip a bit: it also rebuilds the vehicle from the other
    // set, so mass and brakes change without a further call to ChooseSettings.
    ASSERT_TRUE(physics.SetControlMode(CXR_PhysicsComponent::kModeAI, nullptr)) << physics.GetBuildError();
    // The two lowest bits say who drives. Comparing both at once shows that the player's bit went
    // away when the computer's came.
    EXPECT_EQ(physics.GetState() & 3, CXR_PhysicsComponent::kStateAIDriven);
    EXPECT_EQ(physics.GetActiveSet(), physics.GetAISet());
    EXPECT_FLOAT_EQ(physics.GetMass(), 1350.0f) << "the Standard set";
    EXPECT_FLOAT_EQ(physics.GetCurrentProperties().Vehicle.fBrakeForce, 12000.0f);

    ASSERT_TRUE(physics.SetControlMode(CXR_PhysicsComponent::kModePlayer, nullptr));
    EXPECT_EQ(physics.GetState() & 3, CXR_PhysicsComponent::kStatePlayerDriven);
    EXPECT_FLOAT_EQ(physics.GetMass(), 1200.0f) << "the PlayerData set";
    EXPECT_FLOAT_EQ(physics.GetCurrentProperties().Vehicle.fBrakeForce, 13000.0f);
    // The balance shares the force as the car's own tuning gives it to each wheel.
    for (int i = 0; i < physics.GetWheelCount(); ++i) {
        // Wheels 0 and 2 are the front pair, 1 and 3 the rear pair. Two front wheels at 3500 and
        // two rear ones at 3000 add up to the set's 13000. The parking brake works on the rear
        // pair alone.
        const bool front = i == 0 || i == 2;
        const Physics::Wheel::Properties& w = physics.GetWheel(i)->GetProperties();
        EXPECT_NEAR(w.brakeForce, front ? 3500.0f : 3000.0f, 0.5f) << i;
        EXPECT_NEAR(w.parkingBrakeForce, front ? 0.0f : 3500.0f, 0.5f) << i;
    }

    // The player's input filter takes the set's steering tuning at each build.
    InputPeripheralFilter filter;
    // Handing over the filter comes before the rebuild, as the steering values are looked at after
    // ReapplySettings has run a build with the filter in place.
    physics.SetInputFilter(&filter);
    ASSERT_TRUE(physics.ReapplySettings());
    EXPECT_FLOAT_EQ(filter.GetSteerProperties(1)->SteerK, 8000.0f);
    EXPECT_FLOAT_EQ(filter.GetSteerProperties(0)->CountersteerSpeedMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(filter.GetSteerProperties(2)->RealigningOverSteerMultiplier, 1.0f);
}

// The component is both a Physics::Vehicle and a GameObjectComponent, and each base has a
// WriteState. The three calls must end in the same override, or a caller holding the component
// interface would send a different record.
TEST_F(SampleCar, WritingTheStateGivesTheVehiclesRecordHoweverTheComponentIsReached)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    physics.SetSettingsFiles(car.c_str(), "");
    ASSERT_TRUE(physics.ChooseSettings(false)) << physics.GetBuildError();
    physics.m_oReference.m_vPos = {1.0f, 2.0f, 3.0f};
    NET::BitStream asVehicle(1u << 16), asComponent(1u << 16), direct(1u << 16);
    static_cast<const Physics::Vehicle&>(physics).WriteState(asVehicle);
    static_cast<const GameObjectComponent&>(physics).WriteState(asComponent);
    physics.WriteState(direct);
    // Two empty records would compare equal, so the length is checked before the bytes.
    ASSERT_GT(asVehicle.GetByteLength(), 0u);
    const std::vector<uint8_t> a(asVehicle.GetData(), asVehicle.GetData() + asVehicle.GetByteLength());
    const std::vector<uint8_t> b(asComponent.GetData(), asComponent.GetData() + asComponent.GetByteLength());
    const std::vector<uint8_t> c(direct.GetData(), direct.GetData() + direct.GetByteLength());
    EXPECT_EQ(a, b) << "one record, not an empty one, through the component interface";
    EXPECT_EQ(a, c);
    // Read back through the component interface, the record moves the vehicle.
    physics.m_oReference.m_vPos = {7.0f, 8.0f, 9.0f};
    NET::BitStream back(a.data(), uint32_t(a.size()));
    EXPECT_TRUE(static_cast<GameObjectComponent&>(physics).ReadState(back));
    EXPECT_FLOAT_EQ(physics.m_oReference.m_vPos.x, 1.0f);
    EXPECT_FLOAT_EQ(physics.m_oReference.m_vPos.z, 3.0f);
}

// The numbers are chosen so that each derived value can be worked out by hand. Brakes: 2000 with a
// balance of 0.6 gives the front 1200, 600 a wheel, and the rear 800, 400 a wheel. The parking
// brake shares the rear force between the two rear wheels.
TEST_F(SampleCar, BrakesLoadsSteeringAndDamageFollowTheSet)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    physics.SetSettingsFiles(car.c_str(), "");
    ASSERT_TRUE(physics.ChooseSettings(false));
    VehicleDataCache::Node node;
    // The record is copied into a node of the test's own, so the changes below do not reach the
    // set the component holds as its player set.
    node.Record = physics.GetPlayerSet()->Record;
    Physics::Vehicle::Properties& v = node.Record.Vehicle;
    v.fBrakeForce = 2000.0f;
    v.fBrakeBalance = 0.6f;
    // A negative rear force means none is given, and the main force of 2000 takes its place: 1000
    // on each rear wheel.
    v.fRearBrakeForce = -1.0f;
    v.fMinSteerRadius = 0.0f;
    // A negative weight share means none is given, so the centre of mass stays where fCGPosition
    // puts it.
    v.fWeightDPFront = -11.0f;
    // The distance is measured from the rear axle. At 1.0 of a 2.5 wheelbase the front axle
    // carries 1.0 / 2.5 = 0.4 of the weight and the rear 0.6.
    v.fCGPosition = 1.0f;
    v.fWheelbase = 2.5f;
    v.fMass = 1000.0f;
    ASSERT_TRUE(physics.BuildVehicleElements(&node)) << physics.GetBuildError();
    for (int i = 0; i < 4; ++i) {
        const bool front = i == 0 || i == 2;
        EXPECT_FLOAT_EQ(physics.GetWheel(i)->GetProperties().brakeForce, front ? 600.0f : 400.0f) << i;
        EXPECT_FLOAT_EQ(physics.GetWheel(i)->GetProperties().parkingBrakeForce, front ? 0.0f : 1000.0f)
            << "the rear force follows the main one when negative";
        const float share = front ? 0.4f : 0.6f;
        // An axle's share of the weight is halved between its two wheels: 0.4 * 9.81 * 1000 / 2 =
        // 1962 at the front and 2943 at the rear.
        EXPECT_NEAR(physics.GetSuspension(i)->m_restLoad, share * 9.81f * 1000.0f * 0.5f, 0.5f) << i;
    }
    // The greatest steer is the wheelbase divided by the smallest radius, so a radius of 0 has to
    // be replaced before the division. Here 2.5 / 0.1 gives 25.
    EXPECT_FLOAT_EQ(physics.GetMaxSteer(), 2.5f / 0.1f) << "a steering radius of 0 counts as 0.1";
    EXPECT_FLOAT_EQ(physics.GetWorkingDamage().values[GameVehicleProperties::Damage::kSpeedRanges], 10.0f / 3.6f);

    // The weight distribution, when given, places the centre of mass.
    v.fWeightDPFront = 0.5f;
    // Half the weight on the front puts the centre of mass at 0.5 * 2.5 = 1.25, replacing the 1.0
    // of the record. Wheel 0 at the front and wheel 1 at the rear then carry the same load.
    ASSERT_TRUE(physics.BuildVehicleElements(&node));
    EXPECT_FLOAT_EQ(physics.GetCurrentProperties().Vehicle.fCGPosition, 1.25f);
    EXPECT_NEAR(physics.GetSuspension(0)->m_restLoad, physics.GetSuspension(1)->m_restLoad, 0.5f);

    // A wheelbase of 0 on wheels mounted at one place cannot give the wheel loads.
    CXR_PhysicsComponent flat(ZUN::CObjectId("TestCar"));
    // The load shares are divided by the wheelbase. The component is a new one, so no earlier
    // build has mounted its wheels apart.
    v.fWheelbase = 0.0f;
    EXPECT_FALSE(flat.BuildVehicleElements(&node));
    EXPECT_NE(std::string(flat.GetBuildError()).find("wheelbase"), std::string::npos) << flat.GetBuildError();
}

// Crafted sets, as a modified settings file gives them: the build is refused naming the
// key, and the vehicle built before keeps its tuning, its parts and its state.
TEST_F(SampleCar, CraftedSetsAreRefusedNamingTheKeyAndTheBuiltCarStays)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    physics.SetSettingsFiles(car.c_str(), "");
    physics.SetStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    ASSERT_TRUE(physics.ChooseSettings(false)) << physics.GetBuildError();
    // A copy, not a reference: GetCurrentProperties is read again after each refusal and compared
    // with these values.
    const GameVehicleProperties built = physics.GetCurrentProperties();
    const float mass = physics.GetMass();
    const float finalRatio = physics.GetEngine().GetProperties().fFinalRatio;
    const float wheelInertia = physics.GetWheel(1)->GetProperties().fInertia;
    const float restLoad = physics.GetSuspension(0)->m_restLoad;
    // The address is kept rather than a value, so a drivetrain that was torn down and built again
    // with equal numbers would still be noticed.
    const Physics::TransmissionPart* drivetrain = physics.GetTransmission();
    const size_t elements = physics.GetElements().Count();

    using Change = void (*)(VehicleDataCache::Node&);
    // A case changes one fresh copy of the player's set and gives the text that the build error
    // must contain. The changes are lambdas without captures, which is what lets them convert to a
    // plain function pointer.
    struct Case {
        const char* what;
        Change change;
        const char* key;
    };
    // The rows cover the ways a value can fail: zero where it divides, infinity, not a number, far
    // too large, far too small, two settings that do not go together, a part that is missing, and
    // a file that was already refused when read.
    const Case cases[] = {
        {"chassis inertia 0", [](VehicleDataCache::Node& n) { n.Record.Vehicle.fInertiaY = 0.0f; },
         "\"Vehicle.fInertiaY\""},
        {"mass read as infinity", [](VehicleDataCache::Node& n) { n.Record.Vehicle.fMass = INFINITY; },
         "\"Vehicle.fMass\""},
        {"final ratio NaN", [](VehicleDataCache::Node& n) { n.Record.Engine.fFinalRatio = NAN; },
         "\"Engine.fFinalRatio\""},
        {"a mapping value NaN", [](VehicleDataCache::Node& n) { n.Record.Engine.engineMappings[3] = NAN; },
         "\"Engine.engineMappings[3]\""},
        {"a spring of 1e30", [](VehicleDataCache::Node& n) { n.Record.Rear.suspension.m_springStiffness = 1e30f; },
         "\"Rear.suspension.m_springStiffness\""},
        {"wheel inertia 1e-30", [](VehicleDataCache::Node& n) { n.Record.Front.fInertia = 1e-30f; },
         "\"Front.fInertia\""},
        {"a limiter of 0 with a turbo",
         [](VehicleDataCache::Node& n) {
             // The limiter of 0 is tried together with a turbo, so the turbo has to be switched on
             // first. The sample car's own set runs without being changed here.
             n.Record.Engine.hasTurbo = true;
             n.Record.Engine.fRpmLimiter = 0.0f;
         },
         "\"Engine.fRpmLimiter\""},
        {"a missing InputHandler",
         [](VehicleDataCache::Node& n) {
             auto& list = n.Record.VehicleElement;
             for (size_t i = 0; i < list.Count(); ++i)
                 if (list[i]->ID == ZUN::CObjectId("InputHandler")) {
                     // This frees the element itself, so the copied record must own its elements,
                     // or the player's set would lose its handler too. The slot is removed right
                     // after, before anyone can follow the dead pointer, and the loop ends because
                     // the indexes have shifted.
                     MemDeleteObject(list[i]);
                     list.RemoveAt(i);
                     break;
                 }
         },
         "\"InputHandler\""},
        {"a value of the wrong kind in the file",
         [](VehicleDataCache::Node& n) { n.Refusal = "PlayerData.xml: \"fMass\": \"six\" is not a number"; },
         "\"fMass\": \"six\""},
    };
    for (const Case& c : cases) {
        VehicleDataCache::Node node;
        // Starting again from the player's set keeps the cases apart: a change made by one row is
        // not there for the next.
        node.Record = physics.GetPlayerSet()->Record;
        c.change(node);
        EXPECT_FALSE(physics.BuildVehicleElements(&node)) << c.what;
        EXPECT_NE(std::string(physics.GetBuildError()).find(c.key), std::string::npos)
            << c.what << ": " << physics.GetBuildError();
        // Exact comparison of floats is meant here. A refused build must leave the values
        // untouched, so not even a recomputed, nearly equal number is accepted.
        EXPECT_EQ(physics.GetMass(), mass) << c.what;
        // The set in force is the one built before.
        const GameVehicleProperties& now = physics.GetCurrentProperties();
        // These are the fields the cases tamper with. A build that copied the new set before
        // checking it would show up here, even if the parts themselves had stayed.
        EXPECT_EQ(now.Vehicle.fMass, built.Vehicle.fMass) << c.what;
        EXPECT_EQ(now.Vehicle.fInertiaY, built.Vehicle.fInertiaY) << c.what;
        EXPECT_EQ(now.Engine.fFinalRatio, built.Engine.fFinalRatio) << c.what;
        EXPECT_EQ(now.Engine.engineMappings[3], built.Engine.engineMappings[3]) << c.what;
        EXPECT_EQ(now.Engine.hasTurbo, built.Engine.hasTurbo) << c.what;
        EXPECT_EQ(now.Front.fInertia, built.Front.fInertia) << c.what;
        EXPECT_EQ(now.Rear.suspension.m_springStiffness, built.Rear.suspension.m_springStiffness) << c.what;
        EXPECT_EQ(now.VehicleElement.Count(), built.VehicleElement.Count()) << c.what;
        // The set in force and the built parts are stored apart, so the engine, a wheel, a
        // suspension and the element list are looked at as well.
        EXPECT_EQ(physics.GetEngine().GetProperties().fFinalRatio, finalRatio) << c.what;
        EXPECT_EQ(physics.GetWheel(1)->GetProperties().fInertia, wheelInertia) << c.what;
        EXPECT_EQ(physics.GetSuspension(0)->m_restLoad, restLoad) << c.what;
        EXPECT_EQ(physics.GetTransmission(), drivetrain) << c.what;
        EXPECT_EQ(physics.GetElements().Count(), elements) << c.what;
    }
    // After all the refusals, the set in force can still be built again and gives the same mass.
    ASSERT_TRUE(physics.ReapplySettings()) << physics.GetBuildError();
    EXPECT_EQ(physics.GetMass(), mass);
}

// The sliders of a participant's setup multiply values of the set. The scaling has to start from
// the cached values at each build, or repeated builds would pile it up.
TEST_F(SampleCar, SlidersScaleAFreshCopyAtEachBuild)
{
    SettingsPropertiesCatalog* catalogue = SettingsPropertiesCatalog::GetInstance();
    // The catalogue is one shared instance, so it is emptied before the load and again at the end,
    // to keep entries from passing between tests.
    catalogue->Clear();
    ASSERT_TRUE(catalogue->Load("Data/Physics/BoxSettings.xml"));
    CVehicleCfg cfg;
    cfg.SetSetupProperties(catalogue->FindProperty(ZUN::Hash64("TestCar")));
    ASSERT_NE(cfg.GetSetupProperties(), nullptr);
    // At position 10 this slider gives a factor of 1.2, which makes 13000 into 15600.
    cfg.GetSetupProperties()->FindSetting(ZUN::Hash64("BrakeForce"))->SetValue(10);
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    physics.SetConfig(&cfg);
    physics.SetSettingsFiles(car.c_str(), "");
    ASSERT_TRUE(physics.ChooseSettings(false));
    EXPECT_FLOAT_EQ(physics.GetCurrentProperties().Vehicle.fBrakeForce, 13000.0f * 1.2f);
    // Scaling the result of the first build again would give 13000 * 1.2 * 1.2 = 18720. The value
    // must stay at 15600.
    ASSERT_TRUE(physics.ReapplySettings());
    EXPECT_FLOAT_EQ(physics.GetCurrentProperties().Vehicle.fBrakeForce, 13000.0f * 1.2f) << "scaled once";
    EXPECT_FLOAT_EQ(physics.GetPlayerSet()->Record.Vehicle.fBrakeForce, 13000.0f) << "the cached set is untouched";
    // The component lets go of the configuration before the catalogue, from which the
    // configuration took its sliders, is emptied.
    physics.SetConfig(nullptr);
    catalogue->Clear();
}

// The names become part of a file path, so one that climbs out of the folder, an absolute one and
// an empty one are turned down before a set is chosen.
TEST_F(SampleCar, UnsafeCarNamesAreRefused)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    for (const char* name : {"../TestCar", "/TestCar", ""}) {
        physics.SetSettingsFiles(name, "");
        EXPECT_FALSE(physics.ChooseSettings(false)) << name;
        EXPECT_NE(std::string(physics.GetBuildError()).find("refused"), std::string::npos);
    }
    // The second name is held to the same rule: with a good car name, ".." there still fails.
    physics.SetSettingsFiles("TestCar", "..");
    EXPECT_FALSE(physics.ChooseSettings(false));
}

// ForcedAISettings starts from the participant's choices and overrides them. Most choices are set
// to the opposite of what is forced, so a field that was passed through unchanged would be seen.
TEST(PhysicsComponent, TheComputersDriversGetAFixedSetOfAids)
{
    Physics::RealismSettings chosen;
    chosen.bJoinBrake = true;
    chosen.fAutoBrake = 0.7f;
    chosen.bSteeringAssistance = true;
    chosen.bTireDecay = true;
    chosen.bStartHelp = true;
    chosen.bBrakeHelp = true;
    chosen.m_firstFlag = chosen.m_secondFlag = true;
    for (bool bike : {false, true}) {
        const Physics::RealismSettings s = CXR_PhysicsComponent::ForcedAISettings(chosen, bike);
        EXPECT_TRUE(s.bAutoTransmission);
        EXPECT_FALSE(s.bJoinBrake);
        EXPECT_EQ(s.fAutoBrake, 0.0f);
        EXPECT_FALSE(s.bSteeringAssistance);
        EXPECT_FALSE(s.bTireDecay);
        EXPECT_TRUE(s.bBlockedWithRedLight);
        EXPECT_FALSE(s.bStartHelp);
        EXPECT_TRUE(s.bOutOfTrackHelp);
        EXPECT_EQ(s.eTractionControl, Physics::EXR_TRACTION_CTRL_FULL);
        EXPECT_TRUE(s.bAntilockBrakingSystem);
        // From here the result depends on the kind of vehicle. A bike gets brake help, the
        // automatic rider and box help, while a car gets stability control and keeps the first
        // flag.
        EXPECT_EQ(s.bBrakeHelp, bike);
        EXPECT_EQ(s.bAutoRider, bike);
        EXPECT_EQ(s.bBoxHelp, bike);
        EXPECT_EQ(s.bElectronicStabilityControl, !bike);
        EXPECT_EQ(s.m_firstFlag, !bike);
    }

    // A player's vehicle takes the participant's own choices as they are.
    CVehicleCfg cfg;
    cfg.SetRealismSettings(chosen);
    CXR_PhysicsComponent physics;
    physics.SetConfig(&cfg);
    physics.SetStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    // With null the component falls back on its configuration and its state bits: as a player's
    // vehicle it takes the choices in cfg untouched.
    physics.ApplyRealismSettings(nullptr);
    EXPECT_TRUE(physics.GetCurrentSettings().bJoinBrake);
    EXPECT_FLOAT_EQ(physics.GetCurrentSettings().fAutoBrake, 0.7f);
    // The player's bit is cleared before the computer's is set, so just one kind of driver is
    // marked when the settings are applied again. The same choices then come out forced.
    physics.ClearStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    physics.SetStateBits(CXR_PhysicsComponent::kStateAIDriven);
    physics.ApplyRealismSettings(nullptr);
    EXPECT_FALSE(physics.GetCurrentSettings().bJoinBrake);
    EXPECT_TRUE(physics.GetCurrentSettings().bAutoTransmission);
}

// The second constructor argument is the wet condition, and it picks the name of the terrain set.
// The names are C strings, so they are compared by content and not by address.
TEST(PhysicsComponent, WetRacesGiveTheWetTerrainSet)
{
    EXPECT_STREQ(CXR_PhysicsComponent(ZUN::CObjectId(), true).GetAITerrainSet(), "AIWet");
    EXPECT_STREQ(CXR_PhysicsComponent(ZUN::CObjectId(), false).GetAITerrainSet(), "AIDry");
}

// The band is a straight line between the two speeds, clamped at both ends: (fraction - 0.6) /
// 0.35. At 0.775 of the limiter that is 0.175 / 0.35 = 0.5, and at 1.2 it stays at 1.
TEST(PhysicsComponent, RevBandRunsFromSixtyToNinetyFivePercentOfTheLimiter)
{
    CXR_PhysicsComponent physics;
    const float top = physics.GetEngine().GetProperties().fRpmLimiter;
    struct Case {
        float fraction;
        float band;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.6f, 0.0f}, {0.775f, 0.5f}, {0.95f, 1.0f}, {1.2f, 1.0f}};
    for (const Case& c : cases) {
        // The engine keeps its speed in radians per second. Dividing by 9.549296, which is 60 / (2
        // pi), converts from revolutions per minute.
        physics.GetEngine().m_sData.fRps = c.fraction * top / 9.549296f;
        physics.UpdateRpmBand();
        EXPECT_NEAR(physics.GetRpmBandValue(), c.band, 1e-3f) << c.fraction;
    }
    // Bounds given outright replace the ones derived from the limiter. Halfway between 2000 and
    // 4000, at 3000, the band is 0.5.
    physics.SetRpmBand(2000.0f, 4000.0f);
    physics.GetEngine().m_sData.fRps = 3000.0f / 9.549296f;
    physics.UpdateRpmBand();
    EXPECT_NEAR(physics.GetRpmBandValue(), 0.5f, 1e-3f);
}

// A play component's view of the vehicle, scripted.
class ScriptedTrack : public CXR_PhysicsComponent::TrackPosition {
public:
    // No road by default. Tests that respawn a vehicle derive from this class and return a real
    // spline.
    const CXR_SampledSpline* GetSpline() const override { return nullptr; }
    const CXR_SplineInfo* GetCurrentSample() const override { return sample; }
    void GetEdgeDistances(float& l, float& r) const override
    {
        l = left;
        r = right;
    }
    // Null stands for a vehicle with no known place on the track. The pointer is borrowed, so the
    // sample must outlive its use.
    const CXR_SplineInfo* sample = nullptr;
    // The distances count inwards from each edge in metres, so a negative one means past that
    // edge. The start values lie 1 m inside both.
    float left = 1.0f, right = 1.0f;
};

// Leaving and coming back have different limits, so the flag does not flicker at the edge. A
// distance below 0 on either side sets it, and both must reach 0.5 to clear it.
TEST(PhysicsComponent, OffTrackNeedsHalfAMetreBackOnTheRoadToClear)
{
    CXR_PhysicsComponent physics;
    ScriptedTrack track;
    CXR_SplineInfo samples[2];
    track.sample = &samples[0];
    physics.SetTrackPosition(&track);
    struct Case {
        float left, right;
        bool off;
    };
    // The rows depend on their order, as the flag carries over from one to the next. 0.3 and 0.49
    // are back on the road but still count as off, exactly 0.5 on both sides clears the flag, and
    // -0.01 on the right sets it again.
    const Case cases[] = {{1.0f, 1.0f, false}, {-0.2f, 2.0f, true}, {0.3f, 2.0f, true},
                          {0.49f, 0.6f, true}, {0.5f, 0.5f, false}, {2.0f, -0.01f, true}};
    for (const Case& c : cases) {
        track.left = c.left;
        track.right = c.right;
        if (c.left >= 0.5f) track.sample = &samples[1];
        // The flag is worked out in PreStep, so new distances take effect with the next step and
        // not before.
        physics.PreStep();
        EXPECT_EQ(physics.IsOffTrack(), c.off) << c.left << " " << c.right;
    }
    EXPECT_EQ(physics.GetOffTrackSample(), &samples[1]) << "the sample where it last left the road";
}

// Fallen off: no wheel down and more than 1 m below the track line at the vehicle's sample.
TEST(PhysicsComponent, AVehicleFallsOffOnlyWithNoWheelDownMoreThanAMetreBelowTheLine)
{
    CXR_SplineInfo sample;
    // With the line at a height of 10 the limit is 9. The sample also lies 5 m and 3 m to the side
    // of the vehicles below, which shows that only the height difference counts.
    sample.m_vPosition = ZUN::GVector3{5.0f, 10.0f, 3.0f};
    struct Case {
        int wheelsDown;
        float height;
        bool withSample;
        bool fallen;
    };
    // The limit is strict: 8.99 has fallen, 9.0 has not. One wheel on the ground is enough to say
    // no at any depth, and without a sample there is no line to compare with, so the answer is no
    // as well.
    const Case cases[] = {{0, 8.5f, true, true},   {0, 8.99f, true, true},  {0, 9.0f, true, false},
                          {0, 12.0f, true, false}, {1, 8.5f, true, false},  {4, 2.0f, true, false},
                          {0, 8.5f, false, false}};
    for (const Case& c : cases) {
        // A new vehicle for each case, so wheel states do not carry over. The first wheelsDown
        // wheels are set on the ground and the rest off it.
        Physics::Vehicle vehicle(4);
        vehicle.m_oReference.m_vPos = ZUN::GVector3{0.0f, c.height, 0.0f};
        for (int i = 0; i < vehicle.GetWheelCount(); ++i) vehicle.GetWheel(i)->SetOnGround(i < c.wheelsDown);
        EXPECT_EQ(CXR_PhysicsComponent::IsFallingOff(vehicle, c.withSample ? &sample : nullptr), c.fallen)
            << c.wheelsDown << " " << c.height << " " << c.withSample;
    }
    // The component asks the track position the race handed over.
    CXR_PhysicsComponent physics;
    for (int i = 0; i < physics.GetWheelCount(); ++i) physics.GetWheel(i)->SetOnGround(false);
    // 2 m below the sample's line and with all wheels up, so the missing track position is the one
    // thing that keeps the first answer false.
    physics.m_oReference.m_vPos = ZUN::GVector3{0.0f, 8.0f, 0.0f};
    EXPECT_FALSE(physics.IsFallingOff()) << "no track";
    ScriptedTrack track;
    track.sample = &sample;
    physics.SetTrackPosition(&track);
    EXPECT_TRUE(physics.IsFallingOff());
}

// The component asks its owner whether to simulate. SetPhysicsComponent sets up both directions of
// the link, so the component learns its owner without a call of its own.
TEST(PhysicsComponent, InactiveOwnersStopTheSimulation)
{
    CXR_PhysicsComponent physics;
    EXPECT_TRUE(physics.IsSimulationActive()) << "without an owner it always runs";
    CXR_BaseVehicle vehicle(nullptr);
    vehicle.SetPhysicsComponent(&physics);
    EXPECT_EQ(physics.Owner, &vehicle);
    vehicle.ActiveFlag = false;
    EXPECT_FALSE(physics.IsSimulationActive());
}

// Teleport turns a direction of any length into a pose. In the rotation matrix row 0 is the side
// axis, row 1 the up axis and row 2 the forward axis. The side axis has no height component, which
// is what rules out roll.
TEST_F(SampleCar, TeleportHeadsAlongTheDirectionWithoutRoll)
{
    CXR_PhysicsComponent physics(ZUN::CObjectId("TestCar"));
    physics.SetSettingsFiles(car.c_str(), "");
    ASSERT_TRUE(physics.ChooseSettings(false));
    // The directions are not unit vectors on purpose: (-3, 0, -4) has length 5 and must give the
    // forward axis (-0.6, 0, -0.8). Others climb, descend or point backwards.
    const ZUN::GVector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-3, 0, -4}, {0, 1, 10}, {2, -1, -2}, {0.3f, 0.5f, -0.2f}};
    for (const ZUN::GVector3& d : directions) {
        // A momentum is put in before each teleport, so finding 0 afterwards shows that it was
        // cleared.
        physics.m_oReference.m_vLMomentum = {1.0f, 2.0f, 3.0f};
        physics.Teleport({10.0f, 5.0f, -3.0f}, d);
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const ZUN::GMatrix& m = physics.m_oReference.m_mRotation;
        EXPECT_NEAR(m.m[2][0], d.x / len, 1e-4f);
        EXPECT_NEAR(m.m[2][1], d.y / len, 1e-4f);
        EXPECT_NEAR(m.m[2][2], d.z / len, 1e-4f);
        EXPECT_NEAR(m.m[0][1], 0.0f, 1e-4f) << "the side axis stays level";
        EXPECT_GT(m.m[1][1], 0.0f) << "upright";
        EXPECT_FLOAT_EQ(physics.m_oReference.m_vPos.x, 10.0f);
        EXPECT_EQ(physics.m_oReference.m_vLMomentum.y, 0.0f) << "at rest";
        // A point 2 m ahead in the vehicle's own frame lies at its position plus twice the forward
        // axis. This ties LocalToWorld to the same pose that the matrix rows describe.
        const ZUN::GVector3 ahead = physics.LocalToWorld({0.0f, 0.0f, 2.0f});
        EXPECT_NEAR(ahead.x, 10.0f + 2.0f * d.x / len, 1e-4f);
    }
}

} // namespace PhysicsComponentTest

namespace PhysicsComponentTest {

// A component whose placement test is scripted: the first `blocked` spots are taken.
class ScriptedPlacement : public CXR_PhysicsComponent {
public:
    bool IsPlaceBlocked(const ZUN::GVector3& position, const ZUN::GVector3& forward, const ZUN::GVector3& up) override
    {
        // The spot is recorded before the answer is given, so tried holds the blocked spots as
        // well as the free one, in the order they were asked for.
        tried.push_back(position);
        // After the push the size is the number of the current attempt, counted from 1. With
        // blocked = 4 the first four are refused and the fifth is accepted.
        return int(tried.size()) <= blocked;
    }
    std::vector<ZUN::GVector3> tried;
    int blocked = 0;
};

// Keeps the event numbers in the order they arrive, so a test can compare the whole sequence and
// notice a repeated event.
class EventLog : public IObject {
public:
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override { events.push_back(event); }
    std::vector<int32_t> events;
};

// Counts the calls on the separate respawn interface, which is registered with AddRespawnObserver
// and not with AddObserver.
class RespawnCount : public Physics::VehicleRespawnObserver {
public:
    void OnRespawn() override { ++count; }
    int count = 0;
};

// A bending road of `count` samples 1 m apart, 4 m wide on the left and 3 m on the right.
void MakeRoad(CXR_SampledSpline& spline, int count, bool closed, float leftWidth = 4.0f, float rightWidth = 3.0f)
{
    std::vector<CXR_SplineInfo> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // x grows with the square of the index, so the heading differs from sample to sample and a
        // heading taken from the wrong pair would not match. Sample 10 lies at (1, 1, 10) and
        // sample 15 at (2.25, 1.5, 15).
        samples[size_t(i)].m_vPosition = {0.01f * float(i * i), 0.1f * float(i), float(i)};
        samples[size_t(i)].m_fLeftWidth = leftWidth;
        samples[size_t(i)].m_fRightWidth = rightWidth;
        samples[size_t(i)].m_fDistanceToEnd = float(count - i);
    }
    // Inside a helper an ASSERT returns from the helper alone. The calling test goes on, marked as
    // failed.
    ASSERT_TRUE(spline.Assign(samples.data(), count, float(count), closed));
}

// The length divides the components, so the vector must not be zero.
ZUN::GVector3 Unit(const ZUN::GVector3& v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

// Three respawns on an open road of 40 samples: beside the wider left edge, beside a wider right
// edge near the end, and on the line itself with an offset.
TEST(PhysicsComponent, RespawnPutsTheVehicleInsideTheWiderEdgeHeadingDownTheRoad)
{
    CXR_SampledSpline spline;
    MakeRoad(spline, 40, false);
    ScriptedTrack track;
    ScriptedPlacement physics;
    physics.SetTrackPosition(&track);
    // The scripted view with a real road added. The road and its current sample are both borrowed
    // from splines that live in this test.
    struct Spline : ScriptedTrack {
        const CXR_SampledSpline* GetSpline() const override { return s; }
        const CXR_SampledSpline* s = nullptr;
    } road;
    road.s = &spline;
    road.sample = &spline.GetSample(10);
    physics.SetTrackPosition(&road);
    EventLog log;
    physics.AddObserver(&log);
    RespawnCount respawns;
    physics.AddRespawnObserver(&respawns);
    // The cooldown is counted in steps, so the component has to know the length of a step before
    // the respawn. At 0.04 s, 6 s make 6 / 0.04 = 150 steps.
    physics.PhysicsPreStep(0.04f);
    physics.m_oReference.m_vLMomentum = {5.0f, 0.0f, 5.0f};

    // With a null sample the respawn starts from the track position's current one, here sample 10.
    physics.Respawn(false, 0, nullptr);
    const CXR_SplineInfo& s10 = spline.GetSample(10);
    // The side vector points left. The left half is 4 m wide against 3 m on the right, and the
    // vehicle stands 1 m inside the wider edge, so it is moved 3 m along the vector.
    const ZUN::GVector3 expected = s10.m_vPosition + s10.m_vSide * 3.0f;
    EXPECT_NEAR(physics.m_oReference.m_vPos.x, expected.x, 1e-4f);
    EXPECT_NEAR(physics.m_oReference.m_vPos.z, expected.z, 1e-4f);
    const ZUN::GVector3 heading = Unit(spline.GetSample(15).m_vPosition - s10.m_vPosition);
    EXPECT_NEAR(physics.m_oReference.m_mRotation.m[2][0], heading.x, 1e-4f) << "towards 5 samples ahead";
    EXPECT_NEAR(physics.m_oReference.m_mRotation.m[2][2], heading.z, 1e-4f);
    EXPECT_EQ(physics.m_oReference.m_vLMomentum.x, 0.0f) << "at rest";
    EXPECT_EQ(physics.GetRespawnCooldown(), 150) << "6 s of 0.04 s steps";
    EXPECT_EQ(log.events, std::vector<int32_t>{CXR_PhysicsComponent::kEventRespawned});
    EXPECT_EQ(respawns.count, 1);
    // The cooldown goes down by one in each PreStep.
    physics.PreStep();
    EXPECT_EQ(physics.GetRespawnCooldown(), 149);

    // The wider right side; at the open end the heading comes from 5 samples behind.
    CXR_SampledSpline right;
    // Now 2 m on the left and 5 m on the right. The vehicle goes to the other side, 5 - 1 = 4 m
    // against the side vector.
    MakeRoad(right, 40, false, 2.0f, 5.0f);
    road.s = &right;
    physics.Respawn(false, 0, &right.GetSample(37));
    // Five samples on from 37 would be 42, past the last index of 39. The heading is taken from
    // sample 32 to sample 37 instead, so it still points down the road.
    const CXR_SplineInfo& s37 = right.GetSample(37);
    EXPECT_NEAR(physics.m_oReference.m_vPos.x, (s37.m_vPosition - s37.m_vSide * 4.0f).x, 1e-4f);
    const ZUN::GVector3 back = Unit(s37.m_vPosition - right.GetSample(32).m_vPosition);
    EXPECT_NEAR(physics.m_oReference.m_mRotation.m[2][0], back.x, 1e-4f);
    EXPECT_NEAR(physics.m_oReference.m_mRotation.m[2][2], back.z, 1e-4f);

    // At the sample itself, moved on by an offset.
    physics.Respawn(true, 3, &right.GetSample(20));
    // The first argument asks for the line itself, without the sideways shift, and the offset
    // moves the start from sample 20 to 23.
    EXPECT_NEAR(physics.m_oReference.m_vPos.x, right.GetSample(23).m_vPosition.x, 1e-4f);
    physics.RemoveObserver(&log);
}

// When a spot is taken, the search goes back by one sample, then two more, then three more, and so
// on, and tries the line itself. From 20 that gives 19, 17, 14 and 10.
TEST(PhysicsComponent, ABlockedSpotIsRetriedFurtherBackEachTime)
{
    struct Case {
        bool closed;
        int start, blocked;
        std::vector<int> samples; // tried after the first, shifted, spot
    };
    // On the open road from 5, the step after sample 2 would lead to -1 and the search ends. On
    // the closed road -1 becomes 39. The last row goes back 1 + 2 + ... + 8 = 36 samples, and a
    // ninth step would make 45, more than the 40 of one round.
    const Case cases[] = {
        {false, 20, 4, {19, 17, 14, 10}},
        {false, 5, 100, {4, 2}},            // the next would fall before the first sample
        {true, 5, 4, {4, 2, 39, 35}},       // wraps on a closed road
        {true, 5, 1000, {4, 2, 39, 35, 30, 24, 17, 9}}, // one round, then the search stops
    };
    for (const Case& c : cases) {
        CXR_SampledSpline spline;
        MakeRoad(spline, 40, c.closed);
        struct Road : ScriptedTrack {
            const CXR_SampledSpline* GetSpline() const override { return s; }
            const CXR_SampledSpline* s = nullptr;
        } road;
        road.s = &spline;
        ScriptedPlacement physics;
        physics.SetTrackPosition(&road);
        physics.blocked = c.blocked;
        physics.Respawn(false, 0, &spline.GetSample(c.start));
        // One more than the listed samples, because the first attempt is the shifted spot beside
        // the line. For the same reason the loop below compares retry i with tried[i + 1].
        ASSERT_EQ(physics.tried.size(), c.samples.size() + 1) << c.start << " closed " << c.closed;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(physics.tried[i + 1].z, spline.GetSample(c.samples[i]).m_vPosition.z, 1e-4f)
                << "retry " << i + 1;
        // This holds for the rows where no spot was free too: the vehicle is put at the last one
        // tried instead of staying where it was.
        EXPECT_NEAR(physics.m_oReference.m_vPos.z, physics.tried.back().z, 1e-4f) << "the last tried pose is used";
    }
}

} // namespace PhysicsComponentTest

namespace PhysicsComponentTest {

// The race's world: the shared physics data of the sample installation, no rigid bodies.
class PlainWorldBuilder : public Physics::WorldBuilder {
public:
    // The world receives the factory's shared data and nothing else, which is enough for vehicles
    // that only need tyres and surfaces from it.
    Physics::World* Build(Physics::WorldData* data) override { return MemNew<Physics::World>(data); }
};

// The whole path from the race settings to running cars: the race creates the world, builds a
// component for each participant, registers both with the simulation and chooses the set by who
// drives.
TEST_F(SampleCar, ARaceBuildsEachParticipantsCarFromItsDriversSet)
{
    // The builder has to be in place before race.Init, which is where the world of the race comes
    // from.
    Physics::WorldFactory::GetInstance()->SetBuilder(MemNew<PlainWorldBuilder>());
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 2);
    for (CVehicleCfg* p : settings.Partecipant) p->Vehicle = ZUN::CObjectId("TestCar");
    settings.Partecipant[0]->RealismSettings.bAutoTransmission = true;
    // Joined brakes are chosen for the player alone. The flag is later found kept on the player's
    // car and off on the computer's.
    settings.Partecipant[0]->RealismSettings.bJoinBrake = true;
    settings.WetCondition = true;
    RaceTest::TestRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    CXR_BaseVehicleManager* manager = race.GetVehicleManager();
    CXR_PhysicsComponent* player = manager->GetVehicle(0)->GetPhysicsComponent();
    CXR_PhysicsComponent* ai = manager->GetVehicle(1)->GetPhysicsComponent();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(player->Owner, manager->GetVehicle(0));
    EXPECT_EQ(player->Index, 0);
    EXPECT_EQ(ai->Index, 1);
    // The component works on the participant's own configuration, compared here by address, and
    // not on a copy.
    EXPECT_EQ(player->GetConfig(), settings.Partecipant[0]);
    EXPECT_FLOAT_EQ(player->GetMass(), 1200.0f) << player->GetBuildError();
    EXPECT_FLOAT_EQ(ai->GetMass(), 1350.0f) << "the computer's driver has the Standard set";
    EXPECT_STREQ(ai->GetAITerrainSet(), "AIWet");
    EXPECT_TRUE(player->GetCurrentSettings().bJoinBrake) << "the player's own choice";
    EXPECT_FALSE(ai->GetCurrentSettings().bJoinBrake) << "forced for the computer";
    PhysicsSimulation* simulation = manager->GetPhysicsSimulation();
    ASSERT_NE(simulation, nullptr);
    ASSERT_NE(simulation->GetWorld(), nullptr);
    EXPECT_EQ(player->GetWorld(), simulation->GetWorld());
    EXPECT_EQ(simulation->GetVehicleCount(), 2u);
    EXPECT_EQ(simulation->GetFocusVehicle(), player);

    race.Start(0);
    race.BeginRace();
    EXPECT_TRUE(player->IsPlayerDriven());
    EXPECT_TRUE(ai->IsAIDriven());
    player->PlaceOnGround({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    player->GetDriverInput().cThrottle = 127;
    // 75 steps of 0.04 s are 3 s of driving.
    for (int i = 0; i < 75; ++i) race.StepVehiclesPhysics(0.04f);
    // The clock is stepped once after the physics, so the participant's result and the car's
    // distance are compared for the same moment.
    race.StepRaceClock();
    EXPECT_GT(player->GetDistanceDriven(), 0.0f) << "the driven wheels turn";
    EXPECT_EQ(settings.Partecipant[0]->Results.fDistanceRun, player->GetDistanceDriven());

    // A restart with the computer driving the first car builds it from the Standard set.
    manager->GetVehicle(0)->LocalHuman = false;
    manager->StartRace(true);
    EXPECT_TRUE(player->IsAIDriven());
    EXPECT_EQ(player->GetActiveSet(), player->GetAISet());
    EXPECT_FLOAT_EQ(player->GetMass(), 1350.0f);
    // The distance belongs to one run and goes back to 0 with the restart.
    EXPECT_EQ(player->GetDistanceDriven(), 0.0f) << "a new run";
    EXPECT_TRUE(std::isfinite(player->m_oReference.m_vPos.y));
}

} // namespace PhysicsComponentTest

namespace PhysicsComponentTest {

using RaceTest::ReadStageSource;

// The tests compare the entry found here by address with the one under a wheel, so the name must
// have been added to the catalogue beforehand.
const CollisionLib::MaterialEntry* Material(const char* name)
{
    return CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(name));
}

// The skeleton race of two sample cars on the sample installation's test stage (its ground
// and centre line built from their sources, as the sample build does): a 200 m strip of
// tarmac, 12 m wide, climbing 2 m per 100 m along +z, the centre line sampled every 2 m.
class SampleStageRace : public SampleCar {
protected:
    // The order matters throughout: materials before the ground, the ground before the centre
    // line, world data before the race, and the race before its cars are given the ground.
    void SetUp() override
    {
        SampleCar::SetUp();
        // The catalogue is a shared instance that keeps its entries between tests, so a name is
        // added only if it is not there yet.
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        for (const char* name : {"TARMAC", "GRASS", "GRAVEL", "MUD", "SNOW"})
            if (!materials->FindMaterial(ZUN::CObjectId(name))) materials->AddMaterial(ZUN::CObjectId(name));
        CollisionLib::AdjMapBuilder mesh;
        ZUN::TString error;
        // The ground goes from text to the binary form and is then loaded from memory, the way a
        // stage file would be. LoadFromMemory returns 0 on success.
        ASSERT_TRUE(mesh.ParseText(ReadStageSource("TestStage.adj.mesh"), error)) << error;
        ZUN::CGrowableArray<uint8_t> bytes;
        ASSERT_TRUE(mesh.Build(bytes, error)) << error;
        ASSERT_EQ(ground.LoadFromMemory(bytes.Data(), bytes.Count()), 0) << ground.GetLoadError();
        CollisionLib::SampledSplineBuilder line;
        ASSERT_TRUE(line.ParseCsv(ReadStageSource("TestStage.buf.csv"), error)) << error;
        // The centre line is built against the ground, so the ground must be loaded by now. The
        // false makes it an open road.
        ASSERT_TRUE(line.Build(spline, false, &ground, error)) << error;

        // The race's world with the sample's surfaces and tyres.
        Physics::WorldFactory* worlds = Physics::WorldFactory::GetInstance();
        worlds->SetBuilder(MemNew<PlainWorldBuilder>());
        // This puts the bump and tyre tables into the shared data, so it has to run before
        // LoadData fills them and before the messages below read their errors.
        Physics::SetUpVehicleWorldData(worlds->GetData());
        // LoadData returns true on failure, hence the ASSERT_FALSE.
        ASSERT_FALSE(worlds->LoadData())
            << static_cast<Physics::BumpGeneratorTable*>(worlds->GetData().bumpGenerators)->GetLastError() << " / "
            << static_cast<Physics::TyresCatalogCollection*>(worlds->GetData().tyreCatalogues)->GetLastError();
        RaceTest::FillSettings(settings, 2);
        for (CVehicleCfg* p : settings.Partecipant) p->Vehicle = ZUN::CObjectId(vehicle);
        settings.Partecipant[0]->RealismSettings.bAutoTransmission = true;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.Start(0);
        race.BeginRace();
        for (int i = 0; i < 2; ++i) {
            CXR_PhysicsComponent* p = race.GetVehicleManager()->GetVehicle(i)->GetPhysicsComponent();
            ASSERT_NE(p, nullptr);
            // The mass tells at once whether the right set was built: 1200 for the player's
            // TestCar and 1350 for the computer's.
            ASSERT_EQ(p->GetMass(), i == 0 ? playerMass : aiMass) << p->GetBuildError();
            // The cars get the ground after the race has begun and built them. Until then they
            // have no terrain to stand on.
            p->FollowTerrain(ground);
        }
        player = race.GetVehicleManager()->GetVehicle(0)->GetPhysicsComponent();
        ASSERT_TRUE(player->HasTerrain());
    }

    // The stage's ground height at (x, z): the strip climbs 2 %.
    static float StageHeight(float z) { return 0.02f * z; }

    // What every participant drives, and its mass by the player's and the computer's set.
    const char* vehicle = "TestCar";
    // Derived fixtures change these values in their constructors, which gtest runs before SetUp
    // reads them.
    float playerMass = 1200.0f;
    float aiMass = 1350.0f;
    // Members are destroyed in reverse order, so the ground, the centre line and the settings
    // outlive the race whose cars use them. Keep them declared before it.
    CXR_AdjMap ground;
    CXR_SampledSpline spline;
    CAbsRaceSettings settings;
    RaceTest::TestRace race;
    // Borrowed from the race's vehicle manager, and valid while the race stands.
    CXR_PhysicsComponent* player = nullptr;
};

// The same pose rules as on plain components, now with terrain: a teleport must also bring the
// wheels' contact patches, the terrain followers and the driver's body to the new place.
TEST_F(SampleStageRace, TeleportedCarsHeadAlongTheDirectionOnTheStagesGround)
{
    const ZUN::GVector3 directions[] = {{0.0f, 0.02f, 1.0f},  // up the road
                                        {0.0f, -0.02f, -1.0f}, // down it
                                        {1.0f, 0.0f, 0.0f},   // across, level
                                        {-0.6f, 0.3f, 0.8f},  // steeply up and to the left
                                        {0.5f, -0.2f, -0.4f}};
    for (const ZUN::GVector3& d : directions) {
        // At z = 60 the strip is 1.2 m high. The car's reference point lies its ride height above
        // that.
        const ZUN::GVector3 at{1.5f, StageHeight(60.0f) + player->RideHeight, 60.0f};
        player->m_oReference.m_vAMomentum = {3.0f, 1.0f, 2.0f};
        player->Teleport(at, d);
        const ZUN::GVector3 f = Unit(d);
        const ZUN::GMatrix& m = player->m_oReference.m_mRotation;
        EXPECT_NEAR(m.m[2][0], f.x, 1e-4f);
        EXPECT_NEAR(m.m[2][1], f.y, 1e-4f);
        EXPECT_NEAR(m.m[2][2], f.z, 1e-4f);
        EXPECT_NEAR(m.m[0][1], 0.0f, 1e-4f) << "no roll: the side axis stays level";
        EXPECT_GT(m.m[1][1], 0.0f);
        EXPECT_EQ(player->m_oReference.m_vAMomentum.x, 0.0f) << "at rest";
        for (int i = 0; i < player->GetWheelCount(); ++i) {
            Physics::Wheel* wheel = player->GetWheel(i);
            const ZUN::GVector3& contact = wheel->GetContactPatch().GetPosition();
            // Each contact is compared with the height at its own z, as the wheels of one car
            // stand at different heights on the slope.
            EXPECT_NEAR(contact.y, StageHeight(contact.z), 1e-3f) << "wheel " << i << " stands on the stage";
            // The contact lies under the wheel's neutral position once that is carried into the
            // world by the new pose.
            EXPECT_NEAR(contact.z, player->LocalToWorld(player->GetSuspension(i)->m_wheelNeutralPosition).z, 1e-3f);
            ASSERT_NE(wheel->GetTerrainFollower(), nullptr);
            EXPECT_EQ(wheel->GetTerrainFollower()->GetSurfaceMaterial(), Material("TARMAC"));
        }
        // The driver sits in the car at its new place instead of being pulled there.
        const auto* driver = dynamic_cast<const Physics::Driver*>(player->FindElement(ZUN::CObjectId("Driver")));
        ASSERT_NE(driver, nullptr) << "the sample car has a driver";
        // The driver is simulated as a body of its own, so it would lag behind if the teleport
        // moved the car alone.
        EXPECT_NEAR((driver->GetSkeleton().m_body.m_vPos - at).Length(), 0.0f, 1e-4f);
    }

    // Beside the stage there is no ground: only the ride height is added.
    ZUN::GVector3 away{50.0f, 3.0f, 100.0f};
    // The strip is 12 m wide, so x = 50 lies far beside it. The point is still changed although
    // the call returns false: callers get y plus the ride height in both cases.
    EXPECT_FALSE(player->ProbeGround(away));
    EXPECT_FLOAT_EQ(away.y, 3.0f + player->RideHeight);
    ZUN::GVector3 onRoad{-4.0f, 30.0f, 150.0f};
    // At z = 150 the ground is 3 m high. The 30 m given are just the height the search starts from
    // and do not appear in the result.
    EXPECT_TRUE(player->ProbeGround(onRoad));
    EXPECT_NEAR(onRoad.y, StageHeight(150.0f) + player->RideHeight, 1e-3f) << "found from 30 m above";
}

// Full throttle for three seconds beside a parked car. The limits are loose on purpose: they catch
// a car that does not move, flies off or sinks, without fixing its exact speed.
TEST_F(SampleStageRace, ADrivenCarClimbsTheRoadAndItsRunDistanceFollows)
{
    CXR_PhysicsComponent* other = race.GetVehicleManager()->GetVehicle(1)->GetPhysicsComponent();
    // The y of 0 is replaced by the ground height found at z = 20, 0.4 m, plus the ride height.
    player->PlaceOnGround({-2.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    other->PlaceOnGround({3.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(player->m_oReference.m_vPos.y, StageHeight(20.0f) + player->RideHeight, 1e-3f) << "on the ground";
    const ZUN::GVector3 start = player->m_oReference.m_vPos;
    const ZUN::GVector3 parked = other->m_oReference.m_vPos;
    // Full throttle with the automatic gearbox, in the race's steps.
    auto drive = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // The throttle is set again before each step, so the drive does not depend on the
            // input lasting from one step to the next.
            player->GetDriverInput().cThrottle = 127;
            race.StepVehiclesPhysics(0.04f);
            race.StepRaceClock();
            const ZUN::GVector3& p = player->m_oReference.m_vPos;
            // An ASSERT here leaves the lambda at the first bad step, but not the test. Finite
            // values are checked first, so a broken simulation is reported as such and not as a
            // wrong height.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
            ASSERT_NEAR(p.y - StageHeight(p.z), player->RideHeight, 0.3f) << "rides on the stage at step " << i;
        }
    };
    // 50 steps of 0.04 s make 2 s, and the 25 further down bring it to 3 s.
    drive(50);
    const ZUN::GVector3 end = player->m_oReference.m_vPos;
    const float climbed = end.z - start.z;
    EXPECT_GT(climbed, 2.0f) << "it drives up the road";
    EXPECT_GT(end.y, start.y) << "and climbs with it";
    // The distance comes from the driven wheels, so it is compared with only half of the way
    // covered along z.
    EXPECT_GT(player->GetDistanceDriven(), 0.5f * climbed);
    EXPECT_EQ(settings.Partecipant[0]->Results.fDistanceRun, player->GetDistanceDriven())
        << "the run distance follows the car";
    EXPECT_NEAR(other->m_oReference.m_vPos.z, parked.z, 0.5f) << "the car nobody drives stays where it was put";
    EXPECT_LT(settings.Partecipant[1]->Results.fDistanceRun, 0.5f);
    // The race's settings drive the car as its own tuning does: it pulls away without
    // spinning its wheels away, and shifts up before the third second, well up the road.
    EXPECT_GT(player->m_fSpeed, 10.0f) << "m/s after two seconds";
    drive(25);
    EXPECT_GE(player->GetEngine().GetGear(), 2) << "shifted up";
    EXPECT_GT(player->m_oReference.m_vPos.z - start.z, 20.0f) << "m up the road after three seconds";
}

// The play rules' view of a car on the sample stage, scripted at one sample.
class StageTrack : public ScriptedTrack {
public:
    // The spline is kept by reference, so it must outlive this object. Here it belongs to the
    // fixture.
    explicit StageTrack(const CXR_SampledSpline& s) : spline(s) {}
    const CXR_SampledSpline* GetSpline() const override { return &spline; }
    const CXR_SampledSpline& spline;
};

// The respawn rules with real ground: the position beside the line is also set on the stage, and
// the car must stay there once the simulation runs on.
TEST_F(SampleStageRace, RespawnPutsTheCarBackOnTheStageInsideTheWiderEdge)
{
    StageTrack track(spline);
    track.sample = &spline.GetSample(10);
    player->SetTrackPosition(&track);
    EventLog log;
    player->AddObserver(&log);
    // One step before the respawn tells the car the length of the race's steps, from which the
    // cooldown of 6 / 0.04 = 150 is worked out.
    race.StepVehiclesPhysics(0.04f);
    // A strong push upwards and along the road. Were it not cleared, the car would leave its new
    // place in the next step.
    player->m_oReference.m_vLMomentum = {0.0f, 500.0f, 9000.0f};

    player->Respawn(false, 0, nullptr);
    const CXR_SplineInfo& s10 = spline.GetSample(10);
    // Both halves are 6 m: the left one counts as the wider, the car 1 m inside its edge.
    const ZUN::GVector3 inside = s10.m_vPosition + s10.m_vSide * 5.0f;
    const ZUN::GVector3& at = player->m_oReference.m_vPos;
    EXPECT_NEAR(at.x, inside.x, 1e-3f);
    EXPECT_NEAR(at.z, inside.z, 1e-3f);
    EXPECT_NEAR(std::fabs(at.x), 5.0f, 1e-3f);
    EXPECT_NEAR(at.y, StageHeight(at.z) + player->RideHeight, 1e-3f) << "on the stage's ground";
    const ZUN::GVector3 ahead = Unit(spline.GetSample(15).m_vPosition - s10.m_vPosition);
    const ZUN::GMatrix& m = player->m_oReference.m_mRotation;
    EXPECT_NEAR(m.m[2][0], ahead.x, 1e-4f);
    EXPECT_NEAR(m.m[2][1], ahead.y, 1e-4f);
    EXPECT_NEAR(m.m[2][2], ahead.z, 1e-4f);
    EXPECT_EQ(player->m_oReference.m_vLMomentum.z, 0.0f) << "at rest";
    EXPECT_EQ(player->GetRespawnCooldown(), 150) << "6 s of the race's 0.04 s steps";
    EXPECT_EQ(log.events, std::vector<int32_t>{CXR_PhysicsComponent::kEventRespawned});
    for (int i = 0; i < player->GetWheelCount(); ++i)
        EXPECT_NEAR(player->GetWheel(i)->GetContactPatch().GetPosition().y,
                    StageHeight(player->GetWheel(i)->GetContactPatch().GetPosition().z), 1e-3f);
    race.StepVehiclesPhysics(0.04f);
    EXPECT_EQ(player->GetRespawnCooldown(), 149);
    // The first step after the respawn may move the car by the suspension's settling, but by less
    // than 5 cm.
    EXPECT_LT(std::fabs(player->m_oReference.m_vPos.y - at.y), 0.05f) << "it settles where it was put";

    // Near the stage's open end there are no 5 samples ahead: the heading comes from the
    // sample 5 behind, still up the road.
    const CXR_SplineInfo& end = spline.GetSample(spline.GetSampleCount() - 3);
    player->Respawn(false, 0, &end);
    EXPECT_NEAR(player->m_oReference.m_mRotation.m[2][1], ahead.y, 1e-4f);
    EXPECT_NEAR(player->m_oReference.m_mRotation.m[2][2], ahead.z, 1e-4f);
    EXPECT_NEAR(player->m_oReference.m_vPos.z, (end.m_vPosition + end.m_vSide * 5.0f).z, 1e-3f);
    EXPECT_NEAR(player->m_oReference.m_vPos.x, (end.m_vPosition + end.m_vSide * 5.0f).x, 1e-3f);
    EXPECT_EQ(log.events.size(), 2u);
    // The log and the track are locals of this test, while the player lives on in the fixture
    // until the race is destroyed. Both links are cut before the locals go.
    player->RemoveObserver(&log);
    player->SetTrackPosition(nullptr);
}

TEST_F(SampleStageRace, ABlockedSpotOnTheStageIsRetriedFurtherBack)
{
    // A component outside the race, since the placement has to be scripted. It therefore needs its
    // own settings and ground.
    ScriptedPlacement physics;
    physics.SetSettingsFiles(car.c_str(), "");
    ASSERT_TRUE(physics.ChooseSettings(false));
    physics.FollowTerrain(ground);
    StageTrack track(spline);
    physics.SetTrackPosition(&track);
    physics.blocked = 4;
    physics.Respawn(false, 0, &spline.GetSample(50));
    ASSERT_EQ(physics.tried.size(), 5u);
    EXPECT_NEAR(std::fabs(physics.tried[0].x), 5.0f, 1e-3f) << "first beside the line";
    // Back by 1, 2, 3 and 4 from sample 50. The fifth attempt, at sample 40, is the free one and
    // lies at z = 40 * 2 = 80.
    const int back[] = {49, 47, 44, 40};
    for (int i = 0; i < 4; ++i) {
        const ZUN::GVector3& p = physics.tried[size_t(i) + 1];
        EXPECT_NEAR(p.z, spline.GetSample(back[i]).m_vPosition.z, 1e-3f) << "retry " << i + 1;
        EXPECT_NEAR(p.x, 0.0f, 1e-3f) << "on the line itself";
        // The ground is looked up anew for each retry, as each lies lower on the slope than the
        // one before.
        EXPECT_NEAR(p.y, StageHeight(p.z) + physics.RideHeight, 1e-3f) << "on the ground there";
    }
    EXPECT_NEAR(physics.m_oReference.m_vPos.z, 80.0f, 1e-3f);
}

} // namespace PhysicsComponentTest

namespace PhysicsComponentTest {

// The same race with every participant on the sample bike.
class SampleStageBikeRace : public SampleStageRace {
protected:
    // The base class's SetUp does the rest with these values: both participants get the bike, and
    // the masses say which set each must be built from.
    SampleStageBikeRace()
    {
        vehicle = "TestBike";
        playerMass = 150.0f;
        aiMass = 165.0f;
    }
};

TEST_F(SampleStageBikeRace, ABikeIsBuiltFromItsSetsWithBoundDampersAndLevelWheelsAndPullsAway)
{
    // Vehicle 0 is the player's and vehicle 1 the computer's, so the loop covers both sets of the
    // bike.
    for (int v = 0; v < 2; ++v) {
        CXR_PhysicsComponent* bike = race.GetVehicleManager()->GetVehicle(v)->GetPhysicsComponent();
        ASSERT_EQ(bike->GetWheelCount(), 2);
        EXPECT_EQ(bike->GetActiveSet(), v == 0 ? bike->GetPlayerSet() : bike->GetAISet());
        EXPECT_FLOAT_EQ(bike->GetCurrentProperties().Vehicle.fBrakeForce, v == 0 ? 1500.0f : 1400.0f);
        EXPECT_FLOAT_EQ(bike->GetCurrentProperties().Engine.fMaxTorque, 25.0f) << "a bike's engine";
        EXPECT_EQ(bike->GetWheel(0)->m_oTyreType, ZUN::CObjectId("SoftSlickFrontBike")) << v;
        EXPECT_EQ(bike->GetWheel(1)->m_oTyreType, ZUN::CObjectId("SoftSlickBike")) << v;
        for (int i = 0; i < 2; ++i) {
            const Physics::Damper* damper = bike->GetSuspension(i)->GetDamper();
            ASSERT_NE(damper, nullptr) << v << " " << i;
            // The cast gives null for another kind of damper, and the next line reports it before
            // the properties are used.
            const auto* tmx = dynamic_cast<const Physics::TMX09DamperProperties*>(&damper->GetProperties());
            ASSERT_NE(tmx, nullptr) << "the bike's dampers saturate smoothly";
            // The cast to Physics::Vehicle matters: the component has more than one base, so its
            // address as a Vehicle need not be its own address.
            EXPECT_EQ(tmx->m_vehicle, static_cast<Physics::Vehicle*>(bike)) << v << " " << i;
            EXPECT_EQ(tmx->bIsFrontWheel, i == 0) << v << " " << i;
        }
        // The fork's mount a wheelbase ahead of the swing arm's pivot, about the centre of mass.
        const Physics::Suspension& fork = *bike->GetSuspension(0);
        const Physics::Suspension& arm = *bike->GetSuspension(1);
        const float cg = bike->GetCurrentProperties().Vehicle.fCGPosition;
        // Offsets are measured from the centre of mass, which lies cg ahead of the rear mount. The
        // front mount is therefore at wheelbase - cg and the rear one at -cg, a wheelbase apart.
        EXPECT_NEAR(fork.m_handleToCMOffset.z, bike->m_wheelbase - cg, 1e-5f);
        EXPECT_NEAR(arm.m_handleToCMOffset.z, -cg, 1e-5f);
        EXPECT_GT(fork.m_wheelNeutralPosition.z, 0.0f) << "the front wheel ahead of the centre of mass";
        EXPECT_LT(arm.m_wheelNeutralPosition.z, 0.0f) << "the rear one behind it";
        EXPECT_NEAR(fork.m_wheelNeutralPosition.y, arm.m_wheelNeutralPosition.y, 1e-4f) << "both wheels level";
    }

    // Placed at rest, both wheels touch the stage.
    player->PlaceOnGround({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 2; ++i) {
        const ZUN::GVector3& contact = player->GetWheel(i)->GetContactPatch().GetPosition();
        EXPECT_NEAR(contact.y, StageHeight(contact.z), 1e-3f) << "wheel " << i << " stands on the stage";
    }
    const ZUN::GVector3 start = player->m_oReference.m_vPos;
    // The start values lie beyond any real height, so the first step sets both.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        player->GetDriverInput().cThrottle = 127;
        race.StepVehiclesPhysics(0.04f);
        race.StepRaceClock();
        const ZUN::GVector3& p = player->m_oReference.m_vPos;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        // Taking off the ground height at the bike's own z removes the climb of the road, so what
        // is left is how far the bike rises or sinks from its ride height.
        const float height = p.y - StageHeight(p.z) - player->RideHeight;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    EXPECT_GT(player->m_oReference.m_vPos.z - start.z, 2.0f) << "it pulls away up the road";
    EXPECT_GT(player->GetDistanceDriven(), 1.0f);
    EXPECT_LT(highest, 0.15f) << "not thrown up";
    EXPECT_GT(lowest, -0.15f);
    // The height component of the up axis is the cosine of the tilt, so above 0.9 means a tilt of
    // less than about 26 degrees.
    EXPECT_GT(player->m_oReference.m_mRotation.m[1][1], 0.9f) << "upright";
}

// The database's two bikes on the same stage: the Ardena M1 with the test bike's own older
// lean steering and sprung rider, the Boreal X2 with the handlebar steering and the rider
// body its settings lay over them. Each participant's set (the player's and the computer's)
// takes its bike's kinds, and both bikes pull away upright.
class SampleStageDatabaseBikeRace : public SampleStageRace, public ::testing::WithParamInterface<const char*> {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam can already be used
    // here, in time for SetUp.
    SampleStageDatabaseBikeRace()
    {
        vehicle = GetParam();
        playerMass = 150.0f;
        aiMass = 165.0f;
    }
};

TEST_P(SampleStageDatabaseBikeRace, EachBikeRidesWithItsOwnSteeringAndRiderKindAndPullsAway)
{
    const bool handlebar = std::string(GetParam()) == "BIKE_BOREAL_X2";
    for (int v = 0; v < 2; ++v) {
        CXR_PhysicsComponent* bike = race.GetVehicleManager()->GetVehicle(v)->GetPhysicsComponent();
        ASSERT_EQ(bike->GetWheelCount(), 2);
        const Physics::VehicleElement* handler = bike->FindElement(ZUN::CObjectId("InputHandler"));
        const Physics::VehicleElement* rider = bike->FindElement(ZUN::CObjectId("Rider"));
        // Each kind is asked for and its opposite ruled out. A missing element would give null in
        // both casts, and the expectation for the bike's own kind would then fail.
        EXPECT_EQ(dynamic_cast<const Physics::HandlebarBikeInputHandler*>(handler) != nullptr, handlebar) << v;
        EXPECT_EQ(dynamic_cast<const Physics::OldPhysicsBikeInputHandler*>(handler) != nullptr, !handlebar) << v;
        EXPECT_EQ(dynamic_cast<const Physics::PhysicsRider*>(rider) != nullptr, handlebar) << v;
        EXPECT_EQ(dynamic_cast<const Physics::MXRider*>(rider) != nullptr, !handlebar) << v;
    }
    player->PlaceOnGround({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    const ZUN::GVector3 start = player->m_oReference.m_vPos;
    for (int i = 0; i < 50; ++i) {
        player->GetDriverInput().cThrottle = 127;
        race.StepVehiclesPhysics(0.04f);
        race.StepRaceClock();
        const ZUN::GVector3& p = player->m_oReference.m_vPos;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
    // 50 steps of 0.04 s are 2 s, in which the bike must cover more than 2 m.
    EXPECT_GT(player->m_oReference.m_vPos.z - start.z, 2.0f) << "it pulls away up the road";
    EXPECT_GT(player->m_oReference.m_mRotation.m[1][1], 0.9f) << "upright";
}

// Each name becomes a run of its own with a new race. A bike added here needs its steering and
// rider kind settled by the comparison at the top of the test, which knows one handlebar bike by
// name.
INSTANTIATE_TEST_SUITE_P(SampleBikes, SampleStageDatabaseBikeRace, ::testing::Values("BIKE_ARDENA_M1", "BIKE_BOREAL_X2"));

} // namespace PhysicsComponentTest

namespace PhysicsComponentTest {

// The same race with every participant in the sample's Ardena S2: the test car's sets with
// its own laid over them, which turn its turbo on and make the computer drivers' car 150 kg
// heavier.
class SampleStageTurboRace : public SampleStageRace {
protected:
    // Only the computer's mass changes, 1350 + 150 = 1500. The player's car keeps the 1200 of the
    // test car.
    SampleStageTurboRace()
    {
        vehicle = "CAR_ARDENA_S2";
        aiMass = 1500.0f;
    }
};

TEST_F(SampleStageTurboRace, TheS2BuildsWithATurboThatBoostsUnderThrottleAndHoldsTheExhaustUpOffIt)
{
    for (int v = 0; v < 2; ++v) {
        CXR_PhysicsComponent* car = race.GetVehicleManager()->GetVehicle(v)->GetPhysicsComponent();
        // The settings come from the test car's folder although the participant drives another
        // vehicle. The turbo flag then shows that the vehicle's own settings were laid over them.
        EXPECT_STREQ(car->GetSettingsCar(), "TestCar") << v;
        EXPECT_TRUE(car->GetCurrentProperties().Engine.hasTurbo) << v;
        const Physics::TurboCharger* turbo = car->GetEngine().GetTurboCharger();
        ASSERT_NE(turbo, nullptr) << v;
        // The test car's turbo section holds: a tenth over the throttle at the turbine's top.
        EXPECT_FLOAT_EQ(turbo->GetProperties().m_powerGainPercentage, 0.1f) << v;
        EXPECT_FLOAT_EQ(turbo->GetProperties().m_antilagFlameMinRpm, 3000.0f) << v;
        EXPECT_FLOAT_EQ(car->GetCurrentProperties().Engine.fMaxTorque, 260.0f) << "the test car's engine";
    }
    player->PlaceOnGround({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f});
    const Physics::Engine& engine = player->GetEngine();
    const Physics::TurboCharger& turbo = *engine.GetTurboCharger();
    float boost = 0.0f;
    // 400 steps of 0.02 s give the turbine 8 s to spool up. The highest pressure is kept, as it
    // may drop again in between, for example at a gear change.
    for (int i = 0; i < 400; ++i) {
        player->GetDriverInput().cThrottle = 127;
        race.StepVehiclesPhysics(0.02f);
        race.StepRaceClock();
        boost = std::max(boost, engine.m_intakeManifoldPressure);
        EXPECT_EQ(engine.m_antiLagIntervention, 0.0f) << "no anti-lag at full throttle, step " << i;
    }
    EXPECT_GT(turbo.GetTurbineRpm(), 0.75f * turbo.GetProperties().m_maxRPM) << "the turbine spools up";
    EXPECT_GT(boost, 1.0f) << "the engine gets more than the throttle's own";
    // Off the throttle the anti-lag holds the exhaust at its target and reports how much it did.
    const float target = turbo.GetProperties().m_minExhaustPressure +
                         0.08f * (turbo.GetProperties().m_maxExhaustPressure - turbo.GetProperties().m_minExhaustPressure);
    int intervened = 0;
    for (int i = 0; i < 50; ++i) {
        player->GetDriverInput().cThrottle = 0;
        race.StepVehiclesPhysics(0.02f);
        race.StepRaceClock();
        // (The throttle falls below the anti-lag's quarter within the first steps.)
        if (engine.m_fThrottle < turbo.GetProperties().m_maxThrottleForAntiLag) {
            EXPECT_NEAR(engine.m_exhaustManifoldPressure, target, 1e-5f) << "step " << i;
            if (engine.m_antiLagIntervention > 0.0f) ++intervened;
        }
        const ZUN::GVector3& p = player->m_oReference.m_vPos;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
    // More than half of the 50 steps must report an intervention. A single push when the throttle
    // closes would not be enough.
    EXPECT_GT(intervened, 25) << "the anti-lag keeps acting while the throttle stays off";
}

} // namespace PhysicsComponentTest
