// A snapshot of the camera's result and an eased blend from it to the live result, used
// when a behaviour changes how it places the camera while running.
#pragma once
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/Math.h"

namespace cameralib {

struct CameraContext;

class StateBlend {
public:
    // Snapshots the context; a start while a blend runs eases out more gently.
    void Start(CameraContext& context, float duration);
    // Pulls the context towards the snapshot by what remains of the blend.
    void Update(CameraContext& context);
    void Stop() { m_fElapsed = -1.0f; }
    bool IsRunning() const { return m_fElapsed >= 0.0f; }
    int GetEasing() const { return m_iEasing; }
    // The weight of the live result after x of the duration, for each easing.
    static float Ease(int easing, float x);

private:
    ZUN::GVector3 m_vPosition{0, 0, 0};
    ZUN::GVector3 m_vInterest{0, 0, 0};
    ZUN::GVector3 m_vUp{0, 0, 0};
    float m_fVerticalFov = 0.0f;
    float m_fNearPlane = 1.0f;
    float m_fFarPlane = 100.0f;
    RenderLib::CXR_AfterEffectsConfig m_afx;
    float m_fElapsed = -1.0f;
    float m_fDuration = 0.0f;
    int m_iEasing = 1;
};

} // namespace cameralib
