// Class ids of the camera library's record types: the 64-bit hash of the type name, one
// getter per name, worked out on first use and kept.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace cameralib {

const uint64_t& CameraClassId();        // "cameralib_Camera"
const uint64_t& CameraMngClassId();     // "cameralib_CameraMng"
const uint64_t& CameraSetClassId();     // "CameraSet"
const uint64_t& TimedCameraClassId();   // "TimedCamera"
const uint64_t& BehaviourClassId();     // "CamBehaviour"
const uint64_t& TargetProviderClassId(); // "TargetProvider"
const uint64_t& OldTvCameraClassId();   // "OldTvCamera"
const uint64_t& TvCameraSetClassId();   // "TvCameraSet"
const uint64_t& BehavVibrationClassId();    // "BehavVibration"
const uint64_t& BehavTargetNoiseClassId();  // "BehavTargetNoise"
const uint64_t& BehavAnticipationClassId(); // "BehavAnticipation"
const uint64_t& BehavMoverClassId();        // "BehavMover"
const uint64_t& BehavRollClassId();         // "BehavRoll"
const uint64_t& BehavRotationClassId();     // "BehavRotation"
const uint64_t& BehavZoomClassId();         // "BehavZoom"
const uint64_t& BehavReplayZoomClassId();   // "BehavReplayZoom"
const uint64_t& BehavAutoFocalClassId();    // "BehavAutoFocal"
const uint64_t& BehavExtraFocalClassId();   // "BehavExtraFocal"
const uint64_t& NearplaneAdjusterClassId(); // "NearplaneAdjuster"
const uint64_t& BehavQuickWatchClassId();   // "BehavQuickWatch"
const uint64_t& Behav2DQuickWatchClassId(); // "Behav2DQuickWatch"
const uint64_t& StillCameraClassId();       // "StillCamera"
const uint64_t& OrbitCameraClassId();       // "OrbitCamera"
const uint64_t& TargetProviderMxClassId();  // "TargetProviderMx"
const uint64_t& BehavSmorzerClassId();      // "BehavSmorzer"
const uint64_t& BehavLinearSmorzerClassId();   // "BehavLinearSmorzer"
const uint64_t& BehavAngularSmorzerClassId();  // "BehavAngularSmorzer"
const uint64_t& BehavInterestSmorzerClassId(); // "BehavInterestSmorzer"
const uint64_t& FallCameraClassId();           // "FallCamera"
const uint64_t& AnimatedCameraClassId();       // "AnimatedCamera"
const uint64_t& SimpleAnimatedCameraClassId(); // "SimpleAnimatedCamera"
const uint64_t& InternalCameraClassId();       // "InternalCamera"
const uint64_t& PhysicCockpitCameraClassId();  // "PhysicCockpitCamera"
const uint64_t& RearCameraClassId();           // "RearCamera"
const uint64_t& Tmx2001CameraClassId();        // "Tmx2001Camera"
const uint64_t& Tmx2001FallCameraClassId();    // "Tmx2001FallCamera"
const uint64_t& CelebrationCameraClassId();    // "CelebrationCamera"
const uint64_t& TimedCameraSetClassId();       // "TimedCameraSet"
const uint64_t& SplineCameraClassId();         // "SplineCamera"
const uint64_t& SplineTVCameraClassId();       // "SplineTVCamera"
const uint64_t& SplineAttachedCameraClassId(); // "SplineAttachedCamera"
const uint64_t& SplineCameraSetClassId();      // "SplineCameraSet"
const uint64_t& BehavCollisionClassId();           // "BehavCollision"
const uint64_t& BehavPhotoModeCollisionClassId();  // "BehavPhotoModeCollision"
const uint64_t& BehavNearRectCollisionClassId();   // "BehavNearRectCollision"
const uint64_t& BellEdgeEllipseCollisionClassId(); // "BellEdgeEllipseCollision"
const uint64_t& BehavObstacleReactorClassId();     // "BehavObstacleReactor"
const uint64_t& BehavShakeClassId();               // "BehavShake"
const uint64_t& BehavLandingShakeClassId();        // "BehavLandingShake"
const uint64_t& BehavBrakeAffectorClassId();       // "BehavBrakeAffector"

// Ids of the smoothing categories that always blend ("*") and never blend ("!").
const ZUN::CObjectId& SmoothAlwaysId();
const ZUN::CObjectId& SmoothNeverId();

} // namespace cameralib
