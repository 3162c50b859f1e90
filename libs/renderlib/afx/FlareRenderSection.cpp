/*
 * Draws the flare in separate passes chosen by the targets bound to the section: an occlusion pass
 * when there is a depth target, otherwise glow and sprites into a colour target, or the radial
 * glow when there is none. The passes share one effect, so Render narrows its mode for the pass
 * and puts it back afterwards. Mask objects collected beforehand are drawn through a callback
 * during the radial glow pass.
 */
#include "libs/renderlib/afx/FlareRenderSection.h"

#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/DrawObjectList.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, FlareRenderSection, unsigned int> s_flareKind(FlareRenderSection::kClassId);

void FlareRenderSection::InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
{
    effect.SetTexture("Initialize", AfxTarget(world, 26), 0);
    effect.SetTexture("Initialize", AfxTarget(world, 27), 1);
    if (world) GetEffectObject()->SetTextureManager(&world->GetTextureManager());
}

int FlareRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = TAfxSection<CXR_Flare>::Initialize(device, threads, world);
    // The depth targets are fetched only after the base reports success with 1; on other results
    // the pointers stay as they were.
    if (result == 1) {
        m_pDepth9 = AfxTarget(world, 9);
        m_pDepth8 = AfxTarget(world, 8);
    }
    return result;
}

void FlareRenderSection::BindInputs()
{
    // Target 8 is preferred, and target 9 stands in when the world has no 8.
    if (ZUN::AfterFXBase* effect = GetEffect()) effect->SetTexture("SetDepthTexture", m_pDepth8 ? m_pDepth8 : m_pDepth9);
}

uint32_t FlareRenderSection::GetEntryFlags(const SceneEntry& entry) const
{
    uint32_t flags = entry.flags;
    const bool glow = GetEffectObject() && GetEffectObject()->IsRadialGlowActive();
    // Works on a copy of the flags: the entry keeps its render bit and gets it back here once the
    // radial glow is on again.
    if (entry.targets.OutputRenderTarget == 1 && !glow) flags &= ~uint32_t(kEnableRender);
    return flags;
}

void FlareRenderSection::SyncPhase()
{
    SetDrawn(GetEffectObject() && GetEffectObject()->IsEnabled());
    IAfterEffectRenderSection::SyncPhase();
}

void FlareRenderSection::AddMaskObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (ZUN::CObject3d* o = objects.GetAt(i)) m_maskObjects.Add(o);
}

void FlareRenderSection::DrawMask(ZUN::CRenderDevice* device, ZUN::CCamera* camera, void* objects)
{
    // The untyped pointer is the mask list that Render registers together with this function; the
    // cast relies on both using the same type.
    DrawObjectList(device, camera, *static_cast<const ZUN::TManager<ZUN::CObject3d>*>(objects));
}

int FlareRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                               uint32_t firstIndex, float time, float elapsed)
{
    CXR_Flare* flare = GetEffectObject();
    ZUN::AfterFXBase* effect = GetEffect();
    const TargetSet& targets = GetTargets();
    const bool colour = targets.colourCount > 0 && targets.colour[0];
    // Having nothing to draw counts as success and returns 1, as the occlusion pass does.
    if (!(GetEnableFlags() & kEnableRender) || !flare || !effect || (!colour && !flare->IsRadialGlowActive())) return 1;
    if (targets.depth) {
        flare->RenderOcclusion(device, camera);
        return 1;
    }
    // Remembered here and set again before the draw, so that the resolve and depth blit in between
    // cannot leave another viewport in place.
    const ZUN::SViewport viewport = device ? device->GetViewport() : ZUN::SViewport{};
    const uint32_t mode = effect->GetMode();
    bool maskThisFrame = false;
    if (colour) {
        // A mode of 7 becomes 5 here, which drops the radial glow; without a colour target it
        // becomes 6, which drops glow and sprites.
        effect->SetMode(mode & ~2u);
    } else {
        effect->SetMode(mode & ~1u);
        if (flare->IsRadialGlowActive() && device) {
            maskThisFrame = m_bMaskOn;
            device->Resolve(0x10002u);
            ZUN::CRenderDeviceTargetContext context(device);
            if (GetWorld() && GetWorld()->GetRenderTargets()) GetWorld()->GetRenderTargets()->BlitDepthOnce(1, &context);
        }
    }
    if (device) device->SetViewport(viewport);
    if (maskThisFrame && m_maskObjects.GetSize() > 0) effect->SetRadialGlowMaskCallback(&DrawMask, &m_maskObjects);
    const int result = IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
    // The callback is removed after each draw, so the effect does not hold on to this section's
    // list between frames.
    effect->SetRadialGlowMaskCallback(nullptr, nullptr);
    // SyncPhase sets the mode again only after new parameters, so without this the next pass would
    // start from the narrowed one.
    effect->SetMode(mode);
    return result;
}

} // namespace RenderLib
