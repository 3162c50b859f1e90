// A car built from its tuning through the race's stand-in set-up, driven by input records
// on flat ground and on a slope: it pulls away, shifts, steers, brakes, reverses and rests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DriveScript.h"
#include "libs/physics/ElectronicStabilityControl.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace Physics;
using ZUN::GVector3;

namespace DriveTest {

// Every drive here runs at 25 steps per second, and the band check is given the same step as the
// run it judges.
constexpr float kDriveStep = 0.04f;

// The library's test car's tuning.
Vehicle::DataProperties* LoadSampleTuning()
{
    ZUN::SetInstallRoot("/");
    // Options and install root are shared state, so both are reset before returning. The loaded
    // tuning, which can be null, belongs to the caller.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    auto* tuning = static_cast<Vehicle::DataProperties*>(
        XmlMetadataSerializer().LoadObject(QEL_PHYSICS_TEST_CAR, Vehicle::DataProperties::GetMetaClass()));
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
    return tuning;
}

// A car on a plane through the origin climbing by grade along +z (the sample stage climbs
// 2 %), with the sample's soft slick on tarmac.
struct TestDrive {
    // The order matters: terrain and grip are filled in before the world is built on them, the
    // tuning is changed before the car is set up from it, and placement comes after set-up.
    explicit TestDrive(float grade = 0.0f, bool sampleTuning = false,
                       const std::function<void(Vehicle::DataProperties&)>& change = {})
    {
        data.terrains[0].fFriction = 0.015f; // as the sample's tarmac
        PhysicsSample::TarmacGrip grip;
        grip.longitudinalPeak = 1.2f;
        grip.longitudinalReduction = 0.5f;
        grip.sideThreshold = 0.15f;
        grip.fullGripColdOrWorn = true;
        PhysicsSample::SetUpTarmacSoftSlick(data, "Test", grip);
        world = std::make_unique<World>(&data);

        Vehicle::DataProperties* tuning = sampleTuning ? LoadSampleTuning() : nullptr;
        if (sampleTuning) {
            EXPECT_NE(tuning, nullptr);
            if (!tuning) return;
        }
        Vehicle::DataProperties handMade = tuning ? Vehicle::DataProperties() : HandMadeTuning();
        // used names whichever tuning applies, so the change and the set-up below treat the loaded
        // and the hand-made one alike.
        Vehicle::DataProperties& used = tuning ? *tuning : handMade;
        if (change) change(used);
        // The set-up reports a fault as text, and an empty text means success. A loaded tuning is
        // needed up to this point and is released right after.
        const char* fault = SetUpTestVehicle(car, used, world.get());
        if (tuning) MemDeleteObject(tuning);
        EXPECT_STREQ(fault, "");
        RealismSettings r;
        // Run writes no gear request into its input, so the gear changes have to come from the
        // automatic transmission.
        r.bAutoTransmission = true;
        car.ApplyRealismSettings(r);
        car.m_uiFlags = Vehicle::kFlagPlayerDriven;
        // On a plane rising by grade along z the normal is (0, 1, -grade). For 0.02 its length is
        // slightly above 1, hence the normalising.
        GVector3 n{0.0f, 1.0f, -grade};
        n.Normalize();
        VehiclePlacement::PlaceAtRest(car, {0.0f, 0.0f, 0.0f}, 0.0f, n);
        for (int i = 0; i < 4; ++i) car.GetWheel(i)->GetContactPatch().SetTerrain(&data.terrains[0]);
    }
    static Vehicle::DataProperties HandMadeTuning()
    {
        Vehicle::DataProperties d;
        auto* handler = MemNew<CarInputHandler::Properties>();
        handler->ID = ZUN::CObjectId("InputHandler");
        d.VehicleElement.PushBack(handler);
        for (uint32_t axle : {0u, 1u}) {
            auto* bar = MemNew<AntiRollBar::Properties>();
            bar->ID = ZUN::CObjectId(axle == 0 ? "FrontBar" : "RearBar");
            bar->Stiffness = 8000.0f;
            bar->Wheels.PushBack(axle);
            // An axle's wheels are two apart in the index: 0 and 2 in front, 1 and 3 at the rear.
            bar->Wheels.PushBack(axle + 2);
            d.VehicleElement.PushBack(bar);
        }
        d.Vehicle.fMass = 1200.0f;
        d.Vehicle.fInertiaX = 1.2f;
        d.Vehicle.fInertiaY = 1.5f;
        d.Vehicle.fInertiaZ = 0.5f;
        d.Vehicle.fMinSteerRadius = 6.0f;
        d.Engine.fFinalRatio = 4.1f;
        DoubleSpeedDamper::Properties damper;
        damper.fSlowCompressionForceRate = 3000.0f;
        damper.fFastCompressionForceRate = 2000.0f;
        damper.fSlowExtensionForceRate = 3500.0f;
        damper.fFastExtensionForceRate = 2500.0f;
        damper.fCompressionMaxForce = 8000.0f;
        damper.fReboundMaxForce = 8000.0f;
        for (Wheel::Properties* w : {&d.Front, &d.Rear}) {
            w->fMass = 20.0f;
            w->fInertia = 1.2f;
            w->suspension.m_springStiffness = 40000.0f;
            w->suspension.m_maxCompression = 0.2f;
            // This is the compression that the standing test expects of all four suspensions.
            w->suspension.m_restCompression = 0.06f;
            w->suspension.SetDamperProperties(&damper);
        }
        return d;
    }
    void Run(float seconds, uint8_t throttle, uint8_t brake, int8_t steer = 0)
    {
        // The margin absorbs rounding in the summed time. 0.48 s is meant to be 12 steps, and a
        // sum that lands just below 0.48 would otherwise add a thirteenth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDriveStep) {
            // A new input for each step keeps values of the previous step from carrying over.
            car.m_sInput = Vehicle::Input();
            car.m_sInput.cThrottle = throttle;
            car.m_sInput.cFrontBrake = brake;
            car.m_sInput.cSteer = uint8_t(steer);
            VehicleStepper::Step(car, kDriveStep);
            time += kDriveStep;
        }
    }
    // Members are destroyed in reverse order, so the car goes before the world, and the world
    // before the data it was built on.
    WorldData data;
    std::unique_ptr<World> world;
    Vehicle car{4};
    float time = 0.0f;
};

