// The navigator map's 3D world as movies see it: the camera and the 128 x 128 texture the
// car's navigator screen is drawn into. The texture and the camera come with the UI's render
// targets; until then its matrices are the identity and it has no texture.
#pragma once
#include "libs/plixplayer/I3dWorld.h"

class UIGPSWorldInterface : public I3dWorld {
public:
    // The side of the navigator screen's texture, in pixels.
    static constexpr int kTargetSize = 128;
    static constexpr const char* kTargetName = "GPS";

    ZUN::GMatrix GetViewMatrix() override { return m_oView; }
    ZUN::GMatrix GetProjectionMatrix() override { return m_oProjection; }
    const void* GetRenderTarget() const override { return m_pTarget; }

private:
    ZUN::GMatrix m_oView = Identity();
    ZUN::GMatrix m_oProjection = Identity();
    const void* m_pTarget = nullptr;

    static ZUN::GMatrix Identity()
    {
        ZUN::GMatrix m;
        m.SetIdentity();
        return m;
    }
};
