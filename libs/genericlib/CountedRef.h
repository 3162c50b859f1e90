// Releasing a counted engine object held in a pointer slot: drops the slot's reference
// (the object is freed by its own deallocation function at zero) and clears the slot.
#pragma once
#include "platform/engine/Object.h"

template <typename T>
void ReleaseCountedRef(T*& slot)
{
    if (!slot) return;
    ZUN::ObjectRef::Release(slot);
    slot = nullptr;
}
