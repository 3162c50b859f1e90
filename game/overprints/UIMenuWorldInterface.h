// The menu 3D world as movies see it: the camera of the world the menus show in 3D (the
// cars of the garage pages). Until that world is loaded, its matrices are the identity.
#pragma once
#include "libs/plixplayer/I3dWorld.h"

class UIMenuWorldInterface : public I3dWorld {
public:
    ZUN::GMatrix GetViewMatrix() override;
    ZUN::GMatrix GetProjectionMatrix() override;
    const void* GetRenderTarget() const override { return nullptr; }
};
