/*
 * Draws particle systems in two groups, chosen per system: at full resolution into the scene, or
 * into an off-screen buffer that is blurred and then blended over the scene. SetSystemResolution
 * collects wishes in m_requested, and SyncPhase copies them to m_current, which the drawing code
 * reads, so a change shows only after the next SyncPhase. Render binds the matching depth texture
 * to each material and draws both groups. Depending on m_bCompositeHere it blends the buffer
 * itself or leaves it to the effect mixer, with m_bOffscreenDrawn telling whether there is
 * anything to blend.
 */
#include "libs/renderlib/sections/ParticleRenderSection.h"

#include <algorithm>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/RenderObjectList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/TextureUtils.h"

namespace RenderLib {

static TWorldSectionRegistrar<ParticleRenderSection> s_particleKind(ParticleRenderSection::kClassId);

namespace {

// Engine codes of the particle passes: pixel-test states (colour write, depth test, depth
// write, alpha test), miscellaneous 43 (cull mode), the separate alpha blend (37 on, 38 to 40 its
// operation and factors) and the resolves (2: the bound colour; 65538: colour of the scene).
constexpr uint32_t kColourWrite = RS::kColourWrite, kDepthTest = RS::kDepthTest, kDepthWrite = RS::kDepthWrite,
                   kAlphaTest = RS::kAlphaTest;
constexpr uint32_t kSeparateAlpha = 37, kAlphaOperation = 40, kAlphaSource = 38, kAlphaDestination = 39;
constexpr uint32_t kSourceAlpha = 4, kInverseSourceAlpha = 5, kOne = 1;
constexpr uint32_t kResolveColour = 2, kResolveScene = 65538;
// The blur of the half buffer: the kernel and its passes, over every face.
constexpr uint32_t kBlurMode = 2, kBlurPasses = 15, kAllFaces = 0xFFFFFFFFu;

// A binary search, which works only while the map stays sorted by object address. Use the returned
// pointer before the map changes again; null means the system has no entry.
bool* Find(ParticleRenderSection::ResolutionMap& map, const ZUN::CObject3d* system)
{
    auto at = std::lower_bound(map.begin(), map.end(), system,
                               [](const auto& entry, const ZUN::CObject3d* key) { return entry.first < key; });
    return at != map.end() && at->first == system ? &at->second : nullptr;
}

// Inserting at the lower_bound position keeps the address order that Find depends on. A system
// already present just gets the new value, so it never has two entries.
void Set(ParticleRenderSection::ResolutionMap& map, ZUN::CObject3d* system, bool value)
{
    auto at = std::lower_bound(map.begin(), map.end(), system,
                               [](const auto& entry, const ZUN::CObject3d* key) { return entry.first < key; });
    if (at != map.end() && at->first == system) at->second = value;
    else map.insert(at, {system, value});
}

const ZUN::CParticleSystem* AsParticleSystem(const ZUN::CObject3d* object)
{
    return object && object->GetClassId() == ZUN::CParticleSystem::kClassParticleSystem
               ? static_cast<const ZUN::CParticleSystem*>(object)
               : nullptr;
}

} // namespace

ParticleRenderSection::ParticleRenderSection() = default;

ParticleRenderSection::~ParticleRenderSection()
{
    ZUN::AssignRef<ZUN::ITexture>(m_pOffscreenColour, nullptr);
    ZUN::AssignRef<ZUN::ITexture>(m_pOffscreenDepthColour, nullptr);
    ZUN::AssignRef<ZUN::ITexture>(m_pOffscreenDepth, nullptr);
}

int ParticleRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    m_pTextureUtils = std::make_unique<ZUN::TextureUtils>();
    // The targets are fetched only when the blur helper is ready, because DrawOffscreen needs
    // both. A failure here does not fail the section: the result is still 1.
    if (m_pTextureUtils->Initialize(device, nullptr, nullptr)) {
        RenderTargetInterface* targets = world ? world->GetRenderTargets() : nullptr;
        if (targets) {
            ZUN::AssignRef(m_pOffscreenColour, targets->GetTarget(kOffscreenColourTarget));
            ZUN::AssignRef(m_pOffscreenDepthColour, targets->GetTarget(kOffscreenDepthColourTarget));
            ZUN::AssignRef(m_pOffscreenDepth, targets->GetTarget(kOffscreenDepthTarget));
        }
    }
    m_bMapsPending = false;
    return result;
}

