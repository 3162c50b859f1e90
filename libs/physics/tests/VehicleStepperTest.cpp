// The vehicles' race step: the world moves a chassis it carries once, two chassis in one
// world meet, the controls act once per race step with its length, and how the step is cut
// into substeps does not change the drive.
#include "libs/physics/VehicleStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/VehicleElementInl.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/fuzz/SampleCar.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace VehicleStepperTest {

using namespace Physics;
using ZUN::GVector3;

// The sample installation's vehicle catalogue: its car's entry gives the chassis its box.
struct SampleCatalogue {
    SampleCatalogue()
    {
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        loaded = LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
    }
    ~SampleCatalogue() { VehiclePropertiesCatalog::GetInstance().Clear(); }
    SampleCatalogue(const SampleCatalogue&) = delete;
    SampleCatalogue& operator=(const SampleCatalogue&) = delete;
    bool loaded = false;
};

// Sample cars as the game ships them: the catalogue entry's chassis body in a Bullet world
// over open level tarmac, automatic gearbox and every aid on.
struct CarsInWorld {
    CarsInWorld()
    {
        PhysicsTest::EnsureBulletMemory();
        PhysicsTest::GridSpec spec;
        spec.cellsX = 20;
        spec.cellsZ = 110;
        spec.cellSize = 4.0f;
        spec.originX = -40.0f;
        spec.originZ = -20.0f;
        ground = PhysicsTest::MakeGridMap(spec);
        PhysicsSample::TarmacGrip grip;
        grip.fullGripColdOrWorn = true;
        PhysicsSample::SetUpTarmacSoftSlick(data, "Stepper", grip);
        world = MemNew<BulletWorld>(&data, BulletWorld::kDefaultPoolSize, BulletWorld::kDefaultPoolSize);
        world->SetFixedStep(0.04f);
        world->SetTerrain(ground.get());
    }
    ~CarsInWorld()
    {
        cars.clear();
        world->RemoveTerrain(ground.get());
        MemDeleteObject(world);
    }
    // A car at rest at (x, z) heading by the angle about y; null when it cannot be built.
    Vehicle* AddCar(float x, float z, float heading = 0.0f)
    {
        const Vehicle::DataProperties* tuning = PhysicsSample::SampleTuning();
        if (!catalogue.loaded || !tuning) return nullptr;
        cars.push_back(std::make_unique<Vehicle>(ZUN::CObjectId("TestCar")));
        Vehicle& car = *cars.back();
        const char* fault = SetUpTestVehicle(car, *tuning, world);
        EXPECT_STREQ(fault, "");
        if (*fault) return nullptr;
        car.ApplyRealismSettings(settings);
        car.m_uiFlags = Vehicle::kFlagPlayerDriven;
        if (!VehiclePlacement::PlaceOnTerrain(car, *ground, x, z, heading)) return nullptr;
        return &car;
    }
    // One race step of every car with the same input.
    void Step(uint8_t throttle, float dt = 0.04f, int substeps = 0)
    {
        std::vector<Vehicle*> all;
        for (auto& car : cars) {
            car->m_sInput = Vehicle::Input();
            car->m_sInput.cThrottle = throttle;
            all.push_back(car.get());
        }
        VehicleStepper::Step(world, all.data(), all.size(), dt, substeps);
    }

    // The player's aids: every one on.
    static RealismSettings AllAids()
    {
        RealismSettings r;
        r.bAutoTransmission = true;
        r.bAntilockBrakingSystem = true;
        r.bElectronicStabilityControl = true;
        r.eTractionControl = EXR_TRACTION_CTRL_MEDIUM;
        return r;
    }

    RealismSettings settings = AllAids();
    SampleCatalogue catalogue;
    std::unique_ptr<CXR_AdjMap> ground;
    WorldData data;
    BulletWorld* world = nullptr;
    std::vector<std::unique_ptr<Vehicle>> cars;
};

TEST(VehicleStepper, TheWorldMovesTheChassisItCarriesOnceEachRaceStep)
{
    CarsInWorld w;
    Vehicle* car = w.AddCar(0.0f, 0.0f);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetBody(), nullptr) << "the catalogue's box gives the chassis its body";
    EXPECT_TRUE(VehicleStepper::IsCarriedBy(*car, w.world));
    for (int i = 0; i < 75; ++i) w.Step(127);
    ASSERT_GT(car->m_fSpeed, 10.0f);
    // Each race step covers the mean of its speeds times its length, not twice that.
    for (int i = 0; i < 25; ++i) {
        const GVector3 before = car->m_oReference.m_vPos;
        const float v0 = car->m_oReference.m_vSpeed.z;
        w.Step(127);
        const float v1 = car->m_oReference.m_vSpeed.z;
        const float moved = car->m_oReference.m_vPos.z - before.z;
        EXPECT_NEAR(moved, 0.5f * (v0 + v1) * 0.04f, 0.03f * v1 * 0.04f) << "step " << i;
    }
    // The body and the frame agree: the frame is the body's pose after the world's step.
    GVector3 position;
    ZUN::GQuaternion orientation;
    car->GetBody()->GetPose(position, orientation);
    EXPECT_LT((position - car->m_oReference.m_vPos).Length(), 1e-3f);
}

