/*
 * Holds what behaviours share: a name with its hash, a list of items and the dependency step that
 * comes before use. Initialize reads the dependencies from the owner's configuration, finds each
 * one through the owner and initialises it first, depth first. The items are plain pointers that
 * are not freed here, so they must outlive their use by the behaviour.
 */
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "libs/genericlib/StringTokenizer.h"

namespace GCLib {

const ZUN::GMatrix OffscreenMatrix = [] {
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation(ZUN::GVector3{0.0f, -10000.0f, 0.0f});
    return m;
}();

GraphicBehaviourInterface* CreateBehaviour(uint32_t classId)
{
    auto* registry = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance();
    return registry ? registry->Create(classId) : nullptr;
}

void GraphicBehaviourInterface::SetName(const char* name)
{
    m_szName = name ? name : "";
    m_uiNameHash = ZUN::Hash64(m_szName.c_str());
}

void GraphicBehaviourInterface::AddItem(GraphicItem* item)
{
    // A null or already listed item leaves the change flag alone.
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end()) return;
    m_items.push_back(item);
    m_bItemsChanged = true;
}

GraphicItem* GraphicBehaviourInterface::FindItem(uint64_t nameHash) const
{
    for (GraphicItem* item : m_items)
        if (item->GetNameHash() == nameHash) return item;
    return nullptr;
}

// If A needs B and B needs A, the inner call on A returns false, so B and then A stay
// uninitialised; a later call may try again.
bool GraphicBehaviourInterface::Initialize(GraphicComponentInterface* owner)
{
    if (m_bInitialized) return true;
    // Reached again while its own dependencies are being initialised: a cycle.
    if (m_bInitializing || !owner) return false;
    m_pOwner = owner;
    m_bInitializing = true;
    m_szDependencies.clear();
    if (const BehaviourConfigHandle* config = owner->GetBehaviourConfig())
        if (const sBehaviour* record = config->FindBehaviour(m_szName.c_str()))
            m_szDependencies = record->m_szDependencies;
    bool result = true;
    StringTokenizer tokens(m_szDependencies, ",");
    for (bool more = tokens.First(); more; more = tokens.Next()) {
        GraphicBehaviourInterface* dependency = owner->FindBehaviour(ZUN::Hash64(tokens.GetToken().c_str()));
        // The call stands left of the &&, so the remaining dependencies are still initialised
        // after one has failed. Names the owner does not know are passed over.
        if (dependency && !dependency->IsInitialized()) result = dependency->Initialize(owner) && result;
    }
    m_bInitializing = false;
    m_bInitialized = result;
    return result;
}

} // namespace GCLib
