/*
 * Owns the 2D drawing layers, the vertex pools they share and a pool of render textures, and
 * composes the 2D frame. The constructor makes the layers, and Init then gives them the engine and
 * the pools, so Init must come before drawing. Render draws the render-to-texture layer first,
 * then the background copy, the fade and the front layer into the UI target, or into the target
 * already bound when there is none. A UI drawn off the display is copied to it last, with black
 * bars. Render does not draw the background layer itself.
 */
#include "libs/plixplayer/Z2dManager.h"

#include "libs/plixplayer/PlixBackgroundRenderSection.h"
#include "libs/plixplayer/PlixRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/Objects3dManager.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

CXR_Z2dManager* CXR_Z2dManager::s_pInstance = nullptr;
// How many render textures Init makes ahead of need, up to kMaxRenderTextures.
uint32_t CXR_Z2dManager::s_uiPreallocated = 0;
// CreateCamera reads this size when it makes the camera; changing it afterwards does not alter a
// camera that exists.
float CXR_Z2dManager::s_fVirtualWidth = 1280.0f;
float CXR_Z2dManager::s_fVirtualHeight = 720.0f;

namespace {

struct WorldKind {
    WorldKind()
    {
        // Runs while static objects are constructed, so that a world of this class can later be
        // made from its class id alone.
        if (auto* r = ZUN::WorldRegistry::GetInstance()) r->RegisterCreator(CXR_Z2dManager::kClassId, &CXR_Z2dManager::CreateInstance);
    }
};
const WorldKind s_worldKind;

// The layers' ring names, in the order the layers are made.
struct ManagerLayer {
    const char* id;
    const char* renderer;
};
// The layer id functions below pick rows by position, so reordering them changes which layer each
// one names.
constexpr ManagerLayer kManagerLayers[3] = {
    {"BKG_RENDER_SECTION", "PlixBackgroundRenderer"},
    {"FRONT_RENDER_SECTION", "PlixFronRenderer"},
    {"RenderToTextureRenderSection", "PlixTextureRenderer"},
};

const ZUN::GColor kOpaqueWhite = ZUN::GColor::FromARGB(0xFFFFFFFFu);
const ZUN::GColor kOpaqueBlack = ZUN::GColor::FromARGB(0xFF000000u);
// The name pooled textures carry while nobody has acquired them.
const uint64_t kUnusedName = ZUN::CObjectId("UNUSED").Get64();

// Device state families and the states the compositing pass sets.
constexpr uint32_t kComposePixelTest = 1, kComposeBlend = 3, kComposeMisc = 4;

// The sampler filters of a screen-space copy: linear throughout.
constexpr uint32_t kCopyFilter = 2;

// Render sets its own states again after the background copy, because this leaves blend state 33
// at 0 where the UI needs 1.
void SetCopyStates(ZUN::CRenderDeviceStateContext& context)
{
    context.SetRenderState(kComposeBlend, 33, 0);
    context.SetRenderState(kComposePixelTest, 20, 0);
    context.SetRenderState(kComposePixelTest, 1, 0);
    context.SetRenderState(kComposeMisc, 43, 0);
}

} // namespace

const ZUN::CObjectId& CXR_Z2dManager::BackgroundLayerId()
{
    static const ZUN::CObjectId id(kManagerLayers[0].id);
    return id;
}
const ZUN::CObjectId& CXR_Z2dManager::FrontLayerId()
{
    static const ZUN::CObjectId id(kManagerLayers[1].id);
    return id;
}
const ZUN::CObjectId& CXR_Z2dManager::RenderTextureLayerId()
{
    static const ZUN::CObjectId id(kManagerLayers[2].id);
    return id;
}

void CXR_Z2dManager::SetVirtualSize(float width, float height)
{
    s_fVirtualWidth = width;
    s_fVirtualHeight = height;
}

