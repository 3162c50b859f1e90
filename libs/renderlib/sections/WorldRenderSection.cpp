/*
 * Keeps the objects of one render section and draws them mesh by mesh. Callers queue changes
 * through the Post methods. SyncPhase then settles the light and refreshes the mirror matrices,
 * and RenderPhase hands a changed object list to the plug-in and rebuilds the level-of-detail
 * lists. DrawObjects walks a ready draw list, opening the state context itself if nobody has, and
 * brackets its view changes with BeginViewState and EndViewState. The object list and the world
 * index list run in parallel, so whatever adds to or removes from one has to do the same to the
 * other.
 */
#include "libs/renderlib/sections/WorldRenderSection.h"

#include <algorithm>

#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/WorldRenderSectionCommands.h"
#include "libs/renderlib/settings/MaterialParams.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderObject.h"
#include "platform/render/SkinController.h"

namespace RenderLib {

namespace {

constexpr uint64_t kReflexOnly = ZUN::Hash64("ReflexOnly");
constexpr uint64_t kReflexCast = ZUN::Hash64("ReflexCast");
constexpr uint64_t kEnvCastOnly = ZUN::Hash64("EnvCastOnly");

// The section classes for which TryAddObject takes a "Static" or "AlphaStatic" object only if the
// source world holds it.
bool IsPvsFamily(uint32_t classId)
{
    return classId == kSectionPVS || classId == kSectionEnvmapPVS || classId == kSectionGrass ||
           classId == kSectionTessellablePVS;
}

} // namespace

CWorldRenderSection::~CWorldRenderSection() { ReleaseLinks(); }

// Without a world there is no command manager: the section still initialises, but SyncPhase then
// does nothing and each Post method returns false. The plug-in is initialised last, when the world
// and the commands are in place, and only if SetPlugIn has run before.
int CWorldRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    m_pThreads = threads;
    m_pWorld = world;
    m_pCommands = world ? world->GetSectionCommandManager() : nullptr;
    if (m_pCommands) {
        if (auto* main = MemNew<WRSMainCmd>(this)) {
            const int list = kPostPersistent;
            m_pCommands->Post(main, list);
        }
    }
    if (m_pPlugIn) m_pPlugIn->Initialize();
    return 1;
}

void CWorldRenderSection::SetName(const char* name)
{
    // Null counts as the empty name. The id is the hash of the name just stored, so sections of
    // equal name share an id.
    m_name = name ? name : "";
    m_id = ZUN::Hash64(m_name);
}

void CWorldRenderSection::SetPlugIn(CWRSPlugInInterface* plugIn)
{
    if (plugIn == m_pPlugIn) return;
    // The old plug-in must hear that it has lost its section before the member is overwritten, as
    // it can't be reached through the section afterwards. Setting the same plug-in again returns
    // early and sends neither call.
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ZUN::AssignRef(m_pPlugIn, plugIn);
    if (m_pPlugIn) m_pPlugIn->SetSection(this);
}

void CWorldRenderSection::SetLowResMaterial(ZUN::Material* material, bool gammaCorrection)
{
    ZUN::AssignRef(m_pLowResMaterial, material);
    // The handles belong to the effect of the previous material, so they are dropped before the
    // new one is looked at. They stay null if the new material is null or has no effect.
    for (const void*& t : m_techniques) t = nullptr;
    if (!material || !material->GetEffect()) return;
    static const char* const kPlain[3] = {"Generic", "Skinned_1Weight", "Skinned_4Weights"};
    static const char* const kGamma[3] = {"Generic_GammaCorrection", "Skinned_1Weight_GammaCorrection",
                                          "Skinned_4Weights_GammaCorrection"};
    for (int i = 0; i < 3; ++i)
        m_techniques[i] = FindEffectTechnique(material->GetEffect(), gammaCorrection ? kGamma[i] : kPlain[i]);
}

void CWorldRenderSection::SetLightName(const char* name, bool autoSet)
{
    // Null and empty names are treated alike, and both switch the automatic setting off whatever
    // the caller passed. A real name only marks the lookup as pending; SyncPhase carries it out.
    const bool given = name && *name;
    m_lightName = given ? name : "";
    m_bAutoSetLight = given && autoSet;
    m_bLightPending = given;
}

