/*
 * Keeps an ordered list of entries and runs them through update, synchronisation and drawing.
 * Changes to the camera, the entries and their flags are posted as commands and reach the scene
 * through TakeCamera, AppendEntries and ApplyEntryFlags. Update works with the source camera,
 * SyncPhase copies that camera into the scene's own, and Render draws with the copy. Render first
 * tests visibility and plans the resolves, then binds targets and draws entry by entry, and last
 * settles which texture holds the finished picture. The visibility records point into the entries'
 * flag arrays, so a change to the list must discard them.
 */
#include "libs/renderlib/scene/WorldScene.h"

#include <new>

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/DepthInverter.h"
#include "libs/renderlib/afx/Rain.h"
#include "libs/renderlib/afx/Ssao.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/afx/DepthOfField.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/sections/ParticleRenderSection.h"
#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/renderlib/scene/WorldSceneCommands.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderObject.h"
#include "platform/render/Objects3dManager.h"

namespace RenderLib {

namespace {

// The position in this table is the slot number in the cache, so its length has to agree with
// kSlots. A class missing here can't be cached, and CachedSection then answers null for it even
// when an entry has such a section.
constexpr uint32_t kAfterEffectClasses[AfterEffectSectionCache::kSlots] = {
    kSectionAfxMotionBlur, kSectionAfxRain,  kSectionAfxFog,        kSectionAfxBloom,
    kSectionAfxDOF,        kSectionDepthInverter, kSectionAfxWaterDrops, kSectionAfxFlare,
    kSectionParticles,     kSectionVignetting,    kSectionAfxMixer,      kSectionSsao,
};
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Resolve masks: the entry's mask with the "resolve now" bit, and the final copy's.
constexpr uint32_t kResolveNow = 0x10000;
constexpr uint32_t kFinalCopyResolve = 0x10002;
constexpr uint32_t kAutoResolveMask = 31;
// The blend state a final copy switches off.
constexpr uint32_t kBlendEnable = 0;

// Ids 2 and 3 are the scene colour targets; the ping-pong count, the camera viewport and the last
// scene colour in Render all depend on this test.
bool IsSceneColour(uint32_t id) { return id == 2 || id == 3; }

} // namespace

AfterEffectSectionCache::~AfterEffectSectionCache()
{
    // Assigning null gives back the reference that Store took.
    for (CWorldRenderSection*& s : sections) ZUN::AssignRef<CWorldRenderSection>(s, nullptr);
}

int AfterEffectSectionCache::SlotOf(uint32_t classId)
{
    for (uint32_t i = 0; i < kSlots; ++i)
        if (kAfterEffectClasses[i] == classId) return static_cast<int>(i);
    return -1;
}

// Takes a counted reference, so a cached section outlives its entry until the cache is destroyed
// or the slot is overwritten.
void AfterEffectSectionCache::Store(uint32_t classId, CWorldRenderSection* section)
{
    const int slot = SlotOf(classId);
    if (slot < 0 || !section) return;
    ZUN::AssignRef(sections[slot], section);
}

CWorldRenderSection* AfterEffectSectionCache::Get(uint32_t classId) const
{
    const int slot = SlotOf(classId);
    return slot < 0 ? nullptr : sections[slot];
}

CWorldScene::CWorldScene() { m_visibilityLock.Init(0); }

CWorldScene::~CWorldScene()
{
    ReleaseCountedRef(m_pSourceCamera);
    ReleaseCountedRef(m_pCamera);
    ReleaseCountedRef(m_pPreRender);
    ReleaseCountedRef(m_pPostRender);
    ReleaseCountedRef(m_pFinishedPicture);
    m_entries.Clear();
    m_visibility.Clear();
    delete m_pPvsVisibility;
}

// The command manager has to be fetched before Post, which destroys the command and fails without
// one. A null world is accepted and leaves the scene without a manager, so SyncPhase does nothing.
// The render camera is made once and kept if Initialize runs again.
bool CWorldScene::Initialize(ZUN::CRenderDevice*, ZUN::CThreadManager* threads, RenderTargetInterface* targets,
                             Base3dWorld* world, const char*)
{
    m_pThreads = threads;
    m_pTargets = targets;
    m_pWorld = world;
    m_pCommands = world ? world->GetSceneCommandManager() : nullptr;
    Post(MemNew<WorldSceneMainCmd>(this), kPostPersistent);
    if (!m_pCamera) {
        m_pCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
    }
    return true;
}

// Takes the command over: with no manager, as after DetachFromWorld, it is deleted here, so
// callers can pass a fresh command straight in and must not touch it afterwards.
bool CWorldScene::Post(CThreadCommand* command, int list)
{
    if (!command) return false;
    if (!m_pCommands) {
        MemDeleteObject(command);
        return false;
    }
    return m_pCommands->Post(command, list);
}

// Null counts as an empty name. The id is the hash of the name, so renaming a scene changes its id
// as well.
void CWorldScene::SetName(const char* name)
{
    m_name = name ? name : "";
    m_id = ZUN::Hash64(m_name);
}

bool CWorldScene::SetCamera(ZUN::CCamera* camera) { return Post(MemNew<SetCameraCmd>(this, camera), kPostRunOnce); }

bool CWorldScene::AddRenderSections(const ZUN::CGrowableArray<SceneEntryDesc>& descs)
{
    return Post(MemNew<AddWRSectionsCmd>(this, descs), kPostRunOnce);
}

bool CWorldScene::SetEntryFlags(uint32_t index, uint32_t flags)
{
    return Post(MemNew<SetWRSEnabledCmd>(this, index, flags), kPostRunOnce);
}

void CWorldScene::SetSceneOptions(bool skipBeginScene, bool skipCameraUpdate, bool autoResolve)
{
    m_bSkipBeginScene = skipBeginScene;
    m_bSkipCameraUpdate = skipCameraUpdate;
    m_bAutoResolve = autoResolve;
}

void CWorldScene::SetRenderFunctions(Base3dWorld* world, const char* preName, const char* postName)
{
    auto make = [world](const char* name) -> IRenderFunction* {
        if (!name || !*name) return nullptr;
        return CreateRenderFunction(ZUN::Hash32(name), world, nullptr, name);
    };
    ZUN::AssignRef(m_pPreRender, make(preName));
    ZUN::AssignRef(m_pPostRender, make(postName));
}

// Sets the sections' own enable flags, not the flags of the entries. IsUpdated and IsDrawn need
// both to agree, so setting 3 here doesn't revive an entry whose own flags are 0.
void CWorldScene::SetAllSectionFlags(uint32_t flags)
{
    for (SceneEntry& e : m_entries)
        if (e.section) e.section->SetEnableFlags(flags);
}

SceneEntry* CWorldScene::FindEntry(uint64_t sectionId)
{
    for (SceneEntry& e : m_entries)
        if (e.section && e.section->GetId() == sectionId) return &e;
    return nullptr;
}

CWorldRenderSection* CWorldScene::FindSectionByClassId(uint32_t classId) const
{
    for (const SceneEntry& e : m_entries)
        if (e.section && e.section->GetClassId() == classId) return e.section;
    return nullptr;
}

// The first entry in list order with the class wins, and once found it stays the answer, even if
// another section of that class is appended later.
CWorldRenderSection* CWorldScene::CachedSection(uint32_t classId)
{
    // A miss is searched again next time: the section may join later.
    if (!m_afterEffects.Get(classId)) m_afterEffects.Store(classId, FindSectionByClassId(classId));
    return m_afterEffects.Get(classId);
}

// Null when the section is missing, and also when it has the class id but isn't an after-effect
// section, since dynamic_cast gives null in both cases. The typed getters cast once more and pass
// that null on.
CXR_AbstractAfx* CWorldScene::CachedAfx(uint32_t classId)
{
    auto* section = dynamic_cast<IAfterEffectRenderSection*>(CachedSection(classId));
    return section ? section->GetAfx() : nullptr;
}

CWorldRenderSection* CWorldScene::GetParticleSection() { return CachedSection(kSectionParticles); }

CWorldRenderSection* CWorldScene::GetVignettingSection() { return CachedSection(kSectionVignetting); }

CXR_DepthOfField* CWorldScene::GetDepthOfField() { return dynamic_cast<CXR_DepthOfField*>(CachedAfx(kSectionAfxDOF)); }

CXR_MotionBlur* CWorldScene::GetMotionBlur() { return dynamic_cast<CXR_MotionBlur*>(CachedAfx(kSectionAfxMotionBlur)); }

CXR_AfxMixer* CWorldScene::GetAfxMixer() { return dynamic_cast<CXR_AfxMixer*>(CachedAfx(kSectionAfxMixer)); }

CXR_Bloom* CWorldScene::GetBloom() { return dynamic_cast<CXR_Bloom*>(CachedAfx(kSectionAfxBloom)); }

CXR_DepthInverter* CWorldScene::GetDepthInverter()
{
    return dynamic_cast<CXR_DepthInverter*>(CachedAfx(kSectionDepthInverter));
}

CXR_DropManager* CWorldScene::GetDropManager()
{
    return dynamic_cast<CXR_DropManager*>(CachedAfx(kSectionAfxWaterDrops));
}

CXR_Flare* CWorldScene::GetFlare() { return dynamic_cast<CXR_Flare*>(CachedAfx(kSectionAfxFlare)); }

CXR_Fog* CWorldScene::GetFog() { return dynamic_cast<CXR_Fog*>(CachedAfx(kSectionAfxFog)); }

CXR_Rain* CWorldScene::GetRain() { return dynamic_cast<CXR_Rain*>(CachedAfx(kSectionAfxRain)); }

CXR_Ssao* CWorldScene::GetSsao() { return dynamic_cast<CXR_Ssao*>(CachedAfx(kSectionSsao)); }

void CWorldScene::TakeCamera(ZUN::CCamera* camera) { ZUN::AssignRef(m_pSourceCamera, camera); }

// Entries go to the end in the order given, which is also the order they are updated and drawn in.
// Clearing the records marks them dirty, so the next TestVisibility builds them again with the new
// entries included.
void CWorldScene::AppendEntries(const ZUN::CGrowableArray<SceneEntryDesc>& descs)
{
    for (const SceneEntryDesc& d : descs) {
        if (d.section) d.section->SetScene(this);
        m_entries.EmplaceBack(d);
    }
    // The visibility records point into the entries' flag arrays.
    if (descs.Count()) ClearVisibilityList();
}

// The index was chosen when the command was posted, so it is checked here against the list as it
// stands now; one past the end is ignored.
void CWorldScene::ApplyEntryFlags(uint32_t index, uint32_t flags)
{
    if (index < m_entries.Count()) m_entries[index].flags = flags;
}

// The entry's flags are asked of the section rather than read from the entry, so the section has a
// say in them. Both masks must carry bit 1: entry flags 3 with enable flags 1 give an entry that
// is updated but not drawn.
bool CWorldScene::IsUpdated(const SceneEntry& e) const
{
    return e.section && (e.section->GetEntryFlags(e) & 1) && (e.section->GetEnableFlags() & 1);
}

bool CWorldScene::IsDrawn(const SceneEntry& e) const
{
    return e.section && (e.section->GetEntryFlags(e) & 2) && (e.section->GetEnableFlags() & 2);
}

// Asks the section too, because naming depth input 2 or 3 doesn't by itself mean that the depth is
// read as a picture.
bool CWorldScene::ReadsDepthPicture() const
{
    for (const SceneEntry& e : m_entries)
        if (IsDrawn(e) && (e.targets.InputDepthTarget == 2 || e.targets.InputDepthTarget == 3) &&
            e.section->ReadsDepthPicture())
            return true;
    return false;
}

// With bit 1 of the scene flags off nothing runs and the result is still 1. A section that fails
// turns the result to 0 but doesn't stop the ones after it.
int CWorldScene::Update(float time, float elapsed)
{
    if (!(m_flags & 1)) return 1;
    // A failed allocation leaves the pointer null, so the next Update tries again.
    if (!m_pPvsVisibility && m_pWorld && m_pWorld->GetPVSWorld())
        m_pPvsVisibility = new (std::nothrow) ZUN::CPVSVisibility(m_pWorld->GetPVSWorld());
    int result = 1;
    for (SceneEntry& e : m_entries) {
        if (!IsUpdated(e)) continue;
        if (e.section->Update(m_pSourceCamera, time, elapsed) != 1) result = 0;
    }
    return result;
}

// Hands the main side's state to the drawing side, so it belongs at the point where neither is
// busy with the scene. Without a command manager the whole step is skipped, and pending requests
// stay set.
void CWorldScene::SyncPhase()
{
    if (!m_pCommands) return;
    // The contents are copied, not the pointer, so Render can change its camera's projection for a
    // while without touching the source camera.
    if (m_pSourceCamera && m_pCamera) m_pCamera->Copy(*m_pSourceCamera);
    m_bPvsUpdatedThisFrame = false;
    // While the effect mixer is on it blends the particles' half buffer into its composite.
    if (CXR_AfxMixer* mixer = GetAfxMixer()) {
        auto* particles = dynamic_cast<ParticleRenderSection*>(GetParticleSection());
        if (particles) particles->SetCompositeHere(!mixer->GetParams().enable);
        // Passed on even when null, so the mixer doesn't keep a particle section the scene doesn't
        // have.
        mixer->SetParticleSection(particles);
        if (CXR_Flare* flare = GetFlare()) mixer->SetFlareEffect(flare->GetEffect());
        if (CXR_Bloom* bloom = GetBloom()) {
            bloom->SetParticleSection(particles);
            mixer->SetBloomEffect(bloom->GetEffect());
        }
    }
    for (SceneEntry& e : m_entries) {
        e.visibleFlagsCopy = e.visibleFlags;
        // The flag is written at each synchronisation, false included. One RequestReset therefore
        // gives the sections true at the next synchronisation and false at the one after, unless
        // it is requested again.
        if (e.section) e.section->SetResetFlag(m_bResetRequest);
    }
    m_bResetRequest = false;
    if (m_bPrecomputedRefreshRequest) {
        for (SceneEntry& e : m_entries)
            if (e.section && e.section->GetReflectionMode() == kReflectionPrecomputed)
                e.section->RequestReflectionRefresh();
        m_bPrecomputedRefreshRequest = false;
    }
}

void CWorldScene::ClearVisibilityList()
{
    m_bVisibilityDirty = true;
    m_visibility.Clear();
}

// Builds one record per distinct tested object across the whole scene, each with pointers to the
// flags it feeds. An object used by two entries is thus tested once and its result written twice.
// The search through the records is linear, so the cost grows with the square of the object count.
void CWorldScene::InitObjectVisibilityTest()
{
    ClearVisibilityList();
    // Has to follow ClearVisibilityList, which sets the dirty mark; the other way round the
    // records would be rebuilt at each test.
    m_bVisibilityDirty = false;
    for (SceneEntry& e : m_entries) {
        if (e.visibilityCheckType == kSkipVisibility || !e.section) continue;
        ZUN::TManager<ZUN::CObject3d>& objects = e.section->GetObjects();
        const size_t n = objects.GetSize();
        // Both arrays get their final size before the address of a flag is taken below. Resizing
        // visibleFlags afterwards could move its storage and leave the records pointing at old
        // memory.
        e.visibleFlags.Resize(n);
        e.visibleFlagsCopy.Resize(n);
        for (size_t i = 0; i < n; ++i) e.visibleFlags[i] = e.visibleFlagsCopy[i] = 0;
        for (size_t i = 0; i < n; ++i) {
            ZUN::CObject3d* tested = objects.GetAt(i);
            // Objects under one root share its result: three objects with the same root give one
            // record with three flag pointers, and they appear or vanish together.
            if (e.visibilityCheckType == kRootObject) tested = tested->GetRoot();
            SceneVisibilityRecord* record = nullptr;
            for (SceneVisibilityRecord& r : m_visibility)
                if (r.object == tested) record = &r;
            if (!record) record = m_visibility.EmplaceBack(tested);
            // If no record could be added, the flag keeps the 0 set above and the object counts as
            // not visible.
            if (record) record->flags.PushBack(&e.visibleFlags[i]);
        }
    }
}

// The records are a snapshot of the sections' objects, rebuilt here just when marked dirty.
// Results go to visibleFlags; the copies that sections receive are refreshed later, right before
// each draw.
void CWorldScene::TestVisibility(const ZUN::CCamera& camera)
{
    if (m_bVisibilityDirty) InitObjectVisibilityTest();
    const ZUN::CFrustum& frustum = camera.GetFrustum();
    for (SceneVisibilityRecord& r : m_visibility) {
        const uint32_t visible = r.object->IsVisible(frustum) ? 1 : 0;
        for (uint32_t* flag : r.flags) *flag = visible;
    }
}

// Unlike Render it binds no targets, makes no visibility test and resolves nothing: the caller has
// to bind first, and the flags are used as the last test left them.
int CWorldScene::DrawEntriesIntoBoundTargets(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time,
                                             float elapsed, const ZUN::SViewport* viewport)
{
    int result = 1;
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        SceneEntry& e = *GetEntry(i);
        if (!IsDrawn(e)) continue;
        CWorldRenderSection* section = e.section;
        ZUN::CObject3d* light = section->IsAutoSetLight() ? section->GetSectionLight() : nullptr;
        TargetSet set;
        ResolveEntryTargets(e, set);
        section->SetTargets(device, set);
        ZUN::CRenderDeviceStateContext& states = section->GetStateContext();
        states.Open(device);
        section->ApplyRenderStates();
        device->SetGlobalTextureLODBias(section->GetMipmapBias());
        if (viewport) device->SetViewport(*viewport);
        if (light) device->SetLight(0, light);
        if (e.preRenderFunction) e.preRenderFunction->Render(device, camera, time, elapsed);
        const uint32_t* list = nullptr;
        if (e.visibilityCheckType != kSkipVisibility) {
            // The section is given the copy, so the array the visibility records write to is never
            // handed out. Entries that skip visibility have no flags, and their section gets a
            // null list.
            e.visibleFlagsCopy = e.visibleFlags;
            list = e.visibleFlagsCopy.Data();
        }
        if (section->Render(device, camera, list, 0, time, elapsed) != 1) result = 0;
        if (e.postRenderFunction) e.postRenderFunction->Render(device, camera, time, elapsed);
        // Bias, light and states are put back after each entry so that they don't leak into the
        // next one.
        device->SetGlobalTextureLODBias(0.0f);
        if (light) device->SetLight(0, nullptr);
        states.Close();
    }
    device->SetLight(0, nullptr);
    return result;
}

