/*
 * Keeps a block of consecutive source-world objects in the section and decides per frame which of
 * them are drawn. Update hands the camera to a world task, CullTask turns it into a list of
 * visible source indices, and SyncPhase converts that list into one flag per object, which
 * RenderPhase uses to prepare instancing models and Render to draw. The list has no lock, so the
 * task must have finished before SyncPhase reads it. Until SyncPhase has built the block, Update
 * starts no culling and Render draws nothing; a changed object list makes it build the block
 * again.
 */
#include "libs/renderlib/sections/PVSRenderSection.h"

#include <vector>

#include "libs/genericlib/CountedRef.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/PVSVisibility.h"
#include "platform/render/Objects3dManager.h"

namespace RenderLib {

namespace {

constexpr uint64_t kPvsCategoryHash = ZUN::Hash64("ZUN_Category");
constexpr uint64_t kEnvCastOnlyHash = ZUN::Hash64("EnvCastOnly");
constexpr uint64_t kReflexOnlyHash = ZUN::Hash64("ReflexOnly");

TWorldSectionRegistrar<PVSRenderSection> s_pvsKind(PVSRenderSection::kClassId);

// The object's category text; false without one.
bool CategoryOf(const ZUN::CObject3d* object, ZUN::TString* text)
{
    const ZUN::GVariant* v = ZUN::GetObjPropertyByHash(object, kPvsCategoryHash);
    if (!v) return false;
    *text = v->GetString();
    return !text->empty();
}

} // namespace

int32_t FindFirstObjectOfCategory(const ZUN::TManager<ZUN::CObject3d>& objects, const char* category)
{
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (ObjectCategoryIs(objects.GetAt(i), category)) return int32_t(i);
    return -1;
}

int32_t FindLastObjectOfCategory(const ZUN::TManager<ZUN::CObject3d>& objects, const char* category)
{
    // The test uses the value before the decrement, so the unsigned i runs from size - 1 down to 0
    // and an empty manager gets no pass.
    for (size_t i = objects.GetSize(); i-- > 0;)
        if (ObjectCategoryIs(objects.GetAt(i), category)) return int32_t(i);
    return -1;
}

bool IsPVSFamilySection(const CWorldRenderSection* section)
{
    if (!section) return false;
    const uint32_t id = section->GetClassId();
    return id == kSectionPVS || id == kSectionEnvmapPVS || id == kSectionGrass || id == kSectionTessellablePVS;
}

PVSRenderSection::PVSRenderSection() { SetPVSThresholds(0, 40); }

PVSRenderSection::~PVSRenderSection()
{
    ReleaseCountedRef(m_pPVSWorld);
    ReleaseCountedRef(m_pCullingCamera);
    ReleaseCountedRef(m_pPrivateCamera);
}

void PVSRenderSection::SetVisibilityThresholds(uint8_t minimum, uint8_t maximum)
{
    SetPVSThresholds(minimum, minimum < maximum ? maximum : minimum);
}

// Interpolates linearly and cuts to a whole number: level 0 gives the minimum, 1 the maximum, and
// the constructor's 0 and 40 at level 0.33 give 13.2, so 13.
uint8_t PVSRenderSection::ThresholdAt(float level, uint8_t minimum, uint8_t maximum)
{
    const double t = level;
    const double c = t * maximum + (1.0 - t) * minimum;
    return c < 255.0 ? uint8_t(uint32_t(int32_t(c)) & 0xFFu) : uint8_t(255);
}

// Without a category the range is 0 to size - 1. With one it runs from the first match to the
// last, and both ends are -1 when nothing matches. A null world leaves the old range standing.
void PVSRenderSection::SetPVSWorld(ZUN::CWorld* world, const char* category)
{
    ZUN::AssignRef(m_pPVSWorld, world);
    if (!world) return;
    m_iFirstIndex = 0;
    m_iLastIndex = int32_t(world->GetObjectManager().GetSize()) - 1;
    if (category && *category) {
        m_iFirstIndex = FindFirstObjectOfCategory(world->GetObjectManager(), category);
        m_iLastIndex = FindLastObjectOfCategory(world->GetObjectManager(), category);
    }
}

int PVSRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    if (!m_pPrivateCamera) {
        m_pPrivateCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
    }
    const int result = DefaultRenderSection::Initialize(device, threads, world);
    // Makes SyncPhase rebuild the block, since indices taken from an earlier world need not fit
    // this one.
    m_bSetUp = false;
    return result;
}

int PVSRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!m_bSetUp) return 1;
    const int result = DefaultRenderSection::Update(camera, time, elapsed);
    if (m_bCullingEnabled) {
        // Stored before the task is started, because CullTask reads the member.
        SetCullingCamera(camera);
        if (GetWorld()) GetWorld()->RunTask(&PVSRenderSection::CullTaskEntry, this);
    }
    return result;
}

