/*
 * Draws glow objects from the plug-in's list and keeps the entry's input depth texture bound in
 * their effect materials. RenderPhase notes object changes in m_bRebindPending, and both it and
 * SyncPhase rebind when RebindDue says so. SyncPhase does this before the base class's work,
 * RenderPhase after it.
 */
#include "libs/renderlib/sections/GlowsRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/settings/MaterialParams.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static TWorldSectionRegistrar<GlowsRenderSection> s_glowsKind(GlowsRenderSection::kClassId);

int GlowsRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result == 1) m_bRebindPending = false;
    return result;
}

int GlowsRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return CWorldRenderSection::Update(camera, time, elapsed);
}

bool GlowsRenderSection::RebindDue() const
{
    // A noted object change waits until the objects no longer report one, while a different input
    // depth texture is acted on at once.
    return (m_bRebindPending && !HaveObjectsChanged()) || GetTargets().inputDepth != m_pBoundDepth;
}

void GlowsRenderSection::Rebind()
{
    m_bRebindPending = false;
    // Not a counted reference: the scene entry holds the texture while it hands it over.
    m_pBoundDepth = GetTargets().inputDepth;
    float rectangle[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    RenderTargetInterface* targets = GetWorld() ? GetWorld()->GetRenderTargets() : nullptr;
    // The rectangle stays at the whole texture unless the depth is the shared target with a
    // partial viewport. The size tests also keep the divisions below from dividing by zero.
    if (m_pBoundDepth && targets && targets->GetTarget(kViewportTarget) == m_pBoundDepth &&
        m_pBoundDepth->GetWidth() && m_pBoundDepth->GetHeight()) {
        const ZUN::SViewport& viewport = targets->GetViewport();
        const float w = float(m_pBoundDepth->GetWidth()), h = float(m_pBoundDepth->GetHeight());
        // The rectangle is offset and size as fractions of the texture, not two corners: a
        // viewport at 320, 0 of 640 by 720 in a 1280 by 720 texture gives 0.25, 0, 0.5, 1.
        rectangle[0] = float(viewport.X) / w;
        rectangle[1] = float(viewport.Y) / h;
        rectangle[2] = float(viewport.Width) / w;
        rectangle[3] = float(viewport.Height) / h;
    }
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        const auto* meshes = objects.GetAt(i)->GetMeshArray();
        if (!meshes) continue;
        for (const auto& mesh : *meshes) {
            ZUN::Material* material = mesh->GetMaterial();
            if (!IsEffectMaterial(material)) continue;
            const auto depthSlot = ZUN::Graphics::ParamSemantic::FromId(kDepthTextureSemantic);
            // The slot is added just once per material, since later rebinds find it present. The
            // texture is set even when it is null, as after the entry loses its input depth.
            if (!material->HasResource(depthSlot)) material->AddResourceSlot(depthSlot);
            material->SetResource(depthSlot, m_pBoundDepth);
            material->SetParamRaw(ZUN::Graphics::ParamSemantic::FromId(kDepthRectangleSemantic), rectangle,
                                  sizeof(rectangle));
        }
    }
}

void GlowsRenderSection::RenderPhase()
{
    // Noted before the base phase runs, so the change is remembered even if that call settles it;
    // the check afterwards can then rebind in the same phase.
    if (HaveObjectsChanged()) m_bRebindPending = true;
    CWorldRenderSection::RenderPhase();
    if (RebindDue()) Rebind();
}

void GlowsRenderSection::SyncPhase()
{
    // Without a command manager both the rebind and the base class's synchronisation are skipped.
    if (!GetCommandManager()) return;
    if (RebindDue()) Rebind();
    CWorldRenderSection::SyncPhase();
}

int GlowsRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                               uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender)) return 1;
    // The clear comes before the plug-in test, so an enabled section with no plug-in still empties
    // its target, while a disabled one leaves the old contents.
    if (m_bClearTarget) device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0u), 1.0f, 0);
    if (!GetPlugIn()) return 1;
    const uint32_t count = uint32_t(GetObjects().GetSize());
    // A firstIndex past the end gives a count of 0 instead of wrapping. Unlike the early exits,
    // which return 1, the result from here on is that of DrawObjects.
    const SectionDrawList& list =
        GetPlugIn()->GetDrawList(visibility, count > firstIndex ? count - firstIndex : 0, firstIndex, device, camera);
    return DrawObjects(list, device, camera, false);
}

} // namespace RenderLib
