// The graphic component built from configuration: the 3D objects of the world that make one
// car, cockpit or crew member, the items naming sets of them, the behaviours that drive the
// items every frame in their groups, the texture bindings and the buffered material values.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/BehaviourGroup.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace GCLib {

// Declared by name alone because this header keeps just a pointer to it, m_pLod; code that calls
// it or deletes it needs the full type.
class LodSelectionBehaviour;

class GraphicComponent : public GraphicComponentInterface {
public:
    // GetClassId returns this value; the composite has a different one, so the id tells the two
    // kinds apart.
    static constexpr uint32_t kClassId = 0xAEDF2B08u;
    // The material parameter whose fourth word is the component's opacity.
    static constexpr uint32_t kOpacityParameter = 0x7B73FD5Eu;
    // Update mode that stores the frame's values but runs no group.
    static constexpr int32_t kUpdateModeStoreOnly = 1;

    struct ObjectEntry {
        ZUN::TRef<ZUN::CObject3d> object;
        // The local matrix the object had when it joined: what Reset puts back.
        ZUN::GMatrix matrix;
    };
    // Orders the keys of both m_objects and m_textures. Two ids of which neither is less than the
    // other count as the same key, so IsLess must stay a consistent strict ordering and a key's id
    // must not change while it is in a map.
    struct IdLess {
        bool operator()(const ZUN::CObjectId& a, const ZUN::CObjectId& b) const { return a.IsLess(b); }
    };
    using ObjectMap = std::map<ZUN::CObjectId, ObjectEntry, IdLess>;

    GraphicComponent();
    ~GraphicComponent() override;

    void Release() override;
    uint32_t GetClassId() const override { return kClassId; }
    bool Prepare() override;
    void Reset() override;
    bool IsReady() const override { return m_bReady; }
    // The handle stays owned by the component: callers must not delete it, and the pointer ends
    // with the stored handle. Null while no handle is stored.
    GraphicConfigHandle* GetGraphicConfig() const override { return m_pGraphicConfig.get(); }
    void CollectMaterialIdsForTexture(const ZUN::CObjectId& textureId, std::vector<ZUN::CObjectId>* ids) const override;
    // Null while no behaviour configuration is stored; ownership stays with m_pBehaviourConfig
    // here too.
    const BehaviourConfigHandle* GetBehaviourConfig() const override { return m_pBehaviourConfig.get(); }
    void Build(GraphicConfigHandle* handle, ZUN::CWorld* world) override;
    void ApplyBehaviourConfig(BehaviourConfigHandle* handle) override;
    void SetFlag(uint8_t flag) override { m_ucFlag = flag; }
    uint8_t GetFlag() const override { return m_ucFlag; }
    // Stores the number as given, without a range check, and does nothing else at the time of the
    // call.
    void SetUpdateMode(int32_t mode) override { m_iUpdateMode = mode; }
    int32_t GetUpdateMode() const override { return m_iUpdateMode; }
    void ForceLod(int32_t level) override;
    void SetLowQualityLod(int32_t level) override;
    // Gives 0 for a new component, whereas the interface's default of -1 comes from a component
    // that keeps no such level.
    int32_t GetLowQualityLod() const override { return m_iLowQualityLod; }
    void SetWorldMatrix(const ZUN::GMatrix& matrix) override;
    void CollectRootObjects(std::vector<ZUN::CObject3d*>* out) const override;
    void SetHidden(bool hidden) override;
    void SetOpacity(uint8_t opacity) override;
    void Update(float time1, float time2, ZUN::CCamera* camera) override;
    void PostUpdate(float time1, float time2, ZUN::CCamera* camera) override;
    int32_t FindMaterial(uint64_t nameHash) const override { return m_materialStore.FindMaterial(nameHash); }
    int32_t FindMaterialByName(const char* name) const override;
    // The store is a member, so the pointer is never null here and lasts exactly as long as the
    // component.
    MaterialStore* GetMaterialStore() override { return &m_materialStore; }
    void ResetMaterials() override { m_materialStore.ResetMaterials(); }
    void ReplaceTexture(const ZUN::CObjectId& textureId, ZUN::Object* texture) override;
    ZUN::Object* FindTexture(const ZUN::CObjectId& textureId) const override;
    ZUN::CWorld* GetWorld() const override { return m_pWorld.Get(); }

