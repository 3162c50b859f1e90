/*
 * Splits a draw list in place by whether an item has a material, without keeping the relative
 * order.
 */
#include "libs/renderlib/sections/Sorter.h"

#include <algorithm>

namespace RenderLib {

SectionDrawItem** CSorter::PartitionByMaterial(SectionDrawItem** first, SectionDrawItem** last)
{
    return std::partition(first, last, [](const SectionDrawItem* item) {
        return item->mesh && item->mesh->GetMaterial();
    });
}

} // namespace RenderLib
