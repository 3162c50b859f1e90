// A cockpit part the hands move (handbrake lever, gear paddles or stick, a bike's levers and
// throttle grip): its rest pose when it was bound, and the rotation that moves it from there.
#pragma once
#include "platform/engine/Math.h"
#include "platform/render/Object3d.h"

namespace GCLib {

struct PoseObject {
    ZUN::GMatrix rest = ZUN::GMatrix::IDENTITY;
    ZUN::CObject3d* object = nullptr; // null when not bound

    // Binds the object in its present driving pose (the identity for a null object).
    void Bind(ZUN::CObject3d* bound);
    // The bound object's matrix becomes rotation x rest (buffered; a controller is attached
    // to an object without one).
    void Apply(const ZUN::GMatrix& rotation) const;
};

// Rotations by an angle in degrees about one axis.
ZUN::GMatrix RotationXDegrees(float degrees);
ZUN::GMatrix RotationYDegrees(float degrees);

} // namespace GCLib
