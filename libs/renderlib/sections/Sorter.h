// Orders a section's draw items (by material, distance, priority or effect).
#pragma once
#include <cstdint>

#include "libs/renderlib/sections/SectionDrawItem.h"
#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

class CSorter : public CAllocatedObject {
public:
    // The id the sorter was registered under.
    uint32_t GetClassId() const override = 0;
    // Orders [first, last); items with equal keys end in no defined order.
    virtual void Sort(SectionDrawItem** first, SectionDrawItem** last) {}
    // The part of [first, last) that Sort orders; the whole range unless the sorter
    // leaves self-drawn items behind.
    virtual SectionDrawItem** GetSortRange(SectionDrawItem** first, SectionDrawItem** last) { return last; }

    // Moves the items with a material to the front; returns the end of that part.
    static SectionDrawItem** PartitionByMaterial(SectionDrawItem** first, SectionDrawItem** last);
    // The effect and active technique of an item's material (null without one). Inline:
    // sorting a frame's list asks for them a hundred thousand times.
    static const void* EffectOf(const SectionDrawItem* item)
    {
        const ZUN::Material* material = item->mesh ? item->mesh->GetMaterial() : nullptr;
        return material ? static_cast<const void*>(material->GetEffect()) : nullptr;
    }
    static uintptr_t TechniqueOf(const SectionDrawItem* item)
    {
        const ZUN::Material* material = item->mesh ? item->mesh->GetMaterial() : nullptr;
        return material ? reinterpret_cast<uintptr_t>(material->GetTechnique()) : 0;
    }
};

} // namespace RenderLib
