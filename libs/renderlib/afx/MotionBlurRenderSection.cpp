/*
 * Registers the motion blur section and binds its input colour and depth to the effect. SyncPhase
 * takes the drawn switch from m_bActive, or false without an effect object, then runs the base
 * synchronisation.
 */
#include "libs/renderlib/afx/MotionBlurRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, MotionBlurRenderSection, unsigned int> s_motionBlurKind(MotionBlurRenderSection::kClassId);

void MotionBlurRenderSection::BindInputs()
{
    if (ZUN::AfterFXBase* effect = GetEffect()) {
        effect->SetTexture("SetInputTexture", GetTargets().inputColour);
        effect->SetTexture("SetInputDepthTexture", GetTargets().inputDepth);
    }
}

void MotionBlurRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().m_bActive);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