CXR_Z2dManager::CXR_Z2dManager()
{
    // The renderers exist from here on, so GetLayer finds them before Init, though they are not
    // yet initialized.
    for (const ManagerLayer& l : kManagerLayers) AddLayer(ZUN::CObjectId(l.id));
    // The 3D worlds' UI sections exist from the first 2D manager on: a world XML naming
    // them before could not have drawn any layer.
    static const bool s_sectionsRegistered = [] {
        // Runs once for the whole program, however many managers are made, so the section registry
        // must exist before the first of them.
        if (auto* r = RenderLib::SectionRegistry::GetInstance()) {
            r->RegisterCreator(PlixRenderSection::kClassId,
                               []() -> RenderLib::CWorldRenderSection* { return MemNew<PlixRenderSection>(); });
            r->RegisterCreator(PlixBackgroundRenderSection::kClassId, []() -> RenderLib::CWorldRenderSection* {
                return MemNew<PlixBackgroundRenderSection>();
            });
        }
        return true;
    }();
    (void)s_sectionsRegistered;
}

CXR_Z2dManager::~CXR_Z2dManager()
{
    // A later CreateInstance may have put another manager here, and that one must stay.
    if (s_pInstance == this) s_pInstance = nullptr;
    // The layers go before the vertex pools they were given in Init.
    for (auto& entry : m_layers) delete entry.second;
    m_layers.clear();
    m_pCurrentLayer = nullptr;
    for (UI::VertexManager& pool : m_pools) pool.Release();
    if (m_pFadeSync) {
        // Init added the object to the thread manager when there was one, so it leaves by the same
        // way; otherwise it is freed directly.
        ZUN::CThreadManager* threads = m_pEngine ? m_pEngine->GetThreadManager() : nullptr;
        if (threads) threads->Remove(m_pFadeSync);
        else m_pFadeSync->Free();
        m_pFadeSync = nullptr;
    }
    for (uint32_t i = 0; i < kMaxRenderTextures; ++i) {
        // Gives up the pool's own references. A texture or camera that a caller still holds lives
        // on until that reference goes too.
        ZUN::ObjectRef::Release(m_renderTextures[i]);
        ZUN::ObjectRef::Release(m_renderCameras[i]);
    }
    ZUN::AssignRef<ZUN::ITexture>(m_pSourceTexture, nullptr);
    ZUN::AssignRef<ZUN::ITexture>(m_pUiTarget, nullptr);
    ZUN::AssignRef<ZUN::ITexture>(m_pUiDepth, nullptr);
    // CreateCamera made m_pCamera the current camera, so it is unset before its reference is given
    // up.
    SetCurrentCamera(nullptr);
    ZUN::AssignRef<ZUN::CCamera>(m_pCamera, nullptr);
}

ZUN::CWorld* CXR_Z2dManager::CreateInstance()
{
    // The newest manager made this way becomes the shared instance.
    s_pInstance = MemNew<CXR_Z2dManager>();
    return s_pInstance;
}

void CXR_Z2dManager::AddLayer(const ZUN::CObjectId& id)
{
    // A known id keeps its renderer; replacing it would leak the old one.
    if (m_layers.count(id)) return;
    m_layers[id] = new UI::MT_Renderer();
}

