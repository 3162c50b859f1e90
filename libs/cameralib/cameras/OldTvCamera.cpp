/*
 * Turns the followed vehicle's distance to the end of the track into a place between key frames,
 * and films from there. Activate and Initialise look up the recorded move when the record names
 * one; Update then either drives that player by the progress through the zone or writes eye,
 * look-at point, view angle, near plane and roll itself. Key frames run in decreasing distance, so
 * both distance calculations add a track length where a zone crosses the start line. Outside its
 * zone the camera leaves the frame as the base class left it.
 */
#include "libs/cameralib/cameras/OldTvCamera.h"

#include <algorithm>

#include "libs/cameralib/core/ClassIds.h"
#include "platform/engine/Hash.h"

namespace cameralib {

namespace {

constexpr float kTvRadToDeg = 57.2957763671875f;
constexpr float kTvDegToRad = 0.01745329238474369f;

// Behaviours that only make sense on a camera playing a recorded move.
bool NeedsRecordedMove(const CXR_Behaviour* behaviour)
{
    static const uint64_t ids[] = {ZUN::Hash64("BellEdgeEllipseCollision"), ZUN::Hash64("BehavSmorzer"),
                                   ZUN::Hash64("BehavShake"), ZUN::Hash64("BehavCollision")};
    // A behaviour without parameters cannot be identified, so Activate leaves its enabled state
    // alone.
    if (!behaviour->GetParams()) return false;
    const uint64_t id = behaviour->GetParams()->GetClassIdValue();
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

ZUN_METADATA_DEFINE(CXR_OldTvCamera::SXR_Params::SXR_KeyFrame, "TvCameraKeyFrame")
{
    c.Member("m_fSplinePos", &SXR_KeyFrame::m_fSplinePos);
    c.Member("m_fSplinePoint", &SXR_KeyFrame::m_fSplinePoint);
    c.Member("m_vPosition", &SXR_KeyFrame::m_vPosition);
    c.Member("m_fRadFocal", &SXR_KeyFrame::m_fRadFocal).Kind(ZUN::Metadata::kTypeAngle);
}

ZUN_METADATA_DEFINE(CXR_OldTvCamera::SXR_Params, "cameralib::CXR_OldTvCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(OldTvCameraClassId());
    c.Member("m_iId", &SXR_Params::m_iId);
    c.Member("m_uiFramesCount", &SXR_Params::m_uiFramesCount);
    c.Member("m_aoKeyFrames", &SXR_Params::m_aoKeyFrames);
    c.Member("m_bIgnoreTarget", &SXR_Params::m_bIgnoreTarget);
    c.Member("m_vRotation", &SXR_Params::m_vRotation);
}

const uint64_t* CXR_OldTvCamera::SXR_Params::GetClassId() const { return &OldTvCameraClassId(); }

bool IsOldTvCamera(const CXR_Camera* camera)
{
    return camera && camera->GetParams() && camera->GetParams()->GetClassIdValue() == OldTvCameraClassId();
}

// Finds the segment the distance falls in, then blends its two key frames. With keys at 300, 200
// and 100 and d = 150, the search stops at segment 1 and t is (200 - 150) / 100 = 0.5.
int CXR_OldTvCamera::InterpolateKeyFrames(KeyFrame& out, float d, float L, bool clamp, float* outT) const
{
    const SXR_Params* p = TvParams();
    const uint32_t n = p ? std::min(p->m_uiFramesCount, kMaxKeyFrames) : 0;
    if (n == 0) return -1;
    const KeyFrame* k = p->m_aoKeyFrames;
    const float last = k[n - 1].m_fSplinePos;
    float h = d;
    // A last key above the first means the zone crosses the line. With L = 1000, keys at 50 and
    // 980 and d = 20, the vehicle has not crossed yet and h becomes 1020, comparable with the
    // first key counted as 1050.
    if (last > k[0].m_fSplinePos && last > d) h = d + L;
    uint32_t i = 0;
    for (; i + 1 < n; ++i) {
        const float next = last > k[i + 1].m_fSplinePos ? k[i + 1].m_fSplinePos + L : k[i + 1].m_fSplinePos;
        if (h >= next) break;
    }
    // Past the last key, or with a single one, that key frame is taken whole and outT is not
    // written.
    if (i + 1 >= n) {
        out = k[n - 1];
        return int(n - 1);
    }
    const float next = k[i + 1].m_fSplinePos;
    float a = d;
    float from = k[i].m_fSplinePos;
    // This segment crosses the line, so its start moves up by L. In the example from is 1050 and a
    // is 1020, giving t = 30 / 70 = 0.43; after the line, at d = 990, it is 60 / 70 = 0.86.
    if (next > from) {
        if (next > d) {
            a = d + L;
            // More than half a lap before the line, the distance counts as past the segment
            // instead of ahead of it: d = 900 stays 900, so t exceeds 1 and clamps to the end.
            if (a > 1.5f * L) a -= L;
        }
        from += L;
    }
    float t = 0.0f;
    // Two keys at the same distance would divide by zero, so t stays 0. A negative distance is
    // read as a + L.
    if (from != next) t = a < 0.0f ? (from - a - L) / (from - next) : (from - a) / (from - next);
    if (clamp) t = std::clamp(t, 0.0f, 1.0f);
    const KeyFrame& A = k[i];
    const KeyFrame& B = k[i + 1];
    out.m_vPosition = A.m_vPosition + (B.m_vPosition - A.m_vPosition) * t;
    out.m_fRadFocal = A.m_fRadFocal + (B.m_fRadFocal - A.m_fRadFocal) * t;
    out.m_fRoll = A.m_fRoll + (B.m_fRoll - A.m_fRoll) * t;
    out.m_fSplinePos = from + (next - from) * t;
    // Undoes the shift: 1050 - 70 * 0.43 is 1020, which goes back to 20.
    if (out.m_fSplinePos > L) out.m_fSplinePos -= L;
    if (outT) *outT = t;
    return int(i);
}

// Unwraps the start line as InterpolateKeyFrames does, but over the whole zone: keys at 300, 200
// and 100 with d = 150 give (300 - 150) / 200 = 0.75, whatever the middle key is.
float CXR_OldTvCamera::GetProgress(float d, float L, bool clamp) const
{
    const SXR_Params* p = TvParams();
    const uint32_t n = p ? std::min(p->m_uiFramesCount, kMaxKeyFrames) : 0;
    if (n == 0) return 0.0f;
    const float last = p->m_aoKeyFrames[n - 1].m_fSplinePos;
    float from = p->m_aoKeyFrames[0].m_fSplinePos;
    float a = d;
    if (last > from) {
        if (last > d) {
            a = d + L;
            if (a > 1.5f * L) a -= L;
        }
        from += L;
    }
    float t = 0.0f;
    if (from != last) t = a < 0.0f ? (from - a - L) / (from - last) : (from - a) / (from - last);
    return clamp ? std::clamp(t, 0.0f, 1.0f) : t;
}

float CXR_OldTvCamera::GetPathLength() const
{
    const SXR_Params* p = TvParams();
    const uint32_t n = p ? std::min(p->m_uiFramesCount, kMaxKeyFrames) : 0;
    if (n < 2) return 0.0f;
    // A straight line between the two ends; key frames in between do not add to it.
    return (p->m_aoKeyFrames[n - 1].m_vPosition - p->m_aoKeyFrames[0].m_vPosition).Length();
}

void CXR_OldTvCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    m_player.SetCollection(&context.ownedObjects);
    const SXR_Params* p = TvParams();
    const bool recorded = p && !p->m_szVcrTrackName.empty();
    if (recorded) {
        m_player.FindTrack(ZUN::CObjectId(p->m_szVcrTrackName.c_str()));
        m_player.SetState(VcrTrackPlayer::kPlaying);
    }
    // Sets these behaviours both ways on each activation, going by whether the record names a
    // track; other behaviours are not touched.
    for (size_t i = 0; i < GetBehaviourCount(); ++i)
        if (NeedsRecordedMove(GetBehaviour(i))) GetBehaviour(i)->SetEnabled(recorded);
    // A camera with fewer than two key frames has length 0 and so counts as short.
    m_bShortPath = GetPathLength() < 30.0f;
}

void CXR_OldTvCamera::Initialise()
{
    CXR_Camera::Initialise();
    const SXR_Params* p = TvParams();
    if (p && !p->m_szVcrTrackName.empty()) {
        m_player.FindTrack(ZUN::CObjectId(p->m_szVcrTrackName.c_str()));
        m_player.SetState(VcrTrackPlayer::kPlaying);
    }
}

void CXR_OldTvCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params* p = TvParams();
    if (!p || p->m_uiFramesCount == 0 || p->m_iId != context.targetState.track.zone) return;
    const TrackInfo& track = context.targetState.track;
    KeyFrame k;
    InterpolateKeyFrames(k, track.distanceToEnd, track.trackLength, true);
    if (!p->m_szVcrTrackName.empty()) {
        // The recorded move replaces the key frames entirely, so the interpolated frame is not
        // used on this path.
        m_player.Step(context, GetProgress(track.distanceToEnd, track.trackLength, true));
        return;
    }
    context.position = k.m_vPosition;
    if (p->m_bIgnoreTarget) {
        ZUN::GQuaternion q;
        // The two factors cancel, so the angles arrive in radians.
        D3DXQuaternionRotationYawPitchRoll(&q, p->m_vRotation.x * kTvRadToDeg * kTvDegToRad,
                                           p->m_vRotation.y * kTvRadToDeg * kTvDegToRad,
                                           p->m_vRotation.z * kTvRadToDeg * kTvDegToRad);
        // The swap trades the x and y axes: a record with only m_vRotation.x set ends up turning
        // about x, and one with only m_vRotation.y about y.
        std::swap(q.x, q.y);
        ZUN::GMatrix r;
        D3DXMatrixRotationQuaternion(&r, &q);
        // Row 2 is the rotated z axis, so the look-at point lies one unit ahead of the eye;
        // without rotation that is (0, 0, 1).
        context.interest = context.position + ZUN::GVector3{r.m[2][0], r.m[2][1], r.m[2][2]};
        context.suppressReplayZoom = true;
    } else {
        // Aims at a point 0.6 up and 1.5 forward in the vehicle's space, not at its origin.
        const ZUN::GVector3 ahead{0.0f, 0.6f, 1.5f};
        ahead.TransformCoord(context.interest, context.targetState.matrix);
    }
    const float f = k.m_fRadFocal;
    // In degrees for the near plane: 32.5 / 65 is 0.5, so the two cases meet without a jump, and a
    // 32.5 degree view gives 1.0.
    const float g = f * kTvRadToDeg;
    // A tighter zoom pushes the near plane out.
    const float nearPlane = g < 65.0f ? 32.5f / g : 0.5f;
    if (f > 0.0f) context.verticalFov = f;
    if (nearPlane > 0.0f) context.nearPlane = nearPlane;
    context.SetRoll(k.m_fRoll * kTvDegToRad);
    // This only switches the flag off; longer paths leave it as it was.
    if (m_bShortPath) context.afx.m_MotionBlur.m_bTargetModeSpeed = false;
}

} // namespace cameralib