DriveScript::Report RunSampleDrive(TestDrive& d)
{
    // When the environment variable is set, each step prints one line; otherwise the callback does
    // nothing. The report is the same either way.
    const char* trace = std::getenv("QEL_DRIVE_TRACE");
    return DriveScript::SampleDrive().Run(d.car, kDriveStep, [trace](const DriveScript::StepRecord& s) {
        if (trace)
            std::printf("%-10s %6.2f gear %2d rpm %5.0f %6.1f km/h (%6.2f %5.2f %6.2f) heading %6.3f\n", s.phase,
                        double(s.time), s.gear, double(s.rpm), double(s.speed), double(s.position.x), double(s.position.y),
                        double(s.position.z), double(s.heading));
    });
}

} // namespace DriveTest

using namespace DriveTest;

TEST(Drive, StandsStillOnFlatGround)
{
    TestDrive d;
    // The first second lets the car settle, so the five seconds after it measure creeping alone
    // and not the settling on the springs.
    d.Run(1.0f, 0, 0);
    const GVector3 p0 = d.car.m_oReference.m_vPos;
    d.Run(5.0f, 0, 0);
    const GVector3 p1 = d.car.m_oReference.m_vPos;
    EXPECT_LT((p1 - p0).Length(), 0.001f);
    EXPECT_EQ(d.car.GetEngine().GetGear(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(d.car.GetSuspension(i)->GetCompression(), 0.06f, 1e-3f);
}

TEST(Drive, PullsAwayInFirstAndBrakes)
{
    TestDrive d;
    // Twelve steps of throttle must be enough to leave neutral for first gear. The next call
    // brings the total to 4 s.
    d.Run(0.48f, 127, 0);
    EXPECT_EQ(d.car.GetEngine().GetGear(), 1);
    d.Run(3.52f, 127, 0);
    const float speed = d.car.m_fSpeed;
    EXPECT_GT(speed * 3.6f, 20.0f);
    EXPECT_GT(d.car.m_oReference.m_vPos.z, 10.0f);
    EXPECT_GT(d.car.m_sData.fDistance, 10.0f);
    d.Run(2.0f, 0, 127);
    // Two seconds of braking have to take off more than a quarter of the speed reached.
    EXPECT_LT(d.car.m_fSpeed, 0.75f * speed);
}



TEST(Drive, SampleScriptStaysInTheDriveBands)
{
    // The stage climbs 2 %; the car is placed leaning with it.
    TestDrive d(0.02f, true);
    const ZUN::GMatrix& r0 = d.car.m_oReference.m_mRotation;
    // Rows are the car's axes: up leans back to about (0, 1, -0.02) and forward rises to about (0,
    // 0.02, 1), which shows that the placement followed the slope.
    EXPECT_NEAR(r0.m[1][2], -0.02f, 1e-3f);
    EXPECT_NEAR(r0.m[2][1], 0.02f, 1e-3f);
    const DriveScript::Report r = RunSampleDrive(d);
    // BrokenBands lists the bands that were missed, so an empty text means that the drive met them
    // all.
    EXPECT_EQ(DriveScript::BrokenBands(r, kDriveStep), "");
    // In neutral on the slope it stays put; 60 km/h comes in first or second gear.
    EXPECT_LT(r.restMovement, 0.01f);
    EXPECT_LE(r.upShifts, 3);
}

TEST(Drive, BandsCatchABrokenCar)
{
    // change alters the tuning before the car is built, after acts on the finished car, and an
    // empty function is skipped. band is the text that must turn up among the broken bands.
    struct Case {
        const char* what;
        std::function<void(Vehicle::DataProperties&)> change;
        std::function<void(Vehicle&)> after;
        const char* band;
    };
    const Case cases[] = {
        {"an engine that does not run", {}, [](Vehicle& car) { car.GetEngine().SetSwitchedOff(true); }, "60 km/h"},
        {"a single gear", [](Vehicle::DataProperties& t) { t.Engine.iNumGears = 1; }, {}, "shift up"},
        {"no brakes", [](Vehicle::DataProperties& t) { t.Front.brakeForce = t.Rear.brakeForce = 0.0f; }, {}, "stop"},
        {"a steering lock of 120 degrees",
         [](Vehicle::DataProperties& t) { t.Vehicle.fMinSteerRadius = 1.2f; }, {}, "between the fences"},
    };
    for (const Case& c : cases) {
        TestDrive d(0.02f, true, c.change);
        if (c.after) c.after(d.car);
        const std::string broken = DriveScript::BrokenBands(RunSampleDrive(d), kDriveStep);
        // The text is searched for rather than compared, because one defect may break further
        // bands: a car without drive fails more than its speed band.
        EXPECT_NE(broken.find(c.band), std::string::npos) << c.what << ": broke only " << broken;
    }
}

// With no steering input nothing corrects a drift, so a small left-right imbalance in tyres,
// suspension or drive would add up over the 100 steps and show in heading or x.
TEST(Drive, RunsStraightWithoutSteering)
{
    TestDrive d(0.02f, true);
    d.Run(4.0f, 127, 0);
    EXPECT_GT(d.car.m_fSpeed * 3.6f, 60.0f);
    EXPECT_LT(std::fabs(DriveScript::Heading(d.car)), 0.005f);
    EXPECT_LT(std::fabs(d.car.m_oReference.m_vPos.x), 0.05f);
}

// The handling drives and their bands run on the race's own car (RaceCarDriveTest).