bool CXR_Z2dManager::Init(ZUN::CEngine* engine)
{
    m_pEngine = engine;
    ZUN::CThreadManager* threads = engine ? engine->GetThreadManager() : nullptr;
    // Calling Init again keeps the first object, so it is not added to the threads twice.
    if (!m_pFadeSync) {
        m_pFadeSync = MemNew<FadeColorSync>();
        if (m_pFadeSync && threads) {
            m_pFadeSync->CopyIdentityFrom(*threads);
            threads->Add(m_pFadeSync);
        }
    }
    Initialize();
    for (uint32_t i = 0; i < s_uiPreallocated && i < kMaxRenderTextures; ++i) {
        // A slot already filled is kept. A failed creation ends the loop but does not make Init
        // fail, since AcquireRenderTexture can still try on demand.
        if (m_renderTextures[i]) continue;
        m_renderTextures[i] = CreateRenderTexture(1024, 1024);
        if (!m_renderTextures[i]) break;
        const ZUN::SViewport vp{0, 0, 1024, 1024, 0.0f, 1.0f};
        m_renderCameras[i] = CreateOrthoCamera(1024.0f, 1024.0f, &vp);
    }
    bool ok = true;
    // The call stands before `&& ok` so that every pool is initialized even after one has failed.
    // The pools come first because the layers are handed them below.
    for (UI::VertexManager& pool : m_pools) ok = pool.Initialize(engine, "PlixRenderer", kPoolSizes, 2, 2) && ok;
    for (const ManagerLayer& l : kManagerLayers) {
        UI::MT_Renderer* layer = GetLayer(ZUN::CObjectId(l.id));
        if (layer) ok = layer->Initialize(engine, l.renderer, kPoolSizes, 2, 2, m_pools) && ok;
    }
    return ok;
}

ZUN::CCamera* CXR_Z2dManager::CreateOrthoCamera(float width, float height, const ZUN::SViewport* viewport)
{
    // The engine's camera class, made by the object manager with the caller's one reference.
    auto* camera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
    camera->SetProjOrtho2d(width, height, 0.0f, 1.0f);
    camera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    // Without a viewport the camera keeps its own; Render sets the main camera's each frame.
    if (viewport) camera->SetViewport(*viewport);
    return camera;
}

void CXR_Z2dManager::CreateCamera()
{
    if (m_pCamera) return;
    m_pCamera = CreateOrthoCamera(s_fVirtualWidth, s_fVirtualHeight, nullptr);
    SetCurrentCamera(m_pCamera);
}

void CXR_Z2dManager::SetSourceTexture(ZUN::ITexture* texture, uint32_t tag)
{
    // The texture is held until another replaces it or the manager goes. With null, Render takes
    // the target it finds bound as the source.
    ZUN::AssignRef<ZUN::ITexture>(m_pSourceTexture, texture);
    m_uiSourceTag = tag;
}

ZUN::ITexture* CXR_Z2dManager::GetSourceTexture(uint32_t* tag) const
{
    if (tag) *tag = m_uiSourceTag;
    return m_pSourceTexture;
}

void CXR_Z2dManager::SetUiTarget(ZUN::ITexture* colour, ZUN::ITexture* depth)
{
    ZUN::AssignRef<ZUN::ITexture>(m_pUiTarget, colour);
    ZUN::AssignRef<ZUN::ITexture>(m_pUiDepth, depth);
    // Worked out once, as the target's size decides it. Without a target this viewport is empty,
    // and Render fits it to the bound target each frame.
    m_uiViewport = FitViewport16x9(m_pUiTarget);
}

void CXR_Z2dManager::GetUiTarget(ZUN::ITexture** colour, ZUN::ITexture** depth) const
{
    if (colour) *colour = m_pUiTarget;
    if (depth) *depth = m_pUiDepth;
}

void CXR_Z2dManager::SetFadeColor(ZUN::GColor colour)
{
    // Only the pending colour changes here; Render draws with the separate render colour. Before
    // Init there is no object to hold it and the colour is dropped.
    if (m_pFadeSync) m_pFadeSync->SetPending(colour);
}

UI::MT_Renderer* CXR_Z2dManager::GetLayer(const ZUN::CObjectId& id) const
{
    auto it = m_layers.find(id);
    return it == m_layers.end() ? nullptr : it->second;
}

UI::MT_Renderer* CXR_Z2dManager::GetLayerAt(size_t index) const
{
    // The index follows the map's own order, which need not be the order the layers were made in.
    if (index >= m_layers.size()) return nullptr;
    auto it = m_layers.begin();
    std::advance(it, index);
    return it->second;
}

