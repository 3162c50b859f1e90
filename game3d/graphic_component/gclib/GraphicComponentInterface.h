// A game object's drawable side as the race meets it: a vehicle's exterior graphics (its
// component slot 0), its cockpit graphics, the scene's components. Composite components
// are built from named child components. Everything a component changes on engine objects
// waits for the engine's synchronisation point; so does its deletion.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/MaterialStore.h"

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CCamera;
class CObject3d;
class CWorld;
class ITexture;
class Material;
class Object;
} // namespace ZUN

namespace GCLib {

class BehaviourConfigHandle;
class BehaviourGroup;
class BehaviourInput;
class GraphicBehaviourInterface;
class GraphicConfigHandle;
class GraphicItem;

class GraphicComponentInterface {
public:
    // Deletes a released component at the synchronisation point, when the render side no
    // longer reads its engine objects. Made for exactly one component.
    class GCDeleteThreadSync : public ZUN::ThreadSync {
    public:
        explicit GCDeleteThreadSync(GraphicComponentInterface* component) : m_pComponent(component) {}
        // Freed before its point came (the thread manager goes with the engine, taking its
        // waiting work along): nothing draws any more, so the component goes now.
        ~GCDeleteThreadSync() override
        {
            if (GraphicComponentInterface* component = m_pComponent) {
                m_pComponent = nullptr;
                MemDeleteObject(component);
            }
        }
        GCDeleteThreadSync(const GCDeleteThreadSync&) = delete;
        GCDeleteThreadSync& operator=(const GCDeleteThreadSync&) = delete;
        GraphicComponentInterface* GetComponent() const { return m_pComponent; }

    protected:
        // True (finished) once it has deleted its component.
        bool ThirdHook() override
        {
            if (!m_pComponent) return false;
            GraphicComponentInterface* component = m_pComponent;
            m_pComponent = nullptr;
            // Components come from the engine allocator (the class registry makes them there).
            MemDeleteObject(component);
            return true;
        }

    private:
        GraphicComponentInterface* m_pComponent;
    };

    GraphicComponentInterface() { m_lock.Init(); }
    GraphicComponentInterface(const GraphicComponentInterface&) = delete;
    GraphicComponentInterface& operator=(const GraphicComponentInterface&) = delete;
    virtual ~GraphicComponentInterface() = default;

