#include "libs/renderlib/sections/Sorter.h"

#include <algorithm>

namespace RenderLib {

SectionDrawItem** CSorter::PartitionByMaterial(SectionDrawItem** first, SectionDrawItem** last)
{
    return std::partition(first, last, [](const SectionDrawItem* item) {
        return item->mesh && item->mesh->GetMaterial();
    });
}

const void* CSorter::EffectOf(const SectionDrawItem* item)
{
    const ZUN::Material* material = item->mesh ? item->mesh->GetMaterial() : nullptr;
    return material ? static_cast<const void*>(material->GetEffect()) : nullptr;
}

uintptr_t CSorter::TechniqueOf(const SectionDrawItem* item)
{
    const ZUN::Material* material = item->mesh ? item->mesh->GetMaterial() : nullptr;
    return material ? reinterpret_cast<uintptr_t>(material->GetTechnique()) : 0;
}

} // namespace RenderLib