void CXR_Z2dManager::BeginVertexPools()
{
    // A pool begins once, however many layers fill it, and not at all when none does: with all the
    // layers filling index 1, only m_pools[1] begins.
    for (uint32_t i = 0; i < UI::MT_Renderer::kFramesInFlight; ++i)
        for (const auto& entry : m_layers)
            if (entry.second->GetFillIndex() == i) {
                m_pools[i].BeginFrame();
                break;
            }
}

void CXR_Z2dManager::EndVertexPools()
{
    // Finds the pools by the layers' fill index again, so the layers must not change it between
    // BeginVertexPools and this call, or a different pool would be ended than was begun.
    for (uint32_t i = 0; i < UI::MT_Renderer::kFramesInFlight; ++i)
        for (const auto& entry : m_layers)
            if (entry.second->GetFillIndex() == i) {
                m_pools[i].EndFrame();
                break;
            }
}

void CXR_Z2dManager::EnableMovieTransform(bool on)
{
    if (on) {
        // Only the outermost enable pushes and only its matching disable pops: two enables and two
        // disables push once and pop once. Both act on the layer current at that moment, so the
        // current layer has to stay the same in between.
        if (++m_iMovieTransformDepth == 1 && m_pCurrentLayer) m_pCurrentLayer->PushTransform(m_movieTransform);
    } else if (m_iMovieTransformDepth > 0) {
        // An unmatched disable is ignored rather than driving the depth below zero, which
        // would keep every later enable from pushing.
        if (--m_iMovieTransformDepth == 0 && m_pCurrentLayer) m_pCurrentLayer->PopTransform();
    }
}

bool CXR_Z2dManager::HasRenderTextureBudget() const
{
    // Counts 4 bytes a texel in 64 bits, so large sizes do not overflow. A 1024 by 1024 texture
    // adds 4194304 bytes, or 4194 in the budget's units. The texture about to be made is not
    // counted, so the last one allowed may pass the budget.
    uint64_t bytes = 0;
    for (const ZUN::ITexture* t : m_renderTextures)
        if (t) bytes += uint64_t(t->GetWidth()) * t->GetHeight() * 4;
    return bytes / 1000 < kRenderTextureBudget;
}

ZUN::ITexture* CXR_Z2dManager::CreateRenderTexture(uint32_t width, uint32_t height)
{
    ZUN::ITexture* texture = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    if (!texture) return nullptr;
    auto* t2d = static_cast<ZUN::CTexture2D*>(texture);
    // Create answers 1 on success; on anything else the new object's only reference is released,
    // so nothing leaks.
    if (t2d->Create(width, height, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0) != 1) {
        ZUN::ObjectRef::Release(texture);
        return nullptr;
    }
    texture->SetNameId(kUnusedName);
    return texture;
}

int CXR_Z2dManager::FindRenderTextureSlot(const ZUN::ITexture* texture) const
{
    // Without this test null would match the first empty slot.
    if (!texture) return -1;
    for (uint32_t i = 0; i < kMaxRenderTextures; ++i)
        if (m_renderTextures[i] == texture) return int(i);
    return -1;
}

