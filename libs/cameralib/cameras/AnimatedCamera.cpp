/*
 * Plays one clip at a time by advancing its own clock, easing it and writing the result into the
 * animator, while the field of view blends with the same weight. PlayClip picks the clip and the
 * two focals; a next focal that is set is what keeps Update playing. At the end the next focal
 * becomes the current one and is cleared, which stops playback.
 */
#include "libs/cameralib/cameras/AnimatedCamera.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_AnimatedCamera::SXR_Params, "cameralib::CXR_AnimatedCamera::SXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(AnimatedCameraClassId());
    c.Member("m_fAspectRatio", &SXR_Params::m_fAspectRatio);
    c.Member("m_eTimeFunction", &SXR_Params::m_eTimeFunction, TimeFunctionNames());
}

const uint64_t* CXR_AnimatedCamera::SXR_Params::GetClassId() const { return &AnimatedCameraClassId(); }

CXR_AnimatedCamera::~CXR_AnimatedCamera()
{
    // Detach needs the current clip to find the parent, so it must run before the clips are
    // cleared.
    Detach();
    ClearClips();
}

void CXR_AnimatedCamera::PlayClip(size_t i, bool reverse, const Focal* current, const Focal* next)
{
    // An index out of range leaves the clip and focals in use untouched.
    if (i >= m_clips.Count()) return;
    m_currentClip = long(i);
    m_bReverse = reverse;
    m_fTime = reverse ? m_clips[i].endTime : m_clips[i].startTime;
    m_pCurrentFocal = current;
    m_pNextFocal = next;
}

void CXR_AnimatedCamera::SetCounterFlags(bool watch, bool clearA, bool clearB)
{
    m_bWatchCounts = watch;
    m_bClearA = clearA;
    m_bClearB = clearB;
}

void CXR_AnimatedCamera::SetCounts(int a, int b)
{
    m_countA = a;
    m_countB = b;
}

void CXR_AnimatedCamera::Update(CameraContext& context)
{
    if (m_pCameraObject) m_pCameraObject->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    const float dt = context.realTimeStep;
    // Without a playing clip this value stands as the input of the base update; during a clip the
    // blend below replaces it.
    if (m_pCurrentFocal && m_pCurrentFocal->degrees * kCamDegToRad > 0.0f)
        context.verticalFov = m_pCurrentFocal->degrees * kCamDegToRad;
    CXR_Camera::Update(context);
    context.attachedToParent = true;
    const Clip* current = CurrentClip();
    // Set ahead of the early return, so the parent is still reported after the clip has finished.
    if (current) context.parentObject = current->parent;
    if (!m_pAnimator || !m_pNextFocal || !current) return;

    const Clip& clip = *current;
    const float length = clip.endTime - clip.startTime;
    // A clip without length never moves and never ends.
    if (length > 9.9999997e-07f) {
        const float step = clip.speed * dt * m_fSpeedMultiplier;
        m_fTime = m_bReverse ? m_fTime - step : m_fTime + step;
        float u = (m_fTime - clip.startTime) / length;
        // Progress counts from 0 in both directions. For a clip from 2 to 6 played backwards, a
        // clock of 5 gives 0.25, and a weight of 0.25 maps back to time 5.
        if (m_bReverse) u = 1.0f - u;
        const float w = EvaluateTimeFunction(Params().m_eTimeFunction, u);
        SetClipTime(m_bReverse ? clip.endTime - w * length : clip.startTime + w * length);
        const float from = m_pCurrentFocal ? m_pCurrentFocal->degrees : 0.0f;
        const float f = (from + (m_pNextFocal->degrees - from) * w) * kCamDegToRad;
        if (f > 0.0f) context.verticalFov = f;
    }
    const bool finished = m_bReverse ? clip.startTime > m_fTime : m_fTime > clip.endTime;
    if (finished) {
        // The hook runs while the next focal is still set, so IsPlaying is still true inside it.
        OnClipFinished(true);
        ApplyNextFocal();
    } else if (m_bWatchCounts) {
        // The flagged counters are cleared on each unfinished frame, but keep their values on the
        // frame that ends the clip.
        if (m_bClearA) m_countA = 0;
        if (m_bClearB) m_countB = 0;
    }
}

void CXR_AnimatedCamera::SetClipTime(float t)
{
    if (!m_pAnimator) return;
    const Clip* current = CurrentClip();
    const int n = m_pAnimator->GetAnimationsNumber();
    for (int i = 0; i < n; ++i) {
        if (current && m_pAnimator->GetAnimation(i) == current->animation) {
            m_pAnimator->SetAnimBlendingFactor(i, 1.0f);
            m_pAnimator->SetAnimTime(i, t);
        } else {
            // Other animations get weight 0, so that none mixes into the clip; without a current
            // clip this applies to all of them.
            m_pAnimator->SetAnimBlendingFactor(i, 0.0f);
        }
    }
    m_pAnimator->ManualUpdate();
}

void CXR_AnimatedCamera::ApplyNextFocal()
{
    if (!m_pCameraObject) return;
    if (m_pNextFocal) m_pCameraObject->SetVerticalFovPerspectiveDeg(m_pNextFocal->degrees);
    m_pCurrentFocal = m_pNextFocal;
    m_pNextFocal = nullptr;
}

void CXR_AnimatedCamera::Detach()
{
    m_bClearA = m_bClearB = false;
    m_pCurrentFocal = m_pNextFocal = nullptr;
    const Clip* current = CurrentClip();
    // The camera is removed only while it still hangs under this clip's parent; if it was moved
    // elsewhere, that link is kept.
    if (m_pCameraObject && current && current->parent && m_pCameraObject->GetParent() == current->parent)
        current->parent->RemoveChild(m_pCameraObject);
    m_pCameraObject = nullptr;
    m_currentClip = -1;
}

void CXR_AnimatedCamera::ClearClips()
{
    m_pAnimator = nullptr;
    m_currentClip = -1;
    m_clips.Clear();
}

} // namespace cameralib
