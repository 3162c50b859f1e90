/*
 * Records an item's objects with their driving matrices so that a later show can undo a hide, and
 * steps the random flags behind the read-out flicker.
 */
#include "game3d/graphic_component/vehicle/ItemSwitch.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/RandomUnitFloatB.h"

namespace GCLib {

void ItemSwitch::Set(GraphicItem* item)
{
    m_objects.clear();
    // The item is kept even when none of its entries holds an object; Hide then still does
    // nothing, because it also checks the list.
    m_pItem = item;
    if (!item) return;
    for (size_t i = 0; i < item->GetObjectCount(); ++i) {
        ZUN::CObject3d* object = item->GetEntry(i).object;
        if (object) m_objects.push_back({ZUN::TRef<ZUN::CObject3d>(object), GetObjectDrivingMatrix(object)});
    }
}

void ItemSwitch::Show() const
{
    for (const Recorded& r : m_objects) {
        SetObjectHidden(r.object.Get(), 0);
        SetObjectMatrix(r.object.Get(), r.matrix);
    }
}

void ItemSwitch::Hide() const
{
    // Flagged hidden and parked far below the stage.
    if (!m_pItem || m_objects.empty()) return;
    m_pItem->SetStateValue(1);
    m_pItem->SetMatrix(OffscreenMatrix);
}

float ReadoutFlicker::Next() { return RandomUnitFloatB(&m_uiSeed); }

void ReadoutFlicker::Step(size_t i, float level)
{
    if (i >= m_flags.size()) return;
    // At level 0.5 the flag flips on a draw below 0.05, then is cleared on a second draw below
    // 0.525.
    if (Next() < 0.1f * level) m_flags[i] = !m_flags[i];
    if (Next() < 1.0f - 0.95f * level) m_flags[i] = 0;
}

} // namespace GCLib
