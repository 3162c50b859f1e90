/*
 * Stores a part's rest matrix and builds each pose from it, so successive poses replace one
 * another and do not accumulate.
 */
#include "game3d/graphic_component/cockpit/PoseObject.h"

#include "game3d/graphic_component/gclib/BufferController.h"

namespace GCLib {

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}

void PoseObject::Bind(ZUN::CObject3d* bound)
{
    object = bound;
    rest = bound ? GetObjectDrivingMatrix(bound) : ZUN::GMatrix::IDENTITY;
}

void PoseObject::Apply(const ZUN::GMatrix& rotation) const
{
    if (!object) return;
    ZUN::GMatrix m;
    // With row vectors the left factor acts first: the part turns about its own origin, then rest
    // places it.
    D3DXMatrixMultiply(&m, &rotation, &rest);
    SetObjectMatrix(object, m);
}

ZUN::GMatrix RotationXDegrees(float degrees)
{
    ZUN::GMatrix r;
    D3DXMatrixRotationX(&r, degrees * kRadiansPerDegree);
    return r;
}

ZUN::GMatrix RotationYDegrees(float degrees)
{
    ZUN::GMatrix r;
    D3DXMatrixRotationY(&r, degrees * kRadiansPerDegree);
    return r;
}

} // namespace GCLib
