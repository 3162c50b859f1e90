// What the holders of the player's styles, photo presets and set-up presets share: slots
// found by id (first match), reached by index, and counted with or without the empty ones.
// A slot type has GetId() and IsEmpty().
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace GameData {

template <typename S>
S* FindSlot(ZUN::CGrowableArray<S>& slots, const ZUN::CObjectId& id)
{
    for (S& s : slots)
        if (s.GetId().IsEqual(id)) return &s;
    return nullptr;
}

template <typename S>
const S* FindSlot(const ZUN::CGrowableArray<S>& slots, const ZUN::CObjectId& id)
{
    for (const S& s : slots)
        if (s.GetId().IsEqual(id)) return &s;
    return nullptr;
}

template <typename A>
auto SlotAt(A& slots, size_t index) -> decltype(slots.Data())
{
    return index < slots.Count() ? slots.Data() + index : nullptr;
}

template <typename S>
size_t CountSlots(const ZUN::CGrowableArray<S>& slots, bool includeEmpty)
{
    if (includeEmpty) return slots.Count();
    size_t n = 0;
    for (const S& s : slots) n += s.IsEmpty() ? 0 : 1;
    return n;
}

} // namespace GameData
