// A 3D world a movie can render with: the camera matrices of the 3D content it shows and the
// texture it is drawn into. The player files such worlds under a name ("MenuWorld",
// "GPSWorld") and views find them there.
#pragma once
#include "platform/engine/Math.h"

class I3dWorld {
public:
    virtual ~I3dWorld() = default;
    virtual ZUN::GMatrix GetViewMatrix() = 0;
    virtual ZUN::GMatrix GetProjectionMatrix() = 0;
    // The texture the world is drawn into, or null.
    virtual const void* GetRenderTarget() = 0;
};