// Although const, this isn't free of effects: resolving can move the scene colour ping-pong on. An
// extra call therefore needs the parity set again, as Render does before its main loop.
void CWorldScene::ResolveEntryTargets(const SceneEntry& entry, TargetSet& set) const
{
    if (!m_pTargets) {
        set.Reset();
        return;
    }
    m_pTargets->ResolveTargets(entry.targets, set);
    if (!set.colour[1] || !entry.section) return;
    // A section that switches depth writing off also loses the second colour target, and the count
    // has to follow. It is the highest used index plus one, not the number of textures: with 0 and
    // 2 left it is 3, with 0 alone it is 1.
    for (const RenderStateEntry& s : entry.section->GetRenderStates()) {
        if (s.state != kRenderStateZWriteEnable || s.value != 0) continue;
        ZUN::AssignRef<ZUN::ITexture>(set.colour[1], nullptr);
        uint32_t count = 0;
        for (uint32_t i = 0; i < 4; ++i)
            if (set.colour[i]) count = i + 1;
        set.colourCount = count;
        return;
    }
}

// Groups drawn entries into runs that write the same targets without reading them, and marks the
// last entry of a run, L, when a later entry reads its output. Say entry 0 writes colour 2 and
// depth 2, and entry 1 writes the same but reads depth 2. Entry 1 breaks the run, the search finds
// it reading depth 2, and entry 0 gets mask 31. Entry 1 then forms the last run and gets 31 at the
// end.
void CWorldScene::ComputeResolveMasks()
{
    const size_t n = m_entries.Count();
    uint32_t C = 1, D = 1;
    size_t L = n;
    size_t p = 0;
    while (p < n) {
        SceneEntry& e = m_entries[p];
        e.targets.ResolveMask = 0;
        if (!IsDrawn(e)) {
            ++p;
            continue;
        }
        uint32_t c = e.targets.OutputRenderTarget, d = e.targets.OutputDepthTarget;
        // Output 1 for both colour and depth means the entry goes on drawing into what was bound
        // before, so it takes over the previous pair. If there is no previous pair either, it
        // can't open a run and is passed over.
        if (c == 1 && d == 1) {
            c = C;
            d = D;
        }
        C = c;
        D = d;
        if (c == 1 && d == 1) {
            ++p;
            continue;
        }
        L = p++;
        while (p < n) {
            SceneEntry& q = m_entries[p];
            q.targets.ResolveMask = 0;
            if (!IsDrawn(q)) {
                ++p;
                continue;
            }
            // A run ends as soon as an entry changes a target or reads the one being written,
            // since that read needs the resolved contents. Id 1 stands for no target and is not
            // compared.
            if (C != 1 && (q.targets.OutputRenderTarget != C || q.targets.InputRenderTarget == C)) break;
            if (D != 1 && (q.targets.OutputDepthTarget != D || q.targets.InputDepthTarget == D)) break;
            // A run opened without a depth target adopts the first one a later entry brings.
            if (D == 1) D = q.targets.OutputDepthTarget;
            L = p++;
        }
        // Searches to the end of the list, not just the next run, because the reader may come much
        // later. Entries that aren't drawn don't count as readers.
        for (size_t k = p; k < n; ++k) {
            const SceneEntry& r = m_entries[k];
            if (!IsDrawn(r)) continue;
            if (r.targets.InputRenderTarget == C || r.targets.InputDepthTarget == D) {
                m_entries[L].targets.ResolveMask = kAutoResolveMask;
                break;
            }
        }
    }
    // The last run is resolved even if no entry reads it, so its result is available after the
    // scene. L still equal to n means that no run was opened.
    if (L != n) m_entries[L].targets.ResolveMask = kAutoResolveMask;
}