ZUN::ITexture* CXR_Z2dManager::AcquireRenderTexture(uint32_t width, uint32_t height, const char* name)
{
    int slot = -1;
    for (uint32_t i = 0; i < kMaxRenderTextures && slot < 0; ++i) {
        const ZUN::ITexture* t = m_renderTextures[i];
        // A count of 1 means only the pool holds the texture, so it is free to hand out. The size
        // must match exactly; a larger idle texture is not used.
        if (t && t->GetWidth() == width && t->GetHeight() == height && t->GetRefCount() == 1) slot = int(i);
    }
    if (slot < 0) {
        for (uint32_t i = 0; i < kMaxRenderTextures && slot < 0; ++i)
            if (!m_renderTextures[i]) slot = int(i);
        // Idle textures of other sizes are not thrown out to make room: with no empty slot or no
        // budget left the caller gets null and must cope without.
        if (slot < 0 || !HasRenderTextureBudget()) return nullptr;
        ZUN::ITexture* created = CreateRenderTexture(width, height);
        if (!created) return nullptr;
        m_renderTextures[slot] = created;
        const ZUN::SViewport vp{0, 0, width, height, 0.0f, 1.0f};
        if (!m_renderCameras[slot]) {
            m_renderCameras[slot] = CreateOrthoCamera(float(width), float(height), &vp);
        } else {
            ZUN::CCamera* camera = m_renderCameras[slot];
            camera->SetProjOrtho2d(float(width), float(height), 0.0f, 1.0f);
            camera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
            camera->SetViewport(vp);
        }
    }
    ZUN::ITexture* texture = m_renderTextures[slot];
    // The caller gets one reference to the texture and one to its camera; ReleaseRenderTexture
    // takes back both, so the caller should not release the camera separately.
    ZUN::ObjectRef::AddRef(texture);
    ZUN::ObjectRef::AddRef(m_renderCameras[slot]);
    texture->SetNameId(ZUN::CObjectId(name ? name : "").Get64());
    // Observers are told once the reference and the name are in place, so they see the texture as
    // the caller will.
    m_publisher.ForEachSubscriber([&](ZRTTextureObserver* o) { o->OnRenderTextureAcquired(texture); });
    return texture;
}

void CXR_Z2dManager::ReleaseRenderTexture(ZUN::ITexture* texture)
{
    const int slot = FindRenderTextureSlot(texture);
    // Only a texture someone besides the pool holds can be given back: a second release
    // would otherwise take the pool's own reference.
    if (slot < 0 || texture->GetRefCount() < 2) return;
    // Told while the caller's reference still stands, so the texture is alive and keeps its name
    // during the calls.
    m_publisher.ForEachSubscriber([&](ZRTTextureObserver* o) { o->OnRenderTextureReleased(texture); });
    // A count of 2 is the pool and this caller: the last user is leaving. With more holders the
    // name stays.
    if (texture->GetRefCount() == 2) texture->SetNameId(kUnusedName);
    ZUN::ObjectRef::Release(texture);
    // The check keeps the pool's own reference to the camera, which the slot needs for its next
    // use.
    if (m_renderCameras[slot] && m_renderCameras[slot]->GetRefCount() > 1) ZUN::ObjectRef::Release(m_renderCameras[slot]);
}

ZUN::CCamera* CXR_Z2dManager::GetRenderTextureCamera(const ZUN::ITexture* texture) const
{
    const int slot = FindRenderTextureSlot(texture);
    return slot < 0 ? nullptr : m_renderCameras[slot];
}

// The largest 16:9 area inside the texture, centred. 1280 by 1024 gives 1280 by 720 at Y 152; 2560
// by 720 would need 1440 rows, so the height rules and it gives 1280 by 720 at X 640. At most one
// of the offsets is set, and a null texture gives an empty viewport.
ZUN::SViewport CXR_Z2dManager::FitViewport16x9(const ZUN::ITexture* texture)
{
    ZUN::SViewport vp;
    const uint32_t w = texture ? texture->GetWidth() : 0, h = texture ? texture->GetHeight() : 0;
    vp.Width = w;
    vp.Height = (w * 9) / 16;
    if (h < vp.Height) {
        vp.Height = h;
        vp.Width = (h * 16) / 9;
        vp.X = (w - vp.Width) / 2;
    } else {
        vp.Y = (h - vp.Height) / 2;
    }
    return vp;
}

