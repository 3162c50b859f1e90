#include "libs/renderlib/afx/AfterEffectRenderSection.h"

namespace RenderLib {

int IAfterEffectRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*,
                                      uint32_t, float, float)
{
    if (!(GetEnableFlags() & kEnableRender)) return 1;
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