void CWorldRenderSection::SetLowQualityModels(bool on)
{
    m_bLowQualityModels = on;
    m_bLodChangedPending = true;
}

void CWorldRenderSection::SetLowQualityLodProperty(const char* name)
{
    m_bLodPropertyGiven = name != nullptr;
    m_lodPropertyHash = name ? ZUN::Hash64(name) : 0;
}

void CWorldRenderSection::SetLodMode(int32_t mode)
{
    m_iLodMode = mode;
    m_bLodChangedPending = true;
}

void CWorldRenderSection::SetDefaultLowQualityLod(int32_t lod)
{
    m_iDefaultLowQualityLod = lod;
    m_bLodChangedPending = true;
}

// Fills both lists from the present objects. The entries hold plain model pointers, so the lists
// have to be rebuilt after objects leave and before ApplyLowQualityLods or RestoreLods walks them
// again. The saved levels written here are only starting values, since ApplyLowQualityLods records
// them afresh.
void CWorldRenderSection::RebuildLowQualityLodLists()
{
    m_lowQualityLods.clear();
    m_lowQualityInstancing.clear();
    m_lowQualityLods.reserve(m_objects.GetSize());
    m_lowQualityInstancing.reserve(m_objects.GetSize());
    const sWorldXmlConfigXML* config = m_pWorld ? m_pWorld->GetConfiguration() : nullptr;
    for (size_t i = 0; i < m_objects.GetSize(); ++i) {
        ZUN::CObject3d* object = m_objects.GetAt(i);
        if (auto* model = dynamic_cast<ZUN::CLODModel3d*>(object)) {
            m_lowQualityLods.push_back({model, model->GetActiveLOD(),
                                        GetLowQualityLod(model, model->GetLODCount(), m_iDefaultLowQualityLod)});
            // A model that passes the cast goes into the first list only, so that no model is
            // forced and restored through both.
            continue;
        }
        // Instancing models are listed only if they fall in one of the static categories of the
        // world's configuration; without a configuration none can qualify.
        if (object->GetClassId() != ZUN::CInstancingLODModel3d::kClassInstancingLODModel || !config) continue;
        bool isStatic = false;
        for (const ZUN::TString& category : config->StaticZUNCategories)
            isStatic = isStatic || ObjectCategoryIs(object, category.c_str());
        if (!isStatic) continue;
        auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
        m_lowQualityInstancing.push_back({model, model->GetConfig()->m_iLevel, model->GetConfig()->m_bFirstSwitch,
                                          GetLowQualityLod(model, model->GetLODCount(), m_iDefaultLowQualityLod)});
    }
    m_lowQualityLods.shrink_to_fit();
    m_lowQualityInstancing.shrink_to_fit();
}

// The level an object's property names by letter ("A" the most detailed); -1 for none.
static int32_t LodLetter(const ZUN::CObject3d* object, uint64_t nameHash)
{
    const ZUN::GVariant* value = ZUN::GetObjPropertyByHash(object, nameHash);
    if (!value) return -1;
    const ZUN::TString text = ZUN::ToUpperAscii(value->GetString());
    // Only the first character counts, in either case: "c" gives 2 and "B4" gives 1. Empty text,
    // digits and other characters below 'A' give -1. The result isn't checked against the number
    // of levels the model has.
    if (text.empty() || text[0] < 'A') return -1;
    return int32_t(uint8_t(text[0]) - 'A');
}

// Picks a level by the LOD mode. With four levels and a property of "B", modes 2 and 4 both give
// 1; without a property, mode 4 gives the last level, 3, while mode 2 gives the fallback. Mode 1
// gives the last level whatever the property says, and mode 3 leaves the choice to
// ApplyLowQualityLods, which makes it by distance. Any other mode gives the fallback, which is
// returned without a check against the level count.
int32_t CWorldRenderSection::GetLowQualityLod(const ZUN::CObject3d* object, uint32_t lodCount, int32_t fallback) const
{
    static constexpr uint64_t kLowQualityLod = ZUN::Hash64("LowQualityLOD", 13);
    auto letter = [&]() {
        // The property named through SetLowQualityLodProperty goes first; "LowQualityLOD" is asked
        // only when that one is not set or names no level.
        int32_t lod = m_bLodPropertyGiven ? LodLetter(object, m_lodPropertyHash) : -1;
        return lod >= 0 ? lod : LodLetter(object, kLowQualityLod);
    };
    switch (m_iLodMode) {
    case 1:
        return int32_t(lodCount) - 1;
    case 2: {
        const int32_t lod = letter();
        return lod >= 0 ? lod : fallback;
    }
    case 3:
        return ZUN::CLODModel3d::kAutomaticLOD;
    case 4: {
        const int32_t lod = letter();
        return lod >= 0 ? lod : int32_t(lodCount) - 1;
    }
    default:
        return fallback;
    }
}

