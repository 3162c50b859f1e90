#include "libs/renderlib/afx/DepthOfField.h"

namespace RenderLib {

void CXR_DepthOfField::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // The engine's depth-of-field effect takes the values here; this platform has none yet.
    (void)device;
    (void)camera;
}

} // namespace RenderLib