// Works out which target the last entry names and draws the picture there if it isn't there
// already. When there is nothing to copy or no place to copy it to, the answer is `last`
// unchanged, which may be null.
ZUN::ITexture* CWorldScene::CopyFinalPicture(ZUN::CRenderDevice* device, ZUN::CRenderDeviceTargetContext& context,
                                            ZUN::ITexture* last)
{
    const size_t n = m_entries.Count();
    if (n == 0 || !last || !m_pTargets) return last;
    const SceneEntry* entry = &m_entries[n - 1];
    // A closing section of this class doesn't decide the target, so the entry before it is asked;
    // if it is the sole entry, there is no one to ask.
    if (entry->section && entry->section->GetClassId() == kSectionNoFlag) {
        if (n == 1) return last;
        entry = &m_entries[n - 2];
    }
    uint32_t canonical = 0;
    switch (entry->targets.OutputRenderTarget) {
    case 2: canonical = kTargetSceneColor0; break;
    case 3: canonical = kTargetSceneColorNoAA0; break;
    case 18: canonical = kTargetDisplay; break;
    default: return last;
    }
    ZUN::ITexture* target = m_pTargets->GetTarget(canonical);
    if (!target) return last;
    // The last entry drew straight into the canonical target, so a copy would read and write the
    // same texture.
    if (target == last) return target;
    context.SetRenderTarget(target, nullptr);
    if (!m_bSkipCameraUpdate && m_pCamera && m_pCamera->GetViewport().Width) device->SetViewport(m_pCamera->GetViewport());
    ZUN::CRenderDeviceStateContext states(device);
    // Blending is off so that the quad replaces the old contents instead of mixing with them. The
    // states have their own context, closed below, which keeps the change out of later drawing.
    states.SetRenderState(kRenderStateBlend, kBlendEnable, 0);
    DrawTexturedQuad2d(device, last, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, ZUN::GColor::FromARGB(0xFFFFFFFFu),
                       2, 2, 0, 2, 2, true, &states);
    device->Resolve(kFinalCopyResolve);
    states.Close();
    return target;
}