// Has to be paired with RestoreLods. A second call without a restore between would record the
// forced levels as the models' own, and these would then be lost.
void CWorldRenderSection::ApplyLowQualityLods(const ZUN::CObject3d* camera)
{
    const ZUN::GVector3 eye = camera ? camera->GetWorldPosition() : ZUN::GVector3{};
    // An automatic choice: within 200 units the second level, beyond it the third.
    auto chosenFor = [&](const ZUN::CObject3d* model, int32_t chosen) {
        if (chosen != ZUN::CLODModel3d::kAutomaticLOD) return chosen;
        const ZUN::GVector3 at = model->GetWorldPosition();
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        // Comparing squares saves the root. An offset of (120, 0, 160) gives 14400 + 25600 =
        // 40000, which is not below the limit, so a model at exactly 200 units gets level 2.
        return dx * dx + dy * dy + dz * dz < 200.0f * 200.0f ? 1 : 2;
    };
    for (LowQualityLod& entry : m_lowQualityLods) {
        entry.savedLOD = entry.model->GetActiveLOD();
        const int32_t chosen = chosenFor(entry.model, entry.chosenLOD);
        // A higher number means less detail, so a model at level 1 with 2 chosen goes to 2, while
        // one at 3 keeps 3. An automatic level has no place in that order and is replaced in any
        // case.
        if (entry.savedLOD == ZUN::CLODModel3d::kAutomaticLOD || uint32_t(chosen) > uint32_t(entry.savedLOD)) {
            entry.model->SetActiveLOD(chosen);
        }
    }
    for (LowQualityInstancing& entry : m_lowQualityInstancing) {
        ZUN::CInstancingLODModel3d::Config* config = entry.model->GetConfig();
        // Both values are saved before the switch is forced on, as RestoreLods writes them back.
        // If the switch was off, the level stored beside it is not compared and the chosen one is
        // written.
        entry.savedSwitch = config->m_bFirstSwitch;
        entry.savedFixedLOD = config->m_iLevel;
        config->m_bFirstSwitch = 1;
        const int32_t chosen = chosenFor(entry.model, entry.chosenLOD);
        if (!entry.savedSwitch || entry.savedFixedLOD == ZUN::CLODModel3d::kAutomaticLOD ||
            uint32_t(chosen) > uint32_t(entry.savedFixedLOD)) {
            config->m_iLevel = chosen;
        }
    }
}

void CWorldRenderSection::RestoreLods()
{
    for (const LowQualityLod& entry : m_lowQualityLods) entry.model->SetActiveLOD(entry.savedLOD);
    for (const LowQualityInstancing& entry : m_lowQualityInstancing) {
        entry.model->GetConfig()->m_bFirstSwitch = entry.savedSwitch;
        entry.model->GetConfig()->m_iLevel = entry.savedFixedLOD;
    }
}

void CWorldRenderSection::SetTargets(ZUN::CRenderDevice* device, const TargetSet& set)
{
    // The targets are kept even without a device; only handing over the shadow map needs one.
    m_targets = set;
    if (!device) return;
    device->SetShadowMap(m_targets.shadowMap);
    device->SetShadowmapShadingData(m_targets.shadowShading);
}

void CWorldRenderSection::ApplyRenderStates()
{
    for (const RenderStateEntry& e : m_renderStates) {
        // An entry whose kind lies outside the range from kRenderStatePixelTest to
        // kRenderStateMisc is passed over, and the entries after it still apply.
        if (e.kind < kRenderStatePixelTest || e.kind > kRenderStateMisc) continue;
        m_stateContext.SetRenderState(e.kind, e.state, e.value);
    }
}

