/*
 * Chooses between shown and hidden for the items and writes the choice to the controllers of their
 * objects. Initialize reads the item tags once into m_entries; Update combines them with the
 * input's hidden flag, the vehicle's cockpit view and the current "ATTACHED" value.
 */
#include "game3d/graphic_component/vehicle/DetachedPartSwitchBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Variant.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DetachedPartSwitchBehaviour> s_registerDetachedSwitch(
    DetachedPartSwitchBehaviour::kClassId);

// The "ATTACHED" value of the item's last object; null when it has none.
const ZUN::GVariant* AttachedValueOf(const GraphicItem* item)
{
    if (!item || item->GetObjectCount() == 0) return nullptr;
    return ZUN::GetObjPropertyByHash(item->GetEntry(item->GetObjectCount() - 1).object,
                                     ZUN::CObjectId("ATTACHED").Get64());
}

} // namespace

bool DetachedPartSwitchBehaviour::Initialize(GraphicComponentInterface* owner)
{
    // A repeated call keeps the entries as they are instead of rebuilding them.
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    m_entries.assign(GetItemCount(), SwitchEntry{});
    for (size_t i = GetItemCount(); i-- > 0;) {
        SwitchEntry& e = m_entries[i];
        e.item = GetItem(i);
        e.cockpitVisible = e.item && e.item->HasTag(ZUN::CObjectId("COCKPIT_VISIBLE")) ? 1 : 0;
        e.detachedVisible = e.item && e.item->HasTag(ZUN::CObjectId("DETACHED_VISIBLE")) ? 1 : 0;
        e.hasAttachment = e.detachedVisible != 0;
    }
    return true;
}

void DetachedPartSwitchBehaviour::Update(BehaviourInput* input)
{
    const bool hidden = input && input->m_bHidden;
    bool carOutside = false;
    GraphicComponentInterface* owner = GetOwner();
    if (owner && owner->IsKindOf(GraphicComponentVehicle::kClassId)) {
        const CXR_BaseVehicle* vehicle = static_cast<GraphicComponentVehicle*>(owner)->GetOwner();
        // A missing vehicle counts as seen from outside. With an owner of another kind the flag
        // stays false, so cockpit-visible items are shown even when the input says hidden.
        carOutside = !(vehicle && vehicle->CockpitView);
    }
    for (const SwitchEntry& e : m_entries) {
        bool shown = false;
        // An item with both tags falls through to the detached test when the car is hidden and
        // seen from outside. An item with neither tag ends up hidden.
        if (e.cockpitVisible && (!hidden || !carOutside)) {
            shown = true;
        } else if (e.detachedVisible) {
            const ZUN::GVariant* attached = e.hasAttachment ? AttachedValueOf(e.item) : nullptr;
            // Only a value that exists and is 0 means the part has come off, and it then shows
            // even with a hidden car. Without the value the item follows the car.
            shown = (attached && attached->GetInt() == 0) || !hidden;
        }
        if (!e.item) continue;
        for (size_t j = 0; j < e.item->GetObjectCount(); ++j)
            if (BufferController* c = e.item->GetEntry(j).controller) c->SetValue(shown ? 0 : 1, BufferController::kValueHidden);
    }
}

} // namespace GCLib
