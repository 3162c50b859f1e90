/*
 * Keeps the slot's object and a mark that is taken once.
 */
#include "libs/renderlib/sections/SpecialRenderSection.h"

#include "platform/render/Object3d.h"

namespace RenderLib {

SpecialRenderSection::~SpecialRenderSection() = default;

void SpecialRenderSection::SetSlotObject(ZUN::CObject3d* object)
{
    // The same object again, or null for an empty slot, leaves the mark and the count alone.
    if (m_slot.Get() == object) return;
    m_slot = ZUN::TRef<ZUN::CObject3d>(object);
    m_bSlotChanged = true;
    ++m_slotChanges;
}

bool SpecialRenderSection::TakeSlotChange()
{
    const bool changed = m_bSlotChanged;
    m_bSlotChanged = false;
    return changed;
}

} // namespace RenderLib
