/*
 * Ties the objects, materials and textures of one world to the behaviours that drive them. Build
 * must come first, as it finds the objects that ApplyBehaviourConfig then gathers into items by
 * logical name. Prepare initialises the behaviours and starts the material synchronisation, after
 * which Update and PostUpdate run the active groups in priority order. ForceLod, SetWorldMatrix
 * and SetHidden bypass those groups: they run one internal behaviour at once, with an input of its
 * own.
 */
#include "game3d/graphic_component/gclib/GraphicComponent.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"
#include "game3d/graphic_component/gclib/SetPhysicMatrixBehaviour.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Variant.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicComponentInterface, GraphicComponent> s_registerComponent(GraphicComponent::kClassId);

// Scans the world's objects one by one and returns the first with this id, or null when there is
// none or no world.
ZUN::CObject3d* FindWorldObject(ZUN::CWorld* world, const ZUN::CObjectId& id)
{
    if (!world) return nullptr;
    ZUN::TManager<ZUN::CObject3d>& objects = world->GetObjectManager();
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (objects.GetAt(i)->GetId() == id.Get64()) return objects.GetAt(i);
    return nullptr;
}

ZUN::ITexture* FindWorldTexture(ZUN::CWorld* world, const std::string& name)
{
    if (!world) return nullptr;
    const uint64_t id = ZUN::CObjectId(name).Get64();
    ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
    for (size_t i = 0; i < textures.GetSize(); ++i)
        if (textures.GetAt(i)->GetNameId() == id) return textures.GetAt(i);
    return nullptr;
}

} // namespace

// These two items stay outside m_items, so name lookups and tag searches do not find them.
// AddObject3d uses both without a check, so they must exist before the first object is added.
GraphicComponent::GraphicComponent()
{
    m_pAllObjects = MemNew<GraphicItem>();
    m_pRootObjects = MemNew<GraphicItem>();
    m_pInternalInput = MemNew<BehaviourInput>();
}

// Items go before the behaviours that still point at them, so a behaviour's destructor must not
// touch its items. The two built-in items are only emptied at first and are deleted after the
// internal behaviours that list them.
GraphicComponent::~GraphicComponent()
{
    ScopedCriticalSection guard(m_lock);
    DestroyItems();
    DestroyBehaviours();
    ReleaseObjects();
    // The group lists the internal behaviours, so it is emptied before they are deleted.
    m_internalGroup.Clear();
    MemDeleteObject(m_pHiding);
    MemDeleteObject(m_pLod);
    MemDeleteObject(m_pPosition);
    MemDeleteObject(m_pAllObjects);
    MemDeleteObject(m_pRootObjects);
    MemDeleteObject(m_pInternalInput);
    m_pInput = nullptr;
    m_materialStore.StopSync();
}

// Does nothing without a thread manager. Otherwise the component is made idle before its deletion
// is posted: with m_pInput null, later calls of Update and PostUpdate return at once.
void GraphicComponent::Release()
{
    ScopedCriticalSection guard(m_lock);
    if (!GetThreadManager()) return;
    m_bReady = false;
    m_materialStore.StopSync();
    for (BehaviourGroup* g : m_groups) g->ClearPrepared();
    m_internalGroup.ClearPrepared();
    m_pInput = nullptr;
    PostDeletion();
}

// The result has no name and is not put into m_behaviours, so Reset and the lookups pass it by;
// the component's destructor deletes it. The item is attached first so that Initialize can already
// see it.
GraphicBehaviourInterface* GraphicComponent::MakeInternalBehaviour(uint32_t classId, GraphicItem* item)
{
    GraphicBehaviourInterface* b = CreateBehaviour(classId);
    if (!b) return nullptr;
    b->AddItem(item);
    b->Initialize(this);
    return b;
}

