// An animator's targets posed from its clips' keys.
#include "platform/render/Animator.h"

#include <cmath>

namespace ZUN {

float CAnimator::ClipTime(const CAnimation& clip, float elapsed, int mode)
{
    const float start = clip.GetStartTime();
    const float end = clip.GetEndTime();
    const float span = end - start;
    // Written as a negation so that a NaN span also ends here; past this line fmod has a divisor
    // above zero.
    if (!(span > 0.0f) || !std::isfinite(elapsed)) return start;
    if (elapsed < 0.0f) elapsed = 0.0f;
    // For a clip from 2 to 5 with 4 seconds elapsed, looping gives 2 + 1 = 3, reverse is held at 2
    // and once through at 5.
    if (mode == kPlayLoop) return start + std::fmod(elapsed, span);
    if (mode == kPlayReverse) return elapsed >= span ? start : end - elapsed;
    return elapsed >= span ? end : start + elapsed;
}

int CAnimator::PoseTargets()
{
    int placed = 0;
    for (const Played& played : m_anims) {
        if (!played.animation) continue;
        const CAnimation& clip = *played.animation;
        const float t = ClipTime(clip, played.time + m_fTime * m_fTimeFactor, m_iPlayMode);
        for (size_t k = 0; k < clip.GetTrackCount(); ++k) {
            const CAnimation::AnimTrack& track = clip.GetTrack(k);
            CObject3d* target = GetTarget(track.targetIndex);
            GMatrix local;
            // When two played clips move one target, the clip later in the list sets its matrix
            // last; the weights are not read here.
            if (!target || !CAnimation::SampleTrack(track, t, local)) continue;
            target->SetLocalMatrix(local);
            ++placed;
        }
    }
    m_poses += uint32_t(placed);
    return placed;
}

} // namespace ZUN
