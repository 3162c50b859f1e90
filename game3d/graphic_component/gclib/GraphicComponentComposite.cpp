/*
 * Passes each call on to the child components in the order they were added. Calls that return a
 * bool reach every child and give true only if all of them did, counts are added up, and searches
 * stop at the first match; without children these give true, 0 and null. The children are plain
 * pointers that must stay valid while they are listed. Settings are handed straight on and not
 * remembered for children added later, so add the children first. The thread manager must be set
 * before Release, because the base class releases nothing without one.
 */
#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"

namespace GCLib {

void GraphicComponentComposite::Release()
{
    // The children go first, while this object and its list still exist. The entries stay in the
    // list afterwards, so nothing may be sent through this component once it has been released.
    for (const ChildEntry& c : m_children) c.first->Release();
    // Takes m_lock and posts this component's own deletion, which does not touch the children.
    GraphicComponentInterface::Release();
}

bool GraphicComponentComposite::Prepare()
{
    bool all = true;
    // The call stands left of && so that it is made even after a failure. For results true, false,
    // true all three children are prepared and the answer is false; with the operands swapped the
    // third would be skipped.
    for (const ChildEntry& c : m_children) all = c.first->Prepare() && all;
    return all;
}

void GraphicComponentComposite::Reset()
{
    for (const ChildEntry& c : m_children) c.first->Reset();
}

bool GraphicComponentComposite::IsReady() const
{
    // Starting from true means that a composite without children counts as ready.
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->IsReady() && all;
    return all;
}

void GraphicComponentComposite::ForceLod(int32_t level)
{
    for (const ChildEntry& c : m_children) c.first->ForceLod(level);
}

void GraphicComponentComposite::SetLowQualityLod(int32_t level)
{
    // The level is not kept here, so GetLowQualityLod on the composite still gives the interface's
    // -1.
    for (const ChildEntry& c : m_children) c.first->SetLowQualityLod(level);
}

void GraphicComponentComposite::SetWorldMatrix(const ZUN::GMatrix& matrix)
{
    // Each child gets the same matrix; no offset between children is added here.
    for (const ChildEntry& c : m_children) c.first->SetWorldMatrix(matrix);
}

void GraphicComponentComposite::SetHidden(bool hidden)
{
    for (const ChildEntry& c : m_children) c.first->SetHidden(hidden);
}

void GraphicComponentComposite::SetOpacity(uint8_t opacity)
{
    for (const ChildEntry& c : m_children) c.first->SetOpacity(opacity);
}

void GraphicComponentComposite::Update(float time1, float time2, ZUN::CCamera* camera)
{
    // All children have been updated when this returns, so a PostUpdate that follows starts with
    // every child's Update done.
    for (const ChildEntry& c : m_children) c.first->Update(time1, time2, camera);
}

void GraphicComponentComposite::PostUpdate(float time1, float time2, ZUN::CCamera* camera)
{
    for (const ChildEntry& c : m_children) c.first->PostUpdate(time1, time2, camera);
}

bool GraphicComponentComposite::SetMaterialParameter(int32_t material, uint32_t parameterId,
                                                     const MaterialStore::Value& value)
{
    bool all = true;
    // The same material index goes to each child, though an index belongs to the material store of
    // one component. FindMaterial is not passed on and gives -1 here.
    for (const ChildEntry& c : m_children) all = c.first->SetMaterialParameter(material, parameterId, value) && all;
    return all;
}

void GraphicComponentComposite::ResetMaterials()
{
    for (const ChildEntry& c : m_children) c.first->ResetMaterials();
}

bool GraphicComponentComposite::SetMaterialTexture(int32_t material, uint32_t slotId, ZUN::Object* texture)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->SetMaterialTexture(material, slotId, texture) && all;
    return all;
}

void GraphicComponentComposite::AddChild(GraphicComponentInterface* component, const ZUN::CObjectId& id)
{
    // Duplicates are not looked for: a component added twice receives each call twice. A late
    // child does not get the thread manager, input or world matrix set earlier.
    if (component) m_children.emplace_back(component, id);
}