// Does its work once: a ready component returns true straight away, and one without a thread
// manager returns false. The internal behaviours are made only where still missing, so preparing
// again after Release reuses them.
bool GraphicComponent::Prepare()
{
    ScopedCriticalSection guard(m_lock);
    if (m_bReady) return true;
    if (!GetThreadManager()) return false;
    if (!m_pHiding) m_pHiding = MakeInternalBehaviour(HiddenBehaviour::kClassFollowInput, m_pAllObjects);
    if (!m_pLod)
        m_pLod = static_cast<LodSelectionBehaviour*>(MakeInternalBehaviour(LodSelectionBehaviour::kClassId, m_pAllObjects));
    // Positioning works on the root objects alone, while hiding and level of detail cover all
    // objects.
    if (!m_pPosition) m_pPosition = MakeInternalBehaviour(SetPhysicPositionBehaviour::kClassId, m_pRootObjects);
    m_materialStore.StartSync(GetThreadManager());
    // The order of the map does not matter, because Initialize pulls in dependencies first; those
    // already done that way are skipped here. A behaviour that fails stays uninitialised without
    // stopping the rest.
    for (auto& [hash, behaviour] : m_behaviours)
        if (!behaviour->IsInitialized()) behaviour->Initialize(this);
    for (BehaviourGroup* g : m_groups) g->MarkPrepared();
    m_internalGroup.MarkPrepared();
    SortGroups();
    // Makes the next SetOpacity write its value even if it equals the last one.
    m_bOpacityApplied = false;
    m_materialStore.PostSync();
    m_bReady = true;
    return true;
}

// Matrices return to what they were when each object was added. The behaviours come last, and the
// internal ones are not among them.
void GraphicComponent::Reset()
{
    ResetMaterials();
    ApplyObjectMatrices();
    for (auto& [hash, behaviour] : m_behaviours) behaviour->Reset();
}

// Adds to the list without clearing it first, so ids gathered for several textures can share one
// list. A material already in it, also from an earlier call, is not added again.
void GraphicComponent::CollectMaterialIdsForTexture(const ZUN::CObjectId& textureId,
                                                    std::vector<ZUN::CObjectId>* ids) const
{
    if (!ids || !m_pGraphicConfig) return;
    GraphicConfigHandle::ResolvedObject info;
    for (size_t i = 0; i < m_pGraphicConfig->GetObjectInfoCount(); ++i) {
        if (!m_pGraphicConfig->GetObjectInfo(i, &info)) continue;
        for (const GraphicConfigHandle::ResolvedTextureSet& set : info.textureSets) {
            if (!ZUN::CObjectId(set.textureName).IsEqual(textureId)) continue;
            const ZUN::CObjectId material(set.materialName);
            if (std::none_of(ids->begin(), ids->end(), [&](const ZUN::CObjectId& m) { return m.IsEqual(material); }))
                ids->push_back(material);
        }
    }
}

// Takes ownership of the handle; a null one just drops the previous configuration. Configured
// objects that the world does not contain are skipped, so the component may end up with fewer
// objects than the configuration lists.
void GraphicComponent::Build(GraphicConfigHandle* handle, ZUN::CWorld* world)
{
    m_pWorld = world;
    m_pGraphicConfig.reset(handle);
    if (!handle) return;
    GraphicConfigHandle::ResolvedObject info;
    for (size_t i = 0; i < handle->GetObjectInfoCount(); ++i) {
        if (!handle->GetObjectInfo(i, &info)) continue;
        ZUN::CObject3d* object = FindWorldObject(world, ZUN::CObjectId(info.objectName));
        if (!object) continue;
        // The world is searched by object name, but the object is stored under its logical name.
        // Adding it also registers its materials, which BindTextures looks up next, so the two
        // calls cannot change places.
        AddObject3d(object, info.logicalName.c_str());
        BindTextures(object, info);
    }
}

// Gives each material of a texture set its texture and records the pair of material and slot, so
// that ReplaceTexture can later reach the same places.
void GraphicComponent::BindTextures(ZUN::CObject3d* object, const GraphicConfigHandle::ResolvedObject& info)
{
    for (const GraphicConfigHandle::ResolvedTextureSet& set : info.textureSets) {
        ZUN::ITexture* texture = FindWorldTexture(m_pWorld.Get(), set.textureName);
        if (!texture) {
            // Textures shared by every decoration are named without it.
            const size_t at = set.textureName.rfind('@');
            // Only the part from the last '@' on is cut: "wood@red" is tried again as "wood", and
            // "a@b@c" as "a@b".
            if (at != std::string::npos) texture = FindWorldTexture(m_pWorld.Get(), set.textureName.substr(0, at));
        }
        std::vector<int32_t> materials;
        // A set covers either all materials of the object or the single one it names. A name the
        // store does not know gives -1, which is filtered out below.
        if (set.allMaterials) m_materialStore.CollectObjectMaterials(object, &materials);
        else materials.push_back(m_materialStore.FindMaterial(ZUN::Hash64(set.materialName.c_str())));
        if (!set.textureName.empty()) {
            // The key is the full configured name, even when the texture came from the shorter one
            // or was not found at all. A texture supplied later through ReplaceTexture therefore
            // still finds its uses.
            TextureBinding& binding = m_textures[ZUN::CObjectId(set.textureName)];
            // Several objects may share a binding; the first texture found is kept.
            if (!binding.texture) binding.texture = texture;
            for (int32_t m : materials)
                if (m != -1) binding.uses.emplace_back(m, set.slotId);
        }
        if (!texture) continue;
        for (int32_t m : materials)
            if (m != -1) SetMaterialTexture(m, set.slotId, texture);
    }
}

