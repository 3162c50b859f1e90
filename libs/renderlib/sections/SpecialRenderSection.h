// A render section with an object slot: the race puts the object its cameras follow (the
// top of the followed car's body) into the slot of the world's first such section each
// frame, and the section works on what the slot holds. The slot keeps a counted reference,
// so a car the race lets go stays whole until the slot is given another object; a change of
// object is marked once, for the section's next step to act on.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"

namespace ZUN {
class CObject3d;
}

namespace RenderLib {

class SpecialRenderSection {
public:
    virtual ~SpecialRenderSection();

    // Holds `object` (null empties the slot); marks the slot changed when it differs from
    // what the slot held.
    void SetSlotObject(ZUN::CObject3d* object);
    ZUN::CObject3d* GetSlotObject() const { return m_slot.Get(); }
    // Whether the slot changed since the mark was last taken; taking it clears it.
    bool IsSlotChanged() const { return m_bSlotChanged; }
    bool TakeSlotChange();
    // How many times the slot was given another object.
    uint32_t GetSlotChanges() const { return m_slotChanges; }

private:
    ZUN::TRef<ZUN::CObject3d> m_slot;
    bool m_bSlotChanged = false;
    uint32_t m_slotChanges = 0;
};

} // namespace RenderLib
