/*
 * Passes a world section's render, update and synchronisation calls on to the effect object from
 * GetAfx, skipping it when there is none. Update and SyncPhase serve the effect before the base
 * section. Render sets its states and binds the inputs before the effect draws with them.
 */
#include "libs/renderlib/afx/AfterEffectRenderSection.h"

#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace RenderLib {

ZUN::ITexture* AfxTarget(Base3dWorld* world, uint32_t id)
{
    return world && world->GetRenderTargets() ? world->GetRenderTargets()->GetTarget(id) : nullptr;
}

int IAfterEffectRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*,
                                      uint32_t, float, float)
{
    // A section that is switched off returns 1 just like a drawn one, so the result does not tell
    // the two apart.
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    // An unblended, untested full-screen pass; the states come back when the context closes.
    ZUN::CRenderDeviceStateContext states(device);
    if (device) {
        states.SetRenderState(3, 33, 0);
        states.SetRenderState(1, 20, 0);
        states.SetRenderState(4, 43, 0);
        states.SetRenderState(1, 1, 0);
        states.SetRenderState(1, 24, 0);
    }
    BindInputs();
    if (CXR_AbstractAfx* afx = GetAfx()) afx->Render(device, camera);
    return 1;
}

int IAfterEffectRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (CXR_AbstractAfx* afx = GetAfx()) afx->Update(camera, elapsed);
    return CWorldRenderSection::Update(camera, time, elapsed);
}

void IAfterEffectRenderSection::SyncPhase()
{
    if (CXR_AbstractAfx* afx = GetAfx()) afx->SyncPhase();
    CWorldRenderSection::SyncPhase();
}

} // namespace RenderLib
