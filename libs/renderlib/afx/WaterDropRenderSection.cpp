#include "libs/renderlib/afx/WaterDropRenderSection.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, WaterDropRenderSection, unsigned int> s_waterDropKind(
    WaterDropRenderSection::kClassId);

namespace {

ZUN::ITexture* FindTexture(Base3dWorld* world, const char* name)
{
    if (!world || !name) return nullptr;
    const uint64_t id = ZUN::CObjectId::HashOf(name);
    ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
    for (size_t i = 0; i < textures.GetSize(); ++i)
        if (ZUN::ITexture* t = textures.GetAt(i); t && t->GetNameId() == id) return t;
    return nullptr;
}

} // namespace

void WaterDropRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
{
    effect.SetTexture("Initialize", AfxTarget(world, 29), 0);
    effect.SetTexture("Initialize", AfxTarget(world, 53), 1);
}

void WaterDropRenderSection::BindInputs()
{
    if (ZUN::AfterFXBase* effect = GetEffect()) effect->SetTexture("SetInputTexture", GetTargets().inputColour);
}

void WaterDropRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->IsRenderEnabled(0));
    IAfterEffectRenderSection::SyncPhase();
}

int WaterDropRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                   uint32_t firstIndex, float time, float elapsed)
{
    CXR_DropManager* drops = GetEffectObject();
    if (!(GetEnableFlags() & kEnableRender) || !drops) return 1;
    if (!m_bTexturesLoaded) {
        m_bTexturesLoaded = true;
        if (ZUN::AFX_EffectBased_WaterDrops* effect = drops->GetDropEffect()) {
            if (ZUN::ITexture* water = FindTexture(GetWorld(), drops->GetDropName(1))) effect->SetDropSprite(water);
            if (ZUN::ITexture* dirt = FindTexture(GetWorld(), drops->GetDropName(2))) effect->SetDirtSprite(dirt);
        }
    }
    if (!GetTargets().depth) return IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
    BindInputs();
    drops->RenderOnMeshes(device, camera);
    return 1;
}

} // namespace RenderLib
