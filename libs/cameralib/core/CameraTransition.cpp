/*
 * Blends one camera's view into the next by easing it in the target's own axes, so a moving target
 * carries the blend along. StartTransition freezes the outgoing view, both in the world and local
 * to the target's previous matrix. StepTransition then expects the context to hold the incoming
 * camera's finished view for the frame and overwrites it with the mix. A negative elapsed means
 * idle, and both methods go by it.
 */
#include "libs/cameralib/core/CameraTransition.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/zunutils/SlerpVector3.h"

namespace cameralib {

namespace {

ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

// Transposed rotation, translation -Rᵀ·t.
ZUN::GMatrix RigidInverse(const ZUN::GMatrix& m)
{
    // Vectors are rows here and the translation sits in row 3. Transposing inverts the rotation
    // only while the matrix has no scale or shear.
    ZUN::GMatrix inv = ZUN::GMatrix::IDENTITY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inv.m[r][c] = m.m[c][r];
    ZUN::GVector3 t = Row(m, 3);
    // Component c is minus the dot product of t with row c: an unrotated frame at (5, 0, 0) gets
    // (-5, 0, 0).
    for (int c = 0; c < 3; ++c) inv.m[3][c] = -(t.x * m.m[c][0] + t.y * m.m[c][1] + t.z * m.m[c][2]);
    return inv;
}

ZUN::GVector3 Point(const ZUN::GVector3& p, const ZUN::GMatrix& m)
{
    ZUN::GVector3 out;
    return p.TransformCoord(out, m);
}

ZUN::GVector3 Lerp(const ZUN::GVector3& a, const ZUN::GVector3& b, float s) { return a + (b - a) * s; }

} // namespace

void CameraTransition::StartTransition(CameraContext& context, float newDuration, int newPathType,
                                       const void* newOwner)
{
    // Must run before elapsed is reset, since its sign tells whether a blend is still under way.
    easing = elapsed < 0.0f ? eFunctionSShapedPolynomial : eFunctionPseudoExponential;
    owner = newOwner ? newOwner : this;
    elapsed = 0.0f;
    duration = newDuration;
    pathType = newPathType;
    startTargetMatrix = context.targetState.previousMatrix;
    startTargetInverse = RigidInverse(startTargetMatrix);
    startPosition = context.position;
    startInterest = context.interest;
    startUp = context.up;
    startFov = context.verticalFov;
    localPosition = Point(startPosition, startTargetInverse);
    localInterest = Point(startInterest, startTargetInverse);
    lookDirection = startInterest - startPosition;
    lookDistance = lookDirection.Length();
    startGroundNormal = context.targetState.groundNormal;
    startFollowerValue = context.targetState.followerValue;
    startTargetVelocity = context.gameTimeStep >= 1e-7f ? context.targetState.velocity : ZUN::GVector3{0, 0, 0};
    startNearPlane = context.nearPlane;
    startFarPlane = context.farPlane;
    startAfx = context.afx;
}

void CameraTransition::StepTransition(CameraContext& context)
{
    if (elapsed < 0.0f) return;
    elapsed += context.realTimeStep;
    // Ending leaves the context untouched, so the new camera's own view shows. With time steps of
    // 0 or more it also guards the division below, as a duration of 0 ends here.
    if (elapsed >= duration || context.cut) {
        elapsed = -1.0f;
        return;
    }
    float s = EvaluateTimeFunction(easing, elapsed / duration);
    ZUN::GVector3 drift = context.gameTimeStep >= 1e-9f ? startTargetVelocity * elapsed : ZUN::GVector3{0, 0, 0};
    const ZUN::GMatrix& M = context.targetState.matrix;
    ZUN::GMatrix inverse = RigidInverse(M);
    ZUN::GVector3 eyeLocal = Point(context.position, inverse);
    ZUN::GVector3 interestLocal = Point(context.interest, inverse);

    ZUN::GVector3 eye, up;
    switch (pathType) {
    case 1:
        eye = Lerp(localPosition, eyeLocal, s);
        up = Lerp(startUp, context.up, s);
        break;
    case 2:
        eye = InterpolatePoint(s, filters::eCylindricalInterpolation, localPosition, eyeLocal, {0, 0, 0}, {0, 1, 0});
        up = Lerp(startUp, context.up, s);
        break;
    case 3:
        eye = InterpolatePoint(s, filters::eSphericalInterpolation, localPosition, eyeLocal, Row(M, 3), {0, 1, 0});
        ZUNUtilities::SlerpVector3(up, s, startUp, context.up, false);
        break;
    default:
        s = 0.0f;
        eye = up = {0, 0, 0};
        break;
    }
    ZUN::GVector3 interestBlend = Lerp(localInterest, interestLocal, s);

    // The blended target frame: rotation slerped, position eased from the drifting start.
    ZUN::GQuaternion q0, q1, q;
    D3DXQuaternionRotationMatrix(&q0, &startTargetMatrix);
    D3DXQuaternionRotationMatrix(&q1, &M);
    D3DXQuaternionSlerp(&q, &q0, &q1, s);
    ZUN::GMatrix F;
    D3DXMatrixRotationQuaternion(&F, &q);
    // At s = 0 this is the start position moved on by the drift, at s = 1 it is the target's
    // current one. A start velocity of 20 along z adds 10 after 0.5 s.
    ZUN::GVector3 pos = Lerp(Row(startTargetMatrix, 3) + drift, Row(M, 3), s);
    F.m[3][0] = pos.x, F.m[3][1] = pos.y, F.m[3][2] = pos.z;

    ZUN::GVector3 eyeWorld = Point(eye, F);
    ZUN::GVector3 interestWorld = Point(interestBlend, F);
    ZUN::GVector3 d = interestWorld - eyeWorld;
    float d2 = d.LengthSq();
    // When eye and interest coincide, the last direction and distance stand in.
    if (d2 >= 1e-10f) {
        lookDistance = std::sqrt(d2);
        lookDirection = d * (1.0f / lookDistance);
    }
    // Keeps a short look distance from collapsing half-way.
    float k = 1.0f - (2.0f * s - 1.0f) * (2.0f * s - 1.0f);
    // k is 0 at both ends and 1 half-way. A look distance of 1 at s = 0.5 gives 0.5 * 1, so the
    // interest moves 0.5 further out; from a distance of 2 upwards nothing is added.
    float push = (lookDistance > 2.0f ? 0.0f : 1.0f - 0.5f * lookDistance) * k * k;
    interestWorld += lookDirection * push;

    context.position = eyeWorld;
    context.interest = interestWorld;
    context.up = up;
    float r = 1.0f - s;
    // r weighs the start value: start 1, new 0.5 and r 0.25 give 0.625. A start plane of 0 or less
    // is ignored.
    if (startNearPlane > 0.0f) context.nearPlane += (startNearPlane - context.nearPlane) * r;
    if (startFarPlane > 0.0f) context.farPlane += (startFarPlane - context.farPlane) * r;
    ZUN::GVector3 n = Lerp(startGroundNormal, context.targetState.groundNormal, s);
    float nl = n.Length();
    // Opposite normals cancel half-way; the context's normal then stays as it is.
    if (nl > 0.0f) context.targetState.groundNormal = n * (1.0f / nl);
    float& follower = context.targetState.followerValue;
    follower = startFollowerValue + (follower - startFollowerValue) * s;
    float fov = startFov + (context.verticalFov - startFov) * s;
    if (fov > 0.0f) context.verticalFov = fov;
    context.BlendAfx(startAfx, r);
}

} // namespace cameralib
