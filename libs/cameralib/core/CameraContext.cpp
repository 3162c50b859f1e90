/*
 * Holds a camera tree's shared frame state and the helpers that read and change it. BeginFrame has
 * to run first, since it moves last frame's values into the previous fields and resets what the
 * frame writes again. Behaviours then bid for the quick watch or a camera switch, and the
 * strongest bid wins. Other helpers shift and roll the view or carry points into world space, and
 * CommitTargetSwitch changes the followed target by a blend or a cut.
 */
#include "libs/cameralib/core/CameraContext.h"

#include <cmath>

#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/cameralib/targets/TargetProvider.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

CameraContext::~CameraContext()
{
    for (OwnedObject* object : ownedObjects) MemDeleteObject(object);
    ownedObjects.Destroy();
}

// The list stays ascending and free of duplicates: with 3 and 7 stored, 5 goes in at index 1 and a
// second 7 changes nothing.
void CameraContext::AddTextureId(uint64_t id)
{
    size_t at = 0;
    while (at < textureIds.Count() && textureIds[at] < id) ++at;
    if (at < textureIds.Count() && textureIds[at] == id) return;
    textureIds.InsertAt(at, id);
}

bool CameraContext::HasTextureId(uint64_t id) const
{
    for (size_t i = 0; i < textureIds.Count(); ++i)
        if (textureIds[i] == id) return true;
    return false;
}

void CameraContext::BeginFrame()
{
    // Each previous value is copied before its field is reset, or it would hold the new default.
    // The cut flag, eye, interest and up vector are left as they were.
    previousNearPlane = nearPlane;
    previousFarPlane = farPlane;
    farPlane = 1000.0f;
    nearPlane = 1.0f;
    previousLodFovDeg = lodFovDeg;
    lodFovDeg = -1.0f;
    previousInteriorVisible = targetState.interiorVisible;
    detailScale = 1.0f;
    attachedToParent = false;
    parentObject = nullptr;
    ResolveQuickWatch();
    switchRequestPriority = 0.0f;
    suppressReplayZoom = false;
    photoModeHeight = -1.0f;
    switchRequest = -1;
    targetVibrationOffset = cameraVibrationOffset = {0, 0, 0};
    previousCollisionOffset = collisionOffset;
    collisionOffset = {0, 0, 0};
    cameraAfxList = nullptr;
    basisDirty = true;
    frameFlags = 0;
    targetProvider = nullptr;
}

void CameraContext::ResolveQuickWatch()
{
    activeQuickWatch = quickWatchCandidate;
    quickWatchCandidate = nullptr;
    quickWatchStrength = 0.0f;
}

// Bids are compared by magnitude and take effect a frame later: if one behaviour asks for 0.3 and
// another for -0.8, the second becomes the candidate, and ResolveQuickWatch makes it active at the
// next BeginFrame. Equal bids keep the earlier one.
bool CameraContext::ClaimQuickWatch(CXR_Behaviour* behaviour, float& amount)
{
    if (std::fabs(amount) > std::fabs(quickWatchStrength)) {
        quickWatchCandidate = behaviour;
        quickWatchStrength = amount;
    }
    if (behaviour == activeQuickWatch) return true;
    amount = 0.0f;
    return false;
}

void CameraContext::RequestSwitch(float priority, int index)
{
    // The priority starts each frame at 0, so a request needs a positive one, and the first of two
    // equals stays.
    if (priority > switchRequestPriority) {
        switchRequestPriority = priority;
        switchRequest = index;
    }
}

void CameraContext::MarkCut()
{
    cut = true;
    previousCollisionOffset = {0, 0, 0};
}

void CameraContext::MoveEyeTo(const ZUN::GVector3& point)
{
    ZUN::GVector3 delta = point - position;
    position = point;
    interest += delta;
    collisionOffset += delta;
}

void CameraContext::SetRoll(float angle) { RollAboutAxis({0, 1, 0}, angle); }

void CameraContext::RollAboutAxis(const ZUN::GVector3& axis, float angle)
{
    ZUN::GVector3 side = Normalized(CrossOf(axis, interest - position));
    up = axis * std::cos(angle) + side * std::sin(angle);
}

