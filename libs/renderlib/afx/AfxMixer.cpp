#include "libs/renderlib/afx/AfxMixer.h"

namespace RenderLib {

void CXR_AfxMixer::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // The engine's mixer effect takes the values here; this platform has none yet.
    (void)device;
    (void)camera;
}

} // namespace RenderLib