    // Detaches from the render side and has the component deleted at the next
    // synchronisation point; without a thread manager nothing happens.
    virtual void Release()
    {
        ScopedCriticalSection guard(m_lock);
        if (!m_pThreadManager) return;
        PostDeletion();
    }
    virtual uint32_t GetClassId() const { return 0; }
    virtual bool IsKindOf(uint32_t classId) const { return false; }
    virtual bool Prepare() { return false; }
    virtual void Reset() {}
    virtual bool IsReady() const { return false; }
    virtual GraphicConfigHandle* GetGraphicConfig() const { return nullptr; }
    virtual void CollectMaterialIdsForTexture(const ZUN::CObjectId& textureId, std::vector<ZUN::CObjectId>* ids) const {}
    virtual const BehaviourConfigHandle* GetBehaviourConfig() const { return nullptr; }
    virtual void Build(GraphicConfigHandle* handle, ZUN::CWorld* world) {}
    virtual void ApplyBehaviourConfig(BehaviourConfigHandle* handle) {}
    virtual void SetFlag(uint8_t flag) {}
    virtual uint8_t GetFlag() const { return 0; }
    virtual void SetUpdateMode(int32_t mode) {}
    virtual int32_t GetUpdateMode() const { return 0; }
    virtual ZUN::CObject3d* GetCollisionShapeObject() const { return nullptr; }
    virtual void ForceLod(int32_t level) {}
    virtual void SetLowQualityLod(int32_t level) {}
    virtual int32_t GetLowQualityLod() const { return -1; }
    virtual void SetWorldMatrix(const ZUN::GMatrix& matrix) {}
    virtual void CollectRootObjects(std::vector<ZUN::CObject3d*>* out) const {}
    virtual void SetHidden(bool hidden) {}
    virtual void SetOpacity(uint8_t opacity) {}
    virtual void Update(float time1, float time2, ZUN::CCamera* camera) {}
    virtual void PostUpdate(float time1, float time2, ZUN::CCamera* camera) {}
    virtual int32_t FindMaterial(uint64_t nameHash) const { return -1; }
    virtual int32_t FindMaterialByName(const char* name) const { return -1; }
    virtual MaterialStore* GetMaterialStore() { return nullptr; }
    virtual bool SetMaterialParameter(int32_t material, uint32_t parameterId, const MaterialStore::Value& value)
    {
        return false;
    }
    virtual bool GetMaterialParameter(int32_t material, uint32_t parameterId, MaterialStore::Value* out)
    {
        return false;
    }
    virtual void ResetMaterials() {}
    virtual bool SetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object* texture) { return false; }
    virtual bool GetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object** out) { return false; }
    virtual void ReplaceTexture(const ZUN::CObjectId& textureId, ZUN::Object* texture) {}
    virtual ZUN::Object* FindTexture(const ZUN::CObjectId& textureId) const { return nullptr; }
    virtual ZUN::CWorld* GetWorld() const { return nullptr; }
    // Texture slots the race gives textures of a pool (a name label's plates); slot i takes
    // texture i. False when the slot does not exist or takes no texture.
    virtual size_t GetTextureSlotCount() const { return 0; }
    virtual bool SetSlotTexture(size_t slot, ZUN::ITexture* texture) { return false; }

    // Children of composite components; a plain component has none.
    virtual void AddChild(GraphicComponentInterface* component, const ZUN::CObjectId& id) {}
    virtual bool RemoveChild(const ZUN::CObjectId& id) { return false; }
    virtual size_t GetChildCount() const { return 0; }
    virtual GraphicComponentInterface* FindChild(const ZUN::CObjectId& id) const { return nullptr; }
    virtual GraphicComponentInterface* GetChildAt(size_t index) const { return nullptr; }
    // The child added under that id.
    virtual GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const { return nullptr; }

    virtual void SetThreadManager(ZUN::CThreadManager* threads) { m_pThreadManager = threads; }
    ZUN::CThreadManager* GetThreadManager() const { return m_pThreadManager; }

    virtual size_t AddBehaviour(uint32_t classId, const char* name) { return 0; }
    virtual bool RemoveBehaviour(uint64_t nameHash) { return false; }
    // An item of (logical name, tag) objects; class id 0x02A3D4EB is the plain item.
    virtual void AddItem(const char* name, const std::vector<std::pair<std::string, std::string>>& objects,
                         const char* tag, uint32_t classId)
    {
    }
    virtual bool RemoveItem(uint64_t nameHash) { return false; }
    virtual void AttachItemToBehaviour(uint64_t behaviourHash, uint64_t itemHash) {}
    virtual void AddBehaviourToGroup(uint64_t behaviourHash, uint32_t priority, uint64_t groupHash) {}
    virtual GraphicBehaviourInterface* FindBehaviour(uint64_t nameHash) const { return nullptr; }
    virtual GraphicBehaviourInterface* GetBehaviourAt(size_t index) const { return nullptr; }
    virtual void CollectBehavioursByClassId(uint32_t classId, std::vector<GraphicBehaviourInterface*>* out) const {}
    virtual bool EnableBehaviour(uint64_t nameHash, bool enabled) { return false; }
    virtual size_t GetBehaviourCount() const { return 0; }
    virtual size_t GetItemCount() const { return 0; }
    virtual size_t CountItemsWithTag(const ZUN::CObjectId& tag) const { return 0; }
    virtual GraphicItem* FindItem(uint64_t nameHash) const { return nullptr; }
    virtual GraphicItem* GetItemAt(size_t index) const { return nullptr; }
    virtual void CollectItemsWithTag(const ZUN::CObjectId& tag, std::vector<GraphicItem*>* out) const {}
    virtual bool SetBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash, bool enabled) { return false; }
    virtual bool IsBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash) const { return false; }
    virtual BehaviourGroup* FindGroup(uint64_t groupHash) const { return nullptr; }
    virtual size_t AddGroup(const char* name, uint32_t priority) { return 0; }
    virtual bool RemoveGroup(uint64_t groupHash) { return false; }
    virtual bool SetGroupActivation(uint64_t groupHash, int32_t mode) { return false; }
    virtual void SetGroupPriority(uint64_t groupHash, uint32_t priority) {}
    virtual size_t AddObject3d(ZUN::CObject3d* object, const char* logicalName) { return 0; }
    virtual bool RemoveObject3d(const ZUN::CObjectId& id) { return false; }
    virtual ZUN::CObject3d* FindObject3d(const ZUN::CObjectId& id) const { return nullptr; }
    virtual void DestroyBehaviours() {}
    virtual void ReleaseObjects() {}
    virtual void DestroyItems() {}
    virtual BehaviourInput* GetInput() const { return nullptr; }
    virtual void SetInput(BehaviourInput* input) {}
    virtual void ApplyObjectMatrices() {}
    virtual void SortGroups() {}

    const ZUN::CObjectId& GetId() const { return m_id; }
    // A built component takes its resource's id.
    void SetId(const ZUN::CObjectId& id) { m_id = id; }

protected:
    // Posts the deletion of this component; the thread manager is forgotten.
    void PostDeletion()
    {
        ZUN::CThreadManager* threads = m_pThreadManager;
        m_pThreadManager = nullptr;
        auto* sync = MemNew<GCDeleteThreadSync>(this);
        if (!sync) return;
        sync->CopyIdentityFrom(*threads);
        threads->Add(sync);
    }

    CriticalSection m_lock;
    ZUN::CObjectId m_id;

private:
    ZUN::CThreadManager* m_pThreadManager = nullptr;
};

} // namespace GCLib
