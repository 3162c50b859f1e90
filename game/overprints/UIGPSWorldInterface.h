// The navigator map's 3D world as movies see them: the camera and the 128 x 128 texture
// "GPS" the car's navigator screen is drawn into. The texture and its camera are lent by
// the UI's render targets (the 2D manager's pool); when the pool has none to give, the world
// has no texture and makes its own camera (by class id through the engine's 3D-object
// manager), over the 128 x 128 screen; the pool's camera is made by that manager too.
#pragma once
#include "libs/plixplayer/I3dWorld.h"

class CXR_Z2dManager;

namespace ZUN {
class CCamera;
class ITexture;
} // namespace ZUN

class UIGPSWorldInterface : public I3dWorld {
public:
    // The side of the navigator screen's texture, in pixels.
    static constexpr int kTargetSize = 128;
    static constexpr const char* kTargetName = "GPS";

    // Takes its texture from `targets` (null: the world draws into nothing of its own).
    explicit UIGPSWorldInterface(CXR_Z2dManager* targets);
    // Gives the texture back to the pool and lets the camera go when the world made it.
    ~UIGPSWorldInterface() override;
    UIGPSWorldInterface(const UIGPSWorldInterface&) = delete;
    UIGPSWorldInterface& operator=(const UIGPSWorldInterface&) = delete;

    ZUN::GMatrix GetViewMatrix() override;
    ZUN::GMatrix GetProjectionMatrix() override;
    const void* GetRenderTarget() const override { return m_pTarget; }
    const ZUN::ITexture* GetTexture() const { return m_pTarget; }
    const ZUN::CCamera* GetCamera() const { return m_pCamera; }
    bool OwnsCamera() const { return m_bOwnsCamera; }

private:
    CXR_Z2dManager* m_pTargets = nullptr; // one counted reference while a texture is held
    ZUN::ITexture* m_pTarget = nullptr;   // the pool's texture, the caller's reference
    ZUN::CCamera* m_pCamera = nullptr;
    bool m_bOwnsCamera = false;
};
