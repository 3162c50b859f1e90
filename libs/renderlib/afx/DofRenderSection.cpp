/*
 * Binds the input colour and depth to the depth of field effect, and lets its Active parameter
 * decide whether the section is drawn.
 */
#include "libs/renderlib/afx/DofRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, DofRenderSection, unsigned int> s_dofKind(DofRenderSection::kClassId);

void DofRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld*) { effect.Set("Initialize", {}); }

void DofRenderSection::BindInputs()
{
    if (ZUN::AfterFXBase* effect = GetEffect()) {
        effect->SetTexture("SetTextures", GetTargets().inputColour, 0);
        effect->SetTexture("SetTextures", GetTargets().inputDepth, 1);
    }
}

bool DofRenderSection::ReadsDepthPicture() const
{
    // Uses the same condition as SyncPhase, so depth is asked for just when the section wants to
    // draw; the two should change together.
    return GetEffectObject() && GetEffectObject()->GetParams().Active;
}

void DofRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().Active);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
