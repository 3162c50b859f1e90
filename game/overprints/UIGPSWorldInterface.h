// The navigator map's 3D world as movies see them: the camera and the 128 x 128 texture the
// car's navigator screen is drawn into. No render section lends the world a target or its
// camera yet: the world makes its own camera (by class id through the engine's 3D-object
// factory), over the 128 x 128 screen, and has no texture until the UI's render targets exist.
#pragma once
#include "libs/plixplayer/I3dWorld.h"

namespace ZUN {
class CCamera;
}

class UIGPSWorldInterface : public I3dWorld {
public:
    // The side of the navigator screen's texture, in pixels.
    static constexpr int kTargetSize = 128;
    static constexpr const char* kTargetName = "GPS";

    UIGPSWorldInterface();
    // Lets the camera go when the world made it.
    ~UIGPSWorldInterface() override;
    UIGPSWorldInterface(const UIGPSWorldInterface&) = delete;
    UIGPSWorldInterface& operator=(const UIGPSWorldInterface&) = delete;

    ZUN::GMatrix GetViewMatrix() override;
    ZUN::GMatrix GetProjectionMatrix() override;
    const void* GetRenderTarget() const override { return m_pTarget; }
    const ZUN::CCamera* GetCamera() const { return m_pCamera; }
    bool OwnsCamera() const { return m_bOwnsCamera; }

private:
    const void* m_pTarget = nullptr;
    ZUN::CCamera* m_pCamera = nullptr;
    bool m_bOwnsCamera = false;
};
