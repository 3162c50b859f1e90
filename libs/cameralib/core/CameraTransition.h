// The blend from the view of one camera (or target) to the next: the start view is kept
// in the start target's frame and eased into the new camera's result.
#pragma once
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

// What the manager answers when asked whether a switch may blend.
struct TransitionParams {
    float duration = 2.0f;
    bool checkReverse = false; // ask the reverse direction too
    int pathType = 2;
    int unused = 1;
};

struct CameraTransition {
    // Starts a blend from the context's current view; a blend already running makes the
    // new one ease out only. A null owner makes the record its own owner.
    void StartTransition(CameraContext& context, float duration, int pathType, const void* owner);
    // Moves the context's freshly computed view back towards the start by the eased share.
    void StepTransition(CameraContext& context);
    bool IsRunning() const { return elapsed >= 0.0f; }

    ZUN::GVector3 localPosition{0, 0, 0};
    ZUN::GVector3 localInterest{0, 0, 0};
    ZUN::GVector3 startPosition{0, 0, 0};
    ZUN::GVector3 startInterest{0, 0, 0};
    ZUN::GVector3 lookDirection{0, 0, 0};
    float lookDistance = 0.0f;
    ZUN::GVector3 startUp{0, 0, 0};
    float startFov = 0.0f;
    float elapsed = -1.0f; // -1: idle
    float duration = 0.0f;
    int pathType = 2;      // 1 straight, 2 around the target's vertical, 3 spherical
    int easing = 1;
    ZUN::GMatrix startTargetMatrix = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix startTargetInverse = ZUN::GMatrix::IDENTITY;
    ZUN::GVector3 startTargetVelocity{0, 0, 0};
    ZUN::GVector3 startGroundNormal{0, 1, 0};
    float startFollowerValue = 0.0f;
    float startNearPlane = 1.0f;
    float startFarPlane = 100.0f;
    RenderLib::CXR_AfterEffectsConfig startAfx;
    const void* owner = nullptr;
};

} // namespace cameralib