// Takes ownership of the handle. All items are made before any group, because attaching an item to
// a behaviour looks it up by name and silently skips one that does not exist yet.
void GraphicComponent::ApplyBehaviourConfig(BehaviourConfigHandle* handle)
{
    m_pBehaviourConfig.reset(handle);
    if (!handle) return;
    BehaviourConfigHandle::ItemDescription item;
    for (size_t i = 0; i < handle->GetItemCount(); ++i) {
        if (!handle->GetItemDescription(i, &item)) continue;
        // A class id is the 32-bit hash of the class name; without a name the plain GraphicItem
        // class is used.
        const uint32_t classId = item.className.empty() ? GraphicItem::kClassId : ZUN::Hash32(item.className.c_str());
        AddItem(item.name.c_str(), item.objects, item.tag.c_str(), classId);
    }
    BehaviourConfigHandle::GroupDescription group;
    for (size_t i = 0; i < handle->GetGroupCount(); ++i) {
        if (!handle->GetGroupDescription(i, &group)) continue;
        AddGroup(group.name.c_str(), group.priority);
        const uint64_t groupHash = ZUN::Hash64(group.name.c_str());
        for (const BehaviourConfigHandle::BehaviourDescription& b : group.behaviours) {
            // A behaviour listed by two groups is made by the first and found again by the second,
            // so both groups share one object and each adds its own entry with its own priority.
            AddBehaviour(b.classId, b.name.c_str());
            const uint64_t behaviourHash = ZUN::Hash64(b.name.c_str());
            for (const BehaviourConfigHandle::ItemDescription& itemOfBehaviour : b.items)
                AttachItemToBehaviour(behaviourHash, ZUN::Hash64(itemOfBehaviour.name.c_str()));
            AddBehaviourToGroup(behaviourHash, b.priority, groupHash);
        }
    }
}

// Runs the behaviour within the call instead of waiting for the next Update. Callers fill
// m_pInternalInput beforehand. Before Prepare the internal behaviours are null, so nothing runs,
// though the values already written stay in the input.
void GraphicComponent::RunImmediately(GraphicBehaviourInterface* behaviour)
{
    if (!behaviour) return;
    m_internalGroup.AddEntry(behaviour, 0);
    behaviour->SetEnabled(true);
    m_internalGroup.SetActive(true);
    m_internalGroup.SetOneShot(true);
    m_internalGroup.Update(m_pInternalInput);
    m_internalGroup.PostUpdate(m_pInternalInput);
}

void GraphicComponent::ForceLod(int32_t level)
{
    // Before Prepare there is no such behaviour yet, and the requested level is not remembered.
    if (!m_pLod) return;
    m_pLod->SetForcedLod(level, false);
    RunImmediately(m_pLod);
}

void GraphicComponent::SetWorldMatrix(const ZUN::GMatrix& matrix)
{
    m_pInternalInput->m_mWorld = matrix;
    RunImmediately(m_pPosition);
}

void GraphicComponent::SetHidden(bool hidden)
{
    m_pInternalInput->m_bHidden = hidden;
    RunImmediately(m_pHiding);
}

