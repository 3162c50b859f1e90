/*
 * Registers a hook that asks the device for one resolve with fixed flags. Without a device it does
 * nothing and still returns 1.
 */
#include "libs/renderlib/sections/LastBeforeAfterFX.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "platform/render/RenderDevice.h"

namespace RenderLib {

static ZUN::TRegistrar<IRenderFunction, Class_LastBeforeAfterFX, unsigned int>
    s_lastBeforeAfterFXKind(Class_LastBeforeAfterFX::kClassId);

int Class_LastBeforeAfterFX::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed)
{
    if (device) device->Resolve(kResolveFlags);
    return 1;
}

} // namespace RenderLib