bool GraphicComponentComposite::RemoveChild(const ZUN::CObjectId& id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        // Compares the component's own id, not the id it was added under, which may differ.
        if (it->first->GetId() == id) {
            // Erasing ends the iterator, so the loop must be left at once. Later children move
            // down one index, and a second child with the same id stays.
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

GraphicComponentInterface* GraphicComponentComposite::FindChild(const ZUN::CObjectId& id) const
{
    for (const ChildEntry& c : m_children)
        if (c.first->GetId() == id) return c.first;
    return nullptr;
}

GraphicComponentInterface* GraphicComponentComposite::GetChildAt(size_t index) const
{
    // The check also covers an empty list; indexes follow the order of adding.
    return index < m_children.size() ? m_children[index].first : nullptr;
}

GraphicComponentInterface* GraphicComponentComposite::FindChildComponent(const ZUN::CObjectId& id) const
{
    for (const ChildEntry& c : m_children)
        if (c.second == id) return c.first;
    return nullptr;
}

GraphicComponentInterface* GraphicComponentComposite::FindChildEntry(const ZUN::CObjectId& childId,
                                                                     const ZUN::CObjectId& entryId) const
{
    for (const ChildEntry& c : m_children)
        if (c.first->GetId() == childId && c.second == entryId) return c.first;
    return nullptr;
}

void GraphicComponentComposite::SetThreadManager(ZUN::CThreadManager* threads)
{
    // The composite needs the manager itself too, for its own deletion in Release.
    GraphicComponentInterface::SetThreadManager(threads);
    for (const ChildEntry& c : m_children) c.first->SetThreadManager(threads);
}

size_t GraphicComponentComposite::AddBehaviour(uint32_t classId, const char* name)
{
    size_t count = 0;
    // Adds up what the children report: results of 1, 0 and 1 give 2.
    for (const ChildEntry& c : m_children) count += c.first->AddBehaviour(classId, name);
    return count;
}

bool GraphicComponentComposite::RemoveBehaviour(uint64_t nameHash)
{
    bool all = true;
    // False does not mean that nothing changed: the children that succeeded keep their change, and
    // nothing is undone.
    for (const ChildEntry& c : m_children) all = c.first->RemoveBehaviour(nameHash) && all;
    return all;
}

void GraphicComponentComposite::AddItem(const char* name,
                                        const std::vector<std::pair<std::string, std::string>>& objects,
                                        const char* tag, uint32_t classId)
{
    for (const ChildEntry& c : m_children) c.first->AddItem(name, objects, tag, classId);
}

bool GraphicComponentComposite::RemoveItem(uint64_t nameHash)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->RemoveItem(nameHash) && all;
    return all;
}

void GraphicComponentComposite::AttachItemToBehaviour(uint64_t behaviourHash, uint64_t itemHash)
{
    for (const ChildEntry& c : m_children) c.first->AttachItemToBehaviour(behaviourHash, itemHash);
}

void GraphicComponentComposite::AddBehaviourToGroup(uint64_t behaviourHash, uint32_t priority, uint64_t groupHash)
{
    for (const ChildEntry& c : m_children) c.first->AddBehaviourToGroup(behaviourHash, priority, groupHash);
}

bool GraphicComponentComposite::EnableBehaviour(uint64_t nameHash, bool enabled)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->EnableBehaviour(nameHash, enabled) && all;
    return all;
}

bool GraphicComponentComposite::SetBehaviourEnabledInGroup(uint64_t groupHash, uint64_t behaviourHash, bool enabled)
{
    bool all = true;
    for (const ChildEntry& c : m_children)
        all = c.first->SetBehaviourEnabledInGroup(groupHash, behaviourHash, enabled) && all;
    return all;
}

size_t GraphicComponentComposite::AddGroup(const char* name, uint32_t priority)
{
    size_t count = 0;
    for (const ChildEntry& c : m_children) count += c.first->AddGroup(name, priority);
    return count;
}

bool GraphicComponentComposite::RemoveGroup(uint64_t groupHash)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->RemoveGroup(groupHash) && all;
    return all;
}

bool GraphicComponentComposite::SetGroupActivation(uint64_t groupHash, int32_t mode)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->SetGroupActivation(groupHash, mode) && all;
    return all;
}

void GraphicComponentComposite::SetGroupPriority(uint64_t groupHash, uint32_t priority)
{
    for (const ChildEntry& c : m_children) c.first->SetGroupPriority(groupHash, priority);
}

size_t GraphicComponentComposite::AddObject3d(ZUN::CObject3d* object, const char* logicalName)
{
    size_t count = 0;
    // Every child is offered the same object pointer, not a copy of the object.
    for (const ChildEntry& c : m_children) count += c.first->AddObject3d(object, logicalName);
    return count;
}

bool GraphicComponentComposite::RemoveObject3d(const ZUN::CObjectId& id)
{
    bool all = true;
    for (const ChildEntry& c : m_children) all = c.first->RemoveObject3d(id) && all;
    return all;
}

void GraphicComponentComposite::DestroyBehaviours()
{
    // Empties the children's contents only; the children themselves stay listed.
    for (const ChildEntry& c : m_children) c.first->DestroyBehaviours();
}

void GraphicComponentComposite::ReleaseObjects()
{
    for (const ChildEntry& c : m_children) c.first->ReleaseObjects();
}

void GraphicComponentComposite::DestroyItems()
{
    for (const ChildEntry& c : m_children) c.first->DestroyItems();
}

void GraphicComponentComposite::SetInput(BehaviourInput* input)
{
    // All children share the one input. It is not stored here, so GetInput on the composite still
    // gives null.
    for (const ChildEntry& c : m_children) c.first->SetInput(input);
}

} // namespace GCLib