// Returns 1 when bit 2 of the flags is off or there is no device, and 0 when a section failed; a
// failure doesn't keep later entries from drawing.
int CWorldScene::Render(ZUN::CRenderDevice* device, float time, float elapsed)
{
    if (!(m_flags & 2) || !device) return 1;
    // Dropped first, so a frame in which no entry draws into a target reports null rather than the
    // picture of an earlier frame.
    ZUN::AssignRef<ZUN::ITexture>(m_pFinishedPicture, nullptr);
    if (m_pCamera) TestVisibility(*m_pCamera);

    // Counts the drawn entries that read the same scene colour they write. Whether the count is
    // odd gives the starting parity: 3 such entries give 1, 4 give 0.
    uint32_t pingPong = 0;
    for (const SceneEntry& e : m_entries)
        if (IsDrawn(e) && e.targets.OutputRenderTarget == e.targets.InputRenderTarget &&
            IsSceneColour(e.targets.OutputRenderTarget))
            ++pingPong;
    if (m_pTargets) m_pTargets->SetSceneColorParity(pingPong % 2);
    if (m_pTargets) m_pTargets->SetDepthPictureWritten(ReadsDepthPicture());
    // Depends on which entries are drawn this frame, so it is worked out anew each time. Without
    // auto-resolve the entries keep the masks they came with.
    if (m_bAutoResolve) ComputeResolveMasks();

    if (!m_bSkipBeginScene) {
        for (const SceneEntry& e : m_entries) {
            if (!IsDrawn(e)) continue;
            TargetSet first;
            ResolveEntryTargets(e, first);
            if (first.IsEmpty()) continue;
            ZUN::CRenderDeviceTargetContext temporary(device);
            // m_pTargets can't be null here: without it ResolveEntryTargets leaves the set empty,
            // and the loop has already moved on.
            m_pTargets->BindTargets(first, &temporary);
            break;
        }
        // Resolving above moved the ping-pong on; the entries start from the set parity.
        if (m_pTargets) m_pTargets->SetSceneColorParity(pingPong % 2);
        device->BeginScene(m_name.c_str());
    }
    if (!m_bSkipCameraUpdate && m_pCamera) m_pCamera->BeginCameraUpdate(device);
    if (m_pPreRender) m_pPreRender->Render(device, m_pCamera, time, elapsed);

    int result = 1;
    ZUN::CRenderDeviceTargetContext sceneContext;
    // Holds references to the targets bound last, so the pointer comparison in Equals can't be
    // fooled by a new texture at a freed address.
    TargetSet bound;
    ZUN::ITexture* lastSceneColour = nullptr;
    for (SceneEntry& e : m_entries) {
        CWorldRenderSection* section = e.section;
        const bool fovOverride = section && section->GetFovOverride() && m_pCamera;
        if (fovOverride) {
            // The device gets the wider or narrower projection while the camera is put back at
            // once, so sections that ask the camera still see its own field of view. The default
            // of 90 degrees becomes about 1.571 radians. The device's projection is restored after
            // the entry.
            const float fov = m_pCamera->GetFov();
            m_pCamera->SetProjection(m_fFovOverride * kDegreesToRadians, m_pCamera->GetAspect(), m_pCamera->GetNear(),
                                     m_pCamera->GetFar());
            device->SetTransform(ZUN::kTransformProjection, m_pCamera->GetProjectionMatrix());
            m_pCamera->SetProjection(fov, m_pCamera->GetAspect(), m_pCamera->GetNear(), m_pCamera->GetFar());
        }
        int entryResult = 1;
        if (IsDrawn(e)) {
            ZUN::CObject3d* light = section->IsAutoSetLight() ? section->GetSectionLight() : nullptr;
            const bool cameraViewport =
                !m_bSkipCameraUpdate && m_pCamera && IsSceneColour(e.targets.OutputRenderTarget);
            TargetSet set;
            ResolveEntryTargets(e, set);
            section->SetTargets(device, set);
            if (!set.IsEmpty()) {
                if (!sceneContext.IsOpen()) sceneContext.Open(device);
                // Entries that differ just in their inputs share one binding, though SetTargets
                // above still tells each section its own inputs.
                if (!set.Equals(bound)) {
                    bound = set;
                    if (m_pTargets) m_pTargets->BindTargets(set, &sceneContext);
                    const uint32_t out = e.targets.OutputRenderTarget;
                    if (IsSceneColour(out) || out == 18) lastSceneColour = set.colour[0];
                }
            } else if (m_pTargets) {
                // An entry without targets draws into whatever is bound, but gets the target
                // manager's viewport instead of one left by an earlier entry.
                device->SetViewport(m_pTargets->GetViewport());
            }
            ZUN::CRenderDeviceStateContext& states = section->GetStateContext();
            states.Open(device);
            section->ApplyRenderStates();
            device->SetGlobalTextureLODBias(section->GetMipmapBias());
            // Comes after the binding and before the hook, so that hook and section both draw with
            // it. A width of 0 means the camera has no viewport of its own, and the current one
            // stays.
            if (cameraViewport && m_pCamera->GetViewport().Width) device->SetViewport(m_pCamera->GetViewport());
            if (light) device->SetLight(0, light);
            if (e.preRenderFunction) e.preRenderFunction->Render(device, m_pCamera, time, elapsed);
            const uint32_t* list = nullptr;
            if (e.visibilityCheckType != kSkipVisibility) {
                e.visibleFlagsCopy = e.visibleFlags;
                list = e.visibleFlagsCopy.Data();
            }
            entryResult = section->Render(device, m_pCamera, list, 0, time, elapsed);
            if (e.postRenderFunction) e.postRenderFunction->Render(device, m_pCamera, time, elapsed);
            device->SetGlobalTextureLODBias(0.0f);
            if (light) device->SetLight(0, nullptr);
            states.Close();
            // Done after the post hook so that its drawing is included. An auto-resolve mask of 31
            // becomes 0x1001F; a mask of 0 means no resolve.
            if (e.targets.ResolveMask) device->Resolve(e.targets.ResolveMask | kResolveNow);
        }
        if (entryResult != 1) result = 0;
        if (fovOverride) device->SetTransform(ZUN::kTransformProjection, m_pCamera->GetProjectionMatrix());
    }
    // Open only if some entry had targets. The final copy binds through this context, so it has to
    // run before Close.
    if (sceneContext.IsOpen()) {
        ZUN::AssignRef(m_pFinishedPicture, CopyFinalPicture(device, sceneContext, lastSceneColour));
        sceneContext.Close();
    }
    // The finished picture is already set here, so this hook can read it. Ending the camera update
    // and the scene mirrors the two options tested at the start, which must not change in between.
    if (m_pPostRender) m_pPostRender->Render(device, m_pCamera, time, elapsed);
    if (!m_bSkipCameraUpdate && m_pCamera) m_pCamera->EndCameraUpdate();
    if (!m_bSkipBeginScene) device->EndScene();
    return result;
}

} // namespace RenderLib
