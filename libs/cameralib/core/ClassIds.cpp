/*
 * Turns each record type's name into a 64-bit id by hashing it, so records can be told apart by
 * comparing numbers. One macro writes all the class getters; the two smoothing ids are objects
 * built from one-character strings. Each value is made inside its getter on the first call and
 * kept, so other files may ask for it while their own static objects are still being set up, as
 * LibraryStartup.cpp does with the smoothing ids.
 */
#include "libs/cameralib/core/ClassIds.h"

#include "platform/engine/Hash.h"

namespace cameralib {

// The local static is initialised once, even when several threads make the first call together. A
// namespace-scope constant would not do: initialisation order across source files is not fixed, so
// an early caller could read 0. The getter returns a reference to that one static, so its address
// stays the same throughout the run.
#define CAMERALIB_CLASS_ID(getter, name)                  \
    const uint64_t& getter()                              \
    {                                                     \
        static const uint64_t id = ZUN::Hash64(name);     \
        return id;                                        \
    }

// The id depends on the string alone, not on the getter's name: BehaviourClassId hashes
// "CamBehaviour", and the first two strings carry a prefix that the others lack. Editing a string
// changes the id, and with it the outcome of comparisons such as the one ApplyTo makes for the
// cockpit camera. Two entries with the same string would get equal ids and could no longer be told
// apart.
CAMERALIB_CLASS_ID(CameraClassId, "cameralib_Camera")
CAMERALIB_CLASS_ID(CameraMngClassId, "cameralib_CameraMng")
CAMERALIB_CLASS_ID(CameraSetClassId, "CameraSet")
CAMERALIB_CLASS_ID(TimedCameraClassId, "TimedCamera")
CAMERALIB_CLASS_ID(BehaviourClassId, "CamBehaviour")
CAMERALIB_CLASS_ID(TargetProviderClassId, "TargetProvider")
CAMERALIB_CLASS_ID(OldTvCameraClassId, "OldTvCamera")
CAMERALIB_CLASS_ID(AfxTimeLineBehavClassId, "AfxTimeLineBehav")
CAMERALIB_CLASS_ID(AfxCorrectionBehaviourClassId, "AfxCorrectionBehaviour")
CAMERALIB_CLASS_ID(GetAfxModifierId, "AfxModifier")
CAMERALIB_CLASS_ID(TvCameraSetClassId, "TvCameraSet")
CAMERALIB_CLASS_ID(BehavVibrationClassId, "BehavVibration")
CAMERALIB_CLASS_ID(BehavTargetNoiseClassId, "BehavTargetNoise")
CAMERALIB_CLASS_ID(BehavAnticipationClassId, "BehavAnticipation")
CAMERALIB_CLASS_ID(BehavMoverClassId, "BehavMover")
CAMERALIB_CLASS_ID(BehavRollClassId, "BehavRoll")
CAMERALIB_CLASS_ID(BehavRotationClassId, "BehavRotation")
CAMERALIB_CLASS_ID(BehavZoomClassId, "BehavZoom")
CAMERALIB_CLASS_ID(BehavReplayZoomClassId, "BehavReplayZoom")
CAMERALIB_CLASS_ID(BehavAutoFocalClassId, "BehavAutoFocal")
CAMERALIB_CLASS_ID(BehavExtraFocalClassId, "BehavExtraFocal")
CAMERALIB_CLASS_ID(NearplaneAdjusterClassId, "NearplaneAdjuster")
CAMERALIB_CLASS_ID(BehavQuickWatchClassId, "BehavQuickWatch")
CAMERALIB_CLASS_ID(Behav2DQuickWatchClassId, "Behav2DQuickWatch")
CAMERALIB_CLASS_ID(StillCameraClassId, "StillCamera")
CAMERALIB_CLASS_ID(OrbitCameraClassId, "OrbitCamera")
CAMERALIB_CLASS_ID(TargetProviderMxClassId, "TargetProviderMx")
CAMERALIB_CLASS_ID(BehavSmorzerClassId, "BehavSmorzer")
CAMERALIB_CLASS_ID(BehavLinearSmorzerClassId, "BehavLinearSmorzer")
CAMERALIB_CLASS_ID(BehavAngularSmorzerClassId, "BehavAngularSmorzer")
CAMERALIB_CLASS_ID(BehavInterestSmorzerClassId, "BehavInterestSmorzer")
CAMERALIB_CLASS_ID(FallCameraClassId, "FallCamera")
CAMERALIB_CLASS_ID(AnimatedCameraClassId, "AnimatedCamera")
CAMERALIB_CLASS_ID(SimpleAnimatedCameraClassId, "SimpleAnimatedCamera")
CAMERALIB_CLASS_ID(InternalCameraClassId, "InternalCamera")
CAMERALIB_CLASS_ID(PhysicCockpitCameraClassId, "PhysicCockpitCamera")
CAMERALIB_CLASS_ID(RearCameraClassId, "RearCamera")
CAMERALIB_CLASS_ID(Tmx2001CameraClassId, "Tmx2001Camera")
CAMERALIB_CLASS_ID(Tmx2001FallCameraClassId, "Tmx2001FallCamera")
CAMERALIB_CLASS_ID(CelebrationCameraClassId, "CelebrationCamera")
CAMERALIB_CLASS_ID(TimedCameraSetClassId, "TimedCameraSet")
CAMERALIB_CLASS_ID(SplineCameraClassId, "SplineCamera")
CAMERALIB_CLASS_ID(SplineTVCameraClassId, "SplineTVCamera")
CAMERALIB_CLASS_ID(SplineAttachedCameraClassId, "SplineAttachedCamera")
CAMERALIB_CLASS_ID(SplineCameraSetClassId, "SplineCameraSet")
CAMERALIB_CLASS_ID(BehavCollisionClassId, "BehavCollision")
CAMERALIB_CLASS_ID(BehavPhotoModeCollisionClassId, "BehavPhotoModeCollision")
CAMERALIB_CLASS_ID(BehavNearRectCollisionClassId, "BehavNearRectCollision")
CAMERALIB_CLASS_ID(BellEdgeEllipseCollisionClassId, "BellEdgeEllipseCollision")
CAMERALIB_CLASS_ID(BehavObstacleReactorClassId, "BehavObstacleReactor")
CAMERALIB_CLASS_ID(BehavShakeClassId, "BehavShake")
CAMERALIB_CLASS_ID(BehavLandingShakeClassId, "BehavLandingShake")
CAMERALIB_CLASS_ID(BehavBrakeAffectorClassId, "BehavBrakeAffector")
CAMERALIB_CLASS_ID(VcrPlayerCameraClassId, "VcrPlayerCamera")
CAMERALIB_CLASS_ID(BehavVcrPlayerClassId, "BehavVcrPlayer")
CAMERALIB_CLASS_ID(BehavRecorderClassId, "BehavRecorder")
CAMERALIB_CLASS_ID(PlaylistSetClassId, "PlaylistSet")
CAMERALIB_CLASS_ID(PlaylistCameraClassId, "PlaylistCamera")
CAMERALIB_CLASS_ID(CameraReferenceSetClassId, "CameraReferenceSet")
CAMERALIB_CLASS_ID(BehavAnimOffsetClassId, "BehavAnimOffset")
CAMERALIB_CLASS_ID(BehavAnimPositionClassId, "BehavAnimPosition")
CAMERALIB_CLASS_ID(BehavAnimZoomClassId, "BehavAnimZoom")
CAMERALIB_CLASS_ID(BehavCameraSwitchClassId, "BehavCameraSwitch")
CAMERALIB_CLASS_ID(BehavCameraModifierClassId, "BehavCameraModifier")
CAMERALIB_CLASS_ID(ExternalSetBehavClassId, "ExternalSetBehav")

#undef CAMERALIB_CLASS_ID

const ZUN::CObjectId& SmoothAlwaysId()
{
    // Built on the first call, so the id is ready whenever a caller asks, before main included.
    static const ZUN::CObjectId id("*");
    return id;
}

const ZUN::CObjectId& SmoothNeverId()
{
    // A separate static from the one above, so either id can be asked for first.
    static const ZUN::CObjectId id("!");
    return id;
}

} // namespace cameralib