void CXR_Z2dManager::ClearBars(ZUN::CRenderDevice* device, ZUN::GColor colour)
{
    const ZUN::SViewport& v = *m_pCurrentViewport;
    // A picture with no offset fills the target and has no bars.
    if (v.X == 0 && v.Y == 0) return;
    const ZUN::ITexture* target = device->GetBoundColor(0);
    const uint32_t tw = target ? target->GetWidth() : device->GetEngineParams().displayWidth;
    const uint32_t th = target ? target->GetHeight() : device->GetEngineParams().displayHeight;
    // The bars lie outside the picture's viewport, so the whole target is opened up first. The
    // caller has to set its own viewport again if it draws on.
    device->SetViewport(ZUN::SViewport{0, 0, tw, th, 0.0f, 1.0f});
    m_stateContext.SetRenderState(kComposePixelTest, 24, 1);
    m_stateContext.SetRenderState(kComposePixelTest, 1, 0);
    // Each bar reaches one row (column) into the picture so that no seam of the old frame
    // shows between bar and picture.
    if (v.X == 0) {
        device->SetScissorRect(0, 0, v.Width, v.Y + 1);
        device->ClearRenderTarget(ZUN::kClearColor, colour, 1.0f, 0);
        device->SetScissorRect(0, v.Y + v.Height, v.Width, v.Y);
        device->ClearRenderTarget(ZUN::kClearColor, colour, 1.0f, 0);
    } else {
        device->SetScissorRect(0, 0, v.X + 1, v.Height);
        device->ClearRenderTarget(ZUN::kClearColor, colour, 1.0f, 0);
        device->SetScissorRect(v.X + v.Width, 0, v.X, v.Height);
        device->ClearRenderTarget(ZUN::kClearColor, colour, 1.0f, 0);
    }
}

// Stretches the whole source over the given area. The state context must already be open on the
// device, as it is at both calls in Render.
void CXR_Z2dManager::DrawCopy(ZUN::CRenderDevice* device, ZUN::ITexture* source, const ZUN::SViewport& to)
{
    device->Begin2d(kCopyFilter, kCopyFilter, kCopyFilter, kCopyFilter, kCopyFilter);
    SetCopyStates(m_stateContext);
    device->DrawSprite2d(source, float(to.X), float(to.Y), float(to.X + to.Width), float(to.Y + to.Height),
                         kOpaqueWhite);
    device->End2d();
}

