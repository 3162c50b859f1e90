/*
 * Registers the haze section under its class id and binds the input colour and depth to its
 * effect. SyncPhase settles whether the section is drawn before the base class synchronises.
 */
#include "libs/renderlib/afx/FogRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, FogRenderSection, unsigned int> s_fogKind(FogRenderSection::kClassId);

void FogRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld*) { effect.Set("Initialize", {}); }

void FogRenderSection::BindInputs()
{
    if (ZUN::AfterFXBase* effect = GetEffect()) {
        effect->SetTexture("SetInputTexture", GetTargets().inputColour);
        effect->SetTexture("SetInputDepthTexture", GetTargets().inputDepth);
    }
}

void FogRenderSection::SyncPhase()
{
    // Without an effect object the section is not drawn.
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().HazeActive);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