// Level 0 is written as "A" and level 2 as "C", so levels must stay within 0 to 25 to give a
// letter. Only objects present now receive the property; one added later needs another call.
void GraphicComponent::SetLowQualityLod(int32_t level)
{
    m_iLowQualityLod = level;
    // The render library reads the letter back (first letter minus 'A') in its low-quality
    // passes.
    const std::string letter(1, static_cast<char>('A' + level));
    for (auto& [id, entry] : m_objects) entry.object->SetProperty("LowQualityLOD", ZUN::GVariant::FromText(letter));
}

// Parents are checked at the time of the call, whereas m_pRootObjects keeps what was true when
// each object was added. The returned pointers hold no reference.
void GraphicComponent::CollectRootObjects(std::vector<ZUN::CObject3d*>* out) const
{
    if (!out) return;
    out->clear();
    for (const auto& [id, entry] : m_objects)
        if (!entry.object->GetParent()) out->push_back(entry.object.Get());
}

// Writes the opacity into the last word of each material's parameter, scaled to 0 to 1: 255
// becomes 1.0, 51 becomes 0.2 and 0 stays 0.
void GraphicComponent::SetOpacity(uint8_t opacity)
{
    if (!m_pAllObjects) return;
    // Repeating the last value costs nothing. AddObject3d and Prepare clear the flag, so a newly
    // added object is not left out when the same value is set again.
    if (m_bOpacityApplied && opacity == m_ucLastOpacity) return;
    m_bOpacityApplied = true;
    m_ucLastOpacity = opacity;
    // Kept between calls: a fade calls this every frame.
    std::vector<int32_t>& materials = m_scratchMaterials;
    for (size_t i = 0; i < m_pAllObjects->GetObjectCount(); ++i) {
        materials.clear();
        m_materialStore.CollectObjectMaterials(m_pAllObjects->GetEntry(i).object, &materials);
        for (int32_t m : materials) {
            if (m == -1) continue;
            const MaterialStore::Handle h = m_materialStore.FindOrAddParameter(m, kOpacityParameter, nullptr, false);
            if (!h.IsValid()) continue;
            MaterialStore::Value value;
            // The whole value is read first so that its first three words are written back
            // unchanged. A material whose value cannot be read is left as it is.
            if (!GetMaterialParameter(m, kOpacityParameter, &value)) continue;
            const float alpha = static_cast<float>(opacity) / 255.0f;
            // Copies the bits of the float into the word; a plain assignment could convert the
            // number instead.
            std::memcpy(&value.words[3], &alpha, sizeof(alpha));
            m_materialStore.SetParameterValue(h, value);
        }
    }
}

// Without an input nothing happens. In the store-only mode the times and the camera are still
// recorded, but no group runs. Otherwise the active groups run from the lowest priority number to
// the highest.
void GraphicComponent::Update(float time1, float time2, ZUN::CCamera* camera)
{
    if (!m_pInput) return;
    m_pInput->m_fTime1 = time1;
    m_pInput->m_fTime2 = time2;
    m_pInput->SetCamera(camera);
    if (m_iUpdateMode == kUpdateModeStoreOnly) return;
    for (BehaviourGroup* g : m_groups)
        if (g->IsActive()) g->Update(m_pInput);
}

// Passes the same gates as Update and fills the input again, since the two calls may come with
// different times or cameras.
void GraphicComponent::PostUpdate(float time1, float time2, ZUN::CCamera* camera)
{
    if (!m_pInput) return;
    m_pInput->m_fTime1 = time1;
    m_pInput->m_fTime2 = time2;
    m_pInput->SetCamera(camera);
    if (m_iUpdateMode == kUpdateModeStoreOnly) return;
    for (BehaviourGroup* g : m_groups)
        if (g->IsActive()) g->PostUpdate(m_pInput);
}

// A null name is looked up as the empty one.
int32_t GraphicComponent::FindMaterialByName(const char* name) const
{
    return m_materialStore.FindMaterial(ZUN::Hash64(name ? name : ""));
}

bool GraphicComponent::SetMaterialParameter(int32_t material, uint32_t parameterId, const MaterialStore::Value& value)
{
    const MaterialStore::Handle h = m_materialStore.FindOrAddParameter(material, parameterId, nullptr, false);
    m_materialStore.SetParameterValue(h, value);
    return true;
}

bool GraphicComponent::GetMaterialParameter(int32_t material, uint32_t parameterId, MaterialStore::Value* out)
{
    return m_materialStore.GetParameterValue(material, parameterId, out);
}

