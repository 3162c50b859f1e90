/*
 * Tells the world's render targets to reset their depth blits each time the hook runs. It draws
 * nothing itself, and returns 1 even when there is no world or no targets.
 */
#include "libs/renderlib/sections/InvalidateAllTextureBlits.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static ZUN::TRegistrar<IRenderFunction, Class_InvalidateAllTextureBlits, unsigned int>
    s_invalidateAllTextureBlitsKind(Class_InvalidateAllTextureBlits::kClassId);

int Class_InvalidateAllTextureBlits::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time,
                                            float elapsed)
{
    if (Base3dWorld* world = GetWorld()) {
        if (RenderTargetInterface* targets = world->GetRenderTargets()) targets->ResetDepthBlits();
    }
    return 1;
}

} // namespace RenderLib
