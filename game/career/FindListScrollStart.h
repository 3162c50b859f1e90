// The row a career shop list starts on: next to the last item the player could take now
// (unlocked or new, not owned yet), so that the list opens where the new things begin.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class ICareerBuyableItemsModule;
class ICareerUnlockableItemsModule;

// What the career says of one item of the list.
struct CareerListItemState {
    bool unlocked = false;
    bool isNew = false;
    bool owned = false;
};

// The start row for items in list order: 0 for an empty list or when no item after the
// first can be taken; otherwise, scanning back from the last item t that can be taken:
// when t is new, the row after the nearest earlier unlocked item that is not new; when t is
// only unlocked, the row after the nearest earlier owned item, unless a new item comes first
// (then 0).
int32_t FindListScrollStart(const std::vector<CareerListItemState>& items);
// The same, asking the ownership and availability providers about each item under their
// kinds. Without either provider the list starts at 0.
int32_t FindListScrollStart(const std::vector<ZUN::CObjectId>& items, const ICareerBuyableItemsModule* ownership,
                            const ICareerUnlockableItemsModule* availability, int32_t ownershipKind,
                            int32_t availabilityKind);