bool GraphicComponent::SetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object* texture)
{
    return m_materialStore.SetTexture(material, slotId, texture);
}

bool GraphicComponent::GetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object** out)
{
    return m_materialStore.GetTexture(material, slotId, out);
}

// Takes the full name used in the configuration, including any part after '@'. It stores the
// texture for FindTexture and sets it in every recorded material and slot; an id without a binding
// is ignored.
void GraphicComponent::ReplaceTexture(const ZUN::CObjectId& textureId, ZUN::Object* texture)
{
    auto it = m_textures.find(textureId);
    if (it == m_textures.end()) return;
    it->second.texture = texture;
    for (const auto& [material, slot] : it->second.uses) SetMaterialTexture(material, slot, texture);
}

// Null means either that the id has no binding or that its texture has not been found so far.
ZUN::Object* GraphicComponent::FindTexture(const ZUN::CObjectId& textureId) const
{
    auto it = m_textures.find(textureId);
    return it == m_textures.end() ? nullptr : it->second.texture.Get();
}

// Returns the number of behaviours, not a position, so an unchanged count tells that nothing was
// added. The new behaviour is not initialised here; Prepare does that, or another behaviour that
// depends on it.
size_t GraphicComponent::AddBehaviour(uint32_t classId, const char* name)
{
    const uint64_t hash = ZUN::Hash64(name ? name : "");
    // A behaviour listed by several groups is made once.
    if (m_behaviours.count(hash)) return m_behaviours.size();
    GraphicBehaviourInterface* behaviour = CreateBehaviour(classId);
    if (!behaviour) return m_behaviours.size();
    behaviour->SetName(name);
    m_behaviours[hash] = behaviour;
    return m_behaviours.size();
}

bool GraphicComponent::RemoveBehaviour(uint64_t nameHash)
{
    auto it = m_behaviours.find(nameHash);
    if (it == m_behaviours.end()) return false;
    // The groups drop their entries while the behaviour still exists, so that none keeps a pointer
    // to a deleted one.
    for (BehaviourGroup* g : m_groups) g->RemoveBehaviour(nameHash);
    MemDeleteObject(it->second);
    m_behaviours.erase(it);
    return true;
}

// The first item of a name wins, and a second one is ignored with its objects. Objects are looked
// up by logical name and unknown ones are left out, so they must have been added before.
void GraphicComponent::AddItem(const char* name, const std::vector<std::pair<std::string, std::string>>& objects,
                               const char* tag, uint32_t classId)
{
    const uint64_t hash = ZUN::Hash64(name ? name : "");
    if (m_items.count(hash)) return;
    GraphicItem* item = CreateItem(classId);
    if (!item) return;
    item->SetName(name);
    item->SetGraphicConfig(m_pGraphicConfig.get());
    if (tag && *tag) item->SetTag(tag);
    for (const auto& [logicalName, objectTag] : objects)
        if (ZUN::CObject3d* object = FindObject3d(ZUN::CObjectId(logicalName))) item->AddObject(object, objectTag.c_str());
    m_items[hash] = item;
}

bool GraphicComponent::RemoveItem(uint64_t nameHash)
{
    auto it = m_items.find(nameHash);
    if (it == m_items.end()) return false;
    // Behaviours listing the item are not told: callers remove only unused items.
    MemDeleteObject(it->second);
    m_items.erase(it);
    return true;
}

// Does nothing when either name is unknown. Attaching the same item again has no effect, as the
// behaviour lists it once.
void GraphicComponent::AttachItemToBehaviour(uint64_t behaviourHash, uint64_t itemHash)
{
    GraphicBehaviourInterface* behaviour = FindBehaviour(behaviourHash);
    GraphicItem* item = FindItem(itemHash);
    if (behaviour && item) behaviour->AddItem(item);
}

void GraphicComponent::AddBehaviourToGroup(uint64_t behaviourHash, uint32_t priority, uint64_t groupHash)
{
    GraphicBehaviourInterface* behaviour = FindBehaviour(behaviourHash);
    BehaviourGroup* group = FindGroup(groupHash);
    if (behaviour && group) group->AddEntry(behaviour, priority);
}

GraphicBehaviourInterface* GraphicComponent::FindBehaviour(uint64_t nameHash) const
{
    auto it = m_behaviours.find(nameHash);
    return it == m_behaviours.end() ? nullptr : it->second;
}

