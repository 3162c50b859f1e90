#include "libs/renderlib/afx/DofRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, DofRenderSection, unsigned int> s_dofKind(DofRenderSection::kClassId);

void DofRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().Active);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
