// Listing templates by package id.
#include "libs/savesystem/TemplateBinderFactory.h"

namespace SaveSystem {

TemplateBinderPtr TemplateBinderFactory::Create(uint64_t id) const
{
    TemplateBinderRegistry* registry = TemplateBinderRegistry::GetInstance();
    // Without a registry the answer is an empty pointer, so callers handle it exactly like a
    // package that has no creator.
    return TemplateBinderPtr(registry ? registry->Create(id) : nullptr);
}

bool TemplateBinderFactory::Register(const ZUN::CObjectId& packageId, TemplateBinderRegistry::Creator creator)
{
    TemplateBinderRegistry* registry = TemplateBinderRegistry::GetInstance();
    // A null creator is refused before the registry is touched, so it cannot replace an earlier
    // one.
    return registry && creator && registry->RegisterCreator(packageId.Get64(), creator);
}

} // namespace SaveSystem