// Walks from the start of the map, so the index is a place in the map's order and not the order of
// adding. Adding or removing a behaviour can shift it.
GraphicBehaviourInterface* GraphicComponent::GetBehaviourAt(size_t index) const
{
    if (index >= m_behaviours.size()) return nullptr;
    return std::next(m_behaviours.begin(), static_cast<ptrdiff_t>(index))->second;
}

void GraphicComponent::CollectBehavioursByClassId(uint32_t classId, std::vector<GraphicBehaviourInterface*>* out) const
{
    if (!out) return;
    out->clear();
    for (const auto& [hash, behaviour] : m_behaviours)
        if (behaviour->GetClassId() == classId) out->push_back(behaviour);
}

// Switches the behaviour itself, and so for every group that lists it; SetBehaviourEnabledInGroup
// switches only its entry in one group.
bool GraphicComponent::EnableBehaviour(uint64_t nameHash, bool enabled)
{
    GraphicBehaviourInterface* behaviour = FindBehaviour(nameHash);
    if (!behaviour) return false;
    behaviour->SetEnabled(enabled);
    return true;
}

size_t GraphicComponent::CountItemsWithTag(const ZUN::CObjectId& tag) const
{
    size_t count = 0;
    for (const auto& [hash, item] : m_items) count += item->HasTag(tag) ? 1 : 0;
    return count;
}

GraphicItem* GraphicComponent::FindItem(uint64_t nameHash) const
{
    auto it = m_items.find(nameHash);
    return it == m_items.end() ? nullptr : it->second;
}

// Gives the position that GetItemAt accepts, or -1 when there is no such item. It holds only until
// items are added or removed.
int32_t GraphicComponent::FindItemById(uint64_t id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? -1 : static_cast<int32_t>(std::distance(m_items.begin(), it));
}

int32_t GraphicComponent::FindItemByName(const ZUN::TString& name) const
{
    return FindItemById(ZUN::Hash64(name.c_str()));
}

GraphicItem* GraphicComponent::GetItemAt(size_t index) const
{
    if (index >= m_items.size()) return nullptr;
    return std::next(m_items.begin(), static_cast<ptrdiff_t>(index))->second;
}

void GraphicComponent::CollectItemsWithTag(const ZUN::CObjectId& tag, std::vector<GraphicItem*>* out) const
{
    if (!out) return;
    out->clear();
    for (const auto& [hash, item] : m_items)
        if (item->HasTag(tag)) out->push_back(item);
}

bool GraphicComponent::SetBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash, bool enabled)
{
    BehaviourGroup* group = FindGroup(groupHash);
    return group && group->SetEntryEnabled(behaviourHash, enabled);
}

// False can also mean that the group does not exist.
bool GraphicComponent::IsBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash) const
{
    const BehaviourGroup* group = FindGroup(groupHash);
    return group && group->IsEntryEnabled(behaviourHash);
}

BehaviourGroup* GraphicComponent::FindGroup(uint64_t groupHash) const
{
    for (BehaviourGroup* g : m_groups)
        if (g->GetNameHash() == groupHash) return g;
    return nullptr;
}

// A group whose name exists already is kept with its old priority. The result is the number of
// groups, not the place of the new one, which the sorting may put anywhere.
size_t GraphicComponent::AddGroup(const char* name, uint32_t priority)
{
    if (FindGroup(ZUN::Hash64(name ? name : ""))) return m_groups.size();
    auto* group = MemNew<BehaviourGroup>();
    if (!group) return m_groups.size();
    group->SetName(name);
    group->SetPriority(priority);
    m_groups.push_back(group);
    SortGroups();
    return m_groups.size();
}

