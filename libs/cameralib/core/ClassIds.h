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

// Ids of the smoothing categories that always blend ("*") and never blend ("!").
const ZUN::CObjectId& SmoothAlwaysId();
const ZUN::CObjectId& SmoothNeverId();

} // namespace cameralib
