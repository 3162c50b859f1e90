// Makes the listing template of a package: the game's start-up registers one creator per
// mode package under the package id's 64-bit value, before the first listing.
//
//   ZUN::TRegistry<SaveSystem::BaseObjTemplateBinder, uint64_t>::GetInstance()
//       ->RegisterCreator(ZUN::CObjectId("CareerPackage").Get64(), &CreateCareerTemplate);
#pragma once
#include <cstdint>
#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Registry.h"
#include "libs/genericlib/Singleton.h"
#include "libs/savesystem/BaseObjTemplateBinder.h"

namespace SaveSystem {

using TemplateBinderRegistry = ZUN::TRegistry<BaseObjTemplateBinder, uint64_t>;

// Templates come from the engine allocator, and go back to it.
struct TemplateBinderDeleter {
    void operator()(BaseObjTemplateBinder* binder) const { ::MemDeleteObject(binder); }
};
using TemplateBinderPtr = std::unique_ptr<BaseObjTemplateBinder, TemplateBinderDeleter>;

class TemplateBinderFactory : public ZUN::TSingleton<TemplateBinderFactory> {
public:
    // A new template of the package, or null when none is registered (a plain listing).
    TemplateBinderPtr Create(uint64_t id) const;
    TemplateBinderPtr Create(const ZUN::CObjectId& packageId) const
    {
        return Create(packageId.Get64());
    }
    // Registers (or replaces) the creator of a package's template.
    bool Register(const ZUN::CObjectId& packageId, TemplateBinderRegistry::Creator creator);
};

} // namespace SaveSystem
