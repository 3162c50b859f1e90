// A bike's fork damper between its two mounts: the damper keeps its rest frame, turns its Y
// axis away from the dummy object at the other mount and stretches along it by the ratio
// of the current distance to the rest one.
#pragma once
#include "platform/engine/Math.h"

namespace ZUN {
class CObject3d;
}

namespace GCLib {

class BufferController;

struct SuspensionLink {
    ZUN::CObject3d* damper = nullptr;
    ZUN::CObject3d* dummy = nullptr;
    float restLength = 0.0f;
    BufferController* damperController = nullptr;
    BufferController* damperParentController = nullptr;
    BufferController* dummyController = nullptr;
    ZUN::GMatrix current = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix relative = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix rest = ZUN::GMatrix::IDENTITY;
    ZUN::GVector3 restX{1.0f, 0.0f, 0.0f};
    bool initialised = false;

    // Takes both mounts and the damper's rest frame once; nothing when already set up or
    // either object is missing.
    void SetUp(ZUN::CObject3d* damperObject, ZUN::CObject3d* dummyObject);
    // The dummy's placement in the damper's rest frame, stored and returned.
    const ZUN::GMatrix& UpdateRelative();
    // The damper's local matrix for the dummy's present place. With the dummy on the
    // damper's origin (or a rest length of 0) the last matrix is kept.
    const ZUN::GMatrix& Compute();
};

} // namespace GCLib