void PVSRenderSection::SetCullingCamera(ZUN::CCamera* camera) { ZUN::AssignRef(m_pCullingCamera, camera); }

void PVSRenderSection::CullTaskEntry(void* section) { static_cast<PVSRenderSection*>(section)->CullTask(); }

void PVSRenderSection::CullTask()
{
    // Cleared ahead of the checks, so each early return leaves an empty list and SyncPhase then
    // marks the whole section invisible.
    m_visibleIndices.Clear();
    Base3dWorld* world = GetWorld();
    ZUN::CWorld* source = world ? world->GetSourceWorld() : nullptr;
    if (!m_pCullingCamera || !source || m_iFirstIndex == -1) return;
    const uint8_t threshold = ThresholdAt(world->GetRecoveryLevel(), GetMinimumThreshold(), GetMaximumThreshold());
    CWorldScene* scene = GetScene();
    ZUN::CPVSVisibility* visibility = scene ? scene->GetPvsVisibility() : nullptr;
    if (!visibility) return;

    // Sections of one scene share its visibility object; while the schedulers run they
    // may reach it together.
    const bool locked = world->AreSchedulersRunning();
    if (locked) scene->GetVisibilityLock().Enter();
    // Registers source indices, not positions in the section. An EnvCastOnly object is left out
    // unless this is the environment-map section, and a ReflexOnly object unless the section has a
    // reflection mode.
    if (m_bRegisterPending) {
        const ZUN::TManager<ZUN::CObject3d>& objects = source->GetObjectManager();
        for (int32_t i = m_iFirstIndex; i <= m_iLastIndex; ++i) {
            const ZUN::CObject3d* object = objects.GetAt(size_t(i));
            if (!object) continue;
            if (ObjectBoolProperty(object, kEnvCastOnlyHash, nullptr) && GetClassId() != kSectionEnvmapPVS) continue;
            if (ObjectBoolProperty(object, kReflexOnlyHash, nullptr) && GetReflectionMode() == kReflectionNone)
                continue;
            visibility->RegisterObject(uint32_t(i));
        }
        m_bRegisterPending = false;
    }
    // The first section to get here in a frame updates for the whole scene, with its own threshold
    // and camera; later ones find the mark set and only read their range.
    if (scene->IsPvsUpdateAllowed() && !scene->IsPvsUpdatedThisFrame()) {
        visibility->SetVisibilityThreshold(threshold);
        visibility->Update(m_pCullingCamera);
        scene->SetPvsUpdatedThisFrame();
    }
    if (locked) scene->GetVisibilityLock().Leave();
    // The end is one past the last index: a block of 10 to 14 is asked for as 10 and 15.
    visibility->GetVisibleRange(m_visibleIndices, uint32_t(m_iFirstIndex), uint32_t(m_iLastIndex) + 1);
}

void PVSRenderSection::Rebuild(ZUN::CWorld* source)
{
    ZUN::TManager<ZUN::CObject3d>& sourceObjects = source->GetObjectManager();
    ZUN::TManager<ZUN::CObject3d>& own = GetObjects();
    ZUN::TString category;
    // The section's first object names the category. The block is then everything between that
    // category's first and last object in the source world, including objects of other categories
    // that lie between them.
    if (own.GetSize() > 0 && CategoryOf(own.GetAt(0), &category)) {
        m_iFirstIndex = FindFirstObjectOfCategory(sourceObjects, category.c_str());
        m_iLastIndex = FindLastObjectOfCategory(sourceObjects, category.c_str());
    } else {
        m_iFirstIndex = -1;
        m_iLastIndex = -1;
    }
    m_bRegisterPending = true;

    // Objects of the section that are not scenery of the source world stay after the block.
    std::vector<ZUN::TRef<ZUN::CObject3d>> extra;
    // The references in extra keep these objects alive across RemoveAllObjects below.
    for (size_t i = 0; i < own.GetSize(); ++i)
        if (!sourceObjects.Contains(own.GetAt(i))) extra.emplace_back(own.GetAt(i));
    CWorldRenderSection::RemoveAllObjects();
    if (m_iFirstIndex != -1) {
        ReserveObjects(size_t(m_iLastIndex - m_iFirstIndex + 1) + extra.size());
        for (int32_t l = m_iFirstIndex; l <= m_iLastIndex; ++l) AppendObject(sourceObjects.GetAt(size_t(l)), uint32_t(l));
    }
    for (const auto& object : extra) AppendObject(object.Get(), uint32_t(-1));
    MarkObjectsChanged();
    if (m_bCullingEnabled) {
        const size_t n = GetObjects().GetSize();
        m_previousFlags.Resize(n);
        m_flags.Resize(n);
        // The whole section counts as visible until a later SyncPhase brings in a culling result.
        // PrepareInstancingModels reads both arrays with one index, so they must have the same
        // size.
        for (size_t i = 0; i < n; ++i) {
            m_previousFlags[i] = 0;
            m_flags[i] = 1;
        }
    }
    m_bSetUp = true;
}

