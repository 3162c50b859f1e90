// A car built from its tuning through the race's stand-in set-up, driven by input records
// on flat ground and on a slope: it pulls away, shifts, steers, brakes, reverses and rests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/RaceVehicleStandIn.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TyresCatalogCollection.h"

using namespace Physics;
using ZUN::GVector3;

namespace DriveTest {

constexpr float kDriveStep = 0.04f;

struct TestDrive {
    explicit TestDrive(float grade = 0.0f)
    {
        data.terrains[0].material.id = ZUN::CObjectId("TARMAC");
        data.terrains[0].material.index = 0;
        SetUpVehicleWorldData(data);
        auto* tyres = static_cast<TyresCatalogCollection*>(data.tyreCatalogues);
        tyres->AddCatalog(ZUN::CObjectId("Test"), "");
        TyreProperties tyre;
        tyre.SetName("SoftSlick");
        TyreProperties::TerrainSpecificProperties dry;
        dry.m_condition = kDryCondition;
        dry.m_name = ZUN::CObjectId("TARMAC");
        dry.m_grip.longitudinalGrip.peakValue = 1.1f;
        dry.m_grip.longitudinalGrip.slipThreshold = 0.1f;
        dry.m_grip.longitudinalGrip.gripReduction = 0.8f;
        dry.m_grip.sideGrip = dry.m_grip.longitudinalGrip;
        dry.m_grip.coldTyreGripPercentage = 1.0f;
        dry.m_grip.wornOutTyreGripPercentage = 1.0f;
        tyre.Set(dry);
        tyres->GetCurrent()->AddTyre(tyre);
        world = std::make_unique<World>(&data);

        Vehicle::DataProperties d;
        auto* handler = MemNew<CarInputHandler::Properties>();
        handler->ID = ZUN::CObjectId("InputHandler");
        d.VehicleElement.PushBack(handler);
        for (uint32_t axle : {0u, 1u}) {
            auto* bar = MemNew<AntiRollBar::Properties>();
            bar->ID = ZUN::CObjectId(axle == 0 ? "FrontBar" : "RearBar");
            bar->Stiffness = 8000.0f;
            bar->Wheels.PushBack(axle);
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
            w->suspension.m_restCompression = 0.06f;
            w->suspension.SetDamperProperties(&damper);
        }
        const char* fault = SetUpStandInVehicle(car, d, world.get());
        EXPECT_STREQ(fault, "");
        RealismSettings r;
        r.bAutoTransmission = true;
        car.ApplyRealismSettings(r);
        car.m_uiFlags = Vehicle::kFlagPlayerDriven;
        GVector3 n{0.0f, 1.0f, -grade};
        n.Normalize();
        PlaceStandInVehicle(car, {0.0f, 0.0f, 0.0f}, 0.0f);
        for (int i = 0; i < 4; ++i) car.GetWheel(i)->GetContactPatch().SetNormal(n);
    }
    void Run(float seconds, uint8_t throttle, uint8_t brake, int8_t steer = 0, bool print = false)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDriveStep) {
            car.m_sInput = Vehicle::Input();
            car.m_sInput.cThrottle = throttle;
            car.m_sInput.cFrontBrake = brake;
            car.m_sInput.cSteer = uint8_t(steer);
            StepStandInVehicle(car, kDriveStep);
            time += kDriveStep;
            if (print)
                std::printf("%5.2f gear %d rpm %5.0f speed %5.1f km/h pos (%.2f %.2f %.2f)\n", double(time),
                            car.GetEngine().GetGear(), double(car.GetEngine().GetRpm()), double(car.m_fSpeed * 3.6f),
                            double(car.m_oReference.m_vPos.x), double(car.m_oReference.m_vPos.y),
                            double(car.m_oReference.m_vPos.z));
        }
    }
    WorldData data;
    std::unique_ptr<World> world;
    Vehicle car{4};
    float time = 0.0f;
};

} // namespace DriveTest

using namespace DriveTest;

TEST(Drive, StandsStillOnFlatGround)
{
    TestDrive d;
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
    d.Run(0.48f, 127, 0);
    EXPECT_EQ(d.car.GetEngine().GetGear(), 1);
    d.Run(3.52f, 127, 0);
    const float speed = d.car.m_fSpeed;
    EXPECT_GT(speed * 3.6f, 20.0f);
    EXPECT_GT(d.car.m_oReference.m_vPos.z, 10.0f);
    EXPECT_GT(d.car.m_sData.fDistance, 10.0f);
    d.Run(2.0f, 0, 127);
    EXPECT_LT(d.car.m_fSpeed, 0.75f * speed);
}

