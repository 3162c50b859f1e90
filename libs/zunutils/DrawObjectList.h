// Draws a list of 3D objects as a mask: additive colour into every channel, each object by
// its own render operation. The flare's radial glow masks the sun with the glow-mask
// objects this way.
#pragma once
#include "platform/render/Manager.h"

namespace ZUN {
class CCamera;
class CObject3d;
class CRenderDevice;
} // namespace ZUN

// Nothing for an empty list; otherwise the list's objects in order (null entries skipped),
// each with a fresh state context, inside one context that sets the mask's blending. The
// device's states are back as they were afterwards. The number of objects drawn.
int DrawObjectList(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const ZUN::TManager<ZUN::CObject3d>& objects);
