// The installation's race cameras, read from their sample file, following a car through a
// scripted drive: away from the start, through a bend, over a crest and a landing. The file
// holds the race's camera sets; the player's cameras are its "Game Cameras".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraRig.h"
#include "XmlFilesOnDisk.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/genericlib/Memory.h"

using namespace cameralib;

namespace {

const std::string kSampleCameras = QEL_SAMPLE_FILES "/Data/Cameras";

// The car's pose and motion at time t of the drive: 3 m/s² from rest for 10 s, curving
// left from the fifth second, airborne between 7 and 7.8 s.
struct Drive {
    float speed = 0.0f, yaw = 0.0f;
    ZUN::GVector3 at{0, 0, 0};
    float height = 0.0f;
    void Step(float t, float dt)
    {
        speed = std::min(3.0f * t, 30.0f);
        if (t > 5.0f) yaw += 0.25f * dt;
        at += ZUN::GVector3{std::sin(yaw), 0, std::cos(yaw)} * (speed * dt);
        height = (t > 7.0f && t < 7.8f) ? 4.0f * (t - 7.0f) * (7.8f - t) : 0.0f;
    }
};

} // namespace

TEST(SampleCameras, EveryRaceCameraFollowsTheScriptedDrive)
{
    camtest::XmlFilesOnDisk disk;
    ZUN::CGrowableArray<ZUN::TString> problems;
    CXR_Camera::SXR_Params* race = LoadCameraRecord((kSampleCameras + "/Cameras.xml").c_str(), &problems);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(problems.Count(), 0u);
    auto* sets = dynamic_cast<CXR_CameraSet::SXR_Params*>(race);
    ASSERT_NE(sets, nullptr);
    EXPECT_STREQ(sets->m_szCameraName, "Cameras");
    CXR_Camera::SXR_Params* game = nullptr;
    for (size_t i = 0; i < sets->psCameras.Count(); ++i) {
        if (sets->psCameras[i] && std::string(sets->psCameras[i]->m_szCameraName) == "Game Cameras") {
            game = sets->psCameras[i];
            sets->psCameras.RemoveAt(i);
            break;
        }
    }
    ASSERT_NE(game, nullptr);
    MemDeleteObject(race);
    race = game;
    camtest::CameraRig rig;
    ASSERT_TRUE(rig.mng.GetLibrary().LoadFile("CockpitAfx.xml", kSampleCameras.c_str()));
    rig.mng.GetLibrary().ComputeAll();
    rig.Add(race);
    rig.Start();
    CameraContext& c = rig.Context();
    c.targetState.id = ZUN::CObjectId("TestBike");
    rig.mng.BindVirtualCameras(rig.mng.GetLibrary());
    auto* set = static_cast<CXR_CameraSet*>(rig.mng.GetEntry(0));
    ASSERT_EQ(set->GetEntryCount(), 4u);
    EXPECT_EQ(set->GetEntry(0)->GetBehaviourCount(), 4u); // spring, collision, road shake, landing
    EXPECT_EQ(set->GetEntry(3)->GetBehaviourCount(), 2u); // lift over cars, lead
    const int modes[] = {CXR_Camera::MODE_REAR_FAR, CXR_Camera::MODE_INSIDE, CXR_Camera::MODE_COCKPIT,
                         CXR_Camera::MODE_REAR_NEAR};
    for (size_t camera = 0; camera < 4; ++camera) {
        set->RequestIndex(int(camera));
        Drive drive;
        float nearest = 1e9f, farthest = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            const float dt = 1.0f / 60.0f;
            drive.Step(frame * dt, dt);
            rig.car.speed = drive.speed;
            rig.car.Place(drive.yaw, drive.at + ZUN::GVector3{0, drive.height, 0});
            c.targetState.speed = drive.speed;
            c.targetState.velocity = ZUN::GVector3{std::sin(drive.yaw), 0, std::cos(drive.yaw)} * drive.speed;
            rig.Run(dt);
            const ZUN::GVector3 eye = c.position;
            ASSERT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z)) << camera;
            const float d = (eye - drive.at).Length();
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
            // Every camera looks towards the car's side of the world, never away from it.
            const ZUN::GVector3 look = c.interest - eye;
            const ZUN::GVector3 forward{std::sin(drive.yaw), 0, std::cos(drive.yaw)};
            if (camera != 0) EXPECT_GT(look.Dot(forward), 0.0f) << camera << " " << frame;
        }
        EXPECT_EQ(set->GetMode(), modes[camera]);
        // The in-car views stay within the car; the chase views behind it at a few metres.
        if (camera == 1 || camera == 2) EXPECT_LT(farthest, 2.0f) << camera;
        if (camera == 0 || camera == 3) {
            EXPECT_GT(nearest, 1.0f) << camera;
            EXPECT_LT(farthest, 12.0f) << camera;
        }
    }
    // The cockpit of the sample's test bike takes its own eye (under the rider's visor, just
    // ahead of his chest), shows the bike's cockpit and takes the dazement after effects.
    auto* cockpit = static_cast<CXR_PhysicCockpitCamera*>(set->GetEntry(2));
    EXPECT_FLOAT_EQ(cockpit->GetDamageAfx().m_Bloom.m_CLUT.m_fExposure, 2.5f);
    EXPECT_FLOAT_EQ(cockpit->GetLookBackAfx().m_Bloom.m_CLUT.m_fContrast, 0.6f);
    set->RequestIndex(2);
    rig.car.Place(0.0f, {0, 0, 0});
    c.secondaryTargetState.driverDazement = 1.0f;
    rig.Run(1.0f / 60.0f);
    EXPECT_NEAR(c.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.position.y, 1.12f, 1e-4f);
    EXPECT_NEAR(c.position.z, -0.02f, 1e-4f);
    EXPECT_TRUE(c.targetState.interiorVisible) << "the bike's cockpit shown";
    EXPECT_FLOAT_EQ(c.afx.m_Bloom.m_CLUT.m_fExposure, 2.5f);
    c.secondaryTargetState.driverDazement = 0.0f;
    // The Boreal X2's model has a record of its own, the same eye; a car's model the default,
    // the eye on the car's middle line between the crew.
    const struct {
        const char* model;
        float y, z;
    } models[] = {{"BorealX2", 1.12f, -0.02f}, {"TestCar", 0.6f, -0.3f}};
    for (const auto& m : models) {
        c.targetState.id = ZUN::CObjectId(m.model);
        rig.Run(1.0f / 60.0f);
        EXPECT_NEAR(c.position.y, m.y, 1e-4f) << m.model;
        EXPECT_NEAR(c.position.z, m.z, 1e-4f) << m.model;
        EXPECT_TRUE(c.targetState.interiorVisible) << m.model;
    }
}
