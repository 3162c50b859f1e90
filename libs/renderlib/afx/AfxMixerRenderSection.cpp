#include "libs/renderlib/afx/AfxMixerRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, AfxMixerRenderSection, unsigned int> s_mixerKind(AfxMixerRenderSection::kClassId);

void AfxMixerRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().enable);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