TEST(VehicleStepper, TwoCarsInOneWorldCollide)
{
    CarsInWorld w;
    // Head on: one up the ground, the other down it, 40 m apart.
    Vehicle* up = w.AddCar(0.0f, 0.0f);
    Vehicle* down = w.AddCar(0.0f, 40.0f, 3.14159265f);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    struct Hits : VehicleCollisionsObserver {
        void OnCollision(const CollisionReport& r) override
        {
            if (r.otherObject == other) ++count;
        }
        const Object* other = nullptr;
        int count = 0;
    } hits;
    hits.other = down->GetBody();
    SubscriberHelper<VehicleCollisionsObserver> link(&hits);
    up->SubscribeCollisions(link);
    float closing = 0.0f;
    for (int steps = 0; steps < 150 && hits.count == 0; ++steps) {
        closing = up->m_oReference.m_vSpeed.z - down->m_oReference.m_vSpeed.z;
        w.Step(127);
    }
    ASSERT_GT(hits.count, 0) << "the chassis met";
    EXPECT_GT(closing, 15.0f) << "at speed";
    for (int i = 0; i < 10; ++i) w.Step(0);
    // Neither drove through the other: they stand a car's length apart, stopped by the hit.
    EXPECT_GT(down->m_oReference.m_vPos.z - up->m_oReference.m_vPos.z, 3.5f);
    EXPECT_LT(up->m_oReference.m_vSpeed.z - down->m_oReference.m_vSpeed.z, 0.3f * closing);
}

// An element that records what the step gives it.
class StepRecorder : public VehicleElement {
public:
    struct Properties : VehicleElement::Properties {
        VehicleElement* CreateElement(Vehicle& vehicle) const override
        {
            StepRecorder* e = MemNew<StepRecorder>();
            if (e) e->Init(vehicle, *this);
            return e;
        }
        VehicleElement::Properties* Clone() const override { return MemNew<Properties>(*this); }
    };
    void UpdateControls(float dt) override { controls.push_back(dt); }
    void UpdateForces() override { forces.push_back(GetVehicle()->GetStepLength()); }
    std::vector<float> controls, forces;
};

TEST(VehicleStepper, ControlsActOncePerRaceStepWithItsLengthAndForcesOncePerSubstep)
{
    PhysicsSample::SampleCar s;
    ASSERT_STREQ(s.fault, "");
    StepRecorder::Properties record;
    auto* recorder = static_cast<StepRecorder*>(record.CreateElement(s.car));
    ASSERT_NE(recorder, nullptr);
    s.car.GetElements().PushBack(recorder); // the car deletes it
    struct Case {
        float raceStep; // the race's step: 1 / "Frequency", shorter in slow motion
        int substeps;
    };
    for (const Case& c : {Case{0.04f, 0}, Case{0.02f, 0}, Case{0.04f, 16}, Case{0.005f, 0}}) {
        recorder->controls.clear();
        recorder->forces.clear();
        Vehicle* car = &s.car;
        VehicleStepper::Step(s.car.GetWorld(), &car, 1, c.raceStep, c.substeps);
        const int n = c.substeps > 0 ? c.substeps : Vehicle::SubStepCount(c.raceStep);
        ASSERT_EQ(recorder->controls.size(), 1u) << c.raceStep;
        EXPECT_FLOAT_EQ(recorder->controls[0], c.raceStep);
        ASSERT_EQ(recorder->forces.size(), size_t(n)) << c.raceStep;
        for (float h : recorder->forces) EXPECT_FLOAT_EQ(h, c.raceStep / float(n));
    }
}

// The speeds (km/h) after each race step of 20 s from rest at this throttle, every aid on,
// each race step cut into that many substeps.
std::vector<float> Launch(uint8_t throttle, int substeps)
{
    CarsInWorld w;
    Vehicle* car = w.AddCar(0.0f, 0.0f);
    std::vector<float> speeds;
    for (int i = 0; car && i < 500; ++i) {
        w.Step(throttle, 0.04f, substeps);
        speeds.push_back(car->m_fSpeed * 3.6f);
    }
    return speeds;
}

// Seconds until the speed first reaches kmh; -1 when it never does.
float TimeTo(const std::vector<float>& speeds, float kmh)
{
    for (size_t i = 0; i < speeds.size(); ++i)
        if (speeds[i] >= kmh) return 0.04f * float(i + 1);
    return -1.0f;
}

TEST(VehicleStepper, FourOrSixteenSubstepsDriveTheSameLaunch)
{
    for (const uint8_t throttle : {uint8_t(127), uint8_t(64)}) {
        const std::vector<float> four = Launch(throttle, 4), sixteen = Launch(throttle, 16);
        ASSERT_EQ(four.size(), 500u);
        ASSERT_EQ(sixteen.size(), 500u);
        // Full throttle: 0 to 100 km/h; half throttle: to four fifths of what it reaches.
        const float target = throttle == 127 ? 100.0f : 0.8f * sixteen.back();
        ASSERT_GT(target, 10.0f) << "half throttle moves the car";
        const float a = TimeTo(four, target), b = TimeTo(sixteen, target);
        ASSERT_GT(a, 0.0f) << int(throttle);
        ASSERT_GT(b, 0.0f) << int(throttle);
        EXPECT_NEAR(a, b, 0.01f * b) << "throttle " << int(throttle) << " to " << target << " km/h";
    }
}

} // namespace VehicleStepperTest