void CWorldRenderSection::RequestReflectionRefresh()
{
    // Only raises a flag. SyncPhase does the recomputing, so several requests between two
    // synchronisations cost one pass.
    if (m_iReflectionMode == kReflectionPrecomputed) m_bRefreshReflections = true;
}

// Binary search, which relies on StoreReflection inserting in address order. The pointer leads
// into the vector, so adding or removing a reflection can invalidate it. Null means that the
// object has no stored mirror matrix.
const ZUN::GMatrix* CWorldRenderSection::GetReflectionMatrix(const ZUN::CObject3d* object) const
{
    auto it = std::lower_bound(m_reflections.begin(), m_reflections.end(), object,
                               [](const auto& e, const ZUN::CObject3d* o) { return e.first < o; });
    return it != m_reflections.end() && it->first == object ? &it->second : nullptr;
}

uintptr_t CWorldRenderSection::GetDynamicReflection(const ZUN::CObject3d* object) const
{
    return m_pWorld ? m_pWorld->FindDynamicReflection(object) : 0;
}

void CWorldRenderSection::StoreReflection(ZUN::CObject3d* object)
{
    ZUN::GMatrix m;
    // An object for which no mirror matrix can be computed gets no entry; GetReflectionMatrix then
    // returns null for it.
    if (!ComputeReflectionPlaneMatrix(object, &m)) return;
    auto it = std::lower_bound(m_reflections.begin(), m_reflections.end(), object,
                               [](const auto& e, const ZUN::CObject3d* o) { return e.first < o; });
    if (it != m_reflections.end() && it->first == object) it->second = m;
    else m_reflections.insert(it, {object, m});
}

void CWorldRenderSection::EraseReflection(const ZUN::CObject3d* object)
{
    auto it = std::lower_bound(m_reflections.begin(), m_reflections.end(), object,
                               [](const auto& e, const ZUN::CObject3d* o) { return e.first < o; });
    if (it != m_reflections.end() && it->first == object) m_reflections.erase(it);
}

// Applies the membership rules, then appends. False means that the object was refused or was
// already here, and in both cases nothing has changed.
bool CWorldRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    if (!object || m_objects.Contains(object)) return false;
    bool hasReflexOnly = false, hasReflexCast = false;
    const bool reflexOnly = ObjectBoolProperty(object, kReflexOnly, &hasReflexOnly);
    const bool reflexCast = ObjectBoolProperty(object, kReflexCast, &hasReflexCast);
    if (m_iReflectionMode != kReflectionNone) {
        // In a reflecting section "ReflexOnly" decides whenever the object has it: set to false,
        // it keeps the object out even if "ReflexCast" is true. "ReflexCast" counts only for
        // objects without "ReflexOnly". A section without reflection turns away just the objects
        // whose "ReflexOnly" is true.
        if (hasReflexOnly ? !reflexOnly : !(hasReflexCast && reflexCast)) return false;
    } else if (hasReflexOnly && reflexOnly) {
        return false;
    }
    if (ObjectBoolProperty(object, kEnvCastOnly, nullptr) && GetClassId() != kSectionEnvmapPVS) return false;

    ZUN::CWorld* source = m_pWorld ? m_pWorld->GetSourceWorld() : nullptr;
    if (IsPvsFamily(GetClassId()) && (ObjectCategoryIs(object, "Static") || ObjectCategoryIs(object, "AlphaStatic"))) {
        if (!source || !source->GetObjectManager().Contains(object)) return false;
    }
    const int32_t index = source ? source->GetObjectManager().Find(object) : -1;
    // An object the source world doesn't know has index -1, stored as 4294967295, so that the two
    // lists keep equal length. The index goes in first because this step can fail, and the object
    // list must then be untouched.
    if (!m_worldIndices.PushBack(static_cast<uint32_t>(index))) return false;
    m_objects.Add(object);
    m_bObjectsChanged = true;
    if (m_iReflectionMode == kReflectionPrecomputed) StoreReflection(object);
    return true;
}

bool CWorldRenderSection::AppendObject(ZUN::CObject3d* object, uint32_t worldIndex)
{
    if (!object || m_objects.Contains(object) || !m_worldIndices.PushBack(worldIndex)) return false;
    m_objects.Add(object);
    m_bObjectsChanged = true;
    if (m_iReflectionMode == kReflectionPrecomputed) StoreReflection(object);
    return true;
}