void ParticleRenderSection::SetSystemResolution(ZUN::CObject3d* system, bool fullResolution)
{
    if (system) Set(m_requested, system, fullResolution);
}

void ParticleRenderSection::AddExtraObject(ZUN::CObject3d* object) { m_extraObjects.Add(object); }

void ParticleRenderSection::AddExtraObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    for (size_t i = 0; i < objects.GetSize(); ++i) m_extraObjects.Add(objects.GetAt(i));
}

void ParticleRenderSection::RenderPhase()
{
    // Carries settings over to the new object list: a system drawn off-screen stays so, a new one
    // gets true, and one no longer in the list drops out of m_current.
    if (HaveObjectsChanged()) {
        m_previous = m_current;
        m_current.clear();
        ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::CObject3d* system = objects.GetAt(i);
            const bool* before = Find(m_previous, system);
            Set(m_current, system, before ? *before : true);
        }
        m_bMapsPending = true;
        ClearObjectsChanged();
    }
    CWorldRenderSection::RenderPhase();
}

void ParticleRenderSection::SyncPhase()
{
    if (!GetCommandManager()) return;
    CWorldRenderSection::SyncPhase();
    if (m_bMapsPending) {
        // Only the section's systems keep a request; a new one starts at full resolution.
        m_requestCopy = m_requested;
        m_requested.clear();
        ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::CObject3d* system = objects.GetAt(i);
            // A request outranks the value in force, which outranks the default: false requested
            // and true in m_current gives false, and a system found in neither map gets true.
            const bool* asked = Find(m_requestCopy, system);
            const bool* current = asked ? nullptr : Find(m_current, system);
            Set(m_requested, system, asked ? *asked : current ? *current : true);
        }
    }
    m_current = m_requested;
}

ZUN::ITexture* ParticleRenderSection::OffscreenDepth() const
{
    // The depth target is preferred and the depth-colour target stands in for it; the result is
    // null when the section has neither.
    return m_pOffscreenDepth ? m_pOffscreenDepth : m_pOffscreenDepthColour;
}

bool ParticleRenderSection::IsDrawable(const ZUN::CObject3d* system)
{
    const ZUN::CParticleSystem* particles = AsParticleSystem(system);
    // The hierarchy test also catches a hidden parent, which RenderObjectTree would miss because
    // it starts at the system and asks objects only for their own state.
    return particles && !system->IsHiddenInHierarchy() && particles->AnyActiveRenderingParticles();
}

bool ParticleRenderSection::AnyOffscreenSystem() const
{
    for (const auto& [system, full] : m_current)
        if (!full && IsDrawable(system)) return true;
    return false;
}

void ParticleRenderSection::RenderObjectTree(ZUN::CObject3d* object, ZUN::CRenderDeviceStateContext* context,
                                             ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // A hidden object cuts off its whole subtree. Parents are drawn before their children.
    if (!object || object->IsHidden()) return;
    object->Render(context, device, camera, 0);
    RecordDrawn(object);
    for (size_t i = 0; i < object->GetChildCount(); ++i) RenderObjectTree(object->GetChild(i), context, device, camera);
}

void ParticleRenderSection::ResetBlend(ZUN::CRenderDeviceStateContext& context)
{
    // A system's own states end with it: blending off and back to the pass's.
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kSourceAlpha);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kInverseSourceAlpha);
}

