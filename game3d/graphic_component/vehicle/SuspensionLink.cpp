/*
 * Derives the damper's matrix from where the dummy lies in the damper's rest frame. SetUp must
 * come first, because it fixes the rest frame, its X axis and the rest length that Compute
 * measures against; Compute leaves its result in current.
 */
#include "game3d/graphic_component/vehicle/SuspensionLink.h"

#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/vehicle/BoneMath.h"

namespace GCLib {

using BoneMath::Row;

void SuspensionLink::SetUp(ZUN::CObject3d* damperObject, ZUN::CObject3d* dummyObject)
{
    if (initialised || !damperObject || !dummyObject) return;
    damper = damperObject;
    dummy = dummyObject;
    dummyController = BufferController::Get(dummy);
    damperController = BufferController::Get(damper);
    damperParentController = damper->GetParent() ? BufferController::Get(damper->GetParent()) : nullptr;
    rest = GetObjectDrivingMatrix(damper);
    restX = Row(rest, 0);
    // Needs rest to be stored already; the distance it yields becomes the reference for the
    // stretch.
    UpdateRelative();
    restLength = Row(relative, 3).Length();
    initialised = true;
}

const ZUN::GMatrix& SuspensionLink::UpdateRelative()
{
    ZUN::GMatrix w = ZUN::GMatrix::IDENTITY;
    if (dummyController) {
        if (const ZUN::GMatrix* world = dummyController->GetWorldMatrix()) w = *world;
    } else if (dummy) {
        w = GetObjectWorldMatrix(dummy);
    }
    ZUN::GMatrix p = ZUN::GMatrix::IDENTITY;
    if (damperParentController)
        if (const ZUN::GMatrix* world = damperParentController->GetWorldMatrix()) p = *world;
    ZUN::GMatrix frame, inverse;
    ZUN::GMatrix::Multiply(frame, rest, p);
    // A degenerate rest frame keeps the last relative placement.
    if (D3DXMatrixInverse(&inverse, nullptr, &frame)) ZUN::GMatrix::Multiply(relative, w, inverse);
    return relative;
}

const ZUN::GMatrix& SuspensionLink::Compute()
{
    UpdateRelative();
    const ZUN::GVector3 v = Row(relative, 3);
    const float l = v.Length();
    // Written as negated comparisons so that a NaN length also keeps the last matrix.
    if (!(l > 0.0f) || !(restLength > 0.0f)) return current;
    const ZUN::GVector3 y = v * (-1.0f / l);
    const float s = l / restLength;
    ZUN::GVector3 z;
    restX.Cross(z, y);
    ZUN::GMatrix b;
    b.SetAxes(restX, y, z, ZUN::GVector3{0.0f, 0.0f, 0.0f});
    ZUN::GMatrix scale = ZUN::GMatrix::IDENTITY;
    scale.m[1][1] = s;
    ZUN::GMatrix sb;
    // The scale comes first, so it acts along the damper's own Y before the turn: a rest length of
    // 0.5 and a distance of 0.6 stretch it by 1.2.
    ZUN::GMatrix::Multiply(sb, scale, b);
    ZUN::GMatrix::Multiply(current, sb, rest);
    return current;
}

} // namespace GCLib