bool CWorldRenderSection::RemoveObject(ZUN::CObject3d* object)
{
    const int32_t at = m_objects.Find(object);
    if (at < 0) return false;
    // Keeps the world indices in step with the objects: the shadow sections hand both
    // lists to the engine as pairs.
    if (static_cast<size_t>(at) < m_worldIndices.Count()) m_worldIndices.RemoveAt(static_cast<size_t>(at));
    m_bObjectsChanged = true;
    if (m_iReflectionMode == kReflectionPrecomputed) EraseReflection(object);
    // If the light itself leaves, the section gives up its reference and asks for a new lookup by
    // name, which SyncPhase makes.
    if (object == m_pLight) {
        ReleaseCountedRef(m_pLight);
        m_bLightPending = true;
    }
    m_objects.Remove(object);
    return true;
}

void CWorldRenderSection::RemoveAllObjects()
{
    m_objects.RemoveAll();
    m_worldIndices.Clear();
    m_bObjectsChanged = true;
    m_reflections.clear();
    ReleaseCountedRef(m_pLight);
    m_bLightPending = true;
}

void CWorldRenderSection::SyncPhase()
{
    if (!m_pCommands) return;
    if (m_bLightPending) {
        if (m_lightName.empty()) {
            m_bLightPending = false;
        } else {
            ZUN::CObject3d* light = m_pWorld ? m_pWorld->FindDirectionalLight(m_lightName.c_str()) : nullptr;
            // OnLightChanged runs only when a different light was found, not at each lookup. If
            // the name finds nothing, the light becomes null and the lookup stays pending, so it
            // is tried again at the next synchronisation until the light appears.
            const bool changed = light != m_pLight;
            if (changed) ZUN::AssignRef(m_pLight, light);
            m_bLightPending = m_pLight == nullptr;
            if (m_pLight && changed) OnLightChanged();
        }
    }
    if (m_bLodRebuildDue) {
        RebuildLodLists();
        m_bLodRebuildDue = false;
    }
    // Hands the request to the render side. If RenderPhase clears the taken flag, the next swap
    // brings back false. While low-quality models are off it stays set, and the swap moves it back
    // to pending, so the request is carried along rather than lost.
    std::swap(m_bLodChangedPending, m_bLodChangedTaken);
    if (m_bRefreshReflections) {
        for (auto& e : m_reflections) {
            ZUN::GMatrix m;
            // If the computation fails, the object keeps its earlier matrix.
            if (ComputeReflectionPlaneMatrix(e.first, &m)) e.second = m;
        }
        m_bRefreshReflections = false;
    }
}

void CWorldRenderSection::RenderPhase()
{
    // Has to come before the next block, which clears m_bObjectsChanged; in the other order a
    // change of objects would never reach the level-of-detail lists.
    if (m_bLowQualityModels && (m_bObjectsChanged || m_bLodChangedTaken)) {
        m_bLodRebuildDue = true;
        m_bLodChangedTaken = false;
    }
    if (m_bObjectsChanged) {
        if (m_pPlugIn) m_pPlugIn->SetObjects(m_objects);
        m_bObjectsChanged = false;
    }
    if (m_bLodRebuildDue) {
        RebuildLodLists();
        m_bLodRebuildDue = false;
    }
}

// Takes ownership of the command: without a command manager it is deleted here, so callers never
// free it. A null command, as from a failed allocation, gives false, which lets the Post methods
// pass on the result of MemNew unchecked.
bool CWorldRenderSection::Post(CThreadCommand* command)
{
    if (!command) return false;
    if (!m_pCommands) {
        MemDeleteObject(command);
        return false;
    }
    const int list = kPostRunOnce;
    return m_pCommands->Post(command, list);
}

