/*
 * Gives the inverter effect its targets once, at initialisation, and afterwards keeps the
 * section's drawn state equal to the effect object's active flag.
 */
#include "libs/renderlib/afx/DepthInverterRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, DepthInverterRenderSection, unsigned int> s_depthInverterKind(
    DepthInverterRenderSection::kClassId);

void DepthInverterRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
{
    effect.SetTexture("Initialize", AfxTarget(world, 51));
    effect.Set("EnableBlur", {0.0f});
    effect.SetTexture("SetInputDepthTexture", AfxTarget(world, 4));
}

// Nothing to rebind: the input depth was already set in InitializeEffect.
void DepthInverterRenderSection::BindInputs() {}

void DepthInverterRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->IsActive());
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
