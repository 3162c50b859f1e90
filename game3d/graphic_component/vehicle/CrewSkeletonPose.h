// The crew member's bones posed by the clips its animator plays: the bones are the
// animator's targets (the crew scene's body and head, named by its animator), each track of a
// clip moves the target of its index, and every time the animator is run by hand each bone
// is set from its rest pose turned and shifted by the clips that move it, each clip's pose
// taken as a change from the rest, at the clip's time and blend (a clip whose blend was never
// set weighs in full; a bone no clip moves goes back to its rest). Written through the
// bones' buffer controllers, as every behaviour writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ZUN {
class CAnimator;
class CAnimation;
class CObject3d;
class CWorld;
} // namespace ZUN

namespace GCLib {

class CrewSkeletonPose {
public:
    CrewSkeletonPose() = default;
    CrewSkeletonPose(const CrewSkeletonPose&) = delete;
    CrewSkeletonPose& operator=(const CrewSkeletonPose&) = delete;
    ~CrewSkeletonPose() { Unbind(); }

    // Takes the objects of `world` named as the animator's targets, at their rest now, as the
    // bones (in the targets' order), and poses them whenever the animator runs by hand
    // (nothing without targets). The animator's own pointers are not used: it does not keep
    // its targets alive, and a world rebuilt from the resources' cache holds others.
    void Bind(ZUN::CAnimator* animator, ZUN::CWorld* world);
    // The animator poses nothing of this any more.
    void Unbind();
    // Empty when every keyed track of the clip moves one of `bones` bones; else which track
    // moves which bone ("track 1 moves bone 3 of 2").
    static std::string CheckClip(const ZUN::CAnimation& clip, int bones);

    // Poses every bone from the animator's clips now.
    void Pose();

    size_t GetBoneCount() const { return m_bones.size(); }
    const ZUN::CObject3d* GetBoneObject(size_t i) const { return m_bones[i].object; }
    const ZUN::GMatrix& GetBoneRest(size_t i) const { return m_bones[i].rest; }
    // How far the most turned bone stood from its rest at the last pose, in degrees, and
    // the most any bone was turned since bound.
    float GetLastTurnDegrees() const { return m_lastTurn; }
    float GetMostTurnDegrees() const { return m_mostTurn; }
    // The poses made, and of those the ones that moved a bone off its rest.
    uint32_t GetPoseCount() const { return m_poses; }
    uint32_t GetMovedPoseCount() const { return m_moved; }

private:
    // The bones are the crew member's own objects (his world holds them while his component
    // lives; a bone kept past its world would outlive the objects it hangs on).
    struct Bone {
        ZUN::CObject3d* object = nullptr;
        ZUN::GMatrix rest;
    };
    static void PoseFrom(ZUN::CAnimator& animator, float time, void* self);

    ZUN::CAnimator* m_pAnimator = nullptr;
    std::vector<Bone> m_bones;
    float m_lastTurn = 0.0f;
    float m_mostTurn = 0.0f;
    uint32_t m_poses = 0;
    uint32_t m_moved = 0;
};

} // namespace GCLib
