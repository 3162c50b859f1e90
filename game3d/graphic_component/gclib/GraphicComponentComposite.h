// A component made of named child components (a car body with its driver and co-driver, a
// cockpit with its parts): the race drives it as one component and it passes every call on
// to its children in the order they were added.
#pragma once
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"

namespace GCLib {

class GraphicComponentComposite : public GraphicComponentInterface {
public:
    static constexpr uint32_t kClassId = 0xE3D2EC57u;

    // (child, the id it was added under)
    using ChildEntry = std::pair<GraphicComponentInterface*, ZUN::CObjectId>;

    GraphicComponentComposite() = default;
    // The children are not deleted here: each goes through its own release.
    ~GraphicComponentComposite() override = default;

    // Every child is released, then this component is deleted at the synchronisation point.
    void Release() override;
    uint32_t GetClassId() const override { return kClassId; }
    bool Prepare() override;
    void Reset() override;
    bool IsReady() const override;
    void ForceLod(int32_t level) override;
    void SetLowQualityLod(int32_t level) override;
    void SetWorldMatrix(const ZUN::GMatrix& matrix) override;
    void SetHidden(bool hidden) override;
    void SetOpacity(uint8_t opacity) override;
    void Update(float time1, float time2, ZUN::CCamera* camera) override;
    void PostUpdate(float time1, float time2, ZUN::CCamera* camera) override;
    bool SetMaterialParameter(int32_t material, uint32_t parameterId, const MaterialStore::Value& value) override;
    void ResetMaterials() override;
    bool SetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object* texture) override;

    // A null component is not added.
    void AddChild(GraphicComponentInterface* component, const ZUN::CObjectId& id) override;
    // Takes out the first child whose own id is the id; the child is not released.
    bool RemoveChild(const ZUN::CObjectId& id) override;
    size_t GetChildCount() const override { return m_children.size(); }
    // The first child whose own id is the id.
    GraphicComponentInterface* FindChild(const ZUN::CObjectId& id) const override;
    GraphicComponentInterface* GetChildAt(size_t index) const override;
    GraphicComponentInterface* FindChildComponent(const ZUN::CObjectId& id) const override;
    void SetThreadManager(ZUN::CThreadManager* threads) override;

    size_t AddBehaviour(uint32_t classId, const char* name) override;
    bool RemoveBehaviour(uint64_t nameHash) override;
    void AddItem(const char* name, const std::vector<std::pair<std::string, std::string>>& objects, const char* tag,
                 uint32_t classId) override;
    bool RemoveItem(uint64_t nameHash) override;
    void AttachItemToBehaviour(uint64_t behaviourHash, uint64_t itemHash) override;
    void AddBehaviourToGroup(uint64_t behaviourHash, uint32_t priority, uint64_t groupHash) override;
    bool EnableBehaviour(uint64_t nameHash, bool enabled) override;
    bool SetBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash, bool enabled) override;
    size_t AddGroup(const char* name, uint32_t priority) override;
    bool RemoveGroup(uint64_t groupHash) override;
    bool SetGroupActivation(uint64_t groupHash, int32_t mode) override;
    void SetGroupPriority(uint64_t groupHash, uint32_t priority) override;
    size_t AddObject3d(ZUN::CObject3d* object, const char* logicalName) override;
    bool RemoveObject3d(const ZUN::CObjectId& id) override;
    void DestroyBehaviours() override;
    void ReleaseObjects() override;
    void DestroyItems() override;
    void SetInput(BehaviourInput* input) override;

    // The first child that is both the component of the own id and added under the entry id.
    GraphicComponentInterface* FindChildEntry(const ZUN::CObjectId& childId, const ZUN::CObjectId& entryId) const;

private:
    std::vector<ChildEntry> m_children;
};

} // namespace GCLib