void ParticleRenderSection::DrawFullResolution(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    ZUN::CRenderDeviceStateContext& context = GetStateContext();
    // The section's context may already be open at this point. Only the code that opened it closes
    // it, so an outer user keeps its context.
    const bool ownContext = !context.IsOpen();
    if (ownContext) context.Open(device);
    context.SetRenderState(kRenderStateMisc, kRenderStateCullMode, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kSourceAlpha);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kInverseSourceAlpha);
    context.SetRenderState(kRenderStatePixelTest, kDepthTest, 0);
    context.SetRenderState(kRenderStatePixelTest, kDepthWrite, 0);
    const bool offscreenPossible = HasOffscreenTargets();
    // The map is sorted by address, so that, and not the order of the section's object list, is
    // the drawing order.
    for (const auto& [system, full] : m_current) {
        // Hidden systems stay hidden also when every system draws here (no off-screen
        // targets): the flag is the race's, whatever the targets.
        if (!IsDrawable(system) || (offscreenPossible && !full)) continue;
        RenderObjectTree(system, &context, device, camera);
        ResetBlend(context);
    }
    if (ownContext) context.Close();
}

bool ParticleRenderSection::DrawOffscreen(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // Extra objects alone do not start this pass; it takes at least one drawable system set to the
    // off-screen buffer. On false the buffer has not been touched.
    if (!AnyOffscreenSystem() || !HasOffscreenTargets()) return false;
    const ZUN::SViewport viewport = device->GetViewport();
    ZUN::CRenderDeviceTargetContext targets(device);
    RenderTargetInterface* shared = GetWorld() ? GetWorld()->GetRenderTargets() : nullptr;
    if (shared) shared->BlitDepthOnce(1, &targets);
    targets.SetRenderTarget(m_pOffscreenColour, nullptr);
    // Black with alpha 1. Alpha holds the share of the scene that still shows through, so a pixel
    // no particle touches leaves the scene as it is when blended.
    device->ClearRenderTarget(1, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);

    ZUN::CRenderDeviceStateContext& context = GetStateContext();
    const bool ownContext = !context.IsOpen();
    if (ownContext) context.Open(device);
    context.SetRenderState(kRenderStateMisc, kRenderStateCullMode, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kSourceAlpha);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kInverseSourceAlpha);
    // Colour blends as usual, while the stored alpha is multiplied by one minus each particle's
    // alpha. Two layers of 0.5 and 0.2 take it from 1 to 0.5 and then to 0.4, the share of the
    // scene that CompositeOffscreen keeps.
    context.SetRenderState(kRenderStateBlend, kSeparateAlpha, 1);
    context.SetRenderState(kRenderStateBlend, kAlphaOperation, 0);
    context.SetRenderState(kRenderStateBlend, kAlphaSource, 0);
    context.SetRenderState(kRenderStateBlend, kAlphaDestination, kInverseSourceAlpha);
    context.SetRenderState(kRenderStatePixelTest, kDepthTest, 0);
    context.SetRenderState(kRenderStatePixelTest, kDepthWrite, 0);
    for (const auto& [system, full] : m_current) {
        if (full || !IsDrawable(system)) continue;
        RenderObjectTree(system, &context, device, camera);
        ResetBlend(context);
    }
    if (m_bExtraDrawing && m_extraObjects.GetSize() > 0) {
        CWorldScene* scene = GetScene();
        const bool fovOverride = GetFovOverride() && scene && camera;
        // The override reaches the device only: the camera is changed just long enough to produce
        // the matrix and has its own projection back before the list is drawn. Afterwards the
        // device gets the camera's matrix again, so later drawing does not inherit the override.
        if (fovOverride) {
            const float fov = camera->GetFov();
            camera->SetVerticalFovPerspectiveDeg(scene->GetFovOverride());
            device->SetTransform(ZUN::kTransformProjection, camera->GetProjectionMatrix());
            camera->SetProjection(fov, camera->GetAspect(), camera->GetNear(), camera->GetFar());
        }
        RenderObjectList(device, camera, m_extraObjects);
        if (fovOverride) device->SetTransform(ZUN::kTransformProjection, camera->GetProjectionMatrix());
    }
    device->Resolve(kResolveColour);
    context.SetRenderState(kRenderStateBlend, kSeparateAlpha, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kSourceAlpha);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kInverseSourceAlpha);
    ZUN::SViewport full = viewport;
    // The blur covers the whole off-screen texture, so the rectangle comes from the texture's size
    // and not from the scene's viewport.
    if (m_pOffscreenColour) {
        full.X = 0;
        full.Y = 0;
        full.Width = m_pOffscreenColour->GetWidth();
        full.Height = m_pOffscreenColour->GetHeight();
    }
    m_pTextureUtils->Blur(&targets, m_pOffscreenColour, kBlurMode, full, kBlurPasses, kAllFaces);
    // Put back by hand, because a context that was already open stays open here and would carry
    // the pass's depth states on.
    context.SetRenderState(kRenderStatePixelTest, kDepthTest, 1);
    context.SetRenderState(kRenderStatePixelTest, kDepthWrite, 1);
    if (ownContext) context.Close();
    targets.Close();
    // Comes after the target context has closed, so that the saved viewport is the last one set.
    device->SetViewport(viewport);
    return true;
}

