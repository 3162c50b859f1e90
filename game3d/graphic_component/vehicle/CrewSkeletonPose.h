// The crew member's bones posed by the clips its animator plays: each bone a clip's track
// names (by the bone object's name) is found once in the crew member's world, and every
// time the animator is run by hand each is set from its rest pose turned and shifted by the
// keys of the clips that move it, at the clip's time and blend (a clip whose blend was never
// set weighs in full; a bone no clip moves goes back to its rest). Written through the
// bones' buffer controllers, as every behaviour writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace ZUN {
class CAnimator;
class CAnimation;
class CWorld;
class CObject3d;
} // namespace ZUN

namespace GCLib {

class CrewSkeletonPose {
public:
    CrewSkeletonPose() = default;
    CrewSkeletonPose(const CrewSkeletonPose&) = delete;
    CrewSkeletonPose& operator=(const CrewSkeletonPose&) = delete;
    ~CrewSkeletonPose() { Unbind(); }

    // Finds in the world the bones the clips move and poses them whenever the animator runs
    // by hand. Bones missing from the world are left out.
    void Bind(ZUN::CAnimator* animator, ZUN::CWorld* world, const std::vector<const ZUN::CAnimation*>& clips);
    // The animator poses nothing of this any more.
    void Unbind();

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
    struct Bone {
        uint64_t id = 0;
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
