/*
 * Registers the rain section, binds the scene depth to its effect and draws it. SyncPhase takes
 * the drawn switch from Active, and Render fetches the streak and noise textures from the world
 * before passing on to the base class.
 */
#include "libs/renderlib/afx/RainRenderSection.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, RainRenderSection, unsigned int> s_rainKind(RainRenderSection::kClassId);

void RainRenderSection::BindInputs()
{
    // A missing depth target is not bound, so the call never replaces an earlier texture with
    // null.
    if (ZUN::AfterFXBase* effect = GetEffect())
        if (ZUN::ITexture* depth = AfxTarget(GetWorld(), 4)) effect->SetTexture("SetSceneDepthTexture", depth);
}

void RainRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->GetParams().Active);
    IAfterEffectRenderSection::SyncPhase();
}

int RainRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                              uint32_t firstIndex, float time, float elapsed)
{
    ZUN::AfterFXBase* effect = GetEffect();
    if (!m_bTexturesLoaded && effect && GetWorld()) {
        // Set before the search, so a texture that isn't found is not looked for again. The flag
        // stays false until both an effect and a world exist.
        m_bTexturesLoaded = true;
        ZUN::TManager<ZUN::ITexture>& textures = GetWorld()->GetTextureManager();
        auto find = [&](const char* name) -> ZUN::ITexture* {
            // Names are compared by their hashes, and the first match wins.
            const uint64_t id = ZUN::CObjectId::HashOf(name);
            for (size_t i = 0; i < textures.GetSize(); ++i)
                if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == id) return t;
            return nullptr;
        };
        if (ZUN::ITexture* rain = find("rain")) effect->SetTexture("SetRainTexture", rain);
        if (ZUN::ITexture* noise = find("noise")) effect->SetTexture("SetNoiseTexture", noise);
    }
    return IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
}

} // namespace RenderLib
