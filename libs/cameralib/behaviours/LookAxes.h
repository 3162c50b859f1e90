// What the roll and rotation behaviours share: activating their axes (with the vertical
// axis inverted when the player asked for it) and the turn of a vector about the eye.
#pragma once
#include "libs/cameralib/targets/ExtendedInput.h"
#include "libs/cameralib/targets/ToogleInput.h"
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

// Activates the turn and tilt axes; the tilt commands are swapped when the manager says
// the player inverted the vertical axis.
void ActivateLookAxes(CameraContext& context, CXR_ExtendedInput& horizontal, const CXR_ExtendedInput::SXR_Params& h,
                      CXR_ExtendedInput& vertical, const CXR_ExtendedInput::SXR_Params& v);

// The frame of a look vector d: side = cross(u', d) and vertical = u' |d|, u' being the up
// made perpendicular to d.
void LookFrame(const ZUN::GVector3& up, const ZUN::GVector3& d, ZUN::GVector3& side, ZUN::GVector3& vertical);

// The quarter-turn button and the roll axis applied about the vertical (or world up).
void ApplyRoll(CameraContext& context, CXR_ToogleInput& button, bool& switched, CXR_ExtendedInput& roll,
               bool forceUp, const ZUN::GVector3& vertical);

} // namespace cameralib
