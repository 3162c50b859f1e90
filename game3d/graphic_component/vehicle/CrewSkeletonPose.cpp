/*
 * Mixes the animator's clips into one pose per bone. Bind pairs each animator target with a world
 * object and its rest matrix and registers a callback; the animator then calls Pose through it,
 * and Unbind takes it back. For each bone, Pose gathers the weighted turns and shifts of the clips
 * relative to the rest, applies the sum to the rest matrix and writes it to the object. Starting
 * from the rest each time keeps errors from building up between poses.
 */
#include "game3d/graphic_component/vehicle/CrewSkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace GCLib {

namespace {

// The rotation part of a matrix, its translation and fourth column cleared.
ZUN::GMatrix Axes(const ZUN::GMatrix& m)
{
    ZUN::GMatrix axes = m;
    axes.m[3][0] = axes.m[3][1] = axes.m[3][2] = 0.0f;
    axes.m[0][3] = axes.m[1][3] = axes.m[2][3] = 0.0f;
    axes.m[3][3] = 1.0f;
    return axes;
}

// Serves as the inverse of a rotation, which holds only while the matrix has no scale. The
// translation is left out.
ZUN::GMatrix Transposed(const ZUN::GMatrix& m)
{
    ZUN::GMatrix t = ZUN::GMatrix::IDENTITY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    return t;
}

} // namespace

void CrewSkeletonPose::Bind(ZUN::CAnimator* animator, ZUN::CWorld* world)
{
    // Dropping the earlier binding first keeps its bones out of the new list and its animator from
    // calling back here.
    Unbind();
    if (!animator || !world || animator->GetTargets() == 0) return;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (int i = 0; i < animator->GetTargets(); ++i) {
        ZUN::CObject3d* object = nullptr;
        const uint64_t id = animator->GetTargetId(i);
        for (size_t k = 0; k < objects.GetSize() && !object && id; ++k)
            if (objects.GetAt(k)->GetId() == id) object = objects.GetAt(k);
        // A target that is not found still gets an entry with a null object, because a track's
        // targetIndex is used as the position in this list.
        m_bones.push_back({object, object ? object->GetLocalMatrix() : ZUN::GMatrix::IDENTITY});
    }
    m_pAnimator = animator;
    // The callback carries a plain pointer to this object, and Unbind writes to the animator, so
    // the animator must still exist when this is unbound or destroyed.
    animator->SetPoser(&CrewSkeletonPose::PoseFrom, this);
}

void CrewSkeletonPose::Unbind()
{
    if (m_pAnimator) m_pAnimator->SetPoser(nullptr, nullptr);
    m_pAnimator = nullptr;
    m_bones.clear();
}

std::string CrewSkeletonPose::CheckClip(const ZUN::CAnimation& clip, int bones)
{
    for (size_t t = 0; t < clip.GetTrackCount(); ++t) {
        const ZUN::CAnimation::AnimTrack& track = clip.GetTrack(t);
        // A track without keys passes whatever its index.
        if (!track.keys.empty() && (track.targetIndex < 0 || track.targetIndex >= bones))
            return "track " + std::to_string(t) + " moves bone " + std::to_string(track.targetIndex) + " of " +
                   std::to_string(bones);
    }
    return {};
}

void CrewSkeletonPose::PoseFrom(ZUN::CAnimator&, float, void* self) { static_cast<CrewSkeletonPose*>(self)->Pose(); }

void CrewSkeletonPose::Pose()
{
    if (!m_pAnimator) return;
    float most = 0.0f;
    for (size_t b = 0; b < m_bones.size(); ++b) {
        const Bone& bone = m_bones[b];
        if (!bone.object) continue;
        const ZUN::GMatrix restAxes = Axes(bone.rest), restInverse = Transposed(bone.rest);
        ZUN::GQuaternion turn = ZUN::GQuaternion::IDENTITY;
        ZUN::GVector3 shift{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < m_pAnimator->GetAnimationsNumber(); ++i) {
            const ZUN::CAnimation* clip = m_pAnimator->GetAnimation(i);
            const float weight = std::clamp(
                m_pAnimator->HasAnimBlendingFactor(i) ? m_pAnimator->GetAnimBlendingFactor(i) : 1.0f, 0.0f, 1.0f);
            if (!clip || !(weight > 0.0f)) continue;
            for (size_t t = 0; t < clip->GetTrackCount(); ++t) {
                const ZUN::CAnimation::AnimTrack& track = clip->GetTrack(t);
                ZUN::GMatrix placed;
                if (track.targetIndex != int(b) ||
                    !ZUN::CAnimation::SampleTrack(track, m_pAnimator->GetAnimTime(i), placed))
                    continue;
                // The clip's pose as a change from the rest: placed = change x rest.
                const ZUN::GMatrix change = Axes(placed) * restInverse;
                ZUN::GQuaternion q, weighted, sum;
                D3DXQuaternionRotationMatrix(&q, &change);
                // The blend scales the angle: a turn of 40 degrees at weight 0.5 counts as 20.
                D3DXQuaternionSlerp(&weighted, &ZUN::GQuaternion::IDENTITY, &q, weight);
                // The turns are chained in the animator's order, and since rotations do not
                // commute, another order can give another pose.
                D3DXQuaternionMultiply(&sum, &turn, &weighted);
                turn = sum;
                // Shifts simply add up: rest x 1.0 and clip x 1.2 at weight 0.5 add 0.1.
                shift = {shift.x + (placed.m[3][0] - bone.rest.m[3][0]) * weight,
                         shift.y + (placed.m[3][1] - bone.rest.m[3][1]) * weight,
                         shift.z + (placed.m[3][2] - bone.rest.m[3][2]) * weight};
            }
        }
        ZUN::GMatrix turned;
        D3DXMatrixRotationQuaternion(&turned, &turn);
        // With one clip at full weight the rest cancels out and the clip's own rotation comes
        // back; with no clip the result is the rest.
        ZUN::GMatrix posed = turned * restAxes;
        posed.m[3][0] = bone.rest.m[3][0] + shift.x;
        posed.m[3][1] = bone.rest.m[3][1] + shift.y;
        posed.m[3][2] = bone.rest.m[3][2] + shift.z;
        SetObjectMatrix(bone.object, posed);
        // The angle is twice the arc cosine of w, in degrees: w = 0.9848 gives about 20. The
        // absolute value is needed because q and -q are the same turn, and the minimum keeps
        // rounding above 1 out of acos.
        most = std::max(most, 2.0f * std::acos(std::min(1.0f, std::fabs(turn.w))) * 57.29578f);
    }
    ++m_poses;
    // Only turns count here; a pose that merely shifts bones does not raise m_moved.
    if (most > 0.01f) ++m_moved;
    m_lastTurn = most;
    m_mostTurn = std::max(m_mostTurn, most);
}

} // namespace GCLib