float CameraContext::GetRoll() const
{
    ZUN::GVector3 u = Normalized(up);
    ZUN::GVector3 s = Normalized(CrossOf({0, 1, 0}, interest - position));
    float d = u.Dot(s);
    if (d < -0.9999f) return -1.5707964f;
    if (d > 0.9999f) return 1.5707964f;
    return std::asin(d);
}

void CameraContext::GetTargetMatrix(ZUN::GMatrix& out) const
{
    // With neither a provider nor a target, out keeps what the caller put in it.
    if (targetProvider)
        out = targetProvider->GetMatrix();
    else if (target)
        out = *target->GetMatrix(0);
}

const ZUN::GMatrix& CameraContext::GetBasis()
{
    // Built on first use after BeginFrame, so the track point and direction must be written before
    // that; later changes show only once basisDirty is set again.
    if (basisDirty) {
        ZUN::GVector3 f = Normalized(targetState.track.direction);
        ZUN::GVector3 r1 = Normalized(CrossOf(f, {1, 0, 0}));
        ZUN::GVector3 r0 = CrossOf(r1, f);
        basis.SetAxes(r0, r1, f, targetState.track.point);
        basisDirty = false;
    }
    return basis;
}

ZUN::GVector3& CameraContext::TransformPoint(ZUN::GVector3& out, const ZUN::GVector3& point, int space, int index)
{
    ZUN::GMatrix frame;
    switch (space) {
    case 1: {
        if (!target) return out = point;
        const ZUN::GMatrix& m = *target->GetMatrix(0);
        // Flattening the forward row keeps the target's heading and drops its pitch and roll; a
        // forward row pointing straight up or down falls back to +Z.
        ZUN::GVector3 h{m.m[2][0], 0.0f, m.m[2][2]};
        if (std::fabs(h.x) < 1e-8f && std::fabs(h.z) < 1e-8f) h = {0, 0, 1};
        frame.SetAxes({h.z, 0, -h.x}, {0, 1, 0}, h, {m.m[3][0], m.m[3][1], m.m[3][2]});
        break;
    }
    case 2:
        frame = GetBasis();
        break;
    case 3:
        if (!target) return out = point;
        frame = *target->GetMatrix(uint32_t(index));
        break;
    default:
        return out = point;
    }
    return point.TransformCoord(out, frame);
}

void UpdateUpAlignedMatrix(CameraContext& context)
{
    TargetState& t = context.targetState;
    ZUN::GMatrix& m = t.upAlignedMatrix;
    m = t.matrix;
    ZUN::GVector3 u{0, 1, 0};
    if (context.target) context.target->GetGroundNormal(u);
    u.Normalize();
    const ZUN::GVector3 forward{m.m[2][0], m.m[2][1], m.m[2][2]};
    ZUN::GVector3 right;
    // On flat ground a nose-down forward of (0, -0.6, 0.8) gives right (1, 0, 0) and ahead (0, 0,
    // 1), so the pitch disappears but the heading stays.
    u.Cross(right, forward);
    right.Normalize();
    ZUN::GVector3 ahead;
    right.Cross(ahead, u);
    const ZUN::GVector3 rows[3] = {right, u, ahead};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
    }
}

ZUN::GMatrix& GetUpAlignedMatrix(CameraContext& context, ZUN::GMatrix& out)
{
    if (context.targetState.valid) UpdateUpAlignedMatrix(context);
    return out = context.targetState.upAlignedMatrix;
}

void CameraContext::CommitTargetSwitch()
{
    if (pendingTarget == target) return;
    TransitionParams params;
    if (manager && manager->CanBlendTargetSwitch(pendingTarget, params)) {
        transition.StartTransition(*this, params.duration, params.pathType, this);
    } else {
        MarkCut();
        transition.elapsed = -1.0f;
        transition.owner = nullptr;
    }
    CXR_BaseTarget* old = target;
    // The old target is deactivated and the manager told while target still names the old one;
    // OnActivate runs after the assignment and so sees the new one. Either may be null.
    if (old) old->OnDeactivate(*this);
    if (manager) manager->NotifyTargetChanged({this, old, pendingTarget});
    target = pendingTarget;
    if (target) target->OnActivate(*this);
}

} // namespace cameralib