    // Material values, buffered through the material store.
    bool SetMaterialParameter(int32_t material, uint32_t parameterId, const MaterialStore::Value& value) override;
    bool GetMaterialParameter(int32_t material, uint32_t parameterId, MaterialStore::Value* out) override;
    bool SetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object* texture) override;
    bool GetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object** out) override;

    // A composite adds this result up over its children, so through a composite it is a total and
    // not a position within one component. AddGroup and AddObject3d are summed the same way.
    size_t AddBehaviour(uint32_t classId, const char* name) override;
    bool RemoveBehaviour(uint64_t nameHash) override;
    void AddItem(const char* name, const std::vector<std::pair<std::string, std::string>>& objects, const char* tag,
                 uint32_t classId) override;
    bool RemoveItem(uint64_t nameHash) override;
    void AttachItemToBehaviour(uint64_t behaviourHash, uint64_t itemHash) override;
    void AddBehaviourToGroup(uint64_t behaviourHash, uint32_t priority, uint64_t groupHash) override;
    GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const override;
    GraphicBehaviourInterface* GetBehaviourAt(size_t index) const override;
    void CollectBehavioursByClassId(uint32_t classId, std::vector<GraphicBehaviourInterface*>* out) const override;
    bool EnableBehaviour(uint64_t nameHash, bool enabled) override;
    // Counts the entries of the name-hash map. A behaviour reached just through m_pHiding, m_pLod
    // or m_pPosition is not part of the number.
    size_t GetBehaviourCount() const override { return m_behaviours.size(); }
    size_t GetItemCount() const override { return m_items.size(); }
    size_t CountItemsWithTag(const ZUN::CObjectId& tag) const override;
    GraphicItem* FindItem(uint64_t nameHash) const override;
    GraphicItem* GetItemAt(size_t index) const override;
    void CollectItemsWithTag(const ZUN::CObjectId& tag, std::vector<GraphicItem*>* out) const override;
    bool SetBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash, bool enabled) override;
    bool IsBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash) const override;
    BehaviourGroup* FindGroup(uint64_t groupHash) const override;
    size_t AddGroup(const char* name, uint32_t priority) override;
    bool RemoveGroup(uint64_t groupHash) override;
    bool SetGroupActivation(uint64_t groupHash, int32_t mode) override;
    void SetGroupPriority(uint64_t groupHash, uint32_t priority) override;
    // Not virtual and not in the interface, so the caller needs the concrete type. m_internalGroup
    // is a separate member and is not counted.
    size_t GetGroupCount() const { return m_groups.size(); }
    // The bounds check also covers an empty table: with two groups, index 1 is the last valid one
    // and index 2 gives null. An index holds only until the vector changes its length or order.
    BehaviourGroup* GetGroupAt(size_t index) const { return index < m_groups.size() ? m_groups[index] : nullptr; }
    size_t AddObject3d(ZUN::CObject3d* object, const char* logicalName) override;
    bool RemoveObject3d(const ZUN::CObjectId& id) override;
    ZUN::CObject3d* FindObject3d(const ZUN::CObjectId& id) const override;
    void DestroyBehaviours() override;
    void ReleaseObjects() override;
    void DestroyItems() override;
    // A live view, not a copy: removing an object ends iterators to its entry, so don't remove
    // objects through the component while looping over this.
    const ObjectMap& GetObjectEntries() const { return m_objects; }
    BehaviourInput* GetInput() const override { return m_pInput; }
    // Keeps the pointer itself, with no copy, and does not free the input it replaces. Null is
    // stored like any other value.
    void SetInput(BehaviourInput* input) override { m_pInput = input; }
    void ApplyObjectMatrices() override;
    void SortGroups() override;

    // --- State values every component shares (a new component: flag 0, first 0, second 2)
    uint8_t GetStateFlag() const { return m_ucStateFlag; }
    // Keeps all 32 bits, although GetFirstStateByte hands out just the lowest eight.
    void SetFirstState(uint32_t value) { m_uiFirstState = value; }
    // Drops everything above the low byte: a stored 0x1FF reads back as 0xFF, and 0x100 reads back
    // as 0.
    uint8_t GetFirstStateByte() const { return static_cast<uint8_t>(m_uiFirstState & 0xFFu); }
    void SetSecondState(uint32_t value) { m_uiSecondState = value; }
    uint32_t GetSecondState() const { return m_uiSecondState; }
    // The item's index in the item table (name-hash order), -1 when none has that id.
    int32_t FindItemById(uint64_t id) const;
    // The same lookup with the hash of the name's text as the id.
    int32_t FindItemByName(const ZUN::TString& name) const;
    // Three further objects a component may refer to; a new component refers to none.
    ZUN::Object* GetFirstReference() const { return m_apReferences[0]; }
    ZUN::Object* GetSecondReference() const { return m_apReferences[1]; }
    ZUN::Object* GetThirdReference() const { return m_apReferences[2]; }

    // Null until the item has been made, as is the root objects item, so check before use.
    GraphicItem* GetAllObjectsItem() const { return m_pAllObjects; }
    GraphicItem* GetRootObjectsItem() const { return m_pRootObjects; }

