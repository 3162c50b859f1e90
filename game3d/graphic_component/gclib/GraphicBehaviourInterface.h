// Base of every graphic behaviour: what moves, switches, colours or animates a component's
// items each frame. A behaviour is made by class id, named, given its items, initialised
// once the behaviours it depends on are, and updated by its groups.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace GCLib {

class BehaviourInput;
class GraphicComponentInterface;
class GraphicItem;

// Moves an object far below the world, out of sight.
extern const ZUN::GMatrix OffscreenMatrix;

class GraphicBehaviourInterface {
public:
    GraphicBehaviourInterface() = default;
    GraphicBehaviourInterface(const GraphicBehaviourInterface&) = delete;
    GraphicBehaviourInterface& operator=(const GraphicBehaviourInterface&) = delete;
    virtual ~GraphicBehaviourInterface() = default;

    // Initialises the behaviours named by this one's dependencies first; false (and left
    // uninitialised) when one of them fails, on a dependency cycle or without an owner.
    // Behaviours that need more call this body first.
    virtual bool Initialize(GraphicComponentInterface* owner);
    virtual uint32_t GetClassId() const = 0;
    virtual void Update(BehaviourInput* input) = 0;
    virtual void PostUpdate(BehaviourInput* input) {}
    // Back to the initial state: values written once are written again.
    virtual void Reset() {}

    bool IsInitialized() const { return m_bInitialized; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetName(const char* name);
    const ZUN::TString& GetName() const { return m_szName; }
    uint64_t GetNameHash() const { return m_uiNameHash; }
    GraphicComponentInterface* GetOwner() const { return m_pOwner; }
    const ZUN::TString& GetDependencies() const { return m_szDependencies; }

    size_t GetItemCount() const { return m_items.size(); }
    GraphicItem* GetItem(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    // Attaches the item once; behaviours that cache per-object data see the change.
    void AddItem(GraphicItem* item);
    GraphicItem* FindItem(uint64_t nameHash) const;
    bool HaveItemsChanged() const { return m_bItemsChanged; }
    void ClearItemsChanged() { m_bItemsChanged = false; }

private:
    ZUN::TString m_szName;
    uint64_t m_uiNameHash = 0;
    ZUN::TString m_szDependencies;
    bool m_bInitialized = false;
    bool m_bInitializing = false;
    bool m_bEnabled = true;
    std::vector<GraphicItem*> m_items;
    bool m_bItemsChanged = false;
    GraphicComponentInterface* m_pOwner = nullptr;
};

// A new behaviour of the class registered under the id, or null.
GraphicBehaviourInterface* CreateBehaviour(uint32_t classId);

} // namespace GCLib