bool CWorldRenderSection::Clear() { return Post(MemNew<ClearWRSCmd>(this)); }
// The add and remove commands take either one object or a list, and the other argument is null.
// Removing everything passes null for both and sets the last flag.
bool CWorldRenderSection::PostAddObject(ZUN::CObject3d* object) { return Post(MemNew<AddObjectsCmd>(this, object, nullptr)); }
bool CWorldRenderSection::PostAddObjects(ZUN::TManager<ZUN::CObject3d>* objects)
{
    return Post(MemNew<AddObjectsCmd>(this, nullptr, objects));
}
bool CWorldRenderSection::PostRemoveObject(ZUN::CObject3d* object)
{
    return Post(MemNew<RemoveObjectsCmd>(this, object, nullptr, false));
}
bool CWorldRenderSection::PostRemoveObjects(ZUN::TManager<ZUN::CObject3d>* objects)
{
    return Post(MemNew<RemoveObjectsCmd>(this, nullptr, objects, false));
}
bool CWorldRenderSection::PostRemoveAllObjects() { return Post(MemNew<RemoveObjectsCmd>(this, nullptr, nullptr, true)); }
bool CWorldRenderSection::PostAddRenderState(const RenderStateEntry& entry)
{
    return Post(MemNew<AddRenderStateCmd>(this, entry, nullptr));
}
bool CWorldRenderSection::PostAddRenderStates(const ZUN::CGrowableArray<RenderStateEntry>& entries)
{
    return Post(MemNew<AddRenderStateCmd>(this, RenderStateEntry{}, &entries));
}

// The destructor calls this too, so it can run a second time on a section that the world has
// already let go of. With the command manager forgotten, later Post calls delete their command and
// return false.
void CWorldRenderSection::ReleaseLinks()
{
    for (const void*& t : m_techniques) t = nullptr;
    ReleaseCountedRef(m_pLowResMaterial);
    ReleaseCountedRef(m_pLight);
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ReleaseCountedRef(m_pPlugIn);
    m_pCommands = nullptr;
}

void CWorldRenderSection::BeginViewState(ZUN::CRenderDevice* device, ViewState& state)
{
    // A mirror matrix reverses the winding of triangles, so each reflection mode other than
    // kReflectionNone needs the culling inverted, whatever m_bInvertedCull says.
    state.invertedCull = m_iReflectionMode != kReflectionNone || m_bInvertedCull;
    m_stateContext.SetRenderState(kRenderStateMisc, kRenderStateInvertedCull, state.invertedCull ? 1 : 0);
    state.saved = device->GetTransform(ZUN::kTransformView);
    // Both pointers lead into the state itself, so a ViewState must not be copied or moved between
    // BeginViewState and EndViewState.
    state.last = &state.saved;
    state.base = &state.saved;
}

void CWorldRenderSection::EndViewState(ZUN::CRenderDevice* device, const ViewState& state)
{
    if (state.last != &state.saved) device->SetTransform(ZUN::kTransformView, state.saved);
}

void CWorldRenderSection::SetItemView(ZUN::CRenderDevice* device, ViewState& state, const SectionDrawItem& item)
{
    const ZUN::GMatrix* view = item.reflectionMatrix;
    if (item.dynamicReflection) {
        const auto* record = reinterpret_cast<const DynamicReflectionRecord*>(item.dynamicReflection);
        // The record holds two matrices and the lowest bit of its counter picks one: 6 picks the
        // first, 7 the second. A dynamic reflection takes precedence over the item's precomputed
        // matrix.
        view = &record->matrices[record->current & 1];
    }
    if (!view) view = state.base;
    // Compares addresses, not contents, so neighbouring items with the same matrix cost one
    // transform. A matrix must therefore not be changed in place during a draw.
    if (view == state.last) return;
    state.last = view;
    if (view == state.base) {
        device->SetTransform(ZUN::kTransformView, *state.base);
    } else {
        ZUN::GMatrix product;
        // The mirror stands on the left, so with D3DX row vectors a point is mirrored first and
        // then taken into the camera's view.
        D3DXMatrixMultiply(&product, view, state.base);
        device->SetTransform(ZUN::kTransformView, product);
    }
}

// The effect takes the parameters handed to it since its last commit.
static void CommitEffect(ZUN::CEffect* effect)
{
    if (effect) effect->CommitChanges();
}

