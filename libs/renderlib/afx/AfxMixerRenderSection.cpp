/*
 * Connects the scene's effect mixer to the render sections: it binds the input pictures, passes on
 * the light and decides whether the section is drawn.
 */
#include "libs/renderlib/afx/AfxMixerRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

// Built during static initialisation, with the class id as its key; nothing else here refers to
// it.
static ZUN::TRegistrar<CWorldRenderSection, AfxMixerRenderSection, unsigned int> s_mixerKind(AfxMixerRenderSection::kClassId);

void AfxMixerRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld*) { effect.Set("Initialize", {}); }

void AfxMixerRenderSection::BindInputs()
{
    ZUN::AfterFXBase* effect = GetEffect();
    if (!effect) return;
    // The scene's colour and depth come from the section's own targets, the other three from the
    // world's numbered targets.
    effect->SetTexture("SetInputTexture", GetTargets().inputColour);
    effect->SetTexture("SetDepthTexture", GetTargets().inputDepth);
    effect->SetTexture("SetBloomTexture", AfxTarget(GetWorld(), 24));
    effect->SetTexture("SetParticleBlitTexture", AfxTarget(GetWorld(), 7));
    effect->SetTexture("SetRadialGlowMaskTexture", AfxTarget(GetWorld(), 26));
}

void AfxMixerRenderSection::OnLightChanged()
{
    if (CXR_AfxMixer* mixer = GetEffectObject()) mixer->SetLight(GetSectionLight());
}

// The switch is tested too, because a mixer that is off can still hold an active depth-of-field
// group.
bool AfxMixerRenderSection::ReadsDepthPicture() const
{
    const CXR_AfxMixer* mixer = GetEffectObject();
    return mixer && mixer->GetParams().enable && mixer->GetParams().dof.Active;
}

void AfxMixerRenderSection::SyncPhase()
{
    // Set before the base phase, which then runs with this frame's answer.
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().enable);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