// Only the group goes; its behaviours stay in m_behaviours and can be put into other groups.
// Returning right after the erase keeps the shifted indices from mattering.
bool GraphicComponent::RemoveGroup(uint64_t groupHash)
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->GetNameHash() != groupHash) continue;
        MemDeleteObject(m_groups[i]);
        m_groups.erase(m_groups.begin() + static_cast<ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Mode 0 switches the group on beside the others, mode 2 switches it on alone and any other value,
// such as 1, switches it off. An unknown group returns before the others are touched.
bool GraphicComponent::SetGroupActivation(uint64_t groupHash, int32_t mode)
{
    BehaviourGroup* group = FindGroup(groupHash);
    if (!group) return false;
    // Mode 2: this group alone.
    if (mode == 2)
        for (BehaviourGroup* g : m_groups) g->SetActive(false);
    group->SetActive(mode == 0 || mode == 2);
    return true;
}

// Changes the number only; the running order follows at the next SortGroups, which AddGroup and
// Prepare call.
void GraphicComponent::SetGroupPriority(uint64_t groupHash, uint32_t priority)
{
    if (BehaviourGroup* group = FindGroup(groupHash)) group->SetPriority(priority);
}

size_t GraphicComponent::AddObject3d(ZUN::CObject3d* object, const char* logicalName)
{
    if (!object) return m_objects.size();
    // Without a logical name the object is stored under its own id, and lookups must then use
    // that. Adding under a key already in use replaces the object and the matrix stored there.
    const ZUN::CObjectId key = logicalName ? ZUN::CObjectId(logicalName) : ZUN::CObjectId::FromHash(object->GetId());
    ObjectEntry& entry = m_objects[key];
    entry.object = object;
    // This copy is what ApplyObjectMatrices restores, so it has to be taken before behaviours
    // start moving the object.
    entry.matrix = object->GetLocalMatrix();
    m_pAllObjects->AddObject(object, "");
    m_bOpacityApplied = false;
    if (!object->GetParent()) m_pRootObjects->AddObject(object, "");
    m_materialStore.RegisterObjectMaterials(object);
    return m_objects.size();
}

// The argument is the key in m_objects, usually a logical name, while the items know the object by
// its own id. That id is therefore read from the entry before it is erased.
bool GraphicComponent::RemoveObject3d(const ZUN::CObjectId& id)
{
    auto it = m_objects.find(id);
    if (it == m_objects.end()) return false;
    const ZUN::CObjectId objectId = ZUN::CObjectId::FromHash(it->second.object->GetId());
    // The items drop their entries before the object can go.
    for (auto& [hash, item] : m_items) item->RemoveObject(objectId);
    m_pAllObjects->RemoveObject(objectId);
    m_pRootObjects->RemoveObject(objectId);
    m_objects.erase(it);
    return true;
}

ZUN::CObject3d* GraphicComponent::FindObject3d(const ZUN::CObjectId& id) const
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second.object.Get();
}

// Groups refer to behaviours without owning them, so the groups go first and each behaviour is
// deleted once, even if several groups listed it.
void GraphicComponent::DestroyBehaviours()
{
    for (BehaviourGroup* g : m_groups) MemDeleteObject(g);
    m_groups.clear();
    for (auto& [hash, behaviour] : m_behaviours) MemDeleteObject(behaviour);
    m_behaviours.clear();
}

// Empties the items but keeps them, unlike DestroyItems. They let go of their objects before
// m_objects drops its references, and the materials follow last.
void GraphicComponent::ReleaseObjects()
{
    for (auto& [hash, item] : m_items) item->Clear();
    if (m_pAllObjects) m_pAllObjects->Clear();
    if (m_pRootObjects) m_pRootObjects->Clear();
    m_objects.clear();
    m_materialStore.ReleaseMaterials();
}

void GraphicComponent::DestroyItems()
{
    for (auto& [hash, item] : m_items) MemDeleteObject(item);
    m_items.clear();
    if (m_pAllObjects) m_pAllObjects->Clear();
    if (m_pRootObjects) m_pRootObjects->Clear();
}

// An object with a buffer controller gets its matrix through it, so that the write joins the other
// buffered ones; the rest are written directly.
void GraphicComponent::ApplyObjectMatrices()
{
    for (auto& [id, entry] : m_objects) {
        if (BufferController* c = BufferController::Get(entry.object.Get())) c->SetMatrix(entry.matrix, 0);
        else entry.object->SetLocalMatrix(entry.matrix);
    }
}

// Sorts by rising priority and keeps equal ones in their present order: groups added with 5, 1 and
// 5 run as the 1, then the first 5, then the second.
void GraphicComponent::SortGroups()
{
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const BehaviourGroup* a, const BehaviourGroup* b) { return a->GetPriority() < b->GetPriority(); });
}

} // namespace GCLib