// Draws in two walks, first the meshes and then the objects that draw themselves. In the first
// walk the material begun last stays open from item to item, and the last* variables tell how much
// of it the next item can reuse. List order therefore decides how many technique changes the draw
// costs.
int CWorldRenderSection::DrawObjects(const SectionDrawList& list, ZUN::CRenderDevice* device, ZUN::CCamera* camera,
                                     bool lowResRequested)
{
    if (list.empty() || !device) return 1;
    // The scene opens the section's context around the draw; a draw outside one opens it
    // for its own length, so that its states are undone after it.
    const bool ownContext = !m_stateContext.IsOpen();
    if (ownContext) m_stateContext.Open(device);
    ZUN::CRenderDeviceStateContext* context = &m_stateContext;

    // A low-resolution request without such a material falls back to the objects' own materials.
    ZUN::Material* lowRes = lowResRequested ? m_pLowResMaterial : nullptr;
    ViewState view;
    BeginViewState(device, view);

    const ZUN::CEffect* lastEffect = nullptr;
    const void* lastTechnique = nullptr;
    // Index 3 stands for an object's own material, as the low-resolution techniques are numbered 0
    // to 2.
    uint32_t lastTechniqueIndex = 3;
    const ZUN::Material* lastMaterial = nullptr;
    ZUN::Material* begun = nullptr;
    uint32_t passes = 0;
    bool selfDrawnSeen = false;
    ZUN::CEffect* lowResEffect = lowRes ? lowRes->GetEffect() : nullptr;

    const size_t count = list.size();
    for (size_t at = 0; at < count; ++at) {
        // Sorted items, their meshes and objects lie anywhere in memory: ask for the ones a
        // few items ahead while this one draws.
        if (at + 8 < count) __builtin_prefetch(list[at + 8]);
        if (at + 4 < count) {
            const SectionDrawItem* ahead = list[at + 4];
            __builtin_prefetch(ahead->mesh);
            __builtin_prefetch(ahead->worldMatrix);
        }
        SectionDrawItem* item = list[at];
        if (!item->visible) continue;
        if (item->selfDrawn) {
            selfDrawnSeen = true;
            // Left for the second walk, because the object's Render gets the device and context
            // while a material may still be open here.
            continue;
        }
        ZUN::CMesh* mesh = item->mesh;
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!material || material->GetClassId() != ZUN::Material::kClassEffectMaterial) continue;
        SetItemView(device, view, *item);

        uint32_t repeat = 1;
        if (mesh->GetInstanceBuffer() && mesh->HasIndexBuffer() && mesh->GetNumIndices() != 0) {
            // The number of times the mesh's indices are repeated in its index buffer: a size of
            // 3600 with 36 indices gives 100. The test for zero indices guards the division.
            repeat = mesh->GetIndexBufferSize() / mesh->GetNumIndices();
        }
        device->SetTransform(ZUN::kTransformWorld, *item->worldMatrix);
        device->SetInstanceBuffer(mesh->GetInstanceBuffer(), mesh->GetInstanceBufferOffset(), mesh->GetNumInstances(),
                                  repeat);
        mesh->BindBuffers(device);
        // Cleared for each mesh, so that an unskinned or software-skinned one doesn't inherit the
        // palette of the mesh before it.
        device->SetSkinMatrixPalette(nullptr, 0);
        if (auto* skin = dynamic_cast<ZUN::SkinController*>(item->skinController)) {
            if (skin->IsSoftwareSkinningEnabled()) {
                // Software skinning runs here only if the controller leaves the skinning or its
                // palette to the render pass.
                if (skin->IsSoftwareSkinningDoneAtRenderPass() || skin->IsSkinPaletteCompiledAtRenderPass()) {
                    skin->DoSoftwareSkinning();
                }
            } else {
                device->SetSkinMatrixPalette(skin->GetSkinMatrixPalette(), skin->GetSkinMatrixPaletteCount());
            }
        }

        const uint32_t techniqueIndex = lowRes ? item->techniqueIndex : 3;
        ZUN::CEffect* effect = material->GetEffect();
        ZUN::Material* used = lowRes ? lowRes : material;
        ZUN::CEffect* effectUsed = lowRes ? lowResEffect : effect;
        const void* technique = material->GetActiveTechniqueHandle(); // an effect material's

        // Needed only when the object's material changes, since the low-resolution material keeps
        // what it was given. With a scale of 0.5, a component of 0.8 becomes 0.4, and w is scaled
        // like the others.
        if (lowRes && material != lastMaterial) {
            // The low-resolution material draws in the object's colours and main texture.
            lowRes->SetRenderFlags(material->GetRenderFlags());
            for (uint32_t p = 0; p < 2; ++p) {
                ZUN::GVector4 colour{0.0f, 0.0f, 0.0f, 0.0f};
                if (GetInternalVector4Param(material, p, &colour)) {
                    colour.x *= m_paramScales[p];
                    colour.y *= m_paramScales[p];
                    colour.z *= m_paramScales[p];
                    colour.w *= m_paramScales[p];
                    SetInternalVector4Param(lowRes, p, &colour);
                }
            }
            ZUN::Object* texture = GetMaterialResourceByIndex(material, 0);
            // Resource 9 is tried when slot 0 is empty. If both are empty, null is set, which
            // keeps the previous object's texture from showing on this one.
            if (!texture) texture = GetMaterialResourceByIndex(material, 9);
            SetMaterialResourceByIndex(lowRes, 0, texture);
        }

        if (begun && effect == lastEffect && technique == lastTechnique && techniqueIndex == lastTechniqueIndex) {
            // After a draw of several passes the last one is still open, so the next mesh has to
            // return to pass 0. With a single pass, that pass simply stays open.
            if (passes > 1) {
                begun->EndPass();
                used->BeginPass(0);
            }
            // The same material needs only new matrices, and instance parameters if the mesh is
            // instanced. A different material with the same effect and technique needs all its
            // parameters, but no new Begin.
            if (material == lastMaterial) {
                if (mesh->GetInstanceBuffer()) device->UpdateInstanceParameters(effectUsed);
                device->UpdateMatrixParameters(effectUsed);
            } else {
                used->ApplyParameters(context);
                device->UpdateSharedParameters(effectUsed);
            }
            CommitEffect(effectUsed);
        } else {
            // The low-resolution material draws for many object materials, so it ends only when
            // its own technique index changes. An object's own material ends at each change that
            // leads here.
            if (begun && (!lowRes || techniqueIndex != lastTechniqueIndex)) {
                begun->EndPass();
                begun->End();
                begun = nullptr;
            }
            if (!lowRes) {
                passes = material->Begin(context);
                material->BeginPass(0);
            } else if (techniqueIndex == lastTechniqueIndex) {
                lowRes->ApplyParameters(context);
                device->UpdateSharedParameters(lowResEffect);
                CommitEffect(lowResEffect);
            } else {
                // An index above 2 takes the first technique.
                lowRes->SetTechniqueByHandle(m_techniques[techniqueIndex < 3 ? techniqueIndex : 0]);
                passes = lowRes->Begin(context);
                lowRes->BeginPass(0);
            }
        }

        device->DrawIndexedPrimitive(mesh->GetPrimitiveType(), 0, 0, mesh->GetNumVertices(), 0,
                                     mesh->GetNumPrimitives());
        // Noted once per item, however many passes follow.
        RecordDrawn(item->object);
        for (uint32_t p = 1; p < passes; ++p) {
            used->EndPass();
            used->BeginPass(p);
            device->DrawIndexedPrimitive(mesh->GetPrimitiveType(), 0, 0, mesh->GetNumVertices(), 0,
                                         mesh->GetNumPrimitives());
        }
        lastEffect = effect;
        lastMaterial = material;
        lastTechnique = technique;
        begun = used;
        lastTechniqueIndex = techniqueIndex;
    }
    if (begun) {
        begun->EndPass();
        begun->End();
    }
    device->UnbindBuffers();

    if (selfDrawnSeen) {
        for (SectionDrawItem* item : list) {
            if (!item->visible || !item->selfDrawn) continue;
            SetItemView(device, view, *item);
            // Set again before each object, as the Render of the one before had the same context
            // and may have changed it.
            if (view.invertedCull) context->SetRenderState(kRenderStateMisc, kRenderStateCullMode, 0);
            item->object->Render(context, device, camera, 0);
            RecordDrawn(item->object);
        }
    }
    EndViewState(device, view);
    // Closes only a context opened here; one opened by the caller stays open for it.
    if (ownContext) m_stateContext.Close();
    return 1;
}

} // namespace RenderLib