void PVSRenderSection::Reset()
{
    m_bSetUp = false;
    m_flags.Clear();
    m_previousFlags.Clear();
    // Removing every object also lets the section light go and asks for it again.
    CWorldRenderSection::RemoveAllObjects();
    MarkObjectsChanged();
}

void PVSRenderSection::SyncPhase()
{
    if (!GetCommandManager()) return;
    DefaultRenderSection::SyncPhase();
    ZUN::CWorld* source = GetWorld() ? GetWorld()->GetSourceWorld() : nullptr;
    if (!source) {
        Reset();
    } else if (!m_bSetUp || HaveObjectsChanged()) {
        Rebuild(source);
    } else if (m_bCullingEnabled) {
        // The private copy lets RenderPhase go on using this camera after the counted one is
        // released at the end of this phase.
        if (m_pCullingCamera && m_pPrivateCamera) m_pPrivateCamera->Copy(*m_pCullingCamera);
        const size_t n = m_flags.Count();
        for (size_t i = 0; i < n; ++i) {
            m_previousFlags[i] = m_flags[i];
            m_flags[i] = 0;
        }
        // Subtracting first turns a source index into a position in the section: with first 10,
        // index 12 sets flag 2. An index below first wraps to a huge unsigned value and fails the
        // < n test.
        const uint32_t first = uint32_t(m_iFirstIndex);
        for (uint32_t v : m_visibleIndices)
            if (v - first < n) m_flags[v - first] = 1;
    }
    ReleaseCountedRef(m_pCullingCamera);
}

void PVSRenderSection::RenderPhase()
{
    // Read before the base phase, so that a mark cleared in there still skips preparation for this
    // frame.
    const bool changed = HaveObjectsChanged();
    DefaultRenderSection::RenderPhase();
    if (!(GetEnableFlags() & kEnableRender) || changed || !m_bSetUp) return;
    ZUN::CWorld* source = GetWorld() ? GetWorld()->GetSourceWorld() : nullptr;
    if ((!source || source->GetObjectManager().GetSize() == 0) && GetObjects().GetSize() == 0) return;
    if (!m_bInstancingPreparation || !m_bCullingEnabled || UsesLowQualityModels()) return;
    PrepareInstancingModels();
}

void PVSRenderSection::PrepareInstancingModels()
{
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    const size_t n = objects.GetSize() < m_flags.Count() ? objects.GetSize() : m_flags.Count();
    ZUN::CRenderDevice* device =
        GetWorld() && GetWorld()->GetEngine() ? GetWorld()->GetEngine()->GetRenderDevice() : nullptr;
    // One of the five slices is due per call: with 12 objects and slice 2, those are objects 2 and
    // 7. The loop still walks all slices, because a model that has just come into view can be in a
    // slice that is not due.
    for (uint32_t s = 0; s < kSliceCount; ++s) {
        for (size_t a = s; a < n; a += kSliceCount) {
            if (m_flags[a] != 1) continue;
            ZUN::CObject3d* object = objects.GetAt(a);
            if (object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel) continue;
            auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
            const ZUN::CInstancingLODModel3d::Config* config = model->GetConfig();
            if (config->m_bFirstSwitch || config->m_bSecondSwitch) continue;
            // A model visible all along waits for its slice; one just come into view, or
            // every one after a reset, is prepared at once.
            if (s == m_preparationSlice || m_previousFlags[a] != 1 || GetResetFlag())
                model->PrepareForRendering(device, m_pPrivateCamera);
        }
    }
    m_preparationSlice = (m_preparationSlice + 1) % kSliceCount;
}

int PVSRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                             uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender) || !m_bSetUp) return 1;
    ZUN::CWorld* source = GetWorld() ? GetWorld()->GetSourceWorld() : nullptr;
    const uint32_t count = uint32_t(GetObjects().GetSize());
    if ((!source || source->GetObjectManager().GetSize() == 0) && count == 0) return 1;
    // With a caller's flags, the count is what remains from firstIndex on: 30 objects and
    // firstIndex 10 leave 20. The comparison keeps the unsigned subtraction from wrapping when
    // firstIndex is past the end.
    if (visibility) {
        DrawVisible(device, camera, visibility, count > firstIndex ? count - firstIndex : 0, firstIndex);
    } else {
        // The section's own flags; a section that never sized them draws nothing.
        const uint32_t flagCount = uint32_t(m_flags.Count());
        if (flagCount) DrawVisible(device, camera, m_flags.Data(), flagCount < count ? flagCount : count, 0);
    }
    return 1;
}

} // namespace RenderLib
