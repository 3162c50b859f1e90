/*
 * Feeds the bloom effect its textures, draws it through the base section and passes the luminance
 * weight it answers on to the world. Initialisation hands over two fixed targets and the world's
 * texture manager, and binding then chooses the input colour and up to two extra sources from the
 * bloom's parameters. The world, the effect and the effect object may each be absent while binding
 * and drawing, so those steps test for them.
 */
#include "libs/renderlib/afx/BloomRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, BloomRenderSection, unsigned int> s_bloomKind(BloomRenderSection::kClassId);

void BloomRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
{
    effect.SetTexture("Initialize", AfxTarget(world, 24), 0);
    effect.SetTexture("Initialize", AfxTarget(world, 25), 1);
    if (world) GetEffectObject()->SetTextureManager(&world->GetTextureManager());
}

void BloomRenderSection::BindInputs()
{
    ZUN::AfterFXBase* effect = GetEffect();
    CXR_Bloom* bloom = GetEffectObject();
    if (!effect || !bloom) return;
    effect->SetTexture("SetInputTexture", GetTargets().inputColour);
    const bool user = bloom->GetParams().m_Bloom.UserSourceEnabled;
    // Slot 0 is written even when the user source is off; the null replaces a texture left from an
    // earlier bind.
    effect->SetTexture("SetUserSourceTexture", user ? AfxTarget(GetWorld(), 23) : nullptr, 0);
    effect->Set("SetUserSourceTexture0", {1.0f, 1.0f, 0.0f});
    if (bloom->UsesParticleSource()) {
        effect->SetTexture("SetUserSourceTexture", AfxTarget(GetWorld(), 7), 1);
        effect->Set("SetUserSourceTexture1", {1.0f, 4.0f, 1.0f});
    } else {
        // Texture and vector change together in both branches, so switching the particle source
        // off leaves neither of its values behind.
        effect->SetTexture("SetUserSourceTexture", nullptr, 1);
        effect->Set("SetUserSourceTexture1", {1.0f, 1.0f, 0.0f});
    }
}

int BloomRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                               uint32_t firstIndex, float time, float elapsed)
{
    ZUN::AfterFXBase* effect = GetEffect();
    // Set ahead of the base draw, so that the same draw already sees the reset.
    if (effect && GetResetFlag()) effect->Set("Reset", {});
    const int result = IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
    if (effect && GetWorld()) GetWorld()->SetSkyboxFactor(effect->Answer("GetLuminanceWeight", 1.0f));
    return result;
}

void BloomRenderSection::OnLightChanged()
{
    if (CXR_Bloom* bloom = GetEffectObject()) bloom->SetLight(GetSectionLight());
}

void BloomRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->IsEnabled());
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
