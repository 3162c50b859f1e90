/*
 * Checks what the camera library has in place by the time a test body runs. One test looks up
 * class names in the metadata registry, the other reads the started flag, the log path, the number
 * of schema sections and several identifier hashes. Neither calls a start-up function first, so
 * the state they read has to come about without their help. Both only query shared global state,
 * so they can run in either order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/cameralib/afx/AfterEffectsSchema.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/LibraryStartup.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "platform/engine/Hash.h"

using namespace cameralib;

// Every parameter record of the library, by its reflected name, in link order.
TEST(CameraLibraryStartup, EveryRecordClassIsRegisteredByNameBeforeAnyUse)
{
    // The strings are lookup keys and must match the registered spelling exactly, which is not
    // uniform: some carry cameralib::, some put :: before SXR_Params, and others are bare names.
    // Lookups go one name at a time, so the order of the list has no effect on the result.
    const char* const names[] = {
        "Behaviour",
        "TargetProvider",
        "Camera",
        "CXR_BehaviourManagerParams",
        "cameralib::CXR_AnimatedCamera::SXR_Params",
        "cameralib::CXR_TargetProviderMxSXR_Params",
        "cameralib::CXR_BehavAnticipationSXR_Params",
        "cameralib::CXR_BehavCollisionSXR_Params",
        "cameralib::CXR_BehavPhotoModeCollisionSXR_Params",
        "cameralib::CXR_BehavNearRectCollisionSXR_Params",
        "cameralib::CXR_ExternalSetBehavSXR_Params",
        "cameralib::CXR_Input::SXR_Params",
        "cameralib::CXR_ExtendedInput::SXR_Params",
        "cameralib::CXR_ToogleInput::SXR_Params",
        "cameralib::CXR_BehavMoverSXR_Params",
        "cameralib::CXR_BehavObstacleReactorSXR_Params",
        "cameralib::CXR_BehavReplayZoomSXR_Params",
        "cameralib::CXR_NearplaneAdjusterSXR_Params",
        "cameralib::CXR_BehavRollSXR_Params",
        "cameralib::CXR_BehavShakeSXR_Params",
        "cameralib::CXR_BehavSmorzerSXR_Params",
        "cameralib::CXR_BehavAngularSmorzerSXR_Params",
        "cameralib::CXR_BehavLandingShakeSXR_Params",
        "cameralib::CXR_BehavInterestSmorzerSXR_Params",
        "cameralib::CXR_BehavLinearSmorzerSXR_Params",
        "cameralib::CXR_BehavTargetNoiseSXR_Params",
        "cameralib::CXR_BehavCameraSwitchSXR_Params",
        "cameralib::CXR_BehavVibrationSXR_Params",
        "cameralib::CXR_BehavZoomSXR_Params",
        "cameralib::CXR_BellEdgeEllipseCollisionSXR_Params",
        "cameralib::CXR_BehavExtraFocalSXR_Params",
        "cameralib::CXR_CameraSetSXR_Params",
        "CameraReference",
        "cameralib::CXR_CameraReferenceSetSXR_Params",
        "cameralib::CXR_FallCameraSXR_Params",
        "cameralib::CXR_CelebrationCameraSXR_Params",
        "cameralib::CXR_GameCamera::SXR_ModelParams",
        "cameralib::CXR_GameCameraSXR_Params",
        "cameralib::CXR_RearCameraSXR_Params",
        "Vibration",
        "cameralib::CXR_InternalCameraSXR_Params",
        "cameralib::CXR_SplineCameraSXR_Params",
        "cameralib::CXR_SplineTVCameraSXR_Params",
        "CXR_SplineTVCamera::ExportParams",
        "cameralib::CXR_PhysicCockpitCameraSXR_Params",
        "cameralib::CXR_Tmx2001CameraSXR_Params",
        "cameralib::CXR_OrbitCameraSXR_Params",
        "cameralib::CXR_BehavQuickWatchSXR_Params",
        "cameralib::CXR_Behav2DQuickWatchSXR_Params",
        "cameralib::CXR_StillCameraSXR_Params",
        "TvCameraKeyFrame",
        "cameralib::CXR_OldTvCameraSXR_Params",
        "cameralib::CXR_OldTvCameraSetSXR_Params",
        "RenderLib::CXR_AfterEffectsConfig",
        "cameralib::CXR_BehavRotationSXR_Params",
        "cameralib::CXR_BehavRecorderSXR_Params",
        "TimedCamera",
        "cameralib::CXR_TimedCameraSetSXR_Params",
        "cameralib::CXR_VcrPlayerCameraSXR_Params",
        "cameralib::CXR_AfxModifierSXR_Params",
        "cameralib::CXR_BehavCameraModifierSXR_Params",
        "cameralib::CXR_BehavAutoFocalSXR_Params",
        "cameralib::CXR_BehavBrakeAffectorSXR_Params",
        "CXR_NoiseFunction::SXR_Params",
        "CXR_FunctionalDependency::SXR_Params",
        "cameralib::CXR_AfxTimeLineBehavSXR_Params",
        "AfxTimeLineBehavNode",
        "AfxTimeLineBehav",
        "SplineCameraSet",
        "SplineAttachedCamera",
        "AnimOffset",
        "AnimPosition",
        "AnimZoom",
        "BehavVcrPlayer",
        "KeyFramedFunction_GVector3",
        "KeyFramedFunction_GVector3_KeyFrame",
        "KeyFramedFunction_GReal",
        "KeyFramedFunction_GReal_KeyFrame",
        "AfxCorrectionBehaviourParameter",
        "cameralib::CXR_Tmx2001FallCameraSXR_Params",
        "cameralib::CXR_AfxCorrectionBehaviourSXR_Params",
        "FileCamera",
        "FileList",
    };
    // Dividing the array size by the size of one pointer gives the number of entries, so adding or
    // dropping a name stops the build until the 83 is changed too. It guards only this list: a
    // class that is registered but not listed goes unnoticed.
    static_assert(sizeof names / sizeof names[0] == 83);
    // Misses are collected instead of ending the loop at the first, so one run reports how many
    // names are absent and which comes first in list order.
    std::vector<std::string> missing;
    for (const char* name : names)
        if (!ZUN::Metadata::FindClass(name)) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " not registered, first " << (missing.empty() ? "" : missing[0]);
    // These three are looked up outside the array, so they do not count towards the 83.
    for (const char* name : {"CamSpecialCollisionRange", "SplineParameterSpecializer", "CamGlobalSettings"})
        EXPECT_NE(ZUN::Metadata::FindClass(name), nullptr) << name;
    // The counter-check: a FindClass that returned something for whatever it was given would pass
    // the lookups above. The invented name has the usual prefix and ending, so matching on those
    // alone would fail here.
    EXPECT_EQ(ZUN::Metadata::FindClass("cameralib::CXR_NoSuchThingSXR_Params"), nullptr);
}

// Pins fixed values, so a deliberate change to the schema's section count or to an identifier's
// source string has to be made here as well.
TEST(CameraLibraryStartup, IdsSchemaAndLogAreSetUpBeforeTheEntry)
{
    EXPECT_TRUE(IsLibraryStarted());
    EXPECT_STREQ(CameraLibLog().Path(), "/CAMERALIB");
    EXPECT_EQ(AfterEffectsSchema::Get().GetSectionCount(), 12u);
    EXPECT_EQ(SmoothAlwaysId(), ZUN::CObjectId("*"));
    EXPECT_EQ(SmoothNeverId(), ZUN::CObjectId("!"));
    // The comparison with CObjectId("*") would still hold if that constructor hashed differently,
    // since both sides would change together. This one ties the 64-bit value to Hash64 itself.
    EXPECT_EQ(SmoothAlwaysId().Get64(), ZUN::Hash64("*"));
    EXPECT_EQ(GetAfxModifierId(), ZUN::Hash64("AfxModifier"));
    // The hashed text is the same bare name that the registry list above contains, without the
    // cameralib:: prefix.
    EXPECT_EQ(AfxTimeLineBehavClassId(), ZUN::Hash64("AfxTimeLineBehav"));
}
