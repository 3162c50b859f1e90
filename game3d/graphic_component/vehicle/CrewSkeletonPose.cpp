#include "game3d/graphic_component/vehicle/CrewSkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/BoneKeys.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace GCLib {

void CrewSkeletonPose::Bind(ZUN::CAnimator* animator, ZUN::CWorld* world,
                            const std::vector<const ZUN::CAnimation*>& clips)
{
    Unbind();
    if (!animator || !world) return;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (const ZUN::CAnimation* clip : clips) {
        if (!clip) continue;
        for (size_t t = 0; t < clip->GetTrackCount(); ++t) {
            const uint64_t id = clip->GetTrack(t).boneId;
            if (!id || std::any_of(m_bones.begin(), m_bones.end(), [&](const Bone& b) { return b.id == id; }))
                continue;
            for (size_t i = 0; i < objects.GetSize(); ++i)
                if (ZUN::CObject3d* object = objects.GetAt(i); object->GetId() == id) {
                    m_bones.push_back({id, object, object->GetLocalMatrix()});
                    break;
                }
        }
    }
    if (m_bones.empty()) return;
    m_pAnimator = animator;
    animator->SetPoser(&CrewSkeletonPose::PoseFrom, this);
}

void CrewSkeletonPose::Unbind()
{
    if (m_pAnimator) m_pAnimator->SetPoser(nullptr, nullptr);
    m_pAnimator = nullptr;
    m_bones.clear();
}

void CrewSkeletonPose::PoseFrom(ZUN::CAnimator&, float, void* self) { static_cast<CrewSkeletonPose*>(self)->Pose(); }

void CrewSkeletonPose::Pose()
{
    if (!m_pAnimator) return;
    float most = 0.0f;
    for (const Bone& bone : m_bones) {
        ZUN::GQuaternion turn = ZUN::GQuaternion::IDENTITY;
        ZUN::GVector3 shift{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < m_pAnimator->GetAnimationsNumber(); ++i) {
            const ZUN::CAnimation* clip = m_pAnimator->GetAnimation(i);
            const float weight = std::clamp(
                m_pAnimator->HasAnimBlendingFactor(i) ? m_pAnimator->GetAnimBlendingFactor(i) : 1.0f, 0.0f, 1.0f);
            if (!clip || !(weight > 0.0f)) continue;
            for (size_t t = 0; t < clip->GetTrackCount(); ++t) {
                const ZUN::CAnimation::AnimTrack& track = clip->GetTrack(t);
                ZUN::GQuaternion q;
                ZUN::GVector3 o;
                if (track.boneId != bone.id || !ZUN::BoneKeys::Sample(track.keys, m_pAnimator->GetAnimTime(i), q, o))
                    continue;
                ZUN::GQuaternion weighted, sum;
                D3DXQuaternionSlerp(&weighted, &ZUN::GQuaternion::IDENTITY, &q, weight);
                D3DXQuaternionMultiply(&sum, &turn, &weighted);
                turn = sum;
                shift = {shift.x + o.x * weight, shift.y + o.y * weight, shift.z + o.z * weight};
            }
        }
        SetObjectMatrix(bone.object, ZUN::BoneKeys::Pose(bone.rest, turn, shift, 1.0f));
        const float w = std::min(1.0f, std::fabs(turn.w));
        most = std::max(most, 2.0f * std::acos(w) * 57.29578f);
    }
    ++m_poses;
    if (most > 0.01f) ++m_moved;
    m_lastTurn = most;
    m_mostTurn = std::max(m_mostTurn, most);
}

} // namespace GCLib