private:
    struct TextureBinding {
        ZUN::TRef<ZUN::Object> texture;
        std::vector<std::pair<int32_t, uint32_t>> uses; // (material, texture slot)
    };
    void RunImmediately(GraphicBehaviourInterface* behaviour);
    GraphicBehaviourInterface* MakeInternalBehaviour(uint32_t classId, GraphicItem* item);
    void BindTextures(ZUN::CObject3d* object, const GraphicConfigHandle::ResolvedObject& info);

    // These two are plain pointers beside the item table m_items; replacing or clearing one frees
    // nothing by itself.
    GraphicItem* m_pAllObjects = nullptr;
    GraphicItem* m_pRootObjects = nullptr;
    // Held by value, so it exists for the component's whole life and needs no null check, unlike
    // the groups in m_groups.
    BehaviourGroup m_internalGroup;
    // Separate from m_pInput: SetInput does not change it and GetInput does not return it.
    BehaviourInput* m_pInternalInput = nullptr;
    GraphicBehaviourInterface* m_pHiding = nullptr;
    // Has the concrete type, unlike the two pointers around it, so calls special to that class
    // need no cast.
    LodSelectionBehaviour* m_pLod = nullptr;
    GraphicBehaviourInterface* m_pPosition = nullptr;
    // Walked in id order, not in the order of joining. Adding or removing other objects leaves a
    // reference to an entry valid.
    ObjectMap m_objects;
    // One entry for each name hash, so two names with equal hashes cannot both be held. The values
    // are plain pointers: erasing an entry does not delete the behaviour.
    std::map<uint64_t, GraphicBehaviourInterface*> m_behaviours;
    // The order of the hashes decides an item's index. With hashes 10 and 30 the second item has
    // index 1; adding 20 moves it to 2, so don't keep an index across additions or removals.
    std::map<uint64_t, GraphicItem*> m_items;
    // Plain pointers again: taking one out of the vector does not free the group.
    std::vector<BehaviourGroup*> m_groups;
    std::map<ZUN::CObjectId, TextureBinding, IdLess> m_textures;
    // Declared after m_objects and m_textures, so at destruction this reference goes before any
    // entries still left in those maps. Keep that in mind when moving members.
    ZUN::TRef<ZUN::CWorld> m_pWorld;
    int32_t m_iLowQualityLod = 0;
    uint8_t m_ucLastOpacity = 255;
    // Starts false while m_ucLastOpacity starts at 255, so a new component can be told from one
    // whose opacity was set to 255.
    bool m_bOpacityApplied = false;
    // Both configuration handles are owned: storing a new one deletes the old one, along with
    // whatever callers still point to inside it.
    std::unique_ptr<GraphicConfigHandle> m_pGraphicConfig;
    std::unique_ptr<BehaviourConfigHandle> m_pBehaviourConfig;
    MaterialStore m_materialStore;
    // Independent of m_ucStateFlag: SetFlag and GetFlag use this one, GetStateFlag the other.
    uint8_t m_ucFlag = 0;
    uint8_t m_ucStateFlag = 0;
    uint32_t m_uiFirstState = 0;
    uint32_t m_uiSecondState = 2;
    ZUN::Object* m_apReferences[3] = {nullptr, nullptr, nullptr};
    // A new component starts with 2, which differs from kUpdateModeStoreOnly (1).
    int32_t m_iUpdateMode = 2;
    bool m_bReady = false;
    BehaviourInput* m_pInput = nullptr;
    // Being a member, it can keep its capacity from one use to the next. Methods that fill it must
    // not run at the same time or inside one another.
    std::vector<int32_t> m_scratchMaterials;
};

} // namespace GCLib
