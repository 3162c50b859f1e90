/*
 * Loads camera records from XML test files and checks both the fields that were read and how
 * cameras made from them behave. Each test puts an XmlFilesOnDisk in place before it calls
 * LoadCameraRecord. The record comes back as the generic camera type and is cast to a concrete
 * SXR_Params to look at its fields. Three of the tests hand a record to a CameraRig, start it once
 * and then run it frame by frame, changing the pad or the car between frames and reading the view
 * from the context. A record given to the rig is not deleted by the test, while one that is only
 * inspected is freed with MemDeleteObject.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraRig.h"
#include "XmlFilesOnDisk.h"
#include "libs/cameralib/behaviours/BehavAngularSmorzer.h"
#include "libs/cameralib/behaviours/BehavInterestSmorzer.h"
#include "libs/cameralib/behaviours/BehavLinearSmorzer.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/behaviours/BehavSmorzer.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/cameras/FallCamera.h"
#include "libs/cameralib/cameras/OrbitCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/cameralib/targets/TargetProviderMx.h"

using namespace camtest;
using namespace cameralib;

namespace playerfiles {
// QEL_TEST_DATA has to expand to a string literal, because it is joined to "/files" by literal
// concatenation. The std::string type is what lets the tests append a file name with +.
const std::string kFiles = QEL_TEST_DATA "/files";
}

TEST(PlayerCameraFiles, FreeCameraRecordLoadsWithItsNestedInputs)
{
    XmlFilesOnDisk disk;
    // The joined path is a temporary that lives until the end of this full expression, so the
    // pointer from c_str() holds for the whole call but must not be kept after it.
    CXR_Camera::SXR_Params* record = LoadCameraRecord((playerfiles::kFiles + "/FreeCamera.xml").c_str());
    ASSERT_NE(record, nullptr);
    // A static_cast checks nothing at run time, so the class id is compared first. ASSERT leaves
    // the test on a mismatch, before the fields could be read through the wrong type.
    ASSERT_EQ(*record->GetClassId(), StillCameraClassId());
    const auto* still = static_cast<const CXR_StillCamera::SXR_Params*>(record);
    EXPECT_TRUE(still->m_bIncrementalMode);
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(still->m_sResetPosConfig.m_szCommandName, "ResetPos");
    EXPECT_FLOAT_EQ(still->m_sResetPosConfig.m_fThereshold, 0.25f);
    // The count is asserted before indexing. The checks below depend on the positions in the list:
    // mover 0, rotation 1, zoom 2, near plane adjuster 3.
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
    // This record never goes to a rig, so the test frees it itself.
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
    // Set after Start and before the first Run, because the zoom takes its starting value from the
    // view: 50 degrees is about 0.8727 rad, and the first frame must leave it there.
    c.verticalFov = 50.0f * 0.01745329238474369f;
    rig.Run();
    EXPECT_NEAR(c.position.z, -10.0f, 1e-4f);
    EXPECT_NEAR(c.verticalFov, 50.0f * 0.01745329238474369f, 1e-4f) << "the zoom starts from the view";
    // Compares the whole value, 7, so a further bit set would fail as well as a missing one.
    EXPECT_EQ(c.frameFlags, 1 | 2 | 4);
    // Forward on the left stick flies ahead, level, each frame further.
    rig.pad.Pin("MoveUp", 128);
    // Two frames at full scale carry the eye from z = -10 to -6, 4 units in all, while y stays at
    // 2.
    rig.Run();
    rig.Run();
    EXPECT_NEAR(c.position.z, -6.0f, 1e-3f);
    EXPECT_NEAR(c.position.y, 2.0f, 1e-4f);
    rig.pad.Pin("MoveUp", 0);
    // The right stick turns the view.
    rig.pad.Pin("TurnRight", 128);
    rig.Run();
    // The heading comes from the line of sight, not from the eye alone. With atan2(x, z), 0 looks
    // along +z and a positive angle turns towards +x; 57.29578 converts radians to degrees, so one
    // frame of full stick gives 3 degrees.
    const ZUN::GVector3 d = c.interest - c.position;
    EXPECT_NEAR(std::atan2(d.x, d.z) * 57.29578f, 3.0f, 1e-2f);
    rig.pad.Pin("TurnRight", 0);
    // Holding the trigger narrows the view: the near plane moves out, bounded at 3.
    rig.pad.Pin("ZoomIn", 128);
    // Only the direction and the bounds are checked after these five frames: a view narrower than
    // 50 degrees and a near plane above 1 and at most 3, the m_MaxNearPlane of this same file.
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
    // Masked with 2, so the other bits are free to be set or not, unlike the exact comparison in
    // the free camera test.
    EXPECT_EQ(rig.Context().frameFlags & 2, 2);
}

TEST(PlayerCameraFiles, ChaseAndFallCamerasLoadWithTheirProviderAndSmorzers)
{
    XmlFilesOnDisk disk;
    CXR_Camera::SXR_Params* chase = LoadCameraRecord((playerfiles::kFiles + "/Chase.xml").c_str());
    ASSERT_NE(chase, nullptr);
    // The provider is a nested record behind its own pointer, so it gets the same treatment as a
    // camera: null check, class id, then the cast.
    ASSERT_NE(chase->m_poTargetProvider, nullptr);
    ASSERT_EQ(*chase->m_poTargetProvider->GetClassId(), TargetProviderMxClassId());
    const auto* mx = static_cast<const CXR_TargetProviderMx::SXR_Params*>(chase->m_poTargetProvider);
    EXPECT_FLOAT_EQ(mx->m_fShiftDelta, 2.0f);
    EXPECT_FLOAT_EQ(mx->m_fHeightThreshold, 0.5f);
    EXPECT_TRUE(mx->m_bSuppressPitch);
    ASSERT_EQ(chase->m_oBehaviours.Count(), 4u);
    const auto* spring = static_cast<const CXR_BehavSmorzer::SXR_Params*>(chase->m_oBehaviours[0]);
    ASSERT_EQ(*spring->GetClassId(), BehavSmorzerClassId());
    EXPECT_FLOAT_EQ(spring->m_fNaturalFrequency, 1.5f);
    EXPECT_FLOAT_EQ(spring->m_vLocalPositionClamping.z, 2.0f);
    EXPECT_EQ(spring->m_sDependency.m_sInputName, "Speed");
    // The dependency is looked up by the name "Speed". The drive below uses 30, which lies under
    // this input end of 40.
    EXPECT_FLOAT_EQ(spring->m_sDependency.m_fInputEnd, 40.0f);
    EXPECT_EQ(*chase->m_oBehaviours[1]->GetClassId(), BehavLinearSmorzerClassId());
    EXPECT_FLOAT_EQ(static_cast<const CXR_BehavLinearSmorzer::SXR_Params*>(chase->m_oBehaviours[1])->m_fStartPositionHeight,
                    2.0f);
    EXPECT_FLOAT_EQ(static_cast<const CXR_BehavAngularSmorzer::SXR_Params*>(chase->m_oBehaviours[2])->m_fMaxYAngle,
                    40.0f);
    EXPECT_EQ(*chase->m_oBehaviours[3]->GetClassId(), BehavInterestSmorzerClassId());

    // Driven: the car turns and leans; the view stays finite, behind it and near it.
    CameraRig rig;
    rig.Add(chase);
    rig.Start();
    rig.car.speed = 30.0f;
    // 200 frames of 1/60 s are about 3.3 s. Each frame moves the car by (0.1, 0, 0.5), a length of
    // 0.51, or about 30.6 units a second, close to the speed of 30 set above. The last frame has i
    // = 199: yaw 0.796 rad at (19.9, 0, 99.5).
    for (int i = 0; i < 200; ++i) {
        rig.car.Place(0.004f * i, {0.1f * i, 0, 0.5f * i});
        // Place writes the axes anew, so the lean has to be put in after it on every pass, and
        // before Run.
        rig.car.matrix.m[0][1] = 0.1f; // a lean the chase frame levels
        rig.Run(1.0f / 60.0f);
    }
    const ZUN::GVector3 eye = rig.Context().position;
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    const ZUN::GVector3 car{rig.car.matrix.m[3][0], 0, rig.car.matrix.m[3][2]};
    // The car point has y = 0, so this distance includes the height of the eye. The next check
    // takes "behind" along world z, which works because the car drives towards +z.
    EXPECT_LT((eye - car).Length(), 12.0f);
    EXPECT_LT(eye.z, car.z);

    // The fall camera is only loaded, not run, so its record stays with the test and is freed at
    // the end.
    CXR_Camera::SXR_Params* fall = LoadCameraRecord((playerfiles::kFiles + "/Fall.xml").c_str());
    ASSERT_NE(fall, nullptr);
    ASSERT_EQ(*fall->GetClassId(), FallCameraClassId());
    const auto* f = static_cast<const CXR_FallCamera::SXR_Params*>(fall);
    EXPECT_EQ(f->m_eInterpolationType, filters::eCylindricalInterpolation);
    EXPECT_FLOAT_EQ(f->m_fTargetVelocityHalvingTime, 0.3f);
    EXPECT_FALSE(f->m_bStartFromTrackCenter);
    EXPECT_FLOAT_EQ(f->m_fDegFocal, 65.0f);
    MemDeleteObject(fall);
}
