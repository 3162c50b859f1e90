/*
 * Draws a drop manager's water and dirt over the scene. SyncPhase decides whether the section is
 * drawn; Render then loads the two drop sprites once, passes the light direction in view space and
 * takes one of two paths. Without a depth target the base section renders; with one, the input
 * picture is copied to the target first and the manager lays the drops over it.
 */
#include "libs/renderlib/afx/WaterDropRenderSection.h"

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, WaterDropRenderSection, unsigned int> s_waterDropKind(
    WaterDropRenderSection::kClassId);

namespace {

// Compares name hashes over the whole texture manager, skipping empty entries. The walk is linear,
// which is why Render does it once and not each frame. Null when the world, the name or a match is
// missing.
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
    // Asks with 0, the live mask, not the latched one that drawing tests with 1.
    SetDrawn(GetEffectObject() && GetEffectObject()->IsRenderEnabled(0));
    IAfterEffectRenderSection::SyncPhase();
}

int WaterDropRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                   uint32_t firstIndex, float time, float elapsed)
{
    CXR_DropManager* drops = GetEffectObject();
    if (!(GetEnableFlags() & kEnableRender) || !drops) return 1;
    if (!m_bTexturesLoaded) {
        // Set before the lookups, so they are tried once: a texture that is not found here is not
        // searched for again, and the effect keeps the sprite it had.
        m_bTexturesLoaded = true;
        if (ZUN::AFX_EffectBased_WaterDrops* effect = drops->GetDropEffect()) {
            if (ZUN::ITexture* water = FindTexture(GetWorld(), drops->GetDropName(1))) effect->SetDropSprite(water);
            if (ZUN::ITexture* dirt = FindTexture(GetWorld(), drops->GetDropName(2))) effect->SetDirtSprite(dirt);
        }
    }
    ZUN::AFX_EffectBased_WaterDrops* effect = drops->GetDropEffect();
    const SceneEnvSettings* settings = GetWorld() ? GetWorld()->GetSceneEnvSettings() : nullptr;
    if (effect && settings) effect->SetLightDirInViewSpace(LightInView(settings->LightForDynamics.Direction, camera));
    if (!GetTargets().depth) return IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
    BindInputs();
    // Drops drawn onto meshes sit on the picture so far: it goes under them first, opaque,
    // without blending, depth test or culling.
    using namespace RenderStateCodes;
    if (ZUN::ITexture* input = GetTargets().inputColour; input && device) {
        // This context lives in the inner block and is closed before the next one opens, so the
        // copy's states do not carry over into the drops.
        ZUN::CRenderDeviceStateContext states;
        states.Open(device);
        states.SetRenderState(kBlend, kBlendEnable, 0);
        states.SetRenderState(kPixelTest, kAlphaTest, 0);
        states.SetRenderState(kPixelTest, kDepthTest, 0);
        states.SetRenderState(kMisc, kCullMode, 0);
        DrawTexturedQuad2d(device, input, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, ZUN::GColor{1, 1, 1, 1}, 2, 2, 0,
                           2, 2, true, &states);
        states.Close();
    }
    ZUN::CRenderDeviceStateContext states;
    // Culling is switched off again for the meshes, so glass is drawn whichever way its faces
    // turn.
    if (device && states.Open(device)) states.SetRenderState(kMisc, kCullMode, 0);
    drops->RenderOnMeshes(device, camera);
    states.Close();
    return 1;
}

ZUN::GVector3 WaterDropRenderSection::LightInView(const ZUN::GVector3& direction, const ZUN::CCamera* camera)
{
    // The copy is the result when there is no camera. With one, the direction is transformed as a
    // normal, so the camera's position plays no part.
    ZUN::GVector3 inView = direction;
    if (camera) direction.TransformNormal(inView, camera->GetViewMatrix());
    // Straight into the screen reads as straight out of it to the effect.
    if (inView.x == 0.0f && inView.y == 0.0f && inView.z == -1.0f) inView.z = 1.0f;
    return inView;
}

} // namespace RenderLib
