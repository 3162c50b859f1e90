// The menus' resource preload as its callers ask for it: contexts of resources loaded as
// one request, and let go of again.
#pragma once
#include <cstdint>

#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class IMenuResourcesPreload : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIMenuResourcesPreloadTypeDescriptor;
    // Lets go of what was preloaded for a context ("CONTEXT_RACE", "CONTEXT_MENU" ...).
    virtual void ReleaseContext(const ZUN::CObjectId& context) = 0;
    // Starts loading the resources of the contexts, in order, as one request.
    virtual void PreloadContexts(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, uint32_t flags) = 0;
    // A request is still loading.
    virtual bool IsBusy() const = 0;
};