void ParticleRenderSection::CompositeOffscreen(ZUN::CRenderDevice* device)
{
    if (!AnyOffscreenSystem() || !m_pOffscreenColour) return;
    ZUN::CRenderDeviceStateContext context(device);
    context.SetRenderState(kRenderStatePixelTest, kColourWrite, 7);
    context.SetRenderState(kRenderStatePixelTest, kAlphaTest, 0);
    context.SetRenderState(kRenderStatePixelTest, kDepthTest, 0);
    context.SetRenderState(kRenderStatePixelTest, kDepthWrite, 0);
    context.SetRenderState(kRenderStateMisc, kRenderStateCullMode, 0);
    context.SetRenderState(kRenderStateBlend, kRenderStateBlendEnable, 1);
    // The result is buffer colour plus scene times buffer alpha: colour 0.3 and alpha 0.4 over a
    // scene value of 0.5 give 0.3 + 0.2 = 0.5. The buffer colour is added whole because it was
    // already weighted by particle alpha when drawn.
    context.SetRenderState(kRenderStateBlend, kRenderStateSourceBlend, kOne);
    context.SetRenderState(kRenderStateBlend, kRenderStateDestinationBlend, kSourceAlpha);
    DrawTexturedQuad2d(device, m_pOffscreenColour, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                       ZUN::GColor::FromARGB(0xFFFFFFFFu), 2, 2, 0, 2, 2, false, nullptr);
    context.Close();
}

int ParticleRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                                  float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender) || !device) return 1;
    // The launcher's "Particles" off: the systems still run, none is drawn.
    if (IsDisabledBySettings()) {
        // Keeps the mixer from blending a buffer left over from an earlier frame.
        m_bOffscreenDrawn = false;
        return 1;
    }
    const bool offscreen = HasOffscreenTargets();
    // The depth texture has to match the target a system is drawn into. It is bound on each call
    // because a system can change groups at a SyncPhase; without off-screen targets all systems
    // with a material get the input depth.
    for (const auto& [system, full] : m_current) {
        const ZUN::CParticleSystem* particles = AsParticleSystem(system);
        ZUN::CParticleMaterial* material = particles ? particles->GetParticleMaterial() : nullptr;
        if (!material) continue;
        material->SetTexture(!full && offscreen ? OffscreenDepth() : GetTargets().inputDepth, kDepthTextureSlot);
    }
    // When the mixer blends later, the full-resolution systems come first and the scene colour is
    // resolved before DrawOffscreen switches targets. Otherwise the buffer is blended first and
    // the full-resolution systems are drawn on top of it.
    if (!m_bCompositeHere) {
        DrawFullResolution(device, camera);
        device->Resolve(kResolveScene);
    }
    m_bOffscreenDrawn = DrawOffscreen(device, camera);
    if (!m_bCompositeHere) return 1; // the effect mixer blends the buffer
    if (m_bOffscreenDrawn) {
        CompositeOffscreen(device);
        // The buffer is already in the scene, so the mark is taken back to keep it from being
        // blended a second time.
        m_bOffscreenDrawn = false;
    }
    DrawFullResolution(device, camera);
    return 1;
}

} // namespace RenderLib
