/*
 * Two backward scans pick the row: the first finds the last item that can be taken, the second
 * walks up from it to where its run begins. The overload taking ids only gathers each item's three
 * flags and passes them on, so the rule itself stays free of the career modules.
 */
#include "game/career/FindListScrollStart.h"

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerUnlockableItemsModule.h"

int32_t FindListScrollStart(const std::vector<CareerListItemState>& items)
{
    // Signed, so an empty list starts the scan at -1 and falls through to 0.
    const int32_t n = int32_t(items.size());
    // The first row is never the target: a list whose only takeable item is its first
    // starts there anyway.
    int32_t target = -1;
    for (int32_t i = n - 1; i >= 1; --i) {
        const CareerListItemState& s = items[size_t(i)];
        if ((s.unlocked || s.isNew) && !s.owned) {
            target = i;
            break;
        }
    }
    if (target < 0) return 0;
    const bool targetNew = items[size_t(target)].isNew;
    for (int32_t k = target - 1; k >= 0; --k) {
        const CareerListItemState& s = items[size_t(k)];
        if (targetNew) {
            // Locked rows that aren't new are passed over: for unlocked, locked, new, new the
            // target is 3 and the start 1.
            if (s.isNew) continue;
            if (s.unlocked) return k + 1;
        } else {
            // Tested before ownership, so a row both new and owned gives 0.
            if (s.isNew) return 0;
            if (s.owned) return k + 1;
        }
    }
    return 0;
}

int32_t FindListScrollStart(const std::vector<ZUN::CObjectId>& items, const ICareerBuyableItemsModule* ownership,
                            const ICareerUnlockableItemsModule* availability, int32_t ownershipKind,
                            int32_t availabilityKind)
{
    if (!ownership || !availability) return 0;
    std::vector<CareerListItemState> states(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        states[i].unlocked = availability->IsItemUnlocked(availabilityKind, items[i]);
        states[i].isNew = availability->IsNew(availabilityKind, items[i]);
        states[i].owned = ownership->IsBought(ownershipKind, items[i]);
    }
    return FindListScrollStart(states);
}
