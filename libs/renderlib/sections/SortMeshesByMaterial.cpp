/*
 * Gathers items that share a material by sorting on the material's address.
 */
#include "libs/renderlib/sections/SortMeshesByMaterial.h"

#include <algorithm>

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSorterRegistrar<CSortMeshesByMaterial> s_SortMeshesByMaterialKind(CSortMeshesByMaterial::kClassId);

bool CSortMeshesByMaterial::Before(const SectionDrawItem* a, const SectionDrawItem* b)
{
    // Higher material addresses first: equal materials become neighbours.
    return b->mesh->GetMaterial() < a->mesh->GetMaterial();
}

void CSortMeshesByMaterial::Sort(SectionDrawItem** first, SectionDrawItem** last)
{
    // The range is narrowed first: Before reads the material through the mesh pointer without a
    // test, and the items past the new end may have no mesh.
    last = GetSortRange(first, last);
    std::sort(first, last, [](const SectionDrawItem* a, const SectionDrawItem* b) {
        return Before(a, b);
    });
}

} // namespace RenderLib
