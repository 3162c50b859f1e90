// SortMeshesByEffect: items with materials first, by effect, then technique, then far
// first, so that the drawer changes effect and technique as seldom as it can.
#pragma once
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/Sorter.h"

namespace RenderLib {

class CSortMeshesByEffect : public CSorter {
public:
    static constexpr uint32_t kClassId = kSorterMeshesByEffect;
    uint32_t GetClassId() const override { return kClassId; }
    void Sort(SectionDrawItem** first, SectionDrawItem** last) override;
    SectionDrawItem** GetSortRange(SectionDrawItem** first, SectionDrawItem** last) override
    {
        return PartitionByMaterial(first, last);
    }
    static bool Before(const SectionDrawItem* a, const SectionDrawItem* b);

private:
    // The keys of a frame's items side by side: sorting them touches no item. An item's
    // effect and technique become the rank of that pair among the frame's few distinct
    // pairs, so that one 64-bit number orders it: pair rank above, depth below. Kept from
    // sort to sort, so that a frame of the usual size allocates nothing.
    struct Group {
        const void* effect;
        uintptr_t technique;
    };
    struct Key {
        uint64_t order;
        SectionDrawItem* item;
    };
    // Lists this long are ordered by the keys' bytes (a few passes over them) rather than
    // by comparisons; shorter ones by comparisons.
    static constexpr size_t kRadixFrom = 256;
    // m_keys ordered; the array returned is m_keys' or m_scratch's storage.
    const Key* RadixSort();

    std::vector<Group> m_groups;
    std::vector<Key> m_keys;
    std::vector<Key> m_scratch;
};

// The priority section's order: by effect and technique as above, then by group order.
bool CompareByEffectThenGroupOrder(const SectionDrawItem* a, const SectionDrawItem* b);

} // namespace RenderLib
