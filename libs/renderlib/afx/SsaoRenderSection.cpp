/*
 * Registers the ambient occlusion section and gives its effect the scene size, the depth and the
 * random normals. InitializeEffect searches for the normals first; SyncPhase searches again
 * through LookUpRandomTexture while they are wanted and missing. Both store the result in
 * m_pRandom, which ends further searches once it is set.
 */
#include "libs/renderlib/afx/SsaoRenderSection.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, SsaoRenderSection, unsigned int> s_ssaoKind(SsaoRenderSection::kClassId);

void SsaoRenderSection::LookUpRandomTexture()
{
    ZUN::AfterFXBase* effect = GetEffect();
    if (!effect || !GetWorld()) return;
    const uint64_t id = ZUN::CObjectId::HashOf("random_normals");
    ZUN::TManager<ZUN::ITexture>& textures = GetWorld()->GetTextureManager();
    // Testing m_pRandom in the condition stops the loop at the first match.
    for (size_t i = 0; i < textures.GetSize() && !m_pRandom; ++i)
        if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == id) m_pRandom = t;
    effect->SetTexture("SetRandomTexture", m_pRandom);
}

void SsaoRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
{
    ZUN::ITexture* scene = AfxTarget(world, 1);
    // Without a scene target the size is sent as 0 by 0.
    effect.Set("Initialize", {scene ? float(scene->GetWidth()) : 0.0f, scene ? float(scene->GetHeight()) : 0.0f});
    // This search uses the effect and world passed in, where LookUpRandomTexture goes through
    // GetEffect and GetWorld.
    if (!m_pRandom && world) {
        const uint64_t id = ZUN::CObjectId::HashOf("random_normals");
        ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
        for (size_t i = 0; i < textures.GetSize() && !m_pRandom; ++i)
            if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == id) m_pRandom = t;
        effect.SetTexture("SetRandomTexture", m_pRandom);
    }
}

void SsaoRenderSection::BindInputs()
{
    if (ZUN::AfterFXBase* effect = GetEffect()) effect->SetTexture("SetInputDepthTexture", AfxTarget(GetWorld(), 37));
}

void SsaoRenderSection::SyncPhase()
{
    CXR_Ssao* ssao = GetEffectObject();
    SetDrawn(ssao && ssao->GetParams().SsaoActive);
    IAfterEffectRenderSection::SyncPhase();
    if (ssao && ssao->GetParams().randomTextureUsage && !m_pRandom) LookUpRandomTexture();
}

} // namespace RenderLib
