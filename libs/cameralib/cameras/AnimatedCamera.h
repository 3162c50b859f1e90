// A camera the scene animation drives: plays clips of an engine animator on the engine
// camera and blends the field of view between clips; tells the manager to give the engine
// camera its parent's frame instead of a look-at.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/genericlib/GrowableArray.h"

namespace ZUN {
class CAnimation;
class CAnimator;
class CObject3d;
class CCamera;
} // namespace ZUN

namespace cameralib {

class CXR_AnimatedCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Kept with the record; the projection takes the view's own aspect.
        float m_fAspectRatio = 1.3333334f;
        ETimeFunction m_eTimeFunction = eFunctionLinear;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // A clip: the animation, the part of it played, its speed and the scene object the
    // engine camera hangs under while it plays.
    struct Clip {
        ZUN::CObject3d* parent = nullptr;
        ZUN::CAnimation* animation = nullptr;
        float startTime = 0.0f;
        float endTime = 0.0f;
        float speed = 1.0f;
    };
    // A field of view (degrees) the camera shows or blends towards.
    struct Focal {
        float degrees = 0.0f;
    };

    ~CXR_AnimatedCamera() override;
    void Update(CameraContext& context) override;
    // Called when the clip has played to its end.
    virtual void OnClipFinished(bool finished) {}

    // What the game hands over before a clip plays; none of it is owned.
    void SetAnimator(ZUN::CAnimator* animator) { m_pAnimator = animator; }
    void SetCameraObject(ZUN::CCamera* camera) { m_pCameraObject = camera; }
    bool AddClip(const Clip& clip) { return m_clips.PushBack(clip) != nullptr; }
    // Plays clip i from its start (or its end, backwards) towards the next field of view.
    void PlayClip(size_t i, bool reverse, const Focal* current, const Focal* next);
    void SetSpeedMultiplier(float multiplier) { m_fSpeedMultiplier = multiplier; }
    // The counters the update clears while a flagged clip plays.
    void SetCounterFlags(bool watch, bool clearA, bool clearB);
    int GetCountA() const { return m_countA; }
    int GetCountB() const { return m_countB; }
    void SetCounts(int a, int b);

    void SetClipTime(float t);
    void ApplyNextFocal();
    void Detach();
    void ClearClips();
    float GetTime() const { return m_fTime; }
    bool IsPlaying() const { return m_pNextFocal != nullptr; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    float m_fSpeedMultiplier = 1.0f;
    const Focal* m_pCurrentFocal = nullptr;
    const Focal* m_pNextFocal = nullptr;
    ZUN::CAnimator* m_pAnimator = nullptr;
    ZUN::CGrowableArray<Clip> m_clips;
    // An index, so that adding clips never leaves it pointing at a moved array.
    long m_currentClip = -1;
    Clip* CurrentClip() { return m_currentClip >= 0 ? &m_clips[size_t(m_currentClip)] : nullptr; }
    ZUN::CCamera* m_pCameraObject = nullptr;
    bool m_bWatchCounts = false;
    int m_countA = 0;
    int m_countB = 0;
    bool m_bClearA = false;
    bool m_bClearB = false;
    float m_fTime = 0.0f;
    bool m_bReverse = false;
};

} // namespace cameralib