int CXR_Z2dManager::Render(ZUN::CRenderDevice* device, float, float)
{
    if (!device) return 1;
    // Remembered before anything is drawn or bound, since it may serve as the background source
    // and as the target to fit the UI to.
    ZUN::ITexture* entry = device->GetBoundColor(0);
    // Drawn first so that the textures it fills are ready when the front layer uses them.
    if (UI::MT_Renderer* layer = GetLayer(RenderTextureLayerId())) {
        m_stateContext.Open(device);
        layer->Render(&m_stateContext, 0, 0);
        m_stateContext.Close();
    }
    ZUN::ITexture* source = m_pSourceTexture ? m_pSourceTexture : entry;
    // Without a UI target of its own the UI is drawn straight into the target it found (the
    // display buffer), in the 16:9 part of it, bars around: the viewport follows that target.
    if (!m_pUiTarget) m_uiViewport = FitViewport16x9(entry ? entry : device->GetDisplayBuffer(0, 0, 0));
    m_pCurrentViewport = &m_uiViewport;
    if (m_pCamera) m_pCamera->SetViewport(m_uiViewport);

    ZUN::CRenderDeviceTargetContext targets(device);
    if (m_pUiTarget) targets.SetRenderTarget(m_pUiTarget, m_pUiDepth);
    ZUN::ITexture* current = device->GetBoundColor(0);
    // A texture is not copied onto itself: with neither a source nor a UI target set, the source
    // is the bound target and the picture is already there. Only 2D render targets are copied.
    const bool backgroundCopy = source && source != current && source->GetClassId() == ZUN::kClassTexture2D &&
                                source->GetUsage() == ZUN::kUsageRenderTarget;
    // The display buffer is shown as it is; any other target is copied to it letterboxed.
    const bool letterbox = current && current != device->GetDisplayBuffer(0, 0, 0);

    device->SetClearColor(device->GetEngineParams().clearColor);
    device->BeginScene("2dManager");
    if (m_pCamera) m_pCamera->BeginCameraUpdate(device);
    m_stateContext.Open(device);
    const uint32_t w = current ? current->GetWidth() : device->GetEngineParams().displayWidth;
    const uint32_t h = current ? current->GetHeight() : device->GetEngineParams().displayHeight;
    // Fills the whole target, not just its 16:9 part.
    if (backgroundCopy) DrawCopy(device, source, ZUN::SViewport{0, 0, w, h, 0.0f, 1.0f});
    // Clears the stencil only, so the background just copied stays.
    device->ClearRenderTarget(ZUN::kClearStencil, ZUN::GColor::FromARGB(0), 1.0f, 0);
    // Alpha blending with source alpha and its inverse, no depth test, no depth write.
    m_stateContext.SetRenderState(kComposeMisc, 43, 0);
    m_stateContext.SetRenderState(kComposePixelTest, 1, 0);
    m_stateContext.SetRenderState(kComposePixelTest, 3, 7);
    m_stateContext.SetRenderState(kComposePixelTest, 2, 0);
    m_stateContext.SetRenderState(kComposeBlend, 33, 1);
    m_stateContext.SetRenderState(kComposeBlend, 34, 4);
    m_stateContext.SetRenderState(kComposeBlend, 35, 5);
    m_stateContext.SetRenderState(kComposePixelTest, 20, 0);
    m_stateContext.SetRenderState(kComposeMisc, 48, 0);
    // The fade lies over the background but under the front layer, so the UI drawn next is not
    // dimmed by it. With an alpha of 0 the quad is skipped.
    if (m_pFadeSync && m_pFadeSync->GetRenderColor().a != 0) {
        m_stateContext.SetRenderState(kComposeMisc, 62, 0);
        // The whole target in the fade's colour, blended by its alpha: a quad the window's
        // device draws as it is kept (corners and colour), untextured.
        DrawTexturedQuad2d(device, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                           m_pFadeSync->GetRenderColor(), 0, 0, 0, 0, 0, false, nullptr);
    }
    // Keeps a world transform left over from earlier drawing from moving the front layer.
    device->SetTransform(ZUN::kTransformWorld, ZUN::GMatrix::IDENTITY);
    if (UI::MT_Renderer* front = GetLayer(FrontLayerId())) front->Render(&m_stateContext, 0, 0);
    ZUN::SViewport shown;
    if (letterbox) {
        // The UI target is resolved while still bound, and only then given up, because the copy
        // below reads from it.
        device->Resolve(0x10002);
        ZUN::ITexture* ui = current;
        targets.Close();
        ZUN::ITexture* restored = device->GetBoundColor(0);
        shown = FitViewport16x9(restored ? restored : device->GetDisplayBuffer(0, 0, 0));
        // ClearBars takes the picture's place from this pointer. It points to a local here, so it
        // is set back to the member before Render returns.
        m_pCurrentViewport = &shown;
        DrawCopy(device, ui, shown);
        // The bars come after the copy, and the resolve after both, so that it takes in the
        // finished picture.
        ClearBars(device, kOpaqueBlack);
        device->Resolve(0x10002);
    }
    m_stateContext.Close();
    if (m_pCamera) m_pCamera->EndCameraUpdate();
    // Drawn straight into the display, the picture needs no copy, only its bars. They wait until
    // the camera's update has ended, because ClearBars changes the viewport.
    if (!letterbox) {
        m_stateContext.Open(device);
        ClearBars(device, kOpaqueBlack);
        m_stateContext.Close();
    }
    device->EndScene();
    m_stateContext.Open(device);
    m_stateContext.SetRenderState(kComposeBlend, 37, 0);
    m_stateContext.SetRenderState(kComposeBlend, 40, 0);
    m_stateContext.SetRenderState(kComposeBlend, 38, 4);
    m_stateContext.SetRenderState(kComposeBlend, 39, 5);
    m_stateContext.Close();
    m_pCurrentViewport = &m_uiViewport;
    return 1;
}
