#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraRig.h"
#include "XmlFilesOnDisk.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/cameras/OrbitCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/FileList.h"

using namespace camtest;
using namespace cameralib;

namespace playerfiles {
const std::string kFiles = QEL_TEST_DATA "/files";
}

TEST(PlayerCameraFiles, FreeCameraRecordLoadsWithItsNestedInputs)
{
    XmlFilesOnDisk disk;
    CXR_Camera::SXR_Params* record = LoadCameraRecord((playerfiles::kFiles + "/FreeCamera.xml").c_str());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(*record->GetClassId(), StillCameraClassId());
    const auto* still = static_cast<const CXR_StillCamera::SXR_Params*>(record);
    EXPECT_TRUE(still->m_bIncrementalMode);
    EXPECT_STREQ(still->m_sResetPosConfig.m_szCommandName, "ResetPos");
    EXPECT_FLOAT_EQ(still->m_sResetPosConfig.m_fThereshold, 0.25f);
    ASSERT_EQ(record->m_oBehaviours.Count(), 4u);
    const auto* mover = static_cast<const CXR_BehavMover::SXR_Params*>(record->m_oBehaviours[0]);
    ASSERT_EQ(*mover->GetClassId(), BehavMoverClassId());
    EXPECT_EQ(mover->m_sFrontMoveConfig.m_szNegativeCmdName, "MoveDown");
    EXPECT_FLOAT_EQ(mover->m_sFrontMoveConfig.m_fMaxValue, 2.0f);
    EXPECT_TRUE(mover->m_bUseWorldUp);
    const auto* rotation = static_cast<const CXR_BehavRotation::SXR_Params*>(record->m_oBehaviours[1]);
    ASSERT_EQ(*rotation->GetClassId(), BehavRotationClassId());
    EXPECT_FLOAT_EQ(rotation->m_fMaxDegAngleWithHorizon, 60.0f);
    EXPECT_FLOAT_EQ(rotation->m_fMinDegAngleWithHorizon, -80.0f);
    EXPECT_STREQ(rotation->m_s90DegreeSwitch.m_szCommandName, "Quarter");
    const auto* zoom = static_cast<const CXR_BehavZoom::SXR_Params*>(record->m_oBehaviours[2]);
    ASSERT_EQ(*zoom->GetClassId(), BehavZoomClassId());
    EXPECT_TRUE(zoom->PreserveInitialValue);
    EXPECT_TRUE(zoom->m_sZoomControl.m_bCumulative);
    const auto* adjuster = static_cast<const CXR_NearplaneAdjuster::SXR_Params*>(record->m_oBehaviours[3]);
    EXPECT_FLOAT_EQ(adjuster->m_MaxNearPlane, 3.0f);
    MemDeleteObject(record);
}

TEST(PlayerCameraFiles, LoadedFreeCameraFliesTurnsAndZoomsWithThePad)
{
    XmlFilesOnDisk disk;
    CameraRig rig;
    CXR_Camera::SXR_Params* record = LoadCameraRecord((playerfiles::kFiles + "/FreeCamera.xml").c_str());
    ASSERT_NE(record, nullptr);
    rig.Add(record);
    rig.Start();
    CameraContext& c = rig.Context();
    c.verticalFov = 50.0f * 0.01745329238474369f;
    rig.Run();
    EXPECT_NEAR(c.position.z, -10.0f, 1e-4f);
    EXPECT_NEAR(c.verticalFov, 50.0f * 0.01745329238474369f, 1e-4f) << "the zoom starts from the view";
    EXPECT_EQ(c.frameFlags, 1 | 2 | 4);
    // Forward on the left stick flies ahead, level, each frame further.
    rig.pad.Pin("MoveUp", 128);
    rig.Run();
    rig.Run();
    EXPECT_NEAR(c.position.z, -6.0f, 1e-3f);
    EXPECT_NEAR(c.position.y, 2.0f, 1e-4f);
    rig.pad.Pin("MoveUp", 0);
    // The right stick turns the view.
    rig.pad.Pin("TurnRight", 128);
    rig.Run();
    const ZUN::GVector3 d = c.interest - c.position;
    EXPECT_NEAR(std::atan2(d.x, d.z) * 57.29578f, 3.0f, 1e-2f);
    rig.pad.Pin("TurnRight", 0);
    // Holding the trigger narrows the view: the near plane moves out, bounded at 3.
    rig.pad.Pin("ZoomIn", 128);
    for (int frame = 0; frame < 5; ++frame) rig.Run();
    EXPECT_LT(c.verticalFov, 50.0f * 0.01745329238474369f);
    EXPECT_GT(c.nearPlane, 1.0f);
    EXPECT_LE(c.nearPlane, 3.0f);
}

TEST(PlayerCameraFiles, OrbitRecordKeepsKeysTheCameraDoesNotRead)
{
    XmlFilesOnDisk disk;
    CameraRig rig;
    CXR_Camera::SXR_Params* record = LoadCameraRecord((playerfiles::kFiles + "/Orbit.xml").c_str());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(*record->GetClassId(), OrbitCameraClassId());
    const auto* orbit = static_cast<const CXR_OrbitCamera::SXR_Params*>(record);
    EXPECT_FLOAT_EQ(orbit->m_fMinHorizontalAngle, -90.0f);
    EXPECT_FLOAT_EQ(orbit->m_vLinearVelocity.x, 1.0f);
    rig.Add(record);
    rig.Start();
    rig.Run();
    EXPECT_NEAR(rig.Context().position.x, 8.0f, 1e-4f) << "starts on its default side at its distance";
    EXPECT_EQ(rig.Context().frameFlags & 2, 2);
}
